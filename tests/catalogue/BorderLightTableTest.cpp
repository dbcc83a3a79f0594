// Every symbology of the catalogue in a border, at resolutions from 72 to 1200
// DPI, with its light margins on and off and borders of several weights:
// between the border and the symbol lies on every side at least the quiet
// zone its standard asks, in the symbol's modules as its own picture draws
// them and in the EPS as Ghostscript renders it; the border is its whole
// pixels, the same on every side, at the picture's edge; the picture is the
// symbol's own with its light margins plus the border, at most a pixel a side
// more; the BMP is the PNG; and each picture reads wherever the symbol's own
// picture reads. TESSALY_BORDER_TABLE=1 prints the table.
#include "RenderToolRun.h"
#include "catalogue/CatalogueTables.h"
#include "catalogue/Generators.h"
#include "catalogue/Symbology.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/OCRFonts.h"
#include "engine/RenderSurface.h"
#include "platform/DataTable.h"
#include "platform/Picture.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"
#include "symbologies/common/LightMarginsOff.h"
#include "symbologies/common/PixelRuns.h"
#include "symbologies/eanupc/EANUPCEncoder.h"
#include "symbologies/twod/ZephralZint.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <zint.h>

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
// The weight the EPS and the BMP are drawn with, and the others the pictures
// are: below a pixel at most resolutions, a point, and heavier.
constexpr double BorderWeight = 0.5;
const double PictureWeights[] = {0.1, 25.4 / 72, BorderWeight, 1.5};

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

// A reader takes a two-width symbol's module from its narrow bars as filled.
bool TwoWidth(Generators kind)
{
    return kind == Generators::Codabar || kind == Generators::Code39 || kind == Generators::Interleaved2of5 ||
           kind == Generators::ITF14;
}

// Turns the symbol's own light margins on, where it has them.
void LightMarginsOn(BarcodeBase& encoder)
{
    if (auto* linear = dynamic_cast<Linear::MarginEncoder*>(&encoder)) linear->SetQuietZones(true);
    if (auto* zint = dynamic_cast<ZephralZint*>(&encoder)) zint->SetLightMargins(true);
    if (auto* qr = dynamic_cast<ZephralQRCode*>(&encoder)) qr->SetLightMargins(true);
}

bool TwoDimensional(Generators kind)
{
    return kind == Generators::DataMatrix || kind == Generators::PDF417 || kind == Generators::QRCode;
}

// The generator kind's sample: its first catalogue record's settings, read
// from the catalogue's own table whatever table another test loaded, else
// the test's own, with the text a reader takes from its own picture.
struct Sample {
    Generators kind;
    QString name;
    QString settings;
    QString read = {};
};

// The kinds no record of the catalogue draws: a coupon of an EAN-13 and its
// GS1-128 part, and the generic generator's Aztec symbol (no quiet zone).
std::optional<Sample> OwnSampleOf(Generators kind)
{
    if (kind == Generators::EAN13PlusGS1128) {
        return Sample{kind, QStringLiteral("EAN-13 Plus GS1-128 coupon"),
                      QStringLiteral("%SETTINGS\n% Symbology: EAN-13 Plus GS1-128\n% Value: 991234567890\n"
                                     "% Element Application Identifier: 8100\n% Element Data Field: 123456\n"
                                     "% Element Display Text: (8100)123456\n% X-Dimension: 0.33000000 mm\n"),
                      QStringLiteral("9912345678909")};
    }
    if (kind == Generators::Zint) {
        ZephralZint aztec;
        aztec.SetSymbology(BARCODE_AZTEC);
        aztec.SetValue(QStringLiteral("TESSALY BORDER 42"));
        return Sample{kind, QStringLiteral("Aztec Code through the Barcode Generator"),
                      QString::fromLatin1(aztec.SymbSettings()->ToString()), QStringLiteral("TESSALY BORDER 42")};
    }
    return std::nullopt;
}

