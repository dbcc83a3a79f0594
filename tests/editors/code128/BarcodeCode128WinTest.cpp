// The Code 128 editor on the harness: its first opening, the code sets'
// filters through the real field, the factor rows and the custom sizes, the
// keyboard order, loading and storing its settings, Reset, its files (the
// PNG read by zxing-cpp) and its batch rows.
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editors/code128/BarcodeCode128Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/code128/ZephralCode128.h"

#include <QFile>
#include <QTest>
#include <algorithm>

namespace {

// Colours are compared with the light variant that ColorOf returns: black for a size that is
// accepted, dark red for one that is refused.
const QColor kBlack(Qt::black);
const QColor kDarkRed(0xAA, 0x00, 0x00);

// A custom size typed, what the encoder keeps of it and the field's colour.
struct SizeCase {
    const char* text;
    // For a refused size this is the fallback, not the typed number: 0.254 for the bar width and 0
    // for the bar height.
    double kept;
    QColor colour;
};

// The clock, the recorded dialogs and the directory used below are inherited from the harness.
// Delays pass only when a test advances that clock, which is what makes the millisecond checks
// exact.
class Code128EditorTest : public EditorHarness::Harness {
protected:
    // Without settings the editor opens from the stored ones, if there are any. The cast gives
    // null when the window is of another class, so the first test asserts the pointer before using
    // it.
    BarcodeCode128Win* OpenCode128(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return dynamic_cast<BarcodeCode128Win*>(Open(EditorPanel::RecordOf<BarcodeCode128Win>(), std::move(settings)));
    }
    static Platform::DesktopPopupMenu* CodeSetMenu(StandardEditorWindow* editor)
    {
        return editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("CodeSetMenu"));
    }
    static QColor ColorOf(const Platform::DesktopTextField* field) { return field->TextColor().Light(); }
    // The panel's controls, without the preview's own unnamed scene menu.
    static std::string Panel(const StandardEditorWindow& editor)
    {
        QStringList lines = EditorHarness::PanelState(editor).split(QLatin1Char('\n'));
        // A line that begins with "=" has an empty control name before the sign, which is how the
        // unnamed scene menu is told apart from the panel's own controls.
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1Char('=')); });
        return lines.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(Code128EditorTest, FirstOpenWithAnEmptyStoreShowsTheFreshEncoder)
{
    BarcodeCode128Win* editor = OpenCode128();
    // The lines below dereference the editor, so a failed opening has to end the test here.
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Title(), "Code 128");
    EXPECT_EQ(editor->Width(), 900);
    EXPECT_EQ(editor->Height(), 500);
    EXPECT_EQ(editor->MinimumWidth(), 723);
    EXPECT_EQ(editor->MinimumHeight(), 272);
    EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacAdvancedVantrel");
    // "(off)" marks a field that cannot be edited. The resolution starts at Custom with 200 in an
    // open field, while the 100% factor shows its width in a closed one.
    EXPECT_EQ(Panel(*editor), "ValueField=\n"
                              "CodeSetMenu=Auto\n"
                              "ResolutionMenu=Custom\n"
                              "ResolutionField=200\n"
                              "FactorMenu=100%\n"
                              "FactorField=.2540 (off)\n"
                              "BarHeightMenu=Auto\n"
                              "BarHeightField= (off)");
    EXPECT_EQ(editor->ValueField()->Hint(), "Code 128 Value");
    const QStringList codeSets = {"Auto", "A", "B", "C"};
    ASSERT_EQ(CodeSetMenu(editor)->RowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(CodeSetMenu(editor)->RowTextAt(row), codeSets[row]);
        // The row's tag is what ties the menu to the encoder, so the order of the rows and the
        // numbers 0 to 3 must be changed together.
        EXPECT_EQ(CodeSetMenu(editor)->RowTagAt(row).toInt(), row) << "the encoder's code-set number";
    }
    // The labels are looked up by index, and index 2 is skipped because this editor has no label
    // there; the check after the loop holds that gap.
    const std::pair<int, const char*> captions[] = {
        {0, "Content"}, {1, "Output Device Resolution"}, {3, "Bar Height"}, {4, "Code Set"}};
    for (const auto& [index, text] : captions) {
        auto* label = editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), index);
        ASSERT_NE(label, nullptr) << index;
        EXPECT_EQ(label->Text(), text);
    }
    EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), 2), nullptr);
    EXPECT_EQ(editor->Encoder()->DPI(), 200);
    EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), 0.254);
    EXPECT_EQ(editor->Encoder()->CodeSet(), 0);
    EXPECT_EQ(editor->Encoder()->Value(), "");
    EXPECT_EQ(Renders(editor), 1) << "the first preview at once";
    // A long wait after the opening shows that no delayed second preview was left pending.
    clock.Advance(1000);
    EXPECT_EQ(Renders(editor), 1);
}

