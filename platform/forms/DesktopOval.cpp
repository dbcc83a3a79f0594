/*
 * Paints an ellipse from a fill and a border; each setter stores its value and schedules a
 * repaint, and paintEvent reads them afresh.
 */
#include "platform/forms/DesktopOval.h"

#include <QPainter>

namespace Platform {

DesktopOval::DesktopOval(QWidget* parent) : QWidget(parent), DesktopControl(this)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void DesktopOval::SetFillColor(const ColorGroup& color)
{
    mFill = color;
    update();
}

void DesktopOval::SetBorderColor(const ColorGroup& color)
{
    mBorder = color;
    update();
}

void DesktopOval::SetBorderThickness(double v)
{
    mBorderThickness = v < 0 ? 0 : v;
    update();
}

void DesktopOval::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen straddles its path, so the path moves in by half the thickness: at 3 in a 100 by 60
    // widget the ellipse is 97 by 57, its stroke ending at the edge.
    const double inset = mBorderThickness / 2;
    const QRectF bounds = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setBrush(mFill.IsValid() ? QBrush(mFill.Value()) : QBrush(Qt::NoBrush));
    if (mBorderThickness > 0 && mBorder.IsValid()) {
        painter.setPen(QPen(mBorder.Value(), mBorderThickness));
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.drawEllipse(bounds);
}

} // namespace Platform
