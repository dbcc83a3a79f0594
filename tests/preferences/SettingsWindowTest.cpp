/*
 * Drives the Settings window through its own controls and compares what they report with literal
 * values. A test gets the window from OpenSettings, which shows the shared instance, or from
 * Instance alone when it needs the state before the first opening. The fixture's teardown sets the
 * application's quitting flag, closes the window and delivers the deferred deletion, so the next
 * test starts from a newly built window. Within a test the steps build on each other: page,
 * selection and height carry over from one check to the next.
 */
#include "SettingsWindowTestSupport.h"

#include "editor/menus/MenuItems.h"
#include "editor/preview/ZephralViewModeButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"

#include <QAction>
#include <QToolBar>

using namespace SettingsTests;
using Platform::DesktopControl;
using Platform::DesktopWindow;

namespace {

// Closing has two meanings here. While the application runs, it only hides the window, so the
// pointer, the selected page and the menu rows must survive three ways of closing. Once the
// quitting flag is set, the same call closes the window for good and the next OpenSettings has to
// build another.
TEST_F(SettingsWindowTest, OneWindowThatHidesOnCloseUntilTheApplicationQuits)
{
    SettingsWindow* window = OpenSettings();
    EXPECT_EQ(SettingsWindow::Instance(), window);
    EXPECT_TRUE(window->isVisible());

    // A choice made before closing is there when it shows again, and the menus are not filled twice.
    window->CheckerboardStyleMenu()->SetSelectedRowIndex(2);
    // Leaves the window on page 1, which differs from the page 0 a new window starts on. The loop
    // can then tell a kept page from a reset one.
    window->SettingsToolbar1()->Press(window->SettingsToolbar1()->UpdatesButton());

    // Each way of closing returns whether the command was handled. Only the handler case passes on
    // a result of the window's own; the other two return true and are judged by the visibility
    // checks in the loop.
    struct Case {
        const char* how;
        std::function<bool(SettingsWindow*)> close;
    };
    const Case cases[] = {
        {"title bar",
         [](SettingsWindow* w) {
             w->close();
             return true;
         }},
        {"File > Close",
         [](SettingsWindow*) {
             // The menu command is given no window, so it has to find its target itself. That is
             // why the loop first asserts that the Settings window is the frontmost one.
             MainMenu::FileClose()->Action()->trigger();
             return true;
         }},
        {"Close handler", [](SettingsWindow* w) { return w->RunMenuHandler(QStringLiteral("FileClose")); }},
    };
    for (const Case& c : cases) {
        // Showing again at the top of each round must give back the same object. These two checks
        // are assertions because the rest of the round would say nothing about closing if another
        // window were in front.
        SettingsWindow* shown = OpenSettings();
        ASSERT_EQ(shown, window) << c.how;
        ASSERT_EQ(DesktopWindow::FrontmostWindow(), window) << c.how;
        EXPECT_TRUE(c.close(window)) << c.how << ": the command counts as handled";
        EXPECT_FALSE(window->isVisible()) << c.how;
        // Hidden and closed are separate states: the window is no longer visible, yet it still
        // counts as not closed and stays the shared instance.
        EXPECT_FALSE(window->IsClosed()) << c.how;
        EXPECT_EQ(SettingsWindow::Instance(), window) << c.how;
        // The window is shown again before the menus are read, since showing is the step that
        // fills them. A second fill that appended rows would give 12 and 6 instead of 6 and 3.
        window->Show();
        EXPECT_EQ(window->CheckerboardStyleMenu()->SelectedRowText(), "Dark") << c.how;
        EXPECT_EQ(window->CheckerboardStyleMenu()->RowCount(), 6) << c.how;
        EXPECT_EQ(window->PreviewDimensionsUnitMenu()->RowCount(), 3) << c.how;
        EXPECT_EQ(window->Panel()->SelectedPanelIndex(), 1) << c.how << ": the page shown stays";
    }

    // Quitting closes it instead; the next call makes a new window.
    QPointer<SettingsWindow> old(window);
    // The flag is static and so shared by all windows. It is set back right after the close,
    // because a window closed while it is still set would be closed for good instead of hidden.
    DesktopWindow::SetApplicationQuitting(true);
    EXPECT_TRUE(window->close());
    DesktopWindow::SetApplicationQuitting(false);
    // The object can still be read here although it is closed, because its deletion is only
    // posted. The QPointer turns null once that event has been delivered below.
    EXPECT_TRUE(old->IsClosed());
    const std::vector<DesktopWindow*> windows = DesktopWindow::Windows();
    EXPECT_TRUE(windows.empty() || std::find(windows.begin(), windows.end(), old.data()) == windows.end());
    // Deferred deletions wait for an event loop, and none is running at this point in the test.
    // Sending them by hand makes the deletion happen now, so the null check that follows does not
    // depend on timing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    SettingsWindow* fresh = OpenSettings();
    EXPECT_FALSE(fresh->IsClosed());
    // The old window stood on page 1, so page 0 shows that the new one did not inherit its state.
    EXPECT_EQ(fresh->Panel()->SelectedPanelIndex(), 0);
}

// HasMenuHandler is asked about one name that must be there and nine common commands that must
// not. A handler added to the window for one of those nine has to be reflected here.
TEST_F(SettingsWindowTest, FileCloseIsItsOnlyMenuHandler)
{
    SettingsWindow* window = OpenSettings();
    EXPECT_TRUE(window->HasMenuHandler(QStringLiteral("FileClose")));
    for (const char* name : {"FileSave", "FileSaveAs", "FilePrint", "EditCopy", "EditPaste", "EditSelectAll",
                             "EditSettings", "FileNewBarcode", "WindowMinimize"}) {
        EXPECT_FALSE(window->HasMenuHandler(QString::fromLatin1(name))) << name;
    }
}

// The content area is 456 by 390 and equals the minimum size. The user cannot resize the window,
// but the maximum of 32000 leaves room for the code to make it taller for a long page.
TEST_F(SettingsWindowTest, TheWindowHasItsDesignedSizeAndFrame)
{
    SettingsWindow* window = OpenSettings();
    EXPECT_EQ(window->Title(), "Settings");
    EXPECT_EQ(window->Type(), DesktopWindow::Types::Document);
    EXPECT_EQ(window->Width(), 456);
    EXPECT_EQ(window->Height(), 390);
    EXPECT_EQ(window->ContentArea()->width(), 456);
    EXPECT_EQ(window->ContentArea()->height(), 390);
    EXPECT_EQ(window->MinimumWidth(), 456);
    EXPECT_EQ(window->MinimumHeight(), 390);
    EXPECT_EQ(window->MaximumWidth(), 32000);
    EXPECT_EQ(window->MaximumHeight(), 32000);
    EXPECT_FALSE(window->Resizeable());
    EXPECT_TRUE(window->HasCloseButton());
    EXPECT_FALSE(window->HasMinimizeButton());
    EXPECT_FALSE(window->HasMaximizeButton());
    EXPECT_EQ(window->DefaultLocation(), DesktopWindow::Locations::MainScreen);
    // The toolbar stands above the content area, which keeps its size.
    QToolBar* toolbar = window->SettingsToolbar1();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->isVisible());
    // QRect::bottom() is the last row inside the rectangle, top + height - 1. A toolbar covering
    // rows 0 to 49 has bottom 49, and content starting at row 50 passes.
    EXPECT_LE(toolbar->geometry().bottom(), window->ContentArea()->geometry().top());
    EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

// One table holds the whole layout. A control that is moved, added or created in another order
// needs its row changed here as well.
TEST_F(SettingsWindowTest, EveryControlStandsOnItsPageAtItsPlace)
{
    SettingsWindow* window = OpenSettings();
    Platform::DesktopPagePanel* panel = window->Panel();
    EXPECT_EQ(panel->PanelCount(), 3);
    EXPECT_EQ(panel->SelectedPanelIndex(), 0);
    EXPECT_EQ(panel->Left(), 0);
    EXPECT_EQ(panel->Top(), 0);
    EXPECT_EQ(panel->Width(), 456);
    EXPECT_EQ(panel->Height(), 390);

    // The numbers in a row are page, left, top, width, height and tab index, in that order. The
    // last field is the control's own Visible setting, which says nothing about whether its page
    // is in front.
    struct Case {
        DesktopControl* control;
        const char* name;
        std::int64_t page, left, top, width, height, tab;
        bool visible;
    };
    // Rows follow the order of creation, not the tab order: the first row has tab index 1 and the
    // second has 0. The loop compares by position, so rows cannot be sorted for looks.
    const Case cases[] = {
        {window->GeneralCheckForUpdatesWin(), "GeneralCheckForUpdatesWin", 1, 20, 121, 255, 20, 1, false},
        {window->GeneralCheckForUpdatesMac(), "GeneralCheckForUpdatesMac", 1, 20, 20, 255, 80, 0, true},
        {window->ViewModePreview(), "ViewModePreview", 0, 202, 20, 234, 169, 2, true},
        {window->CheckerboardPreview(), "CheckerboardPreview", 0, 202, 201, 234, 169, 7, true},
        {window->ViewModeButton(), "ViewModeButton", 0, 20, 101, 170, 24, 1, true},
        {window->ViewModeLabel(), "ViewModeLabel", 0, 20, 83, 170, 16, 0, true},
        {window->PreviewDimensionsUnitMenu(), "PreviewDimensionsUnitMenu", 0, 20, 310, 170, 20, 6, true},
        {window->PreviewDimensionsUnitLabel(), "PreviewDimensionsUnitLabel", 0, 20, 291, 170, 16, 5, true},
        {window->CheckerboardStyleMenu(), "CheckerboardStyleMenu", 0, 20, 259, 170, 20, 4, true},
        {window->CheckerboardStyleLabel(), "CheckerboardStyleLabel", 0, 20, 241, 170, 16, 3, true},
    };
    // This must stop the test on a mismatch, because the loop indexes the panel's controls by row.
    // The ten rows belong to pages 0 and 1, so an equal count also proves that page 2 is empty.
    ASSERT_EQ(panel->Controls().size(), std::size(cases)) << "page 2 holds nothing";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(panel->Controls()[i], c.control) << c.name << ": created in the order of the layout";
        EXPECT_EQ(c.control->Name(), c.name);
        EXPECT_EQ(panel->PageOf(c.control), c.page) << c.name;
        EXPECT_EQ(c.control->Left(), c.left) << c.name;
        EXPECT_EQ(c.control->Top(), c.top) << c.name;
        // The button starts 170 wide and is fitted to its segments when the window opens. Only an
        // upper limit can be given, as the final width depends on the pictures.
        if (c.control == window->ViewModeButton()) {
            // Its segments fit their pictures when it opens, within the column.
            EXPECT_LE(c.control->Width(), c.width) << c.name;
        } else {
            EXPECT_EQ(c.control->Width(), c.width) << c.name;
        }
        EXPECT_EQ(c.control->Height(), c.height) << c.name;
        EXPECT_EQ(c.control->TabIndex(), c.tab) << c.name;
        EXPECT_EQ(c.control->Visible(), c.visible) << c.name;
        EXPECT_TRUE(c.control->Enabled()) << c.name;
        // Controls are tied to the left and top edges only, so they neither move nor stretch when
        // a page makes the window taller.
        EXPECT_TRUE(c.control->LockLeft() && c.control->LockTop()) << c.name;
        EXPECT_FALSE(c.control->LockRight() || c.control->LockBottom()) << c.name;
        // Only the General page shows at first.
        EXPECT_EQ(c.control->Widget()->isVisible(), c.visible && c.page == 0) << c.name;
    }

