// The search results' floating menu: measuring its rows, placing its frame on
// the display, hit testing, hover and the arrow keys, choosing and closing,
// scrolling by the wheel, by growing upward and over the scroll arrows.

#include "SearchTestSupport.h"

#include "guide/NimbiOverlayMenu.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace SearchTests;

namespace {

// Builds menus from rows of fixed sizes and compares their rectangles, highlight and scroll
// position with numbers worked out by hand. The early tests call the measuring steps themselves,
// content size before screen rectangles, while the later ones go through Popup and then send
// events to the shown menu. Displays, clock, beep and pointer are injected, so no result hangs on
// the machine's screen or mouse. The display, beep and pointer sources are set on the class and
// not on one menu, so they have to be put back after use.
TEST(OverlayMenu, MeasuringTheRows)
{
    NimbiOverlayMenu menu;
    menu.ComputeContentSize();
    // With no rows, what remains is the margin of 6 points on every side.
    EXPECT_EQ(*menu.ContentSize(), QSizeF(12, 12));
    // 20 is the floor of the row size: no rows and rows of 18 both give 20, and the row of 34
    // further down raises it.
    EXPECT_EQ(menu.ContentRowSize(), 20);

    for (int i = 0; i < 3; ++i) {
        menu.AddRow(std::make_shared<FixedRow>(280, 18));
    }
    menu.ComputeContentSize();
    menu.ComputeContentRects();
    // 280 + 12 wide and 3 * 18 + 12 high: the rows' own heights are summed, not the row size of
    // 20.
    EXPECT_EQ(*menu.ContentSize(), QSizeF(292, 66));
    EXPECT_EQ(menu.ContentRowSize(), 20);
    EXPECT_EQ(menu.Rows()[0]->ContentRectForRow, QRectF(6, 6, 280, 18));
    EXPECT_EQ(menu.Rows()[1]->ContentRectForRow, QRectF(6, 24, 280, 18));
    EXPECT_EQ(menu.Rows()[2]->ContentRectForRow, QRectF(6, 42, 280, 18));

    // The tallest and widest row sets the row size and the width: 300 + 12 = 312, and 3 * 18 + 34
    // + 12 = 100 high.
    menu.AddRow(std::make_shared<FixedRow>(300, 34));
    menu.ComputeContentSize();
    menu.ComputeContentRects();
    EXPECT_EQ(menu.ContentRowSize(), 34);
    EXPECT_EQ(*menu.ContentSize(), QSizeF(312, 100));
    EXPECT_EQ(menu.Rows()[1]->ContentRectForRow.width(), 280) << "rows keep their own widths";
}

TEST(OverlayMenu, PlacementOnTheDisplay)
{
    const InjectedDisplays displays({TableDisplay(), {1440, 0, 1000, 700, 1440, 0, 700}});
    // Usable area: top 6, height 25 + 800 - 0 - 12 = 813, bottom 819.
    EXPECT_EQ(NimbiOverlayMenu::DisplayAvailableRect(TableDisplay()), QRectF(6, 6, 1428, 813));
    // No display gives an empty rectangle, not a missing one.
    EXPECT_EQ(NimbiOverlayMenu::DisplayAvailableRect(std::nullopt), QRectF(0, 0, 0, 0));
    // The frame is what shows at first, the maximum what the menu may grow to. With the usable
    // bottom at 819, a menu of 400 opened at 600 shows 819 - 600 = 219 points, and its maximum
    // starts at 819 - 400 = 419. On the second display the bottom is 700 - 6 = 694, hence 194 and
    // 294. The cases fix 69 points below the anchor as too few and 194 as enough, but not the
    // limit between them.
    const struct {
        const char* what;
        std::int64_t content, x, y;
        QRectF frame, maximum;
    } cases[] = {
        {"room below", 400, 100, 300, {100, 300, 292, 400}, {100, 300, 292, 400}},
        {"opens down, cut, scrolls", 400, 100, 600, {100, 600, 292, 219}, {100, 419, 292, 400}},
        {"too little room: moved up over the anchor", 400, 100, 750, {100, 419, 292, 400}, {100, 419, 292, 400}},
        {"taller than the display", 2000, 100, 300, {100, 300, 292, 519}, {100, 6, 292, 813}},
        {"outside every display: display 0", 400, -500, 600, {-500, 600, 292, 219}, {-500, 419, 292, 400}},
        {"far right keeps its x", 400, 1400, 300, {1400, 300, 292, 400}, {1400, 300, 292, 400}},
        {"the second display", 400, 1500, 500, {1500, 500, 292, 194}, {1500, 294, 292, 400}},
    };
    for (const auto& c : cases) {
        NimbiOverlayMenu menu;
        AddRowsForContent(menu, c.content);
        menu.ComputeContentSize();
        // Checks the helper first: 400 is made of 19 rows of 20, one of 8 and the margins of 12.
        // With another height the frames below would mean nothing.
        ASSERT_EQ(menu.ContentSize()->height(), double(c.content)) << c.what;
        menu.ComputeScreenRects(c.x, c.y);
        EXPECT_EQ(*menu.ScreenRectForMenu(), c.frame) << c.what;
        EXPECT_EQ(*menu.ScreenRectForMenuMax(), c.maximum) << c.what;
    }
}

TEST(OverlayMenu, PixelSizeIsTheCeilingAtTheScale)
{
    const InjectedDisplays displays({TableDisplay()});
    // The row width gains the margins of 12 before scaling: (279 + 12) * 1.5 = 436.5 becomes 437,
    // and 219 * 1.5 = 328.5 becomes 329.
    const struct {
        std::int64_t width;
        double scale;
        QSizeF pixels;
    } cases[] = {{280, 2, {584, 438}}, {279, 1.5, {437, 329}}, {279, 1, {291, 219}}};
    for (const auto& c : cases) {
        NimbiOverlayMenu menu;
        AddRowsForContent(menu, 400, c.width);
        menu.Popup(100, 600, c.scale);
        // The frame is cut to 219 of the 400 points of content, so the picture sizes below show
        // that the visible frame is measured and not the content.
        ASSERT_EQ(menu.ScreenRectForMenu()->height(), 219);
        EXPECT_EQ(*menu.MenuPixelSize(), c.pixels) << c.scale;
        ASSERT_NE(menu.Image(), nullptr);
        EXPECT_EQ(menu.Image()->size(), c.pixels.toSize()) << c.scale;
        menu.PopupClose();
    }
}

TEST(OverlayMenu, AnAppearanceChangeOfAHiddenMenuOnlyClearsTheCaches)
{
    auto row = std::make_shared<FixedRow>(100, 20);
    NimbiOverlayMenu menu;
    menu.AddRow(row);
    // The first picture brings the row's counter to 1, the base for the two counts that follow.
    menu.Rows()[0]->MenuRowAsPicture(false, false, Qt::white, Qt::black);
    ASSERT_EQ(row->renders, 1);
    menu.AppearanceChanged();
    EXPECT_EQ(row->renders, 1) << "nothing drawn";
    menu.Rows()[0]->MenuRowAsPicture(false, false, Qt::white, Qt::black);
    EXPECT_EQ(row->renders, 2) << "the cache was cleared";
}

TEST(OverlayMenu, PopupShowsOnlyAPlacedMenu)
{
    const InjectedDisplays none({});
    NimbiOverlayMenu menu;
    menu.TakeFocusWhenShown = false;
    menu.Popup(10, 10, 1);
    EXPECT_FALSE(menu.Visible()) << "no rows";
    // A row takes away the first reason not to show, so the next Popup can fail on the empty
    // display list alone.
    menu.AddRow(std::make_shared<FixedRow>(100, 20));
    menu.Popup(10, 10, 1);
    EXPECT_FALSE(menu.Visible()) << "no display at all";
    EXPECT_FALSE(menu.ScreenRectForMenu().has_value());
}

// Members are built in this order and destroyed in reverse: the displays and the clock are in
// place before the menu exists and outlast it.
class ShownMenu : public ::testing::Test {
protected:
    InjectedDisplays displays{{TableDisplay()}};
    Platform::ManualTimerClock clock;
    NimbiOverlayMenu menu;
    std::vector<std::shared_ptr<NimbiOverlayMenuRow>> chosen;
    int beeps = 0;
    // Far from the display and the menu, so the pointer neither hovers nor scrolls until a test
    // moves it.
    QPoint pointer{-1000, -1000};

