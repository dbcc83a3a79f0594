// The Code 93 editor on the harness: its first opening, the character sets'
// filters through the real field and the menu that applies at once, the
// keyboard order, a lower-case value saved and re-opened (the PNG read by
// zxing-cpp), storing and Reset. Loading and batch rows: FullAsciiEditorsTest.
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editors/code128/BarcodeCode93Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/code128/ZephralCode93.h"

namespace {

class Code93EditorTest : public EditorHarness::Harness {
protected:
    // Without settings the window starts from what the last close stored, which is how the closing
    // test reads the first window's values back in a second one. The cast gives null when the
    // window opened is of another class, and the first test asserts on that before it uses the
    // pointer.
    BarcodeCode93Win* OpenCode93(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return dynamic_cast<BarcodeCode93Win*>(Open(EditorPanel::RecordOf<BarcodeCode93Win>(), std::move(settings)));
    }
    // It takes the base window because Reopen hands back a StandardEditorWindow, so the menu of a
    // reopened file is found in the same way as that of a fresh editor.
    static Platform::DesktopPopupMenu* CharsetMenu(StandardEditorWindow* editor)
    {
        return editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("CharsetMenu"));
    }
    // The panel's controls, without the preview's own unnamed scene menu.
    static std::string Panel(const StandardEditorWindow& editor)
    {
        QStringList lines = EditorHarness::PanelState(editor).split(QLatin1Char('\n'));
        // A state line reads name=value, so a control without a name gives a line that begins with
        // the equals sign.
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1Char('=')); });
        return lines.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(Code93EditorTest, FirstOpenWithAnEmptyStoreShowsTheFreshEncoder)
{
    BarcodeCode93Win* editor = OpenCode93();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Title(), "Code 93");
    EXPECT_EQ(editor->Width(), 900);
    EXPECT_EQ(editor->Height(), 500);
    EXPECT_EQ(editor->MinimumWidth(), 690);
    EXPECT_EQ(editor->MinimumHeight(), 272);
    EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacAdvancedVantrel");
    // The (off) mark stands on the fields whose menu holds a ready choice (100%, Auto). The
    // resolution menu says Custom, so its field carries no mark and shows the 200 in use.
    EXPECT_EQ(Panel(*editor), "ValueField=\n"
                              "CharsetMenu=Normal\n"
                              "ResolutionMenu=Custom\n"
                              "ResolutionField=200\n"
                              "FactorMenu=100%\n"
                              "FactorField=.2540 (off)\n"
                              "BarHeightMenu=Auto\n"
                              "BarHeightField= (off)");
    EXPECT_EQ(editor->ValueField()->Hint(), "Code 93 Value");
    EXPECT_EQ(editor->ValueField()->Left(), 135);
    EXPECT_EQ(editor->ValueField()->Width(), 150);
    ASSERT_EQ(CharsetMenu(editor)->RowCount(), 2);
    EXPECT_EQ(CharsetMenu(editor)->RowTextAt(0), "Normal");
    EXPECT_EQ(CharsetMenu(editor)->RowTextAt(1), "Full ASCII");
    // The label indexes have a gap: 2 belongs to no label here, and the lookup after the loop must
    // give null for it.
    const std::pair<int, const char*> captions[] = {
        {0, "Content"}, {1, "Output Device Resolution"}, {3, "Bar Height"}, {4, "Character Set"}};
    for (const auto& [index, text] : captions) {
        auto* label = editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), index);
        ASSERT_NE(label, nullptr) << index;
        EXPECT_EQ(label->Text(), text);
    }
    EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), 2), nullptr);
    auto* preview = editor->Control<Platform::DesktopControl>(QStringLiteral("Preview"));
    ASSERT_NE(preview, nullptr);
    // The preview fills the rest of the window: 305 from the left plus 595 wide is the 900 of the
    // window.
    EXPECT_EQ(preview->Left(), 305);
    EXPECT_EQ(preview->Width(), 595);
    EXPECT_EQ(editor->Encoder()->DPI(), 200);
    EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), 0.254);
    EXPECT_EQ(editor->Encoder()->Value(), "");
    EXPECT_EQ(Renders(editor), 1) << "the first preview at once";
    // A full second on the test's clock shows that opening leaves no delayed second render
    // waiting.
    clock.Advance(1000);
    EXPECT_EQ(Renders(editor), 1);
}

