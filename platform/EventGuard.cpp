/*
 * Runs work through one process-wide handler that can be replaced, or, when none is installed,
 * catches and logs whatever the work throws.
 */
#include "platform/EventGuard.h"

#include <QtGlobal>
#include <exception>

namespace Platform {

namespace {

EventGuard& Guard()
{
    // Built on first use, so setting it during static initialisation works.
    static EventGuard guard;
    return guard;
}

} // namespace

void SetEventGuard(EventGuard guard)
{
    Guard() = std::move(guard);
}

void RunGuarded(const std::function<void()>& work)
{
    if (Guard()) {
        Guard()(work);
        return;
    }
    try {
        work();
    } catch (const std::exception& error) {
        qWarning("Unhandled failure: %s", error.what());
    } catch (...) {
        qWarning("Unhandled failure.");
    }
}

} // namespace Platform
