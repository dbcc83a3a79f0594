/*
 * Holds one current wheel event for the process and turns wheel motion into whole points.
 * ScopedNativeEvent swaps its event in and puts the earlier one back on destruction, so nested
 * scopes unwind in order, and WheelMovement prefers a current scroll-wheel event to its argument.
 */
#include "guide/grid/NativeScrollEvent.h"

#include <QWheelEvent>

namespace GuideGrid {

namespace {

std::optional<NativeScrollEvent>& Current()
{
    static std::optional<NativeScrollEvent> current;
    return current;
}

} // namespace

NativeScrollEvent NativeScrollEvent::FromWheelEvent(const QWheelEvent& event)
{
    NativeScrollEvent record;
    record.hasPreciseScrollingDeltas = !event.pixelDelta().isNull();
    record.scrollingDeltaY = event.pixelDelta().y();
    // Qt counts 120 to a notch, so 240 becomes 2.0.
    record.deltaY = event.angleDelta().y() / 120.0;
    return record;
}

std::optional<NativeScrollEvent> CurrentNativeEvent()
{
    return Current();
}

ScopedNativeEvent::ScopedNativeEvent(std::optional<NativeScrollEvent> event) : mPrevious(Current())
{
    Current() = event;
}

ScopedNativeEvent::~ScopedNativeEvent()
{
    Current() = mPrevious;
}

} // namespace GuideGrid

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace GuideGrid {

long long WheelMovement(double frameworkDeltaY, long long lineStep)
{
    // A notch moves the desktop's wheel step: its number of lines, each at
    // least a line of text high.
    const double notch =
        double(std::max<long long>(lineStep, WheelLineHeight)) * double(std::max(1, QApplication::wheelScrollLines()));
    double d = frameworkDeltaY * notch;
    if (const std::optional<NativeScrollEvent> event = CurrentNativeEvent();
        event && event->type == NativeScrollEvent::ScrollWheelType) {
        // Native deltas are positive towards the top, so the sign is turned: a deltaY of 1 with a
        // notch of 60 gives -60.
        d = event->hasPreciseScrollingDeltas ? -event->scrollingDeltaY : -(event->deltaY * notch);
    }
    // NaN or infinity must not reach the integer cast, which is undefined for them.
    if (!std::isfinite(d) || d == 0) {
        return 0;
    }
    // Rounded up in size, so a precise delta of 0.3 still moves one point.
    const double size = std::ceil(std::fabs(d));
    return static_cast<long long>(d < 0 ? -size : size);
}

} // namespace GuideGrid
