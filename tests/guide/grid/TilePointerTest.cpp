// Hover, press, drag and the telling of single from double presses, on a
// manual clock with the double-click interval set.

#include "GridTestSupport.h"
#include "guide/grid/SymbologyTile.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopRectangle.h"

#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using States = SymbologyTile::MouseStates;

// What the tile reports is written to events with the manual clock's time, so one string
// comparison checks the kind of press, its place and its moment.
class TilePointer : public ::testing::Test {
protected:
    void SetUp() override
    {
        tile = SymbologyTile::FromSymbology(GridTest::Record("EAN-13"), 0);
        host = std::make_unique<GridTest::HostWindow>(tile, 300, 300);
        QObject::connect(tile, &SymbologyTile::Pressed, [this](qint64 x, qint64 y) {
            events << QStringLiteral("Pressed %1,%2 at %3").arg(x).arg(y).arg(clock.Now());
        });
        QObject::connect(tile, &SymbologyTile::DoublePressed, [this](qint64 x, qint64 y) {
            events << QStringLiteral("DoublePressed %1,%2 at %3").arg(x).arg(y).arg(clock.Now());
        });
    }
    // The interval is a setting of the whole application; -1 gives it back to the platform, so
    // that later tests don't inherit a value from here.
    void TearDown() override { QGuiApplication::styleHints()->setMouseDoubleClickInterval(-1); }

    // Press and release fall at the same instant, because the manual clock moves only when a test
    // advances it.
    void Click(int x, int y)
    {
        tile->Event_MouseDown(x, y);
        tile->Event_MouseUp(x, y);
    }

    // Declared before host, so it is there when SetUp makes the tile and is destroyed after the
    // window, members being destroyed in reverse order.
    Platform::ManualTimerClock clock;
    SymbologyTile* tile = nullptr;
    std::unique_ptr<GridTest::HostWindow> host;
    QStringList events;
};

TEST_F(TilePointer, IntervalIsBounded)
{
    // An interval of 0 gives half a second and 8000 is held at 5 seconds; the two between are
    // taken as they are.
    const struct {
        int milliseconds;
        double seconds;
        std::int64_t period;
    } cases[] = {{0, 0.5, 500}, {250, 0.25, 250}, {500, 0.5, 500}, {8000, 5.0, 5000}};
    for (const auto& c : cases) {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(c.milliseconds);
        EXPECT_DOUBLE_EQ(SymbologyTile::DoubleClickInterval(), c.seconds) << c.milliseconds;
        events.clear();
        // Ten seconds is longer than the longest period of five, so this click can't pair with the
        // one of the case before.
        clock.Advance(10000);
        Click(30, 40);
        // Stopping one millisecond short pins the report to its exact time: at 250, nothing after
        // 249 and the press after 250.
        clock.Advance(c.period - 1);
        EXPECT_TRUE(events.isEmpty()) << "one period after the release";
        clock.Advance(1);
        EXPECT_EQ(events, QStringList{QStringLiteral("Pressed 30,40 at %1").arg(clock.Now())}) << c.milliseconds;
    }
}

TEST_F(TilePointer, SingleAndDoublePresses)
{
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(500);
    struct Step {
        int x, y;
        std::int64_t waitAfter;
    };
    // Nearness is judged along x and y separately, up to 5: 5 across and 5 up still pair, though
    // about 7 apart in a straight line, while 6 across do not. The far second click replaces the
    // first, so only it is reported, at 300 + 500 = 800. A double uses up both its presses, so a
    // third at 200 starts afresh and is reported at 700.
    const struct {
        const char* name;
        std::vector<Step> clicks;
        QStringList expected; // times relative to the first release
    } cases[] = {
        {"near and quick", {{50, 50, 300}, {53, 52, 1000}}, {"DoublePressed 53,52 at 300"}},
        {"six points away", {{50, 50, 300}, {56, 50, 1000}}, {"Pressed 56,50 at 800"}},
        {"five points away", {{50, 50, 300}, {55, 45, 1000}}, {"DoublePressed 55,45 at 300"}},
        {"slow", {{50, 50, 600}, {50, 50, 1000}}, {"Pressed 50,50 at 500", "Pressed 50,50 at 1100"}},
        {"a third press after a double",
         {{50, 50, 100}, {50, 50, 100}, {50, 50, 1000}},
         {"DoublePressed 50,50 at 100", "Pressed 50,50 at 700"}},
    };
    for (const auto& c : cases) {
        // A long pause, so that no click pairs with one from the case before.
        clock.Advance(20000);
        const std::int64_t start = clock.Now();
        events.clear();
        for (const Step& s : c.clicks) {
            Click(s.x, s.y);
            clock.Advance(s.waitAfter);
        }
        QStringList expected;
        for (const QString& e : c.expected) {
            // The time is what follows the last space; with a start of 20000, "Pressed 56,50 at
            // 800" becomes "Pressed 56,50 at 20800".
            const int at = e.lastIndexOf(' ');
            expected << e.left(at + 1) + QString::number(start + e.mid(at + 1).toLongLong());
        }
        EXPECT_EQ(events, expected) << c.name;
    }
}

