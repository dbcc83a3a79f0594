/*
 * Tests a shape of four corners, kept as x and y pairs in the order top left, top right, bottom
 * right, bottom left, with an anchor and an optional physical size. Make builds it from eight
 * numbers, a test measures it or changes it in place, and ExpectCorners reads the eight numbers
 * back. The y axis points down, so a positive rotation looks counter-clockwise on screen. Refused
 * operations must raise their exact message and leave the shape as it was. The last test also
 * covers the free function that shrinks a shape to given areas.
 */
#include "engine/PointVector.h"
#include "platform/Errors.h"
#include "preview3d/Quadrilateral.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using PhysicalPreview::LimitQuadrilateralToArea;
using PhysicalPreview::PerspectiveQuadrilateral;
using Anchors = PerspectiveQuadrilateral::Anchors;

namespace {

using Corners = std::array<double, 8>;

PerspectiveQuadrilateral Make(const Corners& c)
{
    return PerspectiveQuadrilateral(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
}

// Corners are compared as x0, y0, x1, y1 and so on. The default tolerance absorbs rounding in the
// transforms; passing 0 demands equal values and is used where nothing should have been computed
// or moved.
void ExpectCorners(const PerspectiveQuadrilateral& q, const Corners& expected, double tolerance = 1e-6)
{
    const QVector<double> got = q.PointsArrayValue();
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(got[i], expected[std::size_t(i)], tolerance) << "coordinate " << i;
    }
}

// The expected exception type is a template argument. An exception of another type passes through
// and fails the test, so a matching message from the wrong type is not accepted.
template <typename E>
QString Refusal(const std::function<void()>& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("(nothing raised)");
}

const Corners Square{0, 0, 100, 0, 100, 100, 0, 100};
// No two sides of this shape are parallel: the top runs along (100, 10) and the bottom along (80,
// 10), the left along (10, 50) and the right along (-10, 50). On a parallelogram a perspective
// scale and a plain one could not be told apart.
const Corners Q{0, 0, 100, 10, 90, 60, 10, 50};

} // namespace

