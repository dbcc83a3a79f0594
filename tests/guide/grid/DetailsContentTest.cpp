// The details page filled from a symbology and laid out: texts and bullets,
// the list columns, the stack under the description, the scroll bar and the
// right-hand column, and the keys and wheel that scroll and act.

#include "GridTestSupport.h"
#include "controls/DesktopColorButton.h"
#include "guide/grid/FavoriteStar.h"
#include "guide/grid/NativeScrollEvent.h"
#include "guide/grid/SymbologyDetails.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopRectangle.h"
#include "platform/forms/DesktopScrollBar.h"
#include "platform/forms/DesktopSeparator.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fills a details page with made-up EAN-13 records and checks what it then shows, where its
// controls land and how it answers keys, wheel and star clicks. The tests share two helpers, one
// that builds a record and one that builds a text of a given number of lines, so a test picks the
// content height it needs. A page goes into a host window, gets its record through the constructor
// or SetValue, and is then read back through its control accessors. Expected places are mostly
// differences between controls, because text heights depend on the font.
std::shared_ptr<Zephral::Symbology> Described(const QString& description, const QStringList& applications = {},
                                              const QStringList& otherNames = {})
{
    // The settings repeat the symbology name and the value passed as separate fields below, so the
    // record agrees with itself.
    const QString settings = QStringLiteral("%SETTINGS\n% Symbology: EAN-13\n% Value: 5901234123457\n");
    return Zephral::Symbology::Create(QStringLiteral("EAN-13"), QStringLiteral("EAN-13 Display"), otherNames,
                                      QStringLiteral("Short"), description, applications,
                                      QStringLiteral("5901234123457"), settings, QStringLiteral("EAN-13"));
}

QString Lines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        lines << QStringLiteral("Line %1").arg(i);
    }
    return lines.join(QLatin1Char('\n'));
}

// Checks how the record's raw strings become label texts. In a description a dash turns into a
// bullet only when an empty line comes before it; in the two lists each entry gets its own bullet
// and line.
TEST(DetailsContent, TextsFromTheSymbology)
{
    // In the first case "- one" follows an empty line and gets the bullet, while "- two" follows
    // "- one" directly and keeps its dash. An empty list must give an empty text, not a lone
    // bullet.
    const struct {
        const char* what;
        QString description;
        QStringList applications;
        QString shownDescription;
        QString shownApplications;
    } cases[] = {
        {"a bullet only after an empty line",
         "First.\n\n- one\n- two",
         {"Retail", "Books"},
         QStringLiteral("First.\n\n\u25AA one\n- two"),
         QStringLiteral("\u25AA Retail\n\u25AA Books")},
        {"a dash at the start stays",
         "- start\n\n- after",
         {"Retail"},
         QStringLiteral("- start\n\n\u25AA after"),
         QStringLiteral("\u25AA Retail")},
        {"no applications, no bullet", "Plain.", {}, QStringLiteral("Plain."), QString()},
    };
    for (const auto& c : cases) {
        // The record is handed over in the constructor, before the host window exists, so this
        // also covers a page that already has its value when it opens.
        auto* page = new SymbologyDetails(Described(c.description, c.applications, {"Other"}));
        GridTest::HostWindow host(page);
        EXPECT_EQ(page->TitleLabel()->Text(), QStringLiteral("EAN-13 Display")) << c.what;
        EXPECT_EQ(page->DescriptionLabel()->Text(), c.shownDescription) << c.what;
        EXPECT_EQ(page->ApplicationsLabel()->Text(), c.shownApplications) << c.what;
        EXPECT_EQ(page->AlternateNamesLabel()->Text(), QStringLiteral("\u25AA Other")) << c.what;
        // The caption is built from the display name "EAN-13 Display", not from the shorter name
        // "EAN-13".
        EXPECT_EQ(page->PreviewCaption()->Text(), QStringLiteral("Sample EAN-13 Display barcode")) << c.what;
        EXPECT_NE(page->PreviewPicture(), nullptr) << c.what;
    }
    auto* empty = new SymbologyDetails;
    GridTest::HostWindow host(empty);
    // A page may start without a symbology, but SetValue refuses null with an exception, so it
    // can't be used to empty a page.
    EXPECT_THROW(empty->SetValue(nullptr), Platform::NilObjectException);
}

