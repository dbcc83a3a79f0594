// The guide window as the user works it: the keyboard between the pages and
// the sidebar, the header drag, window events closing the search results,
// the camera page paused while minimised, Find and Close, the search
// listing, and the sidebar's selection colours read from its pixels.

#include "GuideWindowTestSupport.h"

#include "engine/ZephralColor.h"
#include "guide/SearchListing.h"
#include "guide/SidebarColors.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopButton.h"

#include <QContextMenuEvent>
#include <QCursor>

using namespace GuideTests;
using States = SymbologyGuideWindow::States;

namespace {

// Collects the entry texts in menu order, so one list comparison checks both which results are
// listed and how they are sorted. An empty menu gives an empty list.
QStringList MenuTexts(const Guide::SearchMenu& menu)
{
    QStringList texts;
    for (std::int64_t i = 0; i < menu.Count(); ++i) {
        texts << menu.MenuAt(i).Text();
    }
    return texts;
}

// Follows the focus from a shown page to the section list and then through one arrow press. The
// expected row depends on where the selection stood: a new guide starts on "All Symbologies", with
// "Favorites" above it and "Retail" below.
TEST_F(GuideWindowTest, TabInAPageGoesToTheSectionsWhereTheArrowsMove)
{
    const struct {
        const char* what;
        std::function<QWidget*(SymbologyGuideWindow*)> show;
        Qt::Key arrow;
        const char* rowAfter;
    } cases[] = {
        {"grid", [](SymbologyGuideWindow* g) -> QWidget* { return g->Grid(); }, Qt::Key_Down, "Retail"},
        {"details page",
         [](SymbologyGuideWindow* g) -> QWidget* {
             // Opening details leaves the sidebar's selection on "All Symbologies", so Up from
             // there lands on "Favorites".
             g->LoadDetails(Zephral::Symbology::Lookup(QStringLiteral("ISBN")));
             return g->Details();
         },
         Qt::Key_Up, "Favorites"},
        {"camera page",
         [](SymbologyGuideWindow* g) -> QWidget* {
             // This goes through the sidebar and moves its selection to "Barcode Camera", so Up
             // lands on "Specialty", the row above it.
             g->SelectSectionWithText(QStringLiteral("Barcode Camera"));
             return g->Scanner();
         },
         Qt::Key_Up, "Specialty"},
    };
    for (const auto& c : cases) {
        SymbologyGuideWindow* guide = OpenGuide();
        QWidget* page = c.show(guide);
        // focusWidget() is the window's own record of its focused child, so the check does not
        // depend on the window being the active one.
        EXPECT_EQ(guide->focusWidget(), page) << c.what << ": the shown page has the focus";
        QTest::keyClick(page, Qt::Key_Tab);
        SymbologySectionListBox* list = guide->Sections()->SectionList();
        EXPECT_EQ(guide->focusWidget(), list) << c.what;
        QTest::keyClick(list, c.arrow);
        EXPECT_EQ(guide->Sections()->SelectedRowText(), QString::fromLatin1(c.rowAfter)) << c.what;
        // An arrow also changes the section, and a section chosen by click or code hands the focus
        // to its page. Here it must stay, or a second arrow press would go to the page instead of
        // the list.
        EXPECT_EQ(guide->focusWidget(), list) << c.what << ": the arrows keep the focus in the sidebar";
        // Each case gets a new guide, because a selection left over from one case would shift the
        // row that the next arrow reaches.
        CloseEveryWindow();
    }
}

// The counterpart of the arrow keys: a section chosen by mouse or by code passes the focus on to
// the page it shows.
TEST_F(GuideWindowTest, AClickOrACodeSelectionEndsOnTheShownPage)
{
    SymbologyGuideWindow* guide = OpenGuide();
    SymbologySectionListBox* list = guide->Sections()->SectionList();
    // The grid has the focus once the guide is open, so it is first moved away. Otherwise the
    // check after the selection would pass even if nothing had happened.
    guide->SymbologySearchField()->SetFocus();
    guide->SelectSectionWithText(QStringLiteral("Retail"));
    EXPECT_EQ(guide->focusWidget(), guide->Grid());

    // Grabbing renders the list at once, so its rows are laid out before the click position is
    // taken from them.
    list->grab();
    // Item views take mouse input on their viewport, so the click goes there and not to the list
    // itself. Rows count from 0: row 10 is "Barcode Camera" and row 3 below is "Books &
    // Periodicals".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 10));
    EXPECT_EQ(guide->State(), States::CameraPage);
    EXPECT_EQ(guide->focusWidget(), guide->Scanner());

    list->grab();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 3));
    EXPECT_EQ(guide->Sections()->SelectedRowText(), QStringLiteral("Books & Periodicals"));
    EXPECT_EQ(guide->focusWidget(), guide->Grid());
}

