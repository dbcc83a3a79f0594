// The ITF-14 editor on the harness: its first opening and its column one
// row lower than the standard one, the GTIN field's value and printed text
// with and without Format Digits, the bearer bar rows and codes, the factor
// rows 25% to 100% of 1.016 mm and the custom sizes, loading, storing, Reset,
// its files (each bearer style's PNG read by zxing-cpp) and its batch rows,
// where a leading "(01)" is the identifier. 15400141288763 is GS1's own
// ITF-14 example; the other check digits are worked by hand.
#include "TwoWidthEditorSupport.h"

#include "editors/twowidth/BarcodeITF14Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/twowidth/ZephralITF14.h"

#include <QFile>

namespace {

using namespace TwoWidthTests;

// Drives an ITF-14 editor through its panel and checks what reaches the encoder, the preview, the
// preferences and the saved files. A test opens an editor, changes controls or loads a settings
// document, then moves the test clock forward, because typed text reaches the encoder after a
// delay while menus and the check box apply at once. Closing an editor stores its settings, and
// the next one opened without a document starts from them, so the order of openings inside a test
// matters. The helpers find controls by name or build a document with the symbology line already
// in place.
class ITF14EditorTest : public EditorTest<BarcodeITF14Win, ZephralITF14> {
protected:
    // Without settings the editor starts from the preferences: the fresh state while they are
    // empty, or what an earlier close stored. A document passed in is shown instead.
    BarcodeITF14Win* OpenITF14(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return OpenEditor(std::move(settings));
    }
    // Takes the base window type, so it works on an editor however it was obtained, as long as the
    // control has this name.
    static Platform::DesktopCheckBox* FormatDigitsBox(StandardEditorWindow* editor)
    {
        return Box(editor, "FormatDigitsBox");
    }
    static Platform::DesktopPopupMenu* BearerBarMenu(StandardEditorWindow* editor)
    {
        return editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("BearerBarMenu"));
    }
    // The lines are joined as they stand, so a caller ends each one with its own line break.
    static std::shared_ptr<BarcodeSettings> ITF14Settings(const QByteArray& lines)
    {
        return Settings("% Symbology: ITF-14\n" + lines);
    }
};

// Fixes the opening state that the Reset test differs from in two places: here Format Digits is
// unchecked and the resolution is 200; after Reset the box is ticked and the resolution is 600
// dpi.
TEST_F(ITF14EditorTest, FirstOpenWithAnEmptyStoreShowsTheFreshEncoderInTheLowerColumn)
{
    BarcodeITF14Win* editor = OpenITF14();
    ExpectWindow(editor, "ITF-14", 296);
    // The checks below dereference the editor, so a failed opening has to end the test here.
    if (!editor) return;
    // "(off)" marks a disabled field. The width is off while a percentage row is chosen and the
    // height is off under Auto, whereas the resolution is editable because 200 has no row of its
    // own and falls under Custom.
    EXPECT_EQ(Panel(*editor), "ValueField=\n"
                              "BearerBarMenu=Complete\n"
                              "FormatDigitsBox=unchecked\n"
                              "ResolutionMenu=Custom\n"
                              "ResolutionField=200\n"
                              "FactorMenu=100%\n"
                              "FactorField=1.0160 (off)\n"
                              "BarHeightMenu=Auto\n"
                              "BarHeightField= (off)");
    EXPECT_EQ(editor->ValueField()->Hint(), "ITF14 Value");
    EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("StaticText1"))->Text(), "Bearer Bar");
    EXPECT_EQ(FormatDigitsBox(editor)->Caption(), "Format Digits");
    ExpectCaptions(editor);
    // The column's tops, from the value field's.
    const std::pair<const char*, int> tops[] = {
        {"ValueField", 32},      {"BearerBarMenu", 84},    {"FormatDigitsBox", 84}, {"Separator1", 117},
        {"ResolutionMenu", 152}, {"ResolutionField", 151}, {"FactorTxt", 184},      {"FactorMenu", 203},
        {"FactorField", 202},    {"BarHeightMenu", 255},   {"BarHeightField", 254},
    };
    // Tops are compared relative to the value field, which the table puts at 32, so whatever
    // offset the whole column has in the window drops out and the distances between controls
    // remain.
    const std::int64_t origin = editor->ValueField()->Top() - 32;
    for (const auto& [name, top] : tops) {
        auto* control = editor->Control<Platform::DesktopControl>(QString::fromLatin1(name));
        // Stops at a missing control, since the next line reads its position through the pointer.
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->Top() - origin, top) << name;
    }
    const auto code = editor->Encoder();
    EXPECT_EQ(code->DPI(), 200);
    EXPECT_DOUBLE_EQ(code->XDimension(), 1.016);
    EXPECT_DOUBLE_EQ(code->WNRatio(), 2.5);
    // Code 0 is the Complete row, although that row is the last in the menu.
    EXPECT_EQ(code->BearerBar, 0);
    EXPECT_EQ(code->Value(), "00000000000000") << "an empty field is thirteen zeros and their check digit";
    EXPECT_EQ(Renders(editor), 1) << "the first preview at once";
    // A long wait shows that opening left no delayed apply behind that would draw the same preview
    // a second time.
    clock.Advance(1000);
    EXPECT_EQ(Renders(editor), 1);
}

