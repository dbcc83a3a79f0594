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
    // Puts the symbol image on the item once, then raises MenuBarSelected.
    void Event_MenuBarSelected() final;

protected:
    DesktopWindowMenuItem(const QString& symbolName, const QString& accessibilityDescription);

    // The frontmost shown document window that is not minimised, or null.
    static Platform::DesktopWindow* FrontmostDocumentWindow();
    // Enabled while there is such a window and it has the title-bar button.
    void EnableForButton(bool (Platform::DesktopWindow::*hasButton)() const);
    // Runs the action on that window; false without one.
    static bool ActOnFrontmost(void (Platform::DesktopWindow::*action)());

    // Raised at every selection of the menu bar, after the symbol step.
    virtual void MenuBarSelected() {}

private:
    QString mSymbolName;
    QString mSymbolAccessibilityDescription;
    bool mInitialized = false;
};

class DesktopMinimizeMenuItem : public DesktopWindowMenuItem {
public:
    DesktopMinimizeMenuItem();
    bool Event_MenuItemSelected() override;

protected:
    void MenuBarSelected() override;
};

class DesktopZoomMenuItem : public DesktopWindowMenuItem {
public:
    DesktopZoomMenuItem();
    bool Event_MenuItemSelected() override;

protected:
    void MenuBarSelected() override;
};

} // namespace MainMenu