    void SetUp() override
    {
        // Both functions hold this fixture's address and are stored on the class, so TearDown must
        // clear them before the fixture is gone.
        NimbiOverlayMenu::SetBeep([this] { ++beeps; });
        NimbiOverlayMenu::SetPointerSource([this] { return pointer; });
        menu.TakeFocusWhenShown = false;
        menu.Change = [this](NimbiOverlayMenu*, const std::shared_ptr<NimbiOverlayMenuRow>& row) {
            EXPECT_FALSE(menu.Visible()) << "hidden before Change";
            chosen.push_back(row);
        };
    }
    void TearDown() override
    {
        NimbiOverlayMenu::SetBeep({});
        NimbiOverlayMenu::SetPointerSource({});
    }
    // Rows of 22 points (one separator at index 2) shown at (100, y).
    void Show(std::int64_t y, int rows = 5)
    {
        // Rows are added to those already there. A test may call this again because choosing and
        // closing both empty the menu.
        for (int i = 0; i < rows; ++i) {
            menu.AddRow(std::make_shared<FixedRow>(
                280, 22, i == 2 ? OverlayMenuRows::RowTypes::Separator : OverlayMenuRows::RowTypes::Normal));
        }
        menu.Popup(100, y, 1);
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(menu.Visible());
    }
};

TEST_F(ShownMenu, HitTestingAndHover)
{
    Show(100);
    // Points are counted from the menu's own corner. The rows lie at 6-28, 28-50, 50-72 (the
    // separator), 72-94 and 94-116; at 28, where two rows meet, the upper one wins.
    const struct {
        QPoint at;
        std::int64_t row;
    } cases[] = {
        {{50, 6}, 0},
        {{50, 28}, 0} /* edges count */,
        {{50, 29}, 1},
        {{1, 10}, 0} /* side margin */,
        {{290, 10}, 0},
        {{50, 3}, -1} /* top margin */,
        {{50, 60}, -1} /* separator */,
        {{50, 110}, 4},
        {{50, 118}, -1} /* bottom margin */,
        {{400, 10}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(menu.RowAtXY(c.at.x(), c.at.y()), c.row) << c.at.x() << "," << c.at.y();
    }
    EXPECT_TRUE(menu.Event_MouseMoved(50, 30, 0));
    EXPECT_EQ(menu.HoverRow(), 1);
    // The monitor rests while a row is highlighted and runs when the pointer is over none.
    EXPECT_FALSE(menu.MouseMonitor()->Enabled());
    EXPECT_TRUE(menu.Event_MouseMoved(50, 60, 0));
    EXPECT_EQ(menu.HoverRow(), -1) << "a separator hovers nothing";
    EXPECT_TRUE(menu.MouseMonitor()->Enabled());
    // Highlights row 1 again, so that the exit below comes at the very position of the last move.
    menu.Event_MouseMoved(50, 30, 0);
    menu.Event_MouseExit(50, 30, 0);
    EXPECT_TRUE(menu.MouseMonitor()->Enabled()) << "leaving at the last position still starts the monitor";
}

TEST_F(ShownMenu, ArrowKeysSkipSeparatorsAndBeepAtTheEnds)
{
    Show(100);
    // The beeps are a running total. Down from row 1 lands on 3, past the separator at 2; at
    // either end the highlight stays and the total rises by one.
    const struct {
        Qt::Key key;
        std::int64_t hover;
        int beeps;
    } steps[] = {
        {Qt::Key_Down, 0, 0}, {Qt::Key_Up, 0, 1},   {Qt::Key_Down, 1, 1}, {Qt::Key_Down, 3, 1},
        {Qt::Key_Down, 4, 1}, {Qt::Key_Down, 4, 2}, {Qt::Key_Up, 3, 2},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(menu.Event_KeyDown(s.key == Qt::Key_Up ? QString(QChar(30)) : QString(QChar(31)),
                                       NimbiOverlayMenu::KeyCode(s.key), 0));
        EXPECT_EQ(menu.HoverRow(), s.hover);
        EXPECT_EQ(beeps, s.beeps);
    }
    // Key code down with character code up: up wins.
    menu.Event_KeyDown(QString(QChar(30)), NimbiOverlayMenu::kDownKeyCode, 0);
    // Up from row 3 passes the separator and reaches 1; down would have given 4.
    EXPECT_EQ(menu.HoverRow(), 1);
    EXPECT_FALSE(menu.Event_KeyDown(QStringLiteral("a"), -1, 0));
    // Closing drops the five rows, so the two added next have the indexes 0 and 1.
    menu.PopupClose();
    menu.AddRow(std::make_shared<FixedRow>(280, 22));
    menu.AddRow(std::make_shared<FixedRow>(280, 22));
    menu.Popup(100, 100, 1);
    menu.Event_KeyDown(QString(QChar(30)), NimbiOverlayMenu::kUpKeyCode, 0);
    EXPECT_EQ(menu.HoverRow(), 1) << "up with no highlight goes to the last row";
}

TEST_F(ShownMenu, ChoosingAndClosing)
{
    Show(100);
    // Return with nothing highlighted chooses nothing and keeps the menu open.
    EXPECT_TRUE(menu.Event_KeyDown(QString(QChar(13)), NimbiOverlayMenu::kReturnKeyCode, 0));
    EXPECT_TRUE(menu.Visible());
    EXPECT_TRUE(chosen.empty());
    // The owner's KeyDown taking Return stops the choice.
    menu.Event_MouseMoved(50, 30, 0);
    // The owner sees the key before the menu does, and returning true uses it up: the event still
    // counts as handled, but row 1, though highlighted, is not chosen.
    menu.KeyDown = [](NimbiOverlayMenu*, const QString& key, std::int64_t) { return key == QString(QChar(13)); };
    EXPECT_TRUE(menu.Event_KeyDown(QString(QChar(13)), NimbiOverlayMenu::kReturnKeyCode, 0));
    EXPECT_TRUE(chosen.empty());
    menu.KeyDown = {};
    // Fetched before the choice, because choosing empties the rows.
    const auto second = menu.Rows()[1]->Row();
    EXPECT_TRUE(menu.Event_KeyDown(QString(QChar(3)), NimbiOverlayMenu::kEnterKeyCode, 0));
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], second);
    EXPECT_TRUE(menu.Rows().empty());
    EXPECT_FALSE(menu.Visible());
    EXPECT_FALSE(menu.Event_KeyDown(QString(QChar(27)), NimbiOverlayMenu::kEscapeKeyCode, 0)) << "not showing";