// Checks how the two lists share the width of the separator above them: half each when both have
// entries, all of it for a single list. An empty list has its heading and its label hidden.
TEST(DetailsContent, ListColumns)
{
    // A lone list takes the full 360 from left 20, even the other names, which otherwise sit in
    // the right column. The hidden heading beside it is expected at its design place, 20 and 160
    // wide or 220 and 160 wide. With both lists empty the two-column places still apply, though
    // nothing is visible.
    const struct {
        const char* what;
        QStringList applications, otherNames;
        bool applicationsShown, otherNamesShown;
        QRect applicationsHeading, otherNamesHeading; // left, width (top and height unused)
    } cases[] = {
        // Separator 360 wide at 20: two columns of (360 - 20) / 2 = 170.
        {"both lists", {"A"}, {"B"}, true, true, {20, 0, 170, 0}, {210, 0, 170, 0}},
        {"only applications", {"A"}, {}, true, false, {20, 0, 360, 0}, {220, 0, 160, 0}},
        {"only other names", {}, {"B"}, false, true, {20, 0, 160, 0}, {20, 0, 360, 0}},
        {"neither", {}, {}, false, false, {20, 0, 170, 0}, {210, 0, 170, 0}},
    };
    for (const auto& c : cases) {
        // A new page for each case matters: the places expected of a hidden heading are the
        // design's, and a reused page could still carry those of the case before.
        auto* page = new SymbologyDetails;
        GridTest::HostWindow host(page);
        page->SetValue(Described(QStringLiteral("Text."), c.applications, c.otherNames));
        EXPECT_EQ(page->ApplicationsHeading()->Visible(), c.applicationsShown) << c.what;
        EXPECT_EQ(page->ApplicationsLabel()->Visible(), c.applicationsShown) << c.what;
        EXPECT_EQ(page->AlternateNamesHeading()->Visible(), c.otherNamesShown) << c.what;
        EXPECT_EQ(page->AlternateNamesLabel()->Visible(), c.otherNamesShown) << c.what;
        EXPECT_EQ(page->ApplicationsHeading()->Left(), c.applicationsHeading.left()) << c.what;
        EXPECT_EQ(page->ApplicationsHeading()->Width(), c.applicationsHeading.width()) << c.what;
        EXPECT_EQ(page->AlternateNamesHeading()->Left(), c.otherNamesHeading.left()) << c.what;
        EXPECT_EQ(page->AlternateNamesHeading()->Width(), c.otherNamesHeading.width()) << c.what;
        // One left edge and one width are enough to show that the labels are placed along with
        // their headings.
        EXPECT_EQ(page->ApplicationsLabel()->Left(), page->ApplicationsHeading()->Left()) << c.what;
        EXPECT_EQ(page->AlternateNamesLabel()->Width(), page->AlternateNamesHeading()->Width()) << c.what;
    }

    // One list of three lines beside one of one line: both as tall as the longer.
    auto* page = new SymbologyDetails;
    GridTest::HostWindow host(page);
    page->SetValue(Described(QStringLiteral("Text."), {"A", "B", "C"}, {"D"}));
    EXPECT_EQ(page->ApplicationsLabel()->Height(), page->AlternateNamesLabel()->Height());
    // Kept to show that the common height comes from the current texts: with one entry in each
    // list it has to shrink again.
    const auto threeLines = page->ApplicationsLabel()->Height();
    page->SetValue(Described(QStringLiteral("Text."), {"A"}, {"D"}));
    EXPECT_LT(page->ApplicationsLabel()->Height(), threeLines);

    // A separator one point wider: columns of 170 at 20 and 211 (a gap of 21).
    page->DescriptionSeparator()->SetWidth(361);
    // Runs the layout against the new separator width. (361 - 20) / 2 is 170 in whole numbers, and
    // the right column is placed from the separator's right end, 20 + 361 - 170 = 211, so the odd
    // point goes into the gap.
    page->AutoLayout();
    EXPECT_EQ(page->AlternateNamesHeading()->Left(), 211);
    EXPECT_EQ(page->AlternateNamesHeading()->Width(), 170);
}

