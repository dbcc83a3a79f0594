/*
 * Turns colour names and a few fixed roles into colours read from the application palette. Each
 * lookup goes through Palette(), which asks Qt again, so nothing is cached here and a changed
 * palette shows at the next call. Named answers with an empty optional for a name it does not
 * know, and NamedOr builds on it to give a usable colour group either way. The remaining functions
 * derive variants by changing saturation, value or alpha.
 */
#include "guide/grid/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

namespace GuideGrid::SystemColors {

namespace {

QPalette Palette() { return QGuiApplication::palette(); }

// Replaces the alpha instead of scaling it, so any translucency the palette colour had is lost.
// The colour comes in by value, leaving the caller's untouched.
QColor WithOpacity(QColor color, double opacity)
{
    color.setAlphaF(opacity);
    return color;
}

} // namespace

std::optional<QColor> Named(const QString& name)
{
    const QPalette p = Palette();
    // Names must match exactly, case included: "LabelColor" finds nothing.
    const auto is = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseSensitive) == 0; };
    if (is("controlAccentColor")) {
        return p.color(QPalette::Active, QPalette::Highlight);
    }
    if (is("controlBackgroundColor")) {
        return p.color(QPalette::Active, QPalette::Base);
    }
    if (is("controlTextColor")) {
        return p.color(QPalette::Active, QPalette::ButtonText);
    }
    if (is("labelColor")) {
        return WithOpacity(p.color(QPalette::Active, QPalette::WindowText), 0.85);
    }
    if (is("secondaryLabelColor")) {
        return WithOpacity(p.color(QPalette::Active, QPalette::WindowText), 0.5);
    }
    if (is("separatorColor")) {
        return WithOpacity(p.color(QPalette::Active, QPalette::WindowText), 0.15);
    }
    if (is("shadowColor")) {
        return QColor(Qt::black);
    }
    return std::nullopt;
}

Platform::ColorGroup NamedOr(const QString& name, const QColor& fallback)
{
    const std::optional<QColor> color = Named(name);
    if (color && color->isValid()) {
        return Platform::ColorGroup(*color);
    }
    return Platform::ColorGroup(fallback);
}

QColor HighlightColor() { return Palette().color(QPalette::Active, QPalette::Highlight); }
QColor FillColor() { return Palette().color(QPalette::Active, QPalette::Window); }
QColor TextColor() { return Palette().color(QPalette::Active, QPalette::WindowText); }
QColor DisabledTextColor() { return Palette().color(QPalette::Disabled, QPalette::WindowText); }
QColor FrameColor() { return Palette().color(QPalette::Active, QPalette::Mid); }

QColor PressedFrom(const QColor& highlight, bool dark)
{
    float h = 0, s = 0, v = 0, a = 0;
    highlight.toHsv().getHsvF(&h, &s, &v, &a);
    h = std::max(0.0f, h); // achromatic colours report hue -1
    // A highlight of value 0.9 becomes 0.72 in light mode. In dark mode a grey has saturation 0
    // and so comes back unchanged.
    return dark ? QColor::fromHsvF(h, s * 0.8f, v, 1.0f) : QColor::fromHsvF(h, s, v * 0.8f, 1.0f);
}

QColor PressedAccentColor()
{
    // The desktop offers no pressed variant of its accent colour.
    return PressedFrom(HighlightColor(), Platform::Appearance::IsDarkMode());
}

QColor WithTransparency(const QColor& color, int transparency)
{
    QColor result = color;
    // Clamping keeps the alpha within 0 to 255: 55 gives 200, and 300 counts as 255 and gives 0.
    result.setAlpha(255 - std::clamp(transparency, 0, 255));
    return result;
}

} // namespace GuideGrid::SystemColors
