/*
 * Lets menu items act on the document window in front through two member pointers fixed at
 * construction: one asks for a title-bar button, the other does the work. Selecting the bar
 * refreshes the item's image and enabled state, and choosing the item runs the action.
 */
#include "editor/menus/WindowMenuItems.h"

#include "controls/MBSExtensions.h"
#include "platform/forms/DesktopWindow.h"

namespace MainMenu {

DesktopWindowMenuItem::DesktopWindowMenuItem(const QString& symbolName, const QString& accessibilityDescription,
                                             HasButton hasButton, Action action)
    : mHasButton(hasButton), mAction(action)
{
    // Without a symbol there is no image to set, so the item counts as initialised at once.
    if (symbolName.isEmpty()) {
        mInitialized = true;
        return;
    }
    mSymbolName = symbolName;
    mSymbolAccessibilityDescription = accessibilityDescription;
}

void DesktopWindowMenuItem::Event_MenuBarSelected()
{
    if (!mInitialized) {
        if (!mSymbolName.isEmpty()) {
            MBSExtensions::SetSystemSymbol(this, mSymbolName, mSymbolAccessibilityDescription);
        }
        // Later selections skip the image and only refresh the enabled state.
        mInitialized = true;
    }
    Platform::DesktopWindow* window = FrontmostDocumentWindow();
    SetEnabled(window && (window->*mHasButton)());
}

Platform::DesktopWindow* DesktopWindowMenuItem::FrontmostDocumentWindow()
{
    // The first match wins, so the result depends on Windows() listing the front window first.
    for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
        if (window && window->Type() == Platform::DesktopWindow::Types::Document && window->isVisible() &&
            !window->IsMinimized()) {
            return window;
        }
    }
    return nullptr;
}

bool DesktopWindowMenuItem::Event_MenuItemSelected()
{
    // Looked up again, since the front window may have changed since the bar was selected.
    Platform::DesktopWindow* window = FrontmostDocumentWindow();
    if (!window) {
        return false;
    }
    (window->*mAction)();
    return true;
}

DesktopMinimizeMenuItem::DesktopMinimizeMenuItem()
    : DesktopWindowMenuItem(QStringLiteral("minus.rectangle"), QStringLiteral("Minimize"),
                            &Platform::DesktopWindow::HasMinimizeButton, &Platform::DesktopWindow::Minimize)
{
}

DesktopZoomMenuItem::DesktopZoomMenuItem()
    : DesktopWindowMenuItem(QStringLiteral("square.arrowtriangle.4.outward"), QStringLiteral("Zoom"),
                            &Platform::DesktopWindow::HasMaximizeButton, &Platform::DesktopWindow::Maximize)
{
}

} // namespace MainMenu