    // Releases: over a separator, a margin or outside choose nothing; over a row, that row.
    Show(100);
    for (const QPoint& at : {QPoint(50, 60), QPoint(50, 3), QPoint(500, 10)}) {
        EXPECT_TRUE(menu.Event_MouseUp(at.x(), at.y(), 0));
    }
    EXPECT_EQ(chosen.size(), 1u);
    const auto fifth = menu.Rows()[4]->Row();
    // A click sent through Qt, unlike the direct calls above; y 110 lies in the fifth row, 94 to
    // 116.
    QTest::mouseClick(&menu, Qt::LeftButton, {}, QPoint(40, 110));
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1], fifth);

    // Escape closes without a choice; the closing time starts anew.
    Show(100);
    // Three seconds now separate this close from the one before, so a reading of 0 can come only
    // from a fresh start.
    clock.Advance(3000);
    EXPECT_TRUE(menu.Event_KeyDown(QString(QChar(27)), NimbiOverlayMenu::kEscapeKeyCode, 0));
    EXPECT_FALSE(menu.Visible());
    EXPECT_TRUE(menu.Rows().empty());
    EXPECT_EQ(chosen.size(), 2u);
    EXPECT_DOUBLE_EQ(menu.SecondsSinceClosed(), 0);
    clock.Advance(1500);
    EXPECT_DOUBLE_EQ(menu.SecondsSinceClosed(), 1.5);
    // Hidden, the menu takes no events.
    EXPECT_FALSE(menu.Event_MouseDown(10, 10, 0));
    EXPECT_FALSE(menu.Event_MouseMoved(10, 10, 0));
    menu.Event_GotFocus();
    EXPECT_FALSE(menu.HasFocus());
}

