// Scrolling the grid: the scroll bar's range and page step follow the
// contents, the contents follow the bar, and keys and wheel motion move it.

#include "GridTestSupport.h"
#include "guide/grid/NativeScrollEvent.h"
#include "guide/grid/SymbologyTileGrid.h"
#include "platform/forms/DesktopScrollBar.h"

#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

using GuideGrid::NativeScrollEvent;
using GuideGrid::ScopedNativeEvent;

const QString kPageUp(QChar(11)), kPageDown(QChar(12)), kUp(QChar(30)), kDown(QChar(31));

class GridScroll : public ::testing::Test {
protected:
    void SetUp() override { host = std::make_unique<GridTest::HostWindow>(grid, 799, 640); }

    // n visible tiles, laid out: at the 784-point width beside the bar two
    // columns, at 799 three; each row 275 points under an 81-point header.
    void ShowTiles(int n)
    {
        // Starting from an empty grid keeps n exact and lets the bar vanish again between cases.
        grid->RemoveAllTiles();
        std::vector<SymbologyTile*> tiles;
        for (int i = 0; i < n; ++i) {
            tiles.push_back(new SymbologyTile);
        }
        grid->AddAllTiles(tiles);
        grid->Sort();
    }
    Platform::DesktopScrollBar* Bar() const { return grid->Scroll(); }

    SymbologyTileGrid* grid = new SymbologyTileGrid;
    std::unique_ptr<GridTest::HostWindow> host;
};

TEST_F(GridScroll, RangeVisibilityAndWidthFollowTheContents)
{
    // The height is 101 + 275 * rows, and the maximum is the part beyond the 640-point window,
    // never below 0. Five tiles at 799 would take two rows, 651 points, which is just too tall;
    // the bar appears, only two columns fit in 784, and the rows become three: 926 - 640 = 286.
    const struct {
        int tiles;
        std::int64_t height, maximum, pageStep;
        bool visible;
        std::int64_t contentsWidth;
    } cases[] = {
        {0, 101, 0, 620, false, 799},
        {3, 376, 0, 620, false, 799},   // one row of three at 799
        {7, 1201, 561, 620, true, 784}, // four rows of two beside the bar
        {5, 926, 286, 620, true, 784},
    };
    for (const auto& c : cases) {
        ShowTiles(c.tiles);
        EXPECT_EQ(grid->Contents()->Height(), c.height);
        EXPECT_EQ(Bar()->MinimumValue(), 0);
        EXPECT_EQ(Bar()->MaximumValue(), c.maximum) << c.height;
        EXPECT_EQ(Bar()->PageStep(), c.pageStep);
        EXPECT_EQ(Bar()->Visible(), c.visible);
        EXPECT_EQ(grid->Contents()->Width(), c.contentsWidth);
        EXPECT_EQ(Bar()->Value(), 0);
    }
}

TEST_F(GridScroll, ScrolledPageStepAndShrinkingContents)
{
    ShowTiles(7);
    Bar()->SetValue(100);
    EXPECT_EQ(grid->Contents()->Top(), -100);
    grid->Sort();
    EXPECT_EQ(Bar()->PageStep(), 720) << "640 - 20 - (-100)";
    // 500 is valid for seven tiles (maximum 561) but not for five. The layout has to pull the
    // value back, and the contents with it, or they would stay scrolled past their end.
    Bar()->SetValue(500);
    grid->SetTileVisibleAt(6, false);
    grid->SetTileVisibleAt(5, false);
    grid->Sort(); // five tiles: the new maximum is 926 - 640
    EXPECT_EQ(Bar()->MaximumValue(), 286);
    EXPECT_EQ(Bar()->Value(), 286);
    EXPECT_EQ(grid->Contents()->Top(), -286);
}

TEST_F(GridScroll, Keys)
{
    ShowTiles(9); // five rows: 1476 points
    const std::int64_t max = 836;
    ASSERT_EQ(Bar()->PageStep(), 620);
    // Results are kept within 0 to 836: 300 + 620 stops at 836 and 400 - 620 at 0. A line key
    // moves 5 points. At either end the scroll keys still count as handled, while other keys are
    // passed back.
    const struct {
        std::int64_t from;
        QString key;
        bool handled;
        std::int64_t to;
    } cases[] = {
        {0, kUp, true, 0},
        {0, kPageUp, true, 0},
        {max, kDown, true, max},
        {max, kPageDown, true, max},
        {50, kPageDown, true, 670},
        {300, kPageDown, true, max},
        {400, kPageUp, true, 0},
        {700, kPageUp, true, 80},
        {50, kDown, true, 55},
        {50, kUp, true, 45},
        {50, QString(QChar(28)), false, 50},
        {50, QString(QChar(29)), false, 50},
        {50, QString(QChar(1)), false, 50},
        {50, QString(QChar(4)), false, 50},
        {50, QString(QChar(13)), false, 50},
        {50, " ", false, 50},
        {50, "a", false, 50},
        {50, "", false, 50},
    };
    for (const auto& c : cases) {
        // Moving the bar does not recompute the page step; it stays 620, as 700 to 80 shows. Only
        // a layout while scrolled enlarges it.
        Bar()->SetValue(c.from);
        EXPECT_EQ(grid->Event_KeyDown(c.key), c.handled)
            << c.from << " key " << (c.key.isEmpty() ? -1 : c.key[0].unicode());
        EXPECT_EQ(Bar()->Value(), c.to);
        EXPECT_EQ(grid->Contents()->Top(), -c.to);
    }
    // Without a visible bar no key is handled.
    ShowTiles(3);
    ASSERT_FALSE(Bar()->Visible());
    for (const QString& key : {kUp, kDown, kPageUp, kPageDown}) EXPECT_FALSE(grid->Event_KeyDown(key));
}

