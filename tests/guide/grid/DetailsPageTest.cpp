// The details page as it is built: its children, their places, colours and
// wiring, and what opening the page changes.

#include "GridTestSupport.h"
#include "controls/DesktopColorButton.h"
#include "guide/grid/FavoriteStar.h"
#include "guide/grid/SymbologyDetails.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopRectangle.h"
#include "platform/forms/DesktopScrollBar.h"
#include "platform/forms/DesktopSeparator.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A control's place in the page's coordinates.
QRect PageGeometry(const SymbologyDetails& page, const Platform::DesktopControl& c)
{
    // Mapping to the page matters for controls nested in the sample frame: the caption at 410, 348
    // on the page is at 10, 222 inside the frame at 400, 126.
    return QRect(c.Widget()->mapTo(&page, QPoint(0, 0)), c.Widget()->size());
}

// Says which edges of its parent a control keeps its distance to. Left and right together make it
// stretch with the parent, right alone makes it move along. The order is that of the four 1s and
// 0s in the table below.
struct Locks {
    bool left, top, right, bottom;
};

// Reads the page without a host window, so these are the values from construction. Opening changes
// some of them: the back button, 60 wide here, becomes 40.
TEST(DetailsPage, ChildrenInTheirDesignPlaces)
{
    auto* page = new SymbologyDetails;
    const struct {
        const char* name;
        // A function returning the common base type lets controls of different classes share one
        // table.
        std::function<Platform::DesktopControl*()> child;
        QRect geometry;
        Locks locks;
        // Indexes can repeat because the sample frame's children have their own order: the caption
        // has 2, and so has the star on the page.
        std::int64_t tabIndex;
    } cases[] = {
        {"HeaderSeparator", [&] { return page->HeaderSeparator(); }, {20, 102, 744, 20}, {1, 1, 1, 0}, 3},
        {"TitleLabel", [&] { return page->TitleLabel(); }, {20, 52, 715, 50}, {1, 1, 1, 0}, 1},
        {"BackButton", [&] { return page->BackButton(); }, {20, 20, 60, 20}, {1, 1, 0, 0}, 0},
        {"FavoriteStar1", [&] { return page->FavoriteStar1(); }, {732, 58, 32, 32}, {0, 1, 1, 0}, 2},
        {"DescriptionLabel", [&] { return page->DescriptionLabel(); }, {20, 126, 360, 200}, {1, 1, 1, 0}, 4},
        {"DescriptionSeparator", [&] { return page->DescriptionSeparator(); }, {20, 330, 360, 20}, {1, 1, 1, 0}, 6},
        {"ApplicationsHeading", [&] { return page->ApplicationsHeading(); }, {20, 354, 160, 20}, {1, 1, 0, 0}, 7},
        {"AlternateNamesHeading", [&] { return page->AlternateNamesHeading(); }, {220, 354, 160, 20}, {1, 1, 0, 0}, 8},
        {"ApplicationsLabel", [&] { return page->ApplicationsLabel(); }, {20, 378, 160, 150}, {1, 1, 0, 0}, 9},
        {"AlternateNamesLabel", [&] { return page->AlternateNamesLabel(); }, {220, 378, 160, 150}, {1, 1, 0, 0}, 10},
        {"PreviewBox", [&] { return page->PreviewBox(); }, {400, 126, 364, 246}, {0, 1, 1, 0}, 5},
        {"PreviewCaption", [&] { return page->PreviewCaption(); }, {410, 348, 344, 20}, {1, 1, 0, 0}, 2},
        {"PreviewBoxSeparator", [&] { return page->PreviewBoxSeparator(); }, {400, 344, 364, 1}, {1, 1, 0, 0}, 1},
        {"Preview", [&] { return page->Preview(); }, {420, 146, 324, 179}, {1, 1, 0, 0}, 0},
        {"Scroll", [&] { return page->Scroll(); }, {784, 0, 15, 640}, {0, 1, 1, 1}, 13},
        {"MakeButtonMac", [&] { return page->MakeButtonMac(); }, {482, 386, 200, 42}, {0, 1, 1, 0}, 11},
        {"MakeButtonWin", [&] { return page->MakeButtonWin(); }, {482, 440, 200, 42}, {0, 1, 1, 0}, 12},
    };
    for (const auto& c : cases) {
        Platform::DesktopControl* child = c.child();
        // Ends the test on a missing control, before the checks below go through the pointer.
        ASSERT_TRUE(child) << c.name;
        EXPECT_EQ(child->Name(), c.name);
        EXPECT_EQ(PageGeometry(*page, *child), c.geometry) << c.name;
        EXPECT_EQ(child->LockLeft(), c.locks.left) << c.name;
        EXPECT_EQ(child->LockTop(), c.locks.top) << c.name;
        EXPECT_EQ(child->LockRight(), c.locks.right) << c.name;
        EXPECT_EQ(child->LockBottom(), c.locks.bottom) << c.name;
        EXPECT_EQ(child->TabIndex(), c.tabIndex) << c.name;
    }
    EXPECT_EQ(page->PreviewCaption()->Widget()->parentWidget(), page->PreviewBox()) << "moves with the box";

    // Texts, fonts and other design properties.
    EXPECT_EQ(page->TitleLabel()->Text(), "");
    EXPECT_EQ(page->TitleLabel()->FontSize(), 36);
    EXPECT_TRUE(page->TitleLabel()->Bold());
    EXPECT_EQ(page->ApplicationsHeading()->Text(), "Applications");
    EXPECT_EQ(page->AlternateNamesHeading()->Text(), "Other Names");
    EXPECT_EQ(page->PreviewCaption()->Text(), "Sample barcode");
    EXPECT_FALSE(page->FavoriteStar1()->Value());
    EXPECT_FALSE(page->FavoriteStar1()->AllowFocus());
    EXPECT_EQ(page->Scroll()->MinimumValue(), 0);
    // The bar's range and page step are only design values here; the layout replaces both once a
    // symbology is set.
    EXPECT_EQ(page->Scroll()->MaximumValue(), 100);
    EXPECT_EQ(page->Scroll()->LineStep(), 20);
    EXPECT_EQ(page->Scroll()->PageStep(), 20);
    EXPECT_TRUE(page->MakeButtonMac()->Default());
    EXPECT_EQ(page->MakeButtonMac()->Caption(), "Make This Barcode");
    EXPECT_EQ(page->MakeButtonWin()->CornerRadius(), 6);
    EXPECT_EQ(page->PreviewBox()->CornerSize(), 8);
    EXPECT_EQ(page->PreviewBoxSeparator()->BorderThickness(), 0);
    // The bar at 784 with its width of 15 ends exactly at this width.
    EXPECT_EQ(page->Width(), 799);
    EXPECT_EQ(page->Height(), 640);
    // This page was not given to a host window, so the test deletes it itself.
    delete page;
}

