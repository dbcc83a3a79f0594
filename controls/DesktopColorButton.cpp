#include "controls/DesktopColorButton.h"

#include "platform/Errors.h"
#include "platform/forms/DesktopControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Controls {

using Platform::ColorGroup;

DesktopColorButton::DesktopColorButton(QWidget* parent) : DesktopCanvas(parent) {}

#define TESSALY_SET(Setter, Member, Type, Equal) \
    void DesktopColorButton::Setter(Type v) \
    { \
        if (Equal) { \
            return; \
        } \
        Member = v; \
        Refresh(false); \
    }

TESSALY_SET(SetBold, mBold, bool, v == mBold)
TESSALY_SET(SetItalic, mItalic, bool, v == mItalic)
TESSALY_SET(SetUnderline, mUnderline, bool, v == mUnderline)
TESSALY_SET(SetCornerRadius, mCornerRadius, std::int64_t, v == mCornerRadius)
TESSALY_SET(SetFontSize, mFontSize, double, v == mFontSize)
TESSALY_SET(SetCaption, mCaption, const QString&, v.compare(mCaption, Qt::CaseInsensitive) == 0)
TESSALY_SET(SetFontName, mFontName, const QString&, v.compare(mFontName, Qt::CaseInsensitive) == 0)

#undef TESSALY_SET

namespace {
// A stored group is replaced only by one giving another colour now.
bool KeepColor(const ColorGroup& stored, const ColorGroup& given)
{
    if (!stored.IsValid()) {
        return false;
    }
    if (!given.IsValid()) {
        throw Platform::NilObjectException(QStringLiteral("No colour group."));
    }
    return stored.Value() == given.Value();
}
} // namespace

void DesktopColorButton::SetFillColor(const ColorGroup& v)
{
    if (KeepColor(mFillColor, v)) {
        return;
    }
    mFillColor = v;
    Refresh(false);
}

void DesktopColorButton::SetTextColor(const ColorGroup& v)
{
    if (KeepColor(mTextColor, v)) {
        return;
    }
    mTextColor = v;
    Refresh(false);
}

QFont DesktopColorButton::CaptionFont() const
{
    // In either font unit the size is in the unit of the button's place: the
    // forms' points are the layout's pixels.
    QFont font = Platform::ControlFont(mFontName, mFontSize);
    font.setBold(mBold);
    font.setItalic(mItalic);
    font.setUnderline(mUnderline);
    return font;
}

bool DesktopColorButton::Inside(double x, double y) const
{
    return x >= 0 && y >= 0 && x < Width() && y < Height();
}

void DesktopColorButton::mousePressEvent(QMouseEvent* event)
{
    // A secondary-button press is the contextual click.
    mContextual = event->button() != Qt::LeftButton;
    if (mContextual) {
        MouseDown(event->position().x(), event->position().y());
        mContextual = false;
        event->ignore();
        return;
    }
    DesktopCanvas::mousePressEvent(event);
}

bool DesktopColorButton::MouseDown(double x, double y)
{
    if (MouseDownHandler) {
        mInstanceHandlingClick = MouseDownHandler(x, y);
        if (mInstanceHandlingClick) {
            return true;
        }
    } else {
        mInstanceHandlingClick = false;
    }
    if (mContextual) {
        return false;
    }
    mPressed = true;
    Refresh(true);
    return true;
}

void DesktopColorButton::MouseDrag(double x, double y)
{
    if (mInstanceHandlingClick) {
        DesktopCanvas::MouseDrag(x, y);
        return;
    }
    const bool inside = Inside(x, y);
    if (inside != mPressed) {
        mPressed = inside;
        Refresh(true);
    }
}

void DesktopColorButton::MouseUp(double x, double y)
{
    if (mInstanceHandlingClick) {
        DesktopCanvas::MouseUp(x, y);
        return;
    }
    const bool inside = Inside(x, y);
    if (mPressed) {
        mPressed = false;
        Refresh(true);
    }
    if (inside) {
        emit Pressed();
    }
}

void DesktopColorButton::changeEvent(QEvent* event)
{
    DesktopCanvas::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        Refresh(false);
        if (isActiveWindow()) {
            emit Activated();
        } else {
            emit Deactivated();
        }
    }
}

void DesktopColorButton::paintEvent(QPaintEvent*)
{
    const bool active = isActiveWindow();
    const QPalette palette = QApplication::palette();
    const int w = width();
    const int h = height();
    const double r = static_cast<double>(mCornerRadius);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, w, h), r, r);
    const QColor fill = active && mFillColor.IsValid() ? mFillColor.Value() : palette.color(QPalette::Window);
    p.fillPath(shape, fill);

    const QColor textColor = active && mTextColor.IsValid() ? mTextColor.Value() : palette.color(QPalette::WindowText);
    const QFont font = CaptionFont();
    const QFontMetricsF metrics(font);
    // One line, shortened with an ellipsis when wider than the button less 2.
    const QString shown = metrics.elidedText(mCaption, Qt::ElideRight, std::max(0, w - 2));
    const double tw = metrics.horizontalAdvance(shown);
    const double lh = metrics.height();
    const int x = static_cast<int>(w - tw) / 2;
    const double y = metrics.ascent() + static_cast<int>(h - lh) / 2;
    p.setFont(font);
    p.setPen(textColor);
    p.drawText(QPointF(x, y), shown);

    if (active && mPressed) {
        QColor overlay = Platform::Appearance::IsDarkMode() ? QColor(255, 255, 255) : QColor(0, 0, 0);
        overlay.setAlpha(25);
        p.fillPath(shape, overlay);
    }
}

} // namespace Controls