TEST_F(ShownMenu, TheWheelScrollsWholeRowsEitherWay)
{
    // 20 rows of 22 (content 452) at y 750: 69 points below the anchor are
    // too few, so the menu moves up over it and shows everything.
    for (int i = 0; i < 20; ++i) {
        menu.AddRow(std::make_shared<FixedRow>(280, 22));
    }
    menu.Popup(100, 750, 1);
    ASSERT_TRUE(menu.Visible());
    ASSERT_EQ(*menu.ScreenRectForMenu(), QRectF(100, 367, 292, 452)) << "moved up over the anchor";
    EXPECT_EQ(menu.ScrollMaximum(), 0);
    menu.Event_MouseWheel(50, 50, 0, -0.3, 0);
    EXPECT_EQ(menu.ScrollPosition(), 0) << "everything shows: nothing to scroll";
    menu.PopupClose();

    for (int i = 0; i < 40; ++i) {
        menu.AddRow(std::make_shared<FixedRow>(280, 22));
    }
    // Opened at the top of the usable area, the frame already has its maximum height. It cannot
    // grow, and the wheel moves the content alone.
    menu.Popup(100, 6, 1);
    ASSERT_EQ(*menu.ScreenRectForMenu(), QRectF(100, 6, 292, 813));
    const std::int64_t maximum = 892 - 813;
    EXPECT_EQ(menu.ScrollMaximum(), maximum);
    // Parts of a notch round away from zero, and the position is held between 0 and 79. From 22,
    // three rows would reach 88 and are cut to 79; two would have stopped at 66. The way back
    // counts from 79, to 57 and 35, without lining up with the rows again.
    const struct {
        const char* what;
        double delta;
        std::int64_t position;
    } steps[] = {
        {"a small downward motion scrolls one row", -0.3, 22},
        {"two and a half notches down: three rows", -2.5, maximum},
        {"a small upward motion, one row back", 0.3, maximum - 22},
        {"one notch up", 1, maximum - 44},
        {"no motion", 0, maximum - 44},
        {"far up, to the top", 10, 0},
    };
    for (const auto& s : steps) {
        menu.Event_MouseWheel(50, 50, 0, s.delta, 0);
        EXPECT_EQ(menu.ScrollPosition(), s.position) << s.what;
    }
}

