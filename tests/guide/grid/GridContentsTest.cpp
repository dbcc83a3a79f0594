// The grid contents: header, sort order and its stored text, the tile list and
// the layout of the visible tiles, and the empty-state message.

#include "GridTestSupport.h"
#include "guide/grid/SymbologyTile.h"
#include "guide/grid/SymbologyTileGrid.h"
#include "guide/grid/SymbologyTileGridContents.h"
#include "platform/Errors.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopScrollBar.h"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Methods = SymbologyTileGrid::SortMethods;

// Exercises the grid through its public calls and checks the results in its contents, header
// popup, tile positions and painted pixels. Tiles are built by small helpers and handed to the
// grid or to bare contents; a change may lay the tiles out at once or only set a flag that the
// next paint acts on, and the tests tell the two apart by reading the flag around grab(). Several
// tests depend on whether the grid has opened yet, since the header has no height and SortChanged
// is not raised before then.
SymbologyTile* NamedTile(const QString& title, std::int64_t popularity = 0, bool visible = true)
{
    auto* tile = new SymbologyTile;
    tile->SetTitle(title);
    tile->SetPopularity(popularity);
    tile->SetVisible(visible);
    return tile;
}

std::vector<QString> Titles(const std::vector<SymbologyTile*>& tiles)
{
    std::vector<QString> titles;
    for (const SymbologyTile* t : tiles) titles.push_back(t->Title());
    return titles;
}

QStringList PopupRows(const Platform::DesktopPopupMenu& menu)
{
    QStringList rows;
    for (int i = 0; i < menu.RowCount(); ++i) rows << menu.RowTextAt(i);
    return rows;
}

class GridContents : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so a hosted grid still has its parent here and is
    // left to it. Tests that never call Open, such as those using bare contents, leave a
    // parentless grid to delete.
    ~GridContents() override
    {
        // A grid that no window took is the test's.
        if (grid && !grid->parentWidget()) delete grid.data();
    }
    void Open(int width = 799, int height = 640) { host = std::make_unique<GridTest::HostWindow>(grid, width, height); }
    // A QPointer, because a test may host the grid in a local window that is gone before the
    // fixture's destructor runs; the pointer then reads null instead of dangling.
    QPointer<SymbologyTileGrid> grid = new SymbologyTileGrid;
    std::unique_ptr<GridTest::HostWindow> host;
};

TEST_F(GridContents, NewGridHeaderAndPopup)
{
    SymbologyTileGridContents* c = grid->Contents();
    EXPECT_EQ(c->HeaderHeight(), 0) << "before opening";
    Open();
    EXPECT_EQ(grid->Title(), "Symbologies");
    EXPECT_EQ(grid->EmptyMessage(), "No Symbologies");
    EXPECT_EQ(grid->SortMethod(), Methods::Alphabetical);
    EXPECT_EQ(grid->SortMethodString(), "Alphabetical");
    EXPECT_EQ(PopupRows(*c->SortMenu()), (QStringList{"A-Z", "Popularity", "Recent"}));
    EXPECT_EQ(c->SortMenu()->SelectedRowText(), "A-Z");
    EXPECT_EQ(c->SortLabel()->Text(), "Sort by:");
    // The expected tile positions build on this value: the first row starts at 81 + 20 = 101.
    EXPECT_EQ(c->HeaderHeight(), 81);
    EXPECT_EQ(grid->FirstIndex(), 0);
    EXPECT_EQ(grid->LastIndex(), -1);
}

TEST_F(GridContents, StoredSortTextsReadWithoutRegardToCase)
{
    Open();
    QSignalSpy changed(grid, &SymbologyTileGrid::SortChanged);
    // The order of the rows matters, as each starts from the method the row before it left. "Rec"
    // and "A-Z" are not recognised and therefore keep Recent, without a signal.
    const struct {
        QString text;
        Methods method;
        QString shown;
        int raised;
    } cases[] = {
        {"", Methods::Alphabetical, "A-Z", 0}, // first run: nothing stored
        // A change from code moves the popup, whose selection change sorts and
        // raises once more; the guide stores the same text twice.
        {"RECENT", Methods::Recent, "Recent", 2},
        {"Rec", Methods::Recent, "Recent", 0},    // only the beginning of a stored text
        {"A-Z", Methods::Recent, "Recent", 0},    // the display text is no stored text
        {"recent", Methods::Recent, "Recent", 1}, // the same method again: no popup change
        {"popularity", Methods::Popularity, "Popularity", 2},
        {"Alphabetical", Methods::Alphabetical, "A-Z", 2},
    };
    for (const auto& c : cases) {
        changed.clear();
        grid->SetSortMethodString(c.text);
        EXPECT_EQ(grid->SortMethod(), c.method) << c.text.toStdString();
        EXPECT_EQ(grid->Contents()->SortMenu()->SelectedRowText(), c.shown);
        EXPECT_EQ(changed.count(), c.raised) << c.text.toStdString();
    }
    EXPECT_EQ(grid->SortMethodString(), "Alphabetical");
}

