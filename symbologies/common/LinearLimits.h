#pragma once
// Ranges shared by the Code 128 family, Code 93 and the two-width encoders.

namespace LinearLimits {

inline constexpr double DefaultXDimension = 0.254;

// x when it lies in 0.25..1.016 mm, else the default (not-a-number included).
inline double XDimension(double x)
{
    return (x >= 0.25 && x <= 1.016) ? x : DefaultXDimension;
}

// 0 (automatic) or at least 5 mm; anything else becomes automatic.
inline double BarHeight(double height)
{
    return (height == 0 || height >= 5) ? height : 0;
}

} // namespace LinearLimits