// Follows typed text through the field's filter, the completion to fourteen digits and the two
// printed forms. With fewer than thirteen digits, zeros are added on the right before the check
// digit: 12345 becomes 1234500000000, whose weighted sum 1x3 + 2 + 3x3 + 4 + 5x3 = 33 needs 7,
// giving 12345000000007.
TEST_F(ITF14EditorTest, TheFieldsDigitsAreCompletedAndPrintedAsTypedOrGrouped)
{
    BarcodeITF14Win* editor = OpenITF14();
    struct Case {
        const char* typed;
        const char* field;
        const char* value;
        const char* shown;   // Format Digits off
        const char* grouped; // Format Digits on
    };
    // With the box off, the printed text keeps the typed spaces and the added digits follow
    // directly, so "1 2" prints as "1 2000000000005". With it on, the typed spacing is dropped for
    // groups of 1, 2, 5, 5 and 1 digits.
    for (const Case& c : {
             Case{"1540014128876", "1540014128876", "15400141288763", "15400141288763", "1 54 00141 28876 3"},
             // Fourteen digits ending in another check digit than their own: no value.
             Case{"15400141288769", "15400141288769", "", "", ""},
             Case{"1 54 00141 28876", "1 54 00141 28876", "15400141288763", "1 54 00141 288763", "1 54 00141 28876 3"},
             Case{"12345", "12345", "12345000000007", "12345000000007", "1 23 45000 00000 7"},
             Case{"1 2", "1 2", "12000000000005", "1 2000000000005", "1 20 00000 00000 5"},
             Case{"", "", "00000000000000", "00000000000000", "0 00 00000 00000 0"},
             // "(01)" typed key by key goes as a pasted one does.
             Case{"(01)15400141288763", "15400141288763", "15400141288763", "15400141288763", "1 54 00141 28876 3"},
             Case{"A-12", "12", "12000000000005", "12000000000005", "1 20 00000 00000 5"},
         }) {
        SCOPED_TRACE(c.typed);
        for (const bool format : {false, true}) {
            FormatDigitsBox(editor)->SetValue(format);
            // Empties the field first, so that the typed keys do not land behind the text of the
            // previous case.
            editor->ValueField()->SetText(QString());
            Type(editor->ValueField(), QString::fromLatin1(c.typed));
            EXPECT_EQ(editor->ValueField()->Text().toStdString(), c.field);
            // 50 ms is the delay between the last key and the encoder; reading the value sooner
            // would still show the previous state.
            clock.Advance(50);
            const auto code = editor->Encoder();
            EXPECT_EQ(code->Value().toStdString(), c.value);
            EXPECT_EQ(code->DisplayValue().toStdString(), format ? c.grouped : c.shown);
            // Holds for the refused case as well, where both texts are empty. The display value is
            // copied first because remove changes the string it is called on.
            EXPECT_EQ(QString(code->DisplayValue()).remove(QLatin1Char(' ')), code->Value());
            // The encoder keeps the text as the field holds it after filtering, spaces included,
            // which is what lets a saved file bring back the typed form.
            EXPECT_EQ(code->srValueInput.toStdString(), c.field);
            EXPECT_EQ(code->srFormatDigits, format);
            // The suggested name comes from the completed value and not from the typed text, so a
            // refused value suggests an empty name.
            EXPECT_EQ(editor->GetSuggestedFileName().toStdString(), c.value);
        }
    }
    // Clearing the box applies at once and gives back the typed spacing.
    editor->ValueField()->SetText(QStringLiteral("1 54 00141 28876"));
    // The loop ended with the box ticked, so clearing it next is a real change. No time passes
    // between the box and the checks that follow, which shows that the box does not wait for the
    // typing delay.
    clock.Advance(50);
    FormatDigitsBox(editor)->SetValue(false);
    EXPECT_EQ(editor->Encoder()->DisplayValue(), "1 54 00141 288763");
    FormatDigitsBox(editor)->SetValue(true);
    EXPECT_EQ(editor->Encoder()->DisplayValue(), "1 54 00141 28876 3");
}

