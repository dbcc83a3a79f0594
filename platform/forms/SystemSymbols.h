#pragma once
// Images named after system symbols ("scissors", "gear", "chevron.left") for
// menu items and controls: the matching icon of the desktop theme, else a
// picture of the widget style or one of our own drawings.

#include <QIcon>
#include <QString>
#include <QStringList>

namespace Platform {

class MenuItem;

// The image for a system symbol name: the theme icons listed for the name,
// then the theme icon named with dashes for dots ("chevron-left"), then the
// style's picture or our drawing. A null icon when there is none.
QIcon SystemSymbolIcon(const QString& symbolName);

// Gives the item the symbol's image with its accessibility description; false
// when there is no image for the name. A null item is NilObjectException.
bool SetSystemSymbol(MenuItem* item, const QString& symbolName, const QString& description);
// Tries the names in order and stops at the first one that has an image.
bool SetSystemSymbol(MenuItem* item, const QStringList& symbolNames, const QString& description);

} // namespace Platform