TEST(PerspectiveQuadrilateral, ConstructorsGiveCornersInOrder)
{
    PerspectiveQuadrilateral none;
    ExpectCorners(none, {0, 0, 0, 0, 0, 0, 0, 0}, 0);
    EXPECT_EQ(none.Anchor, Anchors::VertexCentroid);
    EXPECT_EQ(none.PhysicalSize, QSizeF(0, 0));

    // The rectangle is given as position and size, so the far corner is 10 + 30 = 40 and 20 + 40 =
    // 60. No extra pixel is added here.
    ExpectCorners(PerspectiveQuadrilateral(QRectF(10, 20, 30, 40)), {10, 20, 40, 20, 40, 60, 10, 60}, 0);
    const PerspectiveQuadrilateral eight(1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(eight.TopLeft(), QPointF(1, 2));
    EXPECT_EQ(eight.BottomLeft(), QPointF(7, 8));
    EXPECT_EQ(eight.PointsArrayValue(), (QVector<double>{1, 2, 3, 4, 5, 6, 7, 8}));

    // Three and five points lie on either side of the only accepted count.
    for (int n : {3, 5}) {
        const QVector<QPointF> points(n, QPointF(1, 1));
        EXPECT_EQ(Refusal<Platform::InvalidArgumentException>([&] { PerspectiveQuadrilateral q(points); }),
                  QStringLiteral("Quadrilateral requires four points."));
    }
}

// TopLeft and GetPoint return references into the shape, so writing through them changes it. Clone
// must copy the points, or the edits below would show in it too.
TEST(PerspectiveQuadrilateral, CornersAreHandedOutAndClonesShareNothing)
{
    PerspectiveQuadrilateral q = Make(Square);
    const auto clone = q.Clone();
    q.TopLeft().setX(-7);
    q.GetPoint(0).setY(-8);
    EXPECT_EQ(q.TopLeft(), QPointF(-7, -8));
    EXPECT_EQ(clone->TopLeft(), QPointF(0, 0));
    // Addresses are compared, not values, to show that both calls reach the same stored corner.
    // The index wraps around modulo four: -1 and 7 are corner 3, and 4 is corner 0.
    EXPECT_EQ(&q.GetPoint(-1), &q.BottomLeft());
    EXPECT_EQ(&q.GetPoint(4), &q.TopLeft());
    EXPECT_EQ(&q.GetPoint(7), &q.BottomLeft());
}

TEST(PerspectiveQuadrilateral, AnchorConversions)
{
    // Corner numbers run from 0 to 3 here and do not wrap around, unlike the index of GetPoint.
    for (std::int64_t corner : {4, -1}) {
        EXPECT_EQ(
            Refusal<Platform::InvalidArgumentException>([&] { PerspectiveQuadrilateral::AnchorFromCorner(corner); }),
            QStringLiteral("Invalid quadrilateral corner number."));
    }
    EXPECT_EQ(Refusal<Platform::InvalidArgumentException>([] { PerspectiveQuadrilateral::AnchorToCorner(100); }),
              QStringLiteral("Anchor point is not a quadrilateral corner."));
    // A number that names no anchor falls back to 101, the vertex centroid, instead of being
    // refused. This is the lenient path that also suits values read from stored data.
    for (std::int64_t v : {4, 99, 103, -1}) {
        EXPECT_EQ(PerspectiveQuadrilateral::AnchorFromInteger(v), 101) << v;
    }
    EXPECT_EQ(PerspectiveQuadrilateral::AnchorFromInteger(100), 100);
    EXPECT_DOUBLE_EQ(PerspectiveQuadrilateral::Degrees(PerspectiveQuadrilateral::Pi()), 180);
    EXPECT_DOUBLE_EQ(PerspectiveQuadrilateral::Radians(180), PerspectiveQuadrilateral::Pi());
}

TEST(PerspectiveQuadrilateral, DictionaryForm)
{
    const QJsonObject plain = PerspectiveQuadrilateral().ToDictionary();
    EXPECT_EQ(plain.value(QStringLiteral("Points")).toArray().size(), 8);
    EXPECT_EQ(plain.value(QStringLiteral("Anchor")).toInt(), 101);
    // The physical size is left out when both sides are zero. One side other than zero is enough
    // to have it written, as the next case shows.
    EXPECT_FALSE(plain.contains(QStringLiteral("PhysicalSize")));

    PerspectiveQuadrilateral sized;
    sized.PhysicalSize = QSizeF(0, 5);
    EXPECT_EQ(sized.ToDictionary().value(QStringLiteral("PhysicalSize")).toArray(), (QJsonArray{0, 5}));

    // The anchor is stored and written without a check, so 55 appears in the dictionary. Reading
    // it back turns it into 101, which means a round trip keeps the corners and the size but not
    // an unknown anchor.
    PerspectiveQuadrilateral odd(1, 2, 3, 4, 5, 6, 7, 8, QSizeF(0.05, 0.03), 55);
    EXPECT_EQ(odd.Anchor, 55);
    const QJsonObject written = odd.ToDictionary();
    EXPECT_EQ(written.value(QStringLiteral("Anchor")).toInt(), 55);
    // Goes through JSON text, not just the object in memory, so that fractions such as 0.05 must
    // also survive being written as digits.
    const QJsonObject reread = QJsonDocument::fromJson(QJsonDocument(written).toJson()).object();
    const auto back = PerspectiveQuadrilateral::FromDictionary(&reread);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->PointsArrayValue(), odd.PointsArrayValue());
    EXPECT_EQ(back->PhysicalSize, QSizeF(0.05, 0.03));
    EXPECT_EQ(back->Anchor, 101);

    struct Case {
        const char* json;
        bool read;
        Corners corners;
        QSizeF size;
        std::int64_t anchor;
    };
    // Short arrays are filled up with zeros and extra entries are ignored, for the points as well
    // as the size: [50] becomes (50, 0). Only a "Points" entry that is missing or is not an array
    // makes the reading fail; an empty array gives four corners at the origin.
    const Case cases[] = {
        {R"({"Points":[1,2,3]})", true, {1, 2, 3, 0, 0, 0, 0, 0}, {0, 0}, 101},
        {R"({"Points":[1,2,3,4,5,6,7,8,9,10]})", true, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0}, 101},
        {R"({"Points":[],"PhysicalSize":[50],"Anchor":102})", true, {}, {50, 0}, 102},
        {R"({"Anchor":101})", false, {}, {}, 0},
        {R"({"Points":7})", false, {}, {}, 0},
        {R"({"Points":"1,2"})", false, {}, {}, 0},
    };
    for (const Case& c : cases) {
        const QJsonObject d = QJsonDocument::fromJson(c.json).object();
        const auto q = PerspectiveQuadrilateral::FromDictionary(&d);
        ASSERT_EQ(bool(q), c.read) << c.json;
        if (q) {
            ExpectCorners(*q, c.corners, 0);
            EXPECT_EQ(q->PhysicalSize, c.size) << c.json;
            EXPECT_EQ(q->Anchor, c.anchor) << c.json;
        }
    }
    EXPECT_FALSE(PerspectiveQuadrilateral::FromDictionary(nullptr));
}