TEST_F(ITF14EditorTest, TheBearerBarRowsCarryTheEncodersCodes)
{
    BarcodeITF14Win* editor = OpenITF14();
    Platform::DesktopPopupMenu* menu = BearerBarMenu(editor);
    // Rows and codes run in opposite directions: row 0 has code 2 and row 2 has code 0. Code that
    // used the row number as the bearer bar code would be right for the middle row alone, so the
    // tag has to be read.
    const std::tuple<const char*, int> rows[] = {{"None", 2}, {"Top and Bottom", 1}, {"Complete", 0}};
    ASSERT_EQ(menu->RowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const auto& [text, code] = rows[row];
        EXPECT_EQ(menu->RowTextAt(row), text);
        EXPECT_EQ(menu->RowTagAt(row).toInt(), code);
        // Going from row 0 to row 2 moves away from the opening selection, Complete, and comes
        // back to it, so all three codes are seen to arrive by a change of the menu.
        menu->SetSelectedRowIndex(row);
        EXPECT_EQ(editor->Encoder()->BearerBar, code) << text;
    }
    // Loading selects the row of the code; a code without a row, which the
    // tool refuses, is shown as written in a row of its own that says so,
    // and the encoder keeps what it read.
    for (const auto& [stored, row, applied] : {std::tuple<const char*, const char*, int>{"2", "None", 2},
                                               {"1", "Top and Bottom", 1},
                                               {"0", "Complete", 0},
                                               {"5", "5 (refused)", 5},
                                               {"x", "x (refused)", 0}}) {
        // The first piece is made a QByteArray because two plain C strings cannot be joined with
        // +.
        BarcodeITF14Win* loaded = OpenITF14(ITF14Settings(QByteArray("% Bearer Bar: ") + stored + "\n"));
        EXPECT_EQ(BearerBarMenu(loaded)->SelectedRowText().toStdString(), row) << stored;
        // The two refused codes differ here: "5" is a number and reaches the encoder as 5, while
        // "x" is not one and leaves it at 0, the code of Complete, although the menu does not show
        // that row.
        EXPECT_EQ(loaded->Encoder()->BearerBar, applied) << stored;
        loaded->close();
    }
}

// Row n stands for 25 + 5n percent of 1.016 mm, so row 5 is 50% and gives 0.508 mm. Sixteen such
// rows end at 100%, and Custom follows them as row 16.
TEST_F(ITF14EditorTest, FactorRowsAreQuartersToTheWholeOf1016AndCustomSizes)
{
    BarcodeITF14Win* editor = OpenITF14();
    Platform::DesktopPopupMenu* factor = editor->FactorMenu();
    // The field writes widths with four decimals and no zero before the point, hence ".5080" but
    // "1.0160".
    const char* widths[] = {".2540", ".3048", ".3556", ".4064", ".4572", ".5080", ".5588", ".6096",
                            ".6604", ".7112", ".7620", ".8128", ".8636", ".9144", ".9652", "1.0160"};
    ASSERT_EQ(factor->RowCount(), 17);
    EXPECT_EQ(factor->RowTextAt(16), "Custom");
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(factor->RowTextAt(row).toStdString(), std::to_string(25 + 5 * row) + "%");
        factor->SetSelectedRowIndex(row);
        EXPECT_EQ(editor->FactorField()->Text().toStdString(), widths[row]) << row;
        // The width is calculated in floating point, so it is compared within a tiny tolerance
        // instead of exactly.
        EXPECT_NEAR(editor->Encoder()->XDimension(), (25 + 5 * row) / 100.0 * 1.016, 1e-12) << row;
        EXPECT_EQ(editor->FactorTxt()->Text(), "Factor");
    }
    // Choosing Custom enables the field and turns its caption into the accepted range. The lower
    // limit 0.25 lies a little below the smallest row, which is 0.254 mm.
    factor->SetSelectedRowIndex(16);
    EXPECT_EQ(editor->FactorTxt()->Text(), "Narrowest Bar Width (0.25 - 1.016)");
    EXPECT_TRUE(editor->FactorField()->Enabled());
    const auto x = [editor] { return editor->Encoder()->XDimension(); };
    // Each entry is the text set, the width the encoder then has and the colour of the field. Both
    // limits are accepted; a text just outside them, or none at all, turns the field red and gives
    // the full 1.016 mm.
    ExpectSizes(editor->FactorField(),
                {{"0.25", 0.25, kBlack},
                 {"1.016", 1.016, kBlack},
                 {"0.2499", 1.016, kDarkRed},
                 {"1.0161", 1.016, kDarkRed},
                 {"", 1.016, kDarkRed},
                 {"1.0160", 1.016, kBlack}},
                x);
    // Leaves a refused width in the field and then picks a percentage: the row writes its own
    // width, so the red must go with the refused text.
    editor->FactorField()->SetText("0.2499");
    factor->SetSelectedRowIndex(0);
    EXPECT_EQ(ColorOf(editor->FactorField()), kBlack);

    editor->BarHeightMenu()->SetSelectedRowIndex(1);
    const auto height = [editor] { return editor->Encoder()->BarHeight(); };
    // Heights start at 12.7 mm here. A refused height gives 0 and not the last accepted one, as
    // "5" shows right after 12.7; 0 and an empty field also give 0 but count as valid.
    ExpectSizes(
        editor->BarHeightField(),
        {{"12.699", 0, kDarkRed}, {"12.7", 12.7, kBlack}, {"5", 0, kDarkRed}, {"0", 0, kBlack}, {"", 0, kBlack}},
        height);
    editor->ResolutionMenu()->SetSelectedRowIndex(3);
    // An empty text converts to 0, so the first two entries both expect a resolution of 0.
    for (const char* dpi : {"0", "", "1200"}) {
        editor->ResolutionField()->SetText(dpi);
        EXPECT_EQ(editor->Encoder()->DPI(), QString::fromLatin1(dpi).toInt()) << dpi;
    }
}

