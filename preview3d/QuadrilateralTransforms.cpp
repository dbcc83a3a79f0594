// Moves and reshapes of a perspective quadrilateral, all in place.
#include "engine/PointVector.h"
#include "engine/StraightLine.h"
#include "platform/Errors.h"
#include "preview3d/Quadrilateral.h"

#include <cmath>

namespace PhysicalPreview {

using Q = PerspectiveQuadrilateral;

void Q::Translate(double dx, double dy)
{
    for (QPointF& p : mPoints) {
        p.setX(p.x() + dx);
        p.setY(p.y() + dy);
    }
}

void Q::Translate(const QPointF& offset)
{
    Translate(offset.x(), offset.y());
}

// Turns each corner in polar form, counter-clockwise on screen for a positive angle in radians:
// with the centre at (0,0), a quarter turn takes (10,0) to (0,-10), which is upward.
void Q::Rotate(double angle, const QPointF& centre)
{
    // The centre is copied first because it may be a reference to one of the corners, as the
    // accessors return, and would then change during the loop.
    const double cx = centre.x();
    const double cy = centre.y();
    for (QPointF& p : mPoints) {
        const double dx = p.x() - cx;
        const double dy = p.y() - cy;
        const double r = std::sqrt(dx * dx + dy * dy);
        if (r == 0) {
            continue;
        }
        const double theta = std::atan2(-dy, dx);
        p.setX(cx + r * std::cos(theta + angle));
        p.setY(cy - r * std::sin(theta + angle));
    }
}

void Q::Rotate(double angle)
{
    Rotate(angle, AnchorPoint(Anchor));
}

void Q::RotateAnchor(double angle, std::int64_t anchor)
{
    Rotate(angle, AnchorPoint(anchor));
}

void Q::RotateCorner(double angle, std::int64_t corner)
{
    Rotate(angle, AnchorPoint(AnchorFromCorner(corner)));
}

void Q::RotateDegrees(double degrees)
{
    Rotate(Radians(degrees));
}

void Q::RotateDegreesAnchor(double degrees, std::int64_t anchor)
{
    RotateAnchor(Radians(degrees), anchor);
}

void Q::RotateDegreesCorner(double degrees, std::int64_t corner)
{
    RotateCorner(Radians(degrees), corner);
}

void Q::RotateDegrees(double degrees, const QPointF& centre)
{
    Rotate(Radians(degrees), centre);
}

// Scales about the picture's origin, so the shape also moves unless a caller such as ScaleAnchor
// shifts it back. A factor that is not a number leaves its axis alone, just as 1 does.
void Q::ScaleRaw(double xFactor, double yFactor)
{
    if (xFactor != 1 && !std::isnan(xFactor)) {
        for (QPointF& p : mPoints) {
            p.setX(p.x() * xFactor);
        }
    }
    if (yFactor != 1 && !std::isnan(yFactor)) {
        for (QPointF& p : mPoints) {
            p.setY(p.y() * yFactor);
        }
    }
}

// Measures the anchor before and after scaling and moves the shape by the difference. An anchor at
// (10,20) scaled by 2 lands on (20,40), so everything shifts by (-10,-20). An unknown anchor
// raises before any corner has changed.
void Q::ScaleAnchor(double xFactor, double yFactor, std::int64_t anchor)
{
    const QPointF before = AnchorPoint(anchor);
    ScaleRaw(xFactor, yFactor);
    const QPointF after = AnchorPoint(anchor);
    Translate(before.x() - after.x(), before.y() - after.y());
}

void Q::Scale(double factor)
{
    ScaleAnchor(factor, factor, Anchor);
}

void Q::ScaleAnchor(double factor, std::int64_t anchor)
{
    ScaleAnchor(factor, factor, anchor);
}

void Q::Scale(double xFactor, double yFactor)
{
    ScaleAnchor(xFactor, yFactor, Anchor);
}

void Q::ScaleCorner(double xFactor, double yFactor, std::int64_t corner)
{
    ScaleAnchor(xFactor, yFactor, AnchorFromCorner(corner));
}

void Q::ScaleCorner(double factor, std::int64_t corner)
{
    ScaleCorner(factor, factor, corner);
}

void Q::ShiftPoints(std::int64_t count)
{
    // The second modulo brings negative counts into 0 to 3: -1 becomes 3, which makes the old
    // bottom left the new top left.
    const std::int64_t s = ((count % 4) + 4) % 4;
    if (s == 0) {
        return;
    }
    // A separate array is needed because writing in place would overwrite corners still to be
    // read. Anchor keeps its value, so a corner anchor names a different point afterwards.
    std::array<QPointF, 4> shifted;
    for (std::int64_t i = 0; i < 4; ++i) {
        shifted[std::size_t(i)] = mPoints[std::size_t((s + i) % 4)];
    }
    mPoints = shifted;
}

void Q::PerspectiveScale(double xFactor, double yFactor)
{
    PerspectiveScaleAnchor(xFactor, yFactor, Anchor);
}

void Q::PerspectiveScaleAnchor(double xFactor, double yFactor, std::int64_t anchor)
{
    if (anchor >= 0 && anchor <= 3) {
        PerspectiveScaleCorner(xFactor, yFactor, AnchorToCorner(anchor));
        return;
    }
    // Anchors other than corners cannot be held still while the edges are scaled, so the shape is
    // scaled from corner 0 and then moved until the anchor is back where it was.
    const QPointF before = AnchorPoint(anchor);
    PerspectiveScaleCorner(xFactor, yFactor, 0);
    const QPointF after = AnchorPoint(anchor);
    Translate(before.x() - after.x(), before.y() - after.y());
}

void Q::PerspectiveScaleCorner(double xFactor, double yFactor, std::int64_t corner)
{
    if (xFactor > 1 && yFactor > 1) {
        PerspectiveScaleEdges(xFactor, yFactor, corner, true);
    } else if (xFactor < 1 && yFactor < 1) {
        PerspectiveScaleEdges(xFactor, yFactor, corner, false);
    } else if (xFactor > 1) {
        // Mixed factors take two passes with the other axis held at 1, since one pass can only
        // enlarge or shrink. The second pass starts from the corners the first one left: 2 and 0.5
        // double x, then halve y.
        PerspectiveScaleEdges(xFactor, 1, corner, true);
        PerspectiveScaleEdges(1, yFactor, corner, false);
    } else {
        PerspectiveScaleEdges(1, yFactor, corner, true);
        PerspectiveScaleEdges(xFactor, 1, corner, false);
    }
}

namespace {

// f1 acts along the edges P0-P1 and P3-P2, f3 along P0-P3 and P1-P2.
void EdgeFactors(double xFactor, double yFactor, std::int64_t corner, double& f1, double& f3)
{
    // From an odd corner, the edge to the next corner is a vertical side: from 1 it runs top right
    // to bottom right. The factors therefore trade places. The double modulo handles negative
    // corners, so -1 counts as 3.
    const bool even = ((corner % 4) + 4) % 4 % 2 == 0;
    f1 = even ? xFactor : yFactor;
    f3 = even ? yFactor : xFactor;
}

Math::PointVector Scaled(const QPointF& from, const QPointF& to, double factor)
{
    Math::PointVector v(to.x() - from.x(), to.y() - from.y());
    v.Scale(factor);
    return v;
}

} // namespace

// Holds P0 still, moves its two neighbours along their edges and finds the far corner as the
// crossing of two lines. Shrinking (0,0), (100,0), (80,50), (20,50) from corner 0 by 0.5 on both
// axes gives neighbours (50,0) and (10,25) and far corner (50,25), where plain scaling would give
// (40,25).
void Q::PerspectiveScaleEdges(double xFactor, double yFactor, std::int64_t corner, bool enlarge)
{
    double f1 = 0;
    double f3 = 0;
    EdgeFactors(xFactor, yFactor, corner, f1, f3);
    // These are copies of the old corners; the lines below need them all, so the results are
    // written back only at the end.
    const Math::PointVector p0 = GetPoint(corner);
    const Math::PointVector p1 = GetPoint(corner + 1);
    const Math::PointVector p2 = GetPoint(corner + 2);
    const Math::PointVector p3 = GetPoint(corner + 3);
    const Math::PointVector n1 = p0 + Scaled(p0, p1, f1);
    const Math::PointVector n3 = p0 + Scaled(p0, p3, f3);
    // The far corner: enlarging keeps the far edges' directions; shrinking
    // scales the far edges by the same factors.
    const Math::StraightLine first(n1, enlarge ? n1 + (p2 - p1) : p3 + Scaled(p3, p2, f1));
    const Math::StraightLine second(n3, enlarge ? n3 + (p2 - p3) : p1 + Scaled(p1, p2, f3));
    const QPointF n2 = first.Intersection(second);
    GetPoint(corner + 1) = n1;
    GetPoint(corner + 2) = n2;
    GetPoint(corner + 3) = n3;
}

void Q::TargetSizeToAxisScale(const QSizeF& target, double& xFactor, double& yFactor) const
{
    QSizeF reference;
    if (PhysicalSize.width() > 0 && PhysicalSize.height() > 0) {
        reference = PhysicalSize;
    } else {
        const double e = AspectRatioEstimate();
        // Without a physical size, the reference is the smallest size of the estimated ratio that
        // covers the target, so one factor is 1 and the other at most 1. With ratio 2, a 300 x 100
        // target gives a 300 x 150 reference and factors 1 and about 0.67.
        if (target.width() / target.height() >= e) {
            reference = QSizeF(target.width(), target.width() / e);
        } else {
            reference = QSizeF(e * target.height(), target.height());
        }
    }
    // With a physical size the factors are a plain quotient, so the target must be in the same
    // unit as PhysicalSize.
    xFactor = target.width() / reference.width();
    yFactor = target.height() / reference.height();
}

void Q::PerspectiveScaleToSize(const QSizeF& target)
{
    PerspectiveScaleToSizeAnchor(target, Anchor);
}

void Q::PerspectiveScaleToSizeAnchor(const QSizeF& target, std::int64_t anchor)
{
    double x = 0;
    double y = 0;
    TargetSizeToAxisScale(target, x, y);
    PerspectiveScaleAnchor(x, y, anchor);
}

void Q::PerspectiveScaleToSizeCorner(const QSizeF& target, std::int64_t corner)
{
    double x = 0;
    double y = 0;
    TargetSizeToAxisScale(target, x, y);
    PerspectiveScaleCorner(x, y, corner);
}

void Q::SetBoundsCenter(const QPointF& point)
{
    const QPointF c = BoundsCenter();
    Translate(point.x() - c.x(), point.y() - c.y());
}

void Q::SetCentroid(const QPointF& point)
{
    const QPointF c = Centroid();
    Translate(point.x() - c.x(), point.y() - c.y());
}

void Q::SetVertexCentroid(const QPointF& point)
{
    const QPointF c = VertexCentroid();
    Translate(point.x() - c.x(), point.y() - c.y());
}

void Q::SetBounds(const QRectF& rect)
{
    const QRectF b = Bounds();
    // When the old and new extents are both 0 on an axis, the quotient is not a number and
    // ScaleRaw leaves that axis unscaled.
    ScaleAnchor(rect.width() / b.width(), rect.height() / b.height(), Anchors::BoundsCenter);
    SetBoundsCenter(QPointF(rect.left() + rect.width() / 2, rect.top() + rect.height() / 2));
}

} // namespace PhysicalPreview
