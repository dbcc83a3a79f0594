// The ISSN editor on the harness and its conversions: the value with or
// without its check character, the variant and the issue add-on, what a
// loaded value shows, Reset, stored defaults, batch rows counted by their
// digits and the PNG read by zxing-cpp. Check characters are ISSN (weights
// 8 to 2, modulo 11) and GS1 arithmetic done by hand.
#include "editors/support/EditorHarness.h"

#include "editors/books/BarcodeISSNWin.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/books/ZephralISSN.h"

#include <QTest>

#include <tuple>

namespace {

using Platform::DesktopTextField;

// Calls the static conversions without opening an editor, so a failure here points at the parsing
// and not at the fields or the timing.
TEST(ISSNConversions, ValueVariantIssueAndBatchRows)
{
    // ParseValue takes the first seven digits and leaves the check character out: the final 9 of
    // 1234-5679 is dropped. Short input is filled with zeros on the right, so 12 becomes 1200000
    // and an empty text seven zeros.
    EXPECT_EQ(BarcodeISSNWin::ParseValue(QStringLiteral("1234-5679")), "1234567");
    EXPECT_EQ(BarcodeISSNWin::ParseValue(QStringLiteral("12")), "1200000");
    EXPECT_EQ(BarcodeISSNWin::ParseValue(QString()), "0000000");
    // The variant is filled on the left instead, so 7 becomes 07. The result is optional, and
    // value_or turns a missing one into the text none, so that it fails visibly.
    EXPECT_EQ(BarcodeISSNWin::ParseVariant(QStringLiteral("7")).value_or("none"), "07");
    EXPECT_EQ(BarcodeISSNWin::ParseVariant(QString()).value_or("none"), "00");
    EXPECT_EQ(BarcodeISSNWin::ParseVariant(QStringLiteral("99")).value_or("none"), "99");
    // An issue is cut down to the longest length an add-on can have: five digits stay, four give
    // the first two, and a single digit gives no issue.
    EXPECT_EQ(BarcodeISSNWin::ParseIssue(QStringLiteral("12345")), "12345");
    EXPECT_EQ(BarcodeISSNWin::ParseIssue(QStringLiteral("1234")), "12");
    EXPECT_EQ(BarcodeISSNWin::ParseIssue(QStringLiteral("1")), "");

    struct Row {
        const char* barcode;
        const char* issn;
        const char* variant;
    };
    // The digit count decides how a row is split. Nine digits are seven plus the variant; ten have
    // the check character between them, so 1234567907 gives 1234567, drops the 9 and leaves 07.
    // The prefix 977 is recognised in the thirteen-digit form: with eleven digits, 97712345670 is
    // read from its start as 9771234. An empty row stays empty here, while ParseValue would fill
    // it with zeros.
    for (const Row& r : {
             Row{"0317-8471", "0317847", "00"},
             Row{"2434-561X", "2434561", "00"},
             Row{"123456790", "1234567", "90"},
             Row{"1234567907", "1234567", "07"},
             Row{"9771234567072", "1234567", "07"},
             Row{"97712345670", "9771234", "00"},
             Row{"", "", "00"},
         }) {
        SCOPED_TRACE(r.barcode);
        const BarcodeISSNWin::Row row = BarcodeISSNWin::SplitBatchRow(QString::fromLatin1(r.barcode));
        EXPECT_EQ(row.issn.toStdString(), r.issn);
        EXPECT_EQ(row.variant.toStdString(), r.variant);
    }
}

class ISSNEditorTest : public EditorHarness::Harness {
protected:
    // Without settings the editor opens on its defaults; with them it opens on the loaded values.
    // The result is null if the opened editor is of another class, which is why tests assert on
    // it.
    BarcodeISSNWin* OpenISSN(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return dynamic_cast<BarcodeISSNWin*>(Open(EditorPanel::RecordOf<BarcodeISSNWin>(), std::move(settings)));
    }
    static DesktopTextField* Field(const BarcodeISSNWin* editor, const char* name)
    {
        return editor->Control<DesktopTextField>(QString::fromLatin1(name));
    }
    // Clears the field first, so an empty text simply empties it, then types the rest so that the
    // mask takes part. The clock has to move on before the encoder is read, since the editor
    // applies typed text after a delay.
    void Retype(DesktopTextField* field, const QString& text)
    {
        field->SetText(QString());
        Type(field, text);
        clock.Advance(50);
    }
};

TEST_F(ISSNEditorTest, TypedValuesVariantsAndIssues)
{
    BarcodeISSNWin* editor = OpenISSN();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Field(editor, "ValueField")->Hint(), "ISSN Value");
    EXPECT_EQ(editor->focusWidget(), Field(editor, "ValueField"));
    // The first three members are what is typed, the others what must come out: the
    // eight-character ISSN with its computed check, the two-digit variant, the issue that was kept
    // and the thirteen digits of the bars. For 1234567 the ISSN sum is 8+14+18+20+20+18+14 = 112,
    // 112 mod 11 = 2, so the check is 9. The bars carry no ISSN check: after 977 and the seven
    // digits come the variant and the EAN check.
    struct Case {
        const char* value;
        const char* variant;
        const char* issue;
        const char* encoded;
        const char* encodedVariant;
        const char* addOn;
        const char* bars;
    };
    // 977123456700: 9+21+7+3+2+9+4+15+6+21+0+0 = 97, check 3.
    for (const Case& c : {
             Case{"1234-5679", "", "", "12345679", "00", "", "9771234567003"},
             // 0000006: 6 x 2 = 12, 12 mod 11 = 1, check X; 977000000600 gives 5.
             Case{"0000-006", "", "", "0000006X", "00", "", "9770000006005"},
             // 977123456707: 9+21+7+3+2+9+4+15+6+21+0+21 = 118, check 2.
             Case{"1234-5679", "7", "", "12345679", "07", "", "9771234567072"},
             Case{"1234-5679", "", "1234", "12345679", "00", "12", "9771234567003"},
             Case{"1234-5679", "", "12345", "12345679", "00", "12345", "9771234567003"},
         }) {
        SCOPED_TRACE(std::string(c.value) + " / " + c.variant + " / " + c.issue);
        // All three fields are retyped in each case, also the empty ones, because one editor
        // serves the whole table and would otherwise keep the variant or issue of the case before.
        Retype(Field(editor, "ValueField"), QString::fromLatin1(c.value));
        Retype(Field(editor, "VariantField"), QString::fromLatin1(c.variant));
        Retype(Field(editor, "IssueField"), QString::fromLatin1(c.issue));
        EXPECT_EQ(editor->Encoder()->Value().toStdString(), c.encoded);
        EXPECT_EQ(editor->Encoder()->Variant().toStdString(), c.encodedVariant);
        EXPECT_EQ(editor->Encoder()->Issue().toStdString(), c.addOn);
        EXPECT_EQ(editor->GetSuggestedFileName().toStdString(), c.encoded) << "with or without an issue";
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("issn.png"));
        ASSERT_FALSE(png.isEmpty());
        const std::string read = DecodePNG(png).text.toStdString();
        // Compares the first 13 characters, the main symbol, so whatever the reader appends for an
        // issue add-on does not matter.
        EXPECT_EQ(read.substr(0, 13), c.bars);
    }
}