// The rectangle is 100 by 50, so its centres coincide and its measures can be checked by hand. The
// trapezoid then separates values that are equal on a rectangle.
TEST(QuadrilateralMeasures, UprightRectangleAndTrapezoid)
{
    PerspectiveQuadrilateral r = Make({10, 20, 110, 20, 110, 70, 10, 70});
    EXPECT_DOUBLE_EQ(r.Area(), 5000);
    EXPECT_EQ(r.Bounds(), QRectF(10, 20, 100, 50));
    EXPECT_EQ(r.BoundsCenter(), QPointF(60, 45));
    EXPECT_EQ(r.Centroid(), QPointF(60, 45));
    EXPECT_EQ(r.VertexCentroid(), QPointF(60, 45));
    EXPECT_DOUBLE_EQ(r.AspectRatioEstimate(), 2);
    EXPECT_EQ(r.BimedianHorizontal(), QPointF(100, 0));
    // The vertical bimedian runs from the middle of the bottom side, (60, 70), to the middle of
    // the top side, (60, 20), which makes it negative with y pointing down. The horizontal one
    // runs from left to right.
    EXPECT_EQ(r.BimedianVertical(), QPointF(0, -50));
    EXPECT_DOUBLE_EQ(r.BimedianRotationEstimate(), 0);
    EXPECT_TRUE(r.IsAxisAlignedRectangle());
    EXPECT_TRUE(r.IsParallelogram());
    EXPECT_FALSE(r.IsProperTrapezoid());
    EXPECT_EQ(r.ParallelSidePairs(), 2);
    for (bool clockwise : {false, true}) {
        QRectF rect;
        std::int64_t angle = -1;
        r.AxisAlignedRect(rect, angle, clockwise);
        EXPECT_EQ(rect, QRectF(10, 20, 100, 50));
        EXPECT_EQ(angle, 0);
    }
    // A physical size takes precedence over the corners: 30 / 60 = 0.5. If one of its sides is
    // zero it is ignored, and the ratio returns to 100 / 50 = 2.
    r.PhysicalSize = QSizeF(30, 60);
    EXPECT_DOUBLE_EQ(r.AspectRatioEstimate(), 0.5);
    r.PhysicalSize = QSizeF(30, 0);
    EXPECT_DOUBLE_EQ(r.AspectRatioEstimate(), 2);

    const PerspectiveQuadrilateral t = Make({0, 0, 100, 0, 80, 50, 20, 50});
    EXPECT_DOUBLE_EQ(t.Area(), 4000);
    EXPECT_DOUBLE_EQ(t.Centroid().x(), 50);
    // The centre of the area lies nearer the longer side: 50 / 3 * (100 + 2 * 60) / (100 + 60) =
    // 22.917. The mean of the corners ignores the side lengths and gives 25.
    EXPECT_NEAR(t.Centroid().y(), 22.916666666666, 1e-9);
    EXPECT_EQ(t.VertexCentroid(), QPointF(50, 25));
    EXPECT_EQ(t.ParallelSidePairs(), 1);
    EXPECT_TRUE(t.IsProperTrapezoid());
    EXPECT_FALSE(t.IsParallelogram());
    EXPECT_FALSE(t.IsAxisAlignedRectangle());
    // The estimate uses the top side, 100, and a slanted side, the root of 20² + 50² = 2900.
    // Neither the mean width of 80 nor the height of 50 enters into it.
    EXPECT_NEAR(t.AspectRatioEstimate(), 100 / std::sqrt(2900.0), 1e-12);
}