// The draggable strip is the top 80 pixels of the content, with the lower edge excluded: a press
// at y = 79 moves the window, one at y = 80 does not.
TEST_F(GuideWindowTest, TheHeaderDragsTheWindow)
{
    SymbologyGuideWindow* guide = OpenGuide();
    const struct {
        QPoint at;
        int moves;
    } cases[] = {{{10, 10}, 1}, {{240, 79}, 1}, {{240, 80}, 0}, {{10, 81}, 0}};
    // The counter is shared by the cases, so it is cleared before each press. The release ends the
    // press, so that no button is still held when the next case starts.
    for (const auto& c : cases) {
        windowMoves = 0;
        QTest::mousePress(guide->ContentArea(), Qt::LeftButton, {}, c.at);
        QTest::mouseRelease(guide->ContentArea(), Qt::LeftButton, {}, c.at);
        EXPECT_EQ(windowMoves, c.moves) << c.at.y();
    }
    // The same edge asked of the window directly, at the leftmost column, without any mouse event.
    EXPECT_TRUE(guide->ClickCanMoveWindow(0, 79));
    EXPECT_FALSE(guide->ClickCanMoveWindow(0, 80));
}

TEST_F(GuideWindowTest, APressOnTheCameraPageFocusesItAndDragsNothing)
{
    SymbologyGuideWindow* guide = OpenGuide();
    guide->SelectSectionWithText(QStringLiteral("Barcode Camera"));
    // The focus starts outside the camera page, so finding it there afterwards proves that the
    // press moved it.
    guide->SymbologySearchField()->SetFocus();
    windowMoves = 0;
    // Its title row lies where the window's own surface would drag it.
    QTest::mouseClick(guide->Scanner(), Qt::LeftButton, {}, QPoint(300, 30));
    EXPECT_EQ(windowMoves, 0);
    EXPECT_EQ(guide->focusWidget(), guide->Scanner());
}

// Runs every event against one guide, with the results opened afresh before each. Closing comes
// last and outside the table, because the guide cannot be used for a further event after it.
TEST_F(GuideWindowTest, WindowEventsCloseTheSearchResults)
{
    SymbologyGuideWindow* guide = OpenGuide();
    Guide::SearchField* field = guide->SymbologySearchField();
    auto openResults = [&] {
        // The field still holds "ean" from the previous event. Emptying it first makes the next
        // SetText a real change of text, which starts a new search.
        field->SetText(QString());
        field->SetText(QStringLiteral("ean"));
        // The search waits 500 ms after the text changes. The test's clock is advanced by hand, so
        // no real time passes.
        clock->Advance(500);
    };
    // The order matters: the window state events build on each other, and "restored" needs the
    // window that "minimised" has just left.
    const struct {
        const char* what;
        std::function<void()> act;
    } events[] = {
        {"moved", [&] { guide->move(guide->pos() + QPoint(15, 5)); }},
        {"resized", [&] { guide->SetContentSize(1100, 700); }},
        {"deactivated",
         [&] {
             auto* other = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
             other->Show();
             // An ASSERT inside a lambda returns from the lambda only. The loop then still goes on
             // to check whether the results closed.
             ASSERT_TRUE(QTest::qWaitForWindowActive(other));
             other->Close();
         }},
        {"activated",
         [&] {
             guide->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(guide));
         }},
        {"maximised", [&] { guide->showMaximized(); }},
        {"minimised", [&] { guide->showMinimized(); }},
        {"restored", [&] { guide->showNormal(); }},
        {"right click",
         [&] {
             QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(100, 300), QCursor::pos());
             // sendEvent delivers the event before it returns, so the event object may live on the
             // stack.
             QCoreApplication::sendEvent(guide, &menu);
         }},
        {"press on the surface",
         [&] {
             QTest::mousePress(guide->ContentArea(), Qt::LeftButton, {}, QPoint(5, 5));
             QTest::mouseRelease(guide->ContentArea(), Qt::LeftButton, {}, QPoint(5, 5));
         }},
    };
    for (const auto& e : events) {
        openResults();
        ASSERT_TRUE(field->ResultsOpen()) << e.what;
        e.act();
        // Some window changes arrive only through the event loop, so the check keeps processing
        // events until the results close or the wait times out. If they are closed already, it
        // returns at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !field->ResultsOpen(); })) << e.what;
    }
    openResults();
    ASSERT_TRUE(field->ResultsOpen());
    guide->Close();
    EXPECT_FALSE(field->ResultsOpen()) << "closing";
}

