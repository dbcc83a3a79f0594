/*
 * Exercises the element list control inside a real, shown window set up by Host, which counts the
 * control's ValueChanged and Closing signals. Tests change the list through its public operations,
 * through its buttons with a queued answer for the modal value window, or through drag events sent
 * by hand. They then compare the rows, written as "identifier|data", and the number of reports.
 * Direct operations and buttons report before they return, while a drop reports on a later turn of
 * the event loop, so the drag tests have to wait for the signal.
 */
#include "gs1/forms/GS1ElementStringListControl.h"

#include "gs1/GS1ElementString.h"
#include "gs1/forms/ApplicationIdentifierValueWindow.h"
#include "gs1/forms/ReorderingListBox.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/DesktopWindow.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using Platform::DesktopWindow;
using List = GS1ElementStringListControl;

namespace {

// The GS1 set for AI data plus the space.
const QString kDataBarCharset =
    QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\"!%&'()*+,-./:;<=>?_ ");

// Without a display text the element is made with an empty one, which is enough for tests that
// look only at identifier and data.
std::shared_ptr<GS1ElementString> Element(const QString& ai, const QString& data, const QString& display = {})
{
    return std::make_shared<GS1ElementString>(ai, data, display);
}

// A window holding one list, counting its change reports.
struct Host {
    DesktopWindow* window = DesktopWindow::Create<DesktopWindow>();
    List* list = new List;
    int changes = 0;
    int closings = 0;

    Host()
    {
        window->SetContentSize(400, 200);
        list->SetBounds(20, 32, 312, 90);
        // Connected before the control is added and shown, so a report made while opening would be
        // counted too. The first test finds a count of 1 after a single add, which rules that out.
        QObject::connect(list, &List::ValueChanged, [this] { ++changes; });
        QObject::connect(list, &List::Closing, [this] { ++closings; });
        window->AddControl(list);
        window->Show();
    }
    // Only the window is deleted here; the list was handed to it by AddControl.
    ~Host() { delete window; }
    // The connected lambdas hold this Host's address, and a copy would delete the same window a
    // second time.
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    GS1Forms::ReorderingListBox* Rows() const { return list->ValueList(); }
    // Reads the cells on display rather than the stored elements, so a test can compare the two
    // separately.
    QStringList Shown() const
    {
        QStringList rows;
        for (std::int64_t r = 0; r < Rows()->RowCount(); ++r) {
            rows << Rows()->CellTextAt(r, 0) + QLatin1Char('|') + Rows()->CellTextAt(r, 1);
        }
        return rows;
    }
    // Drops row onto the upper or lower half of row target, as a drag ends.
    void Drop(std::int64_t row, std::int64_t target, bool upperHalf, const QMimeData* data = nullptr)
    {
        // Item views take their drag events on the viewport, and visualItemRect is given in
        // viewport coordinates as well.
        QWidget* viewport = Rows()->viewport();
        const QRect rect = Rows()->visualItemRect(Rows()->topLevelItem(static_cast<int>(target)));
        // Two pixels inside the edge keeps the point in the row yet clearly in one half. For a row
        // 20 pixels high starting at 0, that is y = 2 or y = 17.
        const QPoint at(rect.center().x(), upperHalf ? rect.top() + 2 : rect.bottom() - 2);
        // Mime data is made only when the caller passes none, and is freed here after the drop.
        // Data passed in stays the caller's to free.
        std::unique_ptr<QMimeData> own(data ? nullptr : Rows()->RowMimeData(row));
        const QMimeData* carried = data ? data : own.get();
        // Enter, move and drop follow in the order of a real drag, so the view can accept the data
        // before it is dropped. sendEvent handles each one before returning, so the rows are final
        // when Drop returns.
        QDragEnterEvent enter(at, Qt::MoveAction, carried, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, carried, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(at, Qt::MoveAction, carried, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
    }
};

// Runs action on the AI value window once it is shown modally.
void WhileShown(std::function<void(ApplicationIdentifierValueWindow&)> action)
{
    // Pressing New or Edit does not return until the value window closes, so this has to be queued
    // before the press.
    QTimer::singleShot(0, [action] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* sheet = qobject_cast<ApplicationIdentifierValueWindow*>(w); sheet && sheet->isVisible()) {
                action(*sheet);
                return;
            }
        }
        ADD_FAILURE() << "no AI value window shown";
    });
}

