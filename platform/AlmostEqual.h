#pragma once
// Comparison of doubles that forgives a few units in the last place.

#include <cstdint>

namespace Platform {

// True when a and b are equal (+0 and -0 included) or at most maxUlps
// representable doubles apart. An infinity equals only itself; NaN equals
// nothing.
bool AlmostEqual(double a, double b, std::int64_t maxUlps = 1);

} // namespace Platform
