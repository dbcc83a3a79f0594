#include "platform/forms/DesktopScrollBar.h"

#include <algorithm>

namespace Platform {

DesktopScrollBar::DesktopScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent), DesktopControl(this)
{
    setRange(0, 0);
    connect(this, &QAbstractSlider::valueChanged, this, [this] { emit ValueChanged(); });
}

// Qt moves the maximum along with a minimum set above it (and the reverse);
// the value follows into the new range and raises its change.
void DesktopScrollBar::SetMinimumValue(std::int64_t v)
{
    const int low = static_cast<int>(v);
    setRange(low, std::max(low, maximum()));
}

void DesktopScrollBar::SetMaximumValue(std::int64_t v)
{
    const int high = static_cast<int>(v);
    setRange(std::min(minimum(), high), high);
}

} // namespace Platform
