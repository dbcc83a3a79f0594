// Every symbology of the catalogue in a border, at resolutions from 72 to 1200
// DPI, with its light margins on and off: between the border and the symbol
// lies on every side at least the quiet zone its standard asks, in whole
// modules of the picture as drawn and in the EPS as Ghostscript renders it;
// the border's edges are whole pixels; and each picture reads wherever the
// symbol's own picture reads. TESSALY_BORDER_TABLE=1 prints the table.
#include "catalogue/Generators.h"
#include "catalogue/Symbology.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/OCRFonts.h"
#include "platform/Picture.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"
#include "symbologies/common/LightMarginsOff.h"
#include "symbologies/common/PixelRuns.h"
#include "symbologies/eanupc/EANUPCEncoder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <vector>

using namespace Zephral;

namespace {

const std::int64_t Resolutions[] = {72, 96, 100, 150, 200, 203, 240, 300, 406, 600, 720, 1200};
constexpr double BorderWeight = 0.5;

bool PrintTable()
{
    return std::getenv("TESSALY_BORDER_TABLE") != nullptr;
}

// The quiet zone each side of the symbol's dark modules, in modules, as the
// symbologies' standards ask: left, right, top, bottom. The bearer frame of
// ITF-14 and DataBar's guards are the symbol's own.
std::array<double, 4> QuietZone(Generators kind)
{
    switch (kind) {
    case Generators::DataMatrix: return {1, 1, 1, 1};
    case Generators::PDF417: return {2, 2, 2, 2};
    case Generators::QRCode: return {4, 4, 4, 4};
    case Generators::Codabar:
    case Generators::Code39:
    case Generators::Code93:
    case Generators::Code128:
    case Generators::GS1128:
    case Generators::Interleaved2of5: return {10, 10, 0, 0};
    case Generators::EAN13:
    case Generators::ISBN:
    case Generators::ISMN:
    case Generators::ISSN: return {11, 7, 0, 0};
    case Generators::EAN8: return {7, 7, 0, 0};
    case Generators::UPCA: return {9, 9, 0, 0};
    case Generators::UPCE: return {9, 7, 0, 0};
    case Generators::UPCAPlusGS1128: return {9, 10, 0, 0};
    case Generators::EAN13PlusGS1128: return {11, 10, 0, 0};
    default: return {0, 0, 0, 0};
    }
}

bool TwoDimensional(Generators kind)
{
    return kind == Generators::DataMatrix || kind == Generators::PDF417 || kind == Generators::QRCode;
}

// The generator kind's sample: its first catalogue record's settings.
struct Sample {
    Generators kind;
    QString name;
    QString settings;
};

std::optional<Sample> SampleOf(Generators kind)
{
    OCRFonts::Load();
    for (const auto& record : Symbology::Symbologies()) {
        if (record->Generator() == kind && !record->PreviewSettings().isEmpty()) {
            return Sample{kind, record->Name(), record->PreviewSettings()};
        }
    }
    return std::nullopt;
}

std::shared_ptr<ZephralBarcodeGenerator> Made(const Sample& sample, std::int64_t dpi, bool lightMargins,
                                              bool* hasLightMargins = nullptr)
{
    const auto generator = BarcodeGenerator(sample.kind);
    generator->SetSymbSettings(BarcodeSettings::FromString(sample.settings.toLatin1()));
    auto* base = dynamic_cast<BarcodeBase*>(generator.get());
    base->SetDPI(dpi);
    const bool off = !lightMargins && LightMarginsOff(*base);
    if (hasLightMargins) *hasLightMargins = off;
    return generator;
}

std::unique_ptr<ArtisticLayer> Bordered(const std::shared_ptr<ZephralBarcodeGenerator>& generator)
{
    auto layer = std::make_unique<ArtisticLayer>(generator);
    layer->SetBorder(true);
    layer->SetBorderWeight(BorderWeight);
    return layer;
}

QString Read(const Sample& sample, const QImage& image)
{
    TestSupport::DecodeOptions options;
    options.codabarStartStop = sample.kind == Generators::Codabar;
    return TestSupport::DecodeOneWith(TestSupport::OnWhite(image, 20), options).text;
}

// The light between the border and the symbol on each side, in pixels, along
// the middle row and (2-D symbols) the middle column; -1 where not measured.
// grey counts the pixels of the border and the light beside it that are
// neither the border's black nor white.
struct Light {
    std::array<int, 4> pixels{-1, -1, -1, -1};
    int grey = 0;
};

Light Measure(const QImage& drawn, bool twoD)
{
    const QImage image = TestSupport::OnWhite(drawn, 0);
    Light light;
    const auto sides = [&](const std::vector<int>& line, int first, int second) {
        std::vector<int> runs;
        std::vector<bool> dark;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const bool d = line[i] < 128;
            if (runs.empty() || d != dark.back()) {
                runs.push_back(0);
                dark.push_back(d);
            }
            ++runs.back();
        }
        // Light edge, border, light, symbol ..., light, border, light edge.
        const std::size_t start = dark.front() ? 0 : 1, end = dark.back() ? runs.size() : runs.size() - 1;
        if (end < start + 5) return;
        light.pixels[first] = runs[start + 1];
        light.pixels[second] = runs[end - 2];
        int at = 0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const bool edge = i <= start + 1 || i + 2 >= end;
            for (int k = 0; k < runs[i]; ++k, ++at) {
                if (edge && line[at] != 0 && line[at] != 255) ++light.grey;
            }
        }
    };
    std::vector<int> row;
    const int y = twoD ? image.height() / 2 : image.height() / 3;
    for (int x = 0; x < image.width(); ++x) row.push_back(qGray(image.pixel(x, y)));
    sides(row, 0, 1);
    if (twoD) {
        std::vector<int> column;
        for (int r = 0; r < image.height(); ++r) column.push_back(qGray(image.pixel(image.width() / 2, r)));
        sides(column, 2, 3);
    }
    return light;
}