TEST(QuadrilateralMeasures, AxisAlignedRectAndItsRefusal)
{
    // The first corner is at the bottom left and the first side goes up. The bounds are 50 wide
    // and 100 high, but in the shape's own direction it is 100 wide and 50 high.
    const PerspectiveQuadrilateral turned = Make({10, 110, 10, 10, 60, 10, 60, 110});
    EXPECT_TRUE(turned.IsAxisAlignedRectangle());
    EXPECT_EQ(turned.Bounds(), QRectF(10, 10, 50, 100));
    QRectF rect;
    std::int64_t angle = 0;
    turned.AxisAlignedRect(rect, angle, false);
    // The rectangle starts at the first corner and has the size before turning; the angle tells
    // how to turn it. Counter-clockwise that is 90 degrees, and clockwise the same position is
    // 270.
    EXPECT_EQ(rect, QRectF(10, 110, 100, 50));
    EXPECT_EQ(angle, 90);
    turned.AxisAlignedRect(rect, angle, true);
    EXPECT_EQ(angle, 270);

    // A difference of one millionth in one corner is enough to lose the property, so a shape that
    // has gone through a rotation may fail this test.
    const PerspectiveQuadrilateral off = Make({10, 20, 110, 20.000001, 110, 70, 10, 70});
    EXPECT_FALSE(off.IsAxisAlignedRectangle());
    QRectF untouched(1, 2, 3, 4);
    std::int64_t kept = 7;
    // The refusal comes before either output argument is written, so a caller's earlier values
    // remain.
    EXPECT_EQ(Refusal<Platform::InvalidArgumentException>([&] { off.AxisAlignedRect(untouched, kept, false); }),
              QStringLiteral("Quadrilateral does not represent a valid axis-aligned rectangle."));
    EXPECT_EQ(untouched, QRectF(1, 2, 3, 4));
    EXPECT_EQ(kept, 7);
}

