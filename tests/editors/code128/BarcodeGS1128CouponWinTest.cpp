// The GS1-128 coupon editor on the harness: its first opening and keyboard
// order, the UPC-A completion, the five formats' element strings, display
// texts and display values, the digit-only data fields, loading by the AIs
// seen, the bar height judged again with the factor, Reset, the stored
// defaults, its EPS re-opened into it and its Advanced sheet.
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editor/panel/EditorDocument.h"
#include "editors/code128/BarcodeGS1128CouponAdvancedWin.h"
#include "editors/code128/BarcodeGS1128CouponWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "gs1/GS1ElementString.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/code128/ZephralUPCAPlusGS1128.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTest>
#include <algorithm>

namespace {

// The two text colours the bar height field is checked for: black where the height is taken, dark
// red where it is refused.
const QColor kBlack(Qt::black);
const QColor kDarkRed(0xAA, 0x00, 0x00);

class CouponEditorTest : public EditorHarness::Harness {
protected:
    // Given settings, the window opens them as a document. Given none, it starts from the settings
    // the last closed coupon editor stored, so within a test the order of closing one window and
    // opening the next decides what the next one shows.
    BarcodeGS1128CouponWin* OpenCoupon(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return dynamic_cast<BarcodeGS1128CouponWin*>(
            Open(EditorPanel::RecordOf<BarcodeGS1128CouponWin>(), std::move(settings)));
    }
    static Platform::DesktopTextField* FieldOf(StandardEditorWindow* editor, const char* name)
    {
        return editor->Control<Platform::DesktopTextField>(QString::fromLatin1(name));
    }
    static Platform::DesktopPopupMenu* Format(StandardEditorWindow* editor)
    {
        return editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("FormatMenu"));
    }
    // The label is dereferenced at once, so the name must be that of a label the window has. A
    // hidden one will do: GS1128Label2 exists in all formats and is only shown or hidden.
    static QString LabelText(StandardEditorWindow* editor, const char* name)
    {
        return editor->Control<Platform::DesktopLabel>(QString::fromLatin1(name))->Text();
    }
    // The encoder's element strings as "AI|data|display text".
    static QStringList Encoded(const BarcodeGS1128CouponWin* editor)
    {
        QStringList read;
        // The elements are read in the encoder's own order, so a comparison with the list also
        // checks which element comes first. An empty Format 1 gives the single entry
        // "8100|000000|(8100)0 00000". The bars on both sides of the data let a test look for a
        // whole data field and not for part of one.
        for (const auto& e : editor->Encoder()->ElementStrings) {
            read << e->ApplicationIdentifier() + QLatin1Char('|') + e->DataField() + QLatin1Char('|') +
                        e->DisplayText();
        }
        return read;
    }
    static std::string Panel(const StandardEditorWindow& editor)
    {
        QStringList lines = EditorHarness::PanelState(editor).split(QLatin1Char('\n'));
        // Lines that begin with the equals sign come from controls without a name and are left out
        // of the comparison.
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1Char('=')); });
        return lines.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(CouponEditorTest, FirstOpenShowsFormat1AndTheKeyboardRunsThroughTheSizesFirst)
{
    BarcodeGS1128CouponWin* editor = OpenCoupon();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Title(), "GS1-128 Coupon (Obsolete)");
    EXPECT_EQ(editor->Width(), 900);
    EXPECT_EQ(editor->Height(), 500);
    EXPECT_EQ(editor->MinimumWidth(), 690);
    EXPECT_EQ(editor->MinimumHeight(), 352);
    EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacAdvanced");
    // The hidden second field is still a control of the panel, so it stands in this text with no
    // mark of its own; that it is hidden is checked separately below. The data fields are empty
    // here while the encoder already holds zeros in their place.
    EXPECT_EQ(Panel(*editor), "UPCAField=\n"
                              "FormatMenu=Format 1\n"
                              "GS1128Field1=\n"
                              "GS1128Field2=\n"
                              "ResolutionMenu=Custom\n"
                              "ResolutionField=200\n"
                              "FactorMenu=100%\n"
                              "FactorField=.3300 (off)\n"
                              "BarHeightMenu=Auto\n"
                              "BarHeightField= (off)");
    EXPECT_EQ(LabelText(editor, "GS1128Label1"), "(8100) Data Field");
    EXPECT_FALSE(FieldOf(editor, "GS1128Field2")->Visible());
    EXPECT_FALSE(editor->Control<Platform::DesktopLabel>(QStringLiteral("GS1128Label2"))->Visible());
    EXPECT_EQ(FieldOf(editor, "UPCAField")->Hint(), "UPC-A Value");
    EXPECT_EQ(editor->FactorMenu()->RowCount(), 26);
    // The last row brings up the range caption. Its limits are 0.8 and 2 times the X dimension of
    // 0.33: 0.264 and 0.66. Row 4, 100%, is set again afterwards, because the X dimension checked
    // further down has to be that of the opening.
    editor->FactorMenu()->SetSelectedRowIndex(25);
    EXPECT_EQ(editor->FactorTxt()->Text(), "Narrowest Bar Width (0.264 - 0.66)");
    editor->FactorMenu()->SetSelectedRowIndex(4);

    // The size controls first, though they stand below.
    EditorHarness::ExpectKeyboardOrder(*editor, {"ResolutionMenu", "ResolutionField", "FactorMenu", "FactorField",
                                                 "BarHeightMenu", "BarHeightField", "UPCAField", "FormatMenu",
                                                 "GS1128Field1", "GS1128Field2"});
    // An empty UPC-A field stands for eleven zeros, whose check digit is 0 too.
    EXPECT_EQ(editor->Encoder()->UPCValue(), "000000000000");
    EXPECT_EQ(Encoded(editor), QStringList{"8100|000000|(8100)0 00000"});
    EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), 0.33);
    // The factor was changed twice above, but the test has not moved the clock, so the count is
    // still the one render of the opening.
    EXPECT_EQ(Renders(editor), 1);
}