TEST_F(Code128EditorTest, TheCodeSetFiltersTheValueAndTheFieldKeepsIt)
{
    BarcodeCode128Win* editor = OpenCode128();
    struct Case {
        QString typed;
        int codeSet; // row of the menu: 0 Auto, 1 A, 2 B, 3 C
        QString encoded;
    };
    const QString tab = QStringLiteral("a\tb");
    // Characters outside the set are dropped first, then Code Set C keeps whole pairs of digits:
    // "Abc123" leaves 123 and so 12, "1a2" joins to 12, and a lone 7 leaves nothing. Set A drops
    // the lower-case letters but keeps the tab; set B does the reverse.
    for (const Case& c : {Case{"Abc123", 1, "A123"}, Case{"Abc123", 2, "Abc123"}, Case{"Abc123", 0, "Abc123"},
                          Case{"Abc123", 3, "12"}, Case{"12345", 3, "1234"}, Case{"1a2", 3, "12"}, Case{"7", 3, ""},
                          Case{QStringLiteral("Straße"), 0, "Strae"}, Case{QStringLiteral("Stra\u20ACe"), 2, "Strae"},
                          Case{tab, 0, tab}, Case{tab, 1, QStringLiteral("\t")}, Case{tab, 2, "ab"}}) {
        SCOPED_TRACE(c.typed.toStdString() + " in row " + std::to_string(c.codeSet));
        // The set is chosen before the text is given, so the value is filtered by the set under
        // test when the delay runs out.
        CodeSetMenu(editor)->SetSelectedRowIndex(c.codeSet);
        // As a document's: the field refuses a key its code set does not carry.
        editor->ValueField()->SetText(c.typed);
        // The field's text reaches the encoder only after 50 ms, so reading the encoder earlier
        // would show the previous case.
        clock.Advance(50);
        EXPECT_EQ(editor->ValueField()->Text(), c.typed) << "the field keeps its text";
        EXPECT_EQ(editor->Encoder()->Value(), c.encoded);
        EXPECT_EQ(editor->Encoder()->CodeSet(), c.codeSet);
    }
    // Switching back re-filters the field's whole text.
    editor->ValueField()->SetText(QStringLiteral("Abc123"));
    clock.Advance(50);
    // A change of set takes effect at once, with no wait. The full "Abc123" returns afterwards
    // because the filter starts from the field's text, not from the 12 the encoder was left with.
    CodeSetMenu(editor)->SetSelectedRowIndex(3);
    EXPECT_EQ(editor->Encoder()->Value(), "12");
    CodeSetMenu(editor)->SetSelectedRowIndex(0);
    EXPECT_EQ(editor->Encoder()->Value(), "Abc123");

    // The sixty-first character is refused.
    editor->ValueField()->SetText(QString());
    // The characters go in through Type rather than SetText, since the limit of 60 is checked here
    // on input from the keyboard.
    Type(editor->ValueField(), QString(61, QLatin1Char('x')));
    EXPECT_EQ(editor->ValueField()->Text(), QString(60, QLatin1Char('x')));
}

