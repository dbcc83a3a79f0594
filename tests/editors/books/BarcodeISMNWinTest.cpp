// The ISMN editor on the harness: first opening, typing the ISMN (its "m"
// made "M" in place, the thirteen-digit form), the text menu, stored
// defaults and files (the PNG read by zxing-cpp), Reset and batch rows.
// Check digits are GS1 arithmetic over "9790" and the item digits.
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editors/books/BarcodeISMNWin.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/books/ZephralISMN.h"

#include <QTest>

namespace {

using Platform::DesktopPopupMenu;
using Platform::DesktopTextField;

// The panel's state without the preview's scene menu.
std::string PanelOf(const StandardEditorWindow& editor)
{
    // The state has one "name=value" line for each control, so a line that starts with "=" has no
    // name before it. Dropping those leaves a text that can be compared with a literal or with
    // another editor's panel.
    QStringList lines = EditorHarness::PanelState(editor).split(u'\n');
    lines.removeIf([](const QString& line) { return line.startsWith(u'='); });
    return lines.join(u'\n').toStdString();
}

// Helpers that drive the editor as a user would, by control name and row text. Time is the harness
// clock's, so typed text reaches the encoder only when a test advances it.
class ISMNEditorTest : public EditorHarness::Harness {
protected:
    // Without settings the editor opens on the stored defaults, or on a new encoder when the store
    // is empty; with settings it opens on that list. The result is null if the window is of
    // another class.
    BarcodeISMNWin* OpenISMN(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return dynamic_cast<BarcodeISMNWin*>(Open(EditorPanel::RecordOf<BarcodeISMNWin>(), std::move(settings)));
    }
    static DesktopPopupMenu* Menu(const BarcodeISMNWin* editor, const char* name)
    {
        return editor->Control<DesktopPopupMenu>(QString::fromLatin1(name));
    }
    static DesktopTextField* Value(const BarcodeISMNWin* editor)
    {
        return editor->Control<DesktopTextField>(QStringLiteral("ValueField"));
    }
    static void Choose(const BarcodeISMNWin* editor, const char* menu, const char* row)
    {
        Menu(editor, menu)->SelectRowWithText(QString::fromLatin1(row));
    }
    // Replaces the text and waits out the 50 ms after which typing reaches the encoder. The
    // preview comes 100 ms later still, so after this call the encoder is current but the drawing
    // may not be.
    void Retype(DesktopTextField* field, const QString& text)
    {
        field->SetText(QString());
        Type(field, text);
        clock.Advance(50);
    }
    // Moves the value, text, resolution, factor and bar height away from both a first opening and
    // a Reset, so that a control which is not stored or not reset shows up in PanelOf.
    void ChangeEveryControl(const BarcodeISMNWin* editor)
    {
        Retype(Value(editor), QStringLiteral("M-2306-7223-8"));
        Choose(editor, "ISMNTextMenu", "ISMN: [ISMN10]");
        // "Custom" is chosen before its field is typed in, because the field is off on other rows
        // such as "600 dpi"; the bar height below follows the same order.
        Choose(editor, "ResolutionMenu", "Custom");
        Retype(editor->ResolutionField(), QStringLiteral("2400"));
        // The factor field stays off and follows the menu: 120% of .3300 is .3960.
        Choose(editor, "FactorMenu", "120%");
        Choose(editor, "BarHeightMenu", "Custom");
        Retype(editor->BarHeightField(), QStringLiteral("25.500"));
    }
};

TEST_F(ISMNEditorTest, FirstOpenWithAnEmptyStore)
{
    BarcodeISMNWin* editor = OpenISMN();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Title(), "ISMN");
    EXPECT_EQ(editor->MinimumWidth(), 690);
    EXPECT_EQ(editor->MinimumHeight(), 296);
    ASSERT_NE(editor->Toolbar(), nullptr);
    EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacAdvancedVantrel");
    // An empty list shows a new encoder: no ISMN text, 200 dpi as a custom resolution.
    EXPECT_EQ(PanelOf(*editor), "ValueField=\nISMNTextMenu=None\nResolutionMenu=Custom\nResolutionField=200\n"
                                "FactorMenu=100%\nFactorField=.3300 (off)\nBarHeightMenu=Auto\nBarHeightField= (off)");
    EXPECT_EQ(Renders(editor), 1) << "one immediate preview";
    // An empty field still encodes something: the item digits are filled up to eight zeros, while
    // the text line stays empty because the menu is on "None".
    EXPECT_EQ(editor->Encoder()->Value(), "00000000");
    EXPECT_EQ(editor->Encoder()->ISMNValue, "");
    EXPECT_EQ(Value(editor)->Hint(), "ISMN Value");
    EXPECT_EQ(editor->focusWidget(), Value(editor));
    EXPECT_EQ(Menu(editor, "ISMNTextMenu")->RowCount(), 7);
}