// Checks that the pause follows the window's minimised state, whichever page is shown, while the
// camera runs only when its page is shown and the window is not minimised.
TEST_F(GuideWindowTest, MinimisingPausesTheCameraPage)
{
    SymbologyGuideWindow* guide = OpenGuide();
    Guide::Camera* camera = guide->Scanner();
    guide->SelectSectionWithText(QStringLiteral("Barcode Camera"));
    // Advancing by 0 runs what is already due without moving the time on. Starting and stopping
    // the camera is checked after such a step.
    clock->Advance(0);
    EXPECT_TRUE(CameraRuns(camera));

    guide->showMinimized();
    clock->Advance(0);
    EXPECT_TRUE(camera->Paused());
    EXPECT_FALSE(CameraRuns(camera));
    // The camera page shown while minimised keeps the camera off.
    guide->ChangeState(States::GridPage);
    guide->ChangeState(States::CameraPage);
    clock->Advance(0);
    EXPECT_FALSE(CameraRuns(camera));

    guide->showNormal();
    clock->Advance(0);
    EXPECT_FALSE(camera->Paused());
    EXPECT_TRUE(CameraRuns(camera));

    guide->SelectSectionWithText(QStringLiteral("Retail"));
    clock->Advance(0);
    EXPECT_FALSE(CameraRuns(camera)) << "the camera runs only on its page";
    // Minimising and restoring on another page must also end with the pause lifted, or the camera
    // page would stay dark when it is next selected.
    guide->showMinimized();
    guide->showNormal();
    EXPECT_FALSE(camera->Paused());
}

TEST_F(GuideWindowTest, FindFocusesTheSearchFieldAndCloseClosesTheGuide)
{
    QPointer<SymbologyGuideWindow> guide = OpenGuide();
    ASSERT_TRUE(guide->HasMenuHandler(QStringLiteral("EditFind")));
    ASSERT_TRUE(guide->HasMenuHandler(QStringLiteral("FileClose")));
    guide->SymbologySearchField()->SetText(QStringLiteral("code"));
    // The second round starts with the focus already in the field: Find must leave the typed text
    // alone both times.
    for (int time = 0; time < 2; ++time) {
        // The handlers' return values are part of the check: Find answers false, Close answers
        // true.
        EXPECT_FALSE(guide->RunMenuHandler(QStringLiteral("EditFind")));
        EXPECT_EQ(guide->focusWidget(), guide->SymbologySearchField()) << time;
        EXPECT_EQ(guide->SymbologySearchField()->Text(), QStringLiteral("code")) << time;
    }
    // Frontmost, the guide enables Find and Close; the output items have no handler here.
    guide->MenuBar()->Refresh();
    EXPECT_TRUE(guide->EditFind()->Enabled());
    EXPECT_TRUE(guide->FileClose()->Enabled());
    for (Platform::MenuItem* output : {guide->FileSaveAsEPS(), guide->FileSendToIllustrator(), guide->FilePageSetup(),
                                       guide->FilePrint(), guide->FilePrintBarcodeReport()}) {
        EXPECT_FALSE(output->Enabled()) << output->Name().toStdString();
    }
    // The lookup by name descends into submenus, and an unknown name gives null instead of
    // throwing.
    EXPECT_NE(guide->MenuBarEntry(QStringLiteral("FileSendToIllustrator")), nullptr) << "found inside a submenu";
    EXPECT_EQ(guide->MenuBarEntry(QStringLiteral("NoSuchItem")), nullptr);
    EXPECT_TRUE(guide->RunMenuHandler(QStringLiteral("FileClose")));
    EXPECT_TRUE(guide->IsClosed());
}

