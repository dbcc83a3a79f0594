// The guide window: one guide at a time, its layout, its sidebar rows, what
// each section shows, the sort order it keeps, and the editors it opens.

#include "GuideWindowTestSupport.h"

#include "platform/forms/DesktopScrollBar.h"

#include <algorithm>
#include <cstdlib>

#include "catalogue/EditorTable.h"
#include "catalogue/Generators.h"
#include "editors/RegisterEditors.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopButton.h"
#include "settings/Preferences.h"
#include "support/DarkAppearance.h"

#include <QApplication>

using namespace GuideTests;
using States = SymbologyGuideWindow::States;

namespace {

// The section list from top to bottom. Index 1, "All Symbologies", is the row a new guide opens
// on, so the order matters as much as the texts. The Help row is missing because it lives in a
// list of its own.
const QStringList kAllRows = {
    "Favorites",     "All Symbologies",      "Retail",   "Books & Periodicals", "Selling Online",
    "Inventory",     "Shipping & Logistics", "QR Codes", "Coupons & DataBar",   "Specialty",
    "Barcode Camera"};

TEST_F(GuideWindowTest, OneGuideAtATimeHeldWeakly)
{
    // A QPointer turns null when its object is destroyed, so the test can ask whether the guide is
    // gone without touching freed memory.
    QPointer<SymbologyGuideWindow> guide = OpenGuide();
    EXPECT_EQ(SymbologyGuideWindow::Instance(), guide.data());
    EXPECT_TRUE(guide->isVisible());
    EXPECT_TRUE(guide->ExcludedFromWindowMenu());
    // Moves the first guide off both defaults, the selected row and the visible page, so that the
    // checks on the next guide can tell a fresh start from a remembered one.
    guide->SelectSectionWithText(QStringLiteral("Retail"));
    guide->LoadDetails(Zephral::Symbology::Lookup(QStringLiteral("ISBN")));

    guide->Close();
    // A deletion put off with deleteLater waits for an event loop, which this test does not run
    // here. Sending the DeferredDelete events by hand carries it out before the pointer is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guide.isNull()) << "nothing keeps a closed guide";

    // A new guide starts again on "All Symbologies" and the grid: no section is remembered.
    SymbologyGuideWindow* next = OpenGuide();
    EXPECT_EQ(next->State(), States::GridPage);
    EXPECT_EQ(next->Sections()->SelectedRowText(), QStringLiteral("All Symbologies"));
    EXPECT_TRUE(next->Grid()->Visible());
    EXPECT_FALSE(next->Details()->Visible());
}

TEST_F(GuideWindowTest, LayoutAtOpening)
{
    SymbologyGuideWindow* guide = OpenGuide();
    EXPECT_EQ(guide->Title(), QStringLiteral("Tessaly"));
    EXPECT_EQ(QSize(guide->Width(), guide->Height()), QSize(1051, 651));
    EXPECT_EQ(QSize(guide->MinimumWidth(), guide->MinimumHeight()), QSize(1051, 640));
    EXPECT_EQ(QSize(guide->MaximumWidth(), guide->MaximumHeight()), QSize(32000, 32000));
    EXPECT_TRUE(guide->Resizeable());
    EXPECT_TRUE(guide->HasCloseButton() && guide->HasMinimizeButton() && guide->HasMaximizeButton());
    EXPECT_EQ(guide->Type(), Platform::DesktopWindow::Types::Document);

    // Positions are relative to each control's parent, so the two lists further down are measured
    // inside the sidebar and not inside the window.
    auto bounds = [](const Platform::DesktopControl* c) {
        return QRect(int(c->Left()), int(c->Top()), int(c->Width()), int(c->Height()));
    };
    // The expected rectangles tile the 1051 by 651 window: the sidebar's 250 and a page's 801 make
    // 1051 across, and the sidebar's top at 82 plus its height of 569 makes 651 down.
    EXPECT_EQ(bounds(guide->SymbologySearchField()), QRect(20, 40, 210, 30));
    EXPECT_EQ(bounds(guide->Sections()), QRect(0, 82, 250, 569));
    // The three pages share one rectangle, since they take turns in the same place. The list type
    // is spelled out because the pointers have different types, from which a braced list could not
    // deduce a common one.
    for (const Platform::DesktopControl* page :
         std::initializer_list<const Platform::DesktopControl*>{guide->Grid(), guide->Details(), guide->Scanner()}) {
        EXPECT_EQ(bounds(page), QRect(250, 0, 801, 651)) << page->Name().toStdString();
    }
    EXPECT_EQ(guide->Grid()->EmptyMessage(), QStringLiteral("No Symbologies"));
    EXPECT_FALSE(guide->Scanner()->Paused());
    // The section list takes what the help list leaves: 569 less the 52 of the Help row is 517,
    // which is also where the help list starts.
    EXPECT_EQ(bounds(guide->Sections()->SectionList()), QRect(0, 0, 250, 517));
    EXPECT_EQ(bounds(guide->Sections()->HelpList()), QRect(0, 517, 250, 52));

    // Tab order: grid, details page, sidebar, search field, camera page.
    const std::vector<QWidget*> order = {guide->Grid(), guide->Details(), guide->Sections()->SectionList(),
                                         guide->SymbologySearchField(), guide->Scanner()};
    // Five widgets give four pairs to check. The step from the camera page back to the grid is not
    // tested.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        // The focus chain is a ring that also holds other widgets, such as children of the pages,
        // so the walk skips everything outside the list. It ends at the latest when it comes round
        // to the widget it started from.
        while (std::find(order.begin(), order.end(), next) == order.end()) {
            next = next->nextInFocusChain();
        }
        EXPECT_EQ(next, order[i + 1]) << i;
    }
    EXPECT_EQ(guide->Sections()->focusPolicy(), Qt::NoFocus) << "the sidebar itself takes no focus";

