// The BIPAD editor on the harness: vendor ID, BIPAD number and issue to the
// encoder's value and add-on, the BIPAD mark on every apply, the file name,
// its toolbar without a batch button, and its files (the PNG read by
// zxing-cpp). Check digits are GS1 arithmetic done by hand.
#include "UPCAFamilySupport.h"

#include "editor/EditorToolbar.h"
#include "editors/eanupc/BarcodeBIPADWin.h"
#include "platform/forms/DesktopLabel.h"
#include "settings/Preferences.h"

#include <QFile>
#include <QTest>

using namespace UPCAFamilyTests;

namespace {

// The editor works on a UPC-A encoder: its settings say "Symbology: UPC-A", and the line "BIPAD:
// Yes" is what sets them apart from those of a plain UPC-A symbol.
class BIPADEditorTest : public UPCAFamilyTest {
protected:
    // The record names the editor directly, so a settings list without the BIPAD mark opens here
    // too; the Reset test uses that to see the mark put in.
    StandardEditorWindow* OpenBIPAD(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return Open(EditorPanel::RecordOf<BarcodeBIPADWin>(), std::move(settings));
    }
    // Control gives null for a name the panel lacks, as the check for LabelTxt shows, and the
    // callers use the result unchecked, so the name has to be one of the three fields.
    static Platform::DesktopTextField* FieldOf(StandardEditorWindow* editor, const char* name)
    {
        return editor->Control<Platform::DesktopTextField>(QString::fromLatin1(name));
    }
};

TEST_F(BIPADEditorTest, TheThreeFieldsGiveTheValueTheAddOnAndTheName)
{
    StandardEditorWindow* editor = OpenBIPAD();
    EXPECT_EQ(editor->Title(), "BIPAD");
    ASSERT_NE(editor->Toolbar(), nullptr);
    EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacAdvanced") << "an Advanced sheet, no batch";
    struct Caption {
        const char* name;
        const char* text;
        const char* field;
        const char* hint;
    };
    for (const Caption& c : {Caption{"StaticText1", "Vendor ID", "VendorField", "Vendor ID"},
                             Caption{"StaticText2", "BIPAD", "BipadField", "BIPAD"},
                             Caption{"StaticText3", "Issue", "IssueField", "Issue"}}) {
        auto* label = editor->Control<Platform::DesktopLabel>(QString::fromLatin1(c.name));
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->Text(), c.text);
        EXPECT_EQ(FieldOf(editor, c.field)->Hint(), c.hint);
        EXPECT_EQ(label->Left(), FieldOf(editor, c.field)->Left()) << "each caption stands over its field";
    }
    EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), 0), nullptr) << "no Content caption";

    // The expected value is twelve digits: vendor ID and BIPAD number, the gap filled with zeros
    // on the right, then the check digit. "123" alone gives 12300000000 and check 6. An issue of
    // one digit makes no add-on and is left out of the file name, which is the value followed by
    // the add-on.
    struct Case {
        const char* vendor;
        const char* bipad;
        const char* issue;
        const char* value;
        const char* addOn;
        const char* name;
    };
    // 012345 67890 weighs 85 (check 5); 123 weighs 14 (check 6); 00000000000 weighs 0.
    for (const Case& c : {Case{"012345", "67890", "05", "012345678905", "05", "01234567890505"},
                          Case{"123", "", "7", "123000000006", "", "123000000006"},
                          Case{"", "", "", "000000000000", "", "000000000000"},
                          // The issue takes two digits: more typed are not taken, so the field shows what is drawn.
                          Case{"012345", "67890", "123", "012345678905", "12", "01234567890512"},
                          Case{"012345", "67890", "12345", "012345678905", "12", "01234567890512"}}) {
        SCOPED_TRACE(std::string(c.vendor) + "/" + c.bipad + "/" + c.issue);
        // The cases share one editor, so all three fields are retyped each time, the empty ones
        // too; a field left alone would carry its text into the next case.
        Retype(FieldOf(editor, "VendorField"), QString::fromLatin1(c.vendor));
        Retype(FieldOf(editor, "BipadField"), QString::fromLatin1(c.bipad));
        Retype(FieldOf(editor, "IssueField"), QString::fromLatin1(c.issue));
        EXPECT_EQ(Upc(editor)->Value(), c.value);
        // The field itself stops at two digits, so "123" and "12345" both leave "12".
        EXPECT_EQ(FieldOf(editor, "IssueField")->Text(), QString::fromLatin1(c.issue).left(2));
        EXPECT_EQ(Upc(editor)->AddOn(), c.addOn);
        EXPECT_EQ(editor->GetSuggestedFileName(), c.name);
        // Read back in each case, as an apply that lost the mark would turn the settings into
        // those of a plain UPC-A symbol.
        EXPECT_EQ(Written(editor, QStringLiteral("BIPAD")), "Yes");
    }
    // Typing is judged key by key: the first six digits go in, the 7 is over the limit and the
    // letter is refused.
    Retype(FieldOf(editor, "VendorField"), QStringLiteral("1234567a"));
    EXPECT_EQ(FieldOf(editor, "VendorField")->Text(), "123456") << "six digits, no letters";
    // Emptied first, so that the empty text after the paste shows that nothing of it was taken.
    FieldOf(editor, "VendorField")->SetText(QString());
    // A paste is taken whole or not at all. Dropping the hyphen and the space would have left
    // 012345, a vendor ID the user did not write.
    Paste(FieldOf(editor, "VendorField"), QStringLiteral("01-23 45"));
    EXPECT_EQ(FieldOf(editor, "VendorField")->Text(), "") << "never filtered into another number";
    // White space around the number is no part of it and is trimmed, so this paste goes in.
    Paste(FieldOf(editor, "VendorField"), QStringLiteral(" 012345\n"));
    EXPECT_EQ(FieldOf(editor, "VendorField")->Text(), "012345");
}

