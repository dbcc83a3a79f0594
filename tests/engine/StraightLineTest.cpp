/*
 * Checks a line held as ax * x + by * y + c = 0, from its construction through evaluation and
 * setters to its relations and intersections with other lines. Most tests walk a table of named
 * cases, and the name is printed when a case fails. Calls that should be refused run through
 * ErrorOf, which turns the exception into its message, so success and failure can share one table.
 * NoLine supplies the degenerate line that the constructors refuse to build.
 */
#include "engine/StraightLine.h"

#include "platform/Errors.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using Math::StraightLine;

namespace {

// An infinite slope of either sign selects a vertical line, and the second argument is then its x
// intercept: (kInf, 4) is x = 4.
const double kInf = std::numeric_limits<double>::infinity();
// The messages are compared whole, so a change of wording in the class must be made here too.
const QString kNoLine = QStringLiteral("Linear equation coefficients do not represent a line.");
const QString kSamePoints = QStringLiteral("Cannot create a line from two identical points.");
const QString kCoincident = QStringLiteral("Coincident lines do not intersect.");
const QString kParallel = QStringLiteral("Parallel lines do not intersect.");
const QString kUnsolvable = QStringLiteral("Unable to solve for intersection.");

// The message of the invalid-argument error raised by f; empty when none.
QString ErrorOf(const std::function<void()>& f)
{
    // Only the invalid-argument type is caught; another exception passes through and fails the
    // running test.
    try {
        f();
    } catch (const Platform::InvalidArgumentException& e) {
        return e.Message();
    }
    // A null QString equals an empty one, so this matches the {} that table rows use for "no
    // error".
    return {};
}

// Starts from the vertical x = 4, because coefficients that are both zero cannot go through the
// constructor. The setter does not check its result, which makes this state reachable.
StraightLine NoLine()
{
    StraightLine line(-1.0, 0.0, 4.0);
    line.SetSlope(2); // ax = -(2 * 0): both coefficients zero
    return line;
}

} // namespace

TEST(StraightLine, ConstructorsGiveCoefficients)
{
    const struct {
        const char* name;
        // The line is built inside the loop by a function, so the table covers constructors and
        // Clone alike.
        std::function<StraightLine()> make;
        double ax, by, c;
        bool horizontal, vertical;
    } cases[] = {
        {"default", [] { return StraightLine(); }, 0, -1, 0, true, false},
        {"slope 2 intercept 3", [] { return StraightLine(2.0, 3.0); }, 2, -1, 3, false, false},
        {"slope +inf", [] { return StraightLine(kInf, 4.0); }, -1, 0, 4, false, true},
        {"slope -inf", [] { return StraightLine(-kInf, 4.0); }, -1, 0, 4, false, true},
        {"general", [] { return StraightLine(0.0, 3.0, 5.0); }, 0, 3, 5, true, false},
        {"two points", [] { return StraightLine(1.0, 1.0, 3.0, 5.0); }, 2, -1, -1, false, false},
        {"two points, vertical", [] { return StraightLine(QPointF(2, 0), QPointF(2, 7)); }, -1, 0, 2, false, true},
        {"clone", [] { return StraightLine(4.0, -2.0, 6.0).Clone(); }, 4, -2, 6, false, false},
    };
    // Lines made from a slope or from points are scaled to by = -1, or to ax = -1 when vertical:
    // (1, 1) and (3, 5) give y = 2x - 1, hence 2, -1, -1. Three given coefficients are kept as
    // they are, as 4, -2, 6 shows.
    for (const auto& c : cases) {
        const StraightLine line = c.make();
        EXPECT_EQ(line.ax, c.ax) << c.name;
        EXPECT_EQ(line.by, c.by) << c.name;
        EXPECT_EQ(line.c, c.c) << c.name;
        EXPECT_TRUE(line.IsLine()) << c.name;
        EXPECT_EQ(line.IsHorizontal(), c.horizontal) << c.name;
        EXPECT_EQ(line.IsVertical(), c.vertical) << c.name;
    }

    // A NaN coefficient is accepted at construction; the line then answers false to all three
    // questions, and evaluation refuses it.
    const StraightLine nanLine(std::nan(""), 0.0, 1.0);
    EXPECT_FALSE(nanLine.IsLine());
    EXPECT_FALSE(nanLine.IsVertical());
    EXPECT_FALSE(nanLine.IsHorizontal());
    EXPECT_EQ(ErrorOf([&] { nanLine.y(0); }), kNoLine);
}

