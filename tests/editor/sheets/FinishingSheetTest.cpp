/*
 * Drives the finishing-options sheet through its controls and checks three things: what it shows,
 * how often it draws a preview, and what the layer holds afterwards. A test usually builds a
 * layer, opens the sheet on it, changes controls and then presses OK, Cancel or Reset. The layer
 * keeps millimetres while the sheet shows points, so many expected numbers are conversions with
 * their rounding. The sheet's spy records each render with the values the layer had while being
 * drawn, and the fixture's manual clock decides when the slider timer's extra redraw runs.
 */
#include "SheetTestSupport.h"

#include "controls/DesktopIconLabel.h"
#include "editor/color/ZephralColorPicker.h"
#include "editor/sheets/BarcodeFinishingWin.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSlider.h"
#include "platform/forms/DesktopTextField.h"

#include <QKeyEvent>
#include <QTest>

using namespace SheetTests;

namespace {

using Sheet = Spied<BarcodeFinishingWin>;

// Millimetres in one point, about 0.3528. Dividing a layer length by it gives the number a field
// shows: 6.35 / kPoint is 18, hence the default "18.000".
constexpr double kPoint = 25.4 / 72.0;

// Adds to the shared sheet fixture a typed way to open this sheet, the control lists of the three
// sections that a header can switch, and the manual clock. The lists are kept by hand, so a
// control added to a section must be added here too or the enable tests will not look at it.
class FinishingSheetTest : public SheetTest {
protected:
    Sheet* OpenOn(std::shared_ptr<ArtisticLayer> on) { return Open<BarcodeFinishingWin>(std::move(on)); }
    // Every control of a section, as the header switches them.
    static std::vector<Platform::DesktopControl*> MarginControls(Sheet* s)
    {
        return {s->MarginLeftTxt(),    s->MarginLeftField(),   s->MarginRightTxt(),
                s->MarginRightField(), s->MarginTopTxt(),      s->MarginTopField(),
                s->MarginBottomTxt(),  s->MarginBottomField(), s->MarginUnitTxt()};
    }
    static std::vector<Platform::DesktopControl*> BorderControls(Sheet* s)
    {
        return {s->BorderColorTxt(), s->BorderColorPicker(), s->BorderWeightTxt(), s->BorderWeightSlider(),
                s->BorderWeightValTxt()};
    }
    static std::vector<Platform::DesktopControl*> TrimControls(Sheet* s)
    {
        return {s->TrimMarksOffsetTxt(), s->TrimMarksOffsetField(),  s->TrimMarksOffsetUnitTxt(),
                s->TrimMarksWeightTxt(), s->TrimMarksWeightSlider(), s->TrimMarksWeightValTxt()};
    }
    // Uses EXPECT rather than ASSERT, so one wrong control does not hide the others: the loop runs
    // on and each failure carries the section text and the control's name.
    static void ExpectEnabled(const std::vector<Platform::DesktopControl*>& controls, bool enabled, const char* what)
    {
        for (Platform::DesktopControl* control : controls) {
            EXPECT_EQ(control->Enabled(), enabled) << what << " " << control->Name().toStdString();
        }
    }
    // A fixture member, so it exists before a test body opens its sheet. Advance(0) is enough to
    // let a pending slider timer fire, which lets a test count the immediate redraw and the
    // timer's redraw separately.
    Platform::ManualTimerClock clock;
};

TEST_F(FinishingSheetTest, TheFormHasItsControlsInCreationOrderAndItsFrame)
{
    Sheet* sheet = OpenOn(EAN13Layer());
    EXPECT_EQ(sheet->Title(), "Finishing Options");
    EXPECT_EQ(sheet->Width(), 784);
    EXPECT_EQ(sheet->Height(), 612);
    EXPECT_EQ(sheet->MinimumWidth(), 784);
    EXPECT_EQ(sheet->MaximumHeight(), 612);
    EXPECT_FALSE(sheet->Resizeable());
    // The order matters here, not just the set of names: the loop below compares position by
    // position. Creation order does not follow the sections, as TrimMarksOffsetTxt comes only
    // after SliderTimer.
    const QStringList names = {"BorderColorPicker",
                               "MarginLeftTxt",
                               "MarginLeftField",
                               "MarginRightTxt",
                               "MarginRightField",
                               "MarginTopTxt",
                               "MarginTopField",
                               "MarginBottomTxt",
                               "MarginBottomField",
                               "MarginUnitTxt",
                               "BorderColorTxt",
                               "BorderWeightTxt",
                               "BorderWeightSlider",
                               "BorderWeightValTxt",
                               "TrimMarksOffsetField",
                               "TrimMarksOffsetUnitTxt",
                               "TrimMarksWeightTxt",
                               "TrimMarksWeightSlider",
                               "TrimMarksWeightValTxt",
                               "StaticText11",
                               "Separator1",
                               "BarWidthAdjustmentMenu",
                               "StaticText4",
                               "Preview",
                               "ResetBtn",
                               "CancelBtn",
                               "OKBtn",
                               "SliderTimer",
                               "TrimMarksOffsetTxt",
                               "MarginsHeader",
                               "BorderHeader",
                               "TrimMarksHeader",
                               "CMYKColorBarsHeader",
                               "BarWidthHeader"};
    // Must be an ASSERT: with fewer controls than names, the loop would go on to ask for positions
    // that do not exist.
    ASSERT_EQ(sheet->ControlCount(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(sheet->ControlAt(i)->objectName(), names[i]) << i;
    }
    struct Header {
        DesktopIconLabel::DesktopIconLabel* header;
        const char* text;
        int top;
        bool checkbox;
    };
    // Bar Width Adjustment is the one header without a checkbox, so that section has no flag to
    // switch it off; the enable test further down relies on this.
    for (const Header& h :
         {Header{sheet->MarginsHeader(), "Margins", 20, true}, Header{sheet->BorderHeader(), "Border", 112, true},
          Header{sheet->TrimMarksHeader(), "Trim Marks", 210, true},
          Header{sheet->CMYKColorBarsHeader(), "CMYK Color Bars", 302, true},
          Header{sheet->BarWidthHeader(), "Bar Width Adjustment", 400, false}}) {
        EXPECT_EQ(h.header->Text(), h.text);
        EXPECT_EQ(h.header->Top(), h.top) << h.text;
        EXPECT_EQ(h.header->HasCheckbox(), h.checkbox) << h.text;
    }
    // The preview ends exactly at the sheet's right edge (784) and takes its full height, so
    // resizing the form means moving these numbers together.
    EXPECT_EQ(sheet->Preview()->Left() + sheet->Preview()->Width(), 784);
    EXPECT_EQ(sheet->Preview()->Height(), 612);
    EXPECT_EQ(sheet->DefaultButton(), sheet->OKBtn());
    EXPECT_EQ(sheet->CancelButton(), sheet->CancelBtn());
}

TEST_F(FinishingSheetTest, OpeningLoadsTheLayerAndDrawsOnceWithTheSliderTimersRedraw)
{
    struct Case {
        const char* what;
        double margin;
        double borderWeight;
        const char* marginText;
        std::int64_t borderSteps;
        const char* borderLabel;
        std::size_t rendersAfterTimer;
    };
    // 5 mm is 14.1732 points, shown as "14.173". 0.5 mm is 1.417 points or 5.67 quarter points,
    // which rounds to 6 steps and the label "1.50 pt". Only this case expects a second draw from
    // the timer; with the defaults the border slider loads at 4 steps and no timer redraw follows.
    for (const Case& c : {Case{"defaults", 6.35, kPoint, "18.000", 4, "1.00 pt", 1},
                          Case{"5 mm, 0.5 mm", 5.0, 0.5, "14.173", 6, "1.50 pt", 2}}) {
        auto layer = EAN13Layer();
        // Only the left and bottom margins are changed. The top one must still read "18.000",
        // which shows that each field is loaded from its own value.
        layer->SetMarginLeft(c.margin);
        layer->SetMarginBottom(c.margin);
        layer->SetBorderWeight(c.borderWeight);
        Sheet* sheet = OpenOn(layer);
        // The flag that holds back drawing has to be down again once loading is over, or later
        // changes would not reach the preview.
        EXPECT_FALSE(sheet->DoNotUpdatePreview()) << c.what;
        EXPECT_EQ(sheet->MarginLeftField()->Text(), c.marginText) << c.what;
        EXPECT_EQ(sheet->MarginBottomField()->Text(), c.marginText) << c.what;
        EXPECT_EQ(sheet->MarginTopField()->Text(), "18.000") << c.what;
        EXPECT_EQ(sheet->TrimMarksOffsetField()->Text(), "6.000") << c.what;
        EXPECT_EQ(sheet->BorderWeightSlider()->Value(), c.borderSteps) << c.what;
        EXPECT_EQ(sheet->BorderWeightValTxt()->Text(), c.borderLabel) << c.what;
        EXPECT_EQ(sheet->TrimMarksWeightSlider()->Value(), 1) << c.what;
        EXPECT_EQ(sheet->TrimMarksWeightValTxt()->Text(), "0.25 pt") << c.what;
        // Loading fills many controls, yet a single draw is expected. This is checked before the
        // clock moves, so the timer cannot have added to the count.
        EXPECT_EQ(sheet->Renders(), 1u) << c.what << ": loading draws once, at its end";
        clock.Advance(0);
        EXPECT_EQ(sheet->Renders(), c.rendersAfterTimer) << c.what;
        sheet->close();
    }
}

// Tells two kinds of control apart. Fields, headers, the colour picker and the menu draw once per
// change; a slider step draws at once and again when the timer fires, so its total is 2.
TEST_F(FinishingSheetTest, EachChangeRedrawsAtOnceAndTheSlidersOnceMoreWhenTheTimerFires)
{
    struct Case {
        const char* what;
        std::function<void(Sheet*)> change;
        std::size_t atOnce;
        std::size_t afterTimer;
    };
    // The counts are relative to the state after opening. "18.0001" equals the loaded 18.000 at
    // three decimals, yet a draw is expected: a change of the text is enough, even where the
    // rounded length stays the same.
    const std::vector<Case> cases = {
        {"typing in a margin field", [](Sheet* s) { s->MarginTopField()->SetText("18.0001"); }, 1, 1},
        {"trim marks offset", [](Sheet* s) { s->TrimMarksOffsetField()->SetText("7"); }, 1, 1},
        {"border slider step", [](Sheet* s) { s->BorderWeightSlider()->SetValue(5); }, 1, 2},
        {"trim slider step", [](Sheet* s) { s->TrimMarksWeightSlider()->SetValue(2); }, 1, 2},
        {"margins header", [](Sheet* s) { s->MarginsHeader()->SetValue(true); }, 1, 1},
        {"colour bars header", [](Sheet* s) { s->CMYKColorBarsHeader()->SetValue(true); }, 1, 1},
        {"border colour", [](Sheet* s) { s->BorderColorPicker()->SetValue(Cmyk(1, 0, 0, 0)); }, 1, 1},
        {"bar width row", [](Sheet* s) { s->BarWidthAdjustmentMenu()->SetSelectedRowIndex(0); }, 1, 1},
    };
    for (const Case& c : cases) {
        Sheet* sheet = OpenOn(EAN13Layer());
        // Lets a redraw left over from loading happen before the baseline is taken; otherwise it
        // would be counted as part of the change under test.
        clock.Advance(0);
        const std::size_t before = sheet->Renders();
        c.change(sheet);
        EXPECT_EQ(sheet->Renders() - before, c.atOnce) << c.what;
        clock.Advance(0);
        EXPECT_EQ(sheet->Renders() - before, c.afterTimer) << c.what;
        sheet->close();
    }
}

TEST_F(FinishingSheetTest, APreviewDrawsTheControlsAndCancelLeavesIdenticalValuesAndObjects)
{
    auto layer = EAN13Layer();
    // 5 mm is chosen because it does not survive the trip through the field: "14.173" points
    // converts back to about 4.99992 mm. If a preview left the field's value in the layer, the
    // exact comparison below would notice.
    layer->SetMarginTop(5.0);
    layer->SetBorder(true);
    const auto base = layer->GetBase();
    base->SetWidthAdjustment(-1);
    // Keeps the shared pointer, not just the colour, so the later comparisons are about identity.
    // Putting back an equal copy would fail them.
    const auto color = layer->BorderColor();
    const Seen before = SeenIn(*layer);

    Sheet* sheet = OpenOn(layer);
    EXPECT_EQ(sheet->BarWidthAdjustmentMenu()->SelectedRowText(), "-1 dots");
    sheet->MarginsHeader()->SetValue(true);
    sheet->MarginLeftField()->SetText("36");
    sheet->BorderWeightSlider()->SetValue(8);
    sheet->TrimMarksHeader()->SetValue(true);
    sheet->BorderColorPicker()->SetValue(Cmyk(0, 1, 0, 0));
    sheet->BarWidthAdjustmentMenu()->SelectRowWithText("1 dots");
    clock.Advance(0);

    // Read after all changes and the timer, so the newest render shows every control's value
    // together: 36 points is 12.7 mm, and 8 slider steps of a quarter point are 2 points.
    const Seen& drawn = sheet->spy->renders.back();
    EXPECT_TRUE(drawn.margins);
    EXPECT_DOUBLE_EQ(drawn.marginLeft, 36 * kPoint);
    EXPECT_DOUBLE_EQ(drawn.borderWeight, 2 * kPoint);
    EXPECT_TRUE(drawn.trimMarks);
    EXPECT_EQ(drawn.widthAdjustment, 1);
    // Compares pointers: the preview draws with a colour object of its own and leaves the layer's
    // original object untouched.
    EXPECT_NE(drawn.borderColor, color);
    EXPECT_DOUBLE_EQ(drawn.borderColor->Magenta(), 1.0);

    // Between previews and after Cancel the layer holds what it held.
    auto expectUnchanged = [&](const char* when) {
        const Seen now = SeenIn(*layer);
        // The comparisons in this lambda are exact, also for doubles. The old values have to be
        // put back as they were, not recomputed from the controls, which would bring in rounding.
        EXPECT_EQ(now.margins, before.margins) << when;
        EXPECT_EQ(now.border, before.border) << when;
        EXPECT_EQ(now.trimMarks, before.trimMarks) << when;
        EXPECT_EQ(now.colorBars, before.colorBars) << when;
        EXPECT_EQ(now.marginLeft, before.marginLeft) << when;
        EXPECT_EQ(now.marginTop, before.marginTop) << when;
        EXPECT_EQ(layer->MarginRight(), 6.35) << when;
        EXPECT_EQ(layer->MarginBottom(), 6.35) << when;
        EXPECT_EQ(now.borderWeight, before.borderWeight) << when;
        EXPECT_EQ(now.trimMarksOffset, before.trimMarksOffset) << when;
        EXPECT_EQ(now.trimMarksWeight, before.trimMarksWeight) << when;
        EXPECT_EQ(now.widthAdjustment, -1) << when;
        EXPECT_EQ(layer->BorderColor(), color) << when << ": the very object";
    };
    // Checked before Cancel as well, because the layer must be restored after each preview and not
    // only when the sheet closes.
    expectUnchanged("while open");
    Press(sheet->CancelBtn());
    EXPECT_TRUE(sheet->IsClosed());
    expectUnchanged("after Cancel");
}

// OK writes what the controls show, so a layer can change slightly even when nobody touched the
// sheet. An untouched 5 mm margin becomes 14.173 points, about 4.99992 mm, and a 0.5 mm border
// becomes 6 quarter points, about 0.529 mm.
TEST_F(FinishingSheetTest, OKWritesTheControlsWithTheirRounding)
{
    struct Case {
        const char* what;
        double margin;
        double borderWeight;
        double writtenMargin;
        double writtenBorderWeight;
    };
    // Lengths pass through three decimals of a point, weights through quarter points.
    for (const Case& c : {Case{"defaults", 6.35, kPoint, 18.0 * 25.4 / 72.0, 4 * 0.25 / 72.0 * 25.4},
                          Case{"5 mm, 0.5 mm", 5.0, 0.5, 14.173 * 25.4 / 72.0, 6 * 0.25 / 72.0 * 25.4}}) {
        auto layer = EAN13Layer();
        // With the section off the margins are still written through their fields; the flag and
        // the lengths are independent of each other.
        layer->SetMargins(false);
        layer->SetMarginLeft(c.margin);
        layer->SetBorderWeight(c.borderWeight);
        const auto color = layer->BorderColor();
        Sheet* sheet = OpenOn(layer);
        Press(sheet->OKBtn());
        EXPECT_TRUE(sheet->IsClosed());
        EXPECT_FALSE(layer->Margins()) << c.what << ": a section off keeps its values";
        EXPECT_DOUBLE_EQ(layer->MarginLeft(), c.writtenMargin) << c.what;
        EXPECT_DOUBLE_EQ(layer->MarginTop(), 18.0 * 25.4 / 72.0) << c.what;
        EXPECT_DOUBLE_EQ(layer->BorderWeight(), c.writtenBorderWeight) << c.what;
        EXPECT_DOUBLE_EQ(layer->TrimMarksOffset(), 6 * 25.4 / 72.0) << c.what;
        EXPECT_DOUBLE_EQ(layer->TrimMarksWeight(), 0.25 * 25.4 / 72.0) << c.what;
        // The first check compares pointers and the next one compares colours: OK stores a new
        // object even when the colour has not changed, so code holding the old pointer does not
        // see later edits.
        EXPECT_NE(layer->BorderColor(), color) << c.what << ": a fresh copy";
        EXPECT_TRUE(*layer->BorderColor() == *color) << c.what;
        EXPECT_EQ(layer->GetBase()->WidthAdjustment(), 0);
    }
}

TEST_F(FinishingSheetTest, AnEmptyFieldWritesZeroAndTheHeadersWriteTheirFlags)
{
    auto layer = EAN13Layer();
    Sheet* sheet = OpenOn(layer);
    // An empty text counts as zero, not as "leave the old value", so the 6.35 mm margin is
    // replaced by exactly 0.0 on OK.
    sheet->MarginRightField()->SetText("");
    sheet->MarginsHeader()->SetValue(true);
    sheet->BorderHeader()->SetValue(true);
    sheet->TrimMarksHeader()->SetValue(true);
    sheet->CMYKColorBarsHeader()->SetValue(true);
    Press(sheet->OKBtn());
    EXPECT_EQ(layer->MarginRight(), 0.0);
    EXPECT_TRUE(layer->Margins());
    EXPECT_TRUE(layer->Border());
    EXPECT_TRUE(layer->TrimMarks());
    EXPECT_TRUE(layer->ColorBars());
}

TEST_F(FinishingSheetTest, ResetShowsTheDefaultsWithEverySectionOffAndWritesOnlyOnOK)
{
    // Runs the same reset twice, ending once with Cancel and once with OK, to show that Reset
    // changes only the controls and that the closing button decides whether the layer follows.
    for (const bool ok : {false, true}) {
        auto layer = EAN13Layer();
        // Each flag and value set here differs from its default, so a setting that Reset forgot
        // would show up. 2.0 mm also does not survive the three-decimal rounding (5.669 points is
        // about 1.9999 mm), which gives the exact check after Cancel its force.
        layer->SetMargins(true);
        layer->SetBorder(true);
        layer->SetTrimMarks(true);
        layer->SetColorBars(true);
        layer->SetMarginLeft(2.0);
        layer->SetBorderWeight(0.5);
        layer->SetTrimMarksOffset(1.0);
        layer->SetTrimMarksWeight(0.3);
        layer->GetBase()->SetWidthAdjustment(-2);
        const auto color = Cmyk(0, 0, 1, 0);
        layer->SetBorderColor(color);
        Sheet* sheet = OpenOn(layer);
        clock.Advance(0);
        const std::size_t before = sheet->Renders();

        Press(sheet->ResetBtn());
        // Reset moves many controls at once, so they must not each trigger their own draw. The
        // clock is not advanced in between, which leaves any timer redraw out of this count.
        EXPECT_EQ(sheet->Renders() - before, 1u) << "Reset draws once";
        EXPECT_EQ(sheet->MarginLeftField()->Text(), "18.000");
        EXPECT_EQ(sheet->BorderWeightSlider()->Value(), 4);
        EXPECT_EQ(sheet->TrimMarksOffsetField()->Text(), "6.000");
        EXPECT_EQ(sheet->TrimMarksWeightSlider()->Value(), 1);
        EXPECT_EQ(sheet->BarWidthAdjustmentMenu()->SelectedRowText(), "No Adjustment");
        EXPECT_FALSE(sheet->MarginsHeader()->Value());
        EXPECT_FALSE(sheet->CMYKColorBarsHeader()->Value());
        // A pointer comparison made while the sheet is still open: the preview that Reset has just
        // drawn must have given the layer its own colour object back.
        EXPECT_EQ(layer->BorderColor(), color) << "Reset writes nothing";
        EXPECT_EQ(layer->GetBase()->WidthAdjustment(), -2);

        Press(ok ? sheet->OKBtn() : sheet->CancelBtn());
        if (ok) {
            EXPECT_FALSE(layer->Margins());
            EXPECT_FALSE(layer->Border());
            EXPECT_FALSE(layer->TrimMarks());
            EXPECT_FALSE(layer->ColorBars());
            EXPECT_DOUBLE_EQ(layer->MarginLeft(), 6.35);
            EXPECT_DOUBLE_EQ(layer->BorderWeight(), 25.4 / 72.0);
            EXPECT_DOUBLE_EQ(layer->TrimMarksOffset(), 6 * 25.4 / 72.0);
            EXPECT_DOUBLE_EQ(layer->TrimMarksWeight(), 0.25 * 25.4 / 72.0);
            EXPECT_TRUE(*layer->BorderColor() == *Cmyk(0, 0, 0, 1));
            EXPECT_EQ(layer->GetBase()->WidthAdjustment(), 0);
        } else {
            EXPECT_TRUE(layer->Margins());
            EXPECT_TRUE(layer->ColorBars());
            EXPECT_EQ(layer->MarginLeft(), 2.0);
            EXPECT_EQ(layer->BorderWeight(), 0.5);
            EXPECT_EQ(layer->BorderColor(), color);
            EXPECT_EQ(layer->GetBase()->WidthAdjustment(), -2);
        }
    }
}

// Covers both ways in which controls are set without a click, loading and Reset, plus a header
// being toggled. In each case the enabled state has to match the tick, including sections that
// start unticked.
TEST_F(FinishingSheetTest, AfterLoadingAndResetEachSectionIsEnabledExactlyWhenItsHeaderIsTicked)
{
    struct Case {
        bool margins, border, trimMarks;
    };
    for (const Case& c :
         {Case{false, false, false}, Case{true, false, true}, Case{true, true, true}, Case{false, true, false}}) {
        auto layer = EAN13Layer();
        layer->SetMargins(c.margins);
        layer->SetBorder(c.border);
        layer->SetTrimMarks(c.trimMarks);
        Sheet* sheet = OpenOn(layer);
        ExpectEnabled(MarginControls(sheet), c.margins, "margins after loading");
        ExpectEnabled(BorderControls(sheet), c.border, "border after loading");
        ExpectEnabled(TrimControls(sheet), c.trimMarks, "trim marks after loading");
        // These two depend on none of the three ticks, so they stay enabled in all four
        // combinations.
        EXPECT_TRUE(sheet->StaticText11()->Enabled());
        EXPECT_TRUE(sheet->BarWidthAdjustmentMenu()->Enabled());

        // Flipping only the border header must leave the margins alone. In the cases that start
        // without a border it also turns the section on, so Reset then has something to switch
        // off.
        sheet->BorderHeader()->SetValue(!c.border);
        ExpectEnabled(BorderControls(sheet), !c.border, "border toggled");
        ExpectEnabled(MarginControls(sheet), c.margins, "margins untouched by the border header");

        Press(sheet->ResetBtn());
        ExpectEnabled(MarginControls(sheet), false, "margins after Reset");
        ExpectEnabled(BorderControls(sheet), false, "border after Reset");
        ExpectEnabled(TrimControls(sheet), false, "trim marks after Reset");
        sheet->close();
    }
}

// The largest step is the greatest whole number of dots strictly below the module width d. For d =
// 3.898 that is 3, giving rows from -3 to 3, seven in all; for d = 3.0 it is 2, giving five, since
// taking away 3 dots would leave no bar.
TEST_F(FinishingSheetTest, BarWidthRowsStopShortOfAWholeModule)
{
    struct Case {
        double x;
        std::int64_t dpi;
        bool twoD;
        int rows;
        const char* first;
        bool enabled;
    };
    // d = R x X / 25.4: 3.898, 3.0, 12.0, 0.72, 3.0 (0.1905 mm at 400 dpi), 0 and a 2-D symbol.
    for (const Case& c :
         {Case{0.33, 300, false, 7, "-3 dots", true}, Case{0.254, 300, false, 5, "-2 dots", true},
          Case{1.016, 300, false, 23, "-11 dots", true}, Case{0.254, 72, false, 1, "No Adjustment", true},
          Case{0.1905, 400, false, 5, "-2 dots", true}, Case{0.33, 0, false, 1, "No Adjustment", true},
          Case{0.33, 300, true, 7, "-3 dots", false}}) {
        Sheet* sheet = OpenOn(std::make_shared<ArtisticLayer>(std::make_shared<ModuleEncoder>(c.x, c.dpi, c.twoD)));
        Platform::DesktopPopupMenu* menu = sheet->BarWidthAdjustmentMenu();
        const std::string what = std::to_string(c.x) + " mm at " + std::to_string(c.dpi);
        // An ASSERT, because the row lookups below need the expected rows to exist.
        ASSERT_EQ(menu->RowCount(), c.rows) << what;
        EXPECT_EQ(menu->RowTextAt(0), c.first) << what;
        // The row count is odd, 2n + 1, so integer division gives the middle row: 7 / 2 is 3, with
        // three reductions before it and three increases after it.
        EXPECT_EQ(menu->SelectedRowIndex(), c.rows / 2) << what;
        EXPECT_EQ(menu->SelectedRowText(), "No Adjustment") << what;
        // The list is symmetric, so the last row is the first one without its minus sign: "-3
        // dots" becomes "3 dots". A list with a single row has no sign to strip.
        EXPECT_EQ(menu->RowTextAt(menu->LastRowIndex()), c.rows == 1 ? "No Adjustment" : QString(c.first).mid(1))
            << what;
        EXPECT_EQ(menu->Enabled(), c.enabled) << what;
        sheet->close();
    }
}

TEST_F(FinishingSheetTest, TheLayersAdjustmentIsSelectedAndOneNotOfferedWritesZero)
{
    struct Case {
        std::int64_t adjustment;
        const char* row;
        std::int64_t written;
    };
    // At 0.33 mm and 300 dpi the menu reaches from -3 to 3. An adjustment of 5 has no row, so "No
    // Adjustment" is selected, and OK then replaces the 5 with 0 although the user chose nothing.
    for (const Case& c :
         {Case{-1, "-1 dots", -1}, Case{0, "No Adjustment", 0}, Case{3, "3 dots", 3}, Case{5, "No Adjustment", 0}}) {
        // The test keeps its own pointer to the encoder, so the written adjustment can be read
        // after the sheet has closed.
        auto encoder = std::make_shared<ModuleEncoder>(0.33, 300);
        encoder->SetWidthAdjustment(c.adjustment);
        Sheet* sheet = OpenOn(std::make_shared<ArtisticLayer>(encoder));
        EXPECT_EQ(sheet->BarWidthAdjustmentMenu()->SelectedRowText(), c.row) << c.adjustment;
        Press(sheet->OKBtn());
        EXPECT_EQ(encoder->WidthAdjustment(), c.written) << c.adjustment;
    }
}

TEST_F(FinishingSheetTest, TheExplanationNamesTheResolutionAndTheModuleWidth)
{
    // Uses 600 dpi so that the resolution can be seen in each place it is filled in: twice as "600
    // DPI" and once in "1/600th". The width is printed with three decimals, 0.33 as "0.330". The
    // "-1 dots" in the text is an example, not the current selection.
    Sheet* sheet = OpenOn(std::make_shared<ArtisticLayer>(std::make_shared<ModuleEncoder>(0.33, 600)));
    EXPECT_EQ(sheet->StaticText4()->Text(),
              "Bar width adjustment is used to compensate for printing processes that output bars wider or narrower "
              "than desired. An adjustment of \"-1 dots\" for a 600 DPI resolution will result in a bar width "
              "reduction of 1/600th of an inch. The available adjustment values are based on your selection of a "
              "600 DPI output device resolution and a 0.330 mm factor.");
}

TEST_F(FinishingSheetTest, WithoutAnEncoderNothingIsLoadedDrawnOrWritten)
{
    // Covers two situations, no layer at all and a layer that gives the sheet no encoder. They
    // differ in the flag that holds back drawing, which stays up only without a layer, but neither
    // may draw or write.
    for (const bool withLayer : {false, true}) {
        std::shared_ptr<ArtisticLayer> layer = withLayer ? std::make_shared<ForeignLayer>() : nullptr;
        if (layer) layer->SetMargins(true);
        Sheet* sheet = OpenOn(layer);
        EXPECT_EQ(sheet->DoNotUpdatePreview(), !withLayer);
        EXPECT_EQ(sheet->BarWidthAdjustmentMenu()->RowCount(), 1);
        EXPECT_EQ(sheet->BarWidthAdjustmentMenu()->SelectedRowText(), "No Adjustment");
        EXPECT_FALSE(sheet->BarWidthAdjustmentMenu()->Enabled());
        // The markers remain in the text because there is no resolution or module width to put in
        // their place.
        EXPECT_TRUE(sheet->StaticText4()->Text().contains("*DPI*"));
        EXPECT_TRUE(sheet->StaticText4()->Text().contains("*FACTOR*"));
        // "0.000" shows that loading was skipped: a loaded 6.35 mm margin would read "18.000".
        EXPECT_EQ(sheet->MarginLeftField()->Text(), "0.000");
        // Moves the field away from its starting text before Reset, so "18.000" can only come from
        // Reset itself.
        sheet->MarginLeftField()->SetText("3");
        Press(sheet->ResetBtn());
        EXPECT_EQ(sheet->MarginLeftField()->Text(), "18.000") << "Reset needs no layer";
        Press(sheet->OKBtn());
        EXPECT_EQ(sheet->Renders(), 0u);
        if (layer) {
            // Margins were switched on before opening and Reset has unticked the header, so a
            // write by OK would have turned this to false.
            EXPECT_TRUE(layer->Margins());
            EXPECT_EQ(layer->MarginLeft(), 6.35);
        }
    }
}

// The slider ends at 100 quarter points, which is 25 points. A heavier weight is shown at the end
// stop, but its true value is kept for the label, the preview and OK until the user moves the
// slider.
TEST_F(FinishingSheetTest, AWeightBeyondTheSliderIsWrittenBackUnlessTheSliderMoves)
{
    struct Case {
        const char* what;
        double weight;
        std::int64_t steps;
        const char* label;
        std::int64_t moveTo;
        double written;
    };
    // A moveTo of -1 means the slider is left alone. 30 points would need 120 steps, so the slider
    // stands at 100 while 30 points are written back. Moving it to 99 gives up the kept weight and
    // writes 24.75 points.
    for (const Case& c : {Case{"30 pt kept", 30 * kPoint, 100, "30.00 pt", -1, 30 * kPoint},
                          Case{"30 pt, slider moved", 30 * kPoint, 100, "30.00 pt", 99, 99 * 0.25 / 72 * 25.4},
                          Case{"within range", 10 * kPoint, 40, "10.00 pt", -1, 40 * 0.25 / 72 * 25.4}}) {
        auto layer = EAN13Layer();
        layer->SetBorderWeight(c.weight);
        layer->SetTrimMarksWeight(c.weight);
        Sheet* sheet = OpenOn(layer);
        // Lets the timer's redraw run too, so the kept weight must survive it and appear in the
        // newest render, not only in the first.
        clock.Advance(0);
        EXPECT_EQ(sheet->BorderWeightSlider()->Value(), c.steps) << c.what;
        EXPECT_EQ(sheet->BorderWeightValTxt()->Text(), c.label) << c.what;
        EXPECT_EQ(sheet->TrimMarksWeightValTxt()->Text(), c.label) << c.what;
        EXPECT_DOUBLE_EQ(sheet->spy->renders.back().borderWeight, c.weight) << c.what;
        if (c.moveTo >= 0) {
            sheet->BorderWeightSlider()->SetValue(c.moveTo);
            sheet->TrimMarksWeightSlider()->SetValue(c.moveTo);
        }
        Press(sheet->OKBtn());
        EXPECT_DOUBLE_EQ(layer->BorderWeight(), c.written) << c.what;
        EXPECT_DOUBLE_EQ(layer->TrimMarksWeight(), c.written) << c.what;
    }
}

TEST_F(FinishingSheetTest, AFailedPreviewStillPutsTheLayerBack)
{
    // A type local to this test, so EXPECT_THROW can be satisfied only by the exception thrown
    // from the spy.
    struct Abort {};
    auto layer = EAN13Layer();
    const auto color = layer->BorderColor();
    Sheet* sheet = OpenOn(layer);
    // Set only after opening, because loading draws as well and would throw outside the
    // EXPECT_THROW.
    sheet->spy->fail = [] { throw Abort{}; };
    EXPECT_THROW(sheet->MarginsHeader()->SetValue(true), Abort);
    // Cleared at once, so that a later draw cannot throw outside the guarded statement.
    sheet->spy->fail = nullptr;
    // The header was ticked when the draw threw, so the preview value was due in the layer.
    // Finding the old flag and the same colour object shows that the restore also happens while an
    // exception passes through.
    EXPECT_FALSE(layer->Margins());
    EXPECT_EQ(layer->BorderColor(), color);
}

TEST_F(FinishingSheetTest, ReturnPressesOKAndEscapeCancel)
{
    for (const bool ret : {true, false}) {
        auto layer = EAN13Layer();
        Sheet* sheet = OpenOn(layer);
        // Ticking the header makes the two outcomes differ: the flag reaches the layer with OK and
        // stays false with Cancel.
        sheet->MarginsHeader()->SetValue(true);
        // The key goes to the sheet itself rather than to a button, so it works through the
        // default and cancel buttons checked in the form test.
        QTest::keyClick(sheet, ret ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_TRUE(sheet->IsClosed());
        EXPECT_EQ(layer->Margins(), ret);
    }
}

TEST_F(FinishingSheetTest, TheFocusFollowsTheTabIndexes)
{
    Sheet* sheet = OpenOn(EAN13Layer());
    // This is the order for the keyboard, not creation order: the top and bottom margins come
    // before left and right, although the left field is created first.
    const QStringList expected = {"MarginTopField",
                                  "MarginBottomField",
                                  "MarginLeftField",
                                  "MarginRightField",
                                  "BorderWeightSlider",
                                  "TrimMarksOffsetField",
                                  "TrimMarksWeightSlider",
                                  "BarWidthAdjustmentMenu",
                                  "ResetBtn",
                                  "CancelBtn",
                                  "OKBtn"};
    QStringList seen;
    QWidget* widget = sheet->MarginTopField();
    // Qt's focus chain is a ring, so the walk ends when it comes back to the top margin field. A
    // do-while is needed because the start also meets the end condition.
    do {
        // The chain also runs through widgets that the expected list does not name, such as
        // labels; these are skipped. Each name is taken at its first appearance, so the final
        // comparison finds both a wrong order and a missing control.
        if (expected.contains(widget->objectName()) && !seen.contains(widget->objectName())) {
            seen.push_back(widget->objectName());
        }
        widget = widget->nextInFocusChain();
    } while (widget != sheet->MarginTopField());
    EXPECT_EQ(seen, expected);
}

} // namespace
