#pragma once
// A group of controls placed as one control. Its controls keep their own edge
// locks inside it; they open before the container itself.

#include "platform/forms/DesktopControl.h"

#include <QPointer>
#include <QWidget>
#include <vector>

namespace Platform {

class DesktopContainer : public QWidget, public DesktopControl {
    Q_OBJECT
public:
    explicit DesktopContainer(QWidget* parent = nullptr);

    void AddControl(DesktopControl* control);
    QObject* ControlObject(const QString& name, std::int64_t index = -1) const;
    template <class T>
    T* Control(const QString& name, std::int64_t index = -1) const
    {
        return dynamic_cast<T*>(ControlObject(name, index));
    }

signals:
    void Opening();

protected:
    void RaiseOpening() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<QPointer<QWidget>> mControls;
};

} // namespace Platform