TEST_F(BIPADEditorTest, LoadingSplitsTheValueAndKeepsAFiveDigitAddOn)
{
    struct Case {
        QByteArray lines;
        const char* vendor;
        const char* bipad;
        const char* issue;
        const char* addOn; // after the first apply
    };
    // The split is by position: 012345678905 gives 012345, then 67890, and the last digit is the
    // check digit, shown in no field. Eleven digits without a check digit split the same way, and
    // so do twelve ending in 0, where the first eleven weigh 85 and would give 5. A five-digit
    // add-on is kept, though typing takes two digits.
    for (const Case& c : {Case{"% Value: 012345678905\n% Add-On: 05\n", "012345", "67890", "05", "05"},
                          Case{"% Value: 01234567890\n", "012345", "67890", "", ""},
                          Case{"% Value: 012345678900\n% Add-On: 12345\n", "012345", "67890", "12345", "12345"},
                          // Refused: the value is shown in no part, the add-on as written.
                          Case{"% Value: 12345\n% Add-On: 123\n", "", "", "123", ""}}) {
        SCOPED_TRACE(c.lines.toStdString());
        StandardEditorWindow* editor = OpenBIPAD(Settings("% Symbology: UPC-A\n% BIPAD: Yes\n" + c.lines));
        EXPECT_EQ(FieldOf(editor, "VendorField")->Text(), c.vendor);
        EXPECT_EQ(FieldOf(editor, "BipadField")->Text(), c.bipad);
        EXPECT_EQ(FieldOf(editor, "IssueField")->Text(), c.issue);
        // The fields are read before this step and so show the loading alone; the clock then lets
        // the first apply run, which decides the add-on.
        clock.Advance(50);
        EXPECT_EQ(Upc(editor)->AddOn(), c.addOn);
        editor->close();
    }
}