TEST_F(CouponEditorTest, TheUPCAValueIsCompletedWithItsCheckDigit50msAfterTheLastKey)
{
    BarcodeGS1128CouponWin* editor = OpenCoupon();
    // A short value is filled with zeros on the right to eleven digits and then gets its check
    // digit. For 12345000000 the odd places give 3 x (1 + 3 + 5) = 27 and the even ones 2 + 4 = 6,
    // together 33, so 7 brings it to 40. Of twelve digits the last must already be right:
    // 01234567890 sums to 85 and needs 5, so the typed 1 leaves the encoder with no value.
    const std::pair<const char*, const char*> cases[] = {{"", "000000000000"},
                                                         {"12345", "123450000007"},
                                                         // Twelve digits ending in another check digit: none.
                                                         {"012345678901", ""},
                                                         {"03600029145", "036000291452"}};
    for (const auto& [typed, kept] : cases) {
        SCOPED_TRACE(typed);
        // The field is emptied and the wait run out first, so the encoder is back at its twelve
        // zeros and each case starts from the same value.
        FieldOf(editor, "UPCAField")->SetText(QString());
        clock.Advance(50);
        // The extra "x" is a key the field must refuse, so the text read back is the case's digits
        // alone. In the empty case it is the only key sent.
        Type(FieldOf(editor, "UPCAField"), QString::fromLatin1(typed) + QStringLiteral("x"));
        EXPECT_EQ(FieldOf(editor, "UPCAField")->Text(), typed) << "digits only";
        clock.Advance(49);
        // The empty case is left out because its result, twelve zeros, is what the encoder already
        // holds before the wait ends.
        if (QString::fromLatin1(typed).size() > 0) {
            EXPECT_NE(editor->Encoder()->UPCValue(), kept) << "not yet";
        }
        clock.Advance(1);
        EXPECT_EQ(editor->Encoder()->UPCValue(), kept);
    }
}

TEST_F(CouponEditorTest, EachFormatGivesItsElementsDisplayTextsAndDisplayValue)
{
    BarcodeGS1128CouponWin* editor = OpenCoupon();
    struct Case {
        int row;
        const char *field1, *field2;
        const char* label1;
        bool second;
        QStringList encoded;
        const char* name;
    };
    // Data is filled with zeros on the right to the identifier's length: 6 digits for 8100, 10 for
    // 8101, 2 for 8102 and 8 for 21, so "12" becomes 120000 and "7" becomes 70. The display text
    // of 8100 and 8101 sets the first digit apart and then groups by five, as in "1 23456 7890";
    // 8102 and 21 stay in one piece. The display value joins the elements without spaces.
    const Case cases[] = {
        {0, "12", "", "(8100) Data Field", false, {"8100|120000|(8100)1 20000"}, "(8100)120000"},
        {1, "1234567890", "", "(8101) Data Field", false, {"8101|1234567890|(8101)1 23456 7890"}, "(8101)1234567890"},
        {1, "", "", "(8101) Data Field", false, {"8101|0000000000|(8101)0 00000 0000"}, "(8101)0000000000"},
        {2,
         "123",
         "",
         "(8100) Data Field",
         true,
         {"8100|123000|(8100)1 23000", "21|00000000|(21)00000000"},
         "(8100)123000(21)00000000"},
        {3,
         "1234567890",
         "42",
         "(8101) Data Field",
         true,
         {"8101|1234567890|(8101)1 23456 7890", "21|42000000|(21)42000000"},
         "(8101)1234567890(21)42000000"},
        {4, "7", "", "(8102) Data Field", false, {"8102|70|(8102)70"}, "(8102)70"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The format is chosen before the fields are filled. It sets the length they take, and
        // Format 5 puts its own preset into the first field, which would replace a text entered
        // earlier.
        Format(editor)->SetSelectedRowIndex(c.row);
        EXPECT_EQ(LabelText(editor, "GS1128Label1"), c.label1);
        EXPECT_EQ(FieldOf(editor, "GS1128Field2")->Visible(), c.second);
        if (c.second) {
            EXPECT_EQ(LabelText(editor, "GS1128Label2"), "(21) Data Field");
        }
        FieldOf(editor, "GS1128Field1")->SetText(QString::fromLatin1(c.field1));
        FieldOf(editor, "GS1128Field2")->SetText(QString::fromLatin1(c.field2));
        clock.Advance(50);
        EXPECT_EQ(Encoded(editor), c.encoded);
        EXPECT_EQ(editor->GetSuggestedFileName(), c.name);
        for (const auto& e : editor->Encoder()->ElementStrings) {
            // Each element is also put to the coupon's own judgement, so a table row that expects
            // data the coupon refuses fails here, with the reason in the message.
            const auto fault = GS1128CouponBase::CouponElementFault(e->ApplicationIdentifier(), e->DataField());
            EXPECT_FALSE(fault) << "the coupon refuses its (" << e->ApplicationIdentifier().toStdString()
                                << "): " << (fault ? fault->reason.toStdString() : std::string());
        }
    }
    // Format 5 presets "00"; Format 1 then keeps it.
    FieldOf(editor, "GS1128Field1")->SetText(QStringLiteral("55"));
    // Leaving Format 5 and coming back is what brings the preset in over the "55". The clock does
    // not move in these steps, so a chosen format has to reach the display value without the 50 ms
    // wait of typing. Under Format 1 the kept "00" is filled up to 000000.
    Format(editor)->SetSelectedRowIndex(0);
    Format(editor)->SetSelectedRowIndex(4);
    EXPECT_EQ(FieldOf(editor, "GS1128Field1")->Text(), "00");
    EXPECT_EQ(editor->GetSuggestedFileName(), "(8102)00") << "at once";
    Format(editor)->SetSelectedRowIndex(0);
    EXPECT_EQ(editor->GetSuggestedFileName(), "(8100)000000");
    // A hidden second field keeps its text and counts again with Format 3.
    Format(editor)->SetSelectedRowIndex(2);
    FieldOf(editor, "GS1128Field2")->SetText(QStringLiteral("12345678"));
    clock.Advance(50);
    Format(editor)->SetSelectedRowIndex(0);
    EXPECT_EQ(editor->GetSuggestedFileName(), "(8100)000000");
    // While Format 1 was chosen the display value had no (21) part. Going back to Format 3 brings
    // the eight digits in again with no new entry in the field.
    Format(editor)->SetSelectedRowIndex(2);
    EXPECT_EQ(FieldOf(editor, "GS1128Field2")->Text(), "12345678");
    EXPECT_EQ(editor->GetSuggestedFileName(), "(8100)000000(21)12345678");
}

TEST_F(CouponEditorTest, TheDataFieldsTakeDigitsOnlyUpToTheFormatsLength)
{
    BarcodeGS1128CouponWin* editor = OpenCoupon();
    Format(editor)->SetSelectedRowIndex(3);
    // The letter, the hyphen and the space are refused one by one. Twelve digits are left, and
    // Format 4 takes ten of them, so the final 1 and 2 are refused as well.
    Type(FieldOf(editor, "GS1128Field1"), QStringLiteral("1a2-3 456789012"));
    EXPECT_EQ(FieldOf(editor, "GS1128Field1")->Text(), "1234567890");
    // A paste is never filtered into another number: refused whole.
    const std::size_t told = dialogs->Messages().size();
    // The message count was taken after the refused keys above, so exactly one new message can be
    // put down to this paste. It names the first character that does not fit, the "A".
    Paste(FieldOf(editor, "GS1128Field2"), QStringLiteral("A9B8C7"));
    EXPECT_EQ(FieldOf(editor, "GS1128Field2")->Text(), "");
    ASSERT_EQ(dialogs->Messages().size(), told + 1);
    EXPECT_EQ(dialogs->Messages().back().Explanation,
              "The field does not take \"A\": it takes digits. The field is unchanged.");
    Paste(FieldOf(editor, "GS1128Field2"), QStringLiteral("987"));
    EXPECT_EQ(FieldOf(editor, "GS1128Field2")->Text(), "987");
    // Three digits stand in the field and six more are typed. Eight is the limit for identifier
    // 21, so the last key, the 1, is refused.
    Type(FieldOf(editor, "GS1128Field2"), QStringLiteral("654321"));
    EXPECT_EQ(FieldOf(editor, "GS1128Field2")->Text(), "98765432");
    clock.Advance(50);
    EXPECT_EQ(editor->GetSuggestedFileName(), "(8101)1234567890(21)98765432");
}

// A format whose offer code is shorter than the field's text keeps the text,
// shown and refused as an opened document is, until the user edits it; the
// format of its length again takes it, and it is saved whole.
TEST_F(CouponEditorTest, AFormatRoundTripKeepsTheDataFieldWhole)
{
    // Ten digits are the full length for 8101 and four more than 8100 takes, so the same text fits
    // Format 4 and is too long for Format 1.
    const QByteArray lines = "% Symbology: UPC-A Plus GS1-128\n% Value: 036000291452\n% Output DPI: 300\n"
                             "% Element Application Identifier: 8101\n% Element Data Field: 1234567890\n"
                             "% Element Application Identifier: 21\n% Element Data Field: 12345678\n";
    BarcodeGS1128CouponWin* editor = OpenCoupon(Settings(lines));
    ASSERT_NE(editor, nullptr);
    clock.Advance(1000);
    ASSERT_EQ(Format(editor)->SelectedRowText(), "Format 4");
    Platform::DesktopTextField* field = FieldOf(editor, "GS1128Field1");
    ASSERT_EQ(field->Text(), "1234567890");

    Format(editor)->SetSelectedRowIndex(0);
    clock.Advance(1000);
    EXPECT_EQ(field->Text(), "1234567890") << "a limit of 6 keeps the text";
    EXPECT_EQ(field->MaximumCharactersAllowed(), 6);
    EXPECT_FALSE(editor->ErrorMessage().isEmpty()) << "refused as written";
    // Save gives back an empty path when nothing was written, which is how a refused document
    // shows here and in the tests below.
    EXPECT_TRUE(Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("format1.eps")).isEmpty());

    // Nothing is typed between the two switches. If the shorter limit had cut the text, Format 4
    // would now show 1234560000 or less, and the saved elements compared below would differ.
    Format(editor)->SetSelectedRowIndex(3);
    clock.Advance(1000);
    EXPECT_EQ(field->Text(), "1234567890");
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("format4.eps"));
    ASSERT_FALSE(eps.isEmpty());
    const auto block = BarcodeSettings::FromString(SettingsBlock(eps));
    ASSERT_NE(block, nullptr);
    QStringList data;
    // A settings block repeats the same key for each element, so the entries are walked by index.
    // Both data fields are collected in the order they were written.
    for (std::int64_t i = 0; i < block->Count(); ++i) {
        if (block->Key(i) == QStringLiteral("Element Data Field")) data << block->Value(i);
    }
    EXPECT_EQ(data, (QStringList{"1234567890", "12345678"}));
    // The tool takes the saved file.
    QFile saved(eps);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The tool gets the whole EPS file here, while other checks give it a bare settings text under
    // a %SETTINGS line. Exit code 0 means that it draws the document, 2 that it refuses it.
    const ToolVerdict resaved = Tool(saved.readAll());
    EXPECT_EQ(resaved.exitCode, 0) << resaved.message.toStdString();

    // Edited under the shorter limit: a key is refused, deletions are taken.
    Format(editor)->SetSelectedRowIndex(0);
    clock.Advance(1000);
    // The caret goes to the end so that the key would append an eleventh digit and the four
    // deletions take off the last four. That leaves 123456, six digits, which is the limit for
    // Format 1, and the refusal ends.
    field->setFocus();
    field->end(false);
    const std::size_t told = dialogs->Messages().size();
    Type(field, QStringLiteral("1"));
    EXPECT_EQ(field->Text(), "1234567890");
    ASSERT_EQ(dialogs->Messages().size(), told + 1);
    EXPECT_TRUE(dialogs->Messages().back().Modeless);
    for (int i = 0; i < 4; ++i) QTest::keyClick(field, Qt::Key_Backspace);
    clock.Advance(1000);
    EXPECT_EQ(field->Text(), "123456");
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
    editor->close();
}

