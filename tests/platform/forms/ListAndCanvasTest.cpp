/*
 * Checks a list box and a painted canvas from outside, through their own calls, Qt's selection
 * model and simulated key and mouse input. The list tests give rows texts and tags that can be
 * worked out from each other or from the row's first position, so a sort, a removal or a bulk
 * change shows which row ended up where. Counters connected to the signals prove how often a
 * change is reported, not just that it is. The canvas tests use a small subclass that records its
 * paints and mouse calls, and wait for its window to be exposed before they compare anything.
 */
#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopWindow.h"
#include "support/TestSupport.h"

#include <QItemSelection>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Follows one list through filling, selecting, sorting and removing with a running count of
// selection changes. The count stands at 1 before the sort and at 2 after the selected row is
// removed, so moving the selected row to another place by sorting must not report a change.
TEST(DesktopListBox, SelectionEventsRowsAndSorting)
{
    DesktopListBox list;
    int changes = 0;
    QObject::connect(&list, &DesktopListBox::SelectionChanged, [&] { ++changes; });
    for (const char* text : {"code 39", "UPC-A", "Codabar", "EAN-13"}) {
        list.AddRow(QString::fromLatin1(text));
        // The tag is the text in capitals, so after sorting a row's tag can be checked against its
        // text without knowing where the row came from.
        list.SetRowTagAt(list.LastAddedRowIndex(), QString::fromLatin1(text).toUpper());
    }
    EXPECT_EQ(list.SelectedRowIndex(), -1);
    EXPECT_EQ(changes, 0);

    list.SetSelectedRowIndex(1);
    EXPECT_EQ(changes, 1);
    list.SetSelectedRowIndex(1);
    EXPECT_EQ(changes, 1) << "the same row again raises nothing";

    // The sorting column has to be named before Sort. "UPC-A" was selected as row 1 and ends up as
    // row 3, so a selection kept by number would now point at "code 39".
    list.SetSortingColumn(0);
    list.Sort();
    QStringList rows;
    for (std::int64_t row = 0; row <= list.LastRowIndex(); ++row) {
        rows << list.CellTextAt(row);
        EXPECT_EQ(list.RowTagAt(row).toString(), list.CellTextAt(row).toUpper()) << "tags travel";
    }
    EXPECT_EQ(rows, (QStringList{"Codabar", "code 39", "EAN-13", "UPC-A"})) << "letter case ignored";
    EXPECT_EQ(list.CellTextAt(list.SelectedRowIndex()), "UPC-A") << "the selection travels";

    list.RemoveRowAt(list.SelectedRowIndex());
    EXPECT_EQ(list.SelectedRowCount(), 0) << "no neighbour takes the selection";
    EXPECT_EQ(changes, 2);
    // Selecting row 0 brings the count to 3, and clearing the list while that row is selected
    // brings it to 4.
    list.SetSelectedRowIndex(0);
    list.RemoveAllRows();
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(list.RowCount(), 0);
    // In an empty list row 0 is already out of range, for reading and for selecting.
    EXPECT_THROW(list.CellTextAt(0), OutOfBoundsException);
    EXPECT_THROW(list.SetSelectedRowIndex(0), OutOfBoundsException);
}

