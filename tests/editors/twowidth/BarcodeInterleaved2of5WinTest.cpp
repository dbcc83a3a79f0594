// The Interleaved 2 of 5 editor on the harness: its first opening, the value
// and printed text of typed digits with and without the check digit, the
// field's filter, the factor rows and custom sizes, the keyboard order,
// loading (a saved check digit is not added twice), storing, Reset, its
// files (the PNG read by zxing-cpp) and its batch rows. Check digits are
// GS1's modulo 10, worked by hand.
#include "TwoWidthEditorSupport.h"

#include "editors/twowidth/BarcodeInterleaved2of5Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

#include <QFile>
#include <cstring>

namespace {

using namespace TwoWidthTests;

// Takes an Interleaved 2 of 5 editor from typed or loaded digits to the encoded value, the printed
// text, the stored settings and the saved files. The symbol needs an even number of digits, so the
// value is built from the field in a fixed order: spaces out, check digit added at the end when
// the box is ticked, then a 0 in front if the count is odd. Much of the class guards the way back,
// since a saved value already holds its check digit and must not gain another on loading. Timing
// runs on the test clock, with the value applied first and the preview drawn later.
class Interleaved2of5EditorTest : public EditorTest<BarcodeInterleaved2of5Win, ZephralInterleaved2of5> {
protected:
    // Called with no argument, it shows what the last closed editor stored, which the test of
    // closing relies on for its second window.
    BarcodeInterleaved2of5Win* OpenI2of5(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return OpenEditor(std::move(settings));
    }
    static Platform::DesktopCheckBox* CheckDigitBox(StandardEditorWindow* editor)
    {
        return Box(editor, "CheckDigitBox");
    }
    // Supplies the symbology line, so that the cases list just the entries they are about.
    static std::shared_ptr<BarcodeSettings> I2of5Settings(const QByteArray& lines)
    {
        return Settings("% Symbology: Interleaved 2 of 5\n" + lines);
    }
};

TEST_F(Interleaved2of5EditorTest, FirstOpenWithAnEmptyStoreShowsTheFreshEncoder)
{
    BarcodeInterleaved2of5Win* editor = OpenI2of5();
    // The last number is 48 less than in the ITF-14 test, whose panel also has a bearer bar menu.
    ExpectWindow(editor, "Interleaved 2 of 5", 248);
    // Panel and the checks after it need a window to read from.
    if (!editor) return;
    EXPECT_EQ(Panel(*editor), "ValueField=\n"
                              "CheckDigitBox=unchecked\n"
                              "ResolutionMenu=Custom\n"
                              "ResolutionField=200\n"
                              "FactorMenu=100%\n"
                              "FactorField=.2540 (off)\n"
                              "BarHeightMenu=Auto\n"
                              "BarHeightField= (off)");
    EXPECT_EQ(editor->ValueField()->Hint(), "Interleaved 2 of 5 Value");
    EXPECT_EQ(CheckDigitBox(editor)->Caption(), "Check Digit");
    ExpectCaptions(editor);
    EXPECT_EQ(editor->Encoder()->DPI(), 200);
    EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), 0.254);
    EXPECT_DOUBLE_EQ(editor->Encoder()->WNRatio(), 3.0);
    // Nothing typed means no value here, in contrast to ITF-14, where an empty field is completed
    // with zeros.
    EXPECT_EQ(editor->Encoder()->Value(), "");
    EXPECT_EQ(Renders(editor), 1) << "the first preview at once";
    clock.Advance(1000);
    EXPECT_EQ(Renders(editor), 1);
}

