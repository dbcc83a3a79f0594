#include "platform/ColorValue.h"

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

} // namespace Platform
