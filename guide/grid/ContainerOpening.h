#pragma once
// A container that does its own opening work opens its controls first, in
// creation order, as the framework's container does before raising Opening.

#include "platform/forms/DesktopControl.h"

#include <QWidget>

namespace GuideGrid {

inline void OpenChildControls(QWidget* container)
{
    for (QObject* child : container->children()) {
        if (Platform::DesktopControl* control = Platform::AsControl(child)) {
            control->Open();
        }
    }
}

} // namespace GuideGrid
