#pragma once
// Our own line drawings of the system symbols, for a desktop whose icon theme
// has no picture for them. Each is drawn on a 16-unit grid and painted at any
// size in the application palette's text colour: WindowText for the normal and
// active modes, the disabled group's WindowText for the disabled mode and
// HighlightedText for the selected mode.

#include <QIcon>
#include <QString>

namespace Platform {

// The drawing of a symbol name ("gear", "chevron.left"); a null icon for a
// name we have no drawing of.
QIcon DrawnSymbolIcon(const QString& symbolName);

} // namespace Platform
