#include "editor/menus/WindowMenuItems.h"

#include "controls/MBSExtensions.h"
#include "platform/forms/DesktopWindow.h"

namespace MainMenu {

DesktopWindowMenuItem::DesktopWindowMenuItem(const QString& symbolName, const QString& accessibilityDescription)
{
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
        mInitialized = true;
    }
    MenuBarSelected();
}

Platform::DesktopWindow* DesktopWindowMenuItem::FrontmostDocumentWindow()
{
    for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
        if (window && window->Type() == Platform::DesktopWindow::Types::Document && window->isVisible() &&
            !window->IsMinimized()) {
            return window;
        }
    }
    return nullptr;
}

void DesktopWindowMenuItem::EnableForButton(bool (Platform::DesktopWindow::*hasButton)() const)
{
    Platform::DesktopWindow* window = FrontmostDocumentWindow();
    SetEnabled(window && (window->*hasButton)());
}

bool DesktopWindowMenuItem::ActOnFrontmost(void (Platform::DesktopWindow::*action)())
{
    Platform::DesktopWindow* window = FrontmostDocumentWindow();
    if (!window) {
        return false;
    }
    (window->*action)();
    return true;
}

DesktopMinimizeMenuItem::DesktopMinimizeMenuItem()
    : DesktopWindowMenuItem(QStringLiteral("minus.rectangle"), QStringLiteral("Minimize"))
{
}

void DesktopMinimizeMenuItem::MenuBarSelected()
{
    EnableForButton(&Platform::DesktopWindow::HasMinimizeButton);
}

bool DesktopMinimizeMenuItem::Event_MenuItemSelected()
{
    return ActOnFrontmost(&Platform::DesktopWindow::Minimize);
}

DesktopZoomMenuItem::DesktopZoomMenuItem()
    : DesktopWindowMenuItem(QStringLiteral("square.arrowtriangle.4.outward"), QStringLiteral("Zoom"))
{
}

void DesktopZoomMenuItem::MenuBarSelected()
{
    EnableForButton(&Platform::DesktopWindow::HasMaximizeButton);
}

bool DesktopZoomMenuItem::Event_MenuItemSelected()
{
    return ActOnFrontmost(&Platform::DesktopWindow::Maximize);
}

} // namespace MainMenu