// A loaded five-digit issue stands whole in the field; cut short by the user
// it draws no add-on and is refused, in the words of the field's own limit
// (a fifth digit typed back is refused by that limit), until two digits are
// left, from when the field takes two again.
TEST_F(BIPADEditorTest, ALoadedFiveDigitIssueCutShortIsRefusedUntilTwoAreLeft)
{
    StandardEditorWindow* editor =
        OpenBIPAD(Settings("% Symbology: UPC-A\n% BIPAD: Yes\n% Value: 012345678905\n% Add-On: 12345\n"));
    Platform::DesktopTextField* issue = FieldOf(editor, "IssueField");
    clock.Advance(50);
    ASSERT_EQ(issue->Text(), "12345");
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
    // The limit is asked of the field instead of written here, so the test ties the editor's
    // message to the limit the field really applies.
    const int takes = issue->MaximumCharactersAllowed();
    ASSERT_GT(takes, 0);
    // arg() fills the lowest-numbered marker that is left: %1 is filled here, %2 and %3 in each
    // case below.
    const QString refusal = QStringLiteral("The issue takes %1 digits: \"%2\" has %3 digits.").arg(takes);
    struct Case {
        const char* left;
        const char* addOn;
        bool refused;
    };
    // The cases build on each other, one Backspace apiece: 12345, 1234, 123, 12. Their order is
    // fixed, and a step must leave the field as it found it apart from that one digit.
    for (const Case& c : {Case{"1234", "", true}, Case{"123", "", true}, Case{"12", "12", false}}) {
        SCOPED_TRACE(c.left);
        issue->setFocus();
        // Backspace takes the digit before the cursor, so the cursor has to stand at the end for
        // the last one to go.
        issue->setCursorPosition(static_cast<int>(issue->Text().size()));
        QTest::keyClick(issue, Qt::Key_Backspace);
        clock.Advance(50);
        EXPECT_EQ(issue->Text(), c.left);
        EXPECT_EQ(Upc(editor)->AddOn(), c.addOn);
        const QString left = QString::fromLatin1(c.left);
        EXPECT_EQ(editor->ErrorMessage().toStdString(),
                  c.refused ? refusal.arg(left).arg(left.size()).toStdString() : std::string());
        // With two digits left there is no refusal to compare; typing a third digit in that state
        // is tried after the loop.
        if (!c.refused) continue;
        // A digit typed back: the field refuses it by the limit the words name.
        const std::size_t told = dialogs->Messages().size();
        issue->setCursorPosition(static_cast<int>(issue->Text().size()));
        Type(issue, QStringLiteral("9"));
        clock.Advance(50);
        EXPECT_EQ(issue->Text(), c.left);
        // Exactly one new message, and asserted, because back() below needs a list that is not
        // empty.
        ASSERT_EQ(dialogs->Messages().size(), told + 1);
        // The two parts are joined so that the check does not depend on which of them names the
        // limit.
        const QString toldWords = dialogs->Messages().back().Message + dialogs->Messages().back().Explanation;
        EXPECT_TRUE(toldWords.contains(QStringLiteral("holds at most %1.").arg(takes))) << toldWords.toStdString();
        EXPECT_EQ(editor->ErrorMessage().toStdString(), refusal.arg(left).arg(left.size()).toStdString());
    }
    Type(issue, QStringLiteral("3"));
    clock.Advance(50);
    EXPECT_EQ(issue->Text(), "12") << "two digits again";
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("bipad.png"));
    ASSERT_FALSE(png.isEmpty());
    // zxing-cpp gives the add-on after the twelve digits, set off by a space, so this shows that
    // two bars' worth of digits were drawn and not five.
    EXPECT_EQ(DecodePNG(png).text, "012345678905 12");
}

// A document's text under the bars, which no control of the editor shows,
// is saved as written through a change of another field, and the tool draws
// what was saved as it draws the document so changed; a new value is printed
// as its digits, and the saved file draws again.
TEST_F(BIPADEditorTest, TheTextUnderTheBarsIsKeptAsWrittenUntilTheValueChanges)
{
    // The hyphens make the stored text differ from the plain digits of the value; without them a
    // text rebuilt from the value would look the same as one that was kept.
    const QByteArray lines = "% Symbology: UPC-A\n% BIPAD: Yes\n% Output DPI: 300\n% Value: 012345678905\n"
                             "% Display Value: 0-12345-67890-5\n% Text Under Guard Bars: Yes\n";
    StandardEditorWindow* editor = OpenBIPAD(Settings(lines));
    clock.Advance(50);
    Type(FieldOf(editor, "IssueField"), QStringLiteral("07"));
    clock.Advance(50);
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
    // Saves an EPS, keeps just its settings block and removes the file, so the two saves below do
    // not depend on each other.
    const auto saved = [&](const char* name) {
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QString::fromLatin1(name));
        EXPECT_FALSE(eps.isEmpty());
        const QByteArray block = SettingsBlock(eps);
        QFile::remove(eps);
        return block;
    };
    const QByteArray kept = saved("kept.eps");
    EXPECT_TRUE(kept.contains("% Display Value: 0-12345-67890-5\n")) << kept.toStdString();
    // The expected picture comes from the document's own lines with the add-on written in by hand,
    // not from the editor.
    const ToolVerdict document = Tool("%SETTINGS\n" + lines + "% Add-On: 07\n");
    // Both runs are asserted to succeed before their pictures are compared, since two failed runs
    // could agree without having drawn anything.
    ASSERT_EQ(document.exitCode, 0) << document.message.toStdString();
    const ToolVerdict keptDrawn = Tool("%SETTINGS\n" + kept);
    ASSERT_EQ(keptDrawn.exitCode, 0) << keptDrawn.message.toStdString();
    EXPECT_EQ(keptDrawn.picture, document.picture);

    // The field is full at six digits, so it has to be emptied before a new vendor ID can be
    // typed.
    FieldOf(editor, "VendorField")->SetText(QString());
    Type(FieldOf(editor, "VendorField"), QStringLiteral("012346"));
    clock.Advance(50);
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
    const QByteArray changed = saved("changed.eps");
    EXPECT_FALSE(changed.contains("% Display Value:")) << changed.toStdString();
    // The check digit moves with the vendor ID: 012346 67890 weighs 3 * 20 + 26 = 86, so it is 4.
    // The old text would now contradict the bars, which is why its line is gone from the settings.
    EXPECT_TRUE(changed.contains("% Value: 012346678904\n")) << changed.toStdString();
    EXPECT_EQ(Tool("%SETTINGS\n" + changed).exitCode, 0);
    editor->close();
}

