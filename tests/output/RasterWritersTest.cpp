/*
 * Saves artwork through the PNG, BMP and TIFF writers and checks the files, the return values and
 * the messages shown to the user. The tests share one table of formats and differ in what they
 * feed the writers: a good design, a zero DPI, a target that cannot be written, an encoder with no
 * picture, and a picture too large. Where no directory is passed, the target comes from the
 * scripted file dialog, which has to be given its answer before the save. TIFF files are read
 * through libtiff, which shows the stored tags as they are, and the other two through QImage.
 */
#include "OutputFixture.h"

#include "engine/BarcodeBase.h"
#include "engine/ZephralColor.h"
#include "platform/Picture.h"

#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>
#include <tiffio.h>

#include <cerrno>
#include <cstring>

namespace {

using Saver = bool (*)(const std::shared_ptr<ArtisticLayer>&, const QString&, const QString&);

// The failure text is the one for a picture that could not be made; errors from the file system
// have a longer text, built in the test that causes them.
struct Format {
    const char* name;
    Saver save;
    const char* extension;
    const char* failure;
};

// The test for a missing picture picks its formats by index, so the order PNG, BMP, TIFF must be
// kept.
const Format kFormats[] = {
    {"PNG", BarcodeOutput::SavePNG, "png", "Unable to write to PNG file."},
    {"BMP", BarcodeOutput::SaveBMP, "bmp", "Unable to write to BMP file."},
    {"TIFF", BarcodeOutput::SaveTIFF, "tif", "Unable to write to TIFF file."},
};

// The fields start at zero, so a tag missing from the file fails the comparison in the test
// instead of leaving a random value.
struct TiffFacts {
    uint16_t samples = 0, bits = 0, unit = 0;
    float xResolution = 0, yResolution = 0;
    uint32_t width = 0;
    QImage image;
};

TiffFacts ReadTiff(const QString& path)
{
    TiffFacts facts;
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    // A file that cannot be opened gives zeros and a null image, which the checks of the caller
    // then catch.
    if (!tiff) return facts;
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &facts.samples);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &facts.bits);
    TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &facts.unit);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &facts.xResolution);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &facts.yResolution);
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &facts.width);
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    // RGB888 has three bytes a pixel, the layout of a TIFF scanline with three interleaved samples
    // of 8 bits; with other samples or bits the rows would not fit this image.
    facts.image = QImage(int(facts.width), int(height), QImage::Format_RGB888);
    // Each row goes through scanLine because QImage pads its lines to four bytes: at a width of 5
    // a row has 15 bytes of pixels but takes 16.
    for (uint32_t row = 0; row < height; ++row) TIFFReadScanline(tiff, facts.image.scanLine(int(row)), row, 0);
    TIFFClose(tiff);
    return facts;
}

} // namespace

TEST_F(OutputTest, PicturesRecordTheirResolutionAndDecode)
{
    ScriptedDialogsInUse scripted;
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        auto layer = Layer(QStringLiteral("PIXELS-300"), 300);
        // White background left transparent: what a BMP or TIFF cannot hold.
        layer->GetBase()->SetTransparent(true);
        // The margins put background at pixel (1, 1), where the corner colour is taken further
        // down.
        layer->SetMargins(true);
        ASSERT_TRUE(f.save(layer, QStringLiteral("pixels"), mDir.path()));
        const QString file = Path(QStringLiteral("pixels.") + QLatin1String(f.extension));
        const QByteArray bytes = Read(file);
        QImage image;
        if (QLatin1String(f.name) == QLatin1String("TIFF")) {
            const TiffFacts tiff = ReadTiff(file);
            EXPECT_EQ(tiff.samples, 3);
            EXPECT_EQ(tiff.bits, 8);
            EXPECT_EQ(tiff.unit, RESUNIT_INCH);
            EXPECT_FLOAT_EQ(tiff.xResolution, 300);
            EXPECT_FLOAT_EQ(tiff.yResolution, 300);
            image = tiff.image;
        } else {
            image = QImage(file);
            // QImage gives dots per metre: 300 / 0.0254 is 11811.02, stored as the whole number
            // 11811.
            EXPECT_EQ(image.dotsPerMeterX(), 11811);
            EXPECT_EQ(image.dotsPerMeterY(), 11811);
        }
        if (QLatin1String(f.name) == QLatin1String("BMP")) {
            // biXPelsPerMeter and biYPelsPerMeter of the info header.
            EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 38), 11811);
            EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 42), 11811);
        }
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), layer->PixelWidth());
        const QColor corner = image.pixelColor(1, 1);
        if (QLatin1String(f.name) == QLatin1String("PNG")) {
            EXPECT_EQ(corner.alpha(), 0) << "PNG keeps the transparency";
        } else {
            EXPECT_EQ(corner, QColor(Qt::white)) << "flattened onto white, not black";
        }
        const auto decoded = TestSupport::DecodeOne(image);
        EXPECT_EQ(decoded.text, QStringLiteral("PIXELS-300"));
    }
    // Saving into a given directory must work without a message for all three formats.
    EXPECT_TRUE(scripted.dialogs->Messages().empty());
}