TEST(QuadrilateralMeasures, RotationEstimatesAndOddShapes)
{
    struct Case {
        double degrees;
        double horizontal;
        double vertical;
        double combined;
    };
    // The combined estimate is the plain mean of the two. At 100 degrees the vertical one comes
    // out as 100 - 360 = -260 degrees, so the mean is (100 - 260) / 2 = -80 and not 100. At 30 and
    // -100 both agree and so does the mean.
    const Case cases[] = {{30, 0.523599, 0.523599, 0.523599},
                          {100, 1.745329, -4.537856, -1.396263},
                          {-100, -1.745329, -1.745329, -1.745329}};
    for (const Case& c : cases) {
        PerspectiveQuadrilateral q = Make({-50, -25, 50, -25, 50, 25, -50, 25});
        q.Rotate(c.degrees * M_PI / 180, QPointF(0, 0));
        EXPECT_NEAR(q.BimedianHorizontalRotationEstimate(), c.horizontal, 1e-6) << c.degrees;
        EXPECT_NEAR(q.BimedianVerticalRotationEstimate(), c.vertical, 1e-6) << c.degrees;
        EXPECT_NEAR(q.BimedianRotationEstimate(), c.combined, 1e-6) << c.degrees;
    }
    // The sides cross like a bow tie, so the signed halves of the area, 5000 and -5000, cancel
    // out. Opposite sides have equal lengths, 100 twice and about 111.8 twice, though only one
    // pair is parallel. The shape counts as a parallelogram but not as a trapezoid, so neither
    // answer may be derived from the other.
    const PerspectiveQuadrilateral crossed = Make({0, 0, 100, 0, 0, 50, 100, 50});
    EXPECT_DOUBLE_EQ(crossed.Area(), 0);
    EXPECT_TRUE(crossed.IsParallelogram());
    EXPECT_FALSE(crossed.IsTrapezoid());
    EXPECT_FALSE(Make({0, 0, 0, 0, 80, 50, 20, 50}).IsTrapezoid());
    EXPECT_DOUBLE_EQ(PerspectiveQuadrilateral::PolygonArea({QPointF(1, 1), QPointF(2, 2)}), 0);

    PerspectiveQuadrilateral odd = Make(Square);
    // Assigning an unknown anchor is accepted; the refusal comes when the anchor's position is
    // needed.
    odd.Anchor = 55;
    EXPECT_EQ(Refusal<Platform::InvalidArgumentException>([&] { odd.AnchorPoint(); }),
              QStringLiteral("Invalid anchor enumeration."));
    // An open path has a move and three lines, four elements. Closing it adds the line back to the
    // start.
    EXPECT_EQ(odd.GraphicsPathValue(false).elementCount(), 4);
    EXPECT_EQ(odd.GraphicsPathValue(true).elementCount(), 5);
}

TEST(QuadrilateralTransforms, PlaneTransformsOfTheSquare)
{
    struct Case {
        const char* name;
        std::function<void(PerspectiveQuadrilateral&)> apply;
        Corners expected;
    };
    // Each case starts from a new square. Without a corner or anchor argument the fixed point is
    // the stored anchor, here the centre (50, 50): turning by 90 degrees takes (0, 0) to (0, 100),
    // and scaling by 2 takes it to (-50, -50). ShiftPoints moves no point but renumbers them: with
    // 1 each corner takes the place of the next one, -1 and 3 are the same shift, and 4 changes
    // nothing.
    const Case cases[] = {
        {"Translate", [](auto& q) { q.Translate(5, -3); }, {5, -3, 105, -3, 105, 97, 5, 97}},
        {"Translate point", [](auto& q) { q.Translate(QPointF(5, -3)); }, {5, -3, 105, -3, 105, 97, 5, 97}},
        {"RotateDegrees 90", [](auto& q) { q.RotateDegrees(90); }, {0, 100, 0, 0, 100, 0, 100, 100}},
        {"RotateDegrees 90 corner 0",
         [](auto& q) { q.RotateDegreesCorner(90, 0); },
         {0, 0, 0, -100, 100, -100, 100, 0}},
        {"RotateDegrees 30 corner 0",
         [](auto& q) { q.RotateDegreesCorner(30, 0); },
         {0, 0, 86.602540, -50, 136.602540, 36.602540, 50, 86.602540}},
        {"Scale 2", [](auto& q) { q.Scale(2); }, {-50, -50, 150, -50, 150, 150, -50, 150}},
        {"Scale 2 corner 0", [](auto& q) { q.ScaleCorner(2, 0); }, {0, 0, 200, 0, 200, 200, 0, 200}},
        {"Scale 2 bottom right",
         [](auto& q) { q.ScaleAnchor(2, Anchors::BottomRight); },
         {-100, -100, 100, -100, 100, 100, -100, 100}},
        {"ShiftPoints 1", [](auto& q) { q.ShiftPoints(1); }, {100, 0, 100, 100, 0, 100, 0, 0}},
        {"ShiftPoints -1", [](auto& q) { q.ShiftPoints(-1); }, {0, 100, 0, 0, 100, 0, 100, 100}},
        {"ShiftPoints 3", [](auto& q) { q.ShiftPoints(3); }, {0, 100, 0, 0, 100, 0, 100, 100}},
        {"ShiftPoints 4", [](auto& q) { q.ShiftPoints(4); }, Square},
    };
    for (const Case& c : cases) {
        PerspectiveQuadrilateral q = Make(Square);
        c.apply(q);
        SCOPED_TRACE(c.name);
        ExpectCorners(q, c.expected);
    }
    PerspectiveQuadrilateral raw = Make({1, 1, 2, 1, 2, 2, 1, 2});
    // Multiplies the coordinates themselves, x by 2 and y by 3, so the fixed point is the origin:
    // (1, 1) becomes (2, 3) and the shape moves as well as grows.
    raw.ScaleRaw(2, 3);
    ExpectCorners(raw, {2, 3, 4, 3, 4, 6, 2, 6}, 0);
}

