#include "platform/forms/DesktopProgressBar.h"

#include "platform/Timer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

DesktopProgressBar::DesktopProgressBar(QWidget* parent)
    : QProgressBar(parent), DesktopControl(this), mRedraw(new Timer(this))
{
    setTextVisible(false);
    mRedraw->SetPeriod(RedrawPeriod);
    connect(mRedraw, &Timer::Action, this, [this] {
        if (!mPending) return;
        // Another period for values that keep coming.
        SetValue(mValue);
    });
    Apply();
}

void DesktopProgressBar::SetMaximumValue(double v)
{
    mMaximum = std::isfinite(v) ? v : 0;
    Apply();
}

void DesktopProgressBar::SetValue(double v)
{
    mValue = std::isfinite(v) ? v : 0;
    // Qt's bar paints itself at once for each visible step: a run that moves
    // it after every entry would spend its time painting.
    mPending = mRedraw->RunMode() != Timer::RunModes::Off;
    if (mPending) return;
    Apply();
    mRedraw->SetRunMode(Timer::RunModes::Single);
}

void DesktopProgressBar::SetIndeterminate(bool v)
{
    mIndeterminate = v;
    Apply();
}

void DesktopProgressBar::Apply()
{
    if (mIndeterminate) {
        setRange(0, 0);
        return;
    }
    // Qt's bar holds ints within its range: scale to a fixed range.
    constexpr int kSteps = 10000;
    setRange(0, kSteps);
    const double fraction = mMaximum > 0 ? std::clamp(mValue / mMaximum, 0.0, 1.0) : 0.0;
    QProgressBar::setValue(static_cast<int>(std::lround(fraction * kSteps)));
}

} // namespace Platform