// An element of an identifier the coupon does not take is refused in the
// tool's words and shown as written in the format menu, which shows the
// identifiers, marked, never as one of its formats; each format row ends
// the refusal, and what is saved then draws.
TEST_F(CouponEditorTest, AnIdentifierNoFormatHasIsShownInTheFormatMenuAndEachFormatEndsIt)
{
    const QByteArray lines = "% Symbology: UPC-A Plus GS1-128\n% Value: 036000291452\n% Output DPI: 300\n"
                             "% Element Application Identifier: 01\n% Element Data Field: 09501101530003\n";
    // The tool's verdict is taken first, so the editor's message can be compared with the tool's
    // own words and not with a copy of them kept in this test.
    const ToolVerdict tool = Tool("%SETTINGS\n" + lines);
    ASSERT_EQ(tool.exitCode, 2);
    ASSERT_TRUE(tool.message.contains(QStringLiteral("\"Element Application Identifier\"")))
        << tool.message.toStdString();
    const QStringList formats = {"Format 1", "Format 2", "Format 3", "Format 4", "Format 5"};
    // Each format gets an editor of its own on the same document, because choosing one row ends
    // the refusal and would leave nothing for the next row to show.
    for (int row = 0; row < formats.size(); ++row) {
        SCOPED_TRACE(formats[row].toStdString());
        BarcodeGS1128CouponWin* editor = OpenCoupon(Settings(lines));
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        EXPECT_EQ(editor->ErrorMessage().toStdString(),
                  EditorPanel::EditorDocument::AsShown(tool.message).toStdString());
        Platform::DesktopPopupMenu* menu = Format(editor);
        // The row's text is the identifier followed by the refused mark. The next check makes sure
        // that this text cannot be taken for one of the five format names.
        EXPECT_EQ(menu->SelectedRowText(), QStringLiteral("01") + EditorPanel::EditorDocument::RefusedMark());
        EXPECT_FALSE(formats.contains(menu->SelectedRowText()));
        menu->SetSelectedRowIndex(row);
        clock.Advance(1000);
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("format.eps"));
        ASSERT_FALSE(eps.isEmpty());
        const QByteArray saved = SettingsBlock(eps);
        // All rounds save under the same name, so the file goes once its settings are read, and a
        // later round cannot read what an earlier one wrote.
        QFile::remove(eps);
        EXPECT_FALSE(saved.contains("% Element Application Identifier: 01\n")) << saved.toStdString();
        const ToolVerdict drawn = Tool("%SETTINGS\n" + saved);
        EXPECT_EQ(drawn.exitCode, 0) << drawn.message.toStdString();
        editor->close();
    }
}