TEST_F(TilePointer, ReleaseOutsideReportsNothingAndDropsTheWaitingPress)
{
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(500);
    clock.Advance(5000);
    Click(10, 10);
    tile->Event_MouseDown(10, 10); // stops the waiting press
    tile->Event_MouseDrag(235, 10);
    tile->Event_MouseUp(235, 10); // x equal to the width is outside
    // Four whole intervals, so a press still waiting would have been reported by now.
    clock.Advance(2000);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(tile->ClickPending());
}

TEST_F(TilePointer, StatesAndTheirBorders)
{
    // Colours are read from the palette, so the expected borders follow the desktop's appearance.
    const QColor separator = QGuiApplication::palette().color(QPalette::Mid);
    const QColor accent = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    struct Step {
        const char* what;
        std::function<void()> act;
        States state;
        double border;
        QColor colour;
    };
    // One continuous sequence: a step starts from the state the step before it left, so the order
    // matters. The drags try the edges, with -1 outside and 0 inside. After the release the
    // pressed look stays until the pointer moves.
    const std::vector<Step> steps = {
        {"enter", [&] { tile->Event_MouseEnter(); }, States::Hover, 2, accent},
        {"press", [&] { tile->Event_MouseDown(20, 20); }, States::PressedInside, 2,
         SymbologyTile::controlAccentColor_Pressed()},
        {"drag out", [&] { tile->Event_MouseDrag(-1, 20); }, States::PressedOutside, 1, separator},
        {"drag back", [&] { tile->Event_MouseDrag(0, 234); }, States::PressedInside, 2,
         SymbologyTile::controlAccentColor_Pressed()},
        {"release keeps the look", [&] { tile->Event_MouseUp(5, 5); }, States::PressedInside, 2,
         SymbologyTile::controlAccentColor_Pressed()},
        {"move", [&] { tile->Event_MouseMove(6, 5); }, States::Hover, 2, accent},
        {"leave", [&] { tile->Event_MouseExit(); }, States::Normal, 1, separator},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(tile->MouseState(), s.state) << s.what;
        EXPECT_EQ(tile->Box()->BorderThickness(), s.border) << s.what;
        EXPECT_EQ(tile->Box()->BorderColor().Value(), s.colour) << s.what;
    }
}

// The handler's return value says whether the owner takes the press. Drags are passed on either
// way, but the release only if it returned true.
TEST_F(TilePointer, OwnerSeesPressesAndReleasesOnlyWhenItTookThePress)
{
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(250);
    QStringList seen;
    QObject::connect(tile, &SymbologyTile::MouseUp,
                     [&](qint64 x, qint64 y) { seen << QStringLiteral("up %1,%2").arg(x).arg(y); });
    QObject::connect(tile, &SymbologyTile::MouseDrag, [&](qint64, qint64) { seen << "drag"; });
    for (bool takes : {false, true}) {
        seen.clear();
        tile->MouseDownHandler = [&](std::int64_t, std::int64_t) { return takes; };
        tile->Event_MouseDown(3, 4);
        tile->Event_MouseDrag(4, 4);
        tile->Event_MouseUp(4, 4);
        EXPECT_EQ(seen, takes ? (QStringList{"drag", "up 4,4"}) : (QStringList{"drag"}));
        // Goes past the 250 interval, so the first round's press is settled before the second
        // round begins.
        clock.Advance(1000);
    }
}

// Goes through Qt's mouse events instead of calling the tile's Event_ methods, so the widget's own
// handling is covered too. The second click is 100 later by the manual clock and one point off on
// both axes, which makes it a double.
TEST_F(TilePointer, RealClicksThroughTheWidget)
{
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(400);
    clock.Advance(1000);
    const std::int64_t start = clock.Now();
    QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(100, 60));
    QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(100, 60));
    clock.Advance(100);
    QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(101, 61));
    QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(101, 61));
    clock.Advance(1000);
    EXPECT_EQ(events, QStringList{QStringLiteral("DoublePressed 101,61 at %1").arg(start + 100)});
}

// Uses no fixture, because the tile has to be deleted in the middle of the test while the clock
// lives on.
TEST(TileLifetime, AFreedTileNeverReportsItsWaitingPress)
{
    Platform::ManualTimerClock clock;
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(500);
    auto* tile = new SymbologyTile;
    int pressed = 0;
    QObject::connect(tile, &SymbologyTile::Pressed, [&] { ++pressed; });
    tile->Event_MouseDown(1, 1);
    tile->Event_MouseUp(1, 1);
    // Shows that a press really is waiting; without that, a count of 0 at the end would prove
    // nothing.
    ASSERT_TRUE(tile->ClickPending());
    delete tile;
    // Twice the interval, so the waiting press would have come due.
    clock.Advance(1000);
    EXPECT_EQ(pressed, 0);
    // There is no TearDown here to give the interval back.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(-1);
}

} // namespace