TEST_F(Code93EditorTest, TheCharacterSetRefusesWhatItDropsAndUpperCasesUnderNormal)
{
    BarcodeCode93Win* editor = OpenCode93();
    // One text is tried under both sets because the outcome differs. Typed under Normal, "ab_c#d"
    // loses only the two refused keys and gives "ABCD". Pasted, "a\tb" is refused whole under
    // Normal, not reduced to "AB", while Full ASCII takes it with its tab.
    struct Case {
        QString typed;
        int charset;   // 0 Normal, 1 Full ASCII
        QString field; // what the field keeps and shows as drawn: a key or paste the set drops is refused
        QString encoded;
    };
    for (const Case& c :
         {Case{"code-93 test", 0, "CODE-93 TEST", "CODE-93 TEST"},
          Case{"code-93 test", 1, "code-93 test", "code-93 test"}, Case{QStringLiteral("50\u20AC off"), 0, "", ""},
          Case{QStringLiteral("50\u20AC off"), 1, "", ""}, Case{"ab_c#d", 0, "ABCD", "ABCD"},
          Case{"ab_c#d", 1, "ab_c#d", "ab_c#d"}, Case{QStringLiteral("stra\u00DFe"), 0, "", ""},
          Case{QStringLiteral("a\tb"), 1, QStringLiteral("a\tb"), QStringLiteral("a\tb")},
          Case{QStringLiteral("a\tb"), 0, "", ""}}) {
        SCOPED_TRACE(c.typed.toStdString() + " in row " + std::to_string(c.charset));
        // The set is chosen before the text goes in, because the field filters and upper-cases as
        // the text arrives. Emptying the field next removes the previous case's text; where the
        // new text is refused, the empty encoder value shows that the emptying itself got through.
        CharsetMenu(editor)->SetSelectedRowIndex(c.charset);
        editor->ValueField()->SetText(QString());
        // Characters 32 to 126 are sent as key strokes. A text holding any other, such as the tab
        // or the euro sign, goes in by the clipboard as a whole.
        const bool keyable = std::all_of(c.typed.begin(), c.typed.end(),
                                         [](QChar ch) { return ch.unicode() > 31 && ch.unicode() < 127; });
        if (keyable) {
            Type(editor->ValueField(), c.typed);
        } else {
            Paste(editor->ValueField(), c.typed);
        }
        clock.Advance(50);
        EXPECT_EQ(editor->ValueField()->Text(), c.field) << "the field keeps what the set carries";
        EXPECT_EQ(editor->Encoder()->Value(), c.encoded);
    }

    // Under Normal the value reaches the encoder once, 50 ms after the last key.
    CharsetMenu(editor)->SetSelectedRowIndex(0);
    editor->ValueField()->SetText(QString());
    clock.Advance(50);
    // Twelve keys at 20 ms each take 240 ms, so a wait that did not start again with each key
    // would have ended long before. After the last key 20 + 29 = 49 ms leave the encoder empty,
    // and one more makes the 50.
    for (const QChar ch : QStringLiteral("code-93 test")) {
        Type(editor->ValueField(), ch);
        clock.Advance(20);
    }
    clock.Advance(29);
    EXPECT_EQ(editor->Encoder()->Value(), "");
    clock.Advance(1);
    EXPECT_EQ(editor->Encoder()->Value(), "CODE-93 TEST");
    EXPECT_EQ(editor->ValueField()->Text(), "CODE-93 TEST") << "the field shows what the symbol draws";
    ExpectOneRenderLater(editor);

    // A switch of character set applies at once, and the preview follows 100 ms later.
    CharsetMenu(editor)->SetSelectedRowIndex(1);
    // Read before the clock moves, so the switch cannot have waited for the timer. The capitals
    // stay under Full ASCII: the lower-case letters were replaced in the field when they were
    // typed.
    EXPECT_EQ(editor->Encoder()->Value(), "CODE-93 TEST");
    ExpectOneRenderLater(editor);
    CharsetMenu(editor)->SetSelectedRowIndex(0);
    EXPECT_EQ(editor->Encoder()->Value(), "CODE-93 TEST");

    // The sixty-first character is refused; under Normal the letters show upper-cased.
    editor->ValueField()->SetText(QString());
    Type(editor->ValueField(), QString(61, QLatin1Char('x')));
    EXPECT_EQ(editor->ValueField()->Text(), QString(60, QLatin1Char('X')));
}