// A value the chosen code set cannot carry whole is not drawn in part: the
// preview names what the set takes and nothing is saved; a value the set
// carries is drawn, saved and opened again as the field shows it.
// The field takes only what the chosen code set draws: a character it does
// not carry, typed or pasted, is refused whole in the field's words, the
// field as it was; its neighbour the set carries is taken.
TEST_F(Code128EditorTest, TheFieldRefusesWhatItsCodeSetDoesNotDraw)
{
    BarcodeCode128Win* editor = OpenCode128();
    struct Case {
        int codeSet; // row of the menu: 0 Auto, 1 A, 2 B, 3 C
        QString entered;
        // True sends the text as a key event, false pastes it; both ways in must end in the same
        // refusal.
        bool typed;
        QString valid;
    };
    for (const Case& c :
         {Case{0, QStringLiteral("AB\uFF11\uFF12"), false, "AB12"}, Case{0, QStringLiteral("A\u200BB"), false, "AB"},
          Case{0, QStringLiteral("A\u00ADB"), false, "AB"}, Case{0, QStringLiteral("\u00E9"), true, "e"},
          Case{0, QStringLiteral("A\u200FB"), false, "AB"}, Case{1, "a", true, "A"}, Case{2, "a\tb", false, "ab"},
          Case{3, "1A", false, "12"}}) {
        SCOPED_TRACE(c.entered.toStdString() + " in row " + std::to_string(c.codeSet));
        CodeSetMenu(editor)->SetSelectedRowIndex(c.codeSet);
        // "12" can be carried by all four sets, so the starting text itself never causes a
        // refusal.
        editor->ValueField()->SetText(QStringLiteral("12"));
        editor->ValueField()->setFocus();
        // With the cursor between the two digits, an insertion that got through would show as a
        // changed text, and a cursor that moved would show in SelectionStart.
        editor->ValueField()->setCursorPosition(1);
        clock.Advance(50);
        const QString before = editor->Encoder()->Value();
        // Messages pile up over the cases, so the count is taken afresh and the checks look for
        // exactly one more.
        const std::size_t told = dialogs->Messages().size();
        if (c.typed) {
            // The key code is unknown because the character travels in the event's text, which is
            // how an é can arrive without a key of its own.
            QTest::sendKeyEvent(QTest::Click, editor->ValueField(), Qt::Key_unknown, c.entered, Qt::NoModifier);
        } else {
            Paste(editor->ValueField(), c.entered);
        }
        clock.Advance(50);
        EXPECT_EQ(editor->ValueField()->Text(), "12") << "refused whole";
        EXPECT_EQ(editor->ValueField()->SelectionStart(), 1);
        EXPECT_EQ(editor->Encoder()->Value(), before);
        ASSERT_EQ(dialogs->Messages().size(), told + 1);
        // Only the end of the message is compared: the rule's words come from CodeSetRefusal for
        // the chosen set, and the full stop is added here because the function's text lacks it.
        EXPECT_TRUE(
            dialogs->Messages().back().Message.endsWith(ZephralCode128::CodeSetRefusal(c.codeSet) + QLatin1Char('.')))
            << dialogs->Messages().back().Message.toStdString();
        // The neighbour the set carries draws.
        editor->ValueField()->SetText(QString());
        Paste(editor->ValueField(), c.valid);
        clock.Advance(50);
        EXPECT_EQ(editor->ValueField()->Text(), c.valid);
        EXPECT_EQ(editor->Encoder()->Value(), c.valid);
        EXPECT_EQ(editor->ErrorMessage(), "");
        // The count has not moved since the refusal, so the accepted paste was silent.
        EXPECT_EQ(dialogs->Messages().size(), told + 1);
    }
}

