/*
 * Pins down the value, size and bar width rules of the DataBar support functions by calling them
 * directly, with no encoder built. Tables pair each input with its expected result. The width
 * adjustment is then followed into FillRow, where a small recorder takes the place of a drawing
 * surface and keeps each rectangle.
 */
#include "DataBarTestUtil.h"
#include "symbologies/databar/DataBarSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using namespace DataBar;

TEST(DataBarSupport, ValueRules)
{
    struct Case {
        const char* text;
        bool limited;
        const char* stored;
    };
    // Thirteen digits decide the result and the fourteenth is computed: 1234567890123 has the
    // weighted sum 109, so it gets 1. A limited value must also start with 0 or 1.
    const Case cases[] = {
        {"1234567890123", false, "12345678901231"},
        {"12345678901230", false, "12345678901231"}, // wrong check digit replaced
        {"1234567890123X", false, "12345678901231"},
        {"123456789012", false, ""},
        {"123456789012345", false, ""},
        {"12345 7890123", false, ""},
        {"ABCDEFGHIJKLM", false, ""},
        {"", false, ""},
        {"0950110153001", true, "09501101530010"},
        {"1999999999999 ", true, "19999999999991"},
        {"2999999999999", true, ""},
        {"2999999999999", false, "29999999999998"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalizedValue(QString::fromLatin1(c.text), c.limited), QString::fromLatin1(c.stored)) << c.text;
    }
}

TEST(DataBarSupport, XDimensionRange)
{
    struct XCase {
        double given, stored;
    };
    // Both ends, 0.25 and 1.016, are accepted. A value outside them, or NaN, becomes 0.254 and not
    // the nearest end.
    const XCase xs[] = {
        {0.25, 0.25},    {1.016, 1.016}, {0.33, 0.33}, {0.2499, 0.254},
        {1.0161, 0.254}, {0, 0.254},     {-1, 0.254},  {std::numeric_limits<double>::quiet_NaN(), 0.254}};
    for (const XCase& c : xs) {
        EXPECT_EQ(NormalizedXDimension(c.given), c.stored) << c.given;
    }
}

TEST(DataBarSupport, WidthAdjustmentGrowsAndShiftsBars)
{
    const double dot = 25.4 / 300;
    struct Case {
        std::int64_t adjustment, dpi;
        double grow, shift;
    };
    // The shift is half the adjustment cut toward zero: 3 dots move a bar by 1, 1 dot by none.
    const Case cases[] = {{3, 300, 3 * dot, -dot}, {-3, 300, -3 * dot, dot}, {1, 300, dot, 0},
                          {-1, 300, -dot, 0},      {0, 300, 0, 0},           {3, 0, 0, 0}};
    for (const Case& c : cases) {
        const BarAdjustment a = AdjustmentFor(c.adjustment, c.dpi);
        EXPECT_NEAR(a.grow, c.grow, 1e-12) << c.adjustment;
        EXPECT_NEAR(a.shift, c.shift, 1e-12) << c.adjustment;
    }

    struct Recorder {
        std::vector<std::array<double, 4>> rects;
        void FillBar(double x, double y, double w, double h) { rects.push_back({x, y, w, h}); }
    } recorder;
    // Space 1, bar 2, space 1, bar 3: nominal positions do not accumulate growth.
    FillRow(recorder, Widths{1, 2, 1, 3}, 0, 3, 1.0, 2.0, 5.0, 0.5, BarAdjustment{0.1, -0.05});
    // The second bar starts after 4 modules, at 1.0 + 4 * 0.5 - 0.05 = 2.95, and is 3 * 0.5 + 0.1
    // = 1.6 wide.
    ASSERT_EQ(recorder.rects.size(), 2u);
    EXPECT_DOUBLE_EQ(recorder.rects[0][0], 1.45);
    EXPECT_DOUBLE_EQ(recorder.rects[0][2], 1.1);
    EXPECT_DOUBLE_EQ(recorder.rects[1][0], 2.95);
    EXPECT_DOUBLE_EQ(recorder.rects[1][2], 1.6);
    EXPECT_DOUBLE_EQ(recorder.rects[1][1], 2.0);
    EXPECT_DOUBLE_EQ(recorder.rects[1][3], 5.0);
}
