#pragma once
// What the tiles, the tile grid, its contents and the details page share: the
// checked lookup of a named child, and the scroll bar's moves for the scroll
// keys and the wheel.

#include "guide/grid/NativeScrollEvent.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopContainer.h"
#include "platform/forms/DesktopScrollBar.h"

#include <QString>
#include <algorithm>
#include <cstdint>

namespace GuideGrid {

// The child of parent named name; none is NilObjectException with missing,
// whose %1 is the name.
template <class T>
T* RequiredChild(const Platform::DesktopContainer& parent, const QString& name, const QString& missing)
{
    T* control = parent.Control<T>(name);
    if (!control) {
        throw Platform::NilObjectException(missing.arg(name));
    }
    return control;
}

// v within the bar's range (the minimum when the range is empty).
inline std::int64_t ClampToBar(std::int64_t v, const Platform::DesktopScrollBar& bar)
{
    return std::max(bar.MinimumValue(), std::min(bar.MaximumValue(), v));
}

// Moves a visible bar a page (key codes 11 and 12) or a line (30 and 31) up or
// down; true when the key is one of these, even at the end of the range.
inline bool ScrollForKey(Platform::DesktopScrollBar& bar, int code)
{
    if (!bar.Visible()) {
        return false;
    }
    const std::int64_t value = bar.Value();
    const std::int64_t page = std::max<std::int64_t>(1, bar.PageStep());
    const std::int64_t line = std::max<std::int64_t>(1, bar.LineStep());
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
    const std::int64_t clamped = ClampToBar(target, bar);
    if (clamped != value) {
        bar.SetValue(clamped);
    }
    return true;
}

// Moves the bar for a wheel motion of the framework's deltaY (see WheelMovement).
inline void ScrollForWheel(Platform::DesktopScrollBar& bar, double deltaY)
{
    bar.SetValue(ClampToBar(bar.Value() + WheelMovement(deltaY, bar.LineStep()), bar));
}

} // namespace GuideGrid
