/*
 * Checks the vector type's length, direction, changes in place and arithmetic, and the
 * interpolation between two rectangles. The setters and Rotate or Scale alter the vector they are
 * called on, while the operators, Clone and DirectionUnitVector return new ones and leave their
 * operands as they were. Many expected values are exact doubles, so even a reordered calculation
 * in the engine can make a test fail.
 */
#include "engine/PointVector.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using Math::PointVector;

namespace {
const double kPi = std::acos(-1.0);
}

TEST(PointVector, ReadingLengthAndDirection)
{
    // Directions follow atan2, from -pi to pi: (-1, 0) gives 180 degrees and (0, -2) gives -90,
    // not 270. The zero vector has direction 0.
    const struct {
        double x, y;
        double magnitude, direction, degrees;
    } cases[] = {
        {0, 0, 0, 0, 0},        {3, 4, 5, std::atan2(4, 3), std::atan2(4, 3) / kPi * 180},
        {0, 5, 5, kPi / 2, 90}, {1, 1, std::sqrt(2.0), kPi / 4, 45},
        {-1, 0, 1, kPi, 180},   {0, -2, 2, -kPi / 2, -90},
    };
    for (const auto& c : cases) {
        const PointVector v(c.x, c.y);
        EXPECT_DOUBLE_EQ(v.Magnitude(), c.magnitude) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(v.Direction(), c.direction) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(v.DirectionDegrees(), c.degrees) << c.x << "," << c.y;
        EXPECT_EQ(v.IsZero(), c.magnitude == 0);
    }
    // Negative zero compares equal to zero and counts as zero; NaN compares equal to nothing, so a
    // vector holding it isn't zero.
    EXPECT_TRUE(PointVector(-0.0, 0.0).IsZero());
    EXPECT_FALSE(PointVector(std::nan(""), 0).IsZero());
}

TEST(PointVector, ChangingInPlace)
{
    // A third argument to Scale turns the axes of scaling, so with pi / 2 the first factor works
    // along y and (0, 1) becomes (0, 2). SetDirectionUnitVector doesn't normalise: length 3 times
    // (2, 0) gives (6, 0). A zero vector has no direction to keep or turn, so it stays zero.
    const struct {
        const char* name;
        double x, y;
        std::function<void(PointVector&)> change;
        double newX, newY;
        double tolerance; // 0: exact
    } cases[] = {
        {"magnitude 10", 3, 4, [](PointVector& v) { v.SetMagnitude(10); }, 6, 8, 0},
        {"magnitude -5", 3, 4, [](PointVector& v) { v.SetMagnitude(-5); }, -3, -4, 0},
        {"degrees 90", 3, 4, [](PointVector& v) { v.SetDirectionDegrees(90); }, 5 * std::cos(kPi / 2), 5, 0},
        {"direction pi", 0, 2, [](PointVector& v) { v.SetDirection(kPi); }, -2, 2 * std::sin(kPi), 0},
        {"rotate pi/2", 1, 0, [](PointVector& v) { v.Rotate(kPi / 2); }, std::cos(kPi / 2), 1, 0},
        {"rotate 90 degrees", 1, 0, [](PointVector& v) { v.RotateDeg(90); }, std::cos(kPi / 2), 1, 1e-15},
        {"rotate -45 degrees", 1, 1, [](PointVector& v) { v.RotateDeg(-45); }, std::sqrt(2.0), 0, 1e-15},
        {"scale 3", 1, -2, [](PointVector& v) { v.Scale(3); }, 3, -6, 0},
        {"scale 2, 0.5", 4, 4, [](PointVector& v) { v.Scale(2, 0.5); }, 8, 2, 0},
        {"scale 2,1 turned: x stays", 1, 0, [](PointVector& v) { v.Scale(2, 1, kPi / 2); }, 1, 0, 1e-12},
        {"scale 2,1 turned: y doubles", 0, 1, [](PointVector& v) { v.Scale(2, 1, kPi / 2); }, 0, 2, 1e-12},
        {"scale 1,2 turned: x doubles", 1, 0, [](PointVector& v) { v.Scale(1, 2, kPi / 2); }, 2, 0, 1e-12},
        {"unit direction", 3, 0, [](PointVector& v) { v.SetDirectionUnitVector(PointVector(2, 0)); }, 6, 0, 0},
        {"zero unit direction", 3, 4, [](PointVector& v) { v.SetDirectionUnitVector(PointVector()); }, 3, 4, 0},
        {"zero: magnitude", 0, 0, [](PointVector& v) { v.SetMagnitude(4); }, 0, 0, 0},
        {"zero: direction", 0, 0, [](PointVector& v) { v.SetDirection(1); }, 0, 0, 0},
        {"zero: degrees", 0, 0, [](PointVector& v) { v.SetDirectionDegrees(30); }, 0, 0, 0},
        {"zero: rotate", 0, 0, [](PointVector& v) { v.Rotate(1); }, 0, 0, 0},
    };
    for (const auto& c : cases) {
        PointVector v(c.x, c.y);
        c.change(v);
        // Zero asks for EXPECT_EQ, as even EXPECT_DOUBLE_EQ would let a few units in the last
        // place pass.
        if (c.tolerance == 0) {
            EXPECT_EQ(v.X(), c.newX) << c.name;
            EXPECT_EQ(v.Y(), c.newY) << c.name;
        } else {
            EXPECT_NEAR(v.X(), c.newX, c.tolerance) << c.name;
            EXPECT_NEAR(v.Y(), c.newY, c.tolerance) << c.name;
        }
    }

    PointVector v(3, 4);
    v.SetDirectionDegrees(90);
    // The cosine of the double nearest pi / 2 is about 6.1e-17, so x comes to about 3.1e-16; it
    // must not be snapped to zero.
    EXPECT_GT(v.X(), 0);
    EXPECT_LT(v.X(), 1e-15);

    PointVector r(1, 0);
    r.Rotate(kPi / 2);
    EXPECT_NEAR(r.X(), 6.1e-17, 1e-18);
}

