#pragma once
// Timer with a period in milliseconds and a run mode. The action runs on the
// event loop; while a ManualTimerClock exists, timers run on that clock instead
// and fire only when it is advanced, so debounces can be tested exactly.

#include <QObject>
#include <QString>
#include <cstdint>

class QTimer;

namespace Platform {

class ManualTimerClock;

class Timer : public QObject {
    Q_OBJECT
public:
    enum class RunModes : std::int64_t { Off = 0, Single = 1, Multiple = 2 };

    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    std::int64_t Period() const { return mPeriod; }
    // A new period restarts the countdown of a running timer.
    void SetPeriod(std::int64_t milliseconds);

    RunModes RunMode() const { return mRunMode; }
    // Switching from off (or to another mode) starts the countdown; setting the
    // mode the timer already has changes nothing. A single shot reads off once
    // it has fired.
    void SetRunMode(RunModes mode);

    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);

    // Starts the countdown again from now; does nothing while off.
    void Reset();

    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }

signals:
    void Action();

private:
    friend class ManualTimerClock;
    bool Running() const { return mEnabled && mRunMode != RunModes::Off; }
    void Arm();
    void Disarm();
    // Arms a running timer anew and disarms one that stopped running.
    void Follow();
    void Fire();

    std::int64_t mPeriod = 1000;
    RunModes mRunMode = RunModes::Off;
    bool mEnabled = true;
    QTimer* mTimer = nullptr;
    // Manual clock state: armed and the clock time at which the timer is due.
    bool mManualArmed = false;
    std::int64_t mDue = 0;
};

// While an instance exists, every timer armed runs on this clock: nothing fires
// until Advance, which runs the due actions in time order.
class ManualTimerClock {
public:
    ManualTimerClock();
    ~ManualTimerClock();
    ManualTimerClock(const ManualTimerClock&) = delete;
    ManualTimerClock& operator=(const ManualTimerClock&) = delete;

    std::int64_t Now() const { return mNow; }
    void Advance(std::int64_t milliseconds);

    static ManualTimerClock* Current();

private:
    std::int64_t mNow = 0;
};

} // namespace Platform
