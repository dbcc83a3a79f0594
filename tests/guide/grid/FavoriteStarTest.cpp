// The favourite star: its outline, hit test, press tracking and looks.

#include "GridTestSupport.h"
#include "guide/grid/FavoriteStar.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives a 32 x 32 star in a shown host window through its outline geometry, its hit test,
// simulated mouse input and the pixels it paints. Presses, drags and releases go in through QTest;
// the tests then read the value, the ValueChanged count and the mouse state. The look is judged by
// grabbing the control and comparing one pixel with the accent colour in force at that moment, so
// the check keeps working when a test swaps the palette.
class Star : public ::testing::Test {
protected:
    void SetUp() override
    {
        star = new FavoriteStar;
        star->SetBounds(0, 0, 32, 32);
        host = std::make_unique<GridTest::HostWindow>(star, 100, 100);
    }
    // Whether the star's middle shows the accent fill.
    bool Filled()
    {
        // grab() paints the control on the spot, so no event loop has to run first. The sampled
        // pixel sits two above the centre, well inside an outline that spans y = 1 to the notch at
        // 22.75.
        const QImage shot = star->grab().toImage();
        const QColor centre = shot.pixelColor(16, 14);
        const QColor accent = FavoriteStar::controlAccentColor().Value();
        return std::abs(centre.red() - accent.red()) < 8 && std::abs(centre.green() - accent.green()) < 8 &&
               std::abs(centre.blue() - accent.blue()) < 8;
    }
    FavoriteStar* star = nullptr;
    std::unique_ptr<GridTest::HostWindow> host;
};

TEST_F(Star, OutlineAroundTheCentreWithAFixedRadius)
{
    const QPainterPath& path = star->Path();
    ASSERT_EQ(path.elementCount(), 12);
    const QPointF outer[] = {{16, 1}, {30.2658, 11.3647}, {24.8168, 28.1353}, {7.1832, 28.1353}, {1.7342, 11.3647}};
    // The sine is subtracted because y grows downwards: 16 - 15 * sin 18 = 11.3647.
    const QPointF firstOuter(16 + 15 * std::cos(18 * M_PI / 180), 16 - 15 * std::sin(18 * M_PI / 180));
    EXPECT_NEAR(path.elementAt(0).x, firstOuter.x(), 1e-9);
    // Element i lies at 18 + 36 * i degrees; the even ones are the outer points, listed here in
    // the order of outer[], clockwise from the top.
    const int element[] = {2, 0, 8, 6, 4}; // at 90, 18, 306, 234 and 162 degrees
    for (int i = 0; i < 5; ++i) {
        const QPointF p(path.elementAt(element[i]).x, path.elementAt(element[i]).y);
        EXPECT_NEAR(p.x(), outer[i].x(), 1e-4) << i;
        EXPECT_NEAR(p.y(), outer[i].y(), 1e-4) << i;
    }
    // Element 7 is at 270 degrees on the inner radius: 22.75 - 16 = 6.75, which is 0.45 of the
    // outer 15.
    EXPECT_NEAR(path.elementAt(7).y, 22.75, 1e-9) << "the inner corner under the centre";
    EXPECT_EQ(path.elementAt(10).x, path.elementAt(0).x) << "vertex 10 falls on vertex 0";

    star->SetBounds(0, 0, 40, 40);
    const QPainterPath& bigger = star->Path();
    // The centre moves to (20, 20) but the radius stays 15, so the top is at 20 - 15 = 5. An
    // outline scaled with its bounds would have it at 1.25.
    EXPECT_NEAR(bigger.elementAt(2).x, 20, 1e-9);
    EXPECT_NEAR(bigger.elementAt(2).y, 5, 1e-9) << "top point of a 40 x 40 star";
}

TEST_F(Star, HitTest)
{
    const struct {
        QPoint at;
        // (16, 26) is inside the bounds but below the inner corner at 22.75, in the notch between
        // the two lower points.
        bool inside;
    } cases[] = {{{16, 16}, true}, {{16, 2}, true}, {{2, 2}, false}, {{16, 26}, false}, {{30, 31}, false}};
    for (const auto& c : cases) EXPECT_EQ(star->Inside(c.at.x(), c.at.y()), c.inside) << c.at.x() << "," << c.at.y();
}

