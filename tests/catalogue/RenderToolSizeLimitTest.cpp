// tessaly-render at the edge of the largest picture: the widest picture taken
// is written at the size the artwork reports, in every raster format, and one
// pixel more is refused before anything is written, in the one message.

#include "RenderToolRun.h"
#include "catalogue/DocumentVerdict.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/Picture.h"

#include <QDir>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

QString Value()
{
    return QStringLiteral("Hello 123 ").repeated(12).trimmed();
}

// A long Code 128 at 250 dpi with margins, whose right margin (hundredths of
// a millimetre) sets the picture's width.
QByteArray Settings(int marginRight)
{
    return "% Symbology: Code 128\n% Value: " + Value().toLatin1() +
           "\n% Output DPI: 250\n% X-Dimension: 1 mm\n% Bar Height: 10 mm\n% Human Readable: No\n% Margins: Yes\n"
           "% Margin Left: 1000 mm\n"
           "% Margin Top: 1.13 mm\n% Margin Bottom: 0.77 mm\n% Margin Right: " +
           QByteArray::number(marginRight / 100) + '.' + QByteArray::number(marginRight % 100).rightJustified(2, '0') +
           " mm\n";
}

// The artwork's width in pixels as it reports it.
std::int64_t ReportedWidth(int marginRight)
{
    const auto layer = DocumentVerdict::Applied(BarcodeSettings::FromString("%SETTINGS\n" + Settings(marginRight)));
    return layer->PixelWidth();
}

} // namespace

TEST(RenderToolSizeLimit, TheWidestPictureIsWrittenAndOnePixelMoreIsRefusedInEveryFormat)
{
    // The least right margin that makes the picture wider than a side can be.
    int low = 0, high = 100000;
    ASSERT_LE(ReportedWidth(low), Platform::Picture::MaxSide);
    ASSERT_GT(ReportedWidth(high), Platform::Picture::MaxSide);
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (ReportedWidth(middle) > Platform::Picture::MaxSide ? high : low) = middle;
    }
    ASSERT_EQ(ReportedWidth(low), Platform::Picture::MaxSide);
    ASSERT_EQ(ReportedWidth(high), Platform::Picture::MaxSide + 1);
    const auto layer = DocumentVerdict::Applied(BarcodeSettings::FromString("%SETTINGS\n" + Settings(high)));
    const std::int64_t height = layer->PixelHeight();

    for (const char* format : {"png", "tiff", "bmp"}) {
        SCOPED_TRACE(format);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.") + format);
        const RenderToolRun::ToolRun taken = RenderToolRun::Render(dir, Settings(low), format);
        EXPECT_EQ(taken.exitCode, 0) << taken.error.toStdString();
        const QSize written = QImageReader(out).size();
        EXPECT_EQ(written, QSize(Platform::Picture::MaxSide, int(height)));
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(QImage(out), 20)).text, Value());
        QFile::remove(out);

        const RenderToolRun::ToolRun refused = RenderToolRun::Render(dir, Settings(high), format);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_EQ(refused.error.trimmed(),
                  QStringLiteral("tessaly-render: the picture of 32768 x %1 pixels at 250 dpi is too large (at most "
                                 "32767 pixels a side and 268435456 pixels in all)")
                      .arg(height));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList(QStringLiteral("in.txt")));
    }
}