// Queues the reply for the next press of New or Edit. The pair must be one that enables OK,
// because clicking a disabled button does nothing and the sheet would stay open.
void Answer(const QString& ai, const QString& data)
{
    WhileShown([ai, data](ApplicationIdentifierValueWindow& sheet) {
        sheet.IdentifierField()->SetText(ai);
        sheet.DataField()->SetText(data);
        sheet.OKButton()->click();
    });
}

void Cancel()
{
    WhileShown([](ApplicationIdentifierValueWindow& sheet) { sheet.CancelButton()->click(); });
}

} // namespace

TEST(GS1ElementList, AddingShowsEachElementWithItsDragHandleAndReportsOnce)
{
    Host host;
    // Two elements in one call make one report, so the count goes by calls and not by rows.
    host.list->AddAllElements({Element("10", "ABC123"), Element("21", "X9")});
    EXPECT_EQ(host.Shown(), QStringList({"10|ABC123", "21|X9"}));
    EXPECT_EQ(host.changes, 1);
    ASSERT_FALSE(List::DragArrows().isNull());
    for (std::int64_t r = 0; r < 2; ++r) {
        EXPECT_FALSE(host.Rows()->RowImageAt(r).isNull());
    }
    EXPECT_EQ(host.list->ElementCount(), 2);
    EXPECT_EQ(host.list->LastElementIndex(), 1);
    EXPECT_EQ(host.Rows()->SelectedRowCount(), 0) << "new rows are not selected";

    host.list->AddElement({Element("30", "5")});
    EXPECT_EQ(host.changes, 2);
    host.list->AddAllElements({});
    EXPECT_EQ(host.changes, 3) << "an empty array still reports once";
    host.list->RemoveAllElements();
    host.list->RemoveAllElements();
    EXPECT_EQ(host.changes, 5) << "removing all reports, also from an empty list";
    EXPECT_EQ(host.list->ElementCount(), 0);
    // The last index is the count less one, which gives -1 for an empty list.
    EXPECT_EQ(host.list->LastElementIndex(), -1);
}

TEST(GS1ElementList, ElementsAreKeptToTheCharacterSetWhenAdded)
{
    Host host;
    host.list->SetCharset(kDataBarCharset);
    host.list->AddAllElements({Element("21", "X9")});
    // Inserting at 0 pushes the existing row down. The set has no "#", so "AB#12" is stored as
    // "AB12", in the element as well as in the cell.
    host.list->AddElementAt(0, Element("10", "AB#12"));
    EXPECT_EQ(host.Shown(), QStringList({"10|AB12", "21|X9"}));
    EXPECT_EQ(host.list->ElementAt(0)->DataField(), QStringLiteral("AB12"));

    // The assigning ElementAt stores its copy unfiltered.
    host.changes = 0;
    host.list->SetElementAt(0, Element("10", "AB#12"));
    EXPECT_EQ(host.changes, 1);
    EXPECT_EQ(host.Shown().front(), QStringLiteral("10|AB#12"));
    EXPECT_EQ(host.list->ElementAt(0)->DataField(), QStringLiteral("AB#12"));

    // A new set filters no row already there; empty restores every code 0 to 127.
    host.list->SetCharset(QStringLiteral("0123456789"));
    EXPECT_EQ(host.Shown(), QStringList({"10|AB#12", "21|X9"}));
    host.list->SetCharset(QString());
    const QString all = host.list->Charset();
    // Checked first because the loop indexes up to 127. The string holds code 0 as its first
    // character, so its length must come from size() and not from a terminator.
    ASSERT_EQ(all.size(), 128);
    for (int code = 0; code < 128; ++code) {
        EXPECT_EQ(all[code].unicode(), code);
    }
}

TEST(GS1ElementList, OwnersOnlyEverHandleCopies)
{
    Host host;
    // This display text differs from the "(10)ABC123" form, which makes it visible that the list
    // does not carry it over.
    auto given = Element("10", "ABC123", "10 ABC123");
    host.list->AddAllElements({given});
    given->SetDataField("CHANGED");
    EXPECT_EQ(host.list->ElementAt(0)->DataField(), QStringLiteral("ABC123"));

    auto read = host.list->Elements();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->DisplayText(), QStringLiteral("(10)ABC123")) << "the display text stays behind";
    EXPECT_EQ(host.list->ElementAt(0)->DisplayText(), QStringLiteral("(10)ABC123"));
    // Changes a copy from each of the two readers, Elements and ElementAt; the stored element must
    // show neither change.
    read[0]->SetDataField("OTHER");
    host.list->ElementAt(0)->SetDataField("OTHER");
    EXPECT_EQ(host.list->Elements()[0]->DataField(), QStringLiteral("ABC123"));
}