// The check digit weighs the digits 3, 1, 3 and so on from the right: for 1234 the sum is 4x3 + 3
// + 2x3 + 1 = 22, which needs 8. That makes five digits, so a 0 goes in front and the value is
// 012348.
TEST_F(Interleaved2of5EditorTest, TypedDigitsGiveTheValueAndThePrintedTextWithAndWithoutTheCheckDigit)
{
    BarcodeInterleaved2of5Win* editor = OpenI2of5();
    struct Case {
        const char* typed;
        bool check;
        const char* value;
        const char* shown;
    };
    // The printed text receives the same additions at its two ends and keeps the typed spaces: "
    // 1" becomes "0 1", and "12 " with its check digit becomes "012 3". An empty field with the
    // box ticked has check digit 0 and a 0 to pair it, hence "00".
    for (const Case& c : {
             Case{"1234", false, "1234", "1234"},
             Case{"1 2 3", false, "0123", "01 2 3"},
             Case{" 1", false, "01", "0 1"},
             Case{"123", true, "1236", "1236"},
             Case{"12", true, "0123", "0123"},
             Case{"12 34", true, "012348", "012 348"},
             Case{"12 ", true, "0123", "012 3"},
             Case{"123456", false, "123456", "123456"},
             Case{"1234567", true, "12345670", "12345670"},
             Case{"", false, "", ""},
             Case{"", true, "00", "00"},
         }) {
        SCOPED_TRACE(std::string(c.typed) + (c.check ? " ticked" : ""));
        // The box is set before the digits are typed, so the value read after the delay already
        // follows this case's setting.
        CheckDigitBox(editor)->SetValue(c.check);
        editor->ValueField()->SetText(QString());
        Type(editor->ValueField(), QString::fromLatin1(c.typed));
        clock.Advance(50);
        const auto code = editor->Encoder();
        EXPECT_EQ(code->Value().toStdString(), c.value);
        EXPECT_EQ(code->DisplayValue().toStdString(), c.shown);
        // The typed text is kept with its leading and trailing spaces and without the added
        // digits.
        EXPECT_EQ(code->srValueInput.toStdString(), c.typed);
        EXPECT_EQ(code->srCheckDigit, c.check);
        EXPECT_EQ(QString(code->DisplayValue()).remove(QLatin1Char(' ')), code->Value())
            << "the printed digits are the encoded ones";
        EXPECT_EQ(editor->GetSuggestedFileName().toStdString(), c.value);
    }

    // Ticking the box applies at once; 60 digits ticked give 62.
    editor->ValueField()->SetText(QString(60, QLatin1Char('1')));
    clock.Advance(50);
    // The last case left the box ticked, so this is a real change, and the one after it is too.
    CheckDigitBox(editor)->SetValue(false);
    EXPECT_EQ(editor->Encoder()->Value().size(), 60);
    CheckDigitBox(editor)->SetValue(true);
    // 60 digits and the check digit are 61, an odd count, so one more 0 is needed. The length
    // limit of the field applies to what is typed and not to the completed value.
    EXPECT_EQ(editor->Encoder()->Value().size(), 62);
    EXPECT_TRUE(editor->Encoder()->Value().startsWith(QLatin1Char('0')));
}

TEST_F(Interleaved2of5EditorTest, LettersAndDashesAreRefusedAndAPasteIsTakenOrRefusedWhole)
{
    BarcodeInterleaved2of5Win* editor = OpenI2of5();
    // Typing is filtered key by key: the letters and the dash are dropped while the digits and the
    // space around them stay.
    Type(editor->ValueField(), QStringLiteral("1a-2B 3"));
    EXPECT_EQ(editor->ValueField()->Text(), "12 3");
    for (const auto& [pasted, kept] :
         {std::pair<const char*, const char*>{"12 34", "12 34"}, {"12-34", "12 34"}, {"A1 2.3", "12 34"}}) {
        // Selecting everything lets an accepted paste replace the text. A refused one must leave
        // the selected text in place, so "12 34" is still there after "12-34" and "A1 2.3".
        editor->ValueField()->SelectAll();
        Paste(editor->ValueField(), QString::fromLatin1(pasted));
        EXPECT_EQ(editor->ValueField()->Text().toStdString(), kept) << pasted;
    }
    clock.Advance(50);
    EXPECT_EQ(editor->Encoder()->Value(), "1234");
    // The sixty-first character is refused.
    editor->ValueField()->SetText(QString());
    // Sixty-one keys are sent and sixty arrive, which shows that the limit stops the extra key
    // without disturbing the text before it.
    Type(editor->ValueField(), QString(61, QLatin1Char('7')));
    EXPECT_EQ(editor->ValueField()->Text(), QString(60, QLatin1Char('7')));
}

