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
        {tiny, -tiny, false}, // two steps across zero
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

// Values of opposite sign lie up to 2^64 - 2^53 steps apart (the bit patterns
// of 1.0 and 4.0 are 0x3FF0... and 0x4010..., which add up to 2^63).
TEST(AlmostEqual, OppositeSignsFarApart)
{
    const double max = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const struct {
        double a, b;
        std::int64_t maxUlps;
        bool equal;
    } cases[] = {
        {1.0, -4.0, 1, false},    {-4.0, 1.0, 1, false},
        {1.0, -4.0, most, false}, // 2^63 steps: one more than the largest tolerance
        {1.0, -1.0, most, true},  // 2 * 0x3FF0000000000000 steps
        {max, -max, most, false}, {-max, max, 1, false},
        {tiny, -tiny, 2, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AlmostEqual(c.a, c.b, c.maxUlps), c.equal) << c.a << " vs " << c.b << " within " << c.maxUlps;
    }
}
