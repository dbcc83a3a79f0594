/*
 * Exercises the pane that lists scan results and shows one of them: its list rules, key and button
 * steps, display states, layout and the hand-over to an editor. Results are built from reader
 * values by QR, EAN or FromReader, enter through SelectOrAddResult or the plain list operations,
 * and are read back through ResultIndex, Result and Body. OpenPane remembers its window so that
 * TearDown can close it. Tests that depend on the age of a result create a ManualTimerClock before
 * the first result and advance it by hand. The last fixture adds preferences, a menu bar and the
 * built-in editors, so that a press of the button opens a real editor window.
 */
#include "ScanResultTestSupport.h"

#include "camera/BarcodeScannerResultViewer.h"
#include "editor/menus/MainMenuBar.h"
#include "editors/RegisterEditors.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "engine/BarcodeSettings.h"
#include "output/BarcodeOutput.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/Timer.h"
#include "platform/UserDefaultsFile.h"
#include "platform/UserDefaultsStore.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/Dialogs.h"
#include "settings/NSUserDefaults.h"
#include "settings/Preferences.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace ScanTests;
using Platform::DesktopWindow;
using Platform::ManualTimerClock;

namespace {

Result QR(const char* text)
{
    return FromReader(ReaderResult::QRCode, QString::fromUtf8(text));
}
// An add-on follows the main number after a space: "5901234123457 12345" becomes a result with
// value 5901234123457 and supplemental value 12345.
Result EAN(const char* text)
{
    return FromReader(ReaderResult::EAN13, QString::fromUtf8(text));
}

class ResultViewerTest : public TestSupport::ApplicationFontsSuite {
protected:
    void TearDown() override
    {
        // A window destroyed during its test has left a null QPointer behind, which is skipped.
        for (auto& window : windows) {
            if (window) window->close();
        }
        // Deletions asked for with deleteLater wait for an event loop, and none runs between
        // tests. They are carried out here so that the objects do not live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A pane in a window of that content size, opened.
    BarcodeScannerResultViewer* OpenPane(int windowWidth = 400, int windowHeight = 600, int paneTop = 0,
                                         int paneHeight = 228)
    {
        auto* window = DesktopWindow::Create<DesktopWindow>();
        window->SetContentSize(windowWidth, windowHeight);
        auto* pane = new BarcodeScannerResultViewer;
        // The bounds are set before the window is shown, so the layout done at opening already
        // works with them. The pane is 300 wide whatever the window's width.
        pane->SetBounds(0, paneTop, 300, paneHeight);
        window->AddControl(pane);
        window->Show();
        windows.emplace_back(window);
        return pane;
    }
    // The list in order, each entry as value|supplement. An entry without an add-on therefore ends
    // in the bar, as in "a|".
    QStringList Values(const BarcodeScannerResultViewer& pane) const
    {
        QStringList values;
        for (std::int64_t i = 0; i < pane.ResultCount(); ++i)
            values << pane.ResultAt(i)->Value() + "|" + pane.ResultAt(i)->SupplementalValue();
        return values;
    }
    std::vector<QPointer<DesktopWindow>> windows;
};

} // namespace

TEST_F(ResultViewerTest, ANewPaneIsEmptyWithItsButtonsDisabled)
{
    BarcodeScannerResultViewer pane;
    EXPECT_EQ(pane.ResultCount(), 0);
    EXPECT_EQ(pane.LastResultIndex(), -1);
    EXPECT_EQ(pane.ResultIndex(), -1);
    // There is no entry 0 yet. The request is ignored without an exception and the index stays at
    // -1.
    pane.SetResultIndex(0);
    EXPECT_EQ(pane.ResultIndex(), -1);
    // The message differs from that of a pane emptied after use, which reads "SYMBOLOGY" on a line
    // above it.
    EXPECT_EQ(pane.Body()->ErrorMessage(), "NOT SUPPORTED"); // nothing was loaded
    EXPECT_FALSE(pane.MakeButton()->Enabled());
    EXPECT_EQ(pane.MakeButton()->Caption(), "Make Barcode");
    EXPECT_TRUE(pane.MakeButton()->Default());

    BarcodeScannerResultViewer* open = OpenPane();
    ASSERT_EQ(open->BackForwardButton()->SegmentCount(), 2);
    EXPECT_NE(open->BackForwardButton()->SegmentCaptionAt(0), "<>");
    EXPECT_FALSE(open->BackForwardButton()->SegmentEnabledAt(0));
    EXPECT_FALSE(open->BackForwardButton()->SegmentEnabledAt(1));
    EXPECT_FALSE(open->BackForwardButton()->focusPolicy() & Qt::TabFocus);
}

// The index follows the entry on show, not its position: inserting and removing elsewhere must not
// change what the user sees. Adding alone does not select anything.
TEST_F(ResultViewerTest, ListOperationsKeepTheEntryOnShow)
{
    BarcodeScannerResultViewer* pane = OpenPane();
    pane->AddResult(QR("a"));
    EXPECT_EQ(pane->ResultIndex(), -1); // appended, not chosen
    EXPECT_EQ(pane->Result(), nullptr);
    pane->SetResultIndex(0);
    EXPECT_EQ(pane->Result()->Value(), "a");
    pane->AddResult(QR("c"));
    pane->AddResultAt(1, QR("b"));
    pane->AddResultAt(3, QR("d")); // at ResultCount: appends
    EXPECT_EQ(Values(*pane), (QStringList{"a|", "b|", "c|", "d|"}));
    // With four entries, index 4 would still be an append, so 5 is the first position out of range
    // for an insertion. Reading is stricter: ResultAt(4) throws.
    EXPECT_THROW(pane->AddResultAt(5, QR("x")), Platform::OutOfBoundsException);
    EXPECT_THROW(pane->AddResultAt(-1, QR("x")), Platform::OutOfBoundsException);
    EXPECT_THROW(pane->ResultAt(4), Platform::OutOfBoundsException);
    EXPECT_THROW(pane->RemoveResultAt(-1), Platform::OutOfBoundsException);
    EXPECT_EQ(pane->ResultCount(), 4);

    // From here the list shrinks from a b c d with c on show: to b c d, then b d, then b. The
    // index goes 2, 1, 1, 0.
    pane->SetResultIndex(2);
    EXPECT_EQ(pane->Result()->Value(), "c");
    pane->RemoveResultAt(0); // before the one on show: same result, index one lower
    EXPECT_EQ(pane->ResultIndex(), 1);
    EXPECT_EQ(pane->Result()->Value(), "c");
    pane->RemoveResultAt(1); // the one on show: the next moves in
    EXPECT_EQ(pane->ResultIndex(), 1);
    EXPECT_EQ(pane->Result()->Value(), "d");
    pane->RemoveResultAt(1); // the last: the new last
    EXPECT_EQ(pane->ResultIndex(), 0);
    EXPECT_EQ(pane->Result()->Value(), "b");
    // Replacing the entry on show also replaces what Result returns, without a new selection.
    pane->SetResultAt(0, QR("e"));
    EXPECT_EQ(pane->Result()->Value(), "e");
    pane->RemoveResultAt(0);
    EXPECT_EQ(pane->ResultIndex(), -1);
    EXPECT_EQ(pane->Result(), nullptr);
    EXPECT_EQ(pane->Body()->ErrorMessage(), "SYMBOLOGY\nNOT SUPPORTED");
}

// Covers the four outcomes for a new reading: select an equal entry, merge an add-on into the
// plain entry, drop a plain reading of a fresh add-on result, or append. The clock runs through
// the whole test, so each step depends on the times of the earlier ones.
TEST_F(ResultViewerTest, SelectOrAddResultSelectsMergesDropsOrAppends)
{
    ManualTimerClock clock;
    BarcodeScannerResultViewer* pane = OpenPane();
    EXPECT_THROW(pane->SelectOrAddResult(nullptr), Platform::NilObjectException);

    pane->SelectOrAddResult(EAN("5901234123457"));
    EXPECT_EQ(pane->ResultIndex(), 0);
    pane->SelectOrAddResult(QR("other"));
    EXPECT_EQ(pane->ResultIndex(), 1);

    // Equal to an older entry: that entry again, unchanged.
    const Result repeat = EAN("5901234123457");
    pane->SelectOrAddResult(repeat);
    EXPECT_EQ(pane->ResultCount(), 2);
    EXPECT_EQ(pane->ResultIndex(), 0);
    // The older object stays in the list and the new one is discarded. Its count of detections is
    // not raised either.
    EXPECT_NE(pane->Result(), repeat);
    EXPECT_EQ(pane->Result()->Detections(), 1);

    // The add-on read within 10 s replaces the plain entry in place.
    clock.Advance(9999);
    const Result withAddOn = EAN("5901234123457 12345");
    // The entry on show was read at 0 ms and the clock stands at 9999, just inside the limit.
    pane->SelectOrAddResult(withAddOn);
    EXPECT_EQ(Values(*pane), (QStringList{"5901234123457|12345", "other|"}));
    EXPECT_EQ(pane->ResultIndex(), 0);
    // The new object takes the place of the old one and inherits its detection, 1 + 1 = 2. The
    // index does not move, so "other" stays second.
    EXPECT_EQ(pane->Result(), withAddOn);
    EXPECT_EQ(withAddOn->Detections(), 2);
    // The doubts of the two readings are multiplied: 1 - 0.05 * 0.05 = 0.9975.
    EXPECT_NEAR(withAddOn->Confidence(), 1 - 0.05 * 0.05, 1e-12);
    EXPECT_EQ(pane->Body()->Value(), "5901234123457 12345");

    // The plain reading while the add-on result is fresh: nothing changes.
    pane->SelectOrAddResult(EAN("5901234123457"));
    EXPECT_EQ(pane->ResultCount(), 2);
    EXPECT_EQ(pane->ResultIndex(), 0);
    // After 10 s it is appended.
    clock.Advance(10000);
    // The add-on result was read at 9999 ms and the clock now stands at 19999. An age of exactly
    // 10000 is already too old, so the limit itself is excluded.
    pane->SelectOrAddResult(EAN("5901234123457"));
    EXPECT_EQ(Values(*pane), (QStringList{"5901234123457|12345", "other|", "5901234123457|"}));
    EXPECT_EQ(pane->ResultIndex(), 2);

    // An add-on reading 10 s after the result on show was read is appended.
    clock.Advance(10000);
    // The plain entry on show dates from 19999 ms and is again exactly 10000 ms old at 29999. The
    // reading is appended instead of merged.
    pane->SelectOrAddResult(EAN("5901234123457 12"));
    EXPECT_EQ(pane->ResultCount(), 4);
    EXPECT_EQ(pane->ResultIndex(), 3);
}

// The plain EAN is 60 s old, far past the limit, but "fresh" is on show and has just been read.
// Its age decides, so the add-on still replaces the old entry, and that entry is selected.
TEST_F(ResultViewerTest, TheAgeTestBelongsToTheResultOnShow)
{
    ManualTimerClock clock;
    BarcodeScannerResultViewer* pane = OpenPane();
    pane->SelectOrAddResult(EAN("4006381333931"));
    clock.Advance(60000);
    pane->SelectOrAddResult(QR("fresh"));
    pane->SelectOrAddResult(EAN("4006381333931 12"));
    EXPECT_EQ(Values(*pane), (QStringList{"4006381333931|12", "fresh|"}));
    EXPECT_EQ(pane->ResultIndex(), 0);
}

TEST_F(ResultViewerTest, AValueDifferingOnlyInLetterCaseIsShown)
{
    ManualTimerClock clock;
    BarcodeScannerResultViewer* pane = OpenPane();
    pane->SelectOrAddResult(QR("abc"));
    pane->SelectOrAddResult(QR("abc")); // the same barcode again: dropped
    EXPECT_EQ(pane->ResultCount(), 1);
    // A comparison that ignores case would take this for a repeat of "abc" and leave one entry. QR
    // codes can carry both as different contents.
    pane->SelectOrAddResult(QR("ABC"));
    EXPECT_EQ(Values(*pane), (QStringList{"abc|", "ABC|"}));
    EXPECT_EQ(pane->ResultIndex(), 1);
    EXPECT_EQ(pane->Body()->Value(), "ABC");
    pane->SelectOrAddResult(QR("abc")); // equal to entry 0: selected again
    EXPECT_EQ(pane->ResultIndex(), 0);
}

TEST_F(ResultViewerTest, TwoEqualEntriesSelectTheLaterOne)
{
    BarcodeScannerResultViewer* pane = OpenPane();
    // AddResult does not look for equal entries, which is how the list comes to hold twins.
    // SelectOrAddResult would have selected the first one instead of adding the second.
    pane->AddResult(QR("twin"));
    pane->AddResult(QR("between"));
    pane->AddResult(QR("twin"));
    // Neither twin is on show, so the selection has to come from the search through the list,
    // which ends at index 2 and not 0.
    pane->SetResultIndex(1);
    pane->SelectOrAddResult(QR("twin"));
    EXPECT_EQ(pane->ResultIndex(), 2);
    EXPECT_EQ(pane->ResultCount(), 3);
}

TEST_F(ResultViewerTest, TheListKeepsAtMostItsCapDroppingTheOldest)
{
    ManualTimerClock clock;
    BarcodeScannerResultViewer* pane = OpenPane();
    const std::int64_t cap = BarcodeScannerResultViewer::MaxResults;
    // The bound is inclusive, so cap + 1 different values go in. "0" is pushed out, "1" becomes
    // the first entry, and the newest, whose text is cap, sits at index cap - 1.
    for (std::int64_t i = 0; i <= cap; ++i) {
        pane->SelectOrAddResult(QR(QByteArray::number(i).constData()));
    }
    EXPECT_EQ(pane->ResultCount(), cap);
    EXPECT_EQ(pane->ResultAt(0)->Value(), "1");
    EXPECT_EQ(pane->ResultIndex(), cap - 1);
    EXPECT_EQ(pane->Result()->Value(), QString::number(cap));
}

TEST_F(ResultViewerTest, ArrowKeysAndTheBackForwardButtonStep)
{
    BarcodeScannerResultViewer* pane = OpenPane();
    for (const char* v : {"one", "two", "three"}) pane->SelectOrAddResult(QR(v));
    // KeyDown reports whether the key was used. Character 29 steps forward and 28 back; at the
    // last entry there is nowhere to go, so the answer is false and the index stays.
    EXPECT_FALSE(pane->KeyDown(QChar(29)));
    EXPECT_EQ(pane->ResultIndex(), 2);
    EXPECT_TRUE(pane->BackForwardButton()->BackEnabled());
    EXPECT_FALSE(pane->BackForwardButton()->ForwardEnabled());
    EXPECT_TRUE(pane->KeyDown(QChar(28)));
    EXPECT_EQ(pane->ResultIndex(), 1);
    EXPECT_TRUE(pane->BackForwardButton()->ForwardEnabled());
    EXPECT_FALSE(pane->KeyDown(QChar('a')));
    // A real key event on the widget must lead to the same step as the direct call to KeyDown.
    QTest::keyClick(pane, Qt::Key_Left);
    EXPECT_EQ(pane->ResultIndex(), 0);
    EXPECT_FALSE(pane->KeyDown(QChar(28)));
    EXPECT_FALSE(pane->BackForwardButton()->BackEnabled());
    QTest::keyClick(pane, Qt::Key_Right);
    EXPECT_EQ(pane->ResultIndex(), 1);
    // The signal is emitted directly, so the pane's handler runs whether or not the segment is
    // enabled. Segment 1 is forward, 0 is back.
    emit pane->BackForwardButton()->Pressed(1);
    EXPECT_EQ(pane->Result()->Value(), "three");
    emit pane->BackForwardButton()->Pressed(0);
    emit pane->BackForwardButton()->Pressed(0);
    EXPECT_EQ(pane->Result()->Value(), "one");
    // Unlike the left arrow, which stops at entry 0, this handler goes on to -1, the state with no
    // result on show.
    emit pane->BackForwardButton()->Pressed(0); // back from 0: nothing on show
    EXPECT_EQ(pane->ResultIndex(), -1);
    EXPECT_FALSE(pane->MakeButton()->Enabled());
}

// Checks what the body displays and whether the button is enabled for each kind of result. An
// error and a disabled button are separate matters: the EAN-13 value "ABC" cannot be drawn, yet
// its button stays enabled.
TEST_F(ResultViewerTest, TheDisplayStatesAndValueTexts)
{
    struct Case {
        Result result;
        const char* symbology;
        const char* value;
        bool error;
        // Expected even where there is no error, since the label keeps its text while it is
        // hidden.
        const char* message;
        bool make;
    };
    // Numbers ending in 0003 and 0004 differ in the GTIN check digit. For 0950110153000 the
    // weighted sum is 47, so the digit is 3: the first is shown as (01)09501101530003, while the
    // second stays as read even from a GS1 carrier. DataBar gets the brackets without the GS1
    // flag.
    const Case cases[] = {
        {EAN("5901234123457 12"), "EAN-13", "5901234123457 12", false, "NOT SUPPORTED", true},
        // Element strings only from a GS1 data carrier; other digits as read.
        {FromReader(ReaderResult::Code128, "0109501101530003", false, true), "Code 128", "(01)09501101530003", false,
         "NOT SUPPORTED", true},
        {FromReader(ReaderResult::Code128, "0109501101530003"), "Code 128", "0109501101530003", false, "NOT SUPPORTED",
         true},
        {FromReader(ReaderResult::Code128, "0109501101530004", false, true), "Code 128", "0109501101530004", false,
         "NOT SUPPORTED", true},
        {FromReader(ReaderResult::DataMatrix, "0109501101530004"), "Data Matrix", "0109501101530004", false,
         "NOT SUPPORTED", true},
        {FromReader(ReaderResult::DataMatrix, "0109501101530003", false, true), "Data Matrix", "(01)09501101530003",
         false, "NOT SUPPORTED", true},
        {FromReader(ReaderResult::QRCode, "0109501101530003", false, true), "QR Code", "(01)09501101530003", false,
         "NOT SUPPORTED", true},
        {FromReader(ReaderResult::DataBar, "0109501101530003"), "DataBar", "(01)09501101530003", false, "NOT SUPPORTED",
         true},
        {EAN("9780306406157"), "EAN-13", "9780306406157", false, "NOT SUPPORTED", true},
        {EAN("4006381333931"), "EAN-13", "4006381333931", false, "NOT SUPPORTED", true},
        {FromReader(ReaderResult::EAN8, "96385074"), "EAN-8", "96385074", false, "NOT SUPPORTED", true},
        {FromReader(ReaderResult::Aztec, "aztec"), "Aztec", "aztec", true, "SYMBOLOGY\nNOT SUPPORTED", false},
        {FromReader(ReaderResult::MaxiCode, "maxi"), "Unknown", "maxi", true, "SYMBOLOGY\nNOT SUPPORTED", false},
        // A generator that draws nothing: not supported, yet it can still be made.
        {EAN("ABC"), "EAN-13", "ABC", true, "NOT SUPPORTED", true},
        {FromReader(ReaderResult::DataBarExpanded, "HELLO"), "DataBar Expanded", "HELLO", true, "NOT SUPPORTED", false},
        {QR(""), "QR Code", "", true, "NOT SUPPORTED", true},
    };
    for (const Case& c : cases) {
        // A new pane for each case keeps an earlier result from being merged with this one or
        // leaving its message behind.
        BarcodeScannerResultViewer* pane = OpenPane();
        pane->SelectOrAddResult(c.result);
        const std::string name = c.symbology + std::string(" ") + c.value;
        EXPECT_EQ(pane->Body()->Symbology(), c.symbology) << name;
        EXPECT_EQ(pane->Body()->Value(), c.value) << name;
        EXPECT_EQ(pane->Body()->Error(), c.error) << name;
        EXPECT_EQ(pane->Body()->ErrorMessage(), c.message) << name;
        // The preview exists exactly when there is no error, and the canvas is visible in the same
        // cases.
        EXPECT_EQ(pane->Body()->Preview() != nullptr, !c.error) << name;
        EXPECT_EQ(pane->MakeButton()->Enabled(), c.make) << name;
        EXPECT_EQ(pane->Body()->PreviewCanvas()->Visible(), !c.error) << name;
    }
}

TEST_F(ResultViewerTest, TheBarcodeOnShowIsDrawnIntoTheBody)
{
    BarcodeScannerResultViewer* pane = OpenPane();
    pane->SelectOrAddResult(QR("Shown in the pane"));
    const auto& picture = pane->Body()->Preview();
    // Stops the test here on a null picture, which the next lines dereference.
    ASSERT_TRUE(picture);
    // Drawn at 400 DPI: 0.762 mm modules are 12 pixels.
    EXPECT_EQ(picture->Width() % 12, 0);
    // Reading back a grab of the canvas tests what is painted on the widget, not just the picture
    // handed to it.
    const QImage shown = pane->Body()->PreviewCanvas()->grab().toImage();
    const TestSupport::Decoded read = TestSupport::DecodeOne(TestSupport::OnWhite(shown, 10));
    EXPECT_EQ(read.text, "Shown in the pane");
    EXPECT_EQ(read.format, "QRCode");
}

TEST_F(ResultViewerTest, LayoutPlacesTheBodyAndCentresTheButtons)
{
    struct Case {
        int windowHeight;
        int paneTop;
        int paneHeight;
        int bodyTop;
        int bodyHeight;
    };
    // The body is as high as the pane is wide, but at most the pane's height less 84: min(300, 228
    // - 84) = 144. Its top is centred in the window, not the pane, and kept 42 from the pane's
    // edges. In a 600 window with the pane at 0 the top is (600 - 300) / 2 = 150; with the pane at
    // 200 that would be -50, so 42 applies.
    const Case cases[] = {
        {700, 100, 384, 42, 300}, {700, 300, 384, 42, 300}, {600, 0, 228, 42, 144},
        {600, 0, 500, 150, 300},  {600, 200, 500, 42, 300}, {700, 0, 120, 42, 36},
    };
    for (const Case& c : cases) {
        BarcodeScannerResultViewer* pane = OpenPane(400, c.windowHeight, c.paneTop, c.paneHeight);
        EXPECT_EQ(pane->Body()->Top(), c.bodyTop) << c.paneTop << " " << c.paneHeight;
        EXPECT_EQ(pane->Body()->Height(), c.bodyHeight) << c.paneTop << " " << c.paneHeight;
        EXPECT_EQ(pane->Body()->Width(), 300);
        EXPECT_EQ(pane->BackForwardButton()->Left(), 125); // (300 - 49) \ 2
        // The button is 120 wide: (300 - 120) / 2 = 90, and 100 once the pane is 320 wide.
        EXPECT_EQ(pane->MakeButton()->Left(), 90);
        EXPECT_GE(pane->MakeButton()->Height(), 28);
    }
    // In no window the body is centred in the pane.
    BarcodeScannerResultViewer loose;
    loose.SetBounds(0, 0, 300, 500);
    loose.LayoutControls();
    // Without a window the pane's own height counts: (500 - 300) / 2 = 100.
    EXPECT_EQ(loose.Body()->Height(), 300);
    EXPECT_EQ(loose.Body()->Top(), 100);

    // A resize lays it out again and tells the host afterwards.
    BarcodeScannerResultViewer* pane = OpenPane(400, 600, 0, 228);
    int resized = 0;
    // Connected after the pane was opened, so the count covers just the SetBounds below. The check
    // inside the handler proves the order: the body already has its new height when the host is
    // told.
    QObject::connect(pane, &BarcodeScannerResultViewer::Resized, [&] {
        ++resized;
        EXPECT_EQ(pane->Body()->Height(), 316); // the body follows the width: min(320, 400 - 84)
    });
    pane->SetBounds(0, 0, 320, 400);
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(pane->BackForwardButton()->Left(), 135);
    EXPECT_EQ(pane->MakeButton()->Left(), 100);
}

TEST_F(ResultViewerTest, TheHostsOpeningComesAfterThePanesLayout)
{
    // OpenPane cannot be used here, because the handler has to be connected before the window is
    // shown.
    auto* window = DesktopWindow::Create<DesktopWindow>();
    window->SetContentSize(400, 700);
    windows.emplace_back(window);
    auto* pane = new BarcodeScannerResultViewer;
    pane->SetBounds(0, 100, 300, 384);
    // No body has this height, so the test also fails if Opening is not emitted at all.
    std::int64_t bodyHeightAtOpening = -1;
    QObject::connect(pane, &BarcodeScannerResultViewer::Opening, [&] { bodyHeightAtOpening = pane->Body()->Height(); });
    window->AddControl(pane);
    window->Show();
    // The pane is 384 high, so the body has 384 - 84 = 300, equal to the pane's width.
    EXPECT_EQ(bodyHeightAtOpening, 300);
}

TEST(ResultViewerBody, PicturesAreShrunkToFitAndCentred)
{
    struct Case {
        double canvasWidth, canvasHeight;
        int pictureWidth, pictureHeight;
        QRect place;
    };
    // The smaller ratio sets the scale: 600x120 in 300x90 gives min(0.5, 0.75) = 0.5, hence 300x60
    // with 15 above. Small pictures are not enlarged, and odd remainders round down: (300 - 151) /
    // 2 gives 74. At 900x2 the height would shrink to less than one pixel, and the place is empty.
    const Case cases[] = {
        {300, 90, 600, 120, QRect(0, 15, 300, 60)},
        {300, 90, 150, 50, QRect(75, 20, 150, 50)},
        {300, 90, 300, 90, QRect(0, 0, 300, 90)},
        {300, 90, 151, 51, QRect(74, 19, 151, 51)},
        {300, 90, 900, 2, QRect()},
        {300, 90, 1, 1, QRect()},
        {0, 90, 100, 100, QRect()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BarcodeScannerResultViewerBody::PreviewPlace(c.canvasWidth, c.canvasHeight, c.pictureWidth,
                                                               c.pictureHeight),
                  c.place)
            << c.pictureWidth << "x" << c.pictureHeight;
    }
}

TEST(ResultViewerBody, ControlsAndErrorState)
{
    auto* window = DesktopWindow::Create<DesktopWindow>();
    window->SetContentSize(300, 144);
    auto* body = new BarcodeScannerResultViewerBody;
    // Before the body is opened the error label lies above its visible area. Opening moves it onto
    // the canvas, as checked below.
    EXPECT_EQ(body->ErrorLabel()->Top(), -90);
    window->AddControl(body);
    window->Show();
    EXPECT_EQ(body->ErrorLabel()->geometry(), body->PreviewCanvas()->geometry());
    // The lines of text hang from the bottom edge: 144 - 42 = 102 here and 144 - 18 = 126 for the
    // value. Both are 4 narrower than the body, and the canvas gets the remaining 144 - 54 = 90.
    EXPECT_EQ(body->SymbologyLabel()->geometry(), QRect(0, 102, 296, 22));
    EXPECT_EQ(body->ValueLabel()->geometry(), QRect(0, 126, 296, 18));
    EXPECT_TRUE(body->SymbologyLabel()->DesignedFont().bold());
    EXPECT_EQ(body->SymbologyLabel()->DesignedFont().pixelSize(), 16);
    EXPECT_EQ(body->ErrorLabel()->DesignedFont().pixelSize(), 18);
    // 153 of 255 is an opacity of 60 percent.
    EXPECT_EQ(body->ValueLabel()->TextColor().Light().alpha(), 153);
    EXPECT_FALSE(body->Error());
    EXPECT_EQ(body->ErrorMessage(), "NOT SUPPORTED");

    auto picture = std::make_shared<Platform::Picture>(60, 20);
    body->SetPreview(picture);
    body->SetError(true);
    EXPECT_FALSE(body->PreviewCanvas()->Visible());
    EXPECT_TRUE(body->ErrorLabel()->Visible());
    // The error only hides the picture. It is kept, so clearing the error can show it again
    // without another SetPreview.
    EXPECT_EQ(body->Preview(), picture);
    body->SetError(false);
    EXPECT_TRUE(body->PreviewCanvas()->Visible());

    window->SetContentSize(400, 200);
    EXPECT_EQ(body->PreviewCanvas()->geometry(), QRect(0, 0, 300, 90)); // the body keeps its own size here
    body->SetBounds(0, 0, 400, 200);
    // The same distances at the new size: 200 - 54 = 146 for the canvas, then 158 and 182 for the
    // lines of text.
    EXPECT_EQ(body->PreviewCanvas()->geometry(), QRect(0, 0, 400, 146));
    EXPECT_EQ(body->ErrorLabel()->geometry(), QRect(0, 0, 400, 146));
    EXPECT_EQ(body->SymbologyLabel()->geometry(), QRect(0, 158, 396, 22));
    EXPECT_EQ(body->ValueLabel()->geometry(), QRect(0, 182, 396, 18));
    // These tests do not use the fixture, so no TearDown closes the window for them.
    window->close();
}

TEST(ResultViewerBody, LongValuesAreShortenedWithAnEllipsis)
{
    auto* window = DesktopWindow::Create<DesktopWindow>();
    auto* body = new BarcodeScannerResultViewerBody;
    window->AddControl(body);
    window->Show();
    Platform::DesktopLabel* label = body->ValueLabel();
    // The test measures with the label's own font; with another one the widths below would not
    // match the cut.
    const QFontMetricsF metrics(label->DesignedFont());
    const QString ellipsis(QChar(0x2026));

    // Words chosen so that a cut lands after a space.
    QString longText;
    while (metrics.horizontalAdvance(longText) <= 2 * label->Width()) longText += QStringLiteral("ab cd ");
    body->SetValue(longText);
    // Shortening affects the label alone. Value still returns the full text.
    EXPECT_EQ(body->Value(), longText);
    const QString shown = label->Text();
    ASSERT_TRUE(shown.endsWith(ellipsis)) << shown.toStdString();
    // With the ellipsis taken off, the last character must not be a space: a cut after "ab " gives
    // "ab" and the ellipsis, with no gap between.
    EXPECT_FALSE(shown.chopped(1).back().isSpace());
    EXPECT_LE(metrics.horizontalAdvance(shown), label->Width());
    // The longest that fits: one more character of the text would not.
    const QString longer = longText.left(shown.size()) + ellipsis;
    // The ellipsis counts in shown.size(), so the prefix is one character longer than what was
    // kept: "ab" with its ellipsis has size 3 and yields "ab ".
    EXPECT_GT(metrics.horizontalAdvance(longer.trimmed()), label->Width() - 0.0);

    // A text exactly as wide as the label stays whole.
    QString exact = QStringLiteral("W");
    while (metrics.horizontalAdvance(exact + "W") <= label->Width()) exact += "W";
    // Text widths are fractional and label widths whole. Rounding down could leave the label a
    // fraction too narrow and cause a cut.
    label->SetWidth(static_cast<int>(std::ceil(metrics.horizontalAdvance(exact))));
    body->SetValue(exact);
    EXPECT_EQ(label->Text(), exact);

    // The same value again changes nothing, even where it would now be shortened.
    label->SetWidth(20);
    // An equal value is not processed again, so the label keeps the full text although its width
    // is now 20. A change of width alone does not shorten it either.
    body->SetValue(exact);
    EXPECT_EQ(label->Text(), exact);
    body->SetValue(QString());
    EXPECT_EQ(label->Text(), "");

    // Too narrow even for the ellipsis: the text stays whole.
    label->SetWidth(1);
    body->SetValue(QStringLiteral("XYZ"));
    EXPECT_EQ(label->Text(), "XYZ");
    // The symbology line is never shortened.
    body->SetSymbology(longText);
    EXPECT_EQ(body->Symbology(), longText);
    window->close();
}

// Make Barcode hands the generator's settings to the editor opener.
TEST_F(ResultViewerTest, MakeBarcodeHandsTheSettingsToTheEditorOpener)
{
    BarcodeScannerResultViewer* pane = OpenPane();
    std::vector<std::shared_ptr<BarcodeSettings>> opened;
    // The opener stands in for the editors and records the settings it is given, so no editor
    // window is needed here.
    pane->SetEditorOpener([&](const std::shared_ptr<BarcodeSettings>& s) { opened.push_back(s); });
    pane->MakeButton()->Press(); // nothing on show: disabled, nothing opened
    EXPECT_TRUE(opened.empty());

    pane->SelectOrAddResult(FromReader(ReaderResult::Code128, "(01)09501101530003(10)ABC", false, true));
    pane->MakeButton()->Press();
    ASSERT_EQ(opened.size(), 1u);
    // The GS1 flag of the reading selects GS1-128, although the reader's format was Code 128.
    EXPECT_EQ(opened[0]->Value(QStringLiteral("Symbology")), "GS1-128");

    pane->SelectOrAddResult(FromReader(ReaderResult::ITF, "12345678"));
    // Sent to the window and not to the button, so it works only if the window passes Return to
    // its default button.
    QTest::keyClick(pane->Window(), Qt::Key_Return); // the default button
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1]->Value(QStringLiteral("Symbology")), "Interleaved 2 of 5");
    EXPECT_EQ(opened[1]->Value(QStringLiteral("Value")), "12345678");

    // A failing opener leaves the pane as it was, without a message.
    pane->SetEditorOpener([](const std::shared_ptr<BarcodeSettings>&) {
        throw Platform::InvalidArgumentException(QStringLiteral("Unsupported barcode type."));
    });
    // The pane catches the opener's exception. The second result stays on show at index 1 and the
    // button can be pressed again.
    EXPECT_NO_THROW(pane->MakeButton()->Press());
    EXPECT_EQ(pane->ResultIndex(), 1);
    EXPECT_TRUE(pane->MakeButton()->Enabled());
}