TEST_F(ISMNEditorTest, ALowerCaseMBecomesUpperCaseWithTheCaretKept)
{
    BarcodeISMNWin* editor = OpenISMN();
    DesktopTextField* field = Value(editor);
    Type(field, QStringLiteral("1234"));
    // Puts the caret before the "1" with nothing selected, so the "m" is inserted in front and the
    // caret must end at 1, not jump to the end when the letter is replaced.
    field->SetSelectionStart(0);
    field->SetSelectionLength(0);
    // Taken while "1234" is still waiting, as the clock has not moved since it was typed. Those
    // keys and the "m" must therefore share a single preview.
    const int renders = Renders(editor);
    Type(field, QStringLiteral("m"));
    EXPECT_EQ(field->Text(), "M1234");
    EXPECT_EQ(field->SelectionStart(), 1);
    EXPECT_EQ(field->SelectionLength(), 0);
    Type(field, QStringLiteral("a/x"));
    EXPECT_EQ(field->Text(), "M1234") << "characters outside the set never reach the field";
    // Pins both delays to the millisecond: at 49 ms the encoder still has its old value and at 50
    // the new one; the preview is not drawn 99 ms after that, but at 100.
    clock.Advance(49);
    EXPECT_EQ(editor->Encoder()->Value(), "00000000");
    clock.Advance(1);
    // The "M" is no digit of the value, and the four digits typed are filled with zeros on the
    // right to make eight.
    EXPECT_EQ(editor->Encoder()->Value(), "12340000");
    clock.Advance(99);
    EXPECT_EQ(Renders(editor), renders);
    clock.Advance(1);
    EXPECT_EQ(Renders(editor), renders + 1);
}

TEST_F(ISMNEditorTest, TypedISMNsGiveTheirItemDigitsAndLine)
{
    BarcodeISMNWin* editor = OpenISMN();
    // Chosen before the loop because with "None" the encoder's text line stays empty and there
    // would be nothing to compare.
    Choose(editor, "ISMNTextMenu", "ISMN [ISMN13]");
    struct Case {
        const char* typed;
        const char* value;
        const char* line;
    };
    // The line keeps the hyphens and spaces as typed after "979-0-", which replaces an "M".
    // Without hyphens the digits stay together, as in "979-0-230672238". The last case has no
    // check digit, so the computed 5 is put directly after the 8: " 1234 56785".
    for (const Case& c : {
             // 979012345678: 9+21+9+0+1+6+3+12+5+18+7+24 = 115, check 5.
             Case{"M-1234-5678-5", "12345678", "ISMN 979-0-1234-5678-5"},
             Case{"979-0-2306-7223-8", "23067223", "ISMN 979-0-2306-7223-8"},
             Case{"9790230672238", "23067223", "ISMN 979-0-230672238"},
             Case{"m 1234 5678", "12345678", "ISMN 979-0- 1234 56785"},
         }) {
        SCOPED_TRACE(c.typed);
        Retype(Value(editor), QString::fromLatin1(c.typed));
        EXPECT_EQ(editor->Encoder()->Value().toStdString(), c.value);
        EXPECT_EQ(editor->Encoder()->ISMNValue.toStdString(), c.line);
        // Compared with the field and not with c.typed, because the last case's "m" has become "M"
        // there.
        EXPECT_EQ(editor->Encoder()->srValueInput, Value(editor)->Text());
    }
    Choose(editor, "ISMNTextMenu", "None");
    EXPECT_EQ(editor->Encoder()->ISMNValue, "");
}

