#pragma once
// The platform event being handled, as the wheel handlers read it: its type
// (22 for a scroll wheel), whether it has precise deltas (a trackpad or a
// smooth-scrolling mouse), its precise vertical delta in points and its
// vertical delta in lines. Positive deltas move the content down (the view
// towards the top).

#include <optional>

class QWheelEvent;

namespace GuideGrid {

struct NativeScrollEvent {
    static constexpr int ScrollWheelType = 22;
    int type = ScrollWheelType;
    bool hasPreciseScrollingDeltas = false;
    double scrollingDeltaY = 0;
    double deltaY = 0;

    static NativeScrollEvent FromWheelEvent(const QWheelEvent& event);
};

// The event in force, or none outside an event.
std::optional<NativeScrollEvent> CurrentNativeEvent();

// Puts an event in force for its lifetime (the widgets do so around the wheel
// events they are given; tests inject their own), restoring the one before.
class ScopedNativeEvent {
public:
    explicit ScopedNativeEvent(std::optional<NativeScrollEvent> event);
    ~ScopedNativeEvent();
    ScopedNativeEvent(const ScopedNativeEvent&) = delete;
    ScopedNativeEvent& operator=(const ScopedNativeEvent&) = delete;

private:
    std::optional<NativeScrollEvent> mPrevious;
};

} // namespace GuideGrid

namespace GuideGrid {

// The height of a wheel line in points, at the least.
inline constexpr long long WheelLineHeight = 20;

// Whole points to scroll for a wheel motion over a view whose scroll bar steps
// lineStep points a line: the native event's precise delta (a trackpad), else
// its notches, else the framework's notches (positive downwards) given here,
// a notch being QApplication::wheelScrollLines() lines of lineStep points, or
// of WheelLineHeight when that is more; rounded away from zero.
long long WheelMovement(double frameworkDeltaY, long long lineStep);

} // namespace GuideGrid
