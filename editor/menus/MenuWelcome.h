#pragma once
// The welcome window's own bar: one File menu holding Quit. Built once, on
// the first request for the shared bar.

#include "platform/forms/DesktopMenuBar.h"

namespace MainMenu {

class MenuWelcome : public Platform::DesktopMenuBar {
public:
    MenuWelcome();

    // The shared bar, built on the first call; when building fails the error
    // passes on and the next call builds anew.
    static MenuWelcome* Instance();
    // Drops the shared bar; the next request builds a new one.
    static void ReleaseInstance();

protected:
    void FileMenu();
};

} // namespace MainMenu