TEST_F(Code128EditorTest, AValueTheCodeSetCannotCarryIsNamedNotDrawnInPart)
{
    BarcodeCode128Win* editor = OpenCode128();
    // The starting value is one that Auto can carry, so the empty error message confirms a clean
    // start before the sets are changed.
    editor->ValueField()->SetText(QStringLiteral("Code128"));
    clock.Advance(50);
    EXPECT_EQ(editor->ErrorMessage(), "");
    struct Case {
        int codeSet;
        QString typed;
        // The text also picks the branch: a non-empty one expects a refused save, an empty one a
        // full round trip through files.
        const char* error; // empty when the set carries the value
    };
    // "123" is all digits and is still refused by Code Set C, because its digits go in pairs and
    // the 3 would be left over. "1234" makes two pairs and passes.
    for (const Case& c :
         {Case{3, "Code128", "Code Set C takes digits only, an even number of them."},
          Case{3, "123", "Code Set C takes digits only, an even number of them."},
          Case{1, "Code128",
               "Code Set A takes capital letters, digits, punctuation and control characters "
               "(codes 0 to 95)."},
          Case{2, QStringLiteral("a\tb"), "Code Set B takes letters, digits and punctuation (codes 32 to 127)."},
          Case{0, QStringLiteral("Stra\u00DFe"), "Code Set Auto takes ASCII characters only (codes 0 to 127)."},
          Case{3, "1234", ""}, Case{1, "CODE128", ""}, Case{2, "Code128", ""}}) {
        SCOPED_TRACE(c.typed.toStdString() + " in row " + std::to_string(c.codeSet));
        editor->ValueField()->SetText(c.typed);
        clock.Advance(50);
        // The set is changed after the text has been applied, and the message is read without
        // another wait, so the switch itself must renew the error.
        CodeSetMenu(editor)->SetSelectedRowIndex(c.codeSet);
        EXPECT_EQ(editor->ErrorMessage(), QString::fromLatin1(c.error));
        // This looks at the first character of the text, which is the terminating zero when no
        // error is expected.
        if (*c.error) {
            // Refused before any file dialog, with the preview's words.
            const std::size_t messages = dialogs->Messages().size();
            // Both counts are taken before the command: the number of file dialogs must stay the
            // same while the number of messages grows by one.
            const std::size_t asked = dialogs->FileDialogs().size();
            editor->RunMenuHandler(QStringLiteral("FileSaveAsPNG"));
            EXPECT_EQ(dialogs->FileDialogs().size(), asked) << "nothing is saved";
            ASSERT_EQ(dialogs->Messages().size(), messages + 1);
            EXPECT_EQ(dialogs->Messages().back().Message, QString::fromLatin1(c.error));
            continue;
        }
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("value.png"));
        ASSERT_FALSE(png.isEmpty());
        // The picture is read back by a decoder, so a character lost on the way to the bars is
        // noticed even if the encoder's value looks right.
        EXPECT_EQ(DecodePNG(png).text, c.typed) << "drawn whole";
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("value.eps"));
        ASSERT_FALSE(eps.isEmpty());
        // The EPS carries the settings, and opening it must rebuild the value and the panel's full
        // state, code set included.
        StandardEditorWindow* reopened = Reopen(eps);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->ValueField()->Text(), c.typed);
        EXPECT_EQ(EditorHarness::PanelState(*reopened), EditorHarness::PanelState(*editor));
        EXPECT_EQ(reopened->ErrorMessage(), "");
        reopened->close();
    }

    // Settings whose value came before a code set that cannot carry it open
    // with the value shown and the render tool's refusal, the set's rule, in
    // place of a symbol.
    BarcodeCode128Win* opened = OpenCode128(Settings("% Symbology: Code 128\n% Value: Code128\n% Code Set: C\n"));
    // The field shows all of "Code128", although Code Set C could draw only 12 from it. The
    // refusal is worded differently from the one above because it names the setting, "Value",
    // before giving the rule.
    EXPECT_EQ(opened->ValueField()->Text(), "Code128");
    EXPECT_EQ(opened->ErrorMessage().toStdString(),
              "The Code 128 encoder refuses \"Value\": Code Set C takes digits only, an even number of them.");
    const std::size_t asked = dialogs->FileDialogs().size();
    // The save is started through its menu handler and the dialog count is compared, since a
    // refusal must come before a file name is asked for.
    opened->RunMenuHandler(QStringLiteral("FileSaveAsEPS"));
    EXPECT_EQ(dialogs->FileDialogs().size(), asked) << "nothing is saved";
}

TEST_F(Code128EditorTest, TypingReachesTheEncoder50msAfterTheLastKeyAndThePreview100msLater)
{
    BarcodeCode128Win* editor = OpenCode128();
    const int renders = Renders(editor);
    // A key comes every 20 ms, six in all. If the first key's 50 ms were not restarted by the next
    // ones, a partial value would reach the encoder while typing goes on.
    for (const QChar c : QStringLiteral("ABC123")) {
        Type(editor->ValueField(), c);
        clock.Advance(20);
    }
    // The loop has already let 20 ms pass since the last key. With 29 more it is 49 ms and the
    // encoder is still empty; one more makes 50.
    clock.Advance(29);
    EXPECT_EQ(editor->Encoder()->Value(), "");
    clock.Advance(1);
    EXPECT_EQ(editor->Encoder()->Value(), "ABC123");
    // The preview's own 100 ms start when the encoder gets the value, so it is drawn 150 ms after
    // the last key.
    clock.Advance(99);
    EXPECT_EQ(Renders(editor), renders);
    clock.Advance(1);
    EXPECT_EQ(Renders(editor), renders + 1);
    // Six keys lead to a single new preview, and no further one follows later.
    clock.Advance(1000);
    EXPECT_EQ(Renders(editor), renders + 1);
}