TEST_F(Interleaved2of5EditorTest, TypingReachesTheEncoder50msAfterTheLastKeyAndThePreview100msLater)
{
    BarcodeInterleaved2of5Win* editor = OpenI2of5();
    // Six keys come 20 ms apart. If a key did not restart the delay, the first one's would end
    // after 50 ms, in the middle of the loop, and the encoder would already hold "123".
    for (const QChar c : QStringLiteral("123456")) {
        Type(editor->ValueField(), c);
        clock.Advance(20);
    }
    // The loop's last step has already used 20 ms, so this makes 49 since the last key, and the
    // single millisecond further down completes the 50.
    clock.Advance(29);
    EXPECT_EQ(editor->Encoder()->Value(), "");
    clock.Advance(1);
    EXPECT_EQ(editor->Encoder()->Value(), "123456");
    ExpectOneRenderLater(editor);
}

TEST_F(Interleaved2of5EditorTest, FactorRowsCaptionAndCustomSizes)
{
    BarcodeInterleaved2of5Win* editor = OpenI2of5();
    Platform::DesktopPopupMenu* factor = editor->FactorMenu();
    // Sixty-one rows run from 100% to 400% in steps of 5, and Custom is the last.
    ASSERT_EQ(factor->RowCount(), 62);
    EXPECT_EQ(factor->RowTextAt(0), "100%");
    EXPECT_EQ(factor->RowTextAt(60), "400%");
    EXPECT_EQ(factor->RowTextAt(61), "Custom");
    // Row n is 100 + 5n percent of 0.254 mm: row 30 is 250% and gives 0.635 mm. Row 0 is also the
    // opening selection, so trying it after row 60 makes it a real change.
    for (const auto& [row, field, x] : {std::tuple<int, const char*, double>{1, ".2667", 0.2667},
                                        {30, ".6350", 0.635},
                                        {60, "1.0160", 1.016},
                                        {0, ".2540", 0.254}}) {
        factor->SetSelectedRowIndex(row);
        EXPECT_EQ(editor->FactorField()->Text(), field) << row;
        EXPECT_NEAR(editor->Encoder()->XDimension(), x, 1e-9) << row;
        EXPECT_EQ(editor->FactorTxt()->Text(), "Factor");
    }
    // Custom starts from the width of the row before it, with the text selected so that typing
    // replaces it.
    factor->SetSelectedRowIndex(30);
    factor->SetSelectedRowIndex(61);
    EXPECT_EQ(editor->FactorTxt()->Text(), "Narrowest Bar Width (0.25 - 1.016)");
    EXPECT_EQ(editor->FactorField()->SelectedText(), ".6350");
    const auto x = [editor] { return editor->Encoder()->XDimension(); };
    // 0.3333 comes just before the refused texts on purpose of the check: the width then goes to
    // 0.254 mm, the 100% size, and not to the last accepted one.
    ExpectSizes(editor->FactorField(),
                {{"0.25", 0.25, kBlack},
                 {"1.016", 1.016, kBlack},
                 {"0.3333", 0.3333, kBlack},
                 {"0.2499", 0.254, kDarkRed},
                 {"1.0161", 0.254, kDarkRed},
                 {"", 0.254, kDarkRed}},
                x);
    editor->BarHeightMenu()->SetSelectedRowIndex(1);
    const auto height = [editor] { return editor->Encoder()->BarHeight(); };
    // The smallest height is 5 mm here, against 12.7 mm for ITF-14. A refused height gives 0, the
    // same as an empty field, so the colour is what tells them apart.
    ExpectSizes(
        editor->BarHeightField(),
        {{"4.999", 0, kDarkRed}, {"5", 5, kBlack}, {"99.999", 99.999, kBlack}, {"0", 0, kBlack}, {"", 0, kBlack}},
        height);
    // The refused height is still in the field when Auto takes over, and the warning colour must
    // not outlast the Custom row.
    editor->BarHeightField()->SetText("4.999");
    editor->BarHeightMenu()->SetSelectedRowIndex(0);
    EXPECT_EQ(ColorOf(editor->BarHeightField()), kBlack);
    // A custom resolution of 0 or none breaks nothing.
    editor->ResolutionMenu()->SetSelectedRowIndex(3);
    for (const char* dpi : {"0", "", "2400"}) {
        editor->ResolutionField()->SetText(dpi);
        EXPECT_EQ(editor->Encoder()->DPI(), QString::fromLatin1(dpi).toInt()) << dpi;
    }
}

