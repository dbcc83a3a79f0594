// The oracles themselves must agree with each other before other tests rely on them.
#include "support/Oracles.h"

#include <zint.h>

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace TestSupport;

TEST(Oracles, ZintPatternDrawnAsPictureDecodesWithZxing)
{
    const QStringList rows = ZintModules(BARCODE_EANX, "400638133393");
    ASSERT_EQ(rows.size(), 1);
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
