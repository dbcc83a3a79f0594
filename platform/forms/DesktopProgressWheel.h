#pragma once
// An indeterminate progress indicator that spins while visible.

#include "platform/forms/DesktopControl.h"

#include <QTimer>
#include <QWidget>

namespace Platform {

class DesktopProgressWheel : public QWidget, public DesktopControl {
    Q_OBJECT
public:
    explicit DesktopProgressWheel(QWidget* parent = nullptr);

    // The step of the spin, 0 to 11.
    int Phase() const { return mPhase; }

signals:
    void Opening();

protected:
    void RaiseOpening() override { emit Opening(); }
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer mSpin;
    int mPhase = 0;
};

} // namespace Platform