    // Resized, the search field stays, the sidebar keeps its width, the pages follow.
    guide->SetContentSize(1200, 700);
    EXPECT_EQ(bounds(guide->SymbologySearchField()), QRect(20, 40, 210, 30));
    // Growing to 1200 by 700 gives the sidebar 700 - 82 = 618 in height, while each page becomes
    // 1200 - 250 = 950 wide and takes the full 700.
    EXPECT_EQ(bounds(guide->Sections()), QRect(0, 82, 250, 618));
    EXPECT_EQ(bounds(guide->Grid()), QRect(250, 0, 950, 700));
    EXPECT_EQ(bounds(guide->Scanner()), QRect(250, 0, 950, 700));
}

// The search field's boundary, focused or not, stands out at 3:1 or more from
// the sidebar it stands on under each desktop's palette, read from the
// window's pixels at the middle of each edge against the sidebar just outside it.
TEST_F(GuideWindowTest, TheSearchFieldsBoundaryStandsOutFromTheSidebar)
{
    DarkAppearance::PaletteRestore restore;
    const auto themes = DarkAppearance::DesktopPalettes();
    SymbologyGuideWindow* guide = OpenGuide();
    Guide::SearchField* field = guide->SymbologySearchField();
    // The rectangle is in window coordinates because the pixels are read from a picture of the
    // whole window. QRect's right and bottom are the last pixels inside: a field at 20,40 of 210
    // by 30 has edges at 20, 229, 40 and 69, and the sidebar is sampled at 17, 232, 37 and 72.
    const QRect place(field->mapTo(guide, QPoint(0, 0)), field->size());
    const QPoint middle = place.center();
    // Each edge's pixel and the sidebar's pixel three pixels outside it.
    const std::pair<QPoint, QPoint> edges[] = {
        {{place.left(), middle.y()}, {place.left() - 3, middle.y()}},
        {{place.right(), middle.y()}, {place.right() + 3, middle.y()}},
        {{middle.x(), place.top()}, {middle.x(), place.top() - 3}},
        {{middle.x(), place.bottom()}, {middle.x(), place.bottom() + 3}},
    };
    for (const auto& [name, palette] : themes) {
        SCOPED_TRACE(name);
        QApplication::setPalette(palette);
        // Lets the widgets handle the palette change before the window is painted into the
        // picture.
        QApplication::processEvents();
        for (const bool focused : {false, true}) {
            if (focused) {
                field->setFocus();
            } else {
                guide->Grid()->setFocus();
            }
            // Without this stop a refused focus change would go unnoticed, and both rounds would
            // measure the same look of the field.
            ASSERT_EQ(field->hasFocus(), focused);
            const QImage image = guide->grab().toImage();
            for (const auto& [edge, outside] : edges) {
                EXPECT_GE(DarkAppearance::ContrastRatio(image.pixelColor(edge), image.pixelColor(outside)), 3.0)
                    << (focused ? "focused " : "") << edge.x() << "," << edge.y();
            }
        }
    }
}