TEST_F(GridContents, SortChangedOnlyOnceTheContentsHaveOpened)
{
    QSignalSpy changed(grid, &SymbologyTileGrid::SortChanged);
    // Before opening, the method is stored silently; the popup takes it over when it is filled.
    grid->SetSortMethodString("Popularity");
    EXPECT_EQ(changed.count(), 0);
    Open();
    EXPECT_EQ(grid->Contents()->SortMenu()->SelectedRowText(), "Popularity") << "filled with the stored method";
    grid->SetSortMethod(Methods::Popularity);
    // The spy has not been cleared since before Open, so a count of 1 also shows that opening
    // itself raised nothing.
    EXPECT_EQ(changed.count(), 1) << "raised again for the same value";
    // A choice in the popup sorts and raises once.
    grid->AddAllTiles({NamedTile("b", 1), NamedTile("A", 2)});
    changed.clear();
    // Row 0 is "A-Z". Starting from the popup gives one signal, where a change of method from code
    // gives two.
    grid->Contents()->SortMenu()->SetSelectedRowIndex(0);
    EXPECT_EQ(grid->SortMethod(), Methods::Alphabetical);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Titles(grid->Tiles(false)), (std::vector<QString>{"A", "b"}));
}

TEST_F(GridContents, ComparersOrderTiles)
{
    Zephral::SetSymbologyPreferenceStore({});
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Makes a tile from a record with the given last access; nullopt stands for a symbology never
    // used.
    const auto used = [&](const QString& title, std::optional<QDateTime> when) {
        auto record = GridTest::RecordWithoutSample(title);
        record->SetLastAccess(when);
        return SymbologyTile::FromSymbology(record, 0);
    };
    Open();
    const struct {
        Methods method;
        // A function rather than a list, so that the tiles of a case are created only when the
        // grid is about to receive them.
        std::function<std::vector<SymbologyTile*>()> tiles;
        std::vector<QString> order;
    } cases[] = {
        {Methods::Alphabetical,
         [] {
             // Letter case is ignored, else "code 93" would follow "EAN-8". Digits compare as
             // characters, so "Code 128" precedes "code 93".
             return std::vector{NamedTile("code 93"), NamedTile("Code 128"), NamedTile("Codabar"), NamedTile("EAN-8")};
         },
         {"Codabar", "Code 128", "code 93", "EAN-8"}},
        {Methods::Popularity,
         [] {
             // The highest popularity comes first; the tie at 3 is settled by name without regard
             // to case, putting "a" before "B".
             return std::vector{NamedTile("B", 3), NamedTile("a", 3), NamedTile("C", 5)};
         },
         {"C", "a", "B"}},
        {Methods::Recent,
         [&] {
             // A tile with a last access precedes those without one, even though its name is last;
             // the undated ones follow by name.
             return std::vector{used("B", std::nullopt), used("Z", now.addSecs(-10)), used("A", std::nullopt)};
         },
         {"Z", "A", "B"}},
        {Methods::Recent,
         [&] {
             return std::vector{used("Y", now.addMSecs(-400)), used("X", now)};
         },
         {"X", "Y"}}, // 0.4 s apart: by name
    };
    for (const auto& c : cases) {
        grid->RemoveAllTiles();
        grid->AddAllTiles(c.tiles());
        grid->SortBy(c.method);
        EXPECT_EQ(Titles(grid->Tiles(false)), c.order) << int(c.method);
    }
    Zephral::SetSymbologyPreferenceStore({});
}

