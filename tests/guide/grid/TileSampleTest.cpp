// The tiles' samples: drawn for the tile at whole pixels per module, so that
// every bar and cell has one width and no grey edge, and still read; their
// human-readable text kept only where it is legible at that size.

#include "GridTestSupport.h"
#include "catalogue/Generators.h"
#include "catalogue/Symbology.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/PictureFunctions.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "guide/grid/SymbologyDetails.h"
#include "guide/grid/SymbologyTile.h"
#include "guide/grid/TileSample.h"
#include "platform/Picture.h"
#include "platform/forms/DesktopCanvas.h"
#include "support/DarkAppearance.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Zephral::Generators;

class TileSampleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile file(TestSupport::SourceDir() + QStringLiteral("/resources/data/catalogue/Symbologies.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_EQ(Zephral::Symbology::Count(), QJsonDocument::fromJson(file.readAll()).array().size())
            << "every symbology of the source is in the catalogue";
    }
};

// The widths of the dark and light runs across one row of the picture, and
// whether any pixel of it is neither dark nor light.
struct Row {
    std::vector<int> runs;
    bool grey = false;
};

Row RowAt(const QImage& image, int y)
{
    Row row;
    int run = 0;
    bool dark = qGray(image.pixel(0, y)) < 128;
    for (int x = 0; x < image.width(); ++x) {
        const int level = qGray(image.pixel(x, y));
        row.grey = row.grey || (level > 40 && level < 215);
        const bool now = level < 128;
        if (now != dark) {
            row.runs.push_back(run);
            run = 0;
            dark = now;
        }
        ++run;
    }
    return row;
}

// The light margin each side of a symbol, in modules, as its symbology's
// standard asks (the wider side across; add-ons need 5 after): across and along.
QSize StandardQuietZone(Generators kind)
{
    switch (kind) {
    case Generators::EAN13:
    case Generators::ISBN:
    case Generators::ISMN:
    case Generators::ISSN: return {11, 0};
    case Generators::UPCA:
    case Generators::UPCE: return {9, 0};
    case Generators::EAN8: return {7, 0};
    case Generators::Code128: return {10, 0};
    case Generators::DataMatrix: return {1, 1};
    case Generators::QRCode: return {4, 4};
    default: return {0, 0};
    }
}

// Around the dark modules of a sample painted on a dark box: the white behind
// it reaches this many pixels beyond them each side, and the narrowest dark run
// across the symbol is one module.
struct WhiteAround {
    int left = 0, right = 0, top = 0, bottom = 0, module = 0;
};

WhiteAround MeasureWhite(const QImage& image)
{
    QRect white;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 200) {
                white |= QRect(x, y, 1, 1);
            }
        }
    }
    QRect dark;
    for (int y = white.top(); y <= white.bottom(); ++y) {
        for (int x = white.left(); x <= white.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                dark |= QRect(x, y, 1, 1);
            }
        }
    }
    WhiteAround around;
    if (white.isEmpty() || dark.isEmpty()) {
        return around;
    }
    around.left = dark.left() - white.left();
    around.right = white.right() - dark.right();
    around.top = dark.top() - white.top();
    around.bottom = white.bottom() - dark.bottom();
    // Across a row through the symbol, clear of any text below it.
    const int y = dark.top() + dark.height() / 3;
    int run = 0;
    around.module = dark.width();
    for (int x = dark.left(); x <= dark.right() + 1; ++x) {
        if (x <= dark.right() && qGray(image.pixel(x, y)) < 128) {
            ++run;
        } else if (run > 0) {
            around.module = std::min(around.module, run);
            run = 0;
        }
    }
    return around;
}