TEST_F(CouponEditorTest, LoadingChoosesTheFormatByTheAIsSeen)
{
    struct Case {
        QByteArray elements;
        const char *format, *field1, *field2;
    };
    const auto element = [](const char* ai, const char* data) {
        return QByteArray("% Element Application Identifier: ") + ai + "\n% Element Data Field: " + data + "\n";
    };
    // The order of the elements does not matter for the choice: 21 before 8100 is Format 3 all the
    // same. Loading does not fill up the data, so the "55" stays two digits. Where several offer
    // codes stand together the last one is shown, as with 2222222222, or 222222 of two 8100s. With
    // 8102 as the code the second field stays empty though a 21 is held, as Format 5 has no second
    // field.
    const Case cases[] = {
        {element("8100", "123456") + element("21", "12345678"), "Format 3", "123456", "12345678"},
        {element("21", "12345678") + element("8100", "123456"), "Format 3", "123456", "12345678"},
        {element("8101", "1234567890") + element("21", "55"), "Format 4", "1234567890", "55"},
        // Elements no format row writes stand in a row of their own, the
        // fields showing the format's data the loading chooses, disabled
        // until a format row is chosen.
        {element("8100", "111111") + element("8101", "2222222222"), "8100+8101", "2222222222", ""},
        {element("21", "12345678"), "21", "", ""},
        {element("8100", "111111") + element("8102", "07") + element("21", "1"), "8100+8102+21", "07", ""},
        {element("8100", "111111") + element("8100", "222222"), "8100+8100", "222222", ""},
        {"", "Format 1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements.toStdString());
        BarcodeGS1128CouponWin* editor =
            OpenCoupon(Settings("% Symbology: UPC-A Plus GS1-128\n% Value: 03600029145\n" + c.elements));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(Format(editor)->SelectedRowText(), c.format);
        EXPECT_EQ(FieldOf(editor, "GS1128Field1")->Text(), c.field1);
        EXPECT_EQ(FieldOf(editor, "GS1128Field2")->Text(), c.field2);
        // The expected state is taken from the row's name: the format rows all begin with
        // "Format", while a row of the document's own is made of identifiers joined by plus signs.
        EXPECT_EQ(FieldOf(editor, "GS1128Field1")->Enabled(), QString::fromLatin1(c.format).startsWith("Format"));
        // Completed with its check digit; a document the tool refuses (no
        // element string) shows its value as written.
        EXPECT_EQ(FieldOf(editor, "UPCAField")->Text(), c.elements.isEmpty() ? "03600029145" : "036000291452");
        // The clock has not moved since opening, so the one render is that of the opening itself,
        // also for the document without elements.
        EXPECT_EQ(Renders(editor), 1);
        editor->close();
    }
}

// A document's elements that no format row writes are held as the tool
// reads them, in the format menu's row of their own, through closing and the
// next editor; choosing a format row writes that format's elements from the
// fields, which it enables, and leaves the row of their own in the menu until
// Reset.
TEST_F(CouponEditorTest, ElementsNoFormatWritesStandInTheirOwnRowUntilAFormatIsChosen)
{
    const QByteArray lines = "% Symbology: UPC-A Plus GS1-128\n% Value: 036000291452\n% Output DPI: 300\n"
                             "% Element Application Identifier: 8100\n% Element Data Field: 512345\n"
                             "% Element Application Identifier: 8101\n% Element Data Field: 5123456789\n";
    const QStringList held = {"8100|512345", "8101|5123456789"};
    // Unlike Encoded, this leaves out the display text, because the document's lines give only
    // identifiers and data.
    const auto identifiersAndData = [](const BarcodeGS1128CouponWin* editor) {
        QStringList read;
        for (const auto& e : editor->Encoder()->ElementStrings) {
            read << e->ApplicationIdentifier() + QLatin1Char('|') + e->DataField();
        }
        return read;
    };
    BarcodeGS1128CouponWin* editor = OpenCoupon(Settings(lines));
    ASSERT_NE(editor, nullptr);
    clock.Advance(1000);
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
    EXPECT_EQ(Format(editor)->SelectedRowText(), "8100+8101");
    // Five format rows and the document's own row after them.
    EXPECT_EQ(Format(editor)->RowCount(), 6);
    EXPECT_EQ(identifiersAndData(editor), held);
    EXPECT_EQ(LabelText(editor, "GS1128Label1"), "(8101) Data Field");
    EXPECT_EQ(FieldOf(editor, "GS1128Field1")->Text(), "5123456789");
    EXPECT_FALSE(FieldOf(editor, "GS1128Field1")->Enabled());
    // Another control's change leaves the elements as they are.
    editor->FactorMenu()->SetSelectedRowIndex(10);
    // Changing the factor applies the panel's settings again. The disabled field shows the 8101
    // data alone, so building the elements anew from the fields would drop the 8100 element.
    clock.Advance(1000);
    EXPECT_EQ(identifiersAndData(editor), held);
    editor->close();

    // No settings are passed, so what this window shows comes from the store written by the close
    // just above. The row of its own and both elements have to survive that trip.
    BarcodeGS1128CouponWin* next = OpenCoupon();
    ASSERT_NE(next, nullptr);
    clock.Advance(1000);
    EXPECT_EQ(Format(next)->SelectedRowText(), "8100+8101") << "stored as held";
    EXPECT_EQ(identifiersAndData(next), held);

    // Format 2 writes identifier 8101 alone. Its data is the text the field already showed, so the
    // 8100 element goes and the ten digits stay. The own row remains as the sixth, at index 5, but
    // it no longer decides what is saved.
    Format(next)->SetSelectedRowIndex(1);
    clock.Advance(1000);
    EXPECT_EQ(Format(next)->RowCount(), 6) << "the document's row stays";
    EXPECT_EQ(Format(next)->RowTextAt(5), "8100+8101");
    EXPECT_TRUE(FieldOf(next, "GS1128Field1")->Enabled());
    EXPECT_EQ(identifiersAndData(next), QStringList{"8101|5123456789"});
    EXPECT_EQ(next->ErrorMessage().toStdString(), "");
    const QString eps = Save(next, QStringLiteral("FileSaveAsEPS"), QStringLiteral("format2.eps"));
    ASSERT_FALSE(eps.isEmpty());
    const QByteArray saved = SettingsBlock(eps);
    QFile::remove(eps);
    // The newline is part of the text searched for, so only a whole identifier line counts as a
    // match.
    EXPECT_FALSE(saved.contains("% Element Application Identifier: 8100\n")) << saved.toStdString();
    const ToolVerdict drawn = Tool("%SETTINGS\n" + saved);
    EXPECT_EQ(drawn.exitCode, 0) << drawn.message.toStdString();
    next->EditResetSettingsAction();
    EXPECT_EQ(Format(next)->RowCount(), 5) << "Reset takes the document's row away";
    next->close();
}

// Each format row chosen from a document's own row shows in its fields the
// data of the elements of its identifiers the document holds (the zeros a
// field stands for where it holds none, Format 5's preset where it holds no
// 8102), draws them unrefused, and writes that format's elements.
TEST_F(CouponEditorTest, EachFormatRowChosenFromADocumentsOwnRowTakesItsHeldData)
{
    const QByteArray lines = "% Symbology: UPC-A Plus GS1-128\n% Value: 036000291452\n% Output DPI: 300\n"
                             "% Element Application Identifier: 8100\n% Element Data Field: 512345\n"
                             "% Element Application Identifier: 8101\n% Element Data Field: 5123456789\n"
                             "% Element Application Identifier: 21\n% Element Data Field: 12345678\n";
    struct Case {
        int row;
        const char *field1, *field2;
        QStringList encoded;
    };
    // On opening the first field shows the 8101 data, the later of the two offer codes. Rows 0 and
    // 2 must show the six digits held under 8100 instead, and rows 2 and 3 bring in the 21 data as
    // well. The document holds no 8102, so row 4 gets the preset "00". A null second text means
    // that the format has no second field to compare.
    const Case cases[] = {
        {0, "512345", nullptr, {"8100|512345"}},
        {1, "5123456789", nullptr, {"8101|5123456789"}},
        {2, "512345", "12345678", {"8100|512345", "21|12345678"}},
        {3, "5123456789", "12345678", {"8101|5123456789", "21|12345678"}},
        {4, "00", nullptr, {"8102|00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // A fresh editor for each row, so each choice is made from the document's own row and not
        // from the format chosen in the round before.
        BarcodeGS1128CouponWin* editor = OpenCoupon(Settings(lines));
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        ASSERT_EQ(Format(editor)->SelectedRowText(), "8100+8101+21");
        Format(editor)->SetSelectedRowIndex(c.row);
        clock.Advance(1000);
        EXPECT_EQ(FieldOf(editor, "GS1128Field1")->Text(), c.field1);
        if (c.field2) {
            EXPECT_EQ(FieldOf(editor, "GS1128Field2")->Text(), c.field2);
        }
        QStringList encoded;
        for (const auto& e : editor->Encoder()->ElementStrings) {
            encoded << e->ApplicationIdentifier() + QLatin1Char('|') + e->DataField();
        }
        EXPECT_EQ(encoded, c.encoded);
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("format.eps"));
        ASSERT_FALSE(eps.isEmpty());
        const QByteArray saved = SettingsBlock(eps);
        QFile::remove(eps);
        const ToolVerdict drawn = Tool("%SETTINGS\n" + saved);
        EXPECT_EQ(drawn.exitCode, 0) << drawn.message.toStdString();
        editor->close();
    }
}

// Every row of the format menu chosen over documents of each format and of
// rows of their own: a box raised over a data field says what becomes of it
// and the field is then as said, and Format 5's preset, which replaces the
// field's text where no 8102 is held, raises no box over the text it replaces.
TEST_F(CouponEditorTest, ABoxRaisedOverADataFieldWhenAFormatIsChosenSaysWhatBecomesOfIt)
{
    // Five documents open in a format row and three in a row of their own. The two that hold an
    // 8102 matter for the last check of the loop: there Format 5 has data to show and the preset
    // is not expected.
    const QList<QList<QPair<QByteArray, QByteArray>>> documents = {
        {{"8100", "512345"}},
        {{"8101", "5123456789"}},
        {{"8100", "512345"}, {"21", "12345678"}},
        {{"8101", "5123456789"}, {"21", "12345678"}},
        {{"8102", "01"}},
        {{"8100", "512345"}, {"8101", "5123456789"}},
        {{"8100", "512345"}, {"8101", "5123456789"}, {"21", "12345678"}},
        {{"8101", "5123456789"}, {"8102", "01"}},
    };
    for (const auto& elements : documents) {
        QByteArray lines = "% Symbology: UPC-A Plus GS1-128\n% Value: 036000291452\n% Output DPI: 300\n";
        bool holds8102 = false;
        for (const auto& [ai, data] : elements) {
            lines += "% Element Application Identifier: " + ai + "\n% Element Data Field: " + data + "\n";
            holds8102 = holds8102 || ai == "8102";
        }
        BarcodeGS1128CouponWin* first = OpenCoupon(Settings(lines));
        ASSERT_NE(first, nullptr);
        // A first editor is opened only to count the rows, which depend on the document: five, or
        // six where it has a row of its own.
        const std::int64_t rows = Format(first)->RowCount();
        first->close();
        for (std::int64_t row = 0; row < rows; ++row) {
            BarcodeGS1128CouponWin* editor = OpenCoupon(Settings(lines));
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            Platform::DesktopPopupMenu* menu = Format(editor);
            const QString rowText = menu->RowTextAt(row);
            SCOPED_TRACE(lines.toStdString() + "chosen: " + rowText.toStdString());
            // The row shown at opening is kept because choosing it again is no change of format,
            // so no preset is due then.
            const std::int64_t opened = menu->SelectedRowIndex();
            const std::size_t shown = dialogs->Messages().size();
            std::vector<std::pair<Platform::DesktopTextField*, QString>> boxes;
            for (const char* name : {"GS1128Field1", "GS1128Field2"}) {
                Platform::DesktopTextField* field = FieldOf(editor, name);
                // The field's text is copied at the moment of the refusal, since that is the text
                // the box calls unchanged. The lambda holds the list by reference, so it must not
                // run after this round's list is gone; the round closes its editor before it ends.
                QObject::connect(field, &Platform::DesktopTextField::InsertionRefused, editor,
                                 [&boxes, field] { boxes.emplace_back(field, field->Text()); });
            }
            menu->SetSelectedRowIndex(row);
            clock.Advance(1000);
            // Each refusal signal must have brought exactly one message. Only then do the n-th
            // message and the n-th entry of the list belong together, as the loop below takes for
            // granted.
            ASSERT_EQ(dialogs->Messages().size() - shown, boxes.size());
            for (std::size_t n = 0; n < boxes.size(); ++n) {
                const auto& request = dialogs->Messages()[shown + n];
                const QString words = request.Message + QLatin1Char(' ') + request.Explanation;
                SCOPED_TRACE(words.toStdString());
                ASSERT_TRUE(words.contains(QStringLiteral("The field is unchanged.")));
                // Comparing after the clock has run a second catches a text that was changed after
                // the box had said it would stay.
                EXPECT_EQ(boxes[n].first->Text().toStdString(), boxes[n].second.toStdString());
            }
            // The preset is due only where Format 5 is newly chosen and no 8102 is held. A box
            // counts as wrong even if the field ends up right, because it would have spoken of a
            // text that is then replaced.
            if (rowText == QStringLiteral("Format 5") && row != opened && !holds8102) {
                EXPECT_EQ(FieldOf(editor, "GS1128Field1")->Text(), "00");
                EXPECT_TRUE(boxes.empty());
            }
            editor->close();
        }
    }
}

TEST_F(CouponEditorTest, TheBarHeightIsJudgedAgainWhenTheFactorChanges)
{
    BarcodeGS1128CouponWin* editor = OpenCoupon();
    // Row 1 takes the menu off Auto, so the height typed in the field counts.
    editor->BarHeightMenu()->SetSelectedRowIndex(1);
    struct Case {
        int factorRow;
        const char* height;
        double kept;
        QColor colour;
    };
    // The least custom height is 19.999999 times X: 6.6 mm at 100%, 13.2 mm at 200%.
    for (const Case& c : {Case{4, "12.7", 12.7, kBlack}, Case{4, "5", 0, kDarkRed}, Case{4, "10", 10, kBlack},
                          Case{24, "10", 0, kDarkRed}, Case{4, "10", 10, kBlack}}) {
        SCOPED_TRACE(std::string(c.height) + " at row " + std::to_string(c.factorRow));
        // The factor is set before the height, so the height is judged against the new X
        // dimension. 10 mm passes at 100%, where the least is 6.6 mm, and is refused at 200%,
        // where it is 13.2 mm. A refused height leaves the encoder at 0 while the text stays in
        // the field in dark red. The clock does not move, so the judgement comes at once.
        editor->FactorMenu()->SetSelectedRowIndex(c.factorRow);
        editor->BarHeightField()->SetText(QString::fromLatin1(c.height));
        EXPECT_DOUBLE_EQ(editor->Encoder()->BarHeight(), c.kept);
        EXPECT_EQ(editor->BarHeightField()->TextColor().Light(), c.colour);
    }
    // Only the factor changes: the same 10 mm refused at 200%.
    editor->FactorMenu()->SetSelectedRowIndex(24);
    // The last case left 10 mm accepted at 100%, and nothing has touched the height field since.
    // The change from 10 to 0 can come only from the factor.
    EXPECT_DOUBLE_EQ(editor->Encoder()->BarHeight(), 0);
    EXPECT_EQ(editor->BarHeightField()->TextColor().Light(), kDarkRed);
    EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), 0.66);
}