TEST_F(OutputTest, PictureSaversRefuseAZeroDPIAndReportWriteErrors)
{
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        // Made anew for each format, so the message counts below start from zero; within one pass
        // they add up to 1, 1 and 2.
        ScriptedDialogsInUse scripted;
        auto layer = Layer(QStringLiteral("NO-DPI"), 0);
        const QString target = Path(QStringLiteral("zero.") + QLatin1String(f.extension));
        scripted.dialogs->AnswerFile(target);
        EXPECT_FALSE(f.save(layer, QStringLiteral("zero"), QString()));
        ASSERT_EQ(scripted.dialogs->Messages().size(), 1u);
        EXPECT_EQ(
            scripted.dialogs->Messages()[0].Message,
            QStringLiteral("Cannot save file\n\nThe DPI must be set to a positive value to save to an image file."));
        EXPECT_FALSE(QFileInfo::exists(target));

        // Cancelled: nothing shown, even with no DPI.
        EXPECT_FALSE(f.save(layer, QStringLiteral("zero"), QString()));
        EXPECT_EQ(scripted.dialogs->Messages().size(), 1u);

        // A target that cannot be written is reported, never taken as saved.
        auto good = Layer(QStringLiteral("WRITE"), 300);
        // The directory "missing" is not created here, so opening the file fails with ENOENT,
        // whose system text ends the expected message.
        const QString unwritable = Path(QStringLiteral("missing/x.") + QLatin1String(f.extension));
        scripted.dialogs->AnswerFile(unwritable);
        EXPECT_FALSE(f.save(good, QStringLiteral("x"), QString()));
        ASSERT_EQ(scripted.dialogs->Messages().size(), 2u);
        EXPECT_EQ(scripted.dialogs->Messages()[1].Message,
                  QStringLiteral("Cannot save file\n\nUnable to write to %1 file: %2.")
                      .arg(QLatin1String(f.name), QString::fromLocal8Bit(std::strerror(ENOENT))));

        // Replacing an existing file leaves a complete picture.
        Write(target, "old contents");
        scripted.dialogs->AnswerFile(target);
        EXPECT_TRUE(f.save(good, QStringLiteral("zero"), QString()));
        EXPECT_NE(Read(target), QByteArray("old contents"));
    }
}

TEST_F(OutputTest, PictureSaversTreatAMissingPictureEachTheirWay)
{
    // PNG reports it as a failed write; BMP and TIFF give up without a word.
    const struct {
        // A reference into kFormats, so the case uses the same writer and texts as the other
        // tests.
        const Format& format;
        bool reported;
    } cases[] = {{kFormats[0], true}, {kFormats[1], false}, {kFormats[2], false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format.name);
        ScriptedDialogsInUse scripted;
        // The base encoder describes an empty symbol: a positive DPI, no picture.
        auto layer = std::make_shared<ArtisticLayer>(std::make_shared<BarcodeBase>());
        // Makes sure the save below fails for want of a picture and not for another reason.
        ASSERT_EQ(layer->GeneratePicture(), nullptr);
        const QString target = Path(QStringLiteral("empty.") + QLatin1String(c.format.extension));
        scripted.dialogs->AnswerFile(target);
        EXPECT_FALSE(c.format.save(layer, QStringLiteral("empty"), QString()));
        EXPECT_FALSE(QFileInfo::exists(target));
        if (c.reported) {
            ASSERT_EQ(scripted.dialogs->Messages().size(), 1u);
            EXPECT_EQ(scripted.dialogs->Messages()[0].Message,
                      QStringLiteral("Cannot save file\n\n") + QLatin1String(c.format.failure));
        } else {
            EXPECT_TRUE(scripted.dialogs->Messages().empty());
        }
    }
}

// A picture past the largest is refused before it is drawn, in the words the
// render tool and the batch give; the design with smaller margins is written
// at the size the artwork reports, and reads.
TEST_F(OutputTest, PictureSaversRefuseAPictureTooLargeInTheOneMessage)
{
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        ScriptedDialogsInUse scripted;
        auto layer = Layer(QStringLiteral("PIXELS-600"), 600);
        layer->SetMargins(true);
        layer->SetMarginRight(1000);
        layer->SetMarginLeft(1000);
        layer->SetMarginTop(1000);
        // Taken before the save, because the refusal must name the same size that the artwork
        // reports.
        const std::int64_t width = layer->PixelWidth(), height = layer->PixelHeight();
        // The width alone breaks the limit for a side, so the refusal does not hang on the number
        // of pixels.
        ASSERT_GT(width, Platform::Picture::MaxSide);
        const QString target = Path(QStringLiteral("large.") + QLatin1String(f.extension));
        scripted.dialogs->AnswerFile(target);
        EXPECT_FALSE(f.save(layer, QStringLiteral("large"), QString()));
        EXPECT_FALSE(QFileInfo::exists(target));
        ASSERT_EQ(scripted.dialogs->Messages().size(), 1u);
        // The two limits are separate: 20000 x 20000 keeps to the limit for a side, but its
        // 400000000 pixels are more than 268435456.
        EXPECT_EQ(scripted.dialogs->Messages()[0].Message,
                  QStringLiteral("Cannot save file\n\nUnable to write to %1 file: the picture of %2 x %3 pixels at "
                                 "600 dpi is too large (at most 32767 pixels a side and 268435456 pixels in all).")
                      .arg(QLatin1String(f.name))
                      .arg(width)
                      .arg(height));

        // The same layer is used again, which also shows that a refusal leaves it fit for a later
        // save.
        layer->SetMarginRight(10);
        layer->SetMarginLeft(10);
        layer->SetMarginTop(10);
        scripted.dialogs->AnswerFile(target);
        ASSERT_TRUE(f.save(layer, QStringLiteral("large"), QString()));
        const QImage written = QLatin1String(f.name) == QLatin1String("TIFF") ? ReadTiff(target).image : QImage(target);
        EXPECT_EQ(written.size(), QSize(int(layer->PixelWidth()), int(layer->PixelHeight())));
        EXPECT_EQ(TestSupport::DecodeOne(written).text, QStringLiteral("PIXELS-600"));
        QFile::remove(target);
    }
}
