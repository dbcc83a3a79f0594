#pragma once
// Work that Qt calls back into (a chosen menu item) runs inside the guard the
// application installs, so a failure it raises is reported there and never
// unwinds through Qt's own frames.

#include <functional>

namespace Platform {

using EventGuard = std::function<void(const std::function<void()>& work)>;

// The application's guard; an empty one brings back the default, which logs
// a failure and drops it.
void SetEventGuard(EventGuard guard);
void RunGuarded(const std::function<void()>& work);

} // namespace Platform