// Checks that everything below the description moves by exactly the change in its height, both
// down and up, and that the distances inside the stack stay the same.
TEST(DetailsContent, TheStackFollowsTheDescription)
{
    auto* page = new SymbologyDetails;
    GridTest::HostWindow host(page);
    page->SetValue(Described(Lines(3), {"A"}, {"B"}));
    // Reads the places anew at each call, so the same checks serve after every change of text.
    // With the design's numbers: a description at 126 and 200 high ends at 326, the separator is
    // at 330, the headings at 354 and the lists at 378.
    const auto gaps = [&] {
        // The design's gaps below the description are kept: 4, 4 + 20, 4 + 20.
        EXPECT_EQ(page->DescriptionSeparator()->Top(),
                  page->DescriptionLabel()->Top() + page->DescriptionLabel()->Height() + 4);
        EXPECT_EQ(page->ApplicationsHeading()->Top(), page->DescriptionSeparator()->Top() + 24);
        EXPECT_EQ(page->AlternateNamesHeading()->Top(), page->ApplicationsHeading()->Top());
        EXPECT_EQ(page->ApplicationsLabel()->Top(), page->ApplicationsHeading()->Top() + 24);
        EXPECT_EQ(page->AlternateNamesLabel()->Top(), page->ApplicationsLabel()->Top());
    };
    gaps();
    // The three-line state is the reference: the six-line text is measured against it, and the
    // return to three lines must reproduce it.
    const auto shortHeight = page->DescriptionLabel()->Height();
    const auto shortTop = page->DescriptionSeparator()->Top();
    page->SetValue(Described(Lines(6), {"A"}, {"B"}));
    gaps();
    const auto grown = page->DescriptionLabel()->Height() - shortHeight;
    EXPECT_GT(grown, 0);
    // Comparing the shift with the measured growth keeps the test free of any font's line height.
    EXPECT_EQ(page->DescriptionSeparator()->Top(), shortTop + grown);
    // Guards against a layout that adds to the current places instead of computing them: such a
    // layout would push the stack further down on each run.
    const QRect before = page->ApplicationsLabel()->geometry();
    page->AutoLayout();
    EXPECT_EQ(page->ApplicationsLabel()->geometry(), before) << "a second layout moves nothing";
    page->SetValue(Described(Lines(3), {"A"}, {"B"}));
    EXPECT_EQ(page->DescriptionSeparator()->Top(), shortTop) << "a shorter text moves the stack up again";
    // The title, the header rule and the sample frame never move vertically.
    EXPECT_EQ(page->TitleLabel()->Top(), 52);
    EXPECT_EQ(page->PreviewBox()->Top(), 126);
}

// Checks that a new page width wraps the description again and that the controls below follow its
// new height.
TEST(DetailsContent, ResizingLaysThePageOutAgain)
{
    auto* page = new SymbologyDetails;
    GridTest::HostWindow host(page);
    // One long paragraph without line breaks, so its height depends on the label's width alone.
    // Text from Lines would not get shorter in a wider label.
    QString words;
    for (int i = 0; i < 60; ++i) {
        words += QStringLiteral("word ");
    }
    page->SetValue(Described(words.trimmed(), {"A"}, {"B"}));
    // Attached after the text is set, so only signals from the width change below are counted.
    QSignalSpy resized(page, &SymbologyDetails::Resized);
    const auto narrowHeight = page->DescriptionLabel()->Height();
    const auto narrowTop = page->ApplicationsHeading()->Top();
    page->SetWidth(799 + 300);
    EXPECT_EQ(page->DescriptionLabel()->Width(), 360 + 300) << "anchored left and right";
    EXPECT_LT(page->DescriptionLabel()->Height(), narrowHeight) << "fewer lines";
    // The heading rises by just the height the description lost, which ties the two changes
    // together without naming a line height.
    EXPECT_EQ(page->ApplicationsHeading()->Top(), narrowTop - (narrowHeight - page->DescriptionLabel()->Height()));
    EXPECT_EQ(page->PreviewBox()->Width(), 364) << "the sample frame keeps its size at the right";
    // The right margin is 20, plus 15 when the scroll bar shows. At a width of 1099 the frame ends
    // at 1079 without the bar and at 1064 with it. Reading the bar's state lets the check hold in
    // either case.
    EXPECT_EQ(page->PreviewBox()->Left() + 364, page->Width() - 20 - 15 * int(page->Scroll()->Visible()));
    // At least one signal is required; the exact number is left open.
    EXPECT_GE(resized.count(), 1);
}