TEST_F(ISSNEditorTest, ALoadedValueWithItsXShowsStaysEditableAndSurvivesTheNextApply)
{
    // 2434561: 16+28+18+20+20+18+2 = 122, 122 mod 11 = 1, check X.
    BarcodeISSNWin* editor = OpenISSN(Settings("% Symbology: ISSN\n% Value: 2434561X\n% Variant: 07\n"));
    DesktopTextField* field = Field(editor, "ValueField");
    // The settings hold the value without a hyphen and with an X that the digit mask would not
    // accept from the keyboard; loading must still show both.
    EXPECT_EQ(field->Text(), "2434-561X");
    EXPECT_EQ(Field(editor, "VariantField")->Text(), "07");
    // Gives a pending apply time to run: reading the shown text back must not change the loaded
    // value.
    clock.Advance(1000);
    EXPECT_EQ(editor->Encoder()->Value(), "2434561X");
    // Puts the caret behind the X, so that Backspace removes the check character and none of the
    // seven digits.
    field->SetSelectionStart(field->Text().size());
    QTest::keyClick(field, Qt::Key_Backspace);
    Type(field, QStringLiteral("X"));
    EXPECT_EQ(field->Text(), "2434-561") << "X is no digit of the mask: the check character is computed";
    clock.Advance(50);
    // The value is rebuilt from the seven digits left in the field, and their check comes out as X
    // again although the field no longer shows it.
    EXPECT_EQ(editor->Encoder()->Value(), "2434561X");
    Retype(field, QStringLiteral("2434-561X"));
    EXPECT_EQ(editor->Encoder()->Value(), "2434561X");
}