TEST_F(Code128EditorTest, FactorRowsCaptionAndCustomSizes)
{
    BarcodeCode128Win* editor = OpenCode128();
    Platform::DesktopPopupMenu* factor = editor->FactorMenu();
    // Rows 0 to 60 climb from 100% to 400% in steps of 5%, and row 61 is Custom. A row's width is
    // 0.254 mm times its percentage: row 10 is 150%, which gives 0.381.
    ASSERT_EQ(factor->RowCount(), 62);
    EXPECT_EQ(factor->RowTextAt(0), "100%");
    EXPECT_EQ(factor->RowTextAt(60), "400%");
    EXPECT_EQ(factor->RowTextAt(61), "Custom");
    struct Row {
        int row;
        const char* field;
        double x;
    };
    // The field shows four decimals and no zero before the point, so 0.381 appears as .3810. Row 0
    // comes last to show that the way back to 100% works too.
    for (const Row& r : {Row{1, ".2667", 0.2667}, Row{10, ".3810", 0.381}, Row{59, "1.0033", 1.0033},
                         Row{60, "1.0160", 1.016}, Row{0, ".2540", 0.254}}) {
        factor->SetSelectedRowIndex(r.row);
        EXPECT_EQ(editor->FactorField()->Text(), r.field) << r.row;
        EXPECT_NEAR(editor->Encoder()->XDimension(), r.x, 1e-9) << r.row;
        EXPECT_EQ(editor->FactorTxt()->Text(), "Factor");
        EXPECT_EQ(ColorOf(editor->FactorField()), kBlack);
    }
    factor->SetSelectedRowIndex(10);
    // Custom starts from the width of the row chosen before it. The number is selected, so the
    // next key replaces it.
    factor->SetSelectedRowIndex(61);
    EXPECT_EQ(editor->FactorTxt()->Text(), "Narrowest Bar Width (0.25 - 1.016)");
    EXPECT_TRUE(editor->FactorField()->Enabled());
    EXPECT_EQ(editor->FactorField()->SelectedText(), ".3810");
    // Both bounds are included. One step outside, or an empty field, puts the encoder on 0.254
    // instead of the nearest bound, and the field turns red. No wait is needed: sizes are applied
    // at once, unlike the value.
    for (const SizeCase& c :
         {SizeCase{"0.25", 0.25, kBlack}, SizeCase{"1.016", 1.016, kBlack}, SizeCase{"0.2499", 0.254, kDarkRed},
          SizeCase{"1.0161", 0.254, kDarkRed}, SizeCase{"", 0.254, kDarkRed}}) {
        editor->FactorField()->SetText(c.text);
        EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), c.kept) << c.text;
        EXPECT_EQ(ColorOf(editor->FactorField()), c.colour) << c.text;
    }

    // The bar height's bounds do not follow the X-dimension.
    editor->BarHeightMenu()->SetSelectedRowIndex(1);
    // The two ends of the allowed width are tried, and the same five heights must give the same
    // results at both.
    for (const char* x : {"0.25", "1.016"}) {
        editor->FactorField()->SetText(x);
        // From 5 upwards a height is kept. 4.999 is refused, turns red and leaves 0, while 0 and
        // an empty field also leave 0 but count as valid and stay black.
        for (const SizeCase& c : {SizeCase{"4.999", 0, kDarkRed}, SizeCase{"5", 5, kBlack},
                                  SizeCase{"12.5", 12.5, kBlack}, SizeCase{"0", 0, kBlack}, SizeCase{"", 0, kBlack}}) {
            editor->BarHeightField()->SetText(c.text);
            EXPECT_DOUBLE_EQ(editor->Encoder()->BarHeight(), c.kept) << x << " " << c.text;
            EXPECT_EQ(ColorOf(editor->BarHeightField()), c.colour) << x << " " << c.text;
        }
    }
    // A refused height is left in the field on purpose, so that choosing Auto has a red colour to
    // clear.
    editor->BarHeightField()->SetText("4.999");
    editor->BarHeightMenu()->SetSelectedRowIndex(0);
    EXPECT_EQ(ColorOf(editor->BarHeightField()), kBlack);
    // Going from Custom back to a row overwrites the typed width: row 20 is 200%, so 0.508.
    factor->SetSelectedRowIndex(20);
    EXPECT_EQ(editor->FactorField()->Text(), ".5080");
    EXPECT_EQ(ColorOf(editor->FactorField()), kBlack);
}

