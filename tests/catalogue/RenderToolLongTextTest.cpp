// tessaly-render with a text object of many thousand characters: the artwork
// is as wide as the text's advances, in the EPS's bounding box and in the
// picture, and a picture beyond the largest is refused naming its true size.

#include "RenderToolRun.h"
#include "engine/OCRFonts.h"
#include "platform/Picture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Code 128 "ABC" at 300 dpi under a line of count "A"s in OCR-B at 0.24 pt
// (a pixel a point of the face's em), wider than the symbol from a thousand
// characters on.
QByteArray Settings(qsizetype count)
{
    return "% Symbology: Code 128\n% Value: ABC\n% Output DPI: 300\n% Text Object Text Font: OCR-B\n"
           "% Text Object Text Size: 0.24\n% Text Object Text: " +
           QByteArray(count, 'A') + '\n';
}

// The text's width in points: OCR-B's advance, in thousandths of an em.
double TextPoints(qsizetype count)
{
    return double(count) * OCRFonts::Advance(OCRFonts::Face::B) / 1000 * 0.24;
}

double Pixels(double points)
{
    return points / 72 * 300;
}

// The width of the EPS's high-resolution bounding box, in points; 0 for none.
double BoxWidth(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QRegularExpression box(QStringLiteral("^%%HiResBoundingBox: (\\S+) \\S+ (\\S+) \\S+$"),
                                 QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = box.match(QString::fromLatin1(file.read(4096)));
    return match.hasMatch() ? match.captured(2).toDouble() - match.captured(1).toDouble() : 0;
}

} // namespace

TEST(RenderToolLongText, TheArtworkIsAsWideAsTheTextAtEveryLength)
{
    const double most = double(Platform::Picture::MaxSide);
    int height = 0; // of the pictures drawn, the same for every length
    for (const qsizetype count : {1000, 22000, 23000, 30000, 45000, 50000, 100000}) {
        SCOPED_TRACE(count);
        const double points = TextPoints(count);
        QTemporaryDir dir;
        const RenderToolRun::ToolRun eps = RenderToolRun::Render(dir, Settings(count), "eps");
        ASSERT_EQ(eps.exitCode, 0) << eps.error.toStdString();
        EXPECT_NEAR(BoxWidth(dir.filePath("out.eps")), points, points * 1e-5);

        // The picture, its last column partly inked by the text's last glyph.
        const RenderToolRun::ToolRun png = RenderToolRun::Render(dir, Settings(count), "png");
        const QString out = dir.filePath("out.png");
        const double pixels = std::ceil(Pixels(points) - 1e-6);
        if (pixels + 2 <= most) {
            ASSERT_EQ(png.exitCode, 0) << png.error.toStdString();
            const QImage picture(out);
            EXPECT_GE(picture.width(), pixels);
            EXPECT_LE(picture.width(), pixels + 2);
            EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(picture, 20)).text.toStdString(), "ABC");
            if (height == 0) height = picture.height();
            EXPECT_EQ(picture.height(), height);
            continue;
        }
        ASSERT_GT(pixels, most);
        EXPECT_EQ(png.exitCode, 2);
        EXPECT_FALSE(QFileInfo::exists(out));
        const QRegularExpression words(
            QStringLiteral("^tessaly-render: the picture of (\\d+) x (\\d+) pixels at 300 dpi is too large \\(at most "
                           "32767 pixels a side and 268435456 pixels in all\\)$"));
        const QRegularExpressionMatch match = words.match(png.error.trimmed());
        ASSERT_TRUE(match.hasMatch()) << png.error.toStdString();
        EXPECT_GE(match.captured(1).toDouble(), pixels);
        EXPECT_LE(match.captured(1).toDouble(), pixels + 2);
        EXPECT_EQ(match.captured(2).toInt(), height);
    }
    EXPECT_GT(height, 0);
}
