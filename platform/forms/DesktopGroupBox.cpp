/*
 * Sets up a framed box that takes no focus itself.
 */
#include "platform/forms/DesktopGroupBox.h"

namespace Platform {

DesktopGroupBox::DesktopGroupBox(QWidget* parent) : QGroupBox(parent), DesktopControl(this)
{
    setFocusPolicy(Qt::NoFocus);
}

} // namespace Platform