TEST_F(ISMNEditorTest, ClosingStoresTheDefaultsAndTheEPSRestoresEveryControl)
{
    BarcodeISMNWin* editor = OpenISMN();
    ChangeEveryControl(editor);
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("ismn.eps"));
    ASSERT_FALSE(eps.isEmpty());
    // The suggested name is made from the eight item digits, not from the text with its "M" and
    // hyphens.
    EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, "23067223.eps");
    StandardEditorWindow* reopened = Reopen(eps);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->PanelDescription().windowClass, "BarcodeISMNWin");
    // The first editor is still open, so the two panels are compared directly. The literal below
    // is needed as well, since two panels that were wrong in the same way would also be equal.
    EXPECT_EQ(PanelOf(*reopened), PanelOf(*editor));
    EXPECT_EQ(PanelOf(*editor), "ValueField=M-2306-7223-8\nISMNTextMenu=ISMN: [ISMN10]\nResolutionMenu=Custom\n"
                                "ResolutionField=2400\nFactorMenu=120%\nFactorField=.3960 (off)\n"
                                "BarHeightMenu=Custom\nBarHeightField=25.500");

    // Closing is what writes the defaults, so the preference is read only after it. It holds the
    // settings list in Base64.
    editor->close();
    const auto stored =
        BarcodeSettings::FromBase64(Preferences::Prefs()->StringValue(QStringLiteral("ISMN Settings")).toLatin1());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Value(QStringLiteral("Value")), "23067223");
    // The digits and the typed text are stored apart. The typed text is what brings the hyphens
    // and the "M" back into the field.
    EXPECT_EQ(stored->Value(QStringLiteral("Value Input")), "M-2306-7223-8");
    EXPECT_EQ(stored->Value(QStringLiteral("ISMN Value")), "ISMN: M-2306-7223-8");
    // Opened without settings, so what it shows can only come from the stored defaults.
    BarcodeISMNWin* next = OpenISMN();
    EXPECT_EQ(Value(next)->Text(), "M-2306-7223-8");
    EXPECT_EQ(Menu(next, "ISMNTextMenu")->SelectedRowText(), "ISMN: [ISMN10]");
}

TEST_F(ISMNEditorTest, LoadedListsOpenWithTheirValueAndTextRow)
{
    struct Case {
        // A QByteArray and not a plain literal, so that the symbology line can be joined to it
        // with + below.
        QByteArray lines;
        const char* field;
        const char* row;
    };
    // The field takes "Value Input" when the list has it and "Value" otherwise. The menu row is
    // found by the text it would give for that value, ignoring case, as "ismn m-1234-5678-5"
    // shows; a list with no "ISMN Value" opens on "None".
    for (const Case& c : {
             Case{"% Value Input: M-1234-5678-5\n% ISMN Value: ISMN 979-0-1234-5678-5\n", "M-1234-5678-5",
                  "ISMN [ISMN13]"},
             Case{"% Value Input: M-1234-5678-5\n% ISMN Value: ismn m-1234-5678-5\n", "M-1234-5678-5", "ISMN [ISMN10]"},
             // That value gives ISMN 979-0-123456785: no row, the menu keeps its last row.
             Case{"% Value: 12345678\n% ISMN Value: ISMN 979-0-1234-5678-5\n", "12345678", "ISMN[ISMN10]"},
             Case{"% Value: 12345678\n", "12345678", "None"},
         }) {
        SCOPED_TRACE(c.lines.toStdString());
        BarcodeISMNWin* editor = OpenISMN(Settings("% Symbology: ISMN\n" + c.lines));
        EXPECT_EQ(Value(editor)->Text().toStdString(), c.field);
        EXPECT_EQ(Menu(editor, "ISMNTextMenu")->SelectedRowText().toStdString(), c.row);
        editor->close();
    }
}

// The saved list has no typed text to show, so the field falls back on the encoded value. Its text
// changes from empty to eight zeros, but the encoded value is the same before and after.
TEST_F(ISMNEditorTest, AnEmptyValueReopensAsItsEightZeros)
{
    BarcodeISMNWin* editor = OpenISMN();
    ASSERT_EQ(Value(editor)->Text(), "");
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("empty.eps"));
    ASSERT_FALSE(eps.isEmpty());
    auto* reopened = dynamic_cast<BarcodeISMNWin*>(Reopen(eps));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Value(reopened)->Text(), "00000000");
    EXPECT_EQ(reopened->Encoder()->Value(), editor->Encoder()->Value()) << "the same bars";
}