TEST(QuadrilateralTransforms, RefusalsMoveNothing)
{
    struct Case {
        const char* name;
        std::int64_t anchor;
        std::function<void(PerspectiveQuadrilateral&)> apply;
        const char* message;
    };
    // Corner numbers are checked when passed in, while the stored anchor is checked when a
    // transform needs it. In both cases that must happen before the first corner is changed, or a
    // refused call would leave a half-moved shape.
    const Case cases[] = {
        {"Rotate corner 4", 101, [](auto& q) { q.RotateCorner(1, 4); }, "Invalid quadrilateral corner number."},
        {"Scale corner -1", 101, [](auto& q) { q.ScaleCorner(2, -1); }, "Invalid quadrilateral corner number."},
        {"Scale anchor 55", 55, [](auto& q) { q.Scale(2); }, "Invalid anchor enumeration."},
        {"Rotate anchor 55", 55, [](auto& q) { q.Rotate(1); }, "Invalid anchor enumeration."},
        {"PerspectiveScale anchor 55", 55, [](auto& q) { q.PerspectiveScale(0.5, 0.5); },
         "Invalid anchor enumeration."},
    };
    for (const Case& c : cases) {
        PerspectiveQuadrilateral q = Make(Square);
        q.Anchor = c.anchor;
        EXPECT_EQ(Refusal<Platform::InvalidArgumentException>([&] { c.apply(q); }), QString::fromLatin1(c.message))
            << c.name;
        ExpectCorners(q, Square, 0);
    }
    // Top right and bottom right are the same point, so the right side has no direction and no
    // line can be drawn along it.
    PerspectiveQuadrilateral pinched = Make({0, 0, 100, 10, 100, 10, 10, 50});
    const Corners before{0, 0, 100, 10, 100, 10, 10, 50};
    EXPECT_EQ(Refusal<Platform::InvalidArgumentException>([&] { pinched.PerspectiveScaleCorner(2, 2, 0); }),
              QStringLiteral("Cannot create a line from two identical points."));
    ExpectCorners(pinched, before, 0);
    // Three corners on one line: the enlarging construction's lines are parallel.
    PerspectiveQuadrilateral flat = Make({0, 0, 100, 0, 50, 50, 0, 100});
    // The enlarged fourth corner is where a line through the scaled top right, along the right
    // side, meets a line through the scaled bottom left, along the bottom side. Both sides run
    // along x + y = 100 here. Factors 2 and 3 put the lines on x + y = 200 and x + y = 300, which
    // never meet; with 2 and 2 both are x + y = 200, the same line.
    EXPECT_EQ(Refusal<Platform::InvalidArgumentException>([&] { flat.PerspectiveScaleCorner(2, 3, 0); }),
              QStringLiteral("Parallel lines do not intersect."));
    EXPECT_EQ(Refusal<Platform::InvalidArgumentException>([&] { flat.PerspectiveScaleCorner(2, 2, 0); }),
              QStringLiteral("Coincident lines do not intersect."));
    ExpectCorners(flat, {0, 0, 100, 0, 50, 50, 0, 100}, 0);
}

