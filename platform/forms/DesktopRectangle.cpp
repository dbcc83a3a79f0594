/*
 * Paints the fill over the whole bounds first and the border on top of it. Either is left out when
 * its colour is invalid; the setters turn negative sizes into 0 and ask for a repaint.
 */
#include "platform/forms/DesktopRectangle.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace Platform {

DesktopRectangle::DesktopRectangle(QWidget* parent) : DesktopContainer(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void DesktopRectangle::SetBorderColor(const ColorGroup& color)
{
    mBorderColor = color;
    update();
}

void DesktopRectangle::SetBorderThickness(double thickness)
{
    mBorderThickness = std::max(0.0, thickness);
    update();
}

void DesktopRectangle::SetFillColor(const ColorGroup& color)
{
    mFillColor = color;
    update();
}

void DesktopRectangle::SetCornerSize(double size)
{
    mCornerSize = std::max(0.0, size);
    update();
}

void DesktopRectangle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, mCornerSize > 0);
    const QRectF bounds(rect());
    const double radius = mCornerSize / 2;
    if (mFillColor.IsValid()) {
        QPainterPath fill;
        fill.addRoundedRect(bounds, radius, radius);
        painter.fillPath(fill, mFillColor.Value());
    }
    if (mBorderThickness > 0 && mBorderColor.IsValid()) {
        // The ring between the bounds and the bounds inset by the thickness.
        const double t = mBorderThickness;
        QPainterPath ring;
        // Odd-even filling leaves the inner shape open. For bounds of 100 x 40, thickness 3 and
        // corner size 16, the outer radius is 8 and the inner shape is 94 x 34 with radius 5, so
        // the ring stays equally thick round the corners.
        ring.setFillRule(Qt::OddEvenFill);
        ring.addRoundedRect(bounds, radius, radius);
        const QRectF inner = bounds.adjusted(t, t, -t, -t);
        // A thickness of half the smaller side or more leaves no inner shape, and the border
        // colour fills everything.
        if (inner.isValid()) {
            const double r = std::max(0.0, radius - t);
            ring.addRoundedRect(inner, r, r);
        }
        painter.fillPath(ring, mBorderColor.Value());
    }
}

} // namespace Platform
