#include "platform/AlmostEqual.h"

#include <bit>
#include <cmath>

namespace Platform {

namespace {

// Maps a finite double onto a line of integers on which adjacent doubles are
// adjacent integers and both zeros meet at 2^63, the middle of the unsigned
// range, so that distances are plain differences without overflow.
std::uint64_t OrderedBits(double d)
{
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const std::uint64_t magnitude = bits & 0x7FFFFFFFFFFFFFFFull;
    constexpr std::uint64_t zero = 0x8000000000000000ull;
    return (bits >> 63) ? zero - magnitude : zero + magnitude;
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
    const std::uint64_t ia = OrderedBits(a);
    const std::uint64_t ib = OrderedBits(b);
    const std::uint64_t distance = ia > ib ? ia - ib : ib - ia;
    return distance <= static_cast<std::uint64_t>(maxUlps);
}

} // namespace Platform
