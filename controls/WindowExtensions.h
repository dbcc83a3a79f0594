#pragma once
// Opening or closing a gap in a window's layout at run time: the controls and
// containers wholly inside an area move by (dx, dy) keeping their size, and
// the window, its minimum and (as far as needed) its maximum grow by as much.
// Controls outside the area follow their edge locks.

#include <QRect>
#include <cstdint>

namespace Platform {
class DesktopWindow;
class DesktopControl;
class DesktopContainer;
} // namespace Platform

namespace WindowExtensions {

void RepositionControls(Platform::DesktopWindow* window, const QRect& area, std::int64_t dx, std::int64_t dy);
void RepositionDesktopUIControl(Platform::DesktopControl& control, std::int64_t dx, std::int64_t dy);
void RepositionDesktopContainer(Platform::DesktopContainer& container, std::int64_t dx, std::int64_t dy);

} // namespace WindowExtensions
