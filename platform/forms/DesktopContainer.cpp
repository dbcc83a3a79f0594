#include "platform/forms/DesktopContainer.h"

namespace Platform {

DesktopContainer::DesktopContainer(QWidget* parent) : QWidget(parent), DesktopControl(this) {}

void DesktopContainer::AddControl(DesktopControl* control)
{
    QWidget* widget = AdoptControl(control, this);
    mControls.push_back(widget);
    widget->setVisible(control->Visible());
    if (IsOpen()) {
        control->Open();
    }
}

QObject* DesktopContainer::ControlObject(const QString& name, std::int64_t index) const
{
    for (const QPointer<QWidget>& widget : mControls) {
        DesktopControl* control = widget ? AsControl(widget) : nullptr;
        if (control && control->Name().compare(name, Qt::CaseInsensitive) == 0 && control->Index() == index) {
            return widget;
        }
    }
    return nullptr;
}

void DesktopContainer::RaiseOpening()
{
    for (std::size_t i = 0; i < mControls.size(); ++i) {
        if (DesktopControl* control = mControls[i] ? AsControl(mControls[i]) : nullptr) {
            control->Open();
        }
    }
    emit Opening();
}

void DesktopContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ApplyChildLocks(this);
}

} // namespace Platform
