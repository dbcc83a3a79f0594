// The sidebar container and its two lists, hosted in a plain window: which
// events each selection and focus change raises, selecting by index and by
// text, the help row, and clicks that the lists refuse.

#include "guide/SymbologySectionListBox.h"
#include "guide/SymbologySections.h"

#include "GuideTestSupport.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/DesktopWindow.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using Platform::DesktopWindow;

namespace {

// Hosts the container beside a plain text field, which gives the focus somewhere else to go. Each
// test starts with an active window, five rows, no selection and an empty log.
class SymbologySectionsTest : public ::testing::Test {
protected:
    GuideTests::FixturePictures pictures;
    // Turns null if the window is destroyed during a test, and deleting null in TearDown then does
    // nothing.
    QPointer<DesktopWindow> window;
    SymbologySections* sections = nullptr;
    Platform::DesktopTextField* field = nullptr;
    QStringList log;

    void SetUp() override
    {
        window = DesktopWindow::Create<DesktopWindow>();
        window->SetContentSize(400, 651);
        field = new Platform::DesktopTextField;
        field->SetName(QStringLiteral("Field"));
        window->AddControl(field);
        field->SetBounds(260, 10, 120, 24);
        sections = new SymbologySections;
        sections->SetName(QStringLiteral("Sections"));
        window->AddControl(sections);
        sections->SetBounds(0, 82, 250, 569);
        // The rows are added when the container raises Opening, so this must be connected before
        // the window is shown. "Retail" appears twice, at 2 and 3, to show which of two equal
        // texts a search picks.
        QObject::connect(sections, &SymbologySections::Opening, [this] {
            const auto picture = GuidePictures::Picture(QStringLiteral("Symbology_Guide_IconsRetail"));
            for (const char* text : {"Favorites", "All Symbologies", "Retail", "Retail", "Barcode Camera"}) {
                sections->AddRow(Controls::PictureGroup::FromGrayTemplate(picture, 0), QString::fromLatin1(text));
            }
        });
        // Each signal writes its own name to the log, so one comparison checks which events came,
        // how often and in what order.
        for (auto [signal, name] :
             {std::pair{&SymbologySections::SelectionChanged, "SelectionChanged"},
              std::pair{&SymbologySections::FocusSection, "FocusSection"}, std::pair{&SymbologySections::Help, "Help"},
              std::pair{&SymbologySections::FocusReceived, "FocusReceived"},
              std::pair{&SymbologySections::FocusLost, "FocusLost"}}) {
            // The name is copied into a capture of its own, because a structured binding cannot be
            // captured directly before C++20.
            QObject::connect(sections, signal, [this, name = name] { log << QString::fromLatin1(name); });
        }
        window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Drops the events raised by showing and activating the window, so a test sees only those
        // it causes.
        log.clear();
    }

    void TearDown() override { delete window.data(); }

