/*
 * Gives QSlider 64-bit setters by clamping each argument to int, and passes its valueChanged on as
 * ValueChanged without the number. The range, steps and value live in QSlider; only the tick mark
 * style is kept here.
 */
#include "platform/forms/DesktopSlider.h"

#include <algorithm>
#include <limits>

namespace Platform {

namespace {
// A plain cast could wrap: 3000000000 would turn into -1294967296, while clamping gives
// 2147483647.
int ToInt(std::int64_t v)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

DesktopSlider::DesktopSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent), DesktopControl(this)
{
    setRange(0, 100);
    setSingleStep(1);
    setPageStep(20);
    setTracking(true);
    setTickPosition(QSlider::NoTicks);
    connect(this, &QSlider::valueChanged, this, &DesktopSlider::ValueChanged);
}

void DesktopSlider::SetMinimumValue(std::int64_t v)
{
    setMinimum(ToInt(v));
}

void DesktopSlider::SetMaximumValue(std::int64_t v)
{
    setMaximum(ToInt(v));
}

void DesktopSlider::SetValue(std::int64_t v)
{
    setValue(ToInt(v));
}

void DesktopSlider::SetLineStep(std::int64_t v)
{
    setSingleStep(ToInt(v));
}

void DesktopSlider::SetPageStep(std::int64_t v)
{
    setPageStep(ToInt(v));
}

void DesktopSlider::SetTickMarkStyle(TickMarkStyles v)
{
    // Kept because Automatic and BottomRight both give TicksBelow, so the style cannot be read
    // back from QSlider.
    mTickMarkStyle = v;
    switch (v) {
    case TickMarkStyles::None: setTickPosition(QSlider::NoTicks); break;
    case TickMarkStyles::Automatic: setTickPosition(QSlider::TicksBelow); break;
    case TickMarkStyles::TopLeft: setTickPosition(QSlider::TicksAbove); break;
    case TickMarkStyles::BottomRight: setTickPosition(QSlider::TicksBelow); break;
    }
}

} // namespace Platform
