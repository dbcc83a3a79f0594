/*
 * Asks for a colour through whichever ColorDialogs is in use. SelectedFromDialog builds the
 * request and passes it to Current(), which may be the modal Qt dialog or a replacement put there
 * by SetCurrent. A cancel travels back as an empty optional.
 */
#include "platform/forms/ColorDialogs.h"

#include "platform/ServiceSlot.h"

#include <QColorDialog>

namespace Platform {

namespace {
using Slot = ServiceSlot<ColorDialogs, QtColorDialogs>;
} // namespace

ColorDialogs& ColorDialogs::Current()
{
    return Slot::Current();
}

std::shared_ptr<ColorDialogs> ColorDialogs::SetCurrent(std::shared_ptr<ColorDialogs> dialogs)
{
    return Slot::Replace(std::move(dialogs));
}

std::optional<ColorValue> QtColorDialogs::SelectColor(const ColorDialogRequest& request, QWidget* parent)
{
    QColorDialog dialog(parent);
    dialog.setWindowTitle(request.Title);
    dialog.setOption(QColorDialog::ShowAlphaChannel, request.AllowTransparency);
    QColor start = ToQColor(request.Start);
    // Alpha is forced to 255 here and again on the result, so the outcome does not depend on how
    // the dialog treats alpha while its channel is hidden.
    if (!request.AllowTransparency) {
        start.setAlpha(255);
    }
    dialog.setCurrentColor(start);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    if (!request.AllowTransparency) {
        chosen.setAlpha(255);
    }
    return FromQColor(chosen);
}

std::optional<ColorValue> ScriptedColorDialogs::SelectColor(const ColorDialogRequest& request, QWidget*)
{
    // Recorded before an answer is looked up, so a request cancelled for lack of answers is listed
    // too.
    mRequests.push_back(request);
    if (mAnswers.empty()) {
        return std::nullopt;
    }
    std::optional<ColorValue> answer = mAnswers.front();
    mAnswers.pop_front();
    if (answer && !request.AllowTransparency) {
        *answer = MakeColorValue(ColorRed(*answer), ColorGreen(*answer), ColorBlue(*answer));
    }
    return answer;
}

bool SelectedFromDialog(ColorValue& color, const QString& title, bool allowTransparency, QWidget* parent)
{
    const std::optional<ColorValue> chosen =
        ColorDialogs::Current().SelectColor({title, color, allowTransparency}, parent);
    if (!chosen) {
        return false;
    }
    color = *chosen;
    return true;
}

} // namespace Platform