TEST_F(CouponEditorTest, ClosingStoresTheSettingsAndResetGoesBackToFormat1)
{
    BarcodeGS1128CouponWin* editor = OpenCoupon();
    Format(editor)->SetSelectedRowIndex(3);
    FieldOf(editor, "UPCAField")->SetText(QStringLiteral("03600029145"));
    FieldOf(editor, "GS1128Field1")->SetText(QStringLiteral("1234567890"));
    FieldOf(editor, "GS1128Field2")->SetText(QStringLiteral("42"));
    editor->FactorMenu()->SetSelectedRowIndex(10);
    // The fields are set as a user's entry would be and the wait is run out, so the encoder holds
    // the completed values before the window closes.
    clock.Advance(50);
    editor->close();
    const auto stored = Preferences::GS1_128_Coupon_Settings();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Value("Value"), "036000291452");

    BarcodeGS1128CouponWin* second = OpenCoupon();
    // The second window shows what the encoder held and not what was entered: the UPC-A value has
    // its check digit 2 and the "42" has become 42000000. Row 10 is 130%, and 1.3 times .3300 is
    // .4290.
    EXPECT_EQ(Panel(*second), "UPCAField=036000291452\n"
                              "FormatMenu=Format 4\n"
                              "GS1128Field1=1234567890\n"
                              "GS1128Field2=42000000\n"
                              "ResolutionMenu=Custom\n"
                              "ResolutionField=200\n"
                              "FactorMenu=130%\n"
                              "FactorField=.4290 (off)\n"
                              "BarHeightMenu=Auto\n"
                              "BarHeightField= (off)");

    // The indicator is set straight on the encoder so that Reset has something to undo beyond the
    // controls of the panel.
    second->Encoder()->LightMarginIndicator = true;
    // Holding the old layer keeps its address in use, so a new layer cannot be taken for it by
    // chance.
    const auto layer = second->GetFinishing();
    second->EditResetSettingsAction();
    EXPECT_NE(second->GetFinishing(), layer);
    // Reset gives 600 dpi from the menu, where a first opening shows Custom with 200. It also
    // hides the second field again and puts the encoder back to six zeros under 8100.
    EXPECT_EQ(Panel(*second), "UPCAField=\n"
                              "FormatMenu=Format 1\n"
                              "GS1128Field1=\n"
                              "GS1128Field2=\n"
                              "ResolutionMenu=600 dpi\n"
                              "ResolutionField= (off)\n"
                              "FactorMenu=100%\n"
                              "FactorField=.3300 (off)\n"
                              "BarHeightMenu=Auto\n"
                              "BarHeightField= (off)");
    EXPECT_FALSE(FieldOf(second, "GS1128Field2")->Visible());
    EXPECT_FALSE(second->Encoder()->LightMarginIndicator);
    EXPECT_EQ(second->Encoder()->DPI(), 600);
    EXPECT_EQ(Encoded(second), QStringList{"8100|000000|(8100)0 00000"});
    EXPECT_EQ(Preferences::GS1_128_Coupon_Settings()->Value("Value"), "036000291452") << "Reset stores nothing";
}

