#pragma once
// Images named after system symbols ("scissors", "gear", "chevron.left") for
// menu items and controls: the matching icon of the desktop theme, else our
// own drawing.

#include <QIcon>
#include <QString>
#include <QStringList>

namespace Platform {

class MenuItem;

// The image for a system symbol name: the theme icons listed for the name,
// then the theme icon named with dashes for dots ("chevron-left"), then our
// drawing of a name we know. A null icon for an unknown name the theme lacks.
QIcon SystemSymbolIcon(const QString& symbolName);

// Gives the item the symbol's image with its accessibility description; false
// when there is no image for the name. A null item is NilObjectException.
bool SetSystemSymbol(MenuItem* item, const QString& symbolName, const QString& description);
// Tries the names in order and stops at the first one that has an image.
bool SetSystemSymbol(MenuItem* item, const QStringList& symbolNames, const QString& description);

} // namespace Platform
