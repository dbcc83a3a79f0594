#include "platform/AlmostEqual.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using Platform::AlmostEqual;

TEST(AlmostEqual, OneUnitInTheLastPlace)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double max = std::numeric_limits<double>::max();
    const double next2 = std::nextafter(2.0, 3.0);
    const struct {
        double a, b;
        bool equal;
    } cases[] = {
        {2.0, 2.0, true},
        {2.0, next2, true},
        {next2, 2.0, true},
        {2.0, std::nextafter(next2, 3.0), false},
        {2.0, std::nextafter(2.0, 1.0), true}, // across a power of two
        {0.0, -0.0, true},
        {tiny, -0.0, true},
        {tiny, -tiny, false},                   // two steps across zero
        {0.6, 3 * 0.2, true},
        {1.0, 1.0 + 1e-15, false},
        {inf, inf, true},
        {-inf, -inf, true},
        {inf, -inf, false},
        {max, inf, false},
        {nan, nan, false},
        {nan, 1.0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AlmostEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    }
    EXPECT_TRUE(AlmostEqual(2.0, std::nextafter(next2, 3.0), 2));
}
