/*
 * Keeps a group's children as QPointer entries in the order they were held and reaches them
 * through that list. Hold places, records, shows and, if need be, opens a child; RaiseOpening
 * opens the recorded children before it emits the group's own Opening.
 */
#include "platform/forms/DesktopControlGroup.h"

namespace Platform {

DesktopControlGroup::DesktopControlGroup(QWidget* parent) : QWidget(parent), DesktopControl(this) {}

std::vector<DesktopControl*> DesktopControlGroup::Controls() const
{
    std::vector<DesktopControl*> controls;
    for (const QPointer<QWidget>& widget : mControls) {
        // An entry turns null when its widget is deleted elsewhere, so such controls drop out of
        // the result while their empty entries stay in mControls.
        if (DesktopControl* control = widget ? AsControl(widget) : nullptr) {
            controls.push_back(control);
        }
    }
    return controls;
}

QObject* DesktopControlGroup::ControlObject(const QString& name, std::int64_t index) const
{
    for (DesktopControl* control : Controls()) {
        if (control->Name().compare(name, Qt::CaseInsensitive) == 0 && control->Index() == index) {
            return control->Widget();
        }
    }
    return nullptr;
}

QWidget* DesktopControlGroup::Hold(DesktopControl* control, QWidget* holder)
{
    QWidget* widget = AdoptControl(control, holder);
    mControls.push_back(widget);
    widget->setVisible(control->Visible());
    if (IsOpen()) {
        control->Open();
    }
    return widget;
}

void DesktopControlGroup::RaiseOpening()
{
    // By index: a control's Opening may add more controls.
    for (std::size_t i = 0; i < mControls.size(); ++i) {
        if (DesktopControl* control = mControls[i] ? AsControl(mControls[i]) : nullptr) {
            control->Open();
        }
    }
    emit Opening();
}

} // namespace Platform
