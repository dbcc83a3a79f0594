#pragma once
// An oval filling its bounds, with a border of its own thickness and colour.
// Its colours are groups, resolved each time it draws.

#include "platform/forms/DesktopControl.h"

#include <QWidget>

namespace Platform {

class DesktopOval : public QWidget, public DesktopControl {
    Q_OBJECT
public:
    explicit DesktopOval(QWidget* parent = nullptr);

    ColorGroup FillColor() const { return mFill; }
    void SetFillColor(const ColorGroup& color);
    ColorGroup BorderColor() const { return mBorder; }
    void SetBorderColor(const ColorGroup& color);
    // Pixels; 0 draws no border.
    double BorderThickness() const { return mBorderThickness; }
    void SetBorderThickness(double v);

signals:
    void Opening();

protected:
    void RaiseOpening() override { emit Opening(); }
    void paintEvent(QPaintEvent* event) override;

private:
    ColorGroup mFill = ColorGroup(QColor(255, 255, 255));
    ColorGroup mBorder = ColorGroup(QColor(0, 0, 0));
    double mBorderThickness = 1;
};

} // namespace Platform