std::optional<Sample> SampleOf(Generators kind)
{
    OCRFonts::Load();
    const QJsonArray table =
        Platform::DataTable::UnpackJson(QStringLiteral("symbologies"), QByteArray(CatalogueTables::SymbologyTable),
                                        Platform::DataTable::OutputLimit::AtLeast(CatalogueTables::kSymbologyMinimum))
            .array();
    for (const QJsonValue& element : table) {
        const auto record = Symbology::FromDictionary(element.toObject());
        if (record->Generator() == kind && !record->PreviewSettings().isEmpty()) {
            return Sample{kind, record->Name(), record->PreviewSettings()};
        }
    }
    return OwnSampleOf(kind);
}

std::shared_ptr<ZephralBarcodeGenerator> Made(const Sample& sample, std::int64_t dpi, bool lightMargins,
                                              bool* hasLightMargins = nullptr)
{
    const auto generator = BarcodeGenerator(sample.kind);
    generator->SetSymbSettings(BarcodeSettings::FromString(sample.settings.toLatin1()));
    auto* base = dynamic_cast<BarcodeBase*>(generator.get());
    base->SetDPI(dpi);
    if (lightMargins) LightMarginsOn(*base);
    const bool off = !lightMargins && LightMarginsOff(*base);
    if (hasLightMargins) *hasLightMargins = off;
    return generator;
}