TEST_F(Interleaved2of5EditorTest, TheKeyboardGoesDownTheColumn)
{
    BarcodeInterleaved2of5Win* editor = OpenI2of5();
    // The width and height fields are disabled at opening, yet they are expected in their places
    // behind their menus.
    EditorHarness::ExpectKeyboardOrder(*editor, {"ValueField", "CheckDigitBox", "ResolutionMenu", "ResolutionField",
                                                 "FactorMenu", "FactorField", "BarHeightMenu", "BarHeightField"});
}

// The loaded field must give back the saved value when it is applied again. For 012348 with its
// check digit the field shows 01234, where 4x3 + 3 + 2x3 + 1 = 22 gives 8 again, and the six
// digits need no 0 in front.
TEST_F(Interleaved2of5EditorTest, LoadingShowsTheTypedTextOrTheDigitsBeforeASavedCheckDigit)
{
    struct Case {
        QByteArray lines;
        const char* field;
        bool check;
        const char* value; // once the opening has applied the panel
    };
    for (const Case& c : {
             // Saved without its typed text: the field shows the digits before
             // the check digit, so that re-opening does not add a second one.
             Case{"% Value: 012348\n% Check Digit: Yes\n", "01234", true, "012348"},
             // "00" with its check digit is what an empty field gives: it stays empty.
             Case{"% Value: 00\n% Check Digit: Yes\n", "", true, "00"},
             Case{"% Value: 00\n% Value Input: 0\n% Check Digit: Yes\n", "0", true, "00"},
             Case{"% Value: 12345670\n% Check Digit: Yes\n", "1234567", true, "12345670"},
             Case{"% Value: 1234\n% Value Input: 12 34\n", "12 34", false, "1234"},
             Case{"% Value: 012348\n% Value Input: 12 34\n% Check Digit: Yes\n", "12 34", true, "012348"},
             Case{"% Value: 1234\n", "1234", false, "1234"},
             Case{"% Value: 1234\n% Check Digit: No\n", "1234", false, "1234"},
             // An odd count of digits is refused as written, not padded.
             Case{"% Value: 123\n", "123", false, nullptr},
         }) {
        SCOPED_TRACE(c.lines.toStdString());
        BarcodeInterleaved2of5Win* editor = OpenI2of5(I2of5Settings(c.lines));
        EXPECT_EQ(editor->ValueField()->Text().toStdString(), c.field);
        EXPECT_EQ(CheckDigitBox(editor)->Value(), c.check);
        // A null value marks the refused document. The delay is waited out before the message is
        // read, so the refusal also has to last beyond the field's own apply.
        if (!c.value) {
            clock.Advance(50);
            // The render tool's words for the same document.
            EXPECT_EQ(editor->ErrorMessage().toStdString(),
                      "\"Value\": the Interleaved 2 of 5 encoder does not take \"123\": it takes an even number of "
                      "digits, 2 to 256.");
            editor->close();
            continue;
        }
        // Read twice, at opening and after the typing delay. Had the field been filled with 012348
        // itself, applying it would add another 8 and a 0 and give 00123488.
        EXPECT_EQ(editor->Encoder()->Value().toStdString(), c.value);
        clock.Advance(50);
        EXPECT_EQ(editor->Encoder()->Value().toStdString(), c.value) << "the field's own apply";
        editor->close();
    }

    // 0.2667 mm is exactly the 105% row, whereas 0.33333 mm matches none and is shown in full,
    // since four decimals would lose its last digit. A stored resolution of 0 shows the 300 dpi
    // row, and a document without one shows Custom with 200.
    const struct {
        QByteArray lines;
        const char* state;
    } sizes[] = {
        {"% Output DPI: 600\n% X-Dimension: 0.2667 mm\n",
         "ResolutionMenu=600 dpi\nResolutionField= (off)\nFactorMenu=105%\nFactorField=.2667 (off)\n"
         "BarHeightMenu=Auto\nBarHeightField= (off)"},
        {"% Output DPI: 0\n% X-Dimension: 0.33333 mm\n% Bar Height: 12.7 mm\n",
         "ResolutionMenu=300 dpi\nResolutionField= (off)\nFactorMenu=Custom\nFactorField=0.33333\n"
         "BarHeightMenu=Custom\nBarHeightField=12.700"},
        // Sizes the tool refuses (a bar wider than 1.016 mm, a height below 5 mm): each shown as written.
        {"% X-Dimension: 2 mm\n% Bar Height: 3 mm\n% W/N Ratio: 3.5\n",
         "ResolutionMenu=Custom\nResolutionField=200\nFactorMenu=Custom\nFactorField=2 mm\n"
         "BarHeightMenu=Custom\nBarHeightField=3 mm"},
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.lines.toStdString());
        // The value 12 has an even count of digits, so nothing but the sizes can be refused here.
        BarcodeInterleaved2of5Win* editor = OpenI2of5(I2of5Settings("% Value: 12\n" + s.lines));
        EXPECT_EQ(Panel(*editor), std::string("ValueField=12\nCheckDigitBox=unchecked\n") + s.state);
        // The ratio stays at 3.0 in the third document as well, although that one asks for 3.5.
        EXPECT_DOUBLE_EQ(editor->Encoder()->WNRatio(), 3.0);
        editor->close();
    }
}

