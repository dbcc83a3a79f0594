#pragma once
// The packed colour that the settings stores carry.

#include "platform/ColorValue.h"

#include <QString>

#include <cstdint>

namespace Defaults {

// Packed 32-bit colour: transparency in the high byte, then red, green, blue.
struct Color {
    std::uint32_t packed = 0;

    static Color RGB(int red, int green, int blue, int transparency = 0);
    // The platform colour value has the same packing.
    static Color FromValue(Platform::ColorValue value) { return Color{value}; }
    Platform::ColorValue Value() const { return packed; }
    int Red() const { return (packed >> 16) & 0xFF; }
    int Green() const { return (packed >> 8) & 0xFF; }
    int Blue() const { return packed & 0xFF; }
    int Transparency() const { return (packed >> 24) & 0xFF; }

    // "&h" and eight hexadecimal digits (transparency, red, green, blue).
    QString ToString() const;
    // "&h..." as a number (its low 32 bits), "&c" + RRGGBB[TT] as a colour
    // literal; any other text is an InvalidArgumentException.
    static Color FromString(const QString& text);

    bool operator==(const Color&) const = default;
};

} // namespace Defaults