    QPoint RowCentre(SymbologySectionListBox* list, int row) const
    {
        return list->visualItemRect(list->topLevelItem(row)).center();
    }
};

TEST_F(SymbologySectionsTest, SelectionsMadeByCodeAreReportedThenHandOnTheFocus)
{
    EXPECT_EQ(sections->SelectedRowIndex(), -1);
    EXPECT_EQ(sections->SelectedRowText(), QString());
    EXPECT_EQ(sections->HelpList()->RowCount(), 1);
    EXPECT_EQ(sections->HelpList()->CellTextAt(0), QStringLiteral("Help"));
    EXPECT_EQ(sections->HelpList()->SelectedRowIndex(), -1);

    // The steps run on the same container, so each starts from the row the step before has left.
    // With five rows the valid indexes are 0 to 4: -1 and 5 are ignored without an event, and so
    // is the row already selected.
    const struct {
        const char* what;
        std::function<void()> act;
        std::int64_t selected;
        QStringList events;
    } steps[] = {
        {"index 1", [this] { sections->SetSelectedRowIndex(1); }, 1, {"SelectionChanged", "FocusSection"}},
        {"index -1 keeps the selection", [this] { sections->SetSelectedRowIndex(-1); }, 1, {}},
        {"one past the last row", [this] { sections->SetSelectedRowIndex(5); }, 1, {}},
        {"the same row again", [this] { sections->SetSelectedRowIndex(1); }, 1, {}},
        {"text in small letters",
         [this] { sections->SelectRowWithText(QStringLiteral("barcode camera")); },
         4,
         {"SelectionChanged", "FocusSection"}},
        {"of two equal texts the upper",
         [this] { sections->SelectRowWithText(QStringLiteral("RETAIL")); },
         2,
         {"SelectionChanged", "FocusSection"}},
    };
    for (const auto& step : steps) {
        log.clear();
        step.act();
        EXPECT_EQ(sections->SelectedRowIndex(), step.selected) << step.what;
        EXPECT_EQ(log, step.events) << step.what;
    }
    EXPECT_EQ(sections->SelectedRowText(), QStringLiteral("Retail"));
    log.clear();
    // A text without a row throws, unlike an index out of range, which is ignored. The selection
    // and the log stay as they were.
    EXPECT_THROW(sections->SelectRowWithText(QStringLiteral("Inventory")), Platform::InvalidArgumentException);
    EXPECT_EQ(sections->SelectedRowIndex(), 2);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(SymbologySectionsTest, TheFocusStaysOnlyWhenHandedOver)
{
    sections->SetSelectedRowIndex(1);
    log.clear();
    // Focus given through SetFocus may stay in the section list, so FocusReceived comes without
    // the FocusSection that would pass it on.
    sections->SetFocus();
    EXPECT_EQ(window->focusWidget(), sections->SectionList());
    EXPECT_EQ(log, QStringList{"FocusReceived"});

    // The arrow keys move through the sections, each move reported alone.
    log.clear();
    // Two presses lead from row 1 to row 3. The index is checked because rows 2 and 3 carry the
    // same text.
    QTest::keyClick(sections->SectionList(), Qt::Key_Down);
    QTest::keyClick(sections->SectionList(), Qt::Key_Down);
    EXPECT_EQ(sections->SelectedRowIndex(), 3);
    EXPECT_EQ(log, (QStringList{"SelectionChanged", "SelectionChanged"}));
    EXPECT_EQ(window->focusWidget(), sections->SectionList());

    // Once the list has lost the focus, a selection hands it on again.
    field->setFocus(Qt::TabFocusReason);
    // Moving the focus to the field has itself raised an event, which is cleared here so that only
    // the selection's events remain.
    log.clear();
    sections->SetSelectedRowIndex(0);
    EXPECT_EQ(log, (QStringList{"SelectionChanged", "FocusSection"}));
    EXPECT_FALSE(sections->AcceptFocus());

    // The help list passes the focus on whenever it gets it, even after SetFocus.
    sections->SetFocus();
    // Clears the events of SetFocus. What follows is the section list losing the focus and then
    // the help list handing it on.
    log.clear();
    sections->HelpList()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(log, (QStringList{"FocusLost", "FocusSection"}));
}

TEST_F(SymbologySectionsTest, TheHelpRowRaisesHelpAndKeepsNoSelection)
{
    sections->SetSelectedRowIndex(2);
    SymbologySectionListBox* help = sections->HelpList();
    // Starts at a value that is neither a row nor -1 for no selection, so a handler that never ran
    // would show.
    std::int64_t selectedDuringHelp = -2;
    QObject::connect(sections, &SymbologySections::Help, [&] { selectedDuringHelp = help->SelectedRowIndex(); });
    help->grab(); // painted while active: the list takes clicks
    log.clear();
    QTest::mouseClick(help->viewport(), Qt::LeftButton, {}, RowCentre(help, 0));
    EXPECT_EQ(log, (QStringList{"FocusSection", "Help"}));
    // The row is selected while Help is being raised and cleared only afterwards, so a handler can
    // still read which row was clicked.
    EXPECT_EQ(selectedDuringHelp, 0);
    EXPECT_EQ(help->SelectedRowIndex(), -1);
    EXPECT_EQ(sections->SelectedRowIndex(), 2) << "the section stays selected";
}

TEST_F(SymbologySectionsTest, ClicksCountOnlyInAnActiveListPaintedActive)
{
    sections->SetSelectedRowIndex(1);
    SymbologySectionListBox* list = sections->SectionList();
    // The list remembers whether it was active when last painted, and only then does a click
    // count. This paint makes the next click valid.
    list->grab();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 2));
    EXPECT_EQ(sections->SelectedRowIndex(), 2);
    EXPECT_EQ(list->LastSelectionChangedIndex(), 2);
    EXPECT_TRUE(list->RequiresSelection());
    // A click on the selected row with Ctrl held leaves it selected.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, RowCentre(list, 2));
    EXPECT_EQ(sections->SelectedRowIndex(), 2);