TEST_F(Interleaved2of5EditorTest, ClosingStoresTheSettingsAndResetGoesBackToTheLayout)
{
    BarcodeInterleaved2of5Win* first = OpenI2of5();
    CheckDigitBox(first)->SetValue(true);
    first->ResolutionMenu()->SetSelectedRowIndex(2);
    // Row 10 is 150% of 0.254 mm, the .3810 that the second window shows.
    first->FactorMenu()->SetSelectedRowIndex(10);
    Type(first->ValueField(), QStringLiteral("12 34"));
    first->close(); // the pending value is applied first
    const auto stored = Preferences::Interleaved_2of5_Settings();
    EXPECT_EQ(stored->Value("Value"), "012348");
    EXPECT_EQ(stored->Value("Value Input"), "12 34");
    EXPECT_EQ(stored->Value("Check Digit"), "Yes");
    EXPECT_EQ(stored->Value("Output DPI"), "1200");

    BarcodeInterleaved2of5Win* second = OpenI2of5();
    EXPECT_EQ(Panel(*second), "ValueField=12 34\nCheckDigitBox=checked\nResolutionMenu=1200 dpi\n"
                              "ResolutionField= (off)\nFactorMenu=150%\nFactorField=.3810 (off)\nBarHeightMenu=Auto\n"
                              "BarHeightField= (off)");
    EXPECT_EQ(second->Encoder()->Value(), "012348");
    // Holding the old layer keeps it alive through Reset. Otherwise its memory could be reused for
    // the new layer, and comparing the addresses would prove nothing.
    const std::shared_ptr<ArtisticLayer> layer = second->GetFinishing();
    const int renders = Renders(second);
    EXPECT_FALSE(second->RunMenuHandler(QStringLiteral("EditResetSettings")));
    EXPECT_NE(second->GetFinishing(), layer);
    // Reset goes to 600 dpi and not to the 200 of a first opening, while the other rows are the
    // same as there.
    EXPECT_EQ(Panel(*second), "ValueField=\nCheckDigitBox=unchecked\nResolutionMenu=600 dpi\n"
                              "ResolutionField= (off)\nFactorMenu=100%\nFactorField=.2540 (off)\nBarHeightMenu=Auto\n"
                              "BarHeightField= (off)");
    EXPECT_EQ(second->Encoder()->Value(), "");
    EXPECT_EQ(second->Encoder()->DPI(), 600);
    // The preview follows after 100 ms, and one drawing is expected however many controls Reset
    // has changed.
    clock.Advance(100);
    EXPECT_EQ(Renders(second), renders + 1) << "Reset applies once, at its end";
    EXPECT_EQ(Preferences::Interleaved_2of5_Settings()->Value("Value"), "012348") << "Reset stores nothing";
}

