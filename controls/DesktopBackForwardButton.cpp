#include "controls/DesktopBackForwardButton.h"

#include "controls/MBSExtensions.h"

namespace Controls {

DesktopBackForwardButton::DesktopBackForwardButton(QWidget* parent) : DesktopSegmentedButton(parent)
{
    SetSelectionStyle(SelectionStyles::None);
    connect(this, &DesktopSegmentedButton::Pressed, this, &DesktopBackForwardButton::SegmentPressed,
            Qt::DirectConnection);
}

void DesktopBackForwardButton::SetDirectionEnabled(bool& flag, std::int64_t segment, bool v)
{
    if (v == flag) {
        return;
    }
    flag = v;
    if (SegmentCount() == 2) {
        SetSegmentEnabledAt(segment, v);
    }
}

void DesktopBackForwardButton::SetBackEnabled(bool v)
{
    SetDirectionEnabled(mBackEnabled, 0, v);
}

void DesktopBackForwardButton::SetForwardEnabled(bool v)
{
    SetDirectionEnabled(mForwardEnabled, 1, v);
}

void DesktopBackForwardButton::AddSymbolSegment(const QString& caption, const QString& symbol,
                                                const QString& description, bool enabled)
{
    AddSegment(QString());
    const std::int64_t index = SegmentCount() - 1;
    SetSegmentEnabledAt(index, enabled);
    const QIcon icon = MBSExtensions::SystemSymbolImage(symbol, description);
    if (icon.isNull()) {
        SetSegmentCaptionAt(index, caption);
    } else {
        SetSegmentIconAt(index, icon);
    }
}

void DesktopBackForwardButton::RaiseOpening()
{
    RemoveAllSegments();
    AddSymbolSegment(QStringLiteral("<"), QStringLiteral("chevron.left"), QStringLiteral("Back"), mBackEnabled);
    AddSymbolSegment(QStringLiteral(">"), QStringLiteral("chevron.right"), QStringLiteral("Forward"), mForwardEnabled);
    emit Opening();
}

void DesktopBackForwardButton::SegmentPressed(std::int64_t index)
{
    if (index == 0) {
        emit PressedBack();
    } else if (index == 1) {
        emit PressedForward();
    }
}

} // namespace Controls