// Follows one page from short content to tall and back, checking the bar, its range and the
// right-hand column together. The column moves by 15, the bar's width, whenever the bar comes or
// goes.
TEST(DetailsContent, TheScrollBarOnlyForTallerContent)
{
    auto* page = new SymbologyDetails;
    GridTest::HostWindow host(page);

    // Short content: the bar hidden, the right-hand column 20 points from the page's edge.
    page->SetValue(Described(QStringLiteral("Short.")));
    // The body of 502 checked below fits into the page's 640 points, so there is nothing to scroll
    // and the range is empty.
    EXPECT_FALSE(page->Scroll()->Visible());
    EXPECT_EQ(page->Scroll()->MaximumValue(), 0);
    EXPECT_EQ(page->HeaderSeparator()->Left() + page->HeaderSeparator()->Width(), 799 - 20);
    EXPECT_EQ(page->FavoriteStar1()->Left(), 732 + 15);
    EXPECT_EQ(page->PreviewBox()->Left(), 400 + 15);
    // The button stays centred under the sample frame: 415 + 82 = 497 here, and 400 + 82 = 482
    // once the bar is shown.
    EXPECT_EQ(page->MakeButtonMac()->Left(), 415 + (364 - 200) / 2);
    EXPECT_EQ(page->MakeButtonWin()->Left(), page->MakeButtonMac()->Left());
    // The hidden colour button (top 440, 42 high) is the lowest control: 482 - 20 + 40.
    EXPECT_EQ(page->BodyHeight(), 502);

    // Tall content: the bar shown with the content's overhang as its range.
    page->SetValue(Described(Lines(60)));
    EXPECT_TRUE(page->Scroll()->Visible());
    // The page is 640 high, so at the maximum the end of the body meets the page's lower edge. A
    // page step of the same 640 moves by one full view.
    EXPECT_EQ(page->Scroll()->MaximumValue(), page->BodyHeight() - 640);
    EXPECT_EQ(page->Scroll()->PageStep(), 640);
    // With the bar visible, the usable width ends at the bar's left edge, 784, instead of the
    // page's 799.
    EXPECT_EQ(page->HeaderSeparator()->Left() + page->HeaderSeparator()->Width(), 784 - 20);
    EXPECT_EQ(page->FavoriteStar1()->Left(), 732);
    EXPECT_EQ(page->PreviewBox()->Left(), 400);
    EXPECT_EQ(page->MakeButtonMac()->Left(), 482);

    // Scrolled to the end, a shorter symbology clamps the bar and the controls follow.
    page->Scroll()->SetValue(page->Scroll()->MaximumValue());
    page->SetValue(Described(Lines(40)));
    // The old value lies beyond the shorter content's range and has to come down to the new
    // maximum. ScrollAbsolute and the controls must follow it, or they would stay shifted by an
    // offset the bar no longer shows.
    EXPECT_EQ(page->Scroll()->Value(), page->Scroll()->MaximumValue());
    EXPECT_EQ(page->ScrollAbsolute(), page->Scroll()->Value());
    EXPECT_EQ(page->BackButton()->Top(), 20 - page->ScrollAbsolute());
    page->SetValue(Described(QStringLiteral("Short.")));
    // With an empty range the offset falls back to 0 and the back button returns to its design top
    // of 20.
    EXPECT_EQ(page->ScrollAbsolute(), 0);
    EXPECT_EQ(page->BackButton()->Top(), 20);
}

