#pragma once
// The desktop's named colours. The names are those windows ask for
// ("textColor", "linkColor", "separatorColor", "controlBackgroundColor", ...);
// each stands for a role of the application palette, so it follows the
// appearance. A name the desktop has no colour for fails, and the caller
// takes its own fallback.

#include "platform/forms/Appearance.h"

#include <QString>
#include <functional>

namespace Platform::SystemColors {

// The colour of that name (letter case counts, as in the names' source);
// KeyNotFoundException for an unknown name.
ColorGroup Named(const QString& name);

// The named colour when it exists and resolves, else the fallback (made only then).
ColorGroup NamedOr(const QString& name, const std::function<ColorGroup()>& fallback);

// The fill colour of window backgrounds and the colour of disabled text.
ColorGroup FillColor();
ColorGroup DisabledTextColor();

// The desktop's text colour in the appearance in force now.
QColor TextColor();
// The colour of control frames: (199, 199, 199) in the light appearance, (53, 53, 53) in the dark.
QColor FrameColor();

} // namespace Platform::SystemColors