TEST_F(GridContents, TitleShowsEachAmpersandOnce)
{
    Open();
    Platform::DesktopLabel* label = grid->Contents()->TitleLabel();
    grid->SetTitle("Books & Periodicals");
    // The two accessors differ: text() is Qt's and gives the title as set, while Text() holds each
    // ampersand doubled.
    EXPECT_EQ(label->text(), "Books & Periodicals");
    EXPECT_EQ(label->Text(), "Books && Periodicals");
    // Titles are compared without regard to case, so this call is ignored and the earlier spelling
    // stays.
    grid->SetTitle("books & periodicals");
    EXPECT_EQ(grid->Title(), "Books & Periodicals") << "other letter case is no change";
    EXPECT_EQ(label->text(), "Books & Periodicals");
}

TEST_F(GridContents, LayoutWorkedExamples)
{
    // Tiles are 235 x 255 with gaps of at least 20, so three columns need 3 * 235 + 4 * 20 = 785
    // and a width of 784 drops to two. The spare width is shared evenly: (784 - 470) / 3 = 104.67
    // puts the columns at 104 and 444 after truncation. Rows are 275 apart, and the body is 101 +
    // 275 * rows, so three rows give 926.
    const struct {
        int width; // the contents' width
        std::int64_t columns;
        std::vector<QPoint> places;
        std::int64_t bodyHeight;
    } cases[] = {
        {786, 3, {{20, 101}, {275, 101}, {530, 101}, {20, 376}, {275, 376}, {530, 376}, {20, 651}}, 926},
        {785, 3, {{20, 101}, {275, 101}, {530, 101}, {20, 376}, {275, 376}, {530, 376}, {20, 651}}, 926},
        {784, 2, {{104, 101}, {444, 101}, {104, 376}, {444, 376}, {104, 651}, {444, 651}, {104, 926}}, 1201},
        {275, 1, {{20, 101}, {20, 376}, {20, 651}, {20, 926}, {20, 1201}, {20, 1476}, {20, 1751}}, 2026},
    };
    // The contents alone, without the grid that would fit their width to its bar.
    auto* c = new SymbologyTileGridContents;
    GridTest::HostWindow alone(c, 1000, 640);
    std::vector<SymbologyTile*> tiles;
    for (int i = 0; i < 7; ++i) tiles.push_back(NamedTile(QString(QChar('A' + i))));
    c->AddAllTiles(tiles);
    QSignalSpy updates(c, &SymbologyTileGridContents::UpdateScrollbar);
    for (const auto& k : cases) {
        c->SetWidth(k.width);
        // Cleared after the width is set, so the one expected signal is LayoutGrid's own.
        updates.clear();
        c->LayoutGrid();
        EXPECT_EQ(updates.count(), 1);
        EXPECT_EQ(c->Columns(), k.columns) << k.width;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(QPoint(int(tiles[i]->Left()), int(tiles[i]->Top())), k.places[i]) << k.width << " tile " << i;
            EXPECT_EQ(QSize(int(tiles[i]->Width()), int(tiles[i]->Height())), QSize(235, 255));
        }
        EXPECT_EQ(c->BodyHeight(), k.bodyHeight);
        EXPECT_EQ(c->Height(), k.bodyHeight);
    }
}

TEST_F(GridContents, HiddenTilesTakeNoPlace)
{
    auto* c = new SymbologyTileGridContents;
    c->SetBounds(0, 0, 786, 640);
    GridTest::HostWindow alone(c, 786, 640);
    c->AddAllTiles(
        {NamedTile("A"), NamedTile("B", 0, false), NamedTile("C"), NamedTile("D"), NamedTile("E", 0, false)});
    c->LayoutGrid();
    // A, C and D fill the three columns that fit in 786. Had the hidden tiles kept their places,
    // the five would need two rows.
    EXPECT_EQ(c->Rows(), 1);
    EXPECT_EQ(c->BodyHeight(), 376);
    // Indexes count hidden tiles too: C is tile 2 but sits in the second place.
    EXPECT_EQ(c->TileAt(2)->Left(), 275) << "the second visible tile takes the next place";
    c->SetTileVisibleAt(4, true);
    // Showing a tile only asks for a layout; the paint carries it out. E is then the fourth
    // visible tile and starts the second row, at 101 + 275 = 376.
    c->grab();
    EXPECT_EQ(c->BodyHeight(), 651);
    EXPECT_EQ(QPoint(int(c->TileAt(4)->Left()), int(c->TileAt(4)->Top())), QPoint(20, 376));
}