// Sends keys first as real key events and then straight to Event_KeyDown, whose answer tells
// whether the page took the key.
TEST(DetailsContent, KeysActAndScroll)
{
    auto* page = new SymbologyDetails;
    GridTest::HostWindow host(page);
    page->SetValue(Described(Lines(200)));
    const auto maximum = page->Scroll()->MaximumValue();
    // Two full pages of range are needed, so that the steps to 640 and 660 are not cut short at
    // the end.
    ASSERT_GT(maximum, 2 * 640);
    QSignalSpy make(page, &SymbologyDetails::MakeBarcode);
    QSignalSpy back(page, &SymbologyDetails::GoBack);
    // The steps build on each other: value and signal counts are running totals, so the order
    // matters. Page Down goes to 640, Down adds 20, Up takes it away, Page Up returns to 0 and a
    // second one stays there. Return, Enter and Ctrl+Return each ask for a barcode; Escape and
    // Ctrl+[ go back. The last three keys must change nothing.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::int64_t valueAfter;
        int makes, backs;
    } steps[] = {
        {Qt::Key_PageDown, {}, 640, 0, 0},
        {Qt::Key_Down, {}, 660, 0, 0},
        {Qt::Key_Up, {}, 640, 0, 0},
        {Qt::Key_PageUp, {}, 0, 0, 0},
        {Qt::Key_PageUp, {}, 0, 0, 0},
        {Qt::Key_Return, {}, 0, 1, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 0, 2, 0},
        {Qt::Key_Return, Qt::ControlModifier, 0, 3, 0},
        {Qt::Key_Escape, {}, 0, 3, 1},
        {Qt::Key_BracketLeft, Qt::ControlModifier, 0, 3, 2},
        {Qt::Key_BracketLeft, {}, 0, 3, 2},
        {Qt::Key_Home, {}, 0, 3, 2},
        {Qt::Key_Space, {}, 0, 3, 2},
    };
    for (const auto& s : steps) {
        QTest::keyClick(page, s.key, s.modifiers);
        EXPECT_EQ(page->Scroll()->Value(), s.valueAfter) << QTest::toString(s.key);
        EXPECT_EQ(make.count(), s.makes) << QTest::toString(s.key);
        EXPECT_EQ(back.count(), s.backs) << QTest::toString(s.key);
    }
    EXPECT_EQ(page->BackButton()->Top(), 20);

    // Page Down at the end is taken and changes nothing; letters, Home and
    // "[" without Ctrl are not the page's.
    page->Scroll()->SetValue(maximum);
    // The answer is true although the value can't grow: while there is a range, a scroll key
    // belongs to the page even at its end.
    EXPECT_TRUE(page->Event_KeyDown(QString(QChar(12)), false));
    EXPECT_EQ(page->Scroll()->Value(), maximum);
    EXPECT_FALSE(page->Event_KeyDown(QStringLiteral("a"), false));
    EXPECT_FALSE(page->Event_KeyDown(QStringLiteral("["), false));

    // The holder's KeyDown answering true keeps the key from the page.
    page->KeyDown = [](const QString& key) { return key == QString(QChar(13)); };
    // True comes from the holder's function here, and the barcode count staying at 3 proves that
    // the page's own action was skipped.
    EXPECT_TRUE(page->Event_KeyDown(QString(QChar(13)), false));
    EXPECT_EQ(make.count(), 3);

    // Short content: the scroll keys are not taken, the wheel is and does nothing.
    page->KeyDown = {};
    page->SetValue(Described(QStringLiteral("Short.")));
    // With nothing to scroll the key is answered with false, so it stays free for others.
    EXPECT_FALSE(page->Event_KeyDown(QString(QChar(31)), false));
    EXPECT_TRUE(page->Event_MouseWheel(0, 0, 0, 3));
    EXPECT_EQ(page->Scroll()->Value(), 0);
}

