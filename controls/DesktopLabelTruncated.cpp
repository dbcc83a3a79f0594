#include "controls/DesktopLabelTruncated.h"

#include "controls/SimpleMessage.h"
#include "platform/Errors.h"

#include <QMouseEvent>
#include <QTextLayout>

namespace Controls {

namespace {
const QString kEllipsis = QStringLiteral("\u2026");
}

DesktopLabelTruncated::DesktopLabelTruncated(QWidget* parent) : DesktopLabel(parent) {}

void DesktopLabelTruncated::SetText(const QString& text)
{
    if (text.compare(mText, Qt::CaseInsensitive) == 0) {
        return;
    }
    mText = text;
    Update();
}

bool DesktopLabelTruncated::Fits(const QString& text) const
{
    // The height of the text wrapped at the control's width, words broken
    // where one alone is wider than the line.
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(static_cast<double>(Width()));
        height += line.height();
    }
    layout.endLayout();
    return height <= static_cast<double>(Height());
}

void DesktopLabelTruncated::Update()
{
    try {
        if (Fits(mText)) {
            DesktopLabel::SetText(mText);
        } else {
            QStringList words = mText.split(QLatin1Char(' '));
            while (!words.isEmpty()) {
                words.removeLast();
                const QString candidate = words.join(QLatin1Char(' ')) + kEllipsis;
                if (Fits(candidate)) {
                    DesktopLabel::SetText(candidate);
                    break;
                }
            }
        }
        setCursor(mClickToView && Truncated() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    } catch (const Platform::RuntimeException&) {
    }
}

void DesktopLabelTruncated::CheckSize()
{
    const QSize now(static_cast<int>(Width()), static_cast<int>(Height()));
    if (!mSize || *mSize != now) {
        mSize = now;
        Update();
    }
}

void DesktopLabelTruncated::RaiseOpening()
{
    Update();
    emit Opening();
}

void DesktopLabelTruncated::mousePressEvent(QMouseEvent* event)
{
    const auto x = static_cast<std::int64_t>(event->position().x());
    const auto y = static_cast<std::int64_t>(event->position().y());
    if (MouseDownHandler && MouseDownHandler(x, y)) {
        event->accept();
        return;
    }
    if (mClickToView && Truncated() && !mText.isEmpty()) {
        ShowSimpleMessage(mTitle.isEmpty() ? mText : mTitle + QLatin1String("\n\n") + mText, this);
        event->accept();
        return;
    }
    DesktopLabel::mousePressEvent(event);
}

void DesktopLabelTruncated::enterEvent(QEnterEvent* event)
{
    DesktopLabel::enterEvent(event);
    CheckSize();
    emit MouseEnter();
}

void DesktopLabelTruncated::leaveEvent(QEvent* event)
{
    DesktopLabel::leaveEvent(event);
    CheckSize();
    emit MouseExit();
}

#define TESSALY_MIRROR(Setter, Getter, Type, Equal) \
    void DesktopLabelTruncated::Setter(Type v) \
    { \
        if (Equal) { \
            return; \
        } \
        DesktopLabel::Setter(v); \
        Update(); \
    }

TESSALY_MIRROR(SetBold, Bold, bool, v == Bold())
TESSALY_MIRROR(SetItalic, Italic, bool, v == Italic())
TESSALY_MIRROR(SetUnderline, Underline, bool, v == Underline())
TESSALY_MIRROR(SetMultiline, Multiline, bool, v == Multiline())
TESSALY_MIRROR(SetFontName, FontName, const QString&, v.compare(FontName(), Qt::CaseInsensitive) == 0)
TESSALY_MIRROR(SetFontSize, FontSize, double, v == FontSize())
TESSALY_MIRROR(SetWidth, Width, std::int64_t, v == Width())
TESSALY_MIRROR(SetHeight, Height, std::int64_t, v == Height())

#undef TESSALY_MIRROR

} // namespace Controls
