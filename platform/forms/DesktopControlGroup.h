#pragma once
// A control that holds other controls: they are found by name and index
// among those still there, in the order they were added, and they open in
// that order before the group raises its own Opening.

#include "platform/forms/DesktopControl.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace Platform {

class DesktopControlGroup : public QWidget, public DesktopControl {
    Q_OBJECT
public:
    explicit DesktopControlGroup(QWidget* parent = nullptr);

    // The controls still there, in the order they were added.
    std::vector<DesktopControl*> Controls() const;
    QObject* ControlObject(const QString& name, std::int64_t index = -1) const;
    template <class T>
    T* Control(const QString& name, std::int64_t index = -1) const
    {
        return dynamic_cast<T*>(ControlObject(name, index));
    }

signals:
    void Opening();

protected:
    // Makes the control a child of holder (the group or a widget of its own),
    // shows it as its own visible flag says, and opens it at once when the
    // group is already open. Returns the control's widget.
    QWidget* Hold(DesktopControl* control, QWidget* holder);
    void RaiseOpening() override;

private:
    std::vector<QPointer<QWidget>> mControls;
};

} // namespace Platform