// Removing the selected rows: the others stay in their order with their
// tags, none selected, with one selection change; the row in the place of the
// first removed becomes current, and the row at the top of the view stays
// there. Selections of overlapping ranges count each row once.
TEST(DesktopListBox, RemovingTheSelectedRowsKeepsTheOthersAndTheView)
{
    DesktopListBox list;
    // Two columns let the test see that a row's texts move together, and that a selection spanning
    // both cells counts as one row.
    list.SetColumnCount(2);
    list.SetRowSelectionType(DesktopListBox::RowSelectionTypes::Multiple);
    // Ten rows of 20 fill a view 200 high, so a list of 200 rows has to scroll and the row at the
    // top means something.
    list.SetDefaultRowHeight(20);
    list.resize(200, 200);
    list.show();
    for (int i = 0; i < 200; ++i) {
        list.AddRow(QStringList{QStringLiteral("r%1").arg(i), QStringLiteral("c%1").arg(i)});
        list.SetRowTagAt(list.LastAddedRowIndex(), i);
    }
    int changes = 0;
    QObject::connect(&list, &DesktopListBox::SelectionChanged, [&] { ++changes; });
    // Builds a range from the first column of one row to the second column of another, so whole
    // rows are selected.
    const auto rows = [&](int first, int last) {
        return QItemSelection(list.model()->index(first, 0), list.model()->index(last, 1));
    };
    // Rows 50 to 59 (as two overlapping ranges), 120 and 121 and the last.
    list.selectionModel()->select(rows(50, 56), QItemSelectionModel::Select);
    // Rows 54, 55 and 56 lie in both ranges. Together the two hold 10 rows, and with 120, 121 and
    // 199 that makes 13; adding up the range lengths would give 16.
    list.selectionModel()->select(rows(54, 59), QItemSelectionModel::Select);
    list.selectionModel()->select(rows(120, 121), QItemSelectionModel::Select);
    list.selectionModel()->select(rows(199, 199), QItemSelectionModel::Select);
    EXPECT_EQ(list.SelectedRowCount(), 13);
    EXPECT_EQ(list.SelectedRowIndex(), 50);
    list.scrollTo(list.model()->index(100, 0), QAbstractItemView::PositionAtTop);
    // The four select calls above may have raised the signal themselves, so the count starts
    // afresh for the removal.
    changes = 0;

    list.RemoveSelectedRows();
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(list.RowCount(), 187);
    std::vector<int> expected;
    // Builds the surviving row numbers in order, 200 - 13 = 187 of them. Old row 60 comes to stand
    // at place 50 and old row 100 at place 90.
    for (int i = 0; i < 200; ++i) {
        if ((i < 50 || i > 59) && i != 120 && i != 121 && i != 199) expected.push_back(i);
    }
    // Both texts and the tag must name the same old row, which catches a removal that shifts one
    // column or the tags differently from the rest.
    for (int r = 0; r < list.RowCount(); ++r) {
        const int i = expected[std::size_t(r)];
        ASSERT_EQ(list.CellTextAt(r, 0), QStringLiteral("r%1").arg(i)) << r;
        ASSERT_EQ(list.CellTextAt(r, 1), QStringLiteral("c%1").arg(i)) << r;
        ASSERT_EQ(list.RowTagAt(r).toInt(), i) << r;
        ASSERT_FALSE(list.RowSelectedAt(r)) << r;
    }
    EXPECT_EQ(list.SelectedRowCount(), 0);
    EXPECT_EQ(list.SelectedRowIndex(), -1);
    // Old row 60 is now row 50 and is current without being selected, so the current row and the
    // selection are checked apart.
    EXPECT_EQ(list.currentIndex().row(), 50);
    // Asks for the row under the top left corner of the view. It is found by text, as its number
    // has dropped from 100 to 90.
    EXPECT_EQ(list.CellTextAt(list.indexAt(QPoint(0, 0)).row()), "r100");

    list.RemoveSelectedRows();
    EXPECT_EQ(changes, 1) << "nothing selected, nothing removed";
    EXPECT_EQ(list.RowCount(), 187);

    // The whole list, then one row of a list that selects one at a time.
    list.selectAll();
    // Selecting everything may raise the signal, and the check that follows is about the removal
    // alone.
    changes = 0;
    list.RemoveSelectedRows();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list.RowCount(), 0);
    // The same list is used again after being emptied, so this also shows that it takes new rows
    // and another kind of selection afterwards.
    list.SetRowSelectionType(DesktopListBox::RowSelectionTypes::Single);
    for (const char* text : {"a", "b", "c"}) list.AddRow(QString::fromLatin1(text));
    list.SetSelectedRowIndex(1);
    list.RemoveSelectedRows();
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.CellTextAt(0), "a");
    EXPECT_EQ(list.CellTextAt(1), "c");
    EXPECT_EQ(list.SelectedRowCount(), 0);
}