TEST_F(ISSNEditorTest, ResetTwiceLeaves600dpiAndClosingStoresTheDefaults)
{
    BarcodeISSNWin* editor = OpenISSN();
    Retype(Field(editor, "ValueField"), QStringLiteral("0317-8471"));
    Retype(Field(editor, "IssueField"), QStringLiteral("12345"));
    editor->EditResetSettingsAction();
    // The second Reset starts from settings that are already reset, and must leave the same
    // resolution in the encoder and in its menu.
    editor->EditResetSettingsAction();
    clock.Advance(1000);
    EXPECT_EQ(editor->Encoder()->DPI(), 600);
    EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), "600 dpi");
    // Seven zeros give a sum of 0 and so the check 0, which makes eight zeros in all.
    EXPECT_EQ(editor->Encoder()->Value(), "00000000");
    EXPECT_EQ(editor->Encoder()->Issue(), "");

    // Typed after the resets, so that the stored default has a value that differs from the reset
    // one.
    Retype(Field(editor, "ValueField"), QStringLiteral("0317-8471"));
    editor->close();
    // Closing writes the settings as Base64 text under this preference, and the next editor opened
    // without settings starts from it. The stored value has no hyphen; the field adds it when it
    // shows the value.
    const auto stored =
        BarcodeSettings::FromBase64(Preferences::Prefs()->StringValue(QStringLiteral("ISSN Settings")).toLatin1());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Value(QStringLiteral("Value")), "03178471");
    BarcodeISSNWin* next = OpenISSN();
    EXPECT_EQ(Field(next, "ValueField")->Text(), "0317-8471");
}

TEST_F(ISSNEditorTest, TheValueFieldShowsItsMasksHyphenAsTheDigitsComeIn)
{
    BarcodeISSNWin* editor = OpenISSN();
    DesktopTextField* field = Field(editor, "ValueField");
    EXPECT_EQ(field->ValidationMask(), "####-####");
    // A maximum of 0 sets no limit here, as eight digits are accepted. The length comes from the
    // mask, which refuses the ninth digit of 031784719.
    EXPECT_EQ(field->MaximumCharactersAllowed(), 0);
    struct Case {
        bool paste;
        const char* entered;
        const char* shown;
        const char* encoded; // the seven digits before the check character
    };
    // The hyphen appears with the fifth digit and not after the fourth: 0317 stays as it is, 03178
    // becomes 0317-8. Typing drops characters the mask does not take one at a time, so 03a1x7-
    // leaves 0317. A paste is judged as a whole: blanks and line ends around it are trimmed, but
    // the letters of a label refuse all of it and the field stays empty.
    for (const Case& c : {
             Case{false, "03178471", "0317-8471", "0317847"},
             Case{false, "0317-8471", "0317-8471", "0317847"},
             Case{false, "0317", "0317", "0317000"},
             Case{false, "03178", "0317-8", "0317800"},
             Case{false, "031784719", "0317-8471", "0317847"},
             Case{false, "03a1x7-", "0317", "0317000"},
             Case{true, "ISSN 0317-8471\n", "", "0000000"}, // refused whole
             Case{true, " 0317-8471\n", "0317-8471", "0317847"},
             Case{true, "03178471", "0317-8471", "0317847"},
         }) {
        SCOPED_TRACE(c.entered);
        field->SetText(QString());
        if (c.paste) {
            Paste(field, QString::fromLatin1(c.entered));
        } else {
            Type(field, QString::fromLatin1(c.entered));
        }
        clock.Advance(50);
        EXPECT_EQ(field->Text(), c.shown);
        // Compares the part before the check character, which the encoder computes itself; a
        // partial 0317 is filled up to 0317000.
        EXPECT_EQ(editor->Encoder()->Value().left(7), c.encoded);
    }
    // A digit taken out before the hyphen: the rest moves up across it.
    field->SetText(QStringLiteral("0317-8471"));
    // The caret stands after 03, so Backspace removes the 3. The remaining digits 0178471 are laid
    // out on the mask anew, which moves the 8 in front of the hyphen, and the caret stays behind
    // the 0.
    field->SetSelectionStart(2);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->Text(), "0178-471");
    EXPECT_EQ(field->cursorPosition(), 1);
}

