/*
 * Keeps a check's state and its two texts, and derives picture, tooltip, cursor and click from
 * them at the moment each is needed. The tooltip is the one derived thing that is stored, so both
 * a new state and a new message go through UpdateTooltip. The explanation appears in the click's
 * message box alone and needs no such update.
 */
#include "controls/WarningIndicator.h"

#include "controls/IndicatorPictures.h"
#include "controls/SimpleMessage.h"
#include "platform/Graphics.h"

namespace Controls {

using namespace IndicatorPictures;

WarningIndicator::WarningIndicator(QWidget* parent) : DesktopCanvas(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    SetAllowFocus(false);
    SetBounds(0, 0, 19, 19);
}

void WarningIndicator::SetVisualState(std::int64_t state)
{
    if (state == mVisualState) {
        return;
    }
    mVisualState = state;
    UpdateTooltip();
    Refresh(false);
}

void WarningIndicator::SetMessage(const QString& message)
{
    // A message that differs from the held one in letter case alone counts as unchanged, and the
    // held spelling stays.
    if (message.compare(mMessage, Qt::CaseInsensitive) == 0) {
        return;
    }
    mMessage = message;
    UpdateTooltip();
}

QString WarningIndicator::WarningMessage() const
{
    // Trimming removes the separator when one part is empty: with only an explanation "E", the
    // joined "\n\nE" becomes "E", which the message box then shows as its headline.
    return (mMessage + QLatin1String("\n\n") + mExplanation).trimmed();
}

void WarningIndicator::UpdateTooltip()
{
    SetTooltip(mVisualState != Pass && !mMessage.isEmpty() ? mMessage : QString());
}

void WarningIndicator::RaiseOpening()
{
    // The size is set before Opening is emitted, so its handlers already find the final width and
    // height.
    const auto pass = Symbology_SettingsContrast_Indicator_Pass();
    SetWidth(pass->Width());
    SetHeight(pass->Height());
    emit Opening();
}

void WarningIndicator::Paint(Platform::Graphics& g, const QRect&)
{
    // A state that is neither Warning nor Pass is drawn as a failure.
    const auto picture = mVisualState == Warning ? Symbology_SettingsContrast_Indicator_Warning()
                         : mVisualState == Pass  ? Symbology_SettingsContrast_Indicator_Pass()
                                                 : Symbology_SettingsContrast_Indicator_Fail();
    g.DrawPicture(*picture, 0, 0, picture->Width(), picture->Height(), 0, 0, picture->Width(), picture->Height());
}

bool WarningIndicator::MouseDown(double x, double y)
{
    // A handler that returns true takes the click, and no message is shown.
    if (MouseDownHandler && MouseDownHandler(x, y)) {
        return true;
    }
    if (mVisualState != Pass && HasWarningMessage()) {
        ShowSimpleMessage(WarningMessage(), this);
    }
    return false;
}

void WarningIndicator::MouseMove(double x, double y)
{
    setCursor(mVisualState != Pass && HasWarningMessage() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    DesktopCanvas::MouseMove(x, y);
}

} // namespace Controls
