#pragma once
// A rectangle shape that may hold controls: a fill, a border of a given
// thickness drawn inside its bounds, and rounded corners whose corner size is
// the width and height of each corner's arc (a radius of half of it).

#include "platform/forms/DesktopContainer.h"

namespace Platform {

class DesktopRectangle : public DesktopContainer {
    Q_OBJECT
public:
    explicit DesktopRectangle(QWidget* parent = nullptr);

    ColorGroup BorderColor() const { return mBorderColor; }
    void SetBorderColor(const ColorGroup& color);
    double BorderThickness() const { return mBorderThickness; }
    void SetBorderThickness(double thickness);
    ColorGroup FillColor() const { return mFillColor; }
    void SetFillColor(const ColorGroup& color);
    double CornerSize() const { return mCornerSize; }
    void SetCornerSize(double size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorGroup mBorderColor{QColor(Qt::black)};
    double mBorderThickness = 1;
    ColorGroup mFillColor{QColor(Qt::white)};
    double mCornerSize = 0;
};

} // namespace Platform