// Each accessor must return an entry that carries the accessor's own name, whether it is a whole
// menu, an item or an item of a submenu.
TEST_F(GuideWindowTest, MenuEntriesByName)
{
    SymbologyGuideWindow* guide = OpenGuide();
    const struct {
        Platform::MenuItem* entry;
        const char* name;
    } cases[] = {
        {guide->FileMenu(), "FileMenu"},
        {guide->FileSendToDistiller(), "FileSendToDistiller"},
        {guide->UntitledMenu13(), "UntitledMenu13"},
        {guide->EditFind(), "EditFind"},
        {guide->SymbologiesQRCode(), "SymbologiesQRCode"},
        {guide->WindowMinimize(), "WindowMinimize"},
        {guide->WindowZoom(), "WindowZoom"},
        {guide->FileQuit(), "FileQuit"},
        {guide->EditSettings(), "EditSettings"},
        {guide->AppleAbout(), "AppleAbout"},
        {guide->HelpHelp(), "HelpHelp"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.entry, nullptr) << c.name;
        EXPECT_EQ(c.entry->Name(), QString::fromLatin1(c.name));
    }
    // Done last, since the table above needs the menu bar. Without one, an accessor throws and
    // does not return null.
    guide->SetMenuBar(nullptr);
    EXPECT_THROW(guide->HelpMenu(), Platform::NilObjectException);
}

TEST(GuideSearchListing, TheLeadingResultsThatAreListed)
{
    // Builds each score as a pair: the share of the best raw score, then the raw score itself.
    // With no scores, or a best of 0, the share is 0, which avoids a division by zero.
    auto scores = [](std::vector<double> raws) {
        const double best = raws.empty() ? 0 : *std::max_element(raws.begin(), raws.end());
        std::vector<SearchListing::Score> out;
        for (double raw : raws) {
            out.push_back({best > 0 ? raw / best : 0, raw});
        }
        return out;
    };
    // Past the fifth result, one stays listed with a share of at least 0.1 or a raw score of at
    // least 2. In the first case the last has raw 1 but share 1/10, so all ten stay. In the third,
    // the 3s have share 0.003 but pass on raw score, and the final 1 ends the list at 7. The last
    // case stops at the sixth result and never reaches 999.
    const struct {
        const char* what;
        std::vector<double> raws;
        std::size_t listed;
    } cases[] = {
        {"all at a tenth of the best or more", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 10},
        {"the first five whatever their score", {1000, 500, 300, 1, 1, 1}, 5},
        {"after five, a raw score of 2 or more", {1000, 3, 3, 3, 3, 3, 3, 1}, 7},
        {"a single result", {0.001}, 1},
        {"nothing scored", {}, 0},
        {"a later good result after the walk ended", {1000, 1, 1, 1, 1, 1, 999}, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchListing::ListedCount(scores(c.raws)), c.listed) << c.what;
    }
}

