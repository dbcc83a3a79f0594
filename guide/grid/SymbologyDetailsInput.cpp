// The details page's keys, wheel and press: Return and Enter make the
// barcode, Escape and Ctrl+[ go back, the page and arrow keys and the wheel
// move the scroll bar, whose value moves the controls.

#include "guide/grid/SymbologyDetails.h"

#include "guide/grid/NativeScrollEvent.h"
#include "guide/grid/SymbologyTileGrid.h"
#include "platform/forms/DesktopScrollBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

bool SymbologyDetails::Event_KeyDown(const QString& key, bool commandKey)
{
    if (KeyDown && KeyDown(key)) {
        return true;
    }
    if (commandKey && key == QStringLiteral("[")) {
        emit GoBack();
        return true;
    }
    const int code = key.isEmpty() ? 0 : key.at(0).unicode();
    switch (code) {
    case 3:
    case 13: emit MakeBarcode(); return true;
    case 27: emit GoBack(); return true;
    default: break;
    }
    Platform::DesktopScrollBar* scroll = Scroll();
    if (!scroll->Visible()) {
        return false;
    }
    const std::int64_t value = scroll->Value();
    const std::int64_t page = std::max<std::int64_t>(1, scroll->PageStep());
    const std::int64_t line = std::max<std::int64_t>(1, scroll->LineStep());
    std::int64_t target = value;
    switch (code) {
    case 11: target = value - page; break;
    case 12: target = value + page; break;
    case 30: target = value - line; break;
    case 31: target = value + line; break;
    default: break;
    }
    if (target == value) {
        return false;
    }
    const std::int64_t clamped = std::clamp(target, scroll->MinimumValue(), scroll->MaximumValue());
    if (clamped != value) {
        scroll->SetValue(clamped);
    }
    return true;
}

bool SymbologyDetails::Event_MouseWheel(std::int64_t x, std::int64_t y, double deltaX, double deltaY)
{
    if (MouseWheel && MouseWheel(x, y, deltaX, deltaY)) {
        return true;
    }
    Platform::DesktopScrollBar* scroll = Scroll();
    const std::int64_t step = GuideGrid::WheelMovement(deltaY, scroll->LineStep());
    scroll->SetValue(std::clamp(scroll->Value() + step, scroll->MinimumValue(), scroll->MaximumValue()));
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
    const GuideGrid::ScopedNativeEvent current(GuideGrid::NativeScrollEvent::FromWheelEvent(*event));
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
