/*
 * Splits a text at its first blank line and hands both parts to the current dialogs as one
 * request.
 */
#include "controls/SimpleMessage.h"

#include "platform/forms/Dialogs.h"

namespace Controls {

void ShowSimpleMessage(const QString& text, QWidget* parent)
{
    Platform::MessageDialogRequest request;
    const qsizetype split = text.indexOf(QLatin1String("\n\n"));
    if (split < 0) {
        request.Message = text;
    } else {
        request.Message = text.left(split);
        // Later blank lines stay in the explanation: "A\n\nB\n\nC" gives "B\n\nC".
        request.Explanation = text.mid(split + 2);
    }
    Platform::Dialogs::Current().ShowMessage(request, parent);
}

} // namespace Controls
