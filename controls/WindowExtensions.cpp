/*
 * Shifts the items inside an area and then resizes the window, leaning on the edge locks to finish
 * the move. The order matters: each item is first set off by what the locks will undo or add, and
 * the resize at the end brings it to its place. Until that resize, items locked on both sides have
 * a temporary size.
 */
#include "controls/WindowExtensions.h"

#include "platform/Errors.h"
#include "platform/forms/DesktopContainer.h"
#include "platform/forms/DesktopWindow.h"

#include <algorithm>

namespace WindowExtensions {

using namespace Platform;

namespace {

// Edges count as inside: for an area from y 100 with height 50, an item at 130 with height 20 ends
// at 150 and is taken, one with height 21 is not.
bool Inside(const QRect& area, std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height)
{
    return area.x() <= left && area.y() <= top && left + width <= std::int64_t(area.x()) + area.width() &&
           top + height <= std::int64_t(area.y()) + area.height();
}

// Moves an item so that, after the window's resize by (dx, dy) applies its
// edge locks, it ends shifted by (dx, dy) at its size.
void Reposition(DesktopControl& item, std::int64_t dx, std::int64_t dy)
{
    // With both sides locked, left 10, width 100 and dx 30 become left 40 and width 70; the
    // window's growth by 30 then stretches the width back to 100. An item locked only at the right
    // is left alone, since the resize itself carries it along.
    if (dx != 0 && item.LockLeft()) {
        item.SetLeft(item.Left() + dx);
        if (item.LockRight()) {
            item.SetWidth(item.Width() - dx);
        }
    }
    if (dy != 0 && item.LockTop()) {
        item.SetTop(item.Top() + dy);
        if (item.LockBottom()) {
            item.SetHeight(item.Height() - dy);
        }
    }
}

std::int64_t NewMaximum(std::int64_t minimum, std::int64_t maximum, std::int64_t newMinimum, std::int64_t newSize)
{
    // Equal limits mean a fixed size, which stays fixed at the new minimum. Otherwise the maximum
    // only ever rises: 400 stays for a new size of 350 and becomes 450 for 450.
    return minimum == maximum ? newMinimum : std::max(newSize, maximum);
}

} // namespace

void RepositionDesktopUIControl(DesktopControl& control, std::int64_t dx, std::int64_t dy)
{
    Reposition(control, dx, dy);
}

void RepositionDesktopContainer(DesktopContainer& container, std::int64_t dx, std::int64_t dy)
{
    Reposition(container, dx, dy);
}

void RepositionControls(DesktopWindow* window, const QRect& area, std::int64_t dx, std::int64_t dy)
{
    if (!window) {
        throw NilObjectException(QStringLiteral("No window."));
    }
    for (std::int64_t i = 0; i < window->ControlCount(); ++i) {
        DesktopControl* control = AsControl(window->ControlAt(i));
        if (!control) {
            continue;
        }
        if (!Inside(area, control->Left(), control->Top(), control->Width(), control->Height())) {
            continue;
        }
        if (auto* container = dynamic_cast<DesktopContainer*>(control)) {
            RepositionDesktopContainer(*container, dx, dy);
        } else {
            RepositionDesktopUIControl(*control, dx, dy);
        }
    }
    const std::int64_t width = window->Width() + dx;
    const std::int64_t height = window->Height() + dy;
    const std::int64_t minimumWidth = window->MinimumWidth() + dx;
    const std::int64_t minimumHeight = window->MinimumHeight() + dy;
    // Worked out before any setter runs, because the test for a fixed size needs the window's old
    // minimum.
    const std::int64_t maximumWidth = NewMaximum(window->MinimumWidth(), window->MaximumWidth(), minimumWidth, width);
    const std::int64_t maximumHeight =
        NewMaximum(window->MinimumHeight(), window->MaximumHeight(), minimumHeight, height);
    // The limits go in before the size, so that the new size already lies within them.
    window->SetMinimumSize(minimumWidth, minimumHeight);
    window->SetMaximumSize(maximumWidth, maximumHeight);
    window->SetContentSize(width, height);
}

} // namespace WindowExtensions