TEST_F(CouponEditorTest, ItsEPSReopensIntoItWithoutASymbologiesItem)
{
    BarcodeGS1128CouponWin* editor = OpenCoupon();
    Format(editor)->SetSelectedRowIndex(2);
    // All three values are entered at full length, and the UPC-A value has its right check digit,
    // so nothing is completed or filled up. That is why the panels of this window and the reopened
    // one can be compared as they are.
    FieldOf(editor, "UPCAField")->SetText(QStringLiteral("036000291452"));
    FieldOf(editor, "GS1128Field1")->SetText(QStringLiteral("123456"));
    FieldOf(editor, "GS1128Field2")->SetText(QStringLiteral("87654321"));
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("coupon.eps"));
    ASSERT_FALSE(eps.isEmpty());
    // The clock has not moved since the fields were set, so a name that begins with the element
    // string shows that saving applied them first.
    EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName.left(6), "(8100)") << "the pending value applied";
    StandardEditorWindow* reopened = Reopen(eps);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->PanelDescription().windowClass, "BarcodeGS1128CouponWin");
    EXPECT_EQ(EditorHarness::PanelState(*reopened), EditorHarness::PanelState(*editor));

    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("coupon.png"));
    ASSERT_FALSE(png.isEmpty());
    const TestSupport::Decoded read = DecodePNG(png);
    EXPECT_EQ(read.format, "UPC-A");
    // Only the first twelve characters are compared, as the reader may give more after the UPC-A
    // value.
    EXPECT_EQ(read.text.left(12), "036000291452");
}

