#pragma once
// The application's main menu bar: File, Edit, Symbologies, Advanced, Window
// and Help, built once on the first request for the shared bar.

#include "platform/forms/DesktopMenuBar.h"

namespace MainMenu {

class MainMenuBar : public Platform::DesktopMenuBar {
public:
    // Builds the six menus in bar order; an error ends the building and passes on.
    MainMenuBar();

    // The shared bar, built on the first call. When building fails, the error
    // passes on and no bar is kept: the next call builds anew.
    static MainMenuBar* Instance();
    // Drops the shared bar; the next request builds a new one.
    static void ReleaseInstance();

protected:
    void FileMenu();
    void EditMenu();
    void SymbologiesMenu();
    void AdvancedMenu();
    void WindowMenu();
    void HelpMenu();
};

} // namespace MainMenu