TEST_F(ISSNEditorTest, ItsEPSReopensFromFileOpenShowingTheHyphenAndSavesTheSameSettings)
{
    BarcodeISSNWin* editor = OpenISSN();
    Retype(Field(editor, "ValueField"), QStringLiteral("0317-8471"));
    Retype(Field(editor, "VariantField"), QStringLiteral("7"));
    Retype(Field(editor, "IssueField"), QStringLiteral("12345"));
    // Saves, closes the editor, opens the saved file and saves that under the second name, so
    // editor must not be used after this; the checks go to trip.reopened.
    const RoundTrip trip = SaveCloseReopenSave(editor, QStringLiteral("issn.eps"), QStringLiteral("again.eps"));
    auto* reopened = dynamic_cast<BarcodeISSNWin*>(trip.reopened);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Field(reopened, "ValueField")->Text(), "0317-8471");
    EXPECT_EQ(Field(reopened, "VariantField")->Text(), "07");
    EXPECT_EQ(Field(reopened, "IssueField")->Text(), "12345");
    EXPECT_TRUE(trip.saved.contains("% Value: 03178471\n"));
    // Compares the two files whole, so a setting lost, added or written differently on the way
    // through the editor shows up here.
    EXPECT_EQ(trip.resaved, trip.saved);
}

TEST_F(ISSNEditorTest, BatchRowsAreCountedInDigits)
{
    BarcodeISSNWin* editor = OpenISSN();
    Retype(Field(editor, "ValueField"), QStringLiteral("1234-5679"));
    // Variant 5 is kept as 05, which none of the rows below carries, so a row that leaked into the
    // editor or took over the editor's variant would be noticed.
    Retype(Field(editor, "VariantField"), QStringLiteral("5"));
    const auto issn = editor->Encoder();
    // A copy of the texts before the first row. Each row, written, refused or failed, must leave
    // the editor's own value, variant and issue equal to it.
    const QStringList kept = {issn->Value(), issn->Variant(), issn->Issue()};
    struct Row {
        const char* barcode;
        const char* addOn;
        const char* value;
        const char* variant;
        const char* issue;
    };
    // 977031784700: 9+21+7+0+3+3+7+24+4+21+0+0 = 99: the bars 9770317847001.
    for (const Row& r : {
             Row{"0317-8471", "", "03178471", "00", ""},
             Row{"2434-561X", "12", "2434561X", "00", "12"},
             Row{"9771234567072", "12345", "12345679", "07", "12345"},
         }) {
        SCOPED_TRACE(r.barcode);
        ASSERT_TRUE(BatchRow(editor, {QString::fromLatin1(r.barcode), QString::fromLatin1(r.addOn), {}}));
        // The writer keeps the settings each row was written with; they are looked at there
        // because the editor's encoder no longer shows the row.
        const auto& written = Writer(editor)->written.back();
        EXPECT_EQ(written->Value(QStringLiteral("Value")).toStdString(), r.value);
        EXPECT_EQ(written->Value(QStringLiteral("Variant")).toStdString(), r.variant);
        EXPECT_EQ(written->Value(QStringLiteral("Issue")).toStdString(), r.issue);
        EXPECT_EQ(QStringList({issn->Value(), issn->Variant(), issn->Issue()}), kept);
    }
    // Other characters, more digits than the EAN-13 form's, an issue of other than 2 or 5 digits: the row fails.
    const QString digits = "ISSN takes digits, spaces and hyphens only, and X as its check digit, at most 13 digits.";
    // An issue cell is written as it stands: never its first digits, never none.
    const QString issue = "The issue takes 2 or 5 digits: ";
    // Unlike the issue field, which turns 1234 into 12, a batch cell is refused with its reason.
    // Other characters are reported before the length: 1a is told off for its letter and not for
    // its count. The reason for one digit uses the singular.
    for (const auto& [barcode, addOn, reason] :
         {std::tuple<QString, QString, QString>{"0317/8471", "", digits},
          {"97712345670721", "", digits},
          {"9771234567072", "123456", issue + "\"123456\" has 6 digits."},
          {"0317-8471", "1a", issue + "\"1a\" holds other characters than digits."},
          {"0317-8471", "123", issue + "\"123\" has 3 digits."},
          {"0317-8471", "1234", issue + "\"1234\" has 4 digits."},
          {"0317-8471", "1", issue + "\"1\" has 1 digit."}}) {
        ExpectRowRefused(editor, {barcode, addOn, {}}, reason);
        EXPECT_EQ(QStringList({issn->Value(), issn->Variant(), issn->Issue()}), kept);
    }
    // This barcode was written without trouble above, so the false comes from the writer, and the
    // editor's values must be back in place after that failure too.
    Writer(editor)->fail = true;
    EXPECT_FALSE(BatchRow(editor, {QStringLiteral("0317-8471"), {}, {}}));
    EXPECT_EQ(QStringList({issn->Value(), issn->Variant(), issn->Issue()}), kept);
}

} // namespace
