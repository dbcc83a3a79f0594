/*
 * Counts down on a QTimer, or against a manual clock's time while one exists; both ways end in
 * Fire. Arm picks the clock at the moment it runs, so a timer armed before the manual clock was
 * made stays on its QTimer until it is armed again. A static list of the living timers lets
 * Advance find those due.
 */
#include "platform/Timer.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace Platform {

namespace {
ManualTimerClock* gClock = nullptr;
std::vector<Timer*>& AllTimers()
{
    static std::vector<Timer*> timers;
    return timers;
}
} // namespace

Timer::Timer(QObject* parent) : QObject(parent), mTimer(new QTimer(this))
{
    mTimer->setTimerType(Qt::PreciseTimer);
    connect(mTimer, &QTimer::timeout, this, &Timer::Fire, Qt::DirectConnection);
    AllTimers().push_back(this);
}

Timer::~Timer()
{
    auto& timers = AllTimers();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void Timer::SetPeriod(std::int64_t milliseconds)
{
    milliseconds = std::max<std::int64_t>(0, milliseconds);
    if (milliseconds == mPeriod) {
        return;
    }
    mPeriod = milliseconds;
    if (Running()) {
        Arm();
    }
}

void Timer::SetRunMode(RunModes mode)
{
    if (mode == mRunMode) {
        return;
    }
    mRunMode = mode;
    Follow();
}

void Timer::SetEnabled(bool enabled)
{
    if (enabled == mEnabled) {
        return;
    }
    mEnabled = enabled;
    Follow();
}

void Timer::Reset()
{
    if (Running()) {
        Arm();
    }
}

void Timer::Arm()
{
    if (ManualTimerClock* clock = ManualTimerClock::Current()) {
        mTimer->stop();
        mManualArmed = true;
        mDue = clock->Now() + mPeriod;
        return;
    }
    mManualArmed = false;
    mTimer->setSingleShot(mRunMode == RunModes::Single);
    mTimer->start(static_cast<int>(std::min<std::int64_t>(mPeriod, INT32_MAX)));
}

void Timer::Disarm()
{
    mTimer->stop();
    mManualArmed = false;
}

void Timer::Follow()
{
    if (Running()) {
        Arm();
    } else {
        Disarm();
    }
}

void Timer::Fire()
{
    if (!Running()) {
        Disarm();
        return;
    }
    if (mRunMode == RunModes::Single) {
        // Off before the signal, so that a slot setting Single again makes a change and starts a
        // new countdown.
        mRunMode = RunModes::Off;
        Disarm();
    } else if (mManualArmed) {
        // Counted from the due time: armed at 0 with period 1000, Advance(2500) fires at 1000 and
        // 2000 and leaves 3000 due. Without the minimum of 1, a period of 0 would keep Advance
        // looping forever.
        mDue += std::max<std::int64_t>(1, mPeriod);
    }
    emit Action();
}

ManualTimerClock::ManualTimerClock()
{
    gClock = this;
}

ManualTimerClock::~ManualTimerClock()
{
    if (gClock == this) {
        gClock = nullptr;
    }
    for (Timer* timer : AllTimers()) {
        timer->mManualArmed = false;
    }
}

ManualTimerClock* ManualTimerClock::Current()
{
    return gClock;
}

void ManualTimerClock::Advance(std::int64_t milliseconds)
{
    const std::int64_t target = mNow + std::max<std::int64_t>(0, milliseconds);
    for (;;) {
        QPointer<Timer> next;
        for (Timer* timer : AllTimers()) {
            if (timer->mManualArmed && timer->Running() && timer->mDue <= target &&
                (!next || timer->mDue < next->mDue)) {
                next = timer;
            }
        }
        if (!next) {
            break;
        }
        // The clock shows the due time during the action, so a timer armed there counts from it.
        // The next pass searches afresh, as the action may change the timers.
        mNow = std::max(mNow, next->mDue);
        next->Fire();
    }
    mNow = target;
}

} // namespace Platform
