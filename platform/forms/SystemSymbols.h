#pragma once
// Images named after system symbols ("scissors", "gear") for menu items: the
// matching icon of the desktop theme, else a picture of the widget style.

#include <QIcon>
#include <QString>
#include <QStringList>

namespace Platform {

class MenuItem;

// The image for a system symbol name; a null icon when there is none.
QIcon SystemSymbolIcon(const QString& symbolName);

// Gives the item the symbol's image with its accessibility description; false
// when there is no image for the name. A null item is NilObjectException.
bool SetSystemSymbol(MenuItem* item, const QString& symbolName, const QString& description);
// Tries the names in order and stops at the first one that has an image.
bool SetSystemSymbol(MenuItem* item, const QStringList& symbolNames, const QString& description);

} // namespace Platform
