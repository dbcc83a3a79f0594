#pragma once
// The colours the guide's sidebar lists paint with: named system colours that
// follow the light and dark appearance (the desktop's named colours, and our
// own for the list selection colours it does not name), each with an effect
// and a fallback colour of the framework, and the colour arithmetic behind the derived fallback of the
// unemphasised selection: luminance, contrast ratio, blending, the search for
// a contrasting blend and replacing a colour's transparency.
//
// Colours are platform colour values: transparency in bits 24 to 31 (0
// opaque), then red, green and blue.

#include "platform/ColorValue.h"
#include "platform/forms/Appearance.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace SidebarColors {

using Platform::ColorGroup;
using Platform::ColorValue;

enum class SystemEffects : std::int64_t {
    EffectNone = 0,
    EffectPressed = 1,
    EffectDeepPressed = 2,
    EffectDisabled = 3,
    EffectRollover = 4,
};

ColorGroup alternateSelectedControlTextColor(SystemEffects effect);
ColorGroup controlAccentColor(SystemEffects effect);
ColorGroup controlBackgroundColor(SystemEffects effect);
ColorGroup controlTextColor(SystemEffects effect);
ColorGroup disabledControlTextColor(SystemEffects effect);
ColorGroup selectedContentBackgroundColor(SystemEffects effect);
// "unemphasizedSelectedContentBackgroundColor", else "secondarySelectedControlColor",
// else a grey derived from the framework's text colours that contrasts 7:1 with the text.
ColorGroup unemphasizedSelectedContentBackgroundColor(SystemEffects effect);

// Relative luminance, 0 to 1; transparency ignored.
double Luminance(ColorValue color);
// Contrast ratio, 1 to 21, in either order.
double Contrast(ColorValue first, ColorValue second);
// Each channel, transparency included, blended by the fraction (clamped to 0
// to 1) and truncated toward zero.
ColorValue InterpolateColors(ColorValue first, ColorValue second, double fraction);
// The first of steps + 1 blends from start to end (steps at least 1) whose
// contrast with the reference reaches the minimum; result is left alone when none does.
bool FindContrastingColor(ColorValue reference, ColorValue start, ColorValue end, double minimumRatio,
                          std::uint64_t steps, ColorValue& result);
ColorValue SetColorAlpha(ColorValue color, int alpha);

// The named system colour, or none when the system has no colour of that
// name: the desktop's named colours, then ours, unless a lookup is installed
// (tests); an empty function brings them back.
std::optional<ColorGroup> SystemColor(const QString& name);
void SetSystemColorLookup(std::function<std::optional<ColorGroup>(const QString& name)> lookup);

// The framework's fixed colours, from the application palette in force.
ColorValue FillColor();
ColorValue TextColor();
ColorValue FrameColor();
ColorValue HighlightColor();
ColorValue DisabledTextColor();

} // namespace SidebarColors
