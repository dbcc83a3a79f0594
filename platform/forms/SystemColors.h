#pragma once
// Colours of the desktop by name, for windows that paint with the system's
// own colours. Each is read from the application palette when asked for, so a
// caller that asks at every paint follows the light or dark appearance.

#include "platform/forms/Appearance.h"

#include <QString>

namespace Platform {

// The colour the desktop uses under that name now: "controlBackgroundColor"
// (the background of lists and fields) and "gridColor" (lines between list
// columns). Any other name is KeyNotFoundException.
ColorGroup SystemColorGroup(const QString& name);

// The fill colour of window backgrounds and the colour of disabled text.
ColorGroup FillColor();
ColorGroup DisabledTextColor();

} // namespace Platform