TEST_F(GuideWindowTest, SearchResultsFillTheMenuAndShowTheDetails)
{
    SymbologyGuideWindow* guide = OpenGuide();
    Guide::SearchField* field = guide->SymbologySearchField();
    field->SetText(QStringLiteral("about ean"));
    // One millisecond short of the delay nothing may open; the next step completes the 500.
    clock->Advance(499);
    EXPECT_FALSE(field->ResultsOpen());
    clock->Advance(1);
    ASSERT_TRUE(field->ResultsOpen());
    // EAN-13 and EAN-8 2021 (name begins 2000, descriptions 1, the types
    // "EAN/UPC" and "EAN" + s 20), ISBN 521 (alternate name "Bookland EAN"
    // too), the GS1-128 symbologies 500 ("EAN-128", "EAN-18"), the other
    // EAN/UPC members 20 or 21: under a tenth of the best but not under 2, so
    // listed; the walk ends at DataBar Omnidirectional (1, its description).
    // Equal scores go by name.
    EXPECT_EQ(MenuTexts(field->BaseMenu()),
              (QStringList{"EAN-13", "EAN-8", "ISBN", "GS1-128", "GS1-128 Coupon", "SSCC-18", "ISMN", "ISSN", "UPC-E",
                           "BIPAD", "UPC-A", "UPC-A National Drug Code"}));
    // The tag carries the symbology itself, and comparing shared pointers compares addresses: it
    // must be the very object that Lookup returns, not an equal copy.
    EXPECT_EQ(field->BaseMenu().MenuAt(4).Tag().value<std::shared_ptr<Zephral::Symbology>>(),
              Zephral::Symbology::Lookup(QStringLiteral("GS1-128 Coupon")));

    // Spaces only: no keyword, an empty menu, and still shown.
    Guide::SearchMenu empty;
    field->SetText(QStringLiteral("   "));
    // Calls the search handler directly with a menu of the test's own, so its answer and what it
    // fills in can be seen without waiting for the clock.
    EXPECT_TRUE(guide->SymbologySearchField_Search(field, empty));
    EXPECT_EQ(empty.Count(), 0);

    // A result chosen on the camera page shows its details; the sidebar keeps its row.
    guide->SelectSectionWithText(QStringLiteral("Barcode Camera"));
    field->SetText(QStringLiteral("ean"));
    clock->Advance(500);
    // The focus stays in the field; Down twice and Return choose the second row.
    field->SetFocus();
    ASSERT_TRUE(field->ResultsOpen());
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(guide->focusWidget(), field);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(field->ResultsOpen());
    EXPECT_EQ(guide->State(), States::DetailsPage);
    EXPECT_EQ(guide->Details()->Value(), Zephral::Symbology::Lookup(QStringLiteral("EAN-8")));
    EXPECT_EQ(guide->focusWidget(), guide->Details());
    // A result opens its page without going through the sidebar, so the selected row and the shown
    // page may differ.
    EXPECT_EQ(guide->Sections()->SelectedRowText(), QStringLiteral("Barcode Camera"));
    EXPECT_EQ(field->Text(), QStringLiteral("ean"));
}

// The selection bar of "All Symbologies" read from the window's pixels, over
// the sidebar's background read beside it.
TEST_F(GuideWindowTest, SelectionBarColours)
{
    using namespace SidebarColors;
    // Drops the alpha byte, so that only red, green and blue are compared.
    auto rgb = [](const QColor& c) { return c.rgb() & 0xFFFFFF; };
    for (const bool dark : {false, true}) {
        // Set before the guide opens, and put back at the end of each round by the destructor.
        AppearancePalette palette(dark);
        SymbologyGuideWindow* guide = OpenGuide();
        SymbologySectionListBox* list = guide->Sections()->SectionList();
        const QRect row = list->visualItemRect(list->topLevelItem(1));
        // Takes a new picture at every call, so each reading shows the focus and activation of
        // that moment. The whole content area is grabbed, not the list alone, so that the
        // sidebar's background is in the picture too.
        auto pixel = [&](int x, int y) {
            const QImage shot = guide->ContentArea()->grab().toImage();
            return shot.pixelColor(list->viewport()->mapTo(guide->ContentArea(), QPoint(x, y)));
        };
        // Read on row 0, which is not selected, at the same x as the bar, so it shows what lies
        // beneath the bar.
        const QColor background = pixel(14, list->visualItemRect(list->topLevelItem(0)).center().y());
        const QColor accent = controlAccentColor(SystemEffects::EffectNone).Value();
        // The focused bar is the accent colour laid over the background: about 0.61 opaque in
        // light (155/255) and 0.69 in dark (175/255). In light, an accent channel of 0 over a
        // background of 239 gives 93.7, rounded to 94.
        const double opacity = (255 - (dark ? 80 : 100)) / 255.0;
        const QColor focused(int(accent.red() * opacity + background.red() * (1 - opacity) + 0.5),
                             int(accent.green() * opacity + background.green() * (1 - opacity) + 0.5),
                             int(accent.blue() * opacity + background.blue() * (1 - opacity) + 0.5));
        const char* appearance = dark ? "dark" : "light";

        guide->Sections()->SetFocus();
        QColor bar = pixel(14, row.center().y());
        // A difference of 2 per channel is allowed, because the painted blend may round
        // differently from the sum above.
        EXPECT_NEAR(bar.red(), focused.red(), 2) << appearance << " focused";
        EXPECT_NEAR(bar.green(), focused.green(), 2) << appearance << " focused";
        EXPECT_NEAR(bar.blue(), focused.blue(), 2) << appearance << " focused";

        // Moves the focus within the guide, which stays the active window: the bar changes from
        // the accent to a plain colour.
        guide->Grid()->SetFocus();
        EXPECT_EQ(rgb(pixel(14, row.center().y())), rgb(disabledControlTextColor(SystemEffects::EffectNone).Value()))
            << appearance << " active";

        // Activating another window gives the third look, the bar of an inactive window.
        auto* other = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
        other->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other));
        EXPECT_EQ(rgb(pixel(14, row.center().y())),
                  rgb(unemphasizedSelectedContentBackgroundColor(SystemEffects::EffectNone).Value()))
            << appearance << " inactive";
        EXPECT_EQ(rgb(pixel(14, row.top() + 1)), rgb(pixel(14, row.top() + 2))) << "the bar fills the row's height";
        CloseEveryWindow();
    }
}

