#pragma once
// The construction pattern that every menu of the application's bars follows:
// an item is made, given its Name, AutoEnabled, Text, Visible True and (where
// a row has one) its Shortcut, in that order, and only then appended: a menu
// title to the bar itself, any other item to its parent, looked up afresh from
// the bar by one Child step per level.

#include "platform/forms/DesktopMenuBar.h"

#include <QStringList>
#include <optional>

namespace MainMenu {

// Sets the item's fields in construction order; no shortcut is set without one.
void SetUp(Platform::MenuItem* item, const QString& name, bool autoEnabled, const QString& text,
           const std::optional<QString>& shortcut);

// Appends the item to the bar (an empty path) or to the item reached from the
// bar by Child with each name of the path in turn. A step that finds nothing
// is NilObjectException; on any failure the item is deleted and the error
// passes on.
void Append(Platform::DesktopMenuBar& bar, const QStringList& parentPath, Platform::MenuItem* item);

// Makes an item of class T, sets it up and appends it; returns it.
template <class T = Platform::MenuItem>
T* AddItem(Platform::DesktopMenuBar& bar, const QStringList& parentPath, const QString& name, bool autoEnabled,
           const QString& text, const std::optional<QString>& shortcut = std::nullopt)
{
    T* item = new T;
    try {
        SetUp(item, name, autoEnabled, text, shortcut);
    } catch (...) {
        delete item;
        throw;
    }
    Append(bar, parentPath, item);
    return item;
}

} // namespace MainMenu
