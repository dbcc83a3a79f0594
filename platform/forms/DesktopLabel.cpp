/*
 * Shows static text and measures how far it overruns its place. SetText and SetMultiline change
 * the label first and then call FitText, which can ask TextOverflow about the state just set.
 */
#include "platform/forms/DesktopLabel.h"

#include <QFontMetrics>
#include <algorithm>
#include <climits>

namespace Platform {

DesktopLabel::DesktopLabel(QWidget* parent) : QLabel(parent), DesktopControl(this)
{
    setTextFormat(Qt::PlainText);
    ApplyAlignment();
}

// Keeps the text as given for Text() and hands QLabel the shown form: "A && B" is kept whole and
// shown as "A & B".
void DesktopLabel::SetText(const QString& text)
{
    mText = text;
    QString shown = text;
    shown.replace(QLatin1String("&&"), QLatin1String("&"));
    setText(shown);
    FitText();
}

void DesktopLabel::SetMultiline(bool v)
{
    setWordWrap(v);
    ApplyAlignment();
    FitText();
}

void DesktopLabel::SetSelectable(bool v)
{
    mSelectable = v;
    setTextInteractionFlags(v ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard : Qt::NoTextInteraction);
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
    // Wrapped text starts at the top, a single line stands in the middle, so this runs again
    // whenever word wrap changes.
    setAlignment(horizontal | (wordWrap() ? Qt::AlignTop : Qt::AlignVCenter));
}

} // namespace Platform

namespace Platform {

int DesktopLabel::TextOverflow(const QFont& font) const
{
    const QString shown = text();
    if (shown.isEmpty()) {
        return 0;
    }
    const QFontMetrics metrics(font);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int flags = wordWrap() ? Qt::TextWordWrap : 0;
    // INT_MAX / 2 stands for unlimited room. Wrapped text is held to the room's width and so
    // overruns mostly in height.
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, wordWrap() ? room.width() : INT_MAX / 2, INT_MAX / 2), flags, shown);
    // The worse direction counts: a 112 by 16 text in a 100 by 20 room gives max(12, -4) = 12.
    return std::max(needed.width() - room.width(), needed.height() - room.height());
}

} // namespace Platform