TEST(GS1ElementList, FaultsChangeNothingAndReportNothing)
{
    Host host;
    host.list->AddAllElements({Element("10", "A")});
    host.changes = 0;
    // With one row, the count is the first index past the end, so this is the closest removal that
    // must fail.
    EXPECT_THROW(host.list->RemoveElementAt(host.list->ElementCount()), Platform::OutOfBoundsException);
    EXPECT_THROW(host.list->ElementAt(-1), Platform::OutOfBoundsException);
    EXPECT_THROW(host.list->SetElementAt(1, Element("21", "B")), Platform::OutOfBoundsException);
    EXPECT_THROW(host.list->AddElementAt(5, Element("21", "B")), Platform::OutOfBoundsException);
    // Index 0 is valid here, which leaves the null element as the only cause of the exception.
    EXPECT_THROW(host.list->AddElementAt(0, nullptr), Platform::NilObjectException);
    EXPECT_THROW(host.list->SetElementAt(0, nullptr), Platform::NilObjectException);
    EXPECT_EQ(host.changes, 0);
    EXPECT_EQ(host.Shown(), QStringList({"10|A"}));

    // A nil element in an array: those before it stay, no report.
    EXPECT_THROW(host.list->AddAllElements({Element("21", "B"), nullptr, Element("30", "1")}),
                 Platform::NilObjectException);
    EXPECT_EQ(host.Shown(), QStringList({"10|A", "21|B"}));
    EXPECT_EQ(host.changes, 0);
}

TEST(GS1ElementList, NewAddsTheAnsweredElementAtTheEnd)
{
    Host host;
    // A cancelled New must leave even an empty list without a row or a report.
    Cancel();
    host.list->NewButton()->Press();
    EXPECT_EQ(host.list->ElementCount(), 0);
    EXPECT_EQ(host.changes, 0);

    host.list->AddAllElements({Element("10", "A"), Element("21", "B"), Element("30", "1")});
    // Selecting the first row separates "at the end" from "after the selection", and shows below
    // that the selection stays where it was.
    host.Rows()->SetSelectedRowIndex(0);
    host.changes = 0;
    Answer(QStringLiteral("10"), QStringLiteral("LOT1"));
    host.list->NewButton()->Press();
    EXPECT_EQ(host.Shown(), QStringList({"10|A", "21|B", "30|1", "10|LOT1"}));
    EXPECT_EQ(host.changes, 1);
    EXPECT_TRUE(host.Rows()->RowSelectedAt(0));
    EXPECT_EQ(host.Rows()->SelectedRowCount(), 1);
    EXPECT_FALSE(host.Rows()->RowImageAt(3).isNull());
}