    struct LabelCase {
        Platform::DesktopLabel* label;
        const char* text;
    };
    for (const LabelCase& c : {LabelCase{window->ViewModeLabel(), "Default View Mode"},
                               LabelCase{window->PreviewDimensionsUnitLabel(), "Preview Units"},
                               LabelCase{window->CheckerboardStyleLabel(), "Checkerboard Style"}}) {
        EXPECT_EQ(c.label->Text(), c.text);
        EXPECT_TRUE(c.label->Bold()) << c.text;
        EXPECT_EQ(c.label->FontName(), "SmallSystem") << c.text;
        EXPECT_EQ(c.label->TextColor().Light(), QColor(0, 0, 0)) << c.text;
    }
    EXPECT_EQ(window->GeneralCheckForUpdatesWin()->Caption(), "Check for software updates");
    EXPECT_FALSE(window->GeneralCheckForUpdatesWin()->Value());

    // Each sample stands clear of the window's edges and so has all four borders.
    for (ZephralPreview::ZephralPreview* preview : {window->ViewModePreview(), window->CheckerboardPreview()}) {
        EXPECT_TRUE(preview->BorderLeft() && preview->BorderTop() && preview->BorderRight() && preview->BorderBottom())
            << preview->Name().toStdString();
        EXPECT_FALSE(preview->AllowFocus()) << preview->Name().toStdString();
        // Both samples share one right edge: 202 + 234 = 436, which is 20 short of the width of
        // 456. Below, the lower sample ends at 201 + 169 = 370, again 20 short of 390.
        EXPECT_EQ(preview->Left() + preview->Width(), 456 - 20);
    }
    EXPECT_EQ(window->CheckerboardPreview()->Top() + window->CheckerboardPreview()->Height(), 390 - 20);
}

