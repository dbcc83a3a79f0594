#pragma once
// A group of controls placed as one control. Its controls keep their own edge
// locks inside it; they open before the container itself.

#include "platform/forms/DesktopControlGroup.h"

namespace Platform {

class DesktopContainer : public DesktopControlGroup {
    Q_OBJECT
public:
    explicit DesktopContainer(QWidget* parent = nullptr);

    void AddControl(DesktopControl* control);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace Platform
