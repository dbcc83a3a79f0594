#include "output/forms/WindowDialogs.h"

#include "output/BarcodeOutput.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Keyboard.h"

#include <QApplication>

namespace BarcodeOutput {

Platform::MessageDialogButton WindowDialogs::ShowMessage(const Platform::MessageDialogRequest& request)
{
    return Platform::Dialogs::Current().ShowMessage(request, QApplication::activeWindow());
}

QString WindowDialogs::ShowFileDialog(const Platform::FileDialogRequest& request)
{
    return Platform::Dialogs::Current().ShowFileDialog(request, QApplication::activeWindow());
}

bool OptionKeyChoosesTheDesktop()
{
    // Option held while a command is chosen with the pointer; a keyboard
    // shortcut's own Alt always leaves the dialog in place.
    return !Platform::MenuItem::ChosenByShortcut() && Platform::Keyboard::AsyncOptionKey();
}

void UseWindowDialogs()
{
    OutputDialogs::SetCurrent(std::make_shared<WindowDialogs>());
    SetOptionKeyProbe(&OptionKeyChoosesTheDesktop);
}

} // namespace BarcodeOutput
