/*
 * Implements vector turning, scaling and measuring in place on the inherited x and y, plus
 * rectangle interpolation. Polar operations rest on Magnitude and Direction, and zero vectors are
 * singled out because they have no direction.
 */
#include "engine/PointVector.h"

#include "platform/AlmostEqual.h"

#include <cmath>

namespace Math {

bool PointVector::Equals(const QPointF& point) const
{
    return Platform::AlmostEqual(x(), point.x(), 1) && Platform::AlmostEqual(y(), point.y(), 1);
}

void PointVector::Rotate(double angle)
{
    // Length and angle are both read before setX, which would change them.
    const double m = Magnitude();
    const double d = Direction();
    setX(std::cos(d + angle) * m);
    setY(m * std::sin(d + angle));
}

void PointVector::RotateDeg(double degrees)
{
    static const double degreesToRadians = std::acos(-1.0) / 180;
    Rotate(degreesToRadians * degrees);
}

void PointVector::Scale(double factor)
{
    setX(x() * factor);
    setY(y() * factor);
}

void PointVector::Scale(double xFactor, double yFactor)
{
    setX(x() * xFactor);
    setY(y() * yFactor);
}

void PointVector::Scale(double xFactor, double yFactor, double angle)
{
    // Turning there and back makes xFactor act along the axis at minus angle: factors 2 and 1 with
    // a quarter turn take (0, 1) to (0, 2).
    Rotate(angle);
    Scale(xFactor, yFactor);
    Rotate(-angle);
}

double PointVector::Direction() const
{
    // The test also catches negative zeros, for which atan2 could give pi.
    return IsZero() ? 0 : std::atan2(y(), x());
}

void PointVector::SetDirection(double angle)
{
    if (IsZero()) {
        return;
    }
    const double m = Magnitude();
    setX(std::cos(angle) * m);
    setY(m * std::sin(angle));
}

double PointVector::DirectionDegrees() const
{
    static const double pi = std::acos(-1.0);
    return Direction() / pi * 180;
}

void PointVector::SetDirectionDegrees(double degrees)
{
    static const double pi = std::acos(-1.0);
    SetDirection(degrees / 180 * pi);
}

PointVector PointVector::DirectionUnitVector() const
{
    PointVector unit = Clone();
    unit.SetMagnitude(1.0);
    return unit;
}

void PointVector::SetDirectionUnitVector(const PointVector& unit)
{
    if (unit.IsZero()) {
        return;
    }
    PointVector w = unit.Clone();
    // The length of unit is not normalised: (0, 2) given to a vector of length 3 yields (0, 6).
    w.Scale(Magnitude());
    setX(w.x());
    setY(w.y());
}

double PointVector::Magnitude() const
{
    return std::sqrt(*this * *this);
}

void PointVector::SetMagnitude(double length)
{
    if (IsZero()) {
        return;
    }
    // Setting -10 on (3, 4), of length 5, scales by -2 to (-6, -8).
    Scale(length / Magnitude());
}

QRectF InterpolateTo(const QRectF& start, const QRectF& target, double fraction)
{
    const auto lerp = [fraction](double from, double to) { return from + (to - from) * fraction; };
    return QRectF(lerp(start.left(), target.left()), lerp(start.top(), target.top()),
                  lerp(start.width(), target.width()), lerp(start.height(), target.height()));
}

} // namespace Math
