#include "platform/forms/DesktopLabel.h"

namespace Platform {

DesktopLabel::DesktopLabel(QWidget* parent) : QLabel(parent), DesktopControl(this)
{
    setTextFormat(Qt::PlainText);
    ApplyAlignment();
}

void DesktopLabel::SetText(const QString& text)
{
    mText = text;
    QString shown = text;
    shown.replace(QLatin1String("&&"), QLatin1String("&"));
    setText(shown);
}

void DesktopLabel::SetMultiline(bool v)
{
    setWordWrap(v);
    ApplyAlignment();
}

void DesktopLabel::SetSelectable(bool v)
{
    mSelectable = v;
    setTextInteractionFlags(v ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                              : Qt::NoTextInteraction);
}

void DesktopLabel::SetTextAlignment(TextAlignments v)
{
    mAlignment = v;
    ApplyAlignment();
}

void DesktopLabel::ApplyAlignment()
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (mAlignment == TextAlignments::Center) {
        horizontal = Qt::AlignHCenter;
    } else if (mAlignment == TextAlignments::Right) {
        horizontal = Qt::AlignRight;
    }
    setAlignment(horizontal | (wordWrap() ? Qt::AlignTop : Qt::AlignVCenter));
}

} // namespace Platform
