#include "platform/AlmostEqual.h"

#include <bit>
#include <cmath>

namespace Platform {

namespace {

// Maps a finite double onto a line of integers on which adjacent doubles are
// adjacent integers and both zeros meet at 0.
std::int64_t OrderedBits(double d)
{
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const auto magnitude = static_cast<std::int64_t>(bits & 0x7FFFFFFFFFFFFFFFull);
    return (bits >> 63) ? -magnitude : magnitude;
}

} // namespace

bool AlmostEqual(double a, double b, std::int64_t maxUlps)
{
    if (a == b) {
        return true;
    }
    if (!std::isfinite(a) || !std::isfinite(b) || maxUlps < 0) {
        return false;
    }
    const std::int64_t ia = OrderedBits(a);
    const std::int64_t ib = OrderedBits(b);
    // Both lie within +-0x7FF0000000000000, so the difference cannot overflow.
    const std::uint64_t distance = ia > ib ? static_cast<std::uint64_t>(ia - ib)
                                           : static_cast<std::uint64_t>(ib - ia);
    return distance <= static_cast<std::uint64_t>(maxUlps);
}

} // namespace Platform
