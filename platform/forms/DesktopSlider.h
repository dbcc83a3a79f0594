#pragma once
// Horizontal slider over a whole-number range. ValueChanged is raised for
// every change of the value, by code as by the user (each position passed
// while the thumb is dragged when live scrolling is on), and not for writing
// the value it already has. A new range that excludes the value moves the
// value into it, which is a change as well.

#include "platform/forms/DesktopControl.h"

#include <QSlider>

namespace Platform {

class DesktopSlider : public QSlider, public DesktopControl {
    Q_OBJECT
public:
    enum class TickMarkStyles : std::int64_t { None = 0, Automatic = 1, TopLeft = 2, BottomRight = 3 };

    explicit DesktopSlider(QWidget* parent = nullptr);

    std::int64_t MinimumValue() const { return minimum(); }
    void SetMinimumValue(std::int64_t v);
    std::int64_t MaximumValue() const { return maximum(); }
    void SetMaximumValue(std::int64_t v);
    std::int64_t Value() const { return value(); }
    void SetValue(std::int64_t v);
    // The step of an arrow key, and of a click in the track or Page Up/Down.
    std::int64_t LineStep() const { return singleStep(); }
    void SetLineStep(std::int64_t v);
    std::int64_t PageStep() const { return pageStep(); }
    void SetPageStep(std::int64_t v);
    // On: the value follows the thumb while it is dragged; off: it changes on release.
    bool AllowLiveScrolling() const { return hasTracking(); }
    void SetAllowLiveScrolling(bool v) { setTracking(v); }
    TickMarkStyles TickMarkStyle() const { return mTickMarkStyle; }
    void SetTickMarkStyle(TickMarkStyles v);

signals:
    void Opening();
    void ValueChanged();

protected:
    void RaiseOpening() override { emit Opening(); }

private:
    TickMarkStyles mTickMarkStyle = TickMarkStyles::None;
};

} // namespace Platform