// Building the window and opening it are two stages. Construction leaves the menus without rows,
// the choices at -1 and one blank segment 170 wide; the first Show fills in the contents and
// checks the toolbar button of the first page.
TEST_F(SettingsWindowTest, BeforeItOpensTheMenusAndTheChoiceAreEmpty)
{
    // Instance is called directly because OpenSettings would also show the window and fill the
    // menus.
    SettingsWindow* window = SettingsWindow::Instance(); // built, not yet open
    ASSERT_FALSE(window->IsOpen());
    for (Platform::DesktopPopupMenu* menu : {window->PreviewDimensionsUnitMenu(), window->CheckerboardStyleMenu()}) {
        EXPECT_EQ(menu->RowCount(), 0) << menu->Name().toStdString();
        EXPECT_EQ(menu->SelectedRowIndex(), -1) << menu->Name().toStdString();
    }
    EXPECT_EQ(window->GeneralCheckForUpdatesMac()->SelectedIndex(), -1);
    EXPECT_FALSE(window->GeneralCheckForUpdatesWin()->Value());
    EXPECT_EQ(window->ViewModeButton()->SegmentCount(), 1);
    EXPECT_EQ(window->ViewModeButton()->SegmentCaptionAt(0), "");
    EXPECT_EQ(window->ViewModeButton()->Width(), 170);
    EXPECT_FALSE(window->SettingsToolbar1()->GeneralButton()->isChecked());

    window->Show();
    EXPECT_EQ(window->ViewModeButton()->SegmentCount(), 3) << "Blank, Checkerboard and Scene";
    EXPECT_TRUE(window->SettingsToolbar1()->GeneralButton()->isChecked());
}

