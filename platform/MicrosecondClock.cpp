/*
 * The manual clock is looked up anew on every call, so nothing is cached and two readings may come
 * from different sources.
 */
#include "platform/MicrosecondClock.h"

#include "platform/Timer.h"

#include <ctime>

namespace Platform {

double MicrosecondClock()
{
    if (const ManualTimerClock* manual = ManualTimerClock::Current()) {
        return static_cast<double>(manual->Now()) * 1000.0;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

} // namespace Platform
