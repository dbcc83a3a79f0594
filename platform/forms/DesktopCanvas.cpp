/*
 * Turns Qt's paint, mouse and wheel events into the canvas's own virtual hooks, whose base
 * versions call the bound handler if there is one. A subclass that overrides a hook without
 * calling the base therefore bypasses that handler. The answer of MouseDown is kept in mTracking
 * and decides whether later events become MouseDrag and MouseUp.
 */
#include "platform/forms/DesktopCanvas.h"

#include "platform/Graphics.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace Platform {

DesktopCanvas::DesktopCanvas(QWidget* parent) : QWidget(parent), DesktopControl(this)
{
    // Without tracking, Qt sends moves only while a button is held, and MouseMove would miss plain
    // hovering.
    setMouseTracking(true);
}

void DesktopCanvas::Refresh(bool immediately)
{
    if (immediately) {
        repaint();
    } else {
        update();
    }
}

void DesktopCanvas::Refresh(double x, double y, double width, double height, bool immediately)
{
    const QRect area(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
                     static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    if (immediately) {
        repaint(area);
    } else {
        update(area);
    }
}

void DesktopCanvas::Paint(Graphics& g, const QRect& area)
{
    if (PaintHandler) {
        PaintHandler(g, area);
    }
}

bool DesktopCanvas::MouseDown(double x, double y)
{
    return MouseDownHandler ? MouseDownHandler(x, y) : false;
}

void DesktopCanvas::MouseDrag(double x, double y)
{
    if (MouseDragHandler) {
        MouseDragHandler(x, y);
    }
}

void DesktopCanvas::MouseUp(double x, double y)
{
    if (MouseUpHandler) {
        MouseUpHandler(x, y);
    }
}

void DesktopCanvas::MouseMove(double x, double y)
{
    if (MouseMoveHandler) {
        MouseMoveHandler(x, y);
    }
}

void DesktopCanvas::MouseEnter()
{
    if (MouseEnterHandler) {
        MouseEnterHandler();
    }
}

void DesktopCanvas::MouseExit()
{
    if (MouseExitHandler) {
        MouseExitHandler();
    }
}

void DesktopCanvas::DoublePressed(double x, double y)
{
    if (DoublePressedHandler) {
        DoublePressedHandler(x, y);
    }
}

bool DesktopCanvas::MouseWheel(double x, double y, double deltaX, double deltaY)
{
    return MouseWheelHandler ? MouseWheelHandler(x, y, deltaX, deltaY) : false;
}

void DesktopCanvas::SetBackdrop(const QImage& picture)
{
    mBackdrop = picture;
    update();
}

void DesktopCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Paint is given the bounding rectangle of the exposed region, which can be larger than the
    // region; the clip still holds drawing to the region.
    painter.setClipRegion(event->region());
    if (!mBackdrop.isNull()) {
        // The size is in device-independent units: 200 x 100 pixels at a pixel ratio of 2 are
        // drawn 100 x 50.
        painter.drawImage(QRectF(QPointF(0, 0), mBackdrop.deviceIndependentSize()), mBackdrop);
    }
    Graphics g(&painter);
    Paint(g, event->rect());
}

void DesktopCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    mTracking = MouseDown(event->position().x(), event->position().y());
    // A refused press stays unaccepted, so Qt offers it to the parent widget.
    event->setAccepted(mTracking);
}

void DesktopCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // A move with the left button down after a refused press fits neither branch and is dropped.
    if (mTracking && (event->buttons() & Qt::LeftButton)) {
        MouseDrag(event->position().x(), event->position().y());
    } else if (!(event->buttons() & Qt::LeftButton)) {
        MouseMove(event->position().x(), event->position().y());
    }
}

void DesktopCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (mTracking && event->button() == Qt::LeftButton) {
        mTracking = false;
        MouseUp(event->position().x(), event->position().y());
    }
}

void DesktopCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A double-click runs MouseDown, MouseUp, DoublePressed, MouseDown, MouseUp, with each
        // MouseUp only if the press before it was taken.
        DoublePressed(event->position().x(), event->position().y());
        // The second press of a double-click is a press as well.
        mTracking = MouseDown(event->position().x(), event->position().y());
    }
}

void DesktopCanvas::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    MouseEnter();
}

void DesktopCanvas::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    MouseExit();
}

void DesktopCanvas::wheelEvent(QWheelEvent* event)
{
    // angleDelta is in eighths of a degree and a usual wheel notch is 15 degrees, so 120 becomes
    // 1. The sign is then flipped: a notch away from the user arrives as deltaY -1.
    const QPointF delta = QPointF(event->angleDelta()) / 8.0 / 15.0;
    if (!MouseWheel(event->position().x(), event->position().y(), -delta.x(), -delta.y())) {
        event->ignore();
    }
}

} // namespace Platform
