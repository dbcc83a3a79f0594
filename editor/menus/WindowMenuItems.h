#pragma once
// Window-menu items that act on the frontmost document window by themselves:
// they enable themselves each time the menu bar is selected, while such a
// window has the matching title-bar button, and minimise or zoom it when
// chosen. The base shows its symbol image the first time the bar is selected.

#include "platform/forms/DesktopMenuBar.h"

namespace Platform {
class DesktopWindow;
}

namespace MainMenu {

class DesktopWindowMenuItem : public Platform::MenuItem {
public:
    // Puts the symbol image on the item once, then enables the item while
    // the frontmost document window has the item's title-bar button.
    void Event_MenuBarSelected() final;
    // Runs the item's action on that window; false without one.
    bool Event_MenuItemSelected() final;

protected:
    using HasButton = bool (Platform::DesktopWindow::*)() const;
    using Action = void (Platform::DesktopWindow::*)();
    DesktopWindowMenuItem(const QString& symbolName, const QString& accessibilityDescription, HasButton hasButton,
                          Action action);

    // The frontmost shown document window that is not minimised, or null.
    static Platform::DesktopWindow* FrontmostDocumentWindow();

private:
    QString mSymbolName;
    QString mSymbolAccessibilityDescription;
    bool mInitialized = false;
    HasButton mHasButton;
    Action mAction;
};

class DesktopMinimizeMenuItem : public DesktopWindowMenuItem {
public:
    DesktopMinimizeMenuItem();
};

class DesktopZoomMenuItem : public DesktopWindowMenuItem {
public:
    DesktopZoomMenuItem();
};

} // namespace MainMenu