TEST_F(ISMNEditorTest, ResetPutsTheControlsBackWithOnePreview)
{
    BarcodeISMNWin* editor = OpenISMN();
    ChangeEveryControl(editor);
    // Lets the previews still due from the typing above be drawn before the count is taken;
    // otherwise they would be counted as Reset's.
    clock.Advance(1000);
    const int renders = Renders(editor);
    editor->EditResetSettingsAction();
    // Far longer than the 50 and 100 ms delays, so a second, delayed preview after Reset would be
    // caught too.
    clock.Advance(1000);
    EXPECT_EQ(Renders(editor), renders + 1);
    // Reset does not give the panel of a first opening, which has "None" and 200 dpi as a custom
    // resolution; it selects the ISMN-13 text and 600 dpi.
    EXPECT_EQ(PanelOf(*editor), "ValueField=\nISMNTextMenu=ISMN [ISMN13]\nResolutionMenu=600 dpi\n"
                                "ResolutionField= (off)\nFactorMenu=100%\nFactorField=.3300 (off)\n"
                                "BarHeightMenu=Auto\nBarHeightField= (off)");
    EXPECT_EQ(editor->Encoder()->Value(), "00000000");
    // The check digit of eight zeros is 1: 9790 alone adds up to 9 + 21 + 9 + 0 = 39, and 1 more
    // makes 40.
    EXPECT_EQ(editor->Encoder()->ISMNValue, "ISMN 979-0-000000001");
    EXPECT_EQ(editor->Encoder()->DPI(), 600);
}

TEST_F(ISMNEditorTest, BatchRowsAndTheirRestore)
{
    BarcodeISMNWin* editor = OpenISMN();
    Retype(Value(editor), QStringLiteral("M-2306-7223-8"));
    Choose(editor, "ISMNTextMenu", "ISMN [ISMN13]");
    const auto ismn = editor->Encoder();
    // What the user had in the editor. A batch row borrows the same encoder, so these three
    // strings must be back after each row, whether it was written or not.
    const QStringList kept = {ismn->Value(), ismn->srValueInput, ismn->ISMNValue};
    struct Row {
        const char* barcode;
        const char* value;
        const char* input;
        const char* line;
    };
    // Refused for their form, before any digit is checked: the first has an "X", the second has 14
    // digits.
    for (const QString& row : {QStringLiteral("M-1234-5678-X"), QStringLiteral("97902306722381")}) {
        ExpectRowRefused(editor, {row, {}, {}},
                         "ISMN takes digits, spaces and hyphens only, after an optional \"M\", at most 13 digits.");
    }
    // A music number with a check digit that is not its own (9790 1234 5678
    // gives 5), quoted with its "M"; fewer digits are completed, as the field
    // completes them typed (9790 1234 5670: 9+21+9+0+1+6+3+12+5+18+7+0 = 91,
    // check digit 9).
    const QString takes =
        "ISMN takes 8 digits, or 9 with its check digit, after an optional \"M\", or an ISMN-13 of 12 "
        "digits beginning with 9790, or 13 with its check digit: ";
    // These have only allowed characters and at most 13 digits, so they get the longer message,
    // which ends with the particular fault. It quotes the number without its hyphens.
    for (const auto& [row, fault] :
         {std::pair("M-1234-5678-4", "\"M123456784\" ends in 4, but its check digit should be 5."),
          std::pair("979-0-1234-5678-4", "\"9790123456784\" ends in 4, but its check digit "
                                         "should be 5."),
          std::pair("", "\"\" has no digits."),
          // 13 digits are an ISMN-13's, which begins with 9790.
          std::pair("979-1-0906-3607-1", "\"9791090636071\" does not begin with 9790.")}) {
        ExpectRowRefused(editor, {QString::fromLatin1(row), {}, {}}, takes + QString::fromLatin1(fault));
    }
    // In the written settings "Value Input" has the row's text without a leading "M", while
    // hyphens stay. "1234-5678" gets its check digit 5 at the end of the line; "M-1234-567" is
    // first filled up to 12345670 and then gets 9, hence "1234-56709".
    for (const Row& r : {
             Row{"1234-5678", "12345678", "1234-5678", "ISMN 979-0-1234-56785"},
             Row{"M-1234-5678-5", "12345678", "-1234-5678-5", "ISMN 979-0-1234-5678-5"},
             Row{"979-0-2306-7223-8", "23067223", "979-0-2306-7223-8", "ISMN 979-0-2306-7223-8"},
             Row{"M-1234-567", "12345670", "-1234-567", "ISMN 979-0-1234-56709"},
         }) {
        SCOPED_TRACE(r.barcode);
        ASSERT_TRUE(BatchRow(editor, {QString::fromLatin1(r.barcode), {}, {}}));
        // The newest entry of the harness writer, which keeps the settings of each row it wrote.
        const auto& written = Writer(editor)->written.back();
        EXPECT_EQ(written->Value(QStringLiteral("Value")).toStdString(), r.value);
        EXPECT_EQ(written->Value(QStringLiteral("Value Input")).toStdString(), r.input);
        EXPECT_EQ(written->Value(QStringLiteral("ISMN Value")).toStdString(), r.line);
        EXPECT_EQ(QStringList({ismn->Value(), ismn->srValueInput, ismn->ISMNValue}), kept);
    }
    EXPECT_FALSE(editor->PanelDescription().batchTakesAddOn) << "no add-on column";
    // The row itself is valid, so the false result comes from the writer alone. The encoder has to
    // be restored on this path as well.
    Writer(editor)->fail = true;
    EXPECT_FALSE(BatchRow(editor, {QStringLiteral("12345678"), {}, {}}));
    EXPECT_EQ(QStringList({ismn->Value(), ismn->srValueInput, ismn->ISMNValue}), kept);
    EXPECT_EQ(Value(editor)->Text(), "M-2306-7223-8");
}

