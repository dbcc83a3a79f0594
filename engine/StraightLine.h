#pragma once
// An infinite straight line ax * x + by * y + c = 0. Operations that need a
// line raise Platform::InvalidArgumentException when ax and by are both zero.

#include <QPointF>

namespace Math {

class StraightLine {
public:
    // The line y = 0.
    StraightLine();
    // y = slope * x + intercept; an infinite slope gives the vertical line
    // x = intercept.
    StraightLine(double slope, double intercept);
    // General coefficients; raises when ax and by are both zero.
    StraightLine(double ax, double by, double c);
    // Through two points; raises when they are the same point.
    StraightLine(double x1, double y1, double x2, double y2);
    StraightLine(const QPointF& first, const QPointF& second);

    // A copy, checked like the general constructor.
    StraightLine Clone() const;

    bool IsLine() const;
    bool IsHorizontal() const;
    bool IsVertical() const;

    // Unchecked: a vertical line has an infinite slope, and so on.
    double Slope() const { return -ax / by; }
    void SetSlope(double slope) { ax = -(slope * by); }
    double XIntercept() const { return -c / ax; }
    void SetXIntercept(double value) { c = -(value * ax); }
    double YIntercept() const { return -c / by; }
    void SetYIntercept(double value) { c = -(value * by); }

    // The x at which the line reaches y, and the y of the line at x.
    double x(double y) const;
    double y(double x) const;

    bool ParallelTo(const StraightLine& other) const;
    bool OrthogonalTo(const StraightLine& other) const;
    bool CoincidentTo(const StraightLine& other) const;
    // Where the lines cross; raises for coincident or parallel lines and for a
    // crossing that is not finite.
    QPointF Intersection(const StraightLine& other) const;

    double ax = 0;
    double by = -1;
    double c = 0;

private:
    void RequireLine() const;
};

} // namespace Math
