/*
 * Packs a colour into 32 bits, with transparency in the top byte followed by red, green and blue,
 * and converts it to and from text. ToString writes the &h form, which FromString reads back
 * unchanged; FromString also takes the stricter &c form.
 */
#include "settings/Color.h"

#include "platform/Errors.h"
#include "platform/MessageText.h"

namespace Defaults {

using Platform::InvalidArgumentException;
using Platform::TypeMismatchException;

// Each channel keeps only its low 8 bits, so 256 wraps to 0. RGB(255, 128, 0, 0) packs to
// 0x00FF8000.
Color Color::RGB(int red, int green, int blue, int transparency)
{
    return Color{(static_cast<std::uint32_t>(transparency & 0xFF) << 24) |
                 (static_cast<std::uint32_t>(red & 0xFF) << 16) | (static_cast<std::uint32_t>(green & 0xFF) << 8) |
                 static_cast<std::uint32_t>(blue & 0xFF)};
}

QString Color::ToString() const
{
    return QStringLiteral("&h") + QStringLiteral("%1").arg(packed, 8, 16, QLatin1Char('0')).toUpper();
}

Color Color::FromString(const QString& text)
{
    const QString prefix = text.left(2).toLower();
    if (prefix == QLatin1String("&h")) {
        // Read as a number: the hexadecimal digits up to the first other character.
        std::uint64_t n = 0;
        for (int i = 2; i < text.size(); ++i) {
            const char c = text.at(i).toLatin1();
            int digit = 0;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else {
                break;
            }
            // Each digit moves the earlier ones up by four bits, so "&hFF" gives 0x000000FF, which
            // is full blue. Beyond eight digits only the last eight count, and no digits at all
            // give 0.
            n = (n << 4) | static_cast<std::uint64_t>(digit);
        }
        return Color{static_cast<std::uint32_t>(n & 0xFFFFFFFFu)};
    }
    if (prefix == QLatin1String("&c")) {
        const QString digits = text.mid(2);
        bool ok = false;
        const std::uint32_t n = digits.toUInt(&ok, 16);
        // Unlike &h, this form refuses stray characters and any length other than six or eight
        // digits.
        if (!ok || (digits.size() != 6 && digits.size() != 8)) {
            throw TypeMismatchException(Platform::QuotedInMessage(text) + QStringLiteral(" is not a colour literal."));
        }
        // Six digits leave the top byte at 0. With eight, the last pair moves to the top:
        // "&cFF800040" becomes 0x40FF8000.
        if (digits.size() == 6) {
            return Color{n};
        }
        // &cRRGGBBTT
        return Color{(n >> 8) | ((n & 0xFF) << 24)};
    }
    throw InvalidArgumentException(
        Platform::QuotedInMessage(text) +
            QStringLiteral(" is not a valid color value. Be sure to use the &h, or &c, prefix."),
        0);
}

} // namespace Defaults
