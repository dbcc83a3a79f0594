/*
 * Builds lines from a slope, from coefficients or from two points, and answers where they run and
 * how two of them relate. Constructors without explicit coefficients scale them so that by is -1,
 * or ax is -1 for a vertical line. Since ax, by and c are public and can change later, the
 * calculations check again through RequireLine before dividing. Intersection relies on
 * CoincidentTo and ParallelTo to rule out pairs without a single crossing before it solves.
 */
#include "engine/StraightLine.h"

#include "platform/AlmostEqual.h"
#include "platform/Errors.h"

#include <cmath>
#include <vector>

namespace Math {

namespace {

bool IsZero(double v)
{
    return v == 0;
}
bool IsNonZero(double v)
{
    // NaN fails both comparisons, so it is neither zero nor non-zero here; v != 0 would count it
    // as non-zero.
    return v < 0 || v > 0;
}

[[noreturn]] void Fail(const char* message)
{
    throw Platform::InvalidArgumentException(QString::fromLatin1(message));
}

} // namespace

StraightLine::StraightLine() : StraightLine(0.0, 0.0) {}

StraightLine::StraightLine(double slope, double intercept)
{
    // Either sign of infinity gives -x + intercept = 0, so intercept is then a position on the x
    // axis.
    if (std::isinf(slope)) {
        ax = -1;
        by = 0;
    } else {
        ax = slope;
        by = -1;
    }
    c = intercept;
}

StraightLine::StraightLine(double ax_, double by_, double c_) : ax(ax_), by(by_), c(c_)
{
    if (IsZero(ax) && IsZero(by)) {
        Fail("Linear equation coefficients do not represent a line.");
    }
}

StraightLine::StraightLine(double x1, double y1, double x2, double y2)
{
    if (x1 == x2 && y1 == y2) {
        Fail("Cannot create a line from two identical points.");
    }
    // Equal x values would make the slope divide by zero. Otherwise (1, 2) and (3, 6) give slope 2
    // and intercept 2 - 1 * 2 = 0.
    if (x1 == x2) {
        *this = StraightLine(-1.0, 0.0, x1);
    } else {
        const double slope = (y2 - y1) / (x2 - x1);
        *this = StraightLine(slope, y1 - x1 * slope);
    }
}

StraightLine::StraightLine(const QPointF& first, const QPointF& second)
    : StraightLine(first.x(), first.y(), second.x(), second.y())
{
}

StraightLine StraightLine::Clone() const
{
    return StraightLine(ax, by, c);
}

bool StraightLine::IsLine() const
{
    return IsNonZero(ax) || IsNonZero(by);
}

bool StraightLine::IsHorizontal() const
{
    return IsZero(ax) && IsNonZero(by);
}

bool StraightLine::IsVertical() const
{
    return IsNonZero(ax) && IsZero(by);
}

void StraightLine::RequireLine() const
{
    if (!IsLine()) {
        Fail("Linear equation coefficients do not represent a line.");
    }
}

double StraightLine::x(double y) const
{
    RequireLine();
    // On a horizontal line ax is zero, so the division gives an infinity or NaN rather than
    // raising.
    return (-(y * by) - c) / ax;
}

double StraightLine::y(double x) const
{
    RequireLine();
    return (-(x * ax) - c) / by;
}

bool StraightLine::ParallelTo(const StraightLine& other) const
{
    RequireLine();
    other.RequireLine();
    // Vertical lines can have slopes of opposite infinite sign, depending on the sign of ax, so
    // their slopes are not compared.
    if (IsVertical() && other.IsVertical()) {
        return true;
    }
    return Platform::AlmostEqual(Slope(), other.Slope(), 1);
}

bool StraightLine::OrthogonalTo(const StraightLine& other) const
{
    RequireLine();
    other.RequireLine();
    // Here the slopes would multiply zero by infinity, which is NaN and not -1.
    if ((IsHorizontal() && other.IsVertical()) || (IsVertical() && other.IsHorizontal())) {
        return true;
    }
    return Platform::AlmostEqual(Slope() * other.Slope(), -1.0, 1);
}

// Two equations describe one line when their coefficients are proportional: (2, -1, 3) and (4, -2,
// 6) give the ratio 0.5 three times. Zeros must stand in the same places, and are then left out of
// the ratios.
bool StraightLine::CoincidentTo(const StraightLine& other) const
{
    RequireLine();
    other.RequireLine();
    const double mine[] = {ax, by, c};
    const double theirs[] = {other.ax, other.by, other.c};
    std::vector<double> ratios;
    for (int i = 0; i < 3; ++i) {
        if (IsZero(mine[i]) != IsZero(theirs[i])) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (IsNonZero(mine[i])) {
            ratios.push_back(mine[i] / theirs[i]);
        }
    }
    switch (ratios.size()) {
    // A single non-zero coefficient means both lines are the same axis, whatever the factor.
    case 1: return true;
    case 2: return Platform::AlmostEqual(ratios[0], ratios[1], 1);
    case 3: return Platform::AlmostEqual(ratios[0], ratios[1], 1) && Platform::AlmostEqual(ratios[1], ratios[2], 1);
    default: return false;
    }
}

QPointF StraightLine::Intersection(const StraightLine& other) const
{
    // Tested before ParallelTo, which also holds for coincident lines and would give the other
    // message.
    if (CoincidentTo(other)) {
        Fail("Coincident lines do not intersect.");
    }
    if (ParallelTo(other)) {
        Fail("Parallel lines do not intersect.");
    }
    double px = 0;
    double py = 0;
    if (IsVertical()) {
        px = XIntercept();
        py = other.y(px);
    } else if (other.IsVertical()) {
        px = other.XIntercept();
        py = y(px);
    } else {
        // Neither line is vertical here, so b1 and b2 can be divided by. For y = x and y = -x + 2,
        // px is (-2 - 0) / (-1 - 1) = 1 and py is 1.
        const double a1 = ax, b1 = by, c1 = c;
        const double a2 = other.ax, b2 = other.by, c2 = other.c;
        px = (c2 / b2 - c1 / b1) / (a1 / b1 - a2 / b2);
        py = (-(a1 * px) - c1) / b1;
    }
    if (!std::isfinite(px) || !std::isfinite(py)) {
        Fail("Unable to solve for intersection.");
    }
    return QPointF(px, py);
}

} // namespace Math
