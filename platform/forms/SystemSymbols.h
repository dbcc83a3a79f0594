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

// Gives each item of the menu whose image was made for a symbol we draw our
// own drawing of it, so that the menu shows one family of images and never
// mixes a theme's colour icons with our monochrome drawings; an item of a
// symbol we do not draw keeps the theme's. A null menu is NilObjectException.
void UseOwnSymbolDrawings(MenuItem* menu);

} // namespace Platform
