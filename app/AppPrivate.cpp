/*
 * Shows a window or a message without a parent, so the callers need neither a null check nor a
 * dialog request of their own.
 */
#include "app/AppPrivate.h"

#include "platform/Errors.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/Dialogs.h"

using Platform::DesktopWindow;

namespace AppPrivate {

DesktopWindow* ShowProvided(DesktopWindow* window)
{
    if (!window) {
        throw Platform::NilObjectException(QStringLiteral("No window to show."));
    }
    // Reached only with a real window, so the pointer returned is never null.
    window->Show();
    return window;
}

void ShowText(const QString& message, const QString& explanation)
{
    Platform::MessageDialogRequest request;
    request.Message = message;
    request.Explanation = explanation;
    request.Icon = Platform::MessageDialogRequest::IconTypes::None;
    Platform::Dialogs::Current().ShowMessage(request, nullptr);
}

} // namespace AppPrivate