TEST_F(GridContents, FirstRunPlacesTheFirstRowBelowTheHeader)
{
    // The owner fills the grid hidden, shows the tiles and sorts before the
    // grid opens; no sort order is stored. The grid then joins a window that is
    // open already, at the size it has, so no resize lays it out again.
    grid->SetSortMethodString("");
    grid->AddAllTiles({NamedTile("B", 0, false), NamedTile("A", 0, false)});
    for (SymbologyTile* tile : grid->Tiles(false)) tile->SetVisible(true);
    // Sort lays the tiles out at once, here with a header height of 0, which gives the top of 0 +
    // 20 checked below.
    grid->Sort();
    EXPECT_EQ(grid->TileAt(0)->Top(), 20) << "laid out before the header had its height";
    GridTest::HostWindow open(new Platform::DesktopLabel, 799, 640);
    // The window is already shown, so joining it is what opens the grid. The layout made earlier
    // has to be redone at this point, or the tiles would stay 81 points too high.
    open.window->AddControl(grid);
    EXPECT_EQ(grid->TileAt(0)->Title(), "A");
    EXPECT_EQ(grid->TileAt(0)->Top(), 101) << "below the 81-point header, not under it";
    EXPECT_EQ(grid->TileAt(1)->Top(), 101);
    EXPECT_EQ(grid->Contents()->Height(), 376);
}

TEST_F(GridContents, TileList)
{
    Open();
    SymbologyTileGridContents* c = grid->Contents();
    EXPECT_EQ(grid->Count(false), 0);
    EXPECT_TRUE(grid->Tiles(false).empty());
    EXPECT_THROW(grid->TileAt(0), Platform::OutOfBoundsException);
    // Both a null list and an empty one are accepted and change nothing, so no layout is
    // requested.
    c->AddAllTiles(nullptr);
    c->AddAllTiles(std::vector<SymbologyTile*>{});
    EXPECT_FALSE(c->LayoutGridBeforePainting());

    // Hidden tiles are listed without asking for a layout.
    grid->AddAllTiles({NamedTile("A", 0, false), NamedTile("B", 0, false)});
    EXPECT_FALSE(c->LayoutGridBeforePainting());
    EXPECT_EQ(grid->Count(false), 2);
    EXPECT_EQ(grid->Count(true), 0);
    EXPECT_TRUE(grid->Tiles(true).empty());
    EXPECT_TRUE(c->Empty());

    grid->AddAt(0, NamedTile("First"));
    // The list holds three tiles by now, and an index equal to the count appends.
    grid->AddAt(3, NamedTile("Last"));
    EXPECT_EQ(Titles(grid->Tiles(false)), (std::vector<QString>{"First", "A", "B", "Last"}));
    EXPECT_TRUE(c->LayoutGridBeforePainting());
    // The test keeps ownership, as the grid refuses this tile: 5 is beyond the count of 4.
    const std::unique_ptr<SymbologyTile> far(NamedTile("Far"));
    EXPECT_THROW(grid->AddAt(5, far.get()), Platform::OutOfBoundsException);
    EXPECT_THROW(grid->AddTile(nullptr), Platform::NilObjectException);
    EXPECT_EQ(grid->Count(false), 4) << "nothing left behind by a refused tile";
    // Painting performs the pending layout and clears the flag; the checks that follow rely on
    // that clean start.
    c->grab();
    EXPECT_FALSE(c->LayoutGridBeforePainting()) << "one paint, one layout";

    // The returned list is a copy.
    std::vector<SymbologyTile*> copy = grid->Tiles(false);
    copy.clear();
    EXPECT_EQ(grid->Count(false), 4);

    // Visibility through the grid.
    grid->SetTileVisibleAt(1, false);
    EXPECT_FALSE(c->LayoutGridBeforePainting()) << "already hidden";
    grid->SetTileVisibleAt(1, true);
    EXPECT_TRUE(c->LayoutGridBeforePainting());
    EXPECT_TRUE(grid->TileVisibleAt(1));
    EXPECT_THROW(grid->TileVisibleAt(4), Platform::OutOfBoundsException);

    // Replacing keeps the replaced tile embedded.
    c->grab();
    SymbologyTile* replaced = grid->TileAt(0);
    // "First" and "Other" are both visible, so the new tile can take over the place without a
    // layout.
    grid->SetTileAt(0, NamedTile("Other"));
    EXPECT_FALSE(c->LayoutGridBeforePainting()) << "same visibility";
    EXPECT_EQ(replaced->parentWidget(), c);

    // Removing a visible tile closes the gap at once.
    const std::int64_t before = grid->TileAt(3)->Left();
    // The list is Other, A, B (hidden), Last. Without A, Last moves from the third place to the
    // second, with no paint in between.
    grid->RemoveTileAt(1);
    EXPECT_EQ(grid->TileAt(1)->Title(), "B");
    EXPECT_LT(grid->TileAt(2)->Left(), before) << "the last tile takes the removed one's place";
    grid->RemoveAllTiles();
    EXPECT_EQ(grid->LastIndex(), -1);
}