TEST_F(GuideWindowTest, SidebarRows)
{
    // The pattern's negative lookahead drops the row that reads exactly "QR Codes" and keeps the
    // rest in order, so the second case expects ten of the eleven rows.
    const struct {
        const char* what;
        bool qrCodeAvailable;
        QStringList rows;
    } cases[] = {
        {"with the QR Code generator", true, kAllRows},
        {"without it", false, QStringList(kAllRows).filter(QRegularExpression(QStringLiteral("^(?!QR Codes$)")))},
    };
    for (const auto& c : cases) {
        if (!c.qrCodeAvailable) {
            // The replacement generator throws as soon as it is asked for, which is how the guide
            // learns that QR Code is unavailable. It must be registered before the guide opens,
            // because the rows are read right after opening.
            Zephral::RegisterGenerator(Zephral::Generators::QRCode, []() -> std::shared_ptr<ZephralBarcodeGenerator> {
                throw Platform::UnsupportedFormatException(QStringLiteral("No QR Code here."));
            });
        }
        SymbologyGuideWindow* guide = OpenGuide();
        EXPECT_EQ(SectionRows(guide), c.rows) << c.what;
        EXPECT_EQ(guide->Sections()->SelectedRowIndex(), 1) << c.what;
        EXPECT_EQ(guide->Grid()->Title(), QStringLiteral("All Symbologies")) << c.what;
        EXPECT_EQ(guide->Sections()->HelpList()->CellTextAt(0), QStringLiteral("Help")) << c.what;
        // The guide has to be gone before the next case, or Instance would hand back the open one
        // with its rows already filled.
        CloseEveryWindow();
        // Puts the real QR Code generator back in place of the throwing one, so that the change
        // does not reach whatever runs next.
        Zephral::RegisterBuiltInGenerators();
    }
}

