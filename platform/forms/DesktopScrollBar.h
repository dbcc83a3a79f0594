#pragma once
// Scroll bar with a range, a value, line and page steps. ValueChanged is
// raised for every change of the value, by code as by the user; with live
// scrolling also while the thumb is dragged, else when it is let go.

#include "platform/forms/DesktopControl.h"

#include <QScrollBar>

namespace Platform {

class DesktopScrollBar : public QScrollBar, public DesktopControl {
    Q_OBJECT
public:
    explicit DesktopScrollBar(Qt::Orientation orientation = Qt::Vertical, QWidget* parent = nullptr);

    std::int64_t MinimumValue() const { return minimum(); }
    void SetMinimumValue(std::int64_t v);
    std::int64_t MaximumValue() const { return maximum(); }
    void SetMaximumValue(std::int64_t v);
    std::int64_t Value() const { return value(); }
    void SetValue(std::int64_t v) { setValue(static_cast<int>(v)); }
    std::int64_t LineStep() const { return singleStep(); }
    void SetLineStep(std::int64_t v) { setSingleStep(static_cast<int>(v)); }
    std::int64_t PageStep() const { return pageStep(); }
    void SetPageStep(std::int64_t v) { setPageStep(static_cast<int>(v)); }
    bool AllowLiveScrolling() const { return hasTracking(); }
    void SetAllowLiveScrolling(bool v) { setTracking(v); }

signals:
    void Opening();
    void ValueChanged();

protected:
    void RaiseOpening() override { emit Opening(); }
};

} // namespace Platform