// In the dark appearance the white behind a sample, in a tile and on the
// details page, takes in the symbol's quiet zone: it reaches beyond the dark
// modules by at least the standard's light margin at the sample's module size.
TEST_F(TileSampleTest, InTheDarkAppearanceTheWhiteBehindASampleTakesInItsQuietZone)
{
    DarkAppearance::Scope dark;
    for (const char* name : {"Data Matrix", "BIPAD", "UPC-A", "EAN-13", "QR Code", "Code 128"}) {
        SCOPED_TRACE(name);
        const auto record = Zephral::Symbology::Lookup(QString::fromLatin1(name));
        ASSERT_TRUE(record);
        const QSize zone = StandardQuietZone(record->Generator());
        ASSERT_FALSE(zone.isNull());
        // The preview area as painted over the dark box behind it.
        const auto shotOf = [](QWidget* page, QWidget* area) {
            return page->grab(QRect(area->mapTo(page, QPoint(0, 0)), area->size())).toImage();
        };
        const auto check = [&](const QImage& shot) {
            const WhiteAround around = MeasureWhite(shot.convertToFormat(QImage::Format_RGB32));
            ASSERT_GT(around.module, 0);
            // One pixel allowed for a resampled edge.
            EXPECT_GE(around.left + 1, zone.width() * around.module) << around.module;
            EXPECT_GE(around.right + 1, zone.width() * around.module) << around.module;
            EXPECT_GE(around.top + 1, zone.height() * around.module) << around.module;
            EXPECT_GE(around.bottom + 1, zone.height() * around.module) << around.module;
        };
        {
            SCOPED_TRACE("tile");
            SymbologyTile* tile = SymbologyTile::FromSymbology(record, 0);
            ASSERT_TRUE(tile);
            tile->SetBounds(20, 20, 235, 235);
            GridTest::HostWindow host(tile, 300, 300);
            QApplication::processEvents();
            check(shotOf(tile->Widget(), tile->PreviewCanvas()->Widget()));
        }
        {
            SCOPED_TRACE("details");
            auto* page = new SymbologyDetails(record);
            GridTest::HostWindow host(page);
            QApplication::processEvents();
            check(shotOf(page->Widget(), page->Preview()->Widget()));
        }
    }
}