// An opened coupon draws what the render tool draws from the same document,
// and saved without an edit it writes the document's element strings as they
// stand; a data field is padded only once the user types in it.
TEST_F(CouponEditorTest, AnOpenedCouponDrawsWhatTheToolDrawsAndPadsOnlyWhatIsTyped)
{
    const auto element = [](const char* ai, const char* data) {
        return QByteArray("% Element Application Identifier: ") + ai + "\n% Element Data Field: " + data + "\n";
    };
    struct Case {
        QByteArray elements;
        const char* field; // the field the serial number shows in
        const char* typed; // then typed there
        const char* padded;
    };
    // The first two documents hold a serial number shorter than eight digits, the second also
    // places it before the offer code; both must be saved as they stand. The third has a full 8102
    // of "07" and then gets a single 7 typed, which becomes 70.
    for (const Case& c : {Case{element("8101", "1234567890") + element("21", "42"), "GS1128Field2", "42", "42000000"},
                          Case{element("21", "0042") + element("8100", "712345"), "GS1128Field2", "0042", "00420000"},
                          Case{element("8102", "07"), "GS1128Field1", "7", "70"}}) {
        SCOPED_TRACE(c.elements.toStdString());
        const QByteArray lines =
            "% Symbology: UPC-A Plus GS1-128\n% Value: 036000291452\n% Output DPI: 300\n" + c.elements;
        // The tool's picture of a settings text.
        const auto toolPicture = [this](const QByteArray& settings) {
            const ToolVerdict tool = Tool(settings);
            EXPECT_EQ(tool.exitCode, 0) << tool.message.toStdString();
            return tool.picture;
        };
        const QImage document = toolPicture("%SETTINGS\n" + lines);
        ASSERT_FALSE(document.isNull());

        BarcodeGS1128CouponWin* editor = OpenCoupon(Settings(lines));
        clock.Advance(1000);
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("editor.eps"));
        ASSERT_FALSE(eps.isEmpty());
        QFile saved(eps);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        // The tool draws the saved EPS and the original settings text, and the two pictures must
        // be equal as images, so a change in the data, the order or the sizes shows here.
        EXPECT_EQ(toolPicture(saved.readAll()), document) << "saved without an edit, the same picture";
        saved.close();
        // Its own PNG reads as the document's UPC-A part.
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("editor.png"));
        ASSERT_FALSE(png.isEmpty());
        EXPECT_EQ(DecodePNG(png).text.left(12), "036000291452");
        const auto block = BarcodeSettings::FromString(SettingsBlock(eps));
        ASSERT_NE(block, nullptr);
        // This text holds nothing but the case's elements, so all its entries can be compared. The
        // saved block has other keys too, and the loop below picks out only identifiers and data,
        // in their order.
        const auto written = Settings(c.elements);
        QStringList savedElements;
        for (std::int64_t i = 0; i < block->Count(); ++i) {
            const QString key = block->Key(i);
            if (key == QStringLiteral("Element Application Identifier") || key == QStringLiteral("Element Data Field"))
                savedElements << key + block->Value(i);
        }
        QStringList writtenElements;
        for (std::int64_t i = 0; i < written->Count(); ++i) writtenElements << written->Key(i) + written->Value(i);
        EXPECT_EQ(savedElements, writtenElements) << "the element strings as they stand";

        // Typed again, the field's text is padded to its length.
        FieldOf(editor, c.field)->SetText(QString());
        // The wait is run out on the empty field, so the typing counts as a new entry even where
        // it repeats the digits the document had.
        clock.Advance(50);
        Type(FieldOf(editor, c.field), QString::fromLatin1(c.typed));
        clock.Advance(50);
        // The bars make the match a whole data field: a serial number left at 42 would read "|42|"
        // and not be found.
        EXPECT_TRUE(
            Encoded(editor).join(QLatin1Char(' ')).contains(QStringLiteral("|%1|").arg(QLatin1String(c.padded))))
            << Encoded(editor).join(QLatin1Char(' ')).toStdString();
        editor->close();
    }
}

TEST_F(CouponEditorTest, TheAdvancedSheetActsOnTheCouponsIndicator)
{
    BarcodeGS1128CouponWin* editor = OpenCoupon();
    FieldOf(editor, "UPCAField")->SetText(QStringLiteral("03600029145"));
    clock.Advance(50);
    // The settings are kept as one text, so after Cancel any difference is noticed and not just
    // one in the indicator.
    const QString before = editor->GetFinishing()->Settings()->ToString();
    EXPECT_EQ(editor->GetFinishing()->Settings()->Value("Light Margin Indicator"), "No");

    // The checks in the sheet run inside a callback. Without this flag they would be passed over
    // unnoticed if the sheet did not open.
    bool shown = false;
    WithSheet<BarcodeGS1128CouponAdvancedWin>(editor, [&shown](BarcodeGS1128CouponAdvancedWin& sheet) {
        shown = true;
        EXPECT_TRUE(sheet.QuietZonesBox()->Value());
        EXPECT_FALSE(sheet.QuietZonesBox()->Enabled());
        EXPECT_FALSE(sheet.LightMarginIndicatorBox()->Value());
        sheet.LightMarginIndicatorBox()->SetValue(true);
        sheet.Control<Platform::DesktopButton>(QStringLiteral("CancelBtn"))->click();
    });
    ASSERT_TRUE(shown);
    EXPECT_GE(SheetRenders(), 2) << "the preview drawn at opening and for the change";
    EXPECT_EQ(editor->GetFinishing()->Settings()->ToString(), before) << "Cancel leaves the settings byte for byte";

    // The same change again, this time confirmed with OK: now it has to reach the encoder, and
    // closing the editor has to store it as "Yes".
    WithSheet<BarcodeGS1128CouponAdvancedWin>(editor, [](BarcodeGS1128CouponAdvancedWin& sheet) {
        sheet.LightMarginIndicatorBox()->SetValue(true);
        sheet.Control<Platform::DesktopButton>(QStringLiteral("OKBtn"))->click();
    });
    EXPECT_TRUE(editor->Encoder()->LightMarginIndicator);
    editor->close();
    EXPECT_EQ(Preferences::GS1_128_Coupon_Settings()->Value("Light Margin Indicator"), "Yes");

    // Reset in the sheet takes the new coupon's indicator, off.
    BarcodeGS1128CouponWin* second = OpenCoupon();
    // The second window gets the indicator from the store. This is checked before the sheet opens,
    // so the switch to off further down can be put down to Reset and OK.
    EXPECT_TRUE(second->Encoder()->LightMarginIndicator);
    WithSheet<BarcodeGS1128CouponAdvancedWin>(second, [](BarcodeGS1128CouponAdvancedWin& sheet) {
        EXPECT_TRUE(sheet.LightMarginIndicatorBox()->Value());
        sheet.ResetBtnPressed();
        EXPECT_FALSE(sheet.LightMarginIndicatorBox()->Value());
        EXPECT_TRUE(sheet.QuietZonesBox()->Value());
        sheet.Control<Platform::DesktopButton>(QStringLiteral("OKBtn"))->click();
    });
    EXPECT_FALSE(second->Encoder()->LightMarginIndicator);
}

