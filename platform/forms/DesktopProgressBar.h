#pragma once
// Progress bar with a maximum and a value of its own (a value above the
// maximum is kept and shown full) and an indeterminate look. A value set
// many times a second reads at once but is drawn at most every RedrawPeriod
// milliseconds: the first change at once, the latest when the period ends.

#include "platform/forms/DesktopControl.h"

#include <QProgressBar>

#include <cstdint>

namespace Platform {

class Timer;

class DesktopProgressBar : public QProgressBar, public DesktopControl {
    Q_OBJECT
public:
    explicit DesktopProgressBar(QWidget* parent = nullptr);

    double MaximumValue() const { return mMaximum; }
    void SetMaximumValue(double v);
    double Value() const { return mValue; }
    void SetValue(double v);
    bool Indeterminate() const { return mIndeterminate; }
    void SetIndeterminate(bool v);

    static constexpr std::int64_t RedrawPeriod = 50;

signals:
    void Opening();

protected:
    void RaiseOpening() override { emit Opening(); }

private:
    void Apply();
    Timer* mRedraw = nullptr;
    // A value came while the period ran.
    bool mPending = false;
    double mMaximum = 100;
    double mValue = 0;
    bool mIndeterminate = false;
};

} // namespace Platform