TEST_F(ITF14EditorTest, TheKeyboardGoesDownTheColumn)
{
    BarcodeITF14Win* editor = OpenITF14();
    // The bearer bar menu and the check box share the same top, so their order cannot be told from
    // the column's heights: the menu comes first. Fields that are disabled at opening still have
    // their place in the list.
    EditorHarness::ExpectKeyboardOrder(*editor, {"ValueField", "BearerBarMenu", "FormatDigitsBox", "ResolutionMenu",
                                                 "ResolutionField", "FactorMenu", "FactorField", "BarHeightMenu",
                                                 "BarHeightField"});
}

// The field prefers the typed text of the document and falls back on the value. A document with a
// value but without a Format Digits line opens with the box ticked, unlike the fresh editor and
// unlike the document below that has sizes but no value.
TEST_F(ITF14EditorTest, LoadingShowsTheTypedTextOrTheValue)
{
    struct Case {
        QByteArray lines;
        const char* field;
        bool format;
        const char* shown; // the printed text once the opening has applied the panel
    };
    for (const Case& c : {
             // No display value written: the value's digits formatted, as
             // the render tool draws them.
             Case{"% Value: 15400141288763\n% Value Input: 1 54 00141 28876\n", "1 54 00141 28876", true,
                  "1 54 00141 28876 3"},
             Case{"% Value: 15400141288763\n", "15400141288763", true, "1 54 00141 28876 3"},
             Case{"% Value: 15400141288763\n% Format Digits: Yes\n", "15400141288763", true, "1 54 00141 28876 3"},
             // Completed with zeros, as the field completes it (1540000000000:
             // 1x3 + 5 + 4x3 = 20, check digit 0).
             Case{"% Value: 1540\n% Format Digits: No\n", "15400000000000", false, "15400000000000"},
             // Refused as written: more digits than the symbol's.
             Case{"% Value: 154001412887631\n% Format Digits: No\n", "154001412887631", false, nullptr},
         }) {
        SCOPED_TRACE(c.lines.toStdString());
        BarcodeITF14Win* editor = OpenITF14(ITF14Settings(c.lines));
        EXPECT_EQ(editor->ValueField()->Text().toStdString(), c.field);
        EXPECT_EQ(FormatDigitsBox(editor)->Value(), c.format);
        // A null printed text marks the refused document, where the error message is checked
        // instead. Its fifteen digits stay in the field uncut.
        if (c.shown) {
            EXPECT_EQ(editor->Encoder()->DisplayValue().toStdString(), c.shown);
        } else {
            // The render tool's words for the same document.
            EXPECT_EQ(editor->ErrorMessage().toStdString(),
                      "The ITF-14 encoder refuses \"Value\": \"154001412887631\" has 15 digits: it takes 13 digits, or "
                      "14 with its check digit.");
        }
        editor->close();
    }
    BarcodeITF14Win* sized =
        OpenITF14(ITF14Settings("% Output DPI: 600\n% X-Dimension: 0.508 mm\n% Bar Height: 12.7 mm\n"));
    // 0.508 mm is half of 1.016 mm and so selects the 50% row, and 600 has a row as well. The
    // height 12.7 mm is the smallest accepted one and needs Custom, written with three decimals.
    EXPECT_EQ(Panel(*sized), "ValueField=\nBearerBarMenu=Complete\nFormatDigitsBox=unchecked\n"
                             "ResolutionMenu=600 dpi\nResolutionField= (off)\nFactorMenu=50%\nFactorField=.5080 (off)\n"
                             "BarHeightMenu=Custom\nBarHeightField=12.700");
    sized->close();
    BarcodeITF14Win* custom = OpenITF14(ITF14Settings("% X-Dimension: 0.5 mm\n"));
    // 0.5 mm is about 49.2% of 1.016 mm and falls between the rows, so it must not be rounded to
    // the 50% one.
    EXPECT_EQ(custom->FactorMenu()->SelectedRowText(), "Custom");
    EXPECT_EQ(custom->FactorField()->Text(), ".5000");
}

