#pragma once
// A pair of small arrows stacked beside a field: a press on the upper half
// raises UpPressed, on the lower half DownPressed. Holding an arrow down
// repeats the press at the style's auto-repeat rate.

#include "platform/forms/DesktopControl.h"

#include <QWidget>

class QTimer;

namespace Platform {

class DesktopUpDownArrows : public QWidget, public DesktopControl {
    Q_OBJECT
public:
    explicit DesktopUpDownArrows(QWidget* parent = nullptr);

signals:
    void Opening();
    void UpPressed();
    void DownPressed();

protected:
    void RaiseOpening() override { emit Opening(); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Part { None, Up, Down };
    void RaisePress();
    Part mPressed = Part::None;
    QTimer* mRepeat;
};

} // namespace Platform
