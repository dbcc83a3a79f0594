#include "output/forms/WindowDialogs.h"

#include "platform/forms/Dialogs.h"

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

void UseWindowDialogs()
{
    OutputDialogs::SetCurrent(std::make_shared<WindowDialogs>());
}

} // namespace BarcodeOutput