TEST_F(Code128EditorTest, TheKeyboardOrderEndsAtTheCodeSet)
{
    BarcodeCode128Win* editor = OpenCode128();
    // The last row opens the field beside each menu. A field that is still disabled would be
    // passed over by the walk below and the order would not match.
    for (Platform::DesktopPopupMenu* menu : {editor->ResolutionMenu(), editor->FactorMenu(), editor->BarHeightMenu()}) {
        menu->SetSelectedRowIndex(menu->LastRowIndex());
    }
    const auto widget = [&](const char* name) {
        return Platform::AsControl(editor->ControlObject(QString::fromLatin1(name)))->Widget();
    };
    // Qt's focus chain is a ring that also holds widgets Tab does not stop at, so hidden, disabled
    // and non-Tab ones are skipped. The comparison with the starting widget ends the loop when
    // there is no other stop.
    const auto nextStop = [](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while (next != from && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled())) {
            next = next->nextInFocusChain();
        }
        return next;
    };
    const char* order[] = {"ValueField",  "ResolutionMenu", "ResolutionField", "FactorMenu",
                           "FactorField", "BarHeightMenu",  "BarHeightField",  "CodeSetMenu"};
    // Starting at 1 lets each entry be compared with the one before it, which makes seven pairs
    // out of eight names.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        EXPECT_EQ(nextStop(widget(order[i - 1])), widget(order[i])) << order[i - 1] << " -> " << order[i];
    }
}

TEST_F(Code128EditorTest, LoadingShowsWhatTheEncoderKept)
{
    struct Case {
        QByteArray lines;
        const char* state; // the panel below the value field
    };
    const char* value = "ValueField=AB1\n";
    // A number that matches a row selects that row, any other selects Custom: 0.2667 is 105%, but
    // 0.3 lies between 115% (0.2921) and 120% (0.3048). A resolution of 0 is shown as 300 dpi, and
    // one that is not given as 200.
    for (const Case& c : {
             Case{"% Output DPI: 600\n", "CodeSetMenu=Auto\nResolutionMenu=600 dpi\nResolutionField= "
                                         "(off)\nFactorMenu=100%\nFactorField=.2540 (off)\nBarHeightMenu=Auto\n"
                                         "BarHeightField= (off)"},
             Case{"% Output DPI: 450\n% X-Dimension: 0.2667 mm\n",
                  "CodeSetMenu=Auto\nResolutionMenu=Custom\nResolutionField=450\nFactorMenu=105%\n"
                  "FactorField=.2667 (off)\nBarHeightMenu=Auto\nBarHeightField= (off)"},
             Case{"% Output DPI: 0\n% X-Dimension: 1.016 mm\n% Code Set: C\n",
                  "CodeSetMenu=C\nResolutionMenu=300 dpi\nResolutionField= (off)\nFactorMenu=400%\n"
                  "FactorField=1.0160 (off)\nBarHeightMenu=Auto\nBarHeightField= (off)"},
             Case{"% X-Dimension: 0.3 mm\n% Bar Height: 12.7 mm\n% Code Set: B\n",
                  "CodeSetMenu=B\nResolutionMenu=Custom\nResolutionField=200\nFactorMenu=Custom\n"
                  "FactorField=.3000\nBarHeightMenu=Custom\nBarHeightField=12.700"},
             // A code set the tool refuses is shown as written, marked, and so is the bar height it
             // refuses too (below 5 mm), in the custom field.
             Case{"% X-Dimension: 0.25 mm\n% Bar Height: 4 mm\n% Code Set: X\n",
                  "CodeSetMenu=X (refused)\nResolutionMenu=Custom\nResolutionField=200\nFactorMenu=Custom\n"
                  "FactorField=.2500\nBarHeightMenu=Custom\nBarHeightField=4 mm"},
         }) {
        SCOPED_TRACE(c.lines.toStdString());
        // The value first: a code set given later does not filter what was read.
        BarcodeCode128Win* editor = OpenCode128(Settings("% Symbology: Code 128\n% Value: AB1\n" + c.lines));
        // The value line is the same for all cases, so it is put in front here and the table holds
        // only what differs.
        EXPECT_EQ(Panel(*editor), std::string(value) + c.state);
        editor->close();
    }
    // Given settings win over the stored defaults.
    Preferences::SetCode128_Settings(Settings("% Symbology: Code 128\n% Value: stored\n"));
    // The stored value differs from the given one, so the field tells which of the two was used.
    BarcodeCode128Win* given = OpenCode128(Settings("% Symbology: Code 128\n% Value: given\n"));
    EXPECT_EQ(given->ValueField()->Text(), "given");
}

