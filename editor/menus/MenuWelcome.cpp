#include "editor/menus/MenuWelcome.h"

#include "editor/menus/MenuBuilding.h"

#include <memory>

namespace MainMenu {

namespace {

std::unique_ptr<MenuWelcome>& Slot()
{
    static std::unique_ptr<MenuWelcome> slot;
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
        Slot() = std::make_unique<MenuWelcome>();
    }
    return Slot().get();
}

void MenuWelcome::ReleaseInstance()
{
    Slot().reset();
}

void MenuWelcome::FileMenu()
{
    AddItem(*this, {}, QStringLiteral("FileMenu"), true, QStringLiteral("File"), QString());
    AddItem<Platform::DesktopQuitMenuItem>(*this, {QStringLiteral("FileMenu")}, QStringLiteral("FileQuit"), true,
                                           QStringLiteral("&Quit"), QStringLiteral("Cmd+Q"));
}

} // namespace MainMenu