TEST_F(ShownMenu, ScrollingDownFirstGrowsTheMenuUpward)
{
    // 40 rows of 22: content 892; opened at 603 the frame is 216 high
    // (the usable bottom is 819) with 597 points of room above it up to the
    // maximum frame's top, 6: 27 whole steps and 3 points.
    for (int i = 0; i < 40; ++i) {
        menu.AddRow(std::make_shared<FixedRow>(280, 22));
    }
    menu.Popup(100, 603, 1);
    ASSERT_EQ(*menu.ScreenRectForMenu(), QRectF(100, 603, 292, 216));
    ASSERT_EQ(menu.ScreenRectForMenuMax()->top(), 6);
    EXPECT_TRUE(menu.ScrollDownShown());
    EXPECT_FALSE(menu.ScrollUpShown());
    // A hidden arrow still has a rectangle, with an empty size.
    EXPECT_EQ(menu.ScreenRectForScrollUp()->size(), QSizeF(0, 0));
    EXPECT_EQ(*menu.ScreenRectForScrollDown(), QRectF(100, 799, 292, 20));
    // 27 steps of 22 raise the top by 594, from 603 to 9, while the bottom stays at 819.
    for (int step = 1; step <= 27; ++step) {
        menu.Event_MouseWheel(50, 50, 0, -1, 0);
        EXPECT_EQ(menu.ScreenRectForMenu()->top(), 603 - 22 * step) << step;
        EXPECT_EQ(menu.ScreenRectForMenu()->bottom(), 819) << step;
        EXPECT_EQ(menu.ScrollPosition(), 0) << "while a whole step fits above, the content stays";
    }
    // The last step has 3 points of room: the menu grows by 3 and the content
    // moves by the other 19, so that it moves by the whole step on the screen.
    menu.Event_MouseWheel(50, 50, 0, -1, 0);
    EXPECT_EQ(menu.ScreenRectForMenu()->top(), 6);
    EXPECT_EQ(menu.ScrollPosition(), 19);
    EXPECT_EQ(menu.ScrollMaximum(), 892 - 813);
    EXPECT_EQ(menu.Top(), 6) << "the window follows its frame";
    EXPECT_EQ(menu.Height(), 813);
    EXPECT_TRUE(menu.ScrollUpShown());
    // Scrolling back never shrinks the menu.
    menu.Event_MouseWheel(50, 50, 0, 1, 0);
    EXPECT_EQ(menu.ScrollPosition(), 0);
    EXPECT_EQ(menu.ScreenRectForMenu()->top(), 6);
}