// Checks the three sources of a wheel movement in turn: a native event, the notches passed by the
// framework, and a Qt wheel event sent to the page.
TEST(DetailsContent, TheWheelScrollsWholePoints)
{
    auto* page = new SymbologyDetails;
    GridTest::HostWindow host(page);
    page->SetValue(Described(Lines(120)));
    // Starting at 100 leaves room in both directions. The cases run on from each other, through
    // 101, 100, 113, 173 and 53, so none is cut off at 0.
    page->Scroll()->SetValue(100);
    // Fixes the desktop setting the distances depend on: one notch is 3 lines of 20 points, so 60.
    QApplication::setWheelScrollLines(3);
    // Positive deltas scroll up, so the sign turns around. Precise deltas are points and are
    // rounded away from zero: 0.3 still moves one whole point and 12.5 moves 13. Deltas that
    // aren't precise count notches of 60 points.
    const struct {
        const char* what;
        bool precise;
        double scrollingDeltaY, deltaY;
        std::int64_t change;
    } cases[] = {
        {"trackpad -0.3 points", true, -0.3, 0, 1},    {"trackpad +0.3 points", true, 0.3, 0, -1},
        {"trackpad -12.5 points", true, -12.5, 0, 13}, {"wheel -1 notch", false, 0, -1, 60},
        {"wheel +2 notches", false, 0, 2, -120},
    };
    for (const auto& c : cases) {
        GuideGrid::NativeScrollEvent event;
        event.hasPreciseScrollingDeltas = c.precise;
        event.scrollingDeltaY = c.scrollingDeltaY;
        event.deltaY = c.deltaY;
        // Makes the event the current one until the end of this pass. It is declared after the
        // event, so it is destroyed first and doesn't outlast what it refers to.
        const GuideGrid::ScopedNativeEvent current(event);
        const auto before = page->Scroll()->Value();
        // The deltas passed here are zero, so any movement must come from the native event.
        EXPECT_TRUE(page->Event_MouseWheel(10, 10, 0, 0));
        EXPECT_EQ(page->Scroll()->Value() - before, c.change) << c.what;
    }
    // Without a native event, the framework's notches (positive downwards) times
    // the desktop's three lines of the 20-point line step.
    page->Scroll()->SetValue(0);
    EXPECT_TRUE(page->Event_MouseWheel(10, 10, 0, -1));
    EXPECT_EQ(page->Scroll()->Value(), 0) << "clamped at the top";
    // Fractions of a notch count too: 1.5 * 3 * 20 = 90.
    EXPECT_TRUE(page->Event_MouseWheel(10, 10, 0, 1.5));
    EXPECT_EQ(page->Scroll()->Value(), 90);
    // A real wheel event over the page: one notch down is three line steps.
    QWheelEvent wheel(QPointF(100, 100), page->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Qt reports one notch as 120, negative when turning down, so the value goes from 90 to 150.
    QCoreApplication::sendEvent(page, &wheel);
    EXPECT_EQ(page->Scroll()->Value(), 150);
    page->MouseWheel = [](std::int64_t, std::int64_t, double, double) { return true; };
    // Five notches would have moved the page by 300 points; the holder's function answering true
    // stops that.
    EXPECT_TRUE(page->Event_MouseWheel(10, 10, 0, 5));
    EXPECT_EQ(page->Scroll()->Value(), 150) << "the holder took it";
}

// Checks that showing a record only reads the favourite flag, and that each click on the star
// writes it once.
TEST(DetailsContent, TheStarWritesOnlyWhenToggled)
{
    QStringList writes;
    bool favourite = true;
    // The functions are matched by position: read the flag, write the flag, read a date, write a
    // date. The first two hold references to the local variables above, the last two report no
    // date and drop what they are given.
    Zephral::SetSymbologyPreferenceStore({[&](const QString&) { return favourite; },
                                          [&](const QString& name, bool value) {
                                              writes << QStringLiteral("Favorite_%1=%2").arg(name).arg(value);
                                              // Stored so that a later read sees the new state, as
                                              // with a real store.
                                              favourite = value;
                                          },
                                          [](const QString&) { return std::optional<QDateTime>(); },
                                          [](const QString&, const std::optional<QDateTime>&) {}});
    auto* page = new SymbologyDetails(Described(QStringLiteral("Text.")));
    GridTest::HostWindow host(page);
    EXPECT_TRUE(page->FavoriteStar1()->Value());
    EXPECT_TRUE(writes.isEmpty()) << "loading writes nothing";
    // The middle of the 32 by 32 star, which lies inside its outline.
    const QPoint centre(16, 16);
    QTest::mouseClick(page->FavoriteStar1(), Qt::LeftButton, {}, centre);
    QTest::mouseClick(page->FavoriteStar1(), Qt::LeftButton, {}, centre);
    // The flag starts as true, so the first click writes 0 and the second 1. The store is keyed by
    // the name "EAN-13", not by the display name.
    EXPECT_EQ(writes, (QStringList{"Favorite_EAN-13=0", "Favorite_EAN-13=1"}));
    // Takes out the functions before the variables they refer to go out of scope; a later test
    // would otherwise call into dead references.
    Zephral::SetSymbologyPreferenceStore({});
}

} // namespace
