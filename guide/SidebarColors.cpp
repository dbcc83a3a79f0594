/*
 * Resolves named colours and does the arithmetic for a derived one. A public colour function
 * passes its name through Named to SystemColor, which asks an installed lookup or else the desktop
 * and then kPalette; when that yields nothing, a colour of the application palette takes over. The
 * installed lookup is the one piece of shared state, and it affects every named colour asked for
 * afterwards. Results for an effect, and fallbacks, are single colours taken at the time of the
 * call.
 */
#include "guide/SidebarColors.h"

#include "platform/Errors.h"
#include "platform/forms/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace SidebarColors {

namespace {

// The values are 0xRRGGBB with a zero top byte, which means opaque.
struct NamedColor {
    const char* name;
    ColorValue light;
    ColorValue dark;
};

// The selection and text colours of lists, which the desktop's table of
// named colours does not have; ours for the light and the dark appearance.
constexpr NamedColor kPalette[] = {
    {"alternateSelectedControlTextColor", 0xFFFFFF, 0xFFFFFF},
    {"controlTextColor", 0x262626, 0xE5E5E5},
    {"disabledControlTextColor", 0x999999, 0x6E6E6E},
    {"selectedContentBackgroundColor", 0x0063E1, 0x0058D0},
    {"unemphasizedSelectedContentBackgroundColor", 0xDCDCDC, 0x464646},
    {"secondarySelectedControlColor", 0xDCDCDC, 0x464646},
};

// Returned by reference so that SetSystemColorLookup can replace it; being a local static, it is
// built on first use.
std::function<std::optional<ColorGroup>(const QString&)>& Lookup()
{
    static std::function<std::optional<ColorGroup>(const QString&)> lookup;
    return lookup;
}

ColorValue PaletteColor(QPalette::ColorGroup group, QPalette::ColorRole role)
{
    return Platform::FromQColor(QGuiApplication::palette().color(group, role));
}

// The named colour with the effect: a group that follows the appearance for
// no effect; for an effect, the colour of the moment (effects are not drawn
// differently here). None when the system has no such colour.
std::optional<ColorGroup> Named(const QString& name, SystemEffects effect)
{
    try {
        std::optional<ColorGroup> group = SystemColor(name);
        if (!group || !group->IsValid()) {
            return std::nullopt;
        }
        // Read even when there is no effect, so a group that throws on being resolved is caught
        // here and counts as missing.
        const QColor now = group->Value(); // resolves once, as a conversion would
        if (effect == SystemEffects::EffectNone) {
            return group;
        }
        return ColorGroup(now);
    } catch (...) {
        return std::nullopt;
    }
}

// The fallback is called only when the name gives nothing, so the palette is not read needlessly.
ColorGroup NamedOr(const char* name, SystemEffects effect, ColorValue (*fallback)())
{
    if (std::optional<ColorGroup> group = Named(QString::fromLatin1(name), effect)) {
        return *group;
    }
    return ColorGroup(Platform::ToQColor(fallback()));
}

double Linear(std::uint8_t channel)
{
    const double v = channel / 255.0;
    // Dark channels follow a straight line and the rest a power curve: 10 (0.0392) is divided by
    // 12.92, 11 (0.0431) takes the curve.
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

} // namespace

std::optional<ColorGroup> SystemColor(const QString& name)
{
    if (Lookup()) {
        // An installed lookup has the last word: its none does not lead on to the desktop or
        // kPalette.
        return Lookup()(name);
    }
    try {
        return Platform::SystemColors::Named(name);
    } catch (const Platform::RuntimeException&) {
    }
    for (const NamedColor& entry : kPalette) {
        if (name == QLatin1String(entry.name)) {
            return ColorGroup(Platform::ToQColor(entry.light), Platform::ToQColor(entry.dark));
        }
    }
    return std::nullopt;
}

void SetSystemColorLookup(std::function<std::optional<ColorGroup>(const QString& name)> lookup)
{
    Lookup() = std::move(lookup);
}

ColorValue FillColor()
{
    return PaletteColor(QPalette::Active, QPalette::Base);
}
ColorValue TextColor()
{
    return PaletteColor(QPalette::Active, QPalette::Text);
}
ColorValue FrameColor()
{
    return PaletteColor(QPalette::Active, QPalette::Mid);
}
ColorValue HighlightColor()
{
    return PaletteColor(QPalette::Active, QPalette::Highlight);
}
ColorValue DisabledTextColor()
{
    return PaletteColor(QPalette::Disabled, QPalette::Text);
}

ColorGroup alternateSelectedControlTextColor(SystemEffects effect)
{
    return NamedOr("alternateSelectedControlTextColor", effect, TextColor);
}

ColorGroup controlAccentColor(SystemEffects effect)
{
    // kPalette has no entry of this name, so without the desktop's colour the highlight is used.
    return NamedOr("controlAccentColor", effect, HighlightColor);
}

ColorGroup controlBackgroundColor(SystemEffects effect)
{
    return NamedOr("controlBackgroundColor", effect, FillColor);
}

ColorGroup controlTextColor(SystemEffects effect)
{
    return NamedOr("controlTextColor", effect, TextColor);
}

ColorGroup disabledControlTextColor(SystemEffects effect)
{
    return NamedOr("disabledControlTextColor", effect, DisabledTextColor);
}

ColorGroup selectedContentBackgroundColor(SystemEffects effect)
{
    return NamedOr("selectedContentBackgroundColor", effect, HighlightColor);
}

ColorGroup unemphasizedSelectedContentBackgroundColor(SystemEffects effect)
{
    // The first name that gives a valid group wins; the derivation below runs only when both fail.
    for (const char* name : {"unemphasizedSelectedContentBackgroundColor", "secondarySelectedControlColor"}) {
        if (std::optional<ColorGroup> group = Named(QString::fromLatin1(name), effect)) {
            return *group;
        }
    }
    // The disabled text colour is tried first, then the text colour itself, each blended towards
    // the end colour.
    const ColorValue candidates[] = {DisabledTextColor(), TextColor()};
    for (const ColorValue candidate : candidates) {
        const ColorValue reference = TextColor();
        // The blend runs towards black in dark mode and white otherwise, away from the text colour
        // usual in each.
        const ColorValue end = Platform::Appearance::IsDarkMode() ? 0x000000 : 0xFFFFFF;
        ColorValue found = 0;
        if (FindContrastingColor(reference, candidate, end, 7.0, 10, found)) {
            return ColorGroup(Platform::ToQColor(found));
        }
    }
    // The last resort, used whatever its contrast.
    return ColorGroup(Platform::ToQColor(DisabledTextColor()));
}

double Luminance(ColorValue color)
{
    // The weights add up to 1, so white gives 1 and black 0.
    return 0.2126 * Linear(Platform::ColorRed(color)) + 0.7152 * Linear(Platform::ColorGreen(color)) +
           0.0722 * Linear(Platform::ColorBlue(color));
}

double Contrast(ColorValue first, ColorValue second)
{
    const double a = Luminance(first);
    const double b = Luminance(second);
    // The 0.05 keeps the divisor above zero: white against black is 1.05 / 0.05 = 21, equal
    // colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

ColorValue InterpolateColors(ColorValue first, ColorValue second, double fraction)
{
    // Clamping keeps each blend between its two channel values, so the cast to a byte cannot
    // overflow. From 255 to 0 by a half is 127.5, cut to 127.
    fraction = std::clamp(fraction, 0.0, 1.0);
    auto blend = [fraction](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::trunc(a + (double(b) - double(a)) * fraction));
    };
    using namespace Platform;
    return MakeColorValue(blend(ColorRed(first), ColorRed(second)), blend(ColorGreen(first), ColorGreen(second)),
                          blend(ColorBlue(first), ColorBlue(second)),
                          blend(ColorTransparency(first), ColorTransparency(second)));
}

bool FindContrastingColor(ColorValue reference, ColorValue start, ColorValue end, double minimumRatio,
                          std::uint64_t steps, ColorValue& result)
{
    // Zero steps would divide by zero; as 1 they try just the two ends.
    const std::uint64_t n = std::max<std::uint64_t>(steps, 1);
    for (std::uint64_t i = 0; i <= n; ++i) {
        const ColorValue candidate = InterpolateColors(start, end, double(i) / double(n));
        // With black as reference, 0x808080 to white in 10 steps and a minimum of 7, the ratios
        // are about 5.3, 6.2 and 7.4, so the third blend, 0x999999, is the result.
        if (Contrast(reference, candidate) >= minimumRatio) {
            result = candidate;
            return true;
        }
    }
    return false;
}

ColorValue SetColorAlpha(ColorValue color, int alpha)
{
    // Only the low byte of alpha counts, so 256 becomes 0, opaque.
    return (color & 0x00FFFFFFu) | (ColorValue(std::uint8_t(alpha)) << 24);
}

} // namespace SidebarColors
