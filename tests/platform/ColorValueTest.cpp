/*
 * Checks that a packed colour, with transparency in its top byte and red, green and blue below,
 * converts to QColor and back unchanged. Transparency 0x80, for example, is alpha 255 - 128 = 127.
 */
#include "platform/ColorValue.h"

#include <gtest/gtest.h>

TEST(ColorValue, TransparencyIsTheComplementOfQtAlpha)
{
    const struct {
        Platform::ColorValue value;
        int red, green, blue, alpha;
    } cases[] = {
        {0x00000000u, 0, 0, 0, 255},
        {0xFFFFFFFFu, 255, 255, 255, 0},
        {0x80FF0010u, 255, 0, 16, 127},
        {0x01123456u, 0x12, 0x34, 0x56, 254},
    };
    for (const auto& c : cases) {
        const QColor q = Platform::ToQColor(c.value);
        EXPECT_EQ(q, QColor(c.red, c.green, c.blue, c.alpha)) << std::hex << c.value;
        EXPECT_EQ(Platform::FromQColor(q), c.value) << std::hex << c.value;
        EXPECT_EQ(Platform::MakeColorValue(c.red, c.green, c.blue, std::uint8_t(255 - c.alpha)), c.value);
    }
    // A CMYK colour is stored as RGB: full magenta and yellow make opaque red.
    EXPECT_EQ(Platform::FromQColor(QColor::fromCmykF(0, 1, 1, 0)), 0x00FF0000u);
}