std::unique_ptr<ArtisticLayer> Bordered(const std::shared_ptr<ZephralBarcodeGenerator>& generator,
                                        double weight = BorderWeight)
{
    auto layer = std::make_unique<ArtisticLayer>(generator);
    layer->SetBorder(true);
    layer->SetBorderWeight(weight);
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

// A picture on white: the dark frame's pixels on each side (the rows or
// columns wholly dark from that edge: a border, with the bearer frame of an
// ITF-14 inside it), the light inside it on each side along the middle row and
// (2-D symbols) the middle column, -1 where not measured, the narrowest bar
// on that row, and how many pixels of the frame are not black.
struct Frame {
    std::array<int, 4> border{0, 0, 0, 0};
    std::array<int, 4> light{-1, -1, -1, -1};
    int narrowest = 0;
    std::int64_t notBlack = 0;
};

Frame FrameOf(const QImage& drawn, bool twoD)
{
    const QImage image = TestSupport::OnWhite(drawn, 0).convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    const auto rowDark = [&](int y) {
        for (int x = 0; x < w; ++x) {
            if (!dark(x, y)) return false;
        }
        return true;
    };
    const auto columnDark = [&](int x) {
        for (int y = 0; y < h; ++y) {
            if (!dark(x, y)) return false;
        }
        return true;
    };
    Frame frame;
    while (frame.border[2] < h && rowDark(frame.border[2])) ++frame.border[2];
    while (frame.border[3] < h && rowDark(h - 1 - frame.border[3])) ++frame.border[3];
    while (frame.border[0] < w && columnDark(frame.border[0])) ++frame.border[0];
    while (frame.border[1] < w && columnDark(w - 1 - frame.border[1])) ++frame.border[1];
    const auto lightFrom = [&](int from, int step, int count, const auto& at) {
        int run = 0;
        for (int i = from; i >= 0 && i < count && !at(i); i += step) ++run;
        return run;
    };
    const int y = twoD ? h / 2 : h / 3;
    frame.light[0] = lightFrom(frame.border[0], 1, w, [&](int x) { return dark(x, y); });
    frame.light[1] = lightFrom(w - 1 - frame.border[1], -1, w, [&](int x) { return dark(x, y); });
    for (int x = frame.border[0], run = 0; x < w - frame.border[1]; ++x) {
        if (dark(x, y)) {
            ++run;
        } else if (run > 0) {
            frame.narrowest = frame.narrowest > 0 ? std::min(frame.narrowest, run) : run;
            run = 0;
        }
    }
    if (twoD) {
        frame.light[2] = lightFrom(frame.border[2], 1, h, [&](int r) { return dark(w / 2, r); });
        frame.light[3] = lightFrom(h - 1 - frame.border[3], -1, h, [&](int r) { return dark(w / 2, r); });
    }
    for (int r = 0; r < h; ++r) {
        for (int x = 0; x < w; ++x) {
            const bool ring = x < frame.border[0] || w - 1 - x < frame.border[1] || r < frame.border[2] ||
                              h - 1 - r < frame.border[3];
            if (ring && image.pixel(x, r) != qRgb(0, 0, 0)) ++frame.notBlack;
        }
    }
    return frame;
}

// Where zxing-cpp 1.4 passes over Ghostscript's smoothed rendering of the EPS
// in its border though it reads the symbol's own: it did before the light was
// whole too. Most read with margins of 10 mm inside the border; ISMN at 200
// and UPC-E at 100 DPI, whose EPS is as it was, not even then; the Aztec
// symbol, which asks no light, against the border at 100 DPI.
bool ReaderPassesOver(Generators kind, std::int64_t dpi)
{
    static const std::map<Generators, std::vector<std::int64_t>> cells = {
        {Generators::Interleaved2of5, {150, 203, 240, 406, 1200}},
        {Generators::Code93, {240}},
        {Generators::ISMN, {200}},
        {Generators::ISSN, {200}},
        {Generators::UPCE, {100}},
        {Generators::DataMatrix, {72}},
        {Generators::Zint, {100}},
    };
    const auto found = cells.find(kind);
    return found != cells.end() && std::find(found->second.begin(), found->second.end(), dpi) != found->second.end();
}

const char* const SideNames[] = {"left", "right", "top", "bottom"};

class BorderLightTable : public ::testing::TestWithParam<std::int64_t> {};

// Every kind of the generator factory, through the catalogue's sample of it or the test's own.
TEST_P(BorderLightTable, EveryQuietZoneWholeInsideTheBorderAndRead)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const std::optional<Sample> found = SampleOf(Generators(GetParam()));
    if (!found) GTEST_SKIP() << "the catalogue has no sample of " << StringValue(Generators(GetParam())).toStdString();
    const Sample& sample = *found;
    const std::string name = sample.name.toStdString();
    if (!sample.read.isEmpty()) {
        const auto own = Made(sample, 300, true)->GeneratePicture();
        ASSERT_TRUE(own) << name;
        ASSERT_EQ(Read(sample, own->Image()), sample.read) << name << ": the test's own sample";
    }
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
            // The symbol's modules as its own picture draws them, in pixels: its
            // pixels over its modules, less the part of a pixel its last column
            // may cover; the narrow bar of a two-width symbol, at least X.
            const double x = base->XDimension();
            const Frame ownFrame = FrameOf(own->Image(), twoD);
            const double modulesAcross = generator->MillimeterWidth() / x;
            const double across = TwoWidth(sample.kind) ? std::max(double(ownFrame.narrowest), x * p)
                                                        : double(own->Width() - 1) / modulesAcross;
            const double down = double(own->Height() - 1) / (generator->MillimeterHeight() / x);
            const std::array<double, 4> drawnModule{across, across, down, down};
            // The light the layer adds where the symbol draws none.
            std::array<double, 4> added{0, 0, 0, 0};
            if (!lightMargins) {
                for (int side = 0; side < 4; ++side) {
                    added[side] = std::ceil(zone[side] * drawnModule[side] - 1e-6);
                }
            }
            for (const double weight : PictureWeights) {
                const std::string cell = where + ", border " + std::to_string(weight) + " mm";
                const auto layer = Bordered(generator, weight);
                const auto picture = layer->GeneratePicture();
                ASSERT_TRUE(picture) << cell;
                EXPECT_EQ(picture->Width(), layer->PixelWidth()) << cell;
                EXPECT_EQ(picture->Height(), layer->PixelHeight()) << cell;

                // The border's whole pixels: the nearest its weight, at least one.
                const int border = int(std::max(1.0, RenderSurface::PixelEdge(weight * p)));
                const Frame frame = FrameOf(picture->Image(), twoD);
                EXPECT_EQ(frame.notBlack, 0) << cell << ": pixels of the border not black";
                for (int side = 0; side < 4; ++side) {
                    // Where no light lies inside it, the symbol's own dark edge joins it.
                    EXPECT_EQ(frame.border[side], border + (zone[side] > 0 ? 0 : ownFrame.border[side]))
                        << cell << ", border " << SideNames[side];
                    if (frame.light[side] < 0) continue;
                    const double asked = std::ceil(zone[side] * drawnModule[side] - 1e-6);
                    EXPECT_GE(frame.light[side], asked) << cell << ", light " << SideNames[side];
                }
                // The symbol's own picture framed, with the light it needs.
                const std::int64_t framedWidth = own->Width() + 2 * border + std::int64_t(added[0] + added[1]);
                const std::int64_t framedHeight = own->Height() + 2 * border + std::int64_t(added[2] + added[3]);
                EXPECT_GE(picture->Width(), framedWidth) << cell;
                EXPECT_LE(picture->Width(), framedWidth + 2) << cell;
                EXPECT_GE(picture->Height(), framedHeight) << cell;
                EXPECT_LE(picture->Height(), framedHeight + 2) << cell;
                if (PrintTable()) {
                    std::cout << "FRAME\t" << name << '\t' << dpi << '\t' << (lightMargins ? "on" : "off") << '\t'
                              << weight << "\tborder";
                    for (const int side : frame.border) std::cout << '\t' << side;
                    std::cout << "\tlight";
                    for (int side = 0; side < 4; ++side) {
                        std::cout << '\t';
                        if (frame.light[side] >= 0)
                            std::cout << frame.light[side] / drawnModule[side] << '/' << zone[side];
                    }
                    std::cout << "\tpicture\t" << picture->Width() << 'x' << picture->Height() << "\tframed\t"
                              << framedWidth << 'x' << framedHeight << "\tpage\t" << layer->MillimeterWidth() * p << 'x'
                              << layer->MillimeterHeight() * p << '\n';
                }
                const QString text = Read(sample, picture->Image());
                if (!ownText.isEmpty()) {
                    EXPECT_EQ(text, ownText) << cell;
                }
                if (PrintTable()) {
                    std::cout << "READ\tPNG\t" << name << '\t' << dpi << '\t' << (lightMargins ? "on" : "off") << '\t'
                              << weight << '\t' << !ownText.isEmpty() << '\t' << (!ownText.isEmpty() && text == ownText)
                              << '\n';
                }
                if (weight != BorderWeight) continue;
                // The same document through the tool as a BMP: the PNG's pixels on white.
                QFile settings(dir.filePath(QStringLiteral("settings.txt")));
                ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
                settings.write(layer->Settings()->ToString());
                settings.close();
                std::map<QString, QImage> written;
                for (const QString& format : {QStringLiteral("png"), QStringLiteral("bmp")}) {
                    const QString out = dir.filePath(QStringLiteral("framed.") + format);
                    const RenderToolRun::ToolRun run =
                        RenderToolRun::Start(RenderToolRun::Tool(), {"--settings", settings.fileName(), "--out", out});
                    ASSERT_EQ(run.exitCode, 0) << cell << ": " << run.error.toStdString();
                    written[format] = TestSupport::OnWhite(QImage(out), 0).convertToFormat(QImage::Format_RGB32);
                    QFile::remove(out);
                }
                QFile::remove(settings.fileName());
                EXPECT_EQ(written["bmp"], written["png"]) << cell << ", BMP";
                const Frame writtenFrame = FrameOf(written["bmp"], twoD);
                EXPECT_EQ(writtenFrame.border, frame.border) << cell << ", BMP";
                EXPECT_EQ(writtenFrame.notBlack, 0) << cell << ", BMP";
            }
            const auto layer = Bordered(generator);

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
