/*
 * Hands added controls to the group's Hold and, on a resize, repositions its child controls by
 * their locks.
 */
#include "platform/forms/DesktopContainer.h"

namespace Platform {

DesktopContainer::DesktopContainer(QWidget* parent) : DesktopControlGroup(parent) {}

void DesktopContainer::AddControl(DesktopControl* control)
{
    Hold(control, this);
}

void DesktopContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ApplyChildLocks(this);
}

} // namespace Platform