// Supplies what a real editor needs, so that the pane can run without a replacement opener.
class MakeBarcodeEndToEnd : public ResultViewerTest {
protected:
    void SetUp() override
    {
        // The preferences live in a temporary directory, so the test neither reads nor changes
        // those of the user running it.
        const auto file = prefsDir.filePath("prefs.json");
        Preferences::Load(std::make_shared<Defaults::NSUserDefaults>(
            std::make_shared<Platform::UserDefaultsStore>(std::make_shared<Platform::UserDefaultsFile>(file))));
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
        // The answer is fixed, so a key held on the real keyboard cannot influence the test.
        BarcodeOutput::SetOptionKeyProbe([] { return false; });
        Editors::RegisterBuiltInEditorWindows();
    }
    void TearDown() override
    {
        // The editor was opened by the pane and not by OpenPane, so it is missing from the list.
        // It is added here and closed by the base TearDown, before the preferences are released.
        for (DesktopWindow* w : DesktopWindow::Windows()) {
            if (dynamic_cast<BarcodeEAN13Win*>(w)) windows.emplace_back(w);
        }
        ResultViewerTest::TearDown();
        Preferences::Release();
    }
    QTemporaryDir prefsDir;
    std::shared_ptr<Platform::ScriptedDialogs> dialogs = std::make_shared<Platform::ScriptedDialogs>();
    // Declared after dialogs because it is initialised from it. Members are destroyed in reverse
    // order, so the override ends first.
    Platform::DialogsOverride dialogsInUse{dialogs};
};

TEST_F(MakeBarcodeEndToEnd, AScannedEAN13OpensInTheEAN13Editor)
{
    ManualTimerClock clock;
    BarcodeScannerResultViewer* pane = OpenPane();
    pane->SelectOrAddResult(EAN("4006381333931 54321"));
    pane->MakeButton()->Press();
    BarcodeEAN13Win* editor = nullptr;
    for (DesktopWindow* w : DesktopWindow::Windows()) {
        // The editor is not returned by the press, so it is looked up by type among the open
        // windows.
        if (auto* e = dynamic_cast<BarcodeEAN13Win*>(w)) editor = e;
    }
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // The scanned text arrives split: the main number as the value, the five digits as the add-on.
    EXPECT_EQ(editor->Encoder()->Value(), "4006381333931");
    EXPECT_EQ(editor->Encoder()->AddOn(), "54321");
    // Messages go to the scripted dialogs, so an error message raised while opening the editor
    // would be found here.
    EXPECT_TRUE(dialogs->Messages().empty());
}