// The window height is the larger of PanelHeight for the selected page and the minimum height.
// PanelHeight takes the lowest bottom edge among the page's visible controls and adds 20.
TEST_F(SettingsWindowTest, TheToolbarSwitchesPagesAndTheHeightFollowsTheTallerOfPageAndMinimum)
{
    SettingsWindow* window = OpenSettings();
    SettingsToolbar* toolbar = window->SettingsToolbar1();
    EXPECT_TRUE(toolbar->GeneralButton()->isChecked());
    EXPECT_FALSE(toolbar->UpdatesButton()->isChecked());

    // The lowest visible control plus 20: the checkerboard sample ends at 370, the
    // update choice at 100; the hidden checkbox (ending at 141) is not measured.
    EXPECT_EQ(window->PanelHeight(0), 390);
    EXPECT_EQ(window->PanelHeight(1), 120);
    EXPECT_EQ(window->PanelHeight(2), 20);

    struct Step {
        QAction* press;
        std::int64_t page;
    };
    // Updates is pressed twice in a row on purpose. A checkable action would normally toggle off
    // on the second press, but the button of the current page has to stay checked.
    for (const Step& s : {Step{toolbar->UpdatesButton(), 1}, Step{toolbar->UpdatesButton(), 1},
                          Step{toolbar->GeneralButton(), 0}, Step{toolbar->UpdatesButton(), 1}}) {
        toolbar->Press(s.press);
        EXPECT_EQ(window->Panel()->SelectedPanelIndex(), s.page);
        EXPECT_EQ(window->Width(), 456);
        EXPECT_EQ(window->Height(), 390) << "page " << s.page << " is lower than the minimum";
        EXPECT_EQ(s.press->isChecked(), true);
        EXPECT_EQ(window->GeneralCheckForUpdatesMac()->isVisible(), s.page == 1);
        EXPECT_EQ(window->CheckerboardPreview()->isVisible(), s.page == 0);
        EXPECT_FALSE(window->GeneralCheckForUpdatesWin()->isVisible());
    }

    // The empty page and numbers outside the pages change nothing.
    for (std::int64_t index : {2, 3, -1}) {
        window->GoToPanel(index);
        EXPECT_EQ(window->Panel()->SelectedPanelIndex(), 1) << index;
        EXPECT_EQ(window->Height(), 390) << index;
    }

    // A page taller than the minimum makes the window taller; controls keep their places.
    auto* tall = new Platform::DesktopCheckBox;
    tall->SetName(QStringLiteral("Tall"));
    tall->SetBounds(20, 400, 200, 30);
    window->Panel()->AddControl(tall, 1);
    // The new checkbox ends at 400 + 30 = 430, and the margin brings the page to 450.
    EXPECT_EQ(window->PanelHeight(1), 450);
    // Page 1 is already selected, yet the call must measure again: the height becomes 450 because
    // of the control just added.
    window->GoToPanel(1);
    EXPECT_EQ(window->Height(), 450);
    EXPECT_EQ(window->Width(), 456);
    EXPECT_EQ(window->GeneralCheckForUpdatesMac()->Top(), 20);
    EXPECT_EQ(window->CheckerboardPreview()->Top(), 201);
    window->GoToPanel(0);
    EXPECT_EQ(window->Height(), 390);

    // With every control of a page hidden it measures 20, and the window takes its minimum.
    tall->SetVisible(false);
    // The checkbox for the other platform was hidden from the start, so with these two hidden page
    // 1 has no visible control left.
    window->GeneralCheckForUpdatesMac()->SetVisible(false);
    EXPECT_EQ(window->PanelHeight(1), 20);
    window->GoToPanel(1);
    EXPECT_EQ(window->Height(), 390);
}