TEST_F(BIPADEditorTest, ResetAndClosingKeepTheMarkAndTheDefaults)
{
    StandardEditorWindow* editor = OpenBIPAD(Settings("% Symbology: UPC-A\n% Value: 012345678905\n"));
    EXPECT_EQ(Written(editor, QStringLiteral("BIPAD")), "Yes") << "a list without the mark";
    // The values below are those of an encoder that Reset has just put in place, so the mark has
    // to be written anew for it.
    editor->EditResetSettingsAction();
    EXPECT_EQ(Written(editor, QStringLiteral("BIPAD")), "Yes") << "a fresh encoder after Reset";
    EXPECT_EQ(Upc(editor)->Value(), "000000000000");
    EXPECT_EQ(Upc(editor)->DPI(), 600);
    Type(FieldOf(editor, "VendorField"), QStringLiteral("012345"));
    Type(FieldOf(editor, "BipadField"), QStringLiteral("67890"));
    Type(FieldOf(editor, "IssueField"), QStringLiteral("05"));
    // Closed without a clock step, so the three typed fields are still waiting to be applied at
    // this point.
    editor->close();
    const auto stored =
        BarcodeSettings::FromBase64(Preferences::Prefs()->StringValue(QStringLiteral("BIPAD Settings")).toLatin1());
    EXPECT_EQ(stored->Value(QStringLiteral("Value")), "012345678905") << "the pending value is applied first";
    EXPECT_EQ(stored->Value(QStringLiteral("Add-On")), "05");
    EXPECT_EQ(stored->Value(QStringLiteral("BIPAD")), "Yes");
}

TEST_F(BIPADEditorTest, ItsEPSOpensAgainIntoItAndItsPNGReads)
{
    StandardEditorWindow* editor = OpenBIPAD();
    Type(FieldOf(editor, "VendorField"), QStringLiteral("012345"));
    Type(FieldOf(editor, "BipadField"), QStringLiteral("67890"));
    Type(FieldOf(editor, "IssueField"), QStringLiteral("05"));
    // Lets the typed fields be applied before the save.
    clock.Advance(50);
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("bipad.eps"));
    ASSERT_FALSE(eps.isEmpty());
    EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, "01234567890505.eps");
    StandardEditorWindow* reopened = Reopen(eps);
    ASSERT_NE(reopened, nullptr);
    // The EPS is that of a UPC-A symbol, so arriving in this window and not in the UPC-A editor
    // shows that the mark was saved and is honoured on opening.
    EXPECT_EQ(reopened->PanelDescription().windowClass, "BarcodeBIPADWin");
    // The comparison covers the panel as a whole, so a part split wrongly on loading would be seen
    // here even if the joined value were right.
    EXPECT_EQ(EditorHarness::PanelState(*reopened), EditorHarness::PanelState(*editor));
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("bipad.png"));
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(DecodePNG(png).text, "012345678905 05");
}

} // namespace
