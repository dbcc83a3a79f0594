// The details page's keys, wheel and press: Return and Enter make the
// barcode, Escape and Ctrl+[ go back, the page and arrow keys and the wheel
// move the scroll bar, whose value moves the controls.

#include "guide/grid/SymbologyDetails.h"

#include "guide/grid/GridShared.h"
#include "guide/grid/SymbologyTileGrid.h"
#include "platform/forms/DesktopScrollBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

bool SymbologyDetails::Event_KeyDown(const QString& key, bool commandKey)
{
    // The holder's handler runs before the page's own keys, so a true from it also stops Ctrl+[,
    // Return and Escape.
    if (KeyDown && KeyDown(key)) {
        return true;
    }
    if (commandKey && key == QStringLiteral("[")) {
        emit GoBack();
        return true;
    }
    // Only the first UTF-16 unit of the text is looked at; an empty text becomes 0, matches no
    // case below and goes on to the scroll keys.
    const int code = key.isEmpty() ? 0 : key.at(0).unicode();
    switch (code) {
    case 3:
    case 13: emit MakeBarcode(); return true;
    case 27: emit GoBack(); return true;
    default: break;
    }
    return GuideGrid::ScrollForKey(*Scroll(), code);
}

bool SymbologyDetails::Event_MouseWheel(std::int64_t x, std::int64_t y, double deltaX, double deltaY)
{
    if (MouseWheel && MouseWheel(x, y, deltaX, deltaY)) {
        return true;
    }
    GuideGrid::ScrollForWheel(*Scroll(), deltaY);
    // The motion counts as handled even when the bar cannot move, so wheelEvent accepts it and it
    // does not travel on to the parent widget.
    return true;
}

void SymbologyDetails::keyPressEvent(QKeyEvent* event)
{
    const bool command = event->modifiers().testFlag(Qt::ControlModifier);
    if (Event_KeyDown(SymbologyTileGrid::KeyText(event->key(), event->text()), command)) {
        event->accept();
    } else {
        DesktopContainer::keyPressEvent(event);
    }
}

void SymbologyDetails::wheelEvent(QWheelEvent* event)
{
    // Stays in force until this method returns, so the holder's MouseWheel handler and the
    // scrolling both run while it is set.
    const GuideGrid::ScopedNativeEvent current(GuideGrid::NativeScrollEvent::FromWheelEvent(*event));
    // Qt gives 120 for one usual wheel notch. A notch towards the user is -120, so lines.y() is -1
    // and is passed on as +1.
    const QPointF lines = QPointF(event->angleDelta()) / 120.0;
    if (Event_MouseWheel(static_cast<std::int64_t>(event->position().x()),
                         static_cast<std::int64_t>(event->position().y()), -lines.x(), -lines.y())) {
        event->accept();
    } else {
        event->ignore();
    }
}

void SymbologyDetails::mousePressEvent(QMouseEvent* event)
{
    SetFocus();
    DesktopContainer::mousePressEvent(event);
}

bool SymbologyDetails::focusNextPrevChild(bool)
{
    return false;
}
