// The UPC-A editor on the harness: its value rules, its file name and its
// files (the display value's digits and batch rows: UPCAAndNDCValuesTest).
// Values and check digits come from the value rules' own tables and GS1
// arithmetic done by hand; the PNG is read by zxing-cpp.
#include "UPCAFamilySupport.h"

#include "editors/eanupc/BarcodeUPCAWin.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "settings/Preferences.h"

using namespace UPCAFamilyTests;

namespace {

// Opens the UPC-A panel for each test, on given settings or, without them, on the stored defaults;
// typing, saving and reopening come from the shared base.
class UPCAEditorTest : public UPCAFamilyTest {
protected:
    StandardEditorWindow* OpenUPCA(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return Open(EditorPanel::RecordOf<BarcodeUPCAWin>(), std::move(settings));
    }
};

// Separates three results of the same typing: the text the field keeps, the digits the encoder
// gets, and the display value with its separators tidied. They can differ, so each has its own
// column.
TEST_F(UPCAEditorTest, TypedTextGivesTheValueAndTheDisplayValue)
{
    StandardEditorWindow* editor = OpenUPCA();
    Platform::DesktopTextField* field = editor->ValueField();
    EXPECT_EQ(field->Hint(), "UPC-A Value");
    struct Case {
        const char* typed;
        const char* shown; // what the field keeps
        const char* value;
        const char* display;
    };
    // 0 1234567890 weighs 85 (check 5), 1234567890 1 weighs 98 (check 2), 12 weighs 5 (check 5),
    // 7 weighs 21 (check 9): weights 3, 1 from the right.
    for (const Case& c : {
             // "7" is filled with ten zeros to eleven digits, and 7 times 3 is 21, so the check
             // digit is 9. Runs of dashes shrink to one in the display value and dashes at its
             // ends go, though the field keeps them as typed. Typed letters and spaces are dropped
             // one by one.
             Case{"7", "7", "700000000009", "700000000009"},
             Case{"---", "---", "000000000000", "000000000000"},
             Case{"0-12345-67890-5", "0-12345-67890-5", "012345678905", "0-12345-67890-5"},
             Case{"-0--12345--67890--5", "-0--12345--67890--5", "012345678905", "0-12345-67890-5"},
             // Typed whole with another check digit than its own: no value.
             Case{"0-12345-67890-9", "0-12345-67890-9", "", ""},
             // The field refuses a thirteenth digit: twelve with another check digit are no value.
             Case{"01234567890123", "012345678901", "", ""},
             Case{"01234567890-", "01234567890-", "012345678905", "01234567890-5"},
             Case{"12345678901-2-3", "12345678901-2-", "123456789012", "12345678901-2"},
             Case{"12-", "12-", "120000000005", "12-0000000005"},
             Case{"0 12345 67890 5", "012345678905", "012345678905", "012345678905"},
             Case{"0a1b", "01", "010000000009", "010000000009"},
         }) {
        SCOPED_TRACE(c.typed);
        Retype(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->Text(), c.shown);
        EXPECT_EQ(Upc(editor)->Value(), c.value);
        EXPECT_EQ(Upc(editor)->DisplayValue(), c.display);
    }
}

// Typing and pasting follow different rules: typing "0a1b" keeps 01, but pasting "0A1" leaves the
// field empty, because a paste is never thinned out to its digits.
TEST_F(UPCAEditorTest, APasteIsTakenOrRefusedWholeAndATwentyFirstCharacterIsRefused)
{
    StandardEditorWindow* editor = OpenUPCA();
    Platform::DesktopTextField* field = editor->ValueField();
    Paste(field, QStringLiteral("0A1"));
    EXPECT_EQ(field->Text(), "");
    Paste(field, QStringLiteral("0-1"));
    EXPECT_EQ(field->Text(), "0-1");
    // The text holds eleven digits and ten dashes, 21 characters. Eleven digits would fit the
    // symbol, so it is the length in characters that stops the last one.
    Retype(field, QStringLiteral("0-1-2-3-4-5-6-7-8-9-0"));
    EXPECT_EQ(field->Text(), "0-1-2-3-4-5-6-7-8-9-") << "20 characters, the 21st refused";
    // A paste that would make more digits than the symbol has is refused
    // whole, wherever it lands, in the field's words.
    Retype(field, QStringLiteral("036000291452"));
    // The cursor stands after "03", so the paste would give 03126000291452. The message quotes
    // this would-be text, and the cursor must stay at 2 afterwards.
    field->setCursorPosition(2);
    // Counted just before the paste, so that a message from the refused paste further up cannot
    // pass for this one.
    const std::size_t told = dialogs->Messages().size();
    Paste(field, QStringLiteral("12"));
    EXPECT_EQ(field->Text(), "036000291452");
    EXPECT_EQ(field->SelectionStart(), 2);
    ASSERT_EQ(dialogs->Messages().size(), told + 1);
    EXPECT_EQ(dialogs->Messages().back().Message,
              "\"03126000291452\" holds 14 digits: UPC-A takes 11 digits, or 12 with its check digit.");
    EXPECT_EQ(Upc(editor)->Value(), "036000291452");
}

// The name follows the add-on as the encoder takes it, not as typed: "1234" counts as 12, and a
// single "1" adds nothing. Two or five digits go in whole.
TEST_F(UPCAEditorTest, TheSuggestedNameIsTheValueAndTheAddOnTheEncoderTakes)
{
    StandardEditorWindow* editor = OpenUPCA();
    // 0 3600029145 weighs 58: check digit 2.
    Type(editor->ValueField(), QStringLiteral("0-36000-29145-2"));
    struct Case {
        const char* addOn;
        const char* name;
    };
    for (const Case& c : {Case{"", "036000291452"}, Case{"12", "03600029145212"}, Case{"1234", "03600029145212"},
                          Case{"12345", "03600029145212345"}, Case{"1", "036000291452"}}) {
        SCOPED_TRACE(c.addOn);
        Retype(editor->ValueField(1), QString::fromLatin1(c.addOn));
        EXPECT_EQ(editor->GetSuggestedFileName(), c.name);
    }
    Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("named.eps"));
    ASSERT_FALSE(dialogs->FileDialogs().empty());
    // The loop's last row left "1" in the add-on field, so the name offered in the dialog is the
    // bare value.
    EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, "036000291452.eps");
}

