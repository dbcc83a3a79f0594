#pragma once
// A line across its bounds: horizontal when wider than high, else vertical.

#include "platform/forms/DesktopControl.h"

#include <QFrame>

namespace Platform {

class DesktopSeparator : public QFrame, public DesktopControl {
    Q_OBJECT
public:
    explicit DesktopSeparator(QWidget* parent = nullptr);

signals:
    void Opening();

protected:
    void RaiseOpening() override { emit Opening(); }
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace Platform