TEST_F(GuideWindowTest, TheHelpBarIsRedWithWhiteText)
{
    SymbologyGuideWindow* guide = OpenGuide();
    SymbologySectionListBox* help = guide->Sections()->HelpList();
    QColor bar;
    int whiteText = 0;
    // The pixels are read while the Help signal is being handled. If the click raised no signal,
    // the bar colour would stay invalid and the count 0, and both checks at the end would fail.
    QObject::connect(guide->Sections(), &SymbologySections::Help, [&] {
        const QImage shot = help->viewport()->grab().toImage();
        const QRect row = help->visualItemRect(help->topLevelItem(0));
        bar = shot.pixelColor(14, row.center().y());
        // Counts only pure white pixels in the columns of the text. Smoothed letter edges are not
        // counted, so the check asks for more than 20 and not for an exact number.
        for (int x = 52; x < 100; ++x) {
            for (int y = row.top(); y <= row.bottom(); ++y) {
                whiteText += shot.pixelColor(x, y) == QColor(255, 255, 255) ? 1 : 0;
            }
        }
    });
    help->grab();
    QTest::mouseClick(help->viewport(), Qt::LeftButton, {}, RowCentre(help, 0));
    EXPECT_EQ(bar, QColor(0xFC, 0x5B, 0x3D));
    EXPECT_GT(whiteText, 20) << "the text is drawn in white on the bar";
}

TEST_F(GuideWindowTest, PreviewColoursFollowTheAppearance)
{
    // The guide is opened once, before either palette is set, so the colours must be worked out
    // when asked for and not kept from the opening.
    SymbologyGuideWindow* guide = OpenGuide();
    const struct {
        bool dark;
        // The back equals the palette's Base colour. The front is softer than its Text colour:
        // 0x26 instead of black, 0xE5 instead of white.
        QColor back, front;
    } cases[] = {{false, QColor(0xFF, 0xFF, 0xFF), QColor(0x26, 0x26, 0x26)},
                 {true, QColor(0x1E, 0x1E, 0x1E), QColor(0xE5, 0xE5, 0xE5)}};
    for (const auto& c : cases) {
        AppearancePalette palette(c.dark);
        EXPECT_EQ(SymbologyGuideWindow::controlBackgroundColor().Value(), c.back);
        const ZephralColor back = guide->BarcodePreviewColorBack();
        const ZephralColor front = guide->BarcodePreviewColorFront();
        EXPECT_EQ(QColor(back.Red(), back.Green(), back.Blue()), c.back) << c.dark;
        EXPECT_EQ(QColor(front.Red(), front.Green(), front.Blue()), c.front) << c.dark;
        EXPECT_EQ(back.ColorModel(), ZephralColor::ColorModels::RGB);
    }
}

} // namespace
