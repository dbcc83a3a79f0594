#pragma once
// Plane vectors over the platform point, and linear interpolation of
// rectangles. Angles are in radians unless the name says degrees.

#include <QPointF>
#include <QRectF>

namespace Math {

class PointVector : public QPointF {
public:
    PointVector() = default;
    PointVector(double x, double y) : QPointF(x, y) {}
    // A point converts into a vector implicitly.
    PointVector(const QPointF& point) : QPointF(point) {}

    double X() const { return x(); }
    double Y() const { return y(); }

    PointVector Clone() const { return *this; }

    // Both components almost equal (one unit in the last place).
    bool Equals(const QPointF& point) const;

    PointVector operator+(const PointVector& other) const { return {x() + other.x(), y() + other.y()}; }
    PointVector operator-(const PointVector& other) const { return {x() - other.x(), y() - other.y()}; }
    // Dot product.
    double operator*(const PointVector& other) const { return x() * other.x() + y() * other.y(); }
    PointVector operator-() const { return {-x(), -y()}; }

    // Turns the vector through its polar form, towards the positive y axis.
    void Rotate(double angle);
    void RotateDeg(double degrees);
    void Scale(double factor);
    void Scale(double xFactor, double yFactor);
    // Scales along axes turned by minus the angle.
    void Scale(double xFactor, double yFactor, double angle);

    // Angle from the positive x axis, -pi to pi; 0 for a zero vector, whose
    // direction and length cannot be written.
    double Direction() const;
    void SetDirection(double angle);
    double DirectionDegrees() const;
    void SetDirectionDegrees(double degrees);

    // A new vector of length 1 in this direction ((0, 0) for a zero vector).
    PointVector DirectionUnitVector() const;
    // Takes unit's direction, scaling unit (taken to be of length 1) by this
    // vector's length; a zero unit changes nothing.
    void SetDirectionUnitVector(const PointVector& unit);

    bool IsZero() const { return x() == 0 && y() == 0; }

    double Magnitude() const;
    // A negative length reverses the vector.
    void SetMagnitude(double length);
};

// The rectangle a fraction of the way from start to target, each of left,
// top, width and height linear in the fraction (not limited to 0..1).
QRectF InterpolateTo(const QRectF& start, const QRectF& target, double fraction);

} // namespace Math