TEST_F(GridScroll, OwnerTakesTabFirst)
{
    ShowTiles(7);
    QStringList asked;
    // The owner is asked about each key before the grid acts. Returning true ends the matter; for
    // false, as with kDown here, the grid scrolls.
    grid->KeyDownHandler = [&](const QString& key) {
        asked << key;
        return key == QString(QChar(9));
    };
    EXPECT_TRUE(grid->Event_KeyDown(QString(QChar(9))));
    EXPECT_TRUE(grid->Event_KeyDown(kDown));
    EXPECT_EQ(Bar()->Value(), 5);
    // Real key presses reach the grid through the focused contents, Tab included.
    grid->Contents()->SetFocus();
    // Qt would normally use Tab to move the focus, so this shows that the key gets to the owner
    // instead.
    QTest::keyClick(grid->Contents(), Qt::Key_Tab);
    QTest::keyClick(grid->Contents(), Qt::Key_PageDown);
    EXPECT_EQ(asked.size(), 4);
    EXPECT_EQ(asked[2], QString(QChar(9)));
    EXPECT_EQ(asked[3], kPageDown);
    // The earlier kDown left the value at 5, and 5 + 620 is cut to the maximum of 561.
    EXPECT_EQ(Bar()->Value(), 561);
}

// A wheel notch moves the desktop's wheel step, three lines of 20 points
// here; a trackpad its own points.
TEST_F(GridScroll, Wheel)
{
    QApplication::setWheelScrollLines(3);
    ShowTiles(7);
    // A native delta scrolls against its sign and a framework delta along it: 1 line gives -60, a
    // framework 2 gives 120. Fractions are rounded away from zero, so even 0.4 moves one point.
    // The native values count only for the scroll event type; otherwise the framework's delta is
    // used, and sideways motion is ignored.
    const struct {
        const char* what;
        std::optional<NativeScrollEvent> native;
        double deltaX, deltaY;
        std::int64_t change;
    } cases[] = {
        {"precise 0.4", NativeScrollEvent{22, true, 0.4, 0}, 0, 0, -1},
        {"precise -12.5", NativeScrollEvent{22, true, -12.5, 0}, 0, 0, 13},
        {"lines 1", NativeScrollEvent{22, false, 0, 1}, 0, 0, -60},
        {"another event, framework delta 2", NativeScrollEvent{1, true, 9, 9}, 0, 2, 120},
        {"no event, framework delta -0.01", std::nullopt, 0, -0.01, -1},
        {"sideways only", NativeScrollEvent{22, true, 0, 0}, 3, 0, 0},
    };
    for (const auto& c : cases) {
        // 100 leaves room in both directions, so no case runs into a limit.
        Bar()->SetValue(100);
        const ScopedNativeEvent current(c.native);
        EXPECT_TRUE(grid->Event_MouseWheel(10, 10, c.deltaX, c.deltaY)) << c.what;
        EXPECT_EQ(Bar()->Value(), 100 + c.change) << c.what;
        // The contents' handler moves the same bar.
        Bar()->SetValue(100);
        EXPECT_TRUE(grid->Contents()->Event_MouseWheel(10, 10, c.deltaX, c.deltaY)) << c.what;
        EXPECT_EQ(Bar()->Value(), 100 + c.change) << c.what;
    }
    // Kept within the range; with nothing to scroll the wheel is still handled.
    {
        const ScopedNativeEvent current(NativeScrollEvent{22, true, -5000, 0});
        EXPECT_TRUE(grid->Event_MouseWheel(0, 0, 0, 0));
        EXPECT_EQ(Bar()->Value(), 561);
    }
    ShowTiles(3);
    const ScopedNativeEvent current(NativeScrollEvent{22, true, -50, 0});
    EXPECT_TRUE(grid->Contents()->Event_MouseWheel(0, 0, 0, 0));
    EXPECT_EQ(Bar()->Value(), 0);
}

TEST_F(GridScroll, RealWheelEventsOverTheContents)
{
    ShowTiles(7);
    const QPoint at(300, 300);
    // The value carries over from case to case. Pixel deltas win over angle deltas, giving 30
    // rather than 60; then one notch of 120 adds 60 for 90, two notches up stop at 0, and two down
    // give 120.
    const struct {
        QPoint pixelDelta, angleDelta;
        std::int64_t value;
    } cases[] = {{{0, -30}, {0, -120}, 30}, {{0, 0}, {0, -120}, 90}, {{0, 0}, {0, 240}, 0}, {{0, 0}, {0, -240}, 120}};
    QApplication::setWheelScrollLines(3);
    for (const auto& c : cases) {
        QWheelEvent event(at, grid->Contents()->mapToGlobal(at), c.pixelDelta, c.angleDelta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->Contents(), &event);
        EXPECT_EQ(Bar()->Value(), c.value);
    }
}

TEST_F(GridScroll, PressOnTheContentsTakesTheFocus)
{
    // focusWidget() reports on the active window, so the host has to be active. The bar gets the
    // focus first, so that the press has something to change.
    QApplication::setActiveWindow(host->window);
    grid->Scroll()->setFocus();
    EXPECT_FALSE(grid->Contents()->Event_MouseDown(5, 5)) << "the press is not taken";
    EXPECT_EQ(QApplication::focusWidget(), grid->Contents());
}

} // namespace
