// Measures and shape tests of a perspective quadrilateral.
#include "engine/PointVector.h"
#include "platform/AlmostEqual.h"
#include "platform/Errors.h"
#include "preview3d/Quadrilateral.h"

#include <algorithm>
#include <cmath>

namespace PhysicalPreview {

using Q = PerspectiveQuadrilateral;

namespace {

double Distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

} // namespace

// Half the absolute value of a determinant, so the order of the corners does not matter and three
// points on one line give 0, up to rounding.
double Q::TriangleArea(double x1, double y1, double x2, double y2, double x3, double y3)
{
    return 0.5 * std::fabs(x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
}

double Q::TriangleArea(const QPointF& a, const QPointF& b, const QPointF& c)
{
    return TriangleArea(a.x(), a.y(), b.x(), b.y(), c.x(), c.y());
}

QPointF Q::TriangleCentroid(double x1, double y1, double x2, double y2, double x3, double y3)
{
    return {(x1 + x2 + x3) / 3, (y1 + y2 + y3) / 3};
}

QPointF Q::TriangleCentroid(const QPointF& a, const QPointF& b, const QPointF& c)
{
    return TriangleCentroid(a.x(), a.y(), b.x(), b.y(), c.x(), c.y());
}

// Shoelace sum over the edges, halved: a 4 x 3 rectangle at the origin adds 0, 12, 12 and 0, so 24
// becomes 12. The absolute value drops the sign that the direction of travel gives. Where edges
// cross, the parts count against each other, so a symmetric bow tie measures 0.
double Q::PolygonArea(const QVector<QPointF>& points)
{
    const qsizetype n = points.size();
    if (n < 3) {
        return 0;
    }
    double sum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& a = points[i];
        // The modulo pairs the last point with the first, so callers need not repeat it to close
        // the outline.
        const QPointF& b = points[(i + 1) % n];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return std::fabs(sum) * 0.5;
}

double Q::Area() const
{
    return PolygonArea({mPoints[0], mPoints[1], mPoints[2], mPoints[3]});
}

// Splits the shape along the diagonal from corner 0 to corner 2 and weights each triangle's
// centroid by its area. This needs a diagonal inside the shape and a total area above 0; two flat
// triangles would divide 0 by 0.
QPointF Q::Centroid() const
{
    const double a1 = TriangleArea(mPoints[0], mPoints[1], mPoints[2]);
    const double a2 = TriangleArea(mPoints[0], mPoints[2], mPoints[3]);
    const QPointF c1 = TriangleCentroid(mPoints[0], mPoints[1], mPoints[2]);
    const QPointF c2 = TriangleCentroid(mPoints[0], mPoints[2], mPoints[3]);
    return {(c1.x() * a1 + c2.x() * a2) / (a1 + a2), (c1.y() * a1 + c2.y() * a2) / (a1 + a2)};
}

// Plain mean of the corners, which perspective sets apart from Centroid: for (0,0), (4,0), (3,2),
// (1,2) its y is 1, while Centroid gives about 0.89, nearer the longer edge.
QPointF Q::VertexCentroid() const
{
    return {(mPoints[0].x() + mPoints[1].x() + mPoints[2].x() + mPoints[3].x()) * 0.25,
            (mPoints[0].y() + mPoints[1].y() + mPoints[2].y() + mPoints[3].y()) * 0.25};
}

// Sorting each axis separately finds the extremes whichever corners hold them, so width and height
// never come out negative, even for a turned or mirrored shape.
QRectF Q::Bounds() const
{
    double xs[4];
    double ys[4];
    for (int i = 0; i < 4; ++i) {
        xs[i] = mPoints[i].x();
        ys[i] = mPoints[i].y();
    }
    std::sort(xs, xs + 4);
    std::sort(ys, ys + 4);
    return {xs[0], ys[0], xs[3] - xs[0], ys[3] - ys[0]};
}

QPointF Q::BoundsCenter() const
{
    const QRectF b = Bounds();
    return {b.left() + b.width() / 2, b.top() + b.height() / 2};
}

Math::PointVector Q::BimedianHorizontal() const
{
    const QPointF l = LeftMiddle();
    const QPointF r = RightMiddle();
    return {r.x() - l.x(), r.y() - l.y()};
}

Math::PointVector Q::BimedianVertical() const
{
    const QPointF t = TopMiddle();
    const QPointF b = BottomMiddle();
    return {t.x() - b.x(), t.y() - b.y()};
}

double Q::BimedianHorizontalRotationEstimate() const
{
    const Math::PointVector h = BimedianHorizontal();
    // Y is negated because picture y runs downward; a counter-clockwise turn on screen is then
    // positive, as in Rotate.
    return std::atan2(-h.Y(), h.X());
}

double Q::BimedianVerticalRotationEstimate() const
{
    const Math::PointVector v = BimedianVertical();
    // This bimedian runs from bottom to top, so an upright shape gives a quarter turn; subtracting
    // that makes upright read 0, as in the horizontal estimate.
    return std::atan2(-v.Y(), v.X()) - Pi() * 0.5;
}

double Q::BimedianRotationEstimate() const
{
    return (BimedianHorizontalRotationEstimate() + BimedianVerticalRotationEstimate()) * 0.5;
}

double Q::AspectRatioEstimate() const
{
    if (PhysicalSize.width() * PhysicalSize.height() != 0 && PhysicalSize.width() > 0 && PhysicalSize.height() > 0) {
        return PhysicalSize.width() / PhysicalSize.height();
    }
    // Without a usable physical size, the longer edge of each opposite pair stands for its
    // direction, as perspective shortens the farther one: 200 and 180 across with 100 and 90 down
    // give 2.
    const double horizontal = std::max(Distance(mPoints[0], mPoints[1]), Distance(mPoints[3], mPoints[2]));
    const double vertical = std::max(Distance(mPoints[0], mPoints[3]), Distance(mPoints[1], mPoints[2]));
    return horizontal / vertical;
}

QPointF Q::AnchorPoint() const
{
    return AnchorPoint(Anchor);
}

QPointF Q::AnchorPoint(std::int64_t anchor) const
{
    switch (anchor) {
    case Anchors::TopLeft:
    case Anchors::TopRight:
    case Anchors::BottomRight:
    // Corner anchors share their numbers with the corners, so the value serves directly as the
    // index.
    case Anchors::BottomLeft: return mPoints[std::size_t(anchor)];
    case Anchors::BoundsCenter: return BoundsCenter();
    case Anchors::VertexCentroid: return VertexCentroid();
    case Anchors::Centroid: return Centroid();
    default: throw Platform::InvalidArgumentException(QStringLiteral("Invalid anchor enumeration."));
    }
}

std::int64_t Q::ParallelSidePairs() const
{
    const QPointF& tl = mPoints[0];
    const QPointF& tr = mPoints[1];
    const QPointF& br = mPoints[2];
    const QPointF& bl = mPoints[3];
    // An edge of zero length has no direction, yet atan2 would report 0 for it and could match a
    // level edge. Coinciding corners therefore count as no parallel pair.
    if (Distance(tl, tr) == 0 || Distance(tl, br) == 0 || Distance(tl, bl) == 0 || Distance(tr, br) == 0 ||
        Distance(tr, bl) == 0 || Distance(br, bl) == 0) {
        return 0;
    }
    const auto angle = [](const QPointF& from, const QPointF& to) {
        return std::atan2(to.y() - from.y(), to.x() - from.x());
    };
    std::int64_t pairs = 0;
    // Both edges are followed from left to right, and the other pair from top to bottom; opposite
    // travel would put parallel edges half a turn apart.
    if (Platform::AlmostEqual(angle(tl, tr), angle(bl, br))) {
        ++pairs;
    }
    if (Platform::AlmostEqual(angle(tr, br), angle(tl, bl))) {
        ++pairs;
    }
    return pairs;
}

bool Q::IsTrapezoid() const
{
    return ParallelSidePairs() > 0;
}

bool Q::IsProperTrapezoid() const
{
    return ParallelSidePairs() == 1;
}

bool Q::IsParallelogram() const
{
    const double s01 = Distance(mPoints[0], mPoints[1]);
    const double s12 = Distance(mPoints[1], mPoints[2]);
    const double s23 = Distance(mPoints[2], mPoints[3]);
    const double s30 = Distance(mPoints[3], mPoints[0]);
    return s01 > 0 && Platform::AlmostEqual(s01, s23) && s12 > 0 && Platform::AlmostEqual(s12, s30);
}

bool Q::IsAxisAlignedRectangle() const
{
    const QPointF& tl = mPoints[0];
    const QPointF& tr = mPoints[1];
    const QPointF& br = mPoints[2];
    const QPointF& bl = mPoints[3];
    // Coordinates are compared exactly, so rounding left by a rotation can be enough to fail the
    // test.
    const bool upright = tl.y() == tr.y() && tr.x() == br.x();
    const bool turned = tl.x() == tr.x() && tr.y() == br.y();
    if (!upright && !turned) {
        return false;
    }
    const Math::PointVector a(tr.x() - tl.x(), tr.y() - tl.y());
    const Math::PointVector b(br.x() - tr.x(), br.y() - tr.y());
    const Math::PointVector c(bl.x() - br.x(), bl.y() - br.y());
    const Math::PointVector d(tl.x() - bl.x(), tl.y() - bl.y());
    if (!(a.Magnitude() > 0) || !(b.Magnitude() > 0)) {
        return false;
    }
    // Opposite edges run in opposite directions around the outline and must cancel. This ties down
    // the bottom left corner, which the tests above do not look at.
    return (a + c).IsZero() && (b + d).IsZero();
}

void Q::AxisAlignedRect(QRectF& rect, std::int64_t& angle, bool clockwise) const
{
    const auto refuse = [] {
        throw Platform::InvalidArgumentException(
            QStringLiteral("Quadrilateral does not represent a valid axis-aligned rectangle."));
    };
    if (!IsAxisAlignedRectangle()) {
        refuse();
    }
    const QPointF& tl = mPoints[0];
    const QPointF& tr = mPoints[1];
    std::int64_t result = 0;
    if (tl.y() == tr.y() && tr.x() > tl.x()) {
        result = 0;
    } else if (tl.y() == tr.y() && tr.x() < tl.x()) {
        result = 180;
    } else if (tl.x() == tr.x() && tr.y() < tl.y()) {
        result = clockwise ? 270 : 90;
    } else if (tl.x() == tr.x() && tr.y() > tl.y()) {
        result = clockwise ? 90 : 270;
    } else {
        refuse();
    }
    // Describes the rectangle before turning: corner 0 is the origin and edge 0-1 the width, even
    // when that edge is vertical. Corners (10,50), (10,20), (30,20), (30,50) give width 30, height
    // 20 and angle 90, or 270 when counted clockwise.
    rect = QRectF(tl.x(), tl.y(), Distance(tl, tr), Distance(tr, mPoints[2]));
    angle = result;
}

QPainterPath Q::GraphicsPathValue(bool closed) const
{
    QPainterPath path;
    path.moveTo(mPoints[0]);
    path.lineTo(mPoints[1]);
    path.lineTo(mPoints[2]);
    path.lineTo(mPoints[3]);
    if (closed) {
        path.lineTo(mPoints[0]);
    }
    return path;
}

} // namespace PhysicalPreview