    // Another window in front: the list is inactive and refuses the click.
    QPointer<DesktopWindow> other = DesktopWindow::Create<DesktopWindow>();
    other->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other));
    // Paints again behind the other window, so the list now remembers being inactive and the click
    // on row 0 changes nothing.
    list->grab();
    EXPECT_FALSE(list->WasActiveAtLastPaint());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 0));
    EXPECT_EQ(sections->SelectedRowIndex(), 2);
    delete other.data();
}

TEST_F(SymbologySectionsTest, AClickTheOwnerTakesSendsItsDragAndReleaseToTheOwner)
{
    SymbologySectionListBox* list = sections->SectionList();
    // MouseDown's answer decides who gets the rest of the gesture. When it returns true, the drag
    // and the release go to the owner with their own positions; when it returns false, the owner
    // hears of the press alone.
    for (const bool taken : {true, false}) {
        QStringList events;
        list->MouseDown = [&](std::int64_t x, std::int64_t y) {
            events << QStringLiteral("down %1,%2").arg(x).arg(y);
            return taken;
        };
        list->MouseDrag = [&](std::int64_t x, std::int64_t y) { events << QStringLiteral("drag %1,%2").arg(x).arg(y); };
        list->MouseUp = [&](std::int64_t x, std::int64_t y) { events << QStringLiteral("up %1,%2").arg(x).arg(y); };
        list->grab();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseMove(list->viewport(), QPoint(30, 12));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(40, 14));
        const QStringList expected =
            taken ? QStringList{"down 20,10", "drag 30,12", "up 40,14"} : QStringList{"down 20,10"};
        EXPECT_EQ(events, expected) << (taken ? "taken" : "not taken");
        // The handlers refer to variables of this round, so they are removed before those go out
        // of scope.
        list->MouseDown = nullptr;
        list->MouseDrag = nullptr;
        list->MouseUp = nullptr;
    }
}

TEST(SymbologySectionListBoxColors, ACustomColorOnceSetCannotBeCleared)
{
    using Platform::ColorGroup;
    using Setter = void (SymbologySectionListBox::*)(const ColorGroup&);
    using Getter = ColorGroup (SymbologySectionListBox::*)() const;
    // Pointers to the member functions let one loop put both colours through the same checks.
    const std::pair<Setter, Getter> colors[] = {
        {&SymbologySectionListBox::SetCustomSelectionColor, &SymbologySectionListBox::CustomSelectionColor},
        {&SymbologySectionListBox::SetCustomSelectedTextColor, &SymbologySectionListBox::CustomSelectedTextColor},
    };
    for (const auto& [set, get] : colors) {
        // An invalid colour is accepted while none has been set. After the first valid one it
        // throws, and the colour set last stays.
        SymbologySectionListBox list;
        (list.*set)(ColorGroup());
        EXPECT_FALSE((list.*get)().IsValid());
        (list.*set)(ColorGroup(QColor(10, 20, 30)));
        EXPECT_EQ((list.*get)().Value(), QColor(10, 20, 30));
        (list.*set)(ColorGroup(QColor(40, 50, 60)));
        EXPECT_EQ((list.*get)().Value(), QColor(40, 50, 60));
        EXPECT_THROW((list.*set)(ColorGroup()), Platform::NilObjectException);
        EXPECT_EQ((list.*get)().Value(), QColor(40, 50, 60));
    }
}

} // namespace
