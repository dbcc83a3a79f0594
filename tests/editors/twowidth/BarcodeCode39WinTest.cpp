// The Code 39 editor on the harness: its first opening, the character sets'
// filters through the real field, the keyboard order from the character set
// down, its PNG read by zxing-cpp in its extended mode, storing and Reset, and
// the custom sizes' bounds. Loading and batch rows: FullAsciiEditorsTest.
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editors/twowidth/BarcodeCode39Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "support/TestSupport.h"
#include "symbologies/twowidth/ZephralCode39.h"

namespace {

// Drives the real Code 39 editor window and follows a value from the field through the character
// set's filter into the encoder, and on to saved files and stored settings. The character set menu
// decides which characters the field accepts and how they are drawn, so the tests choose it before
// they enter a value. Typed or pasted text reaches the encoder after 50 ms on the harness clock,
// while a change of the set applies at once. Closing a window stores its settings, and the next
// one opened without settings of its own starts from them.
class Code39EditorTest : public EditorHarness::Harness {
protected:
    BarcodeCode39Win* OpenCode39(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return dynamic_cast<BarcodeCode39Win*>(Open(EditorPanel::RecordOf<BarcodeCode39Win>(), std::move(settings)));
    }
    static Platform::DesktopPopupMenu* CharsetMenu(StandardEditorWindow* editor)
    {
        return editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("CharsetMenu"));
    }
    // Lines with nothing before their equals sign are left out. The others keep their order, so an
    // expected text checks the order of the controls as well as their state.
    static std::string Panel(const StandardEditorWindow& editor)
    {
        QStringList lines = EditorHarness::PanelState(editor).split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1Char('=')); });
        return lines.join(QLatin1Char('\n')).toStdString();
    }
    // The same picture can be read twice, with character pairs folded into Full ASCII or left as
    // the plain symbol characters that were drawn.
    static TestSupport::Decoded DecodeExtended(const QString& png, bool extended)
    {
        TestSupport::DecodeOptions options;
        options.code39Extended = extended;
        return TestSupport::DecodeOneWith(TestSupport::OnWhite(QImage(png), 20), options);
    }
};

TEST_F(Code39EditorTest, FirstOpenWithAnEmptyStoreShowsTheFreshEncoder)
{
    BarcodeCode39Win* editor = OpenCode39();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Title(), "Code 39");
    EXPECT_EQ(editor->Width(), 900);
    EXPECT_EQ(editor->Height(), 500);
    EXPECT_EQ(editor->MinimumWidth(), 690);
    EXPECT_EQ(editor->MinimumHeight(), 272);
    EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacAdvancedVantrel");
    EXPECT_EQ(Panel(*editor), "CharsetMenu=Normal\n"
                              "ValueField=\n"
                              "ResolutionMenu=Custom\n"
                              "ResolutionField=200\n"
                              "FactorMenu=100%\n"
                              "FactorField=.2540 (off)\n"
                              "BarHeightMenu=Auto\n"
                              "BarHeightField= (off)");
    EXPECT_EQ(editor->ValueField()->Hint(), "Code 39 Value");
    EXPECT_EQ(editor->ValueField()->Left(), 132);
    EXPECT_EQ(editor->ValueField()->Width(), 153);
    // The labels share one name and differ by index. Index 2 is left out of this list on purpose:
    // the check after the loop requires that no such label exists.
    const std::pair<int, const char*> captions[] = {
        {0, "Content"}, {1, "Output Device Resolution"}, {3, "Bar Height"}, {4, "Character Set"}};
    for (const auto& [index, text] : captions) {
        auto* label = editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), index);
        ASSERT_NE(label, nullptr) << index;
        EXPECT_EQ(label->Text(), text);
    }
    EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), 2), nullptr);
    EXPECT_EQ(editor->Encoder()->DPI(), 200);
    EXPECT_DOUBLE_EQ(editor->Encoder()->WNRatio(), 3.0);
    EXPECT_EQ(editor->Encoder()->Value(), "");
    EXPECT_EQ(Renders(editor), 1) << "the first preview at once";
}

