// The tiles' samples: drawn for the tile at whole pixels per module, so that
// every bar and cell has one width and no grey edge, and still read; their
// human-readable text kept only where it is legible at that size.

#include "catalogue/Generators.h"
#include "catalogue/Symbology.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/PictureFunctions.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "guide/grid/SymbologyTile.h"
#include "guide/grid/TileSample.h"
#include "platform/Picture.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

class TileSampleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile file(TestSupport::SourceDir() + QStringLiteral("/resources/data/catalogue/Symbologies.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Zephral::Symbology::LoadSymbologiesFrom(file.readAll());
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
            std::shared_ptr<Platform::Picture> expected;
            for (int k = 64; k >= 1 && !expected; --k) {
                const auto dpi = static_cast<std::int64_t>(std::llround(k * 25.4 / x));
                encoder->SetDPI(dpi);
                const bool legible = text && encoder->TextSize() * double(dpi) / 72.0 >= TileSample::LegibleTextPixels;
                for (const bool withText : {legible, false}) {
                    encoder->SetHumanReadable(withText);
                    if (encoder->PixelWidth() <= area.width() && encoder->PixelHeight() <= area.height()) {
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
            EXPECT_EQ(sample->Image().convertToFormat(QImage::Format_ARGB32),
                      expected->Image().convertToFormat(QImage::Format_ARGB32));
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