TEST_F(ITF14EditorTest, ClosingStoresTheSettingsAndResetTicksFormatDigits)
{
    BarcodeITF14Win* first = OpenITF14();
    BearerBarMenu(first)->SetSelectedRowIndex(1);
    first->ResolutionMenu()->SetSelectedRowIndex(2);
    first->FactorMenu()->SetSelectedRowIndex(5);
    // The clock is not moved before the close, so the value is still waiting; closing has to apply
    // it first or the stored value would miss it.
    Type(first->ValueField(), QStringLiteral("1 54 00141 28876"));
    first->close();
    const auto stored = Preferences::ITF14_Settings();
    EXPECT_EQ(stored->Value("Value"), "15400141288763");
    EXPECT_EQ(stored->Value("Value Input"), "1 54 00141 28876");
    EXPECT_EQ(stored->Value("Bearer Bar"), "1");
    EXPECT_EQ(stored->Value("Output DPI"), "1200");

    BarcodeITF14Win* second = OpenITF14();
    EXPECT_EQ(Panel(*second), "ValueField=1 54 00141 28876\nBearerBarMenu=Top and Bottom\nFormatDigitsBox=unchecked\n"
                              "ResolutionMenu=1200 dpi\nResolutionField= (off)\nFactorMenu=50%\n"
                              "FactorField=.5080 (off)\nBarHeightMenu=Auto\nBarHeightField= (off)");
    // The count is taken before Reset because the opening has already drawn once.
    const int renders = Renders(second);
    EXPECT_FALSE(second->RunMenuHandler(QStringLiteral("EditResetSettings")));
    EXPECT_EQ(Panel(*second), "ValueField=\nBearerBarMenu=Complete\nFormatDigitsBox=checked\n"
                              "ResolutionMenu=600 dpi\nResolutionField= (off)\nFactorMenu=100%\n"
                              "FactorField=1.0160 (off)\nBarHeightMenu=Auto\nBarHeightField= (off)");
    const auto code = second->Encoder();
    EXPECT_EQ(code->Value(), "00000000000000");
    EXPECT_EQ(code->DisplayValue(), "0 00 00000 00000 0");
    EXPECT_TRUE(code->srFormatDigits);
    EXPECT_EQ(code->BearerBar, 0);
    EXPECT_EQ(code->DPI(), 600);
    EXPECT_DOUBLE_EQ(code->XDimension(), 1.016);
    // 100 ms is the preview delay, long enough for the one drawing that all the changes of Reset
    // together should cause.
    clock.Advance(100);
    EXPECT_EQ(Renders(second), renders + 1) << "Reset applies once, at its end";
    EXPECT_EQ(Preferences::ITF14_Settings()->Value("Bearer Bar"), "1") << "Reset stores nothing";
}

