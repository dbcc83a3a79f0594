#include "platform/forms/DesktopProgressBar.h"

#include <algorithm>
#include <cmath>

namespace Platform {

DesktopProgressBar::DesktopProgressBar(QWidget* parent) : QProgressBar(parent), DesktopControl(this)
{
    setTextVisible(false);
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
    Apply();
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