TEST_F(TileSampleTest, ModulesAreWholePixelsAndTheSampleStillReads)
{
    const struct {
        const char* name;
        const char* format;
    } cases[] = {{"Data Matrix", "DataMatrix"}, {"EAN-13", "EAN-13"}, {"Code 128", "Code128"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = Zephral::Symbology::Lookup(QString::fromLatin1(c.name));
        ASSERT_TRUE(record);
        for (const QSize area : {QSize(195, 80), QSize(390, 160)}) {
            SCOPED_TRACE(area.width());
            const auto sample = TileSample::Draw(*record, area);
            ASSERT_TRUE(sample);
            const QImage image = sample->Image().convertToFormat(QImage::Format_ARGB32);
            EXPECT_LE(image.width(), area.width());
            EXPECT_LE(image.height(), area.height());
            // A row through the symbol, clear of the text below it.
            const Row row = RowAt(image, image.height() / 3);
            EXPECT_FALSE(row.grey) << "no edge falls between pixels";
            ASSERT_GT(row.runs.size(), 4u);
            // Inner runs (the first and last are margins) are whole multiples of the narrowest.
            const std::vector<int> inner(row.runs.begin() + 1, row.runs.end());
            const int module = *std::min_element(inner.begin(), inner.end());
            for (int width : inner) {
                EXPECT_EQ(width % module, 0) << width << " in modules of " << module;
            }
            // Read enlarged, on a quiet zone of its own.
            QImage framed(image.size() * 3 + QSize(60, 60), QImage::Format_ARGB32);
            framed.fill(Qt::white);
            QPainter painter(&framed);
            painter.drawImage(30, 30, image.scaled(image.size() * 3));
            painter.end();
            EXPECT_EQ(TestSupport::DecodeOne(framed).format.toStdString(), c.format);
        }
    }
}

// Every record's sample is the one the plain search finds: from 64 pixels per
// module down, the first size at which the sample fits, with its text where
// that is legible, else without; none when it fits not even at one pixel per
// module (the GS1-128 coupon in a tile), whose tile shows the record's picture.
TEST_F(TileSampleTest, EverySampleTakesTheLargestWholePixelSizeThatFits)
{
    std::size_t drawn = 0;
    std::size_t unfitting = 0;
    for (const auto& record : Zephral::Symbology::Symbologies()) {
        if (record->PreviewSettings().isEmpty()) {
            continue;
        }
        SCOPED_TRACE(record->Name().toStdString());
        for (const QSize area : {QSize(195, 80), QSize(390, 160)}) {
            SCOPED_TRACE(area.width());
            const auto generator = Zephral::BarcodeGenerator(record->Generator());
            generator->SetSymbSettings(BarcodeSettings::FromString(record->PreviewSettings().toLatin1()));
            Zephral::Symbology::Personalize(generator);
            auto* encoder = dynamic_cast<BarcodeBase*>(generator.get());
            ASSERT_TRUE(encoder);
            const double x = encoder->XDimension();
            const bool text = encoder->HumanReadable();
            // The light margin added round the sample, in whole modules.
            const QSizeF zone = Zephral::Symbology::QuietZoneModules(record->Generator(), *generator);
            const QSize modules(int(std::ceil(zone.width())), int(std::ceil(zone.height())));
            std::shared_ptr<Platform::Picture> expected;
            QSize margin;
            for (int k = 64; k >= 1 && !expected; --k) {
                const auto dpi = static_cast<std::int64_t>(std::llround(k * 25.4 / x));
                encoder->SetDPI(dpi);
                const bool legible = text && encoder->TextSize() * double(dpi) / 72.0 >= TileSample::LegibleTextPixels;
                margin = modules * k;
                for (const bool withText : {legible, false}) {
                    encoder->SetHumanReadable(withText);
                    if (encoder->PixelWidth() + 2 * margin.width() <= area.width() &&
                        encoder->PixelHeight() + 2 * margin.height() <= area.height()) {
                        expected = PictureFunctions::BarcodePicture(generator, dpi);
                        break;
                    }
                }
            }
            const auto sample = TileSample::Draw(*record, area);
            if (!expected) {
                EXPECT_FALSE(sample);
                ++unfitting;
                continue;
            }
            ASSERT_TRUE(sample);
            // The picture itself, on a white margin.
            const QImage image = sample->Image().convertToFormat(QImage::Format_ARGB32);
            const QImage inner = expected->Image().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(image.size(), inner.size() + margin * 2);
            EXPECT_EQ(image.copy(QRect(QPoint(margin.width(), margin.height()), inner.size())), inner);
            QImage blanked = image;
            QPainter(&blanked).fillRect(QRect(QPoint(margin.width(), margin.height()), inner.size()), Qt::white);
            QImage white(image.size(), QImage::Format_ARGB32);
            white.fill(Qt::white);
            EXPECT_EQ(blanked, white);
            ++drawn;
        }
    }
    EXPECT_GT(drawn, 40u);
    EXPECT_GE(unfitting, 1u) << "the coupon at tile size";
}

// The coupon, too wide for a tile even at one pixel per module, shows the
// record's own picture with its digits resampled to the preview area: fitted
// by the lesser of the two scales, rounded to whole points.
TEST_F(TileSampleTest, TheCouponTileShowsItsRecordsPictureResampledToTheArea)
{
    const auto record = Zephral::Symbology::Lookup(QStringLiteral("GS1-128 Coupon"));
    ASSERT_TRUE(record);
    std::unique_ptr<SymbologyTile> tile(SymbologyTile::FromSymbology(record, 0));
    ASSERT_TRUE(tile);
    const auto set = tile->Representations();
    ASSERT_TRUE(set);
    EXPECT_FALSE(set->wholePixels);
    const auto picture = record->Preview();
    ASSERT_TRUE(picture);
    const double s = std::min(195.0 / double(picture->Width()), 80.0 / double(picture->Height()));
    EXPECT_EQ(set->width, std::max(1, int(std::lround(double(picture->Width()) * s))));
    EXPECT_EQ(set->height, std::max(1, int(std::lround(double(picture->Height()) * s))));
    ASSERT_FALSE(set->bitmaps.empty());
    EXPECT_EQ(set->bitmaps[0]->Image().width(), set->width);
    EXPECT_EQ(set->bitmaps[0]->Image().height(), set->height);
}

} // namespace