TEST(StraightLine, PropertiesAndEvaluation)
{
    const StraightLine line(2.0, 3.0);
    EXPECT_EQ(line.y(1), 5);
    // Solving for x gives (5 - 3) / 2 = 1, and the x intercept is -3 / 2.
    EXPECT_EQ(line.x(5), 1);
    EXPECT_EQ(line.Slope(), 2);
    EXPECT_EQ(line.YIntercept(), 3);
    EXPECT_EQ(line.XIntercept(), -1.5);

    const StraightLine vertical(kInf, 4.0);
    EXPECT_EQ(vertical.XIntercept(), 4);
    EXPECT_EQ(vertical.Slope(), kInf);
    // With by = 0 the intercept is -4 / 0, which floating-point division makes minus infinity. No
    // error is raised, since the line itself is valid.
    EXPECT_EQ(vertical.YIntercept(), -kInf);

    for (double x : {-3.0, 0.0, 7.5}) {
        EXPECT_EQ(StraightLine().y(x), 0);
    }

    // The line is y = 3. At y = 1 it has no x, and -(-1 + 3) / 0 gives minus infinity; at y = 3
    // every x fits, and 0 / 0 gives NaN.
    const StraightLine horizontal(0.0, -1.0, 3.0);
    EXPECT_EQ(horizontal.x(1), -kInf);
    EXPECT_TRUE(std::isnan(horizontal.x(3)));

    // The steps build on one another. Both intercept setters keep the slope: y = 2x + 3 becomes 2x
    // - 1, then 2x - 4 to pass through (2, 0). SetSlope keeps the y intercept and gives -x - 4.
    StraightLine moved(2.0, 3.0);
    moved.SetYIntercept(-1);
    EXPECT_EQ(moved.Slope(), 2);
    EXPECT_EQ(moved.y(0), -1);
    moved.SetXIntercept(2);
    EXPECT_EQ(moved.y(2), 0);
    EXPECT_EQ(moved.YIntercept(), -4);
    moved.SetSlope(-1);
    EXPECT_EQ(moved.Slope(), -1);
    EXPECT_EQ(moved.YIntercept(), -4);
}

TEST(StraightLine, RelationsBetweenLines)
{
    // Two numbers mean slope and intercept, three mean ax, by and c. Coincident lines have equal
    // ratios of coefficients, as 4/2, -2/-1 and 6/3 are all 2, while 7/3 differs. A pair of zeros
    // has no ratio and is left out; a zero against a nonzero value rules coincidence out.
    // Coincident lines also count as parallel.
    const struct {
        const char* name;
        StraightLine a, b;
        bool parallel, orthogonal, coincident;
    } cases[] = {
        {"same slope", {2.0, 0.0}, {2.0, 1.0}, true, false, false},
        {"two verticals", {kInf, 1.0}, {-kInf, 9.0}, true, false, false},
        {"vertical and horizontal", {kInf, 1.0}, {0.0, 2.0}, false, true, false},
        {"horizontal and vertical", {0.0, 2.0}, {kInf, 1.0}, false, true, false},
        {"slopes 2 and -0.5", {2.0, 3.0}, {-0.5, 1.0}, false, true, false},
        {"three ratios", {2.0, -1.0, 3.0}, {4.0, -2.0, 6.0}, true, false, true},
        {"two ratios", {1.0, -1.0, 0.0}, {2.0, -2.0, 0.0}, true, false, true},
        {"one c zero", {1.0, -1.0, 0.0}, {1.0, -1.0, 1.0}, true, false, false},
        {"one ratio", {0.0, 2.0, 0.0}, {0.0, -5.0, 0.0}, true, false, true},
        {"ratios differ", {2.0, -1.0, 3.0}, {4.0, -2.0, 7.0}, true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.ParallelTo(c.b), c.parallel) << c.name;
        EXPECT_EQ(c.a.OrthogonalTo(c.b), c.orthogonal) << c.name;
        EXPECT_EQ(c.a.CoincidentTo(c.b), c.coincident) << c.name;
    }
}