TEST_F(GuideWindowTest, WhatEachSectionShows)
{
    // Set before the guide opens, because the grid takes its sort order from the preferences at
    // that moment.
    Preferences::SetSymbologySortMethod(QStringLiteral("Popularity"));
    // Starred in an order that matches neither the names nor the popularity expected later, so the
    // Favorites step cannot pass merely because the grid kept the order of starring.
    for (const char* name : {"EAN-8", "Code 39", "UPC-A"}) {
        Zephral::Symbology::Lookup(QString::fromLatin1(name))->SetFavorite(true);
    }
    SymbologyGuideWindow* guide = OpenGuide();
    ASSERT_EQ(guide->Grid()->SortMethodString(), QStringLiteral("Popularity"));
    // With false the grid lists its hidden tiles too; with true it lists the visible ones alone.
    // The pointers are kept to find out later whether the tiles were replaced.
    const std::vector<Guide::Tile*> tiles = guide->Grid()->Tiles(false);
    const QStringList everyName = SourceNamesByDisplayName();
    EXPECT_EQ(tiles.size(), std::size_t(everyName.size())) << "one tile per symbology";

    // In order: each step selects a row and finds the page, title and tiles.
    const struct {
        const char* row;
        States state;
        const char* title;
        QStringList visible;
    } steps[] = {
        // Every popularity 0: by display name.
        {"All Symbologies", States::GridPage, "All Symbologies", everyName},
        // By the collection's order: the first gets the count, the last 1.
        {"Retail", States::GridPage, "Retail", SourceMembers("Retail")},
        // Favorites keep what Retail gave them (UPC-A first of eight, EAN-8
        // fourth); Code 39, outside Retail, still has 0.
        {"Favorites", States::GridPage, "Favorites", {"UPC-A", "EAN-8", "Code 39"}},
        {"Books & Periodicals", States::GridPage, "Books & Periodicals", SourceMembers("Books & Periodicals")},
        {"Inventory", States::GridPage, "Inventory", SourceMembers("Inventory")},
        {"Barcode Camera", States::CameraPage, "Inventory", SourceMembers("Inventory")},
        {"Specialty", States::GridPage, "Specialty", SourceMembers("Specialty")},
        {"Specialty", States::GridPage, "Specialty", SourceMembers("Specialty")},
    };
    // The Favorites step relies on these places in Retail. If the catalogue changes, the test
    // stops here with a clear cause and not later with a puzzling order.
    ASSERT_EQ(SourceMembers("Retail").mid(0, 4), (QStringList{"UPC-A", "EAN-13", "UPC-E", "EAN-8"}));
    // The steps cannot be reordered, because the popularity a section hands out outlives the
    // visit. Retail's eight members get 8 down to 1, so UPC-A holds 8 and EAN-8, in fourth place,
    // 5. Code 39 still has 0 and comes last in Favorites, though by name it would come first. The
    // camera step expects Inventory's title and tiles because the hidden grid is left as it was,
    // and Specialty chosen twice must give the same result twice.
    for (const auto& step : steps) {
        guide->SelectSectionWithText(QString::fromUtf8(step.row));
        EXPECT_EQ(guide->State(), step.state) << step.row;
        EXPECT_EQ(guide->Grid()->Title(), QString::fromUtf8(step.title)) << step.row;
        EXPECT_EQ(VisibleTiles(guide), step.visible) << step.row;
        EXPECT_EQ(guide->Grid()->EmptyMessage(), QStringLiteral("No Symbologies")) << step.row;
        EXPECT_EQ(guide->Grid()->Visible(), step.state == States::GridPage) << step.row;
        EXPECT_EQ(guide->Scanner()->Visible(), step.state == States::CameraPage) << step.row;
    }
    EXPECT_EQ(guide->Grid()->Tiles(false).size(), tiles.size()) << "loading sections makes no new tiles";
    // Compares addresses, not names. With the counts equal and each old tile found again, the grid
    // has kept the very same objects and has only shown, hidden and reordered them.
    const std::vector<Guide::Tile*> after = guide->Grid()->Tiles(false);
    for (Guide::Tile* tile : tiles) {
        EXPECT_NE(std::find(after.begin(), after.end(), tile), after.end());
    }

    // No favourite at all: the grid stays empty under its title.
    for (const char* name : {"EAN-8", "Code 39", "UPC-A"}) {
        Zephral::Symbology::Lookup(QString::fromLatin1(name))->SetFavorite(false);
    }
    // The small letters are deliberate: a section's text is matched without regard to case, while
    // the title keeps the row's own spelling.
    guide->SelectSectionWithText(QStringLiteral("favorites"));
    EXPECT_EQ(guide->Grid()->Title(), QStringLiteral("Favorites"));
    EXPECT_TRUE(VisibleTiles(guide).isEmpty());
}