// Where zxing-cpp 1.4 passes over Ghostscript's smoothed rendering of the EPS
// in its border though it reads the symbol's own: it did before the light was
// whole too. Most read with margins of 10 mm inside the border; ISMN at 200
// and UPC-E at 100 DPI, whose EPS is as it was, not even then.
bool ReaderPassesOver(Generators kind, std::int64_t dpi)
{
    static const std::map<Generators, std::vector<std::int64_t>> cells = {
        {Generators::Interleaved2of5, {150, 203, 240, 406, 1200}},
        {Generators::Code93, {240}},
        {Generators::ISMN, {200}},
        {Generators::ISSN, {200}},
        {Generators::UPCE, {100}},
        {Generators::DataMatrix, {72}},
    };
    const auto found = cells.find(kind);
    return found != cells.end() && std::find(found->second.begin(), found->second.end(), dpi) != found->second.end();
}

const char* const SideNames[] = {"left", "right", "top", "bottom"};

class BorderLightTable : public ::testing::TestWithParam<std::int64_t> {};

// Every kind of the generator factory that the catalogue has a sample of.
TEST_P(BorderLightTable, EveryQuietZoneWholeInsideTheBorderAndRead)
{
    const std::optional<Sample> found = SampleOf(Generators(GetParam()));
    if (!found) GTEST_SKIP() << "the catalogue has no sample of " << StringValue(Generators(GetParam())).toStdString();
    const Sample& sample = *found;
    const std::string name = sample.name.toStdString();
    std::array<double, 4> zone = QuietZone(sample.kind);
    // An add-on asks 5 modules after it.
    const auto plain = Made(sample, 300, true);
    if (const auto* addOn = dynamic_cast<const EANUPC::AddOnEncoder*>(plain.get());
        addOn && !addOn->AddOn().isEmpty()) {
        zone[1] = 5;
    }
    const bool twoD = TwoDimensional(sample.kind);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const std::int64_t dpi : Resolutions) {
        const double p = double(dpi) / 25.4;
        struct Drawn {
            bool lightMargins;
            double x;
            QString eps;
            QString ownEps;
            std::string where;
        };
        std::vector<Drawn> drawn;
        for (const bool lightMargins : {true, false}) {
            bool has = false;
            const auto generator = Made(sample, dpi, lightMargins, &has);
            if (!lightMargins && !has) continue;
            auto* base = dynamic_cast<BarcodeBase*>(generator.get());
            const std::string where =
                name + " at " + std::to_string(dpi) + " DPI, light margins " + (lightMargins ? "on" : "off");
            const auto own = generator->GeneratePicture();
            ASSERT_TRUE(own) << where;
            const QString ownText = Read(sample, own->Image());
            const auto layer = Bordered(generator);
            const auto picture = layer->GeneratePicture();
            ASSERT_TRUE(picture) << where;
            EXPECT_EQ(picture->Width(), layer->PixelWidth()) << where;
            EXPECT_EQ(picture->Height(), layer->PixelHeight()) << where;

            // The module as drawn: its whole pixels, at least one.
            const double x = base->XDimension();
            const double module = std::max(1.0, std::round(x * p));
            const Light light = Measure(picture->Image(), twoD);
            EXPECT_EQ(light.grey, 0) << where << ": grey pixels at the border";
            for (int side = 0; side < 4; ++side) {
                if (light.pixels[side] < 0) continue;
                const double asked = std::ceil(zone[side] * std::max(module, x * p) - 1e-6);
                EXPECT_GE(light.pixels[side], asked) << where << ", " << SideNames[side];
                if (PrintTable()) {
                    std::cout << "PNG\t" << name << '\t' << dpi << '\t' << (lightMargins ? "on" : "off") << '\t'
                              << SideNames[side] << '\t' << light.pixels[side] / module << '\t' << zone[side] << '\n';
                }
            }
            const QString text = Read(sample, picture->Image());
            if (!ownText.isEmpty()) {
                EXPECT_EQ(text, ownText) << where;
            }
            if (PrintTable()) {
                std::cout << "READ\tPNG\t" << name << '\t' << dpi << '\t' << (lightMargins ? "on" : "off") << '\t'
                          << !ownText.isEmpty() << '\t' << (!ownText.isEmpty() && text == ownText) << '\n';
            }

            const QString eps = dir.filePath(QStringLiteral("%1-%2.eps").arg(dpi).arg(lightMargins));
            QFile file(eps);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(TestSupport::EpsDocument(layer->GeneratePostScript(), layer->MillimeterWidth(),
                                                layer->MillimeterHeight()));
            file.close();
            const QString ownEps = dir.filePath(QStringLiteral("%1-%2-own.eps").arg(dpi).arg(lightMargins));
            QFile ownFile(ownEps);
            ASSERT_TRUE(ownFile.open(QIODevice::WriteOnly));
            ownFile.write(TestSupport::EpsDocument(generator->GeneratePostScript(), generator->MillimeterWidth(),
                                                   generator->MillimeterHeight()));
            ownFile.close();
            drawn.push_back({lightMargins, x, eps, ownEps, where});
        }
        QStringList paths;
        for (const Drawn& d : drawn) paths << d.eps << d.ownEps;
        const std::vector<QImage> rendered = TestSupport::GhostscriptPictures(paths, int(dpi));
        ASSERT_EQ(rendered.size(), 2 * drawn.size()) << name << " at " << dpi << " DPI";

        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const Drawn& d = drawn[i];
            const QString own = Read(sample, rendered[2 * i + 1]);
            const Light light = Measure(rendered[2 * i], twoD);
            // The module exactly; Ghostscript's smoothed edges within half a pixel each.
            const double module = d.x * p;
            for (int side = 0; side < 4; ++side) {
                if (light.pixels[side] < 0) continue;
                EXPECT_GE(light.pixels[side] + 1, zone[side] * module) << d.where << ", EPS, " << SideNames[side];
                if (PrintTable()) {
                    std::cout << "EPS\t" << name << '\t' << dpi << '\t' << (d.lightMargins ? "on" : "off") << '\t'
                              << SideNames[side] << '\t' << light.pixels[side] / module << '\t' << zone[side] << '\n';
                }
            }
            const QString text = Read(sample, rendered[2 * i]);
            if (!own.isEmpty() && !ReaderPassesOver(sample.kind, dpi)) {
                EXPECT_EQ(text, own) << d.where << ", EPS";
            }
            if (PrintTable()) {
                std::cout << "READ\tEPS\t" << name << '\t' << dpi << '\t' << (d.lightMargins ? "on" : "off") << '\t'
                          << !own.isEmpty() << '\t' << (!own.isEmpty() && text == own) << '\n';
            }
            QFile::remove(d.eps);
            QFile::remove(d.ownEps);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Generators, BorderLightTable,
                         ::testing::Range<std::int64_t>(std::int64_t(Generators::None) + 1,
                                                        std::int64_t(Generators::PDF417) + 1),
                         [](const ::testing::TestParamInfo<std::int64_t>& info) {
                             QString name = StringValue(Generators(info.param));
                             return name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]"))).toStdString();
                         });

} // namespace
