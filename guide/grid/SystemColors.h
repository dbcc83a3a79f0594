#pragma once
// The desktop's named colours as the guide draws with them, taken from the
// application palette in force, and the framework's plain system colours that
// stand in where a name is unknown.

#include "platform/forms/Appearance.h"

#include <QColor>
#include <QString>
#include <optional>

namespace GuideGrid::SystemColors {

// "controlAccentColor", "controlBackgroundColor", "controlTextColor",
// "labelColor", "secondaryLabelColor", "separatorColor", "shadowColor"; none
// for any other name.
std::optional<QColor> Named(const QString& name);

// A colour group for the named colour, resolved once as a test; the fallback,
// taken now, when the name is unknown.
Platform::ColorGroup NamedOr(const QString& name, const QColor& fallback);

// The framework's system colours.
QColor HighlightColor();
QColor FillColor();
QColor TextColor();
QColor DisabledTextColor();
QColor FrameColor();

// The accent colour as shown while pressed: the highlight colour with its
// saturation (dark appearance) or its value (light appearance) times 0.8, opaque.
QColor PressedAccentColor();
QColor PressedFrom(const QColor& highlight, bool dark);

// A colour with its alpha replaced; the alpha is a transparency, 0 opaque and
// 255 fully transparent.
QColor WithTransparency(const QColor& color, int transparency);

} // namespace GuideGrid::SystemColors
