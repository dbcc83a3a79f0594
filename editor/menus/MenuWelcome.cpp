#include "editor/menus/MenuWelcome.h"

#include "editor/menus/MenuBuilding.h"

#include <memory>

namespace MainMenu {

namespace {

// The shared bar lives until it is released (the application object releases
// it as it goes): its menus are widgets and must go before the widgets'
// application object does.
MenuWelcome*& Slot()
{
    static MenuWelcome* slot = nullptr;
    return slot;
}

} // namespace

MenuWelcome::MenuWelcome()
{
    FileMenu();
}

MenuWelcome* MenuWelcome::Instance()
{
    if (!Slot()) {
        Slot() = std::make_unique<MenuWelcome>().release();
    }
    return Slot();
}

void MenuWelcome::ReleaseInstance()
{
    delete Slot();
    Slot() = nullptr;
}

void MenuWelcome::FileMenu()
{
    AddItem(*this, {}, QStringLiteral("FileMenu"), true, QStringLiteral("File"), QString());
    AddItem<Platform::DesktopQuitMenuItem>(*this, {QStringLiteral("FileMenu")}, QStringLiteral("FileQuit"), true,
                                           QStringLiteral("&Quit"), QStringLiteral("Cmd+Q"));
}

} // namespace MainMenu