// Checks the fixed colours of a newly built page and then those taken from the application's
// palette on opening.
TEST(DetailsPage, ColoursBeforeAndAfterOpening)
{
    auto* page = new SymbologyDetails;
    const QColor black(0, 0, 0), white(255, 255, 255);
    // Lists the seven labels once, so the same set is checked before and after opening and none
    // can drop out of one half.
    const auto labels = [&] {
        return std::vector<Platform::DesktopLabel*>{page->TitleLabel(),          page->DescriptionLabel(),
                                                    page->ApplicationsHeading(), page->AlternateNamesHeading(),
                                                    page->ApplicationsLabel(),   page->AlternateNamesLabel(),
                                                    page->PreviewCaption()};
    };
    for (Platform::DesktopLabel* label : labels())
        EXPECT_EQ(label->TextColor().Value(), black) << label->Name().toStdString();
    EXPECT_EQ(page->PreviewBox()->BorderColor().Value(), black);
    EXPECT_EQ(page->PreviewBox()->FillColor().Value(), white);
    EXPECT_EQ(page->PreviewBoxSeparator()->FillColor().Value(), black);
    EXPECT_EQ(page->MakeButtonWin()->FillColor().Value(), QColor(0x0A, 0x5F, 0xFE));
    EXPECT_EQ(page->MakeButtonWin()->TextColor().Value(), white);

    // Opening happens here and is what switches the colours, so the checks for the built page have
    // to come before this line.
    GridTest::HostWindow host(page);
    // Expected colours are read from the palette instead of being written out, so the test holds
    // under a light or a dark desktop.
    const QColor label = QApplication::palette().color(QPalette::WindowText);
    const QColor separator = QApplication::palette().color(QPalette::Mid);
    for (Platform::DesktopLabel* l : labels()) EXPECT_EQ(l->TextColor().Value(), label) << l->Name().toStdString();
    EXPECT_EQ(page->PreviewBox()->BorderColor().Value(), separator);
    EXPECT_EQ(page->PreviewBoxSeparator()->FillColor().Value(), separator);
    EXPECT_EQ(page->PreviewBox()->FillColor().Value(), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(page->MakeButtonWin()->FillColor().Value(), QColor(0x0A, 0x5F, 0xFE))
        << "the colour button keeps its blue";
}

// Checks what opening does to the buttons: the back button swaps its caption for an icon and gets
// narrower, and one of the two make buttons is hidden.
TEST(DetailsPage, OpeningLeavesAnArrowBackButtonAndOnlyThePushButton)
{
    auto* page = new SymbologyDetails;
    // The spy has to be attached before the host window opens the page, or the signal would be
    // missed.
    QSignalSpy opened(page, &SymbologyDetails::Opening);
    GridTest::HostWindow host(page);
    EXPECT_EQ(opened.count(), 1);
    Platform::DesktopButton* back = page->BackButton();
    EXPECT_EQ(back->Caption(), "");
    EXPECT_FALSE(back->icon().isNull());
    EXPECT_EQ(back->Width(), 40);
    EXPECT_TRUE(page->MakeButtonMac()->isVisible());
    EXPECT_FALSE(page->MakeButtonWin()->isVisible());
    EXPECT_EQ(page->MakeButtonWin()->Left(), 482) << "hidden at its place";
}

// Checks that the page passes on clicks as signals and that the star changes the record itself.
TEST(DetailsPage, ButtonsAndStarReachTheOwner)
{
    // An empty store keeps functions left by another test from deciding the favourite flag.
    Zephral::SetSymbologyPreferenceStore({});
    const auto record = GridTest::Record("EAN-13");
    auto* page = new SymbologyDetails(record);
    GridTest::HostWindow host(page);
    EXPECT_EQ(page->Value(), record);
    QSignalSpy back(page, &SymbologyDetails::GoBack);
    QSignalSpy make(page, &SymbologyDetails::MakeBarcode);
    QTest::mouseClick(page->BackButton(), Qt::LeftButton);
    page->MakeButtonMac()->Press();
    // The hidden button is wired like the visible one, so two presses give two MakeBarcode
    // signals.
    page->MakeButtonWin()->Press();
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(make.count(), 2);

    // The click below proves something only if the flag starts as false.
    ASSERT_FALSE(record->Favorite());
    QTest::mouseClick(page->FavoriteStar1(), Qt::LeftButton, {}, QPoint(16, 16));
    EXPECT_TRUE(record->Favorite()) << "the star writes the favourite flag";
    // The point lies within the star's 32 by 32 square but not within the drawn shape. A second
    // toggle would turn the flag back to false, so its staying true shows that the click was
    // ignored.
    QTest::mouseClick(page->FavoriteStar1(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(record->Favorite()) << "outside the outline";
    Zephral::SetSymbologyPreferenceStore({});
}

// Checks that a page opened without a record has no value and no picture, and that its preview
// stays blank.
TEST(DetailsPage, WithoutASymbologyItOpensEmpty)
{
    auto* page = new SymbologyDetails;
    GridTest::HostWindow host(page);
    EXPECT_EQ(page->Value(), nullptr);
    EXPECT_EQ(page->PreviewPicture(), nullptr);
    // The preview canvas draws nothing: it shows the box's fill.
    const QImage shot = page->grab().toImage();
    const QColor fill = QApplication::palette().color(QPalette::Base);
    // The preview starts at 420, 146 and is 324 by 179, so this pixel is close to its middle,
    // where a drawn barcode would be likely to show.
    EXPECT_EQ(shot.pixelColor(420 + 160, 146 + 90).rgb(), fill.rgb());
}

// Checks that a control's top is its design place minus the bar's value, while the bar itself
// stays put.
TEST(DetailsPage, ScrollBarMovesEveryOtherControl)
{
    auto* page = new SymbologyDetails;
    GridTest::HostWindow host(page);
    // 30 lies within the bar's design range of 0 to 100, so no tall content is needed to scroll.
    page->Scroll()->SetValue(30);
    EXPECT_EQ(page->ScrollAbsolute(), 30);
    EXPECT_EQ(page->BackButton()->Top(), -10);
    EXPECT_EQ(page->PreviewBox()->Top(), 96);
    EXPECT_EQ(page->Scroll()->Top(), 0);
    // Going back from 30 to 10 shows that the offset is absolute: 20 - 10 = 10. Taking 10 off the
    // current place would give -20.
    page->Scroll()->SetValue(10);
    EXPECT_EQ(page->BackButton()->Top(), 10);
}

} // namespace
