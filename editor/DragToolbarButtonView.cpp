/*
 * Tells a click from a drag by two flags that run from press to release. A left press sets
 * mPressed and clears mClickStartedDrag; the first move far enough sets the latter and calls Drag;
 * the release calls Pressed only if no drag was begun. Other buttons go to QWidget's own handling.
 */
#include "editor/DragToolbarButtonView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

DragToolbarButtonView::DragToolbarButtonView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
}

QSize DragToolbarButtonView::sizeHint() const
{
    return QSize(32, 32);
}

void DragToolbarButtonView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (mFillColor.isValid()) {
        painter.fillRect(event->rect(), mFillColor);
    }
    if (!mIcon.isNull()) {
        // The size allows for the image's pixel ratio: 64 pixels at ratio 2 cover 32 units, which
        // fills a view of 32 from origin 0.
        const QSizeF size = mIcon.deviceIndependentSize();
        const QPointF origin(width() * 0.5 - size.width() * 0.5, height() * 0.5 - size.height() * 0.5);
        painter.drawImage(QRectF(origin, size), mIcon);
    }
}

void DragToolbarButtonView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    mPressed = true;
    mClickStartedDrag = false;
    mPressPosition = event->position().toPoint();
    event->accept();
}

void DragToolbarButtonView::mouseMoveEvent(QMouseEvent* event)
{
    // The held button is checked as well as the flag, since a release that never arrives here
    // leaves mPressed set.
    if (!mPressed || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    // One drag per press: a drag that returns at once (or fails) is not
    // started again by the moves that follow.
    if (mClickStartedDrag ||
        (event->position().toPoint() - mPressPosition).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    // Set before the call, so that moves delivered while Drag is still running cannot begin a
    // second one. Drag's result is not used: even after false, the release does not call Pressed.
    mClickStartedDrag = true;
    Drag(event->position().toPoint());
}

void DragToolbarButtonView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !mPressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    mPressed = false;
    event->accept();
    if (!mClickStartedDrag) {
        Pressed();
    }
}