// The EPS is checked by opening it in a second editor, the PNG by decoding its image. The first
// editor stays open throughout and writes both files.
TEST_F(UPCAEditorTest, ItsEPSOpensAgainWithTheSeparatorsAndItsPNGReads)
{
    StandardEditorWindow* editor = OpenUPCA();
    Type(editor->ValueField(), QStringLiteral("0-36000-29145-2"));
    Type(editor->ValueField(1), QStringLiteral("12"));
    clock.Advance(50);
    // Taken after the clock has moved, so that the typed value and add-on have reached the
    // encoder; the reopened editor must print exactly this text.
    const QByteArray settings = editor->GetFinishing()->Settings()->ToString();
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("upca.eps"));
    ASSERT_FALSE(eps.isEmpty());
    StandardEditorWindow* reopened = Reopen(eps);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->PanelDescription().windowClass, "BarcodeUPCAWin");
    EXPECT_EQ(reopened->ValueField()->Text(), "0-36000-29145-2");
    EXPECT_EQ(reopened->ValueField(1)->Text(), "12");
    clock.Advance(50);
    EXPECT_EQ(reopened->GetFinishing()->Settings()->ToString(), settings) << "a re-saved file prints the same line";

    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("upca.png"));
    ASSERT_FALSE(png.isEmpty());
    const TestSupport::Decoded decoded = DecodePNG(png);
    EXPECT_EQ(decoded.format, "UPC-A");
    // The decoder returns bare digits, the add-on after a space. The dashes belong to the display
    // value and are not part of the encoded number.
    EXPECT_EQ(decoded.text, "036000291452 12");
}

// The display value wins when it is stored, because it alone carries the separators. A short value
// such as 123 is shown as stored, without filling zeros or a check digit. Each row uses a new
// editor, closed before the next opens.
TEST_F(UPCAEditorTest, AStoredDisplayValueFillsTheFieldElseTheValue)
{
    struct Case {
        QByteArray lines;
        const char* field;
    };
    for (const Case& c : {Case{"% Value: 012345678905\n% Display Value: 0-12345-67890-5\n", "0-12345-67890-5"},
                          Case{"% Value: 012345678905\n", "012345678905"}, Case{"% Value: 123\n", "123"}}) {
        SCOPED_TRACE(c.lines.toStdString());
        StandardEditorWindow* editor = OpenUPCA(Settings("% Symbology: UPC-A\n" + c.lines));
        EXPECT_EQ(editor->ValueField()->Text(), c.field);
        editor->close();
    }
}

} // namespace
