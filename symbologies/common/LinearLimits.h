#pragma once
// Ranges shared by the Code 128 family, Code 93 and the two-width encoders.

#include "engine/Limits.h"

#include <QtGlobal>

namespace LinearLimits {

// Longest value of Code 128, Code 93, Code 39, Codabar and Interleaved 2 of 5, whose
// standards set no limit: more than any reader takes in one scan, and the artwork
// stays under about a metre wide.
inline constexpr qsizetype ValueCharacters = 256;

// Most data characters (application identifiers and data fields, the FNC1
// separators not counted) one GS1-128 symbol carries.
inline constexpr qsizetype GS1128DataCharacters = 48;

inline constexpr double DefaultXDimension = 0.254;

// x when it lies in 0.25..1.016 mm, else the default (not-a-number included).
inline double XDimension(double x)
{
    return (x >= 0.25 && x <= 1.016) ? x : DefaultXDimension;
}

// 0 (automatic) or 5 mm to Limits::MaxLength (a larger height is held to it);
// anything else becomes automatic.
inline double BarHeight(double height)
{
    height = Limits::Length(height);
    return (height == 0 || height >= 5) ? height : 0;
}

} // namespace LinearLimits