TEST_F(Code128EditorTest, ClosingStoresTheSettingsAndResetGoesBackToTheLayout)
{
    BarcodeCode128Win* first = OpenCode128();
    CodeSetMenu(first)->SetSelectedRowIndex(2);
    first->ResolutionMenu()->SetSelectedRowIndex(2);
    first->FactorMenu()->SetSelectedRowIndex(10);
    // The clock is not advanced after typing, so the value is still waiting when the window
    // closes.
    Type(first->ValueField(), QStringLiteral("Tessaly 7"));
    first->close(); // the pending value is applied first
    const auto stored = Preferences::Code128_Settings();
    EXPECT_EQ(stored->Value("Value"), "Tessaly 7");
    // The code set is stored by its letter, not by its row number 2.
    EXPECT_EQ(stored->Value("Code Set"), "B");
    EXPECT_EQ(stored->Value("Output DPI"), "1200");

    // No settings are passed, so what the panel shows can come only from those stored by the first
    // window.
    BarcodeCode128Win* second = OpenCode128();
    const std::string reopened = Panel(*second);
    EXPECT_EQ(reopened, "ValueField=Tessaly 7\nCodeSetMenu=B\nResolutionMenu=1200 dpi\n"
                        "ResolutionField= (off)\nFactorMenu=150%\nFactorField=.3810 (off)\nBarHeightMenu=Auto\n"
                        "BarHeightField= (off)");
    // Holding the old layer keeps it alive through the reset, so a new layer cannot happen to get
    // the same address and look unchanged.
    const std::shared_ptr<ArtisticLayer> layer = second->GetFinishing();
    EXPECT_FALSE(second->RunMenuHandler(QStringLiteral("EditResetSettings")));
    EXPECT_NE(second->GetFinishing(), layer);
    // Reset does not return to the state of a first opening: the resolution becomes 600 dpi, where
    // a fresh editor shows Custom with 200.
    EXPECT_EQ(Panel(*second), "ValueField=\nCodeSetMenu=Auto\nResolutionMenu=600 dpi\n"
                              "ResolutionField= (off)\nFactorMenu=100%\nFactorField=.2540 (off)\nBarHeightMenu=Auto\n"
                              "BarHeightField= (off)");
    EXPECT_EQ(second->Encoder()->Value(), "");
    EXPECT_EQ(second->Encoder()->CodeSet(), 0);
    EXPECT_EQ(second->Encoder()->DPI(), 600);
    EXPECT_EQ(Preferences::Code128_Settings()->Value("Value"), "Tessaly 7") << "Reset stores nothing";
}

TEST_F(Code128EditorTest, FilesKeepATabNameNoControlCharactersAndThePNGReads)
{
    BarcodeCode128Win* editor = OpenCode128();
    // The text is T, a, b, a tab, "here" and the control character 1. Auto carries all of it, so
    // the paste is accepted whole.
    Paste(editor->ValueField(), QStringLiteral("Tab\there\x01"));
    clock.Advance(50);
    EXPECT_EQ(editor->Encoder()->Value(), QStringLiteral("Tab\there\x01"));
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("code128.eps"));
    ASSERT_FALSE(eps.isEmpty());
    // The proposed name is made from the value, while the value itself keeps both control
    // characters, as the reopened file shows below.
    EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, "Tabhere.eps") << "control characters left out";
    StandardEditorWindow* reopened = Reopen(eps);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->PanelDescription().windowClass, "BarcodeCode128Win");
    EXPECT_EQ(reopened->ValueField()->Text(), QStringLiteral("Tab\there\x01"));
    // Comparing the complete panel states also catches a setting other than the value that is lost
    // in the file.
    EXPECT_EQ(EditorHarness::PanelState(*reopened), EditorHarness::PanelState(*editor));

    editor->ValueField()->SetText(QStringLiteral("Abc123"));
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("code128.png"));
    ASSERT_FALSE(png.isEmpty());
    // No time passes between setting the new text and saving, so a save that used the encoder's
    // old value would decode to the earlier text.
    const TestSupport::Decoded read = DecodePNG(png);
    EXPECT_EQ(read.format, "Code128");
    EXPECT_EQ(read.text, "Abc123") << "the pending value is applied before saving";
}