// A document whose offer code has more digits than its identifier takes,
// which the coupon leaves out, opens with its data fields as written, refused
// in the tool's words (as one whose display text stands before its data); typing a data field of the format's length,
// or choosing a format row that takes the digits, ends the refusal, and what is saved then draws. A valid neighbour
// opens drawn.
TEST_F(CouponEditorTest, AnOfferCodeOfAnotherLengthStandsInItsFieldAsWrittenUntilChanged)
{
    const auto element = [](const char* ai, const char* data) {
        return QByteArray("% Element Application Identifier: ") + ai + "\n% Element Data Field: " + data + "\n";
    };
    struct Case {
        QByteArray elements;
        const char *format, *field1, *field2;
        const char* typed; // into the first field, ending the refusal; null: the document draws
        const char* saved; // the first element's data saved after the typing
        int row;           // a format row that ends it, and the data it saves
        const char* savedByRow;
    };
    // Each refused document is ended in two ways. Typing six digits over "1234567" fits the 8100
    // format; choosing row 1 keeps the seven digits and fills them up to the ten of 8101,
    // 1234567000. Eleven digits fit no format, so that case picks Format 5, whose preset "00"
    // replaces them. The fourth case is accepted as it stands, so it has no text to type and no
    // row to choose.
    const Case cases[] = {
        {element("8100", "1234567"), "Format 1", "1234567", "", "654321", "654321", 1, "1234567000"},
        {element("8101", "12345678901"), "Format 2", "12345678901", "", "1234567890", "1234567890", 4, "00"},
        {element("8100", "1234567") + element("21", "12345678"), "Format 3", "1234567", "12345678", "654321", "654321",
         3, "1234567000"},
        {element("8100", "123456"), "Format 1", "123456", "", nullptr, nullptr, -1, nullptr},
        // A display text before its data field ends the element, which has no
        // data then: the field shows none, and what is typed, the zeros the
        // empty field stood for, is written in order.
        {"% Element Application Identifier: 8100\n% Element Display Text: (8100)1 23456\n"
         "% Element Data Field: 123456\n",
         "Format 1", "", "", "000000", "000000", 1, "0000000000"},
    };
    // The first element's data field of a saved document, and the tool's verdict of it.
    const auto savedData = [this](StandardEditorWindow* editor) {
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("coupon.eps"));
        EXPECT_FALSE(eps.isEmpty());
        // An ASSERT cannot be used here, because it returns without a value and the lambda gives
        // back a QString. The failure is recorded by the EXPECT, and this return skips reading a
        // file that was not written.
        if (eps.isEmpty()) return QString();
        const QByteArray saved = SettingsBlock(eps);
        QFile::remove(eps);
        const ToolVerdict drawn = Tool("%SETTINGS\n" + saved);
        EXPECT_EQ(drawn.exitCode, 0) << drawn.message.toStdString();
        const auto block = BarcodeSettings::FromString(saved);
        // The key stands once for each element; the value taken here is compared with that of the
        // first one.
        return block ? block->Value(QStringLiteral("Element Data Field")) : QString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements.toStdString());
        const QByteArray lines =
            "% Symbology: UPC-A Plus GS1-128\n% Value: 036000291452\n% Output DPI: 300\n" + c.elements;
        const ToolVerdict tool = Tool("%SETTINGS\n" + lines);
        // Typing, then a format row, each from the document as opened.
        for (const bool typing : {true, false}) {
            // Both ways start from a newly opened document, since the first of them ends the
            // refusal for good.
            BarcodeGS1128CouponWin* editor = OpenCoupon(Settings(lines));
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            EXPECT_EQ(Format(editor)->SelectedRowText().toStdString(), c.format);
            Platform::DesktopTextField* field = FieldOf(editor, "GS1128Field1");
            EXPECT_EQ(field->Text().toStdString(), c.field1);
            EXPECT_EQ(FieldOf(editor, "GS1128Field2")->Text().toStdString(), c.field2);
            // With no text to type the document is accepted, so the tool must draw it and the save
            // must keep its data unchanged. There is nothing to end, so the second round is
            // skipped.
            if (!c.typed) {
                EXPECT_EQ(tool.exitCode, 0) << tool.message.toStdString();
                EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
                EXPECT_EQ(savedData(editor).toStdString(), c.field1);
                editor->close();
                break;
            }
            EXPECT_EQ(tool.exitCode, 2);
            EXPECT_TRUE(tool.message.startsWith(
                QStringLiteral("the UPC-A Plus GS1-128 encoder refuses \"Element Data Field\": ")))
                << tool.message.toStdString();
            EXPECT_EQ(editor->ErrorMessage().toStdString(),
                      EditorPanel::EditorDocument::AsShown(tool.message).toStdString());
            // The refusal is more than a message: saving must write nothing as long as it stands.
            EXPECT_TRUE(Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("refused.eps")).isEmpty());
            if (typing) {
                field->setFocus();
                // With the whole text selected, the first key replaces it. Without that, the keys
                // would be added to a text that is already over the limit and be refused.
                field->selectAll();
                Type(field, QString::fromLatin1(c.typed));
            } else {
                Format(editor)->SetSelectedRowIndex(c.row);
            }
            clock.Advance(1000);
            EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
            // Both ways must save a document the tool draws, which savedData checks itself. In the
            // case with the display text first, the data is saved as zeros of the format's length:
            // six after the typing, ten after choosing Format 2.
            EXPECT_EQ(savedData(editor).toStdString(), typing ? c.saved : c.savedByRow);
            editor->close();
        }
    }
}

} // namespace
