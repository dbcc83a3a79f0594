// Ranges of the X-dimension and bar height setters of the Code 128 and Code 93 encoders.
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralCode93.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

template <typename Encoder>
void ExpectLimits()
{
    // NaN compares false with everything, so a test such as x < 0.25 || x > 1.016 would let it
    // through; the last row covers that.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double given, stored;
    } xs[] = {{0.25, 0.25}, {1.016, 1.016}, {0.5, 0.5},  {0.249, 0.254},
              {0.2, 0.254}, {1.017, 0.254}, {-1, 0.254}, {nan, 0.254}};
    for (const auto& c : xs) {
        Encoder e;
        // A valid 0.3 goes in first, to tell a fallback from a value left alone: after 0.249 the
        // encoder must hold 0.254, not 0.3.
        e.SetXDimension(0.3);
        e.SetXDimension(c.given);
        EXPECT_DOUBLE_EQ(e.XDimension(), c.stored) << c.given;
    }
    const struct {
        double given, stored;
    } heights[] = {{0, 0}, {5, 5}, {80, 80}, {4.99, 0}, {-1, 0}, {-3, 0}, {nan, 0}};
    for (const auto& c : heights) {
        Encoder e;
        // Again a valid value comes first: 4.99, just under the accepted 5, must bring back 0 and
        // not keep 20.
        e.SetBarHeight(20);
        e.SetBarHeight(c.given);
        EXPECT_DOUBLE_EQ(e.BarHeight(), c.stored) << c.given;
    }
    Encoder fresh;
    EXPECT_DOUBLE_EQ(fresh.XDimension(), 0.254);
    EXPECT_DOUBLE_EQ(fresh.BarHeight(), 0);
    EXPECT_TRUE(fresh.QuietZones());
    EXPECT_FALSE(fresh.LightMarginIndicators());
    EXPECT_EQ(fresh.Value(), QString());
}

} // namespace

TEST(LinearLimits, Code128SettersKeepTheirRanges)
{
    ExpectLimits<ZephralCode128>();
}
TEST(LinearLimits, Code93SettersKeepTheirRanges)
{
    ExpectLimits<ZephralCode93>();
}