TEST(QuadrilateralTransforms, PerspectiveScaling)
{
    struct Case {
        const char* name;
        std::function<void(PerspectiveQuadrilateral&)> apply;
        Corners expected;
    };
    // Halving from corner 0 joins the middles of opposite sides: the line from (50, 5) to (50, 55)
    // meets the one from (5, 25) to (95, 35) at (50, 30). Doubling gives twice each coordinate.
    // The factors are not interchangeable: 0.5 and 1 put the fourth corner at the middle of the
    // bottom side, (50, 55), while 1 and 0.5 put it where a parallel to the bottom side through
    // (5, 25) meets the right side, (94.756, 36.220).
    const Case cases[] = {
        {"0.5 0.5 corner 0", [](auto& q) { q.PerspectiveScaleCorner(0.5, 0.5, 0); }, {0, 0, 50, 5, 50, 30, 5, 25}},
        {"2 2 corner 0", [](auto& q) { q.PerspectiveScaleCorner(2, 2, 0); }, {0, 0, 200, 20, 180, 120, 20, 100}},
        {"2 2 corner 2", [](auto& q) { q.PerspectiveScaleCorner(2, 2, 2); }, {-90, -60, 110, -40, 90, 60, -70, 40}},
        {"0.5 0.25 corner 1",
         [](auto& q) { q.PerspectiveScaleCorner(0.5, 0.25, 1); },
         {50, 5, 100, 10, 97.5, 22.5, 50, 17.5}},
        {"1 0.5 corner 0",
         [](auto& q) { q.PerspectiveScaleCorner(1, 0.5, 0); },
         {0, 0, 100, 10, 94.756098, 36.219512, 5, 25}},
        {"0.5 1 corner 0", [](auto& q) { q.PerspectiveScaleCorner(0.5, 1, 0); }, {0, 0, 50, 5, 50, 55, 10, 50}},
        {"2 0.5 corner 0",
         [](auto& q) { q.PerspectiveScaleCorner(2, 0.5, 0); },
         {0, 0, 200, 20, 194.756098, 46.219512, 5, 25}},
        {"0.5 0.5 anchor", [](auto& q) { q.PerspectiveScale(0.5, 0.5); }, {23.75, 15, 73.75, 20, 73.75, 45, 28.75, 40}},
        {"0.5 0.5 corner 5", [](auto& q) { q.PerspectiveScaleCorner(0.5, 0.5, 5); }, {50, 5, 100, 10, 95, 35, 50, 30}},
        {"1 1 corner 0", [](auto& q) { q.PerspectiveScaleCorner(1, 1, 0); }, Q},
    };
    for (const Case& c : cases) {
        PerspectiveQuadrilateral q = Make(Q);
        c.apply(q);
        SCOPED_TRACE(c.name);
        ExpectCorners(q, c.expected);
    }
    PerspectiveQuadrilateral five = Make(Q);
    PerspectiveQuadrilateral one = Make(Q);
    // Perspective scaling wraps the corner number, so 5 means corner 1, whereas RotateCorner
    // refuses 4. The results must be equal without tolerance, because both calls should do the
    // same arithmetic.
    five.PerspectiveScaleCorner(0.5, 0.5, 5);
    one.PerspectiveScaleCorner(0.5, 0.5, 1);
    ExpectCorners(five,
                  {one.TopLeft().x(), one.TopLeft().y(), one.TopRight().x(), one.TopRight().y(), one.BottomRight().x(),
                   one.BottomRight().y(), one.BottomLeft().x(), one.BottomLeft().y()},
                  0);
}

