#pragma once
// Upper limits of the sizes that settings may ask for, far beyond any real
// label but small enough that every size, the bounding box in points and the
// pixel counts stay ordinary finite numbers.

namespace Limits {

// Bar heights, margins, border and trim-mark sizes, in mm (one metre).
inline constexpr double MaxLength = 1000;
// Text sizes, in points.
inline constexpr double MaxTextSize = 1000;

// value, or most when it is larger (infinity included); not-a-number gives 0.
inline double AtMost(double value, double most)
{
    if (value != value) return 0;
    return value > most ? most : value;
}

inline double Length(double millimetres)
{
    return AtMost(millimetres, MaxLength);
}
// A signed distance in mm, held to -MaxLength..MaxLength.
inline double Distance(double millimetres)
{
    return -AtMost(-AtMost(millimetres, MaxLength), MaxLength);
}
inline double TextSize(double points)
{
    return AtMost(points, MaxTextSize);
}

} // namespace Limits
