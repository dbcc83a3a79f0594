#include "platform/forms/ColorDialogs.h"

#include <QColorDialog>

namespace Platform {

namespace {
std::shared_ptr<ColorDialogs>& Slot()
{
    static std::shared_ptr<ColorDialogs> dialogs = std::make_shared<QtColorDialogs>();
    return dialogs;
}
} // namespace

ColorDialogs& ColorDialogs::Current()
{
    return *Slot();
}

std::shared_ptr<ColorDialogs> ColorDialogs::SetCurrent(std::shared_ptr<ColorDialogs> dialogs)
{
    std::shared_ptr<ColorDialogs> previous = Slot();
    Slot() = dialogs ? std::move(dialogs) : std::make_shared<QtColorDialogs>();
    return previous;
}

std::optional<ColorValue> QtColorDialogs::SelectColor(const ColorDialogRequest& request, QWidget* parent)
{
    QColorDialog dialog(parent);
    dialog.setWindowTitle(request.Title);
    dialog.setOption(QColorDialog::ShowAlphaChannel, request.AllowTransparency);
    QColor start = ToQColor(request.Start);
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