TEST_F(Code39EditorTest, TheCharacterSetRefusesWhatItDropsAndAppliesAtOnce)
{
    BarcodeCode39Win* editor = OpenCode39();
    struct Case {
        QString typed;
        QString normal; // a paste holding what "Normal" drops is refused whole
        QString fullAscii;
        QString field;
    };
    // Switching to Full ASCII does not bring back what Normal changed: "Code-39 ok" is pasted,
    // becomes "CODE-39 OK", and stays in upper case under the wider set. A paste with a single
    // character that Normal cannot carry, such as the sharp s, leaves the field empty.
    for (const Case& c :
         // Pasted under Normal, the field shows what the symbol draws.
         {Case{"Code-39 ok", "CODE-39 OK", "CODE-39 OK", "CODE-39 OK"}, Case{QStringLiteral("a*:@\u00E9"), "", "", ""},
          Case{QStringLiteral("stra\u00DFe"), "", "", ""}, Case{"$/+%. -", "$/+%. -", "$/+%. -", "$/+%. -"}}) {
        SCOPED_TRACE(c.typed.toStdString());
        // The case before ends on Full ASCII, so Normal has to be chosen again before the paste is
        // filtered.
        CharsetMenu(editor)->SetSelectedRowIndex(0);
        editor->ValueField()->SetText(QString());
        Paste(editor->ValueField(), c.typed);
        // 49 ms and then 1 ms more pin the delay to exactly 50 ms.
        clock.Advance(49);
        // A refused paste leaves the encoder empty from the start, so there is no earlier value to
        // tell apart and the check would fail.
        if (!c.normal.isEmpty()) {
            EXPECT_NE(editor->Encoder()->Value(), c.normal) << "not before 50 ms";
        }
        clock.Advance(1);
        EXPECT_EQ(editor->Encoder()->Value(), c.normal);
        CharsetMenu(editor)->SetSelectedRowIndex(1);
        EXPECT_EQ(editor->Encoder()->Value(), c.fullAscii) << "at once";
        EXPECT_EQ(editor->ValueField()->Text(), c.field) << "the field keeps what the set carries";
    }
    editor->ValueField()->SetText(QString());
    // The last case left Full ASCII chosen, which is why the lower-case x is kept as typed.
    Type(editor->ValueField(), QString(61, QLatin1Char('x')));
    EXPECT_EQ(editor->ValueField()->Text(), QString(60, QLatin1Char('x'))) << "the 61st character is refused";
}

TEST_F(Code39EditorTest, TheKeyboardOrderRunsFromTheCharacterSetDown)
{
    BarcodeCode39Win* editor = OpenCode39();
    EditorHarness::ExpectKeyboardOrder(*editor, {"CharsetMenu", "ValueField", "ResolutionMenu", "ResolutionField",
                                                 "FactorMenu", "FactorField", "BarHeightMenu", "BarHeightField"});
}

TEST_F(Code39EditorTest, ThePNGOfAFullASCIIValueReadsBackInTheExtendedMode)
{
    BarcodeCode39Win* editor = OpenCode39();
    // Chosen before typing, since Normal would not keep the lower-case letters.
    CharsetMenu(editor)->SetSelectedRowIndex(1);
    Type(editor->ValueField(), QStringLiteral("abc"));
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("code39.png"));
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, "abc.png");
    const TestSupport::Decoded extended = DecodeExtended(png, true);
    EXPECT_EQ(extended.format, "Code39");
    EXPECT_EQ(extended.text, "abc");
    // Each lower-case letter is drawn as a plus sign and its capital, so three typed characters
    // take six in the symbol. The suggested file name above still uses the value as typed.
    EXPECT_EQ(DecodeExtended(png, false).text, "+A+B+C") << "the symbol characters of Full ASCII";

    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("code39.eps"));
    StandardEditorWindow* reopened = Reopen(eps);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->PanelDescription().windowClass, "BarcodeCode39Win");
    // The live editor serves as the expectation, so every listed control must survive the way
    // through the EPS.
    EXPECT_EQ(Panel(*reopened), Panel(*editor));
}