TEST_F(Code128EditorTest, ACustomResolutionLeftEmptySavesNoPictureWithOneMessage)
{
    BarcodeCode128Win* editor = OpenCode128();
    editor->ValueField()->SetText(QStringLiteral("Abc123"));
    editor->ResolutionField()->SetText(QString());
    // Emptying the field does not move the menu to another row: the resolution stays Custom and
    // the encoder is left with 0, which cannot give a picture.
    ASSERT_EQ(editor->ResolutionMenu()->SelectedRowText(), "Custom");
    EXPECT_EQ(editor->Encoder()->DPI(), 0);
    const std::size_t before = dialogs->Messages().size();
    EXPECT_TRUE(Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("none.png")).isEmpty());
    ASSERT_EQ(dialogs->Messages().size(), before + 1);
    EXPECT_TRUE(dialogs->Messages().back().Message.startsWith("Cannot save file"));
    // Besides the single message, the failed save must not leave an empty or partial file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.png"))));
}

TEST_F(Code128EditorTest, BatchRowsTheChosenCodeSetCannotCarryFailAndTheValueComesBack)
{
    BarcodeCode128Win* editor = OpenCode128();
    editor->ValueField()->SetText(QStringLiteral("Own"));
    clock.Advance(50);
    struct Case {
        int codeSet;
        QString row;
        // This is compared with the "Value" line of the settings the writer received, or with the
        // reason given for a refused row.
        QString written; // or, for a row that fails, its reason
        bool refused = false;
    };
    // A batch row is not trimmed as a value in the editor is: "12345" in Code Set C fails instead
    // of being written as 1234. The literal with \x01 is split before its c because c is a hex
    // digit and would be read as part of the escape.
    for (const Case& c :
         {Case{3, "123456", "123456"}, Case{3, "12345", "Code Set C takes digits only, an even number of them.", true},
          Case{3, "12a4", "Code Set C takes digits only, an even number of them.", true}, Case{2, "a b-c", "a b-c"},
          Case{2,
               QStringLiteral("a\tb\x01"
                              "c"),
               "Code Set B takes letters, digits and punctuation (codes 32 to 127).", true},
          Case{0, QStringLiteral("a\tb"), QStringLiteral("a\tb")},
          Case{0, QStringLiteral("caf\u00E9"), "Code Set Auto takes ASCII characters only (codes 0 to 127).", true},
          Case{1, QStringLiteral("ABC\t1"), QStringLiteral("ABC\t1")},
          Case{1, "abc1",
               "Code Set A takes capital letters, digits, punctuation and control characters (codes 0 to 95).",
               true}}) {
        SCOPED_TRACE(c.row.toStdString());
        CodeSetMenu(editor)->SetSelectedRowIndex(c.codeSet);
        // This is read after the set is chosen, since "Own" is filtered too: set A leaves O and
        // set C leaves nothing, so a comparison with "Own" itself would fail there.
        const QString own = editor->Encoder()->Value();
        EditorBatch::Entry entry;
        entry.Barcode = c.row;
        if (c.refused) {
            ExpectRowRefused(editor, entry, c.written);
            EXPECT_EQ(editor->Encoder()->Value(), own) << "the editor's value is back";
            EXPECT_EQ(editor->ValueField()->Text(), "Own");
            continue;
        }
        ASSERT_TRUE(BatchRow(editor, entry));
        // The next line takes the last written entry, which needs a list that is not empty.
        ASSERT_FALSE(Writer(editor)->written.empty());
        EXPECT_EQ(Writer(editor)->written.back()->Value("Value"), c.written);
        EXPECT_EQ(editor->Encoder()->Value(), own) << "the editor's value is back";
        EXPECT_EQ(editor->ValueField()->Text(), "Own");
    }
    Writer(editor)->fail = true;
    // Auto carries "fails" whole, so the row can fail only because the writer was told to, and the
    // editor's value must be restored on that path as well.
    CodeSetMenu(editor)->SetSelectedRowIndex(0);
    EditorBatch::Entry entry;
    entry.Barcode = QStringLiteral("fails");
    EXPECT_FALSE(BatchRow(editor, entry));
    EXPECT_EQ(editor->Encoder()->Value(), "Own") << "also after a failed row";
}

} // namespace
