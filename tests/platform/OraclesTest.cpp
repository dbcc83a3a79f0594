// The oracles themselves must agree with each other before other tests rely on them.
#include "support/Oracles.h"

#include <zint.h>

#include <QImage>
#include <QPainter>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace TestSupport;

TEST(Oracles, ZintPatternDrawnAsPictureDecodesWithZxing)
{
    // Twelve digits go in and Zint appends the check digit: the weighted sum is 89, so 1 brings it
    // to 90 and the decoded text ends in 1.
    const QStringList rows = ZintModules(BARCODE_EANX, "400638133393");
    ASSERT_EQ(rows.size(), 1);
    // An EAN-13 symbol is 3 + 42 + 5 + 42 + 3 = 95 modules, guards included.
    EXPECT_EQ(rows[0].size(), 95);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("101")));

    const int module = 3, quiet = 12 * module, height = 150;
    QImage picture(95 * module + 2 * quiet, height, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    for (int i = 0; i < rows[0].size(); ++i) {
        if (rows[0][i] == QLatin1Char('1')) {
            p.fillRect(quiet + i * module, 0, module, height, Qt::black);
        }
    }
    // The painter must let go of the picture before the decoder reads it.
    p.end();
    const Decoded d = DecodeOne(picture);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.text, QStringLiteral("4006381333931"));
    EXPECT_EQ(d.format, QStringLiteral("EAN-13"));
}

TEST(Oracles, RunLengthsStartWithABar)
{
    EXPECT_EQ(RunLengths(QStringLiteral("1101000111")), (std::vector<int>{2, 1, 1, 3, 3}));
}

TEST(Oracles, EpsFrameIsTheDrawingRoundedUpToWholePoints)
{
    const struct {
        // 60 mm is 60 * 72 / 25.4 = 170.08 points and rounds up to 171, while 25.4 mm is exactly
        // 72 and must stay so.
        double width, height; // mm
        // A margin in points widens the box on all four sides, so 72 x 36 with 10 runs from -10
        // -10 to 82 46; the flag adds the unrounded size.
        EpsFrame frame;
        const char* header;
    } cases[] = {
        {25.4, 12.7, {}, "%%BoundingBox: 0 0 72 36\n"},
        {60, 12, {}, "%%BoundingBox: 0 0 171 35\n"},
        {25.4, 12.7, {10, false}, "%%BoundingBox: -10 -10 82 46\n"},
        {60, 12, {0, true}, "%%BoundingBox: 0 0 171 35\n%%HiResBoundingBox: 0 0 170.078740 34.015748\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EpsDocument("body", c.width, c.height, c.frame),
                  QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n") + c.header + "body")
            << c.width << " x " << c.height;
    }
}

TEST(Oracles, ZintPatternRenderedByGhostscriptDecodesWithZxing)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    // One point a module, twelve modules of quiet zone on each side.
    const QStringList rows = ZintModules(BARCODE_EANX, "400638133393");
    ASSERT_EQ(rows.size(), 1);
    QByteArray body = "0 setgray\n";
    for (int i = 0; i < rows[0].size(); ++i) {
        // The operands are x, y, width and height: module i is a bar one point wide at 12 + i.
        if (rows[0][i] == QLatin1Char('1')) body += QByteArray::number(12 + i) + " 0 1 50 rectfill\n";
    }
    body += "showpage\n";
    // The helpers take millimetres, so the 119 x 50 points are converted back.
    const double width = (95 + 24) * 25.4 / 72, height = 50 * 25.4 / 72;
    const QImage picture = GhostscriptPicture(body, width, height, 144);
    // At 144 dpi a point is two pixels, giving 238 x 100.
    EXPECT_EQ(picture.size(), QSize(2 * 119, 2 * 50));
    const Decoded d = DecodeThroughGhostscript(body, width, height, 144);
    EXPECT_EQ(d.text, QStringLiteral("4006381333931"));
    EXPECT_EQ(d.format, QStringLiteral("EAN-13"));

    // A PostScript error is a test failure, not a blank picture.
    QImage failed;
    // The macro catches the failure the helper reports, and fails this test if none with that text
    // comes.
    EXPECT_NONFATAL_FAILURE(failed = GhostscriptPicture("0 0 moveto nosuchoperator\n", width, height, 72),
                            "Ghostscript did not render");
    EXPECT_TRUE(failed.isNull());
}