TEST_F(ITF14EditorTest, FilesReopenAndEachBearerStylesPNGReads)
{
    BarcodeITF14Win* editor = OpenITF14();
    Type(editor->ValueField(), QStringLiteral("1 54 00141 28876"));
    BearerBarMenu(editor)->SetSelectedRowIndex(1);
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("itf14.eps"));
    ASSERT_FALSE(eps.isEmpty());
    // The name offered is the value, whatever name the test then saves under.
    EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, "15400141288763.eps");
    StandardEditorWindow* reopened = Reopen(eps);
    ASSERT_NE(reopened, nullptr);
    // The window class shows that the saved file leads back to the ITF-14 editor.
    EXPECT_EQ(reopened->PanelDescription().windowClass, "BarcodeITF14Win");
    EXPECT_EQ(EditorHarness::PanelState(*reopened), EditorHarness::PanelState(*editor));
    // Comparing the whole settings text also covers entries that no control on the panel shows.
    EXPECT_EQ(reopened->GetFinishing()->Settings()->ToString(), editor->GetFinishing()->Settings()->ToString());
    reopened->close();

    editor->ValueField()->SetText(QStringLiteral("1540014128876"));
    for (int row = 0; row < 3; ++row) {
        BearerBarMenu(editor)->SetSelectedRowIndex(row);
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("itf14.png"));
        ASSERT_FALSE(png.isEmpty()) << row;
        const TestSupport::Decoded decoded = DecodePNG(png);
        EXPECT_EQ(decoded.format, "ITF") << BearerBarMenu(editor)->SelectedRowText().toStdString();
        EXPECT_EQ(decoded.text, "15400141288763") << BearerBarMenu(editor)->SelectedRowText().toStdString();
        // All three styles are saved under one name, so the picture is removed lest an old one be
        // decoded for the next style.
        QFile::remove(png);
    }
}

// A batch must not disturb the editor, so a text with its own spacing is typed first and looked
// for again at the end.
TEST_F(ITF14EditorTest, BatchRowsDropALeadingIdentifierAndTheEditorsTextsComeBack)
{
    const char* const kRefusal = "ITF-14 takes digits and spaces only, at most 14 digits.";
    BarcodeITF14Win* editor = OpenITF14();
    Type(editor->ValueField(), QStringLiteral("1 2"));
    clock.Advance(50);
    editor->VantrelStart();
    // Reading the last entry of an empty list is undefined, so the test stops here if nothing was
    // started.
    ASSERT_FALSE(Writer(editor)->started.empty());
    EXPECT_EQ(Writer(editor)->started.back(), std::make_pair(false, false)) << "no add-on, no element strings";
    // A row gives the text, the box, then the expected value, printed text and value input; a null
    // value means a failed row, with its message in place of the printed text. Typed spaces are
    // not printed here, unlike in the field, and an empty row fails where an empty field gives
    // zeros.
    ExpectBatchRows(
        editor, "FormatDigitsBox",
        {
            {"1540014128876", true, "15400141288763", "1 54 00141 28876 3", "1540014128876"},
            {"1540014128876", false, "15400141288763", "15400141288763", "1540014128876"},
            {"15400141288763", false, "15400141288763", "15400141288763", "15400141288763"},
            {"1 54 00141 28876", false, "15400141288763", "15400141288763", "1540014128876"},
            // A row is the value as the field reads it: fewer digits completed
            // with zeros (1230000000000 gives 6), its check digit never replaced
            // (1540014128876 gives 3).
            {"15400141288769", false, nullptr,
             "ITF-14 takes 13 digits, or 14 with its check digit: \"15400141288769\" ends in 9, but its "
             "check digit should be 3.",
             nullptr},
            {"123", false, "12300000000006", "12300000000006", "123"},
            {"", false, nullptr, "ITF-14 takes 13 digits, or 14 with its check digit: \"\" has no digits.", nullptr},
            // The identifier is no data.
            {"(01)15400141288763", false, "15400141288763", "15400141288763", "15400141288763"},
            {" (01)1540014128876", true, "15400141288763", "1 54 00141 28876 3", "1540014128876"},
            // Other characters, and more digits than the symbol's, fail the row.
            {"(01)1540014128876-3", false, nullptr, kRefusal, nullptr},
            {"154001412887634", false, nullptr, kRefusal, nullptr},
        });
    ExpectBatchRows(editor, "FormatDigitsBox", {{"(01)15400141288763", false, "", "", ""}}, true);
    // The field's "1 2" stands for 1200000000000, where 1x3 + 2 = 5 needs the check digit 5. The
    // next line checks that the typed space is back too.
    EXPECT_EQ(editor->Encoder()->Value(), "12000000000005") << "also after a failed row";
    EXPECT_EQ(editor->Encoder()->DisplayValue(), "1 2000000000005");
}

} // namespace