TEST_F(ShownMenu, RestingOverAScrollArrowScrollsEvery50Milliseconds)
{
    for (int i = 0; i < 60; ++i) {
        menu.AddRow(std::make_shared<FixedRow>(280, 22));
    }
    menu.Popup(100, 6, 1);
    const std::int64_t maximum = menu.ScrollMaximum();
    // The steps below go as far as 88, so the end of the content must lie beyond that or it would
    // cut them short. Here it is 60 * 22 + 12 - 813 = 519.
    ASSERT_GT(maximum, 100);
    // The pointer leaves the menu over the down arrow's strip.
    pointer = QPoint(200, 810);
    // The same point twice: the pointer source speaks in display coordinates, the event in the
    // menu's, (200 - 100, 810 - 6).
    menu.Event_MouseExit(100, 804, 0);
    ASSERT_TRUE(menu.MouseMonitor()->Enabled());
    clock.Advance(49);
    EXPECT_EQ(menu.ScrollPosition(), 0);
    clock.Advance(1);
    EXPECT_EQ(menu.ScrollPosition(), 22);
    // Two periods in one advance scroll two rows, from 22 to 66.
    clock.Advance(100);
    EXPECT_EQ(menu.ScrollPosition(), 66);
    // Beyond the strip in its column, below the menu, still scrolls; beside it does not.
    pointer = QPoint(200, 890);
    clock.Advance(50);
    EXPECT_EQ(menu.ScrollPosition(), 88);
    // The menu's column runs from 100 to 392, so x 50 is beside it.
    pointer = QPoint(50, 890);
    clock.Advance(50);
    EXPECT_EQ(menu.ScrollPosition(), 88);
    // Over the up arrow's strip it scrolls back.
    pointer = QPoint(200, 10);
    clock.Advance(50);
    EXPECT_EQ(menu.ScrollPosition(), 66);
    // Down arrow with the highlight below the view scrolls it into view.
    pointer = QPoint(-1000, -1000);
    // The first press highlights row 0, so the fortieth reaches row 39. That row ends at 6 + 40 *
    // 22 = 886, while the view from 66 reaches at most 879, so the menu has to scroll.
    for (int i = 0; i < 40; ++i) {
        menu.Event_KeyDown(QString(QChar(31)), NimbiOverlayMenu::kDownKeyCode, 0);
    }
    EXPECT_EQ(menu.HoverRow(), 39);
    const QRectF row = menu.Rows()[39]->ContentRectForRow;
    const QRectF view = *menu.ContentRectForView();
    EXPECT_LE(row.bottom(), view.bottom());
    EXPECT_GE(row.top(), view.top());
}

} // namespace