// A column's texts set at once: every row takes its own, the other column
// and the tags stay, and so do the selection, the current row and the row at
// the top of the view, without a selection change.
TEST(DesktopListBox, SettingAColumnsTextsKeepsTheSelectionAndTheView)
{
    DesktopListBox list;
    list.SetColumnCount(2);
    list.SetRowSelectionType(DesktopListBox::RowSelectionTypes::Multiple);
    list.SetDefaultRowHeight(20);
    list.resize(200, 200);
    list.show();
    QStringList texts;
    for (int i = 0; i < 100; ++i) {
        list.AddRow(QStringList{QStringLiteral("r%1").arg(i), QStringLiteral("c%1").arg(i)});
        list.SetRowTagAt(list.LastAddedRowIndex(), i);
        // One new text per row, in row order. They differ from the old "c" texts, so a row that
        // was passed over would be noticed.
        texts << QStringLiteral("new %1").arg(i);
    }
    // Selects rows 40, 42 and 43 and leaves a gap at 41, so that restoring the selection as one
    // unbroken block would fail.
    list.SetSelectedRowIndex(40);
    list.SetRowSelectedAt(42, true);
    list.SetRowSelectedAt(43, true);
    // Makes the unselected row 41 current. NoUpdate keeps the selection as it is, so the current
    // row cannot be confused with a selected one.
    list.setCurrentItem(list.topLevelItem(41), 0, QItemSelectionModel::NoUpdate);
    list.scrollTo(list.model()->index(30, 0), QAbstractItemView::PositionAtTop);
    int changes = 0;
    // Connected after the selection is set up, so the count covers the change of texts alone.
    QObject::connect(&list, &DesktopListBox::SelectionChanged, [&] { ++changes; });

    list.SetColumnTexts(1, texts);
    ASSERT_EQ(list.RowCount(), 100);
    for (int r = 0; r < 100; ++r) {
        EXPECT_EQ(list.CellTextAt(r, 0), QStringLiteral("r%1").arg(r));
        EXPECT_EQ(list.CellTextAt(r, 1), QStringLiteral("new %1").arg(r));
        EXPECT_EQ(list.RowTagAt(r).toInt(), r);
        EXPECT_EQ(list.RowSelectedAt(r), r == 40 || r == 42 || r == 43) << r;
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(list.currentIndex().row(), 41);
    EXPECT_EQ(list.CellTextAt(list.indexAt(QPoint(0, 0)).row()), "r30");
    // Dropping the first text leaves 99 for 100 rows, and column 2 is one past the last of two
    // columns. Both are refused with the same exception.
    EXPECT_THROW(list.SetColumnTexts(0, texts.mid(1)), OutOfBoundsException);
    EXPECT_THROW(list.SetColumnTexts(2, texts), OutOfBoundsException);
}

// Removing one row selects no row that was not selected, in either kind of
// selection, and keeps the rows that were.
TEST(DesktopListBox, RemovingOneRowSelectsNoOther)
{
    for (const auto type : {DesktopListBox::RowSelectionTypes::Single, DesktopListBox::RowSelectionTypes::Multiple}) {
        const bool multiple = type == DesktopListBox::RowSelectionTypes::Multiple;
        DesktopListBox list;
        list.SetRowSelectionType(type);
        for (int i = 0; i < 6; ++i) list.AddRow(QString::number(i));
        // Row 2 current and selected; with multiple rows row 4 as well.
        list.SetSelectedRowIndex(2);
        if (multiple) list.SetRowSelectedAt(4, true);
        // Row 2 must be current when it is removed, as that is when the current row has to move to
        // a neighbour, which must not become selected by it. NoUpdate leaves the selection alone.
        list.setCurrentItem(list.topLevelItem(2), 0, QItemSelectionModel::NoUpdate);
        list.RemoveRowAt(2);
        ASSERT_EQ(list.RowCount(), 5);
        for (int r = 0; r < 5; ++r) {
            // Rows are told apart by text, since "4" moves up from row 4 to row 3. In single
            // selection no row may be selected at all.
            EXPECT_EQ(list.RowSelectedAt(r), multiple && list.CellTextAt(r) == "4") << multiple << r;
        }
        EXPECT_EQ(list.SelectedRowCount(), multiple ? 1 : 0);
    }
}

// Ctrl+Space toggles the current row and leaves the others and the current
// row as they were: no type-ahead search for the space moves to a row that
// begins with one.
TEST(DesktopListBox, ControlSpaceTogglesTheCurrentRowWithoutSearching)
{
    const TestSupport::KeysLetGo keys;
    DesktopListBox list;
    list.SetRowSelectionType(DesktopListBox::RowSelectionTypes::Multiple);
    for (const char* text : {"a", "b", " c", "d"}) list.AddRow(QString::fromLatin1(text));
    list.resize(200, 200);
    list.show();
    // Row 3 is selected and row 1 is current. Row 2 begins with a space and so is the row a search
    // for the typed space would find.
    list.SetRowSelectedAt(3, true);
    list.setCurrentItem(list.topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
    int changes = 0;
    QObject::connect(&list, &DesktopListBox::SelectionChanged, [&] { ++changes; });
    // Writes the selection as one character per row, so that "-x-x" means rows 1 and 3 are
    // selected.
    const auto selected = [&] {
        QString rows;
        for (int r = 0; r < list.RowCount(); ++r) rows += list.RowSelectedAt(r) ? u'x' : u'-';
        return rows.toStdString();
    };
    QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(selected(), "-x-x");
    EXPECT_EQ(list.currentIndex().row(), 1);
    // The second press undoes the first and leaves row 3 selected, so the key toggles rather than
    // selects. Each press counts as one change.
    QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(selected(), "---x");
    EXPECT_EQ(list.currentIndex().row(), 1);
    EXPECT_EQ(changes, 2);
}

// A double press below the last row is still reported, but it selects nothing.
TEST(DesktopListBox, RowHeightAndDoublePressOnEmptySpace)
{
    DesktopListBox list;
    list.resize(200, 200);
    list.SetDefaultRowHeight(20);
    list.AddRow(QStringLiteral("only"));
    int doubles = 0;
    QObject::connect(&list, &DesktopListBox::DoublePressed, [&] { ++doubles; });
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(list.visualItemRect(list.topLevelItem(0)).height(), 20);
    // The single row is 20 high, so a point at y 150 lies well below it. The events go to the
    // viewport, which is where an item view receives its mouse input.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, 150));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, QPoint(20, 150));
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(list.SelectedRowCount(), 0);
}

// A canvas that paints a red square and counts its paints and mouse events.
class Pad : public DesktopCanvas {
public:
    int paints = 0;
    // The answer MouseDown gives: whether the canvas takes the press and wants the drag and
    // release that follow.
    bool take = false;
    // The mouse calls in the order they came, each with its position.
    QStringList mouse;

protected:
    void Paint(Graphics& g, const QRect&) override
    {
        ++paints;
        g.SetDrawingColor(MakeColorValue(255, 0, 0));
        // Covers pixels 10 to 29 in both directions, so (15, 15) is red and (5, 5) shows what lies
        // behind.
        g.FillRectangle(10, 10, 20, 20);
    }
    bool MouseDown(double x, double y) override
    {
        mouse << QStringLiteral("down %1,%2").arg(x).arg(y);
        return take;
    }
    void MouseDrag(double x, double y) override { mouse << QStringLiteral("drag %1,%2").arg(x).arg(y); }
    void MouseUp(double x, double y) override { mouse << QStringLiteral("up %1,%2").arg(x).arg(y); }
};

// The leftmost column of the first row that holds text ink, or -1.
int FirstInkColumn(DesktopListBox& list)
{
    const QImage image = list.viewport()->grab().toImage();
    const QColor base = list.palette().color(QPalette::Base);
    for (int x = 0; x < image.width(); ++x) {
        // Looks no lower than the 18 pixels the caller sets as row height. The picture must be at
        // least that high.
        for (int y = 0; y < 18; ++y) {
            // Whatever differs from the base colour counts as ink, a selection highlight too, so
            // the column has to be measured before a row is selected.
            if (QColor(image.pixel(x, y)) != base) {
                return x;
            }
        }
    }
    return -1;
}

TEST(DesktopListBox, AColumnAlignmentOffsetMovesTheTextsRight)
{
    struct Case {
        double offset;
        bool selected;
    };
    const Case cases[] = {{4, false}, {11, false}, {4, true}};
    for (const Case& c : cases) {
        DesktopListBox plain;
        DesktopListBox moved;
        // Both lists are set up alike, so the offset is the one thing that can make their texts
        // start at different columns.
        for (DesktopListBox* list : {&plain, &moved}) {
            list->resize(160, 60);
            list->SetDefaultRowHeight(18);
            list->AddRow(QStringLiteral("Wide Text"));
            // Without a frame the row begins at the very edge of the list.
            list->setFrameShape(QFrame::NoFrame);
        }
        EXPECT_EQ(moved.ColumnAlignmentOffsetAt(0), 0);
        moved.SetColumnAlignmentOffsetAt(0, c.offset);
        EXPECT_EQ(moved.ColumnAlignmentOffsetAt(0), c.offset);
        const int before = FirstInkColumn(plain);
        ASSERT_GE(before, 0);
        // With an offset of 11, text that began at column 3 must begin at column 14.
        EXPECT_EQ(FirstInkColumn(moved), before + static_cast<int>(c.offset)) << c.offset;
        if (c.selected) {
            moved.SetSelectedRowIndex(0);
            const QImage image = moved.viewport()->grab().toImage();
            // The point is at half the row's height and one pixel from the left edge, in the strip
            // the moved text has left free.
            EXPECT_NE(QColor(image.pixel(1, 9)), moved.palette().color(QPalette::Base))
                << "a selected row still shows its highlight under the moved text";
        }
    }
    DesktopListBox list;
    // The list has a single column here, so 1 is out of range.
    EXPECT_THROW(list.SetColumnAlignmentOffsetAt(1, 4), OutOfBoundsException);
}

TEST(DesktopCanvas, PaintsWithGraphicsAndRefreshesNowOrLater)
{
    QPointer<DesktopWindow> window = DesktopWindow::Create<DesktopWindow>();
    window->SetContentSize(100, 100);
    auto* pad = new Pad;
    pad->SetBounds(0, 0, 100, 100);
    window->AddControl(pad);
    window->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    // Lets paints still under way after showing finish, so they do not disturb the counts below.
    QTest::qWait(20);

    const QImage picture = pad->grab().toImage();
    EXPECT_EQ(picture.pixelColor(15, 15), QColor(255, 0, 0));
    EXPECT_NE(picture.pixelColor(5, 5), QColor(255, 0, 0));

    // Read after the grab, because grabbing the widget paints it as well.
    const int before = pad->paints;
    pad->Refresh(true);
    EXPECT_EQ(pad->paints, before + 1) << "painted before Refresh returns";
    pad->Refresh();
    pad->Refresh();
    EXPECT_EQ(pad->paints, before + 1) << "a later refresh waits for the event loop";
    EXPECT_TRUE(QTest::qWaitFor([&] { return pad->paints > before + 1; }, 1000));
    // Gives a second paint time to arrive. Without the wait, two requests that caused two paints
    // could still pass the next check.
    QTest::qWait(20);
    EXPECT_EQ(pad->paints, before + 2) << "several requests, one paint";
    delete window.data();
}

TEST(DesktopCanvas, DragAndUpFollowOnlyATakenPress)
{
    for (const bool take : {false, true}) {
        Pad pad;
        pad.resize(100, 100);
        pad.take = take;
        pad.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pad));
        QTest::mousePress(&pad, Qt::LeftButton, {}, QPoint(10, 10));
        // Built by hand so that it says what a drag says: no button caused the event, while the
        // left one is held down.
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 30), pad.mapToGlobal(QPointF(20, 30)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&pad, &move);
        QTest::mouseRelease(&pad, Qt::LeftButton, {}, QPoint(20, 30));
        // A press that was not taken is still logged, as MouseDown has to be called to find out.
        const QStringList expected =
            take ? QStringList{"down 10,10", "drag 20,30", "up 20,30"} : QStringList{"down 10,10"};
        EXPECT_EQ(pad.mouse, expected) << (take ? "taken" : "not taken");
    }
}

} // namespace
