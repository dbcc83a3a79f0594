/*
 * Fills in menu items and hangs them in a bar's tree, the two steps AddItem runs in that order;
 * once Append is called, it owns deleting the item on failure.
 */
#include "editor/menus/MenuBuilding.h"

#include "platform/Errors.h"

namespace MainMenu {

void SetUp(Platform::MenuItem* item, const QString& name, bool autoEnabled, const QString& text,
           const std::optional<QString>& shortcut)
{
    if (!item) {
        throw Platform::NilObjectException(QStringLiteral("No menu item to set up."));
    }
    item->SetName(name);
    item->SetAutoEnabled(autoEnabled);
    item->SetText(text);
    item->SetVisible(true);
    // Only nullopt skips this: an optional holding an empty string, as MenuWelcome passes for its
    // File title, still reaches SetShortcut.
    if (shortcut) {
        item->SetShortcut(*shortcut);
    }
}

void Append(Platform::DesktopMenuBar& bar, const QStringList& parentPath, Platform::MenuItem* item)
{
    try {
        Platform::MenuItem* parent = &bar;
        for (const QString& name : parentPath) {
            parent = parent->Child(name);
            if (!parent) {
                throw Platform::NilObjectException(QStringLiteral("No menu named \"%1\".").arg(name));
            }
        }
        parent->AddMenu(item);
    } catch (...) {
        // AddItem calls Append outside its own try block, so a failed item is deleted once.
        delete item;
        throw;
    }
}

} // namespace MainMenu
