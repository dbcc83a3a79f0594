/*
 * Converts packed colour values to and from Qt's colours, turning transparency into opacity by
 * subtracting from 255, and weighs their brightness for contrast.
 */
#include "platform/ColorValue.h"

#include <algorithm>
#include <cmath>

namespace Platform {

QColor ToQColor(ColorValue v)
{
    return QColor(ColorRed(v), ColorGreen(v), ColorBlue(v), 255 - ColorTransparency(v));
}

ColorValue FromQColor(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return MakeColorValue(std::uint8_t(rgb.red()), std::uint8_t(rgb.green()), std::uint8_t(rgb.blue()),
                          std::uint8_t(255 - rgb.alpha()));
}

double RelativeLuminance(ColorValue v)
{
    const auto linear = [](std::uint8_t channel) {
        const double c = double(channel) / 255;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(ColorRed(v)) + 0.7152 * linear(ColorGreen(v)) + 0.0722 * linear(ColorBlue(v));
}

double ContrastRatio(ColorValue first, ColorValue second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // The 0.05 on both sides keeps the division defined when the darker colour is black: white and
    // black give 1.05 / 0.05 = 21, whichever is passed first.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace Platform