TEST_F(GridContents, PressesReachTheOwnerWithTheTile)
{
    // Lets the test step time by hand instead of waiting for the tile's timers.
    Platform::ManualTimerClock clock;
    Open();
    SymbologyTile* tile = NamedTile("A");
    grid->AddTile(tile);
    QList<std::tuple<SymbologyTile*, qint64, qint64, QString>> seen;
    QObject::connect(grid, &SymbologyTileGrid::Pressed, [&](SymbologyTile* t, qint64 x, qint64 y) {
        seen.append({t, x, y, "Pressed"});
    });
    QObject::connect(grid, &SymbologyTileGrid::DoublePressed, [&](SymbologyTile* t, qint64 x, qint64 y) {
        seen.append({t, x, y, "DoublePressed"});
    });
    tile->Event_MouseDown(7, 9);
    tile->Event_MouseUp(7, 9);
    clock.Advance(5000);
    tile->Event_MouseDown(7, 9);
    tile->Event_MouseUp(7, 9);
    // Two presses with no time between them arrive as one DoublePressed at the second position,
    // (8, 9); the first of the pair is not reported as Pressed.
    tile->Event_MouseDown(8, 9);
    tile->Event_MouseUp(8, 9);
    clock.Advance(5000);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], std::make_tuple(tile, qint64(7), qint64(9), QString("Pressed")));
    EXPECT_EQ(seen[1], std::make_tuple(tile, qint64(8), qint64(9), QString("DoublePressed")));

    // A removed tile's presses no longer arrive.
    grid->RemoveAllTiles();
    seen.clear();
    // The tile object outlives its removal from the list, so its handlers can still be called; the
    // grid just no longer passes them on.
    tile->Event_MouseDown(7, 9);
    tile->Event_MouseUp(7, 9);
    clock.Advance(5000);
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(GridContents, EmptyMessagePaintedOnlyWithoutVisibleTiles)
{
    Open();
    // Counts dark pixels in a band below the header, where the message is drawn. The exact number
    // depends on the font, so the checks ask for more than 50 or for none.
    const auto messageInk = [&] {
        const QImage shot = grid->grab().toImage();
        int dark = 0;
        for (int y = 101; y < 200; ++y)
            for (int x = 250; x < 550; ++x)
                if (qGray(shot.pixel(x, y)) < 200) ++dark;
        return dark;
    };
    EXPECT_GT(messageInk(), 50) << "No Symbologies";
    grid->AddTile(NamedTile("A"));
    grid->SetEmptyMessage("");
    EXPECT_EQ(grid->EmptyMessage(), "");
    grid->RemoveAllTiles();
    EXPECT_EQ(messageInk(), 0) << "an empty message draws nothing";
    grid->SetEmptyMessage("Nothing Here");
    EXPECT_GT(messageInk(), 50);
    // Only the letter case differs, so the message stays as it was.
    grid->SetEmptyMessage("NOTHING HERE");
    EXPECT_EQ(grid->EmptyMessage(), "Nothing Here");
    // No rows: the 81-point header and the 20-point margin alone.
    EXPECT_EQ(grid->Contents()->BodyHeight(), 101);
}

TEST_F(GridContents, ClosingRemovesTheTilesAfterTheOwnerHasSeenThem)
{
    Open();
    grid->AddAllTiles({NamedTile("A"), NamedTile("B")});
    // -1 cannot be a count, so a handler that never ran would be noticed.
    std::int64_t seenAtClosing = -1;
    QObject::connect(grid->Contents(), &SymbologyTileGridContents::Closing,
                     [&] { seenAtClosing = grid->Count(false); });
    // Close does not delete the window, so the grid can still be read. The host's destructor calls
    // Close once more before deleting it.
    host->window->Close();
    EXPECT_EQ(seenAtClosing, 2);
    EXPECT_EQ(grid->Count(false), 0);
}

} // namespace