// The digits are not given time to reach the encoder before a save, so the suggested name and the
// decoded text also show that saving applies the waiting value.
TEST_F(Interleaved2of5EditorTest, FilesReopenWithOneCheckDigitAndThePNGReads)
{
    BarcodeInterleaved2of5Win* editor = OpenI2of5();
    CheckDigitBox(editor)->SetValue(true);
    Type(editor->ValueField(), QStringLiteral("1234567"));
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("i2of5.eps"));
    ASSERT_FALSE(eps.isEmpty());
    EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, "12345670.eps");
    StandardEditorWindow* reopened = Reopen(eps);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->PanelDescription().windowClass, "BarcodeInterleaved2of5Win");
    EXPECT_EQ(EditorHarness::PanelState(*reopened), EditorHarness::PanelState(*editor));
    // Equal settings texts mean that the reopened window holds one check digit, and that entries
    // without a control came through too.
    EXPECT_EQ(reopened->GetFinishing()->Settings()->ToString(), editor->GetFinishing()->Settings()->ToString());

    for (const auto& [typed, check, read] :
         {std::tuple<const char*, bool, const char*>{"123456", false, "123456"}, {"1234567", true, "12345670"}}) {
        // Changing the box applies at once to the digits still in the field, so the new text is
        // set after it and is what the saved picture must contain.
        CheckDigitBox(editor)->SetValue(check);
        editor->ValueField()->SetText(QString::fromLatin1(typed));
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("i2of5.png"));
        ASSERT_FALSE(png.isEmpty());
        const TestSupport::Decoded decoded = DecodePNG(png);
        EXPECT_EQ(decoded.format, "ITF") << typed;
        EXPECT_EQ(decoded.text.toStdString(), read) << "the pending value is applied before saving";
        QFile::remove(png);
    }

    // Without a digit there is no symbol: no picture, and one message, the render tool's words.
    CheckDigitBox(editor)->SetValue(false);
    // The box has to be clear for this: ticked, an empty field gives "00", which is a value that
    // can be drawn.
    editor->ValueField()->SetText(QString());
    const std::size_t before = dialogs->Messages().size();
    EXPECT_TRUE(Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("none.png")).isEmpty());
    // Compared with the count from before the save, so that a second message for the same refusal
    // would fail the test, and so that reading the last message below is valid.
    ASSERT_EQ(dialogs->Messages().size(), before + 1);
    EXPECT_EQ(dialogs->Messages().back().Message.toStdString(),
              "\"Value\": the Interleaved 2 of 5 symbol has no value to draw: it takes an even number of digits, 2 "
              "to 256.");
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.png"))));
}