TEST_F(Star, CompletedClicksToggle)
{
    QSignalSpy changed(star, &FavoriteStar::ValueChanged);
    bool seenAtSignal = false;
    QObject::connect(star, &FavoriteStar::ValueChanged, [&] { seenAtSignal = star->Value(); });
    struct Move {
        enum { Press, Drag, Release } kind;
        QPoint at;
    };
    // A click counts when both the press and the release are inside the outline; what happens
    // between them does not matter. A press outside starts no tracking, so a release over the star
    // changes nothing.
    const struct {
        const char* name;
        std::vector<Move> moves;
        bool value;
        int raised;
    } cases[] = {
        {"click", {{Move::Press, {16, 16}}, {Move::Release, {16, 16}}}, true, 1},
        {"drag off", {{Move::Press, {16, 16}}, {Move::Drag, {2, 2}}, {Move::Release, {2, 2}}}, false, 0},
        {"off and on again",
         {{Move::Press, {16, 16}}, {Move::Drag, {2, 2}}, {Move::Drag, {16, 10}}, {Move::Release, {16, 10}}},
         true,
         1},
        {"press outside the outline", {{Move::Press, {2, 2}}, {Move::Release, {16, 16}}}, false, 0},
    };
    for (const auto& c : cases) {
        star->SetValue(false);
        // Cleared after the reset, so only signals from the simulated moves are counted.
        changed.clear();
        for (const Move& m : c.moves) {
            if (m.kind == Move::Press) QTest::mousePress(star, Qt::LeftButton, {}, m.at);
            if (m.kind == Move::Drag) QTest::mouseMove(star, m.at);
            if (m.kind == Move::Release) QTest::mouseRelease(star, Qt::LeftButton, {}, m.at);
        }
        EXPECT_EQ(star->Value(), c.value) << c.name;
        EXPECT_EQ(changed.count(), c.raised) << c.name;
        if (c.raised) {
            EXPECT_TRUE(seenAtSignal) << "the new value is read in the handler";
        }
        EXPECT_EQ(star->MouseState(), FavoriteStar::MouseStates::Normal);
    }
    changed.clear();
    // The last case leaves the value false, so both calls are real changes.
    star->SetValue(true);
    star->SetValue(false);
    EXPECT_EQ(changed.count(), 0) << "code never raises ValueChanged";
}

TEST_F(Star, PressedShowsTheValueThatReleasingGives)
{
    // The expected fill is value XOR pressedInside: pressing a set star already shows it empty, as
    // the release would clear it.
    const struct {
        bool value;
        bool pressedInside;
        bool filled;
    } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        star->SetValue(c.value);
        if (c.pressedInside) QTest::mousePress(star, Qt::LeftButton, {}, QPoint(16, 16));
        EXPECT_EQ(Filled(), c.filled) << c.value << c.pressedInside;
        if (c.pressedInside) {
            QTest::mouseMove(star, QPoint(2, 2));
            EXPECT_EQ(Filled(), c.value) << "dragged off: the look of the value";
            // Releasing outside ends the press without a toggle, so no tracking carries over into
            // the next case.
            QTest::mouseRelease(star, Qt::LeftButton, {}, QPoint(2, 2));
        }
    }
}

TEST_F(Star, AccentAndTextColoursFromThePalette)
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(200, 40, 90));
    // The desktop's table has no "controlTextColor": the star takes the text colour.
    palette.setColor(QPalette::Active, QPalette::WindowText, QColor(10, 120, 10));
    // Restores the previous palette when the test ends; the palette is application-wide.
    GridTest::ScopedPalette scoped(palette);
    EXPECT_EQ(FavoriteStar::controlAccentColor().Value(), QColor(200, 40, 90));
    EXPECT_EQ(FavoriteStar::controlTextColor().Value(), QColor(10, 120, 10));
    star->SetValue(true);
    star->AppearanceChanged();
    EXPECT_TRUE(Filled());
}

} // namespace