TEST_F(SettingsWindowTest, TheUpdatesPageShowsOnlyTheThreeChoices)
{
    SettingsWindow* window = OpenSettings();
    window->SettingsToolbar1()->Press(window->SettingsToolbar1()->UpdatesButton());
    Platform::DesktopRadioGroup* group = window->GeneralCheckForUpdatesMac();
    ASSERT_EQ(group->Count(), 3);
    EXPECT_EQ(group->CaptionAt(0), "Automatically download and install");
    EXPECT_EQ(group->CaptionAt(1), "Just notify if there are updates");
    // The caption uses the typographic apostrophe U+2019, so the literal is read as UTF-8. A plain
    // apostrophe would not compare equal.
    EXPECT_EQ(group->CaptionAt(2), QString::fromUtf8("Don\u2019t check for updates"));
    EXPECT_EQ(group->Orientation(), Platform::DesktopRadioGroup::Orientations::Vertical);
    // Nothing else on the page is seen: grab the page and find only the group's pixels
    // below it (the page's background colour from 100 points down).
    const QImage page = window->Panel()->grab().toImage();
    // The group ends at 100, so this pixel lies well below it and gives the background colour to
    // compare with.
    const QColor background = page.pixelColor(440, 380);
    for (int y = 104; y < 380; y += 3) {
        for (int x = 0; x < 456; x += 3) {
            // Loop positions are in window points, while the grabbed image may have more pixels on
            // a dense screen. With an image 912 wide, x = 3 reads pixel 6. The assertion ends the
            // scan at the first mismatch instead of reporting thousands.
            ASSERT_EQ(page.pixelColor(x * page.width() / 456, y * page.height() / 390), background)
                << "at " << x << "," << y;
        }
    }
}

} // namespace