TEST(StraightLine, Intersections)
{
    // Two steps above 1 is 1 + 2^-51, so the lines are not parallel, but they cross near x =
    // -2.25e315, beyond the largest double.
    const double slopeJustOff = std::nextafter(std::nextafter(1.0, 2.0), 2.0);
    const struct {
        const char* name;
        StraightLine a, b;
        QPointF point;
        QString error;
    } cases[] = {
        {"y = x and y = -x + 2", {1.0, -1.0, 0.0}, {-1.0, -1.0, 2.0}, {1, 1}, {}},
        {"slopes 2 and -0.5", {2.0, 3.0}, {-0.5, 1.0}, {-0.8, 1.4}, {}},
        {"vertical first", {kInf, 4.0}, {2.0, 3.0}, {4, 11}, {}},
        {"vertical second", {2.0, 3.0}, {kInf, 4.0}, {4, 11}, {}},
        {"coincident", {2.0, -1.0, 3.0}, {4.0, -2.0, 6.0}, {}, kCoincident},
        {"parallel", {2.0, 0.0}, {2.0, 1.0}, {}, kParallel},
        {"parallel verticals", {kInf, 0.0}, {kInf, 1.0}, {}, kParallel},
        {"crossing beyond doubles", {1.0, 0.0}, {slopeJustOff, 1e300}, {}, kUnsolvable},
        {"no line first", NoLine(), {2.0, 1.0}, {}, kNoLine},
        {"no line second", {2.0, 1.0}, NoLine(), {}, kNoLine},
    };
    for (const auto& c : cases) {
        QPointF point;
        // Coincident lines are parallel too, so Intersection has to test for coincidence first to
        // give the more exact message.
        EXPECT_EQ(ErrorOf([&] { point = c.a.Intersection(c.b); }), c.error) << c.name;
        if (c.error.isEmpty()) {
            // The point (-0.8, 1.4) has no exact binary form, so the comparison allows a few units
            // in the last place.
            EXPECT_DOUBLE_EQ(point.x(), c.point.x()) << c.name;
            EXPECT_DOUBLE_EQ(point.y(), c.point.y()) << c.name;
        }
    }
}

TEST(StraightLine, DegenerateCoefficientsAreRefused)
{
    // The lambdas below hold this line and the valid one by reference. The refusal is tested with
    // the degenerate line both as the object and as the argument.
    const StraightLine noLine = NoLine();
    EXPECT_FALSE(noLine.IsLine());
    const StraightLine line;
    const struct {
        const char* name;
        std::function<void()> call;
        QString error;
    } cases[] = {
        {"general (0, 0, 5)", [] { StraightLine(0.0, 0.0, 5.0); }, kNoLine},
        {"identical points", [] { StraightLine(2.0, 3.0, 2.0, 3.0); }, kSamePoints},
        {"identical point objects", [] { StraightLine(QPointF(2, 3), QPointF(2, 3)); }, kSamePoints},
        {"clone", [&] { noLine.Clone(); }, kNoLine},
        {"x", [&] { noLine.x(1); }, kNoLine},
        {"y", [&] { noLine.y(1); }, kNoLine},
        {"parallel", [&] { line.ParallelTo(noLine); }, kNoLine},
        {"orthogonal", [&] { noLine.OrthogonalTo(line); }, kNoLine},
        {"coincident", [&] { line.CoincidentTo(noLine); }, kNoLine},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf(c.call), c.error) << c.name;
    }
}
