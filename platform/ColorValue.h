#pragma once
// The platform colour value: 32 bits, transparency in bits 24 to 31
// (0 opaque, 255 fully transparent), then red, green and blue.

#include <QColor>
#include <cstdint>

namespace Platform {

using ColorValue = std::uint32_t;

constexpr ColorValue MakeColorValue(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                    std::uint8_t transparency = 0)
{
    return (ColorValue(transparency) << 24) | (ColorValue(red) << 16) | (ColorValue(green) << 8) | ColorValue(blue);
}

constexpr std::uint8_t ColorRed(ColorValue v)
{
    return std::uint8_t(v >> 16);
}
constexpr std::uint8_t ColorGreen(ColorValue v)
{
    return std::uint8_t(v >> 8);
}
constexpr std::uint8_t ColorBlue(ColorValue v)
{
    return std::uint8_t(v);
}
constexpr std::uint8_t ColorTransparency(ColorValue v)
{
    return std::uint8_t(v >> 24);
}

// Conversions to and from Qt's colour (whose alpha is the opacity).
QColor ToQColor(ColorValue v);
ColorValue FromQColor(const QColor& c);

// Relative luminance (0 black to 1 white) of the colour's sRGB channels, and
// the contrast ratio (1 to 21) of two colours, as the accessibility
// guidelines define them; transparency is not counted.
double RelativeLuminance(ColorValue v);
double ContrastRatio(ColorValue first, ColorValue second);

} // namespace Platform