// Favorites emptied while scrolled, left and chosen again show "No
// Symbologies" in sight, on a page that no longer scrolls: the grid is laid
// out for its hidden tiles however they were hidden.
TEST_F(GuideWindowTest, FavoritesEmptiedShowTheirMessageInSight)
{
    const QStringList names = {"EAN-13", "UPC-A", "EAN-8", "ISBN", "QR Code", "Code 128", "Code 39", "GS1-128"};
    for (const QString& name : names) Zephral::Symbology::Lookup(name)->SetFavorite(true);
    SymbologyGuideWindow* guide = OpenGuide();
    guide->SetContentSize(900, 420);
    guide->SelectSectionWithText(QStringLiteral("Favorites"));
    SymbologyTileGrid* grid = guide->Grid();
    // Gives the layout a chance to settle, so that the scroll bar's range below belongs to the new
    // size and the eight tiles.
    QCoreApplication::processEvents();
    Platform::DesktopScrollBar* scroll = grid->Scroll();
    ASSERT_GT(scroll->MaximumValue(), 0) << "eight tiles scroll at this size";
    scroll->SetValue(scroll->MaximumValue());
    // A negative top means the contents have moved up under the grid's edge. This is the state
    // that must not survive once the tiles are gone.
    ASSERT_LT(grid->Contents()->Top(), 0);

    for (const QString& name : names) Zephral::Symbology::Lookup(name)->SetFavorite(false);
    // The stars were cleared while Favorites was showing. Selecting a row that is already selected
    // raises no event in the sidebar, so the test goes to another section and back to have
    // Favorites loaded again.
    guide->SelectSectionWithText(QStringLiteral("All Symbologies"));
    guide->SelectSectionWithText(QStringLiteral("Favorites"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(VisibleTiles(guide).isEmpty());
    EXPECT_EQ(scroll->MaximumValue(), 0) << "nothing left to scroll";
    EXPECT_EQ(grid->Contents()->Top(), 0);

    // The message's ink stands below the header, within the grid's height.
    const QImage shot = grid->grab().toImage();
    const int header = int(grid->Contents()->HeaderHeight());
    // Taken near the lower left corner, away from the message, as the colour that ink is measured
    // against.
    const QRgb background = shot.pixel(5, shot.height() - 5);
    // The starting values make the first ink pixel set both limits. Without any ink, bottom - top
    // is negative and passes the height check, so it is the ink count that catches a missing
    // message.
    int ink = 0, top = shot.height(), bottom = -1;
    // Starts below the header and leaves out the rightmost 20 columns, so that what is drawn there
    // is not counted as part of the message.
    for (int y = header + 2; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width() - 20; ++x) {
            // A pixel counts as ink when it is more than 40 grey levels darker than the
            // background. On a background of 255, greys up to 214 count, which drops the faintest
            // edges of the letters.
            if (qGray(shot.pixel(x, y)) + 40 < qGray(background)) {
                ++ink;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_GT(ink, 200) << "\"No Symbologies\" shows";
    EXPECT_LT(bottom - top, 60) << "one line of text";
    // Saves the picture for a look by eye when the variable names a path. It has no effect on the
    // result.
    if (const char* out = std::getenv("TESSALY_GUIDE_SHOT")) shot.save(QString::fromLocal8Bit(out));
}

TEST_F(GuideWindowTest, SelectingASectionByItsText)
{
    SymbologyGuideWindow* guide = OpenGuide();
    guide->SelectSectionWithText(QStringLiteral("barcode camera"));
    EXPECT_EQ(guide->State(), States::CameraPage);
    EXPECT_EQ(guide->Sections()->SelectedRowText(), QStringLiteral("Barcode Camera"));
    // A text that no row carries must fail before anything changes, so the page and the selected
    // row are checked again after the exception.
    EXPECT_THROW(guide->SelectSectionWithText(QStringLiteral("Healthcare")), Platform::InvalidArgumentException);
    EXPECT_EQ(guide->State(), States::CameraPage);
    EXPECT_EQ(guide->Sections()->SelectedRowText(), QStringLiteral("Barcode Camera"));

    // The details page replaces the camera page; the sidebar keeps its row.
    guide->LoadDetails(Zephral::Symbology::Lookup(QStringLiteral("EAN-8")));
    EXPECT_EQ(guide->State(), States::DetailsPage);
    EXPECT_TRUE(guide->Details()->Visible());
    EXPECT_FALSE(guide->Scanner()->Visible());
    EXPECT_EQ(guide->Details()->Value(), Zephral::Symbology::Lookup(QStringLiteral("EAN-8")));
    EXPECT_EQ(guide->Sections()->SelectedRowText(), QStringLiteral("Barcode Camera"));
}

TEST_F(GuideWindowTest, GoingBackFromTheDetails)
{
    SymbologyGuideWindow* guide = OpenGuide();
    // Lookup gives access to the catalogue's own symbology, not to a copy, so a star set through
    // this pointer is the one the grid reads.
    const auto ean8 = Zephral::Symbology::Lookup(QStringLiteral("EAN-8"));
    ean8->SetFavorite(true);
    Zephral::Symbology::Lookup(QStringLiteral("ISBN"))->SetFavorite(true);
    guide->SelectSectionWithText(QStringLiteral("Favorites"));
    ASSERT_EQ(VisibleTiles(guide), (QStringList{"EAN-8", "ISBN"}));

    // The star cleared on the details page: back on Favorites, the grid is built anew.
    guide->LoadDetails(ean8);
    // Cleared only after the details are showing, so the grid behind them is out of date when
    // Escape leads back to it.
    ean8->SetFavorite(false);
    QTest::keyClick(guide->Details(), Qt::Key_Escape);
    EXPECT_EQ(guide->State(), States::GridPage);
    EXPECT_EQ(VisibleTiles(guide), QStringList{"ISBN"});
    EXPECT_EQ(guide->focusWidget(), guide->Grid()) << "the page's focus goes to the grid";

    // Another section is shown as it was left; a focus held by the search field stays there.
    guide->SelectSectionWithText(QStringLiteral("Retail"));
    guide->LoadDetails(ean8);
    // The focus moves only after the details have loaded, so that going back finds it outside the
    // page. Only a focus within the details page is handed to the grid.
    guide->SymbologySearchField()->SetFocus();
    ean8->SetFavorite(true);
    // Raises the page's signal directly, because Escape sent to the page would not fit a case
    // where the search field holds the focus.
    emit guide->Details()->GoBack();
    EXPECT_EQ(guide->State(), States::GridPage);
    // No sort order is stored in this test, so Retail appears by display name and not in the
    // collection's own order.
    EXPECT_EQ(VisibleTiles(guide), SourceNamesByDisplayName(SourceMembers("Retail")));
    EXPECT_EQ(guide->focusWidget(), guide->SymbologySearchField());
    ean8->SetFavorite(false);
    Zephral::Symbology::Lookup(QStringLiteral("ISBN"))->SetFavorite(false);
}

TEST_F(GuideWindowTest, TheHelpRowOpensTheHelpPageAndChangesNoPage)
{
    SymbologyGuideWindow* guide = OpenGuide();
    guide->SelectSectionWithText(QStringLiteral("Retail"));
    SymbologySectionListBox* help = guide->Sections()->HelpList();
    // The list refuses clicks until it has been painted in an active window, and grabbing it
    // forces that paint.
    help->grab();
    QTest::mouseClick(help->viewport(), Qt::LeftButton, {}, RowCentre(help, 0));
    EXPECT_EQ(openedAddresses, QStringList{MainMenu::GetTessalyURL(QStringLiteral("guide/help/7"))});
    // Checks the ending as plain text as well, because the line above builds its expected address
    // with the program's own function and would not notice a mistake inside it.
    EXPECT_TRUE(openedAddresses.value(0).endsWith(QStringLiteral("/guide/help/7")));
    EXPECT_EQ(guide->State(), States::GridPage);
    EXPECT_EQ(guide->Sections()->SelectedRowText(), QStringLiteral("Retail"));
    EXPECT_EQ(guide->Grid()->Title(), QStringLiteral("Retail"));
    // The Help row must not stay selected, or a second click on it would be no change of
    // selection.
    EXPECT_EQ(help->SelectedRowIndex(), -1);
}

TEST_F(GuideWindowTest, TheSortOrderIsReadAtOpeningAndStoredOnEveryChange)
{
    // An empty text and an unknown one such as "Newest" both open the grid in alphabetical order,
    // so a damaged preference cannot keep the guide from opening.
    const struct {
        const char* stored;
        Guide::TileGrid::SortMethods opened;
    } cases[] = {
        {"", Guide::TileGrid::SortMethods::Alphabetical},
        {"Popularity", Guide::TileGrid::SortMethods::Popularity},
        {"Recent", Guide::TileGrid::SortMethods::Recent},
        {"Newest", Guide::TileGrid::SortMethods::Alphabetical},
    };
    for (const auto& c : cases) {
        Preferences::SetSymbologySortMethod(QString::fromLatin1(c.stored));
        SymbologyGuideWindow* guide = OpenGuide();
        EXPECT_EQ(guide->Grid()->SortMethod(), c.opened) << c.stored;
        // The sort order is read only at opening, so each case needs a new guide and not the one
        // still open.
        CloseEveryWindow();
    }
    SymbologyGuideWindow* guide = OpenGuide();
    // The guide just opened sorts alphabetically, since "Newest" is still stored. Starting with
    // "Recent" makes each of the three calls a real change, and each is stored at once without
    // closing the guide.
    for (const char* method : {"Recent", "Alphabetical", "Popularity"}) {
        guide->Grid()->SetSortMethodString(QString::fromLatin1(method));
        EXPECT_EQ(Preferences::SymbologySortMethod(), QString::fromLatin1(method));
    }
}

// A double press on a tile and Make Barcode open the symbology's editor; the
// guide stays on its page.
TEST_F(GuideWindowTest, TilesAndMakeBarcodeOpenTheEditor)
{
    // Which editor belongs to a symbology is looked up among registered windows, so without this
    // call EAN-13 would have no editor to open.
    Editors::RegisterBuiltInEditorWindows();
    QStringList accessed;
    // The recorder writes to a local list by reference, so it must be taken away again before the
    // test returns.
    Zephral::SetLastAccessRecorder([&](const QString& name, const QDateTime&) { accessed << name; });
    // Gives one entry for each visible window of this class, so the length of the list shows how
    // many editors are open.
    auto editors = [] {
        QStringList classes;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && QLatin1String(widget->metaObject()->className()) == "BarcodeEAN13Win") {
                classes << QString::fromLatin1(widget->metaObject()->className());
            }
        }
        return classes;
    };
    SymbologyGuideWindow* guide = OpenGuide();
    Guide::Tile* tile = TileOf(guide, QStringLiteral("EAN-13"));
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
    // Time moves only when the test advances it. The presses are 100 ms apart and a pixel or two
    // away from each other, which counts as a double press. The 5000 ms that follow let a leftover
    // single press take effect, if there were one.
    clock->Advance(100);
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(21, 22));
    clock->Advance(5000);
    EXPECT_EQ(editors(), QStringList{"BarcodeEAN13Win"});
    EXPECT_EQ(accessed, QStringList{"EAN-13"});
    EXPECT_EQ(guide->State(), States::GridPage) << "a double press is no single press";

    // A single press shows the details once the double-press interval has passed.
    QTest::mouseClick(TileOf(guide, QStringLiteral("EAN-13")), Qt::LeftButton, {}, QPoint(20, 20));
    // The press is still waiting, because a second one could turn it into a double press. Only the
    // full interval settles it.
    EXPECT_EQ(guide->State(), States::GridPage);
    clock->Advance(QApplication::doubleClickInterval());
    EXPECT_EQ(guide->State(), States::DetailsPage);
    EXPECT_EQ(guide->Details()->Value(), Zephral::Symbology::Lookup(QStringLiteral("EAN-13")));

    QTest::mouseClick(guide->Details()->MakeButtonMac(), Qt::LeftButton);
    // Two entries mean that Make Barcode opened a second editor and did not bring the first one
    // forward.
    EXPECT_EQ(editors(), (QStringList{"BarcodeEAN13Win", "BarcodeEAN13Win"}));
    EXPECT_EQ(accessed, (QStringList{"EAN-13", "EAN-13"}));
    EXPECT_EQ(guide->State(), States::DetailsPage);

    // A symbology without an editor opens nothing, and the guide stays.
    guide->OpenSymbologyEditor(Zephral::Symbology::Lookup(QStringLiteral("ISBN")));
    EXPECT_EQ(guide->State(), States::DetailsPage);
    Zephral::SetLastAccessRecorder({});
}

// The real catalogue's collections carry exactly the sidebar's category texts.
TEST(GuideCatalogue, TheCollectionsCarryTheRowNames)
{
    // "Favorites", "All Symbologies" and "Barcode Camera" are left out because they are not
    // collections of the catalogue.
    for (const char* row : {"Retail", "Books & Periodicals", "Selling Online", "Inventory", "Shipping & Logistics",
                            "QR Codes", "Coupons & DataBar", "Specialty"}) {
        const auto collection = Zephral::SymbologyCollection::Lookup(QString::fromUtf8(row));
        // Stops here when the collection is missing, since the lines below reach through the
        // pointer.
        ASSERT_TRUE(collection) << row;
        // The name is compared letter by letter, so a lookup that ignored case could not hide a
        // different spelling.
        EXPECT_EQ(collection->Name(), QString::fromUtf8(row));
        EXPECT_GT(collection->SymbologyCount(), 0) << row;
    }
}

} // namespace
