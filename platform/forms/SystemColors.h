#pragma once
// The desktop's named colours. The names are those windows ask for
// ("textColor", "linkColor", "separatorColor", "controlBackgroundColor", ...);
// each stands for a role of the application palette, so it follows the
// appearance. A name the desktop has no colour for fails, and the caller
// takes its own fallback.

#include "platform/forms/Appearance.h"

#include <QString>
#include <functional>
#include <vector>

namespace Platform::SystemColors {

// The colour of that name (letter case counts, as in the names' source);
// KeyNotFoundException for an unknown name.
ColorGroup Named(const QString& name);

// The named colour when it exists and resolves, else the fallback (made only then).
ColorGroup NamedOr(const QString& name, const std::function<ColorGroup()>& fallback);

// The fill colour of window backgrounds and the colour of disabled text.
ColorGroup FillColor();
ColorGroup DisabledTextColor();

// Dark red, the colour of a text the application refuses (a number no control
// takes, an entry shown as written and refused), lightened in the dark
// appearance to stay readable on a dark control.
inline constexpr unsigned kRejectedTextLight = 0xAA0000;
inline constexpr unsigned kRejectedTextDark = 0xFF8080;
ColorGroup RejectedTextColor();

// The desktop's text colour in the appearance in force now.
QColor TextColor();
// The colour of control frames: (199, 199, 199) in the light appearance, (53, 53, 53) in the dark.
QColor FrameColor();

// The least contrast of legible text on what it is drawn on.
inline constexpr double kLegibleContrast = 4.5;

// The opaque colour a colour with transparency comes to when drawn on the background.
QColor DrawnOn(const QColor& colour, const QColor& background);

// The least contrast of a control's boundary on what it stands on.
inline constexpr double kBoundaryContrast = 3.0;
// The least contrast of a separator line on the band it is drawn on.
inline constexpr double kSeparatorContrast = 1.5;

// The colour as drawn on the first of the backgrounds, moved towards another
// by the least hundredth of the way that brings it to the contrast on all of
// them (where no step does, the step that stands out most).
QColor TowardsContrast(const QColor& colour, const QColor& towards, const std::vector<QColor>& backgrounds,
                       double contrast);

// A secondary text colour that reads on each of the backgrounds: the colour
// moved towards the text colour until it reaches the legible contrast.
QColor LegibleSecondary(const QColor& colour, const QColor& text, const std::vector<QColor>& backgrounds);

// The palette with the placeholder colour of each colour group kept where it
// reads on the group's field and window backgrounds, else made legible there
// from the group's text colour. Hints are drawn in that colour, and it is the
// "secondaryLabelColor".
QPalette WithLegiblePlaceholders(const QPalette& palette);

// The palette with the link colour of each colour group kept where it reads
// on the group's field and window backgrounds, else made legible there from
// the group's text colour.
QPalette WithLegibleLinks(const QPalette& palette);

// Keeps the application palette's placeholder and link colours legible:
// applied at once, and again after every change of the application palette,
// until StopKeepingPlaceholdersLegible (which leaves the palette as it is).
void KeepPlaceholdersLegible();
void StopKeepingPlaceholdersLegible();

} // namespace Platform::SystemColors