TEST(QuadrilateralTransforms, TargetSizesPositionsAndLimits)
{
    PerspectiveQuadrilateral r = Make({0, 0, 100, 0, 100, 50, 0, 50});
    struct Case {
        QSizeF physical;
        QSizeF target;
        double x;
        double y;
    };
    // Without a physical size only the proportions count, and the larger factor is 1. The shape
    // has ratio 2: a target of 30 by 10 has ratio 3, so y shrinks to 2/3, and 10 by 10 has ratio
    // 1, so x shrinks to 0.5. With a physical size of 40 by 20 the factors are real sizes: 30 / 40
    // = 0.75 and 10 / 20 = 0.5.
    const Case cases[] = {{{0, 0}, {30, 10}, 1, 2.0 / 3}, {{0, 0}, {10, 10}, 0.5, 1}, {{40, 20}, {30, 10}, 0.75, 0.5}};
    for (const Case& c : cases) {
        r.PhysicalSize = c.physical;
        double x = 0;
        double y = 0;
        r.TargetSizeToAxisScale(c.target, x, y);
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
        // Working out the factors must not change the shape; applying them is left to the caller.
        ExpectCorners(r, {0, 0, 100, 0, 100, 50, 0, 50}, 0);
    }

    PerspectiveQuadrilateral upright = Make({10, 20, 110, 20, 110, 70, 10, 70});
    upright.SetBounds(QRectF(0, 0, 200, 100));
    ExpectCorners(upright, {0, 0, 200, 0, 200, 100, 0, 100});
    PerspectiveQuadrilateral trapezoid = Make({0, 0, 100, 0, 80, 50, 20, 50});
    // Moves the shape so that the centre of its area reaches the origin, a shift of (-50,
    // -22.917). The vertex centroid below lies elsewhere in this trapezoid, so the same target
    // gives a shift of (-50, -25).
    trapezoid.SetCentroid(QPointF(0, 0));
    EXPECT_NEAR(trapezoid.TopLeft().x(), -50, 1e-9);
    EXPECT_NEAR(trapezoid.TopLeft().y(), -22.9166666666, 1e-9);
    PerspectiveQuadrilateral t2 = Make({0, 0, 100, 0, 80, 50, 20, 50});
    t2.SetVertexCentroid(QPointF(0, 0));
    ExpectCorners(t2, {-50, -25, 50, -25, 30, 25, -30, 25});

    PerspectiveQuadrilateral big = Make({0, 0, 2000, 0, 2000, 2000, 0, 2000});
    // The first limit is for the shape's own area and the second for that of its bounding
    // rectangle. The area of 4,000,000 is cut to 1,000,000 by halving the sides about the centre
    // (1000, 1000), after which the bounds are within their limit too.
    LimitQuadrilateralToArea(&big, 1000000, 2000000);
    ExpectCorners(big, {500, 500, 1500, 500, 1500, 1500, 500, 1500});
    PerspectiveQuadrilateral small = Make({0, 0, 900, 0, 900, 900, 0, 900});
    // An area of 810,000 is below both limits. Shapes are never enlarged to reach them, so the
    // corners must stay exactly as they are.
    LimitQuadrilateralToArea(&small, 1000000, 2000000);
    ExpectCorners(small, {0, 0, 900, 0, 900, 900, 0, 900}, 0);
    PerspectiveQuadrilateral diamond = Make({0, -500, 500, 0, 0, 500, -500, 0});
    diamond.Scale(std::sqrt(2.0)); // side 1000, turned 45 degrees
    const double before = diamond.Area();
    // The turned square has an area of 1,000,000, just within the first limit, but its bounds
    // cover 2,000,000. The second limit therefore decides, and the area shrinks by 1,500,000 /
    // 2,000,000 = 0.75.
    LimitQuadrilateralToArea(&diamond, 1000000, 1500000);
    EXPECT_NEAR(diamond.Area() / before, 0.75, 1e-9);
    // Zero or a negative number switches a limit off, so nothing changes.
    LimitQuadrilateralToArea(&diamond, 0, -1);
    EXPECT_NEAR(diamond.Area() / before, 0.75, 1e-9);
    // With both limits off the pointer is not used, so null is accepted. As soon as one limit is
    // positive the shape is needed and null is refused.
    EXPECT_NO_THROW(LimitQuadrilateralToArea(nullptr, 0, 0));
    EXPECT_THROW(LimitQuadrilateralToArea(nullptr, 1, 0), Platform::NilObjectException);
}