TEST_F(Code39EditorTest, ClosingStoresTheSettingsAndResetGoesBackToTheLayout)
{
    BarcodeCode39Win* first = OpenCode39();
    CharsetMenu(first)->SetSelectedRowIndex(1);
    first->ResolutionMenu()->SetSelectedRowIndex(2);
    // Row 1 is Custom and switches the height field on; under Auto the field is off. The menu
    // therefore comes before the text.
    first->BarHeightMenu()->SetSelectedRowIndex(1);
    first->BarHeightField()->SetText(QStringLiteral("12.5"));
    Type(first->ValueField(), QStringLiteral("Tessaly 39"));
    first->close();
    // Code 39 is stored as the bare value, with mixed case kept because Full ASCII was chosen.
    EXPECT_EQ(Preferences::Code39_Settings()->Value("Value"), "Tessaly 39");

    BarcodeCode39Win* second = OpenCode39();
    // The height typed as 12.5 comes back written with three decimals.
    EXPECT_EQ(Panel(*second), "CharsetMenu=Full ASCII\nValueField=Tessaly 39\nResolutionMenu=1200 dpi\n"
                              "ResolutionField= (off)\nFactorMenu=100%\nFactorField=.2540 (off)\n"
                              "BarHeightMenu=Custom\nBarHeightField=12.500");
    EXPECT_FALSE(second->RunMenuHandler(QStringLiteral("EditResetSettings")));
    EXPECT_EQ(Panel(*second), "CharsetMenu=Normal\nValueField=\nResolutionMenu=600 dpi\n"
                              "ResolutionField= (off)\nFactorMenu=100%\nFactorField=.2540 (off)\nBarHeightMenu=Auto\n"
                              "BarHeightField= (off)");
    EXPECT_EQ(second->Encoder()->DPI(), 600);
    EXPECT_DOUBLE_EQ(second->Encoder()->BarHeight(), 0);
    // The second window is still open here, and only closing it would replace the stored value.
    EXPECT_EQ(Preferences::Code39_Settings()->Value("Value"), "Tessaly 39") << "Reset stores nothing";
}

TEST_F(Code39EditorTest, TheCustomWidthsBoundsAndTheBarHeightsRule)
{
    BarcodeCode39Win* editor = OpenCode39();
    const QColor black(Qt::black);
    const QColor darkRed(0xAA, 0x00, 0x00);
    ASSERT_EQ(editor->FactorMenu()->RowCount(), 62);
    // Row 61 is the last of the 62 and stands for the custom width, whose bounds the caption then
    // shows.
    editor->FactorMenu()->SetSelectedRowIndex(61);
    EXPECT_EQ(editor->FactorTxt()->Text(), "Narrowest Bar Width (0.25 - 1.016)");
    struct Custom {
        const char* text;
        double kept;
        QColor colour;
    };
    // "0.2499" would pass if it were rounded to three decimals first, so the bound is compared
    // with the number as entered. An empty width is refused like one out of range, and both fall
    // back to 0.254, not to the 1.016 before them.
    for (const Custom& c : {Custom{"0.25", 0.25, black}, Custom{"1.016", 1.016, black},
                            Custom{"0.2499", 0.254, darkRed}, Custom{"", 0.254, darkRed}}) {
        editor->FactorField()->SetText(c.text);
        EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), c.kept) << c.text;
        EXPECT_EQ(editor->FactorField()->TextColor().Light(), c.colour) << c.text;
    }
    editor->BarHeightMenu()->SetSelectedRowIndex(1);
    // Here empty is allowed, unlike in the width field: it means 0, the height that Auto also has,
    // and clears the 5 set just before. "4.999" gives 0 as well but turns the text dark red, so
    // only the colour tells the two apart.
    for (const Custom& c : {Custom{"4.999", 0, darkRed}, Custom{"5", 5, black}, Custom{"", 0, black}}) {
        editor->BarHeightField()->SetText(c.text);
        EXPECT_DOUBLE_EQ(editor->Encoder()->BarHeight(), c.kept) << c.text;
        EXPECT_EQ(editor->BarHeightField()->TextColor().Light(), c.colour) << c.text;
    }
}

} // namespace