// An ISMN's check digit is the GS1 one of its ISMN-13, 0 to 9: the field
// takes no X, in either case, as a batch row takes none.
TEST_F(ISMNEditorTest, TheFieldTakesNoXAsItsCheckDigit)
{
    BarcodeISMNWin* editor = OpenISMN();
    DesktopTextField* field = Value(editor);
    Retype(field, QStringLiteral("M-2306-7223-X"));
    // The "X" is dropped and the keys before it stay, so the number is left without a check digit
    // until the 8 below is typed.
    EXPECT_EQ(field->Text(), "M-2306-7223-");
    Type(field, QStringLiteral("x8"));
    EXPECT_EQ(field->Text(), "M-2306-7223-8");
    clock.Advance(50);
    // 979023067223: 9+21+9+0+2+9+0+18+7+6+2+9 = 92, check 8.
    EXPECT_EQ(editor->Encoder()->Value(), "23067223");
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("ismn.png"));
    ASSERT_FALSE(png.isEmpty());
    // The bars carry the full thirteen digits: 9790, the eight item digits and the check digit.
    EXPECT_EQ(DecodePNG(png).text, "9790230672238");
    ExpectRowRefused(editor, {QStringLiteral("M-2306-7223-X"), {}, {}},
                     "ISMN takes digits, spaces and hyphens only, after an optional \"M\", at most 13 digits.");
    // The same number with its real check digit passes, so the refusal above was for the "X"
    // alone.
    ASSERT_TRUE(BatchRow(editor, {QStringLiteral("M-2306-7223-8"), {}, {}}));
    EXPECT_EQ(Writer(editor)->written.back()->Value(QStringLiteral("Value")), "23067223");
}

TEST_F(ISMNEditorTest, ThePNGReadsAsTheThirteenDigits)
{
    BarcodeISMNWin* editor = OpenISMN();
    Retype(Value(editor), QStringLiteral("M-1234-5678-5"));
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("ismn.png"));
    ASSERT_FALSE(png.isEmpty());
    // The "M" stands for 9790 in the bars, so M-1234-5678-5 reads as 9790, 12345678 and 5.
    EXPECT_EQ(DecodePNG(png).text, "9790123456785");
}

} // namespace