TEST(PointVector, NewVectorsLeaveTheirOperandsAlone)
{
    const PointVector a(5, 7);
    const PointVector b(2, 3);
    const PointVector difference = a - b;
    EXPECT_EQ(difference, QPointF(3, 4));
    EXPECT_EQ(a + b, QPointF(7, 10));
    EXPECT_EQ(-a, QPointF(-5, -7));
    // The product of two vectors is the dot product: 5 * 2 + 7 * 3 = 31.
    EXPECT_EQ(a * b, 31.0);
    EXPECT_EQ(a, QPointF(5, 7));
    EXPECT_EQ(b, QPointF(2, 3));

    const PointVector v(3, 4);
    const PointVector unit = v.DirectionUnitVector();
    // Pins multiplication by the reciprocal of the length: 3 * 0.2 is slightly more than 0.6,
    // whereas 3 / 5 would give 0.6 itself.
    EXPECT_EQ(unit.X(), 3 * 0.2);
    EXPECT_GT(unit.X(), 0.6);
    EXPECT_EQ(unit.Y(), 0.8);
    EXPECT_EQ(v, QPointF(3, 4));
    EXPECT_EQ(PointVector().DirectionUnitVector(), QPointF(0, 0));

    PointVector clone = v.Clone();
    clone.Scale(2);
    EXPECT_EQ(v, QPointF(3, 4));

    // Compiles only while the conversion from QPointF is implicit.
    const PointVector converted = QPointF(1.5, -2);
    EXPECT_EQ(converted.X(), 1.5);
    EXPECT_EQ(converted.Y(), -2);
}

TEST(PointVector, EqualsForgivesOneUnitInTheLastPlace)
{
    // The next double above 2 is about 4.4e-16 away. One such step in either coordinate still
    // counts as equal, two don't.
    const double next2 = std::nextafter(2.0, 3.0);
    const double twoUp = std::nextafter(next2, 3.0);
    const struct {
        PointVector v;
        QPointF p;
        bool equal;
    } cases[] = {
        {{2, 2}, {next2, 2}, true},  {{2, 2}, {2, next2}, true},  {{2, 2}, {twoUp, 2}, false},
        {{2, 2}, {2, twoUp}, false}, {{0.0, 1}, {-0.0, 1}, true}, {{1, 1}, QPointF(1, 1), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.Equals(c.p), c.equal) << c.p.x() << "," << c.p.y();
    }
    EXPECT_TRUE(PointVector(1, 2).Equals(PointVector(1, 2)));
}

TEST(PointVector, InterpolateRectangles)
{
    const QRectF start(0, 0, 10, 10);
    const QRectF target(10, 20, 30, 40);
    const struct {
        double fraction;
        QRectF result;
    } cases[] = {
        {0, start}, {1, target}, {0.5, {5, 10, 20, 25}}, {2, {20, 40, 50, 70}}, {-1, {-10, -20, -10, -20}},
    };
    for (const auto& c : cases) {
        // Left, top, width and height each move in a straight line, and the fraction isn't
        // clamped: at 2 the width is 10 + 2 * 20 = 50, at -1 it is 10 - 20 = -10, a negative width
        // that is kept.
        const QRectF r = Math::InterpolateTo(start, target, c.fraction);
        EXPECT_EQ(r.left(), c.result.left()) << c.fraction;
        EXPECT_EQ(r.top(), c.result.top()) << c.fraction;
        EXPECT_EQ(r.width(), c.result.width()) << c.fraction;
        EXPECT_EQ(r.height(), c.result.height()) << c.fraction;
    }
    EXPECT_EQ(start, QRectF(0, 0, 10, 10));
}