// Saves, closes, reopens and saves again, to show that nothing is added on the way. An empty field
// and a typed 0 both give the value "00", so the typed text saved beside it is what tells them
// apart.
TEST_F(Interleaved2of5EditorTest, AnEmptyValueWithItsCheckDigitStaysEmptyOverEverySaveAndReopen)
{
    struct Case {
        const char* typed;
        const char* value; // written: the digits, the check digit (GS1 mod 10) and a leading 0 to pair them
        const char* input; // "Value Input" written, none for empty
    };
    for (const Case& c : {Case{"", "00", ""}, Case{"0", "00", "0"}, Case{"1234567", "12345670", "1234567"}}) {
        SCOPED_TRACE(c.typed);
        BarcodeInterleaved2of5Win* editor = OpenI2of5();
        CheckDigitBox(editor)->SetValue(true);
        Type(editor->ValueField(), QString::fromLatin1(c.typed));
        clock.Advance(50);
        const RoundTrip trip = SaveCloseReopenSave(editor, QStringLiteral("i2of5.eps"), QStringLiteral("again.eps"));
        // The helper returns the base type. The cast gives null for another kind of window as well
        // as for none, and the next line catches both.
        auto* reopened = dynamic_cast<BarcodeInterleaved2of5Win*>(trip.reopened);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->ValueField()->Text(), c.typed);
        EXPECT_TRUE(CheckDigitBox(reopened)->Value());
        const auto saved = BarcodeSettings::FromString(trip.saved);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->Value(QStringLiteral("Value")), c.value);
        // An empty typed text is not written, and reading the absent entry gives an empty string.
        EXPECT_EQ(saved->Value(QStringLiteral("Value Input")), c.input);
        // Equal blocks show that saving the reopened window changes nothing, so further saves
        // start from the same settings.
        EXPECT_EQ(trip.resaved, trip.saved) << "the same settings block";
        const QString png = Save(reopened, QStringLiteral("FileSaveAsPNG"), QStringLiteral("again.png"));
        ASSERT_FALSE(png.isEmpty()) << "the symbol drawn as before";
        // zxing-cpp reads Interleaved 2 of 5 from six digits on.
        if (std::strlen(c.value) >= 6) {
            EXPECT_EQ(DecodePNG(png).text.toStdString(), c.value);
        }
        reopened->close();
    }
}

TEST_F(Interleaved2of5EditorTest, BatchRowsTakeTheBoxAndTheEditorsTextsComeBack)
{
    const char* const kRefusal = "Interleaved 2 of 5 takes digits and spaces only, at most 256 digits.";
    BarcodeInterleaved2of5Win* editor = OpenI2of5();
    // The space matters: the value is 98, but the printed text "9 8" must also be restored after
    // the batch.
    Type(editor->ValueField(), QStringLiteral("9 8"));
    clock.Advance(50);
    editor->VantrelStart();
    ASSERT_FALSE(Writer(editor)->started.empty());
    EXPECT_EQ(Writer(editor)->started.back(), std::make_pair(false, false)) << "no add-on, no element strings";
    // The value input of a row is its digits without spaces, before the check digit and the 0 are
    // added: 1234 ticked keeps 1234 beside the value 012348. In failed rows the message stands in
    // place of the printed text. With the box ticked the limit is 255, since the check digit takes
    // one of the 256 places.
    ExpectBatchRows(
        editor, "CheckDigitBox",
        {{"1234", false, "1234", "1234", "1234"},
         {"12345", false, "012345", "012345", "12345"},
         {"12 34 56", false, "123456", "123456", "123456"},
         {"12 34-56", false, nullptr, kRefusal, nullptr},
         {"1234", true, "012348", "012348", "1234"},
         {"ABC", false, nullptr, kRefusal, nullptr},
         // The check digit is one of the symbol's digits.
         {"ABC", true, nullptr, "Interleaved 2 of 5 takes digits and spaces only, at most 255 digits.", nullptr}});
    ExpectBatchRows(editor, "CheckDigitBox", {{"5678", false, "", "", ""}}, true);
    // Checked without moving the clock, so the editor's own value has to be back as soon as the
    // batch is over.
    EXPECT_EQ(editor->Encoder()->Value(), "98") << "also after a failed row";
    EXPECT_EQ(editor->Encoder()->DisplayValue(), "9 8");
}

} // namespace