TEST(GS1ElementList, EditAndDoubleClickChangeTheSelectedElement)
{
    Host host;
    host.list->AddAllElements({Element("10", "A"), Element("21", "B")});
    EXPECT_FALSE(host.list->EditButton()->Enabled());
    EXPECT_FALSE(host.list->DeleteButton()->Enabled());
    host.changes = 0;
    // A double-click below the rows, with no row selected, opens nothing.
    const QRect last = host.Rows()->visualItemRect(host.Rows()->topLevelItem(1));
    // Makes sure the point 5 pixels below the last row still lies inside the viewport, so the
    // double-click really lands on empty space. No reply is queued, as no sheet should open.
    ASSERT_LT(last.bottom() + 6, host.Rows()->viewport()->height());
    QTest::mouseDClick(host.Rows()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(last.center().x(), last.bottom() + 5));
    QTest::mouseRelease(host.Rows()->viewport(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(last.center().x(), last.bottom() + 5));
    EXPECT_EQ(host.Rows()->SelectedRowCount(), 0);
    EXPECT_EQ(host.changes, 0);

    host.Rows()->SetSelectedRowIndex(1);
    EXPECT_TRUE(host.list->NewButton()->Enabled());
    EXPECT_TRUE(host.list->EditButton()->Enabled());
    EXPECT_TRUE(host.list->DeleteButton()->Enabled());
    // Cancelling an edit neither changes the row nor reports.
    Cancel();
    host.list->EditButton()->Press();
    EXPECT_EQ(host.changes, 0);
    EXPECT_EQ(host.Shown(), QStringList({"10|A", "21|B"}));

    // The sheet has to open with the selected element's own identifier and data, and only the data
    // is changed here.
    WhileShown([](ApplicationIdentifierValueWindow& sheet) {
        EXPECT_EQ(sheet.IdentifierField()->Text(), QStringLiteral("21"));
        EXPECT_EQ(sheet.DataField()->Text(), QStringLiteral("B"));
        sheet.DataField()->SetText(QStringLiteral("SERIAL7"));
        sheet.OKButton()->click();
    });
    host.list->EditButton()->Press();
    EXPECT_EQ(host.Shown(), QStringList({"10|A", "21|SERIAL7"}));
    EXPECT_EQ(host.changes, 1);

    // A double-click anywhere in the list edits the selected row.
    Answer(QStringLiteral("22"), QStringLiteral("V2"));
    QTest::mouseDClick(host.Rows()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       host.Rows()->visualItemRect(host.Rows()->topLevelItem(1)).center());
    QTest::mouseRelease(host.Rows()->viewport(), Qt::LeftButton, Qt::NoModifier,
                        host.Rows()->visualItemRect(host.Rows()->topLevelItem(1)).center());
    EXPECT_EQ(host.Shown(), QStringList({"10|A", "22|V2"}));
    EXPECT_EQ(host.changes, 2);
}

TEST(GS1ElementList, DeleteLeavesNoRowSelected)
{
    Host host;
    host.list->AddAllElements({Element("10", "A"), Element("21", "B"), Element("30", "1")});
    // The middle row has a neighbour on each side. A Qt item view that loses its current row makes
    // a neighbour current, which could select it, and that must not happen here.
    host.Rows()->SetSelectedRowIndex(1);
    host.Rows()->setFocus();
    host.changes = 0;
    host.list->DeleteButton()->Press();
    // Gives any selection change that was put off to the event loop a chance to show before the
    // checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(host.Shown(), QStringList({"10|A", "30|1"}));
    EXPECT_EQ(host.changes, 1);
    EXPECT_EQ(host.Rows()->SelectedRowCount(), 0);
    EXPECT_EQ(host.Rows()->SelectedRowIndex(), -1);
    EXPECT_FALSE(host.list->EditButton()->Enabled());
    EXPECT_FALSE(host.list->DeleteButton()->Enabled());
    EXPECT_TRUE(host.list->NewButton()->Enabled());
}

TEST(GS1ElementList, DraggingReordersAndReportsOnceOnALaterTurn)
{
    // Rows are numbered as they stand before the drag. Dropping row 0 on the lower half of row 2
    // places it after "30", so it ends at index 2 once its old place has closed up.
    struct Case {
        std::int64_t row, target;
        bool upperHalf;
        QStringList order;
    };
    const Case cases[] = {
        {2, 0, true, {"30|1", "10|A", "21|B"}},  // the last row to the top
        {0, 2, false, {"21|B", "30|1", "10|A"}}, // the first row to the end
        {0, 1, false, {"21|B", "10|A", "30|1"}}, // one place down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " onto " << c.target);
        Host host;
        host.list->AddAllElements({Element("10", "A"), Element("21", "B"), Element("30", "1")});
        host.Rows()->SetSelectedRowIndex(c.row);
        // The row's text is remembered so that its new index can be looked up in the expected
        // order, to check that the selection moved with it.
        const QString dragged = host.Shown()[c.row];
        host.changes = 0;
        // The spy exists for its wait(), which runs the event loop until the signal arrives or
        // five seconds pass.
        QSignalSpy reported(host.list, &List::ValueChanged);
        host.Drop(c.row, c.target, c.upperHalf);
        EXPECT_EQ(host.Shown(), c.order);
        EXPECT_EQ(host.changes, 0) << "nothing during the drop";
        ASSERT_TRUE(reported.wait(5000));
        // Another round of events would bring out a second report, so the count of 1 means exactly
        // one.
        QCoreApplication::processEvents();
        EXPECT_EQ(host.changes, 1);
        // Reads the order back through Elements, since the stored elements have to follow the rows
        // on screen.
        QStringList read;
        for (const auto& e : host.list->Elements()) {
            read << e->ApplicationIdentifier() + QLatin1Char('|') + e->DataField();
        }
        EXPECT_EQ(read, c.order);
        EXPECT_EQ(host.Rows()->SelectedRowCount(), 1) << "the dragged row stays selected";
        EXPECT_EQ(host.Rows()->SelectedRowIndex(), c.order.indexOf(dragged));
        EXPECT_FALSE(host.Rows()->RowImageAt(0).isNull());
    }
}

TEST(GS1ElementList, DropsThatMoveNothingOrComeFromElsewhereAreIgnored)
{
    Host host;
    host.list->AddAllElements({Element("10", "A"), Element("21", "B"), Element("30", "1")});
    Host other;
    other.list->AddAllElements({Element("90", "X")});
    host.changes = 0;
    QSignalSpy reported(host.list, &List::ValueChanged);

    // Two drags before the report: one report.
    host.Drop(2, 0, true);
    host.Drop(2, 0, true);
    ASSERT_TRUE(reported.wait(5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(host.changes, 1);
    EXPECT_EQ(host.Shown(), QStringList({"21|B", "30|1", "10|A"}));

    host.Drop(1, 1, true); // onto itself
    // Row data from another list of the same kind, with a row number that would be valid here as
    // well; it must still be refused. Both lists are compared at the end.
    std::unique_ptr<QMimeData> foreign(other.Rows()->RowMimeData(0));
    host.Drop(0, 2, false, foreign.get());
    QMimeData text;
    text.setText(QStringLiteral("(10)X"));
    host.Drop(0, 2, false, &text);
    // Two rounds of events give a report queued by mistake time to arrive before the count is
    // checked.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(host.changes, 1);
    EXPECT_EQ(host.Shown(), QStringList({"21|B", "30|1", "10|A"}));
    EXPECT_EQ(other.Shown(), QStringList({"90|X"}));
}

TEST(GS1ElementList, ClosingDropsAPendingReorderReport)
{
    Host host;
    host.list->AddAllElements({Element("10", "A"), Element("21", "B")});
    // The timer exists while the control is open, so the null found after closing really is the
    // effect of closing.
    ASSERT_NE(host.list->ValueChangedTimer(), nullptr);
    host.changes = 0;
    // Leaves a report pending, because no events are processed between the drop and the close.
    host.Drop(1, 0, true);
    host.window->setAttribute(Qt::WA_DeleteOnClose, false); // the control is looked at afterwards
    host.window->Close();
    EXPECT_EQ(host.closings, 1);
    EXPECT_EQ(host.list->ValueChangedTimer(), nullptr);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(host.changes, 0);
    // Only the report is dropped; the new order itself stays.
    EXPECT_EQ(host.Shown(), QStringList({"21|B", "10|A"}));
    // The public operations still report at once.
    host.list->RemoveElementAt(0);
    EXPECT_EQ(host.changes, 1);
}

TEST(GS1ElementList, LayoutFollowsTheContainer)
{
    Host host;
    // Reading through a const pointer also requires the accessors to be callable on a const list.
    const List* list = host.list;
    EXPECT_EQ(host.Rows()->header()->sectionSize(0), 80);
    EXPECT_EQ(host.Rows()->headerItem()->text(0), QStringLiteral("Identifier"));
    EXPECT_EQ(host.Rows()->headerItem()->text(1), QStringLiteral("Data Field"));
    // The control grows to 362 by 120. The buttons keep their width of 50 and move to 362 - 50 =
    // 312, and the list takes 300, which leaves a gap of 12. The list also takes the full height.
    host.list->SetBounds(20, 32, 312 + 50, 90 + 30);
    EXPECT_EQ(list->ValueList()->Width(), 300);
    EXPECT_EQ(list->ValueList()->Height(), 120);
    for (const Platform::DesktopButton* b : {list->NewButton(), list->EditButton(), list->DeleteButton()}) {
        EXPECT_EQ(b->Left(), 312);
        EXPECT_EQ(b->Width(), 50);
    }
    // Positions are relative to the control. Edit and Delete sit 32 apart, and the extra height
    // does not spread them.
    EXPECT_EQ(list->EditButton()->Top(), 32);
    EXPECT_EQ(list->DeleteButton()->Top(), 64);
}
