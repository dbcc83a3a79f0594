#include "platform/forms/DesktopCheckBox.h"

namespace Platform {

DesktopCheckBox::DesktopCheckBox(QWidget* parent) : QCheckBox(parent), DesktopControl(this)
{
    connect(this, &QCheckBox::stateChanged, this, &DesktopCheckBox::ValueChanged,
            Qt::DirectConnection);
}

DesktopCheckBox::VisualStates DesktopCheckBox::VisualState() const
{
    switch (checkState()) {
    case Qt::Checked:
        return VisualStates::Checked;
    case Qt::PartiallyChecked:
        return VisualStates::Indeterminate;
    default:
        return VisualStates::Unchecked;
    }
}

void DesktopCheckBox::SetVisualState(VisualStates state)
{
    if (state == VisualStates::Indeterminate) {
        setTristate(true);
        setCheckState(Qt::PartiallyChecked);
    } else {
        setCheckState(state == VisualStates::Checked ? Qt::Checked : Qt::Unchecked);
    }
}

} // namespace Platform