TEST_F(Code93EditorTest, TheKeyboardOrderEndsAtTheCharacterSet)
{
    BarcodeCode93Win* editor = OpenCode93();
    // The panel state lists CharsetMenu second, right after the value, but the keyboard reaches it
    // last.
    EditorHarness::ExpectKeyboardOrder(*editor, {"ValueField", "ResolutionMenu", "ResolutionField", "FactorMenu",
                                                 "FactorField", "BarHeightMenu", "BarHeightField", "CharsetMenu"});
}

TEST_F(Code93EditorTest, ALowerCaseValueSurvivesSavingAndReopening)
{
    BarcodeCode93Win* editor = OpenCode93();
    // Full ASCII has to come first, since Normal would turn the typed letters into capitals. The
    // save follows with no clock step, so it must apply the pending value itself, and the
    // suggested name "abc.eps" shows that it did.
    CharsetMenu(editor)->SetSelectedRowIndex(1);
    Type(editor->ValueField(), QStringLiteral("abc"));
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("code93.eps"));
    ASSERT_FALSE(eps.isEmpty());
    EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, "abc.eps");
    // The first round reopens the file of the fresh editor and saves over it; the second opens
    // what a reopened editor wrote, so a loss that shows only after a second pass is caught too.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        StandardEditorWindow* reopened = Reopen(eps);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->PanelDescription().windowClass, "BarcodeCode93Win");
        EXPECT_EQ(CharsetMenu(reopened)->SelectedRowText(), "Full ASCII");
        clock.Advance(50);
        const QString png = Save(reopened, QStringLiteral("FileSaveAsPNG"), QStringLiteral("reopened.png"));
        const TestSupport::Decoded read = DecodePNG(png);
        EXPECT_EQ(read.format, "Code93");
        EXPECT_EQ(read.text, "abc");
        EXPECT_EQ(Save(reopened, QStringLiteral("FileSaveAsEPS"), QStringLiteral("code93.eps")), eps);
        reopened->close();
    }
}

TEST_F(Code93EditorTest, ClosingStoresTheSettingsAndResetGoesBackToTheLayout)
{
    BarcodeCode93Win* first = OpenCode93();
    CharsetMenu(first)->SetSelectedRowIndex(1);
    // Row 2 is 1200 dpi and row 10 is 150%, which the second window shows as .3810, that is 1.5
    // times .2540.
    first->ResolutionMenu()->SetSelectedRowIndex(2);
    first->FactorMenu()->SetSelectedRowIndex(10);
    Type(first->ValueField(), QStringLiteral("Tessaly 93"));
    first->close(); // the pending value is applied first
    EXPECT_EQ(Preferences::Code93_Settings()->Value("Value"), "Tessaly 93");
    EXPECT_EQ(Preferences::Code93_Settings()->Value("Output DPI"), "1200");

    BarcodeCode93Win* second = OpenCode93();
    EXPECT_EQ(Panel(*second), "ValueField=Tessaly 93\nCharsetMenu=Full ASCII\nResolutionMenu=1200 dpi\n"
                              "ResolutionField= (off)\nFactorMenu=150%\nFactorField=.3810 (off)\nBarHeightMenu=Auto\n"
                              "BarHeightField= (off)");
    // The shared pointer keeps the old layer alive through Reset. Were it freed, the new layer
    // could land at the same address and the comparison would fail by chance.
    const std::shared_ptr<ArtisticLayer> layer = second->GetFinishing();
    EXPECT_FALSE(second->RunMenuHandler(QStringLiteral("EditResetSettings")));
    EXPECT_NE(second->GetFinishing(), layer);
    // Reset gives 600 dpi from the menu, not the Custom 200 that a first opening with an empty
    // store shows.
    EXPECT_EQ(Panel(*second), "ValueField=\nCharsetMenu=Normal\nResolutionMenu=600 dpi\n"
                              "ResolutionField= (off)\nFactorMenu=100%\nFactorField=.2540 (off)\nBarHeightMenu=Auto\n"
                              "BarHeightField= (off)");
    EXPECT_EQ(second->Encoder()->Value(), "");
    EXPECT_EQ(second->Encoder()->DPI(), 600);
    EXPECT_EQ(Preferences::Code93_Settings()->Value("Value"), "Tessaly 93") << "Reset stores nothing";
}

} // namespace
