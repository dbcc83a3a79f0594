// The UPC-E editor's own rules on the harness: the number system 0 in front
// of the six data digits, typed, pasted, stored and in batch rows; a toolbar
// without Advanced; the stored defaults without a bar height on "Auto".
//
// Expected values by hand: the check digit is the GS1 check digit of the
// UPC-A expansion of the six data digits (0123456 expands to 01234500006).
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editors/eanupc/BarcodeUPCEWin.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/eanupc/ZephralUPCE.h"

namespace {

class UPCEEditorTest : public EditorHarness::Harness {
protected:
    StandardEditorWindow* Open(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return Harness::Open(EditorPanel::RecordOf<BarcodeUPCEWin>(), std::move(settings));
    }
    static std::shared_ptr<ZephralUPCE> UPCE(const StandardEditorWindow* editor)
    {
        return std::dynamic_pointer_cast<ZephralUPCE>(editor->Barcode());
    }
};

TEST_F(UPCEEditorTest, TypedValuesPutTheNumberSystem0InFrontAndTheFieldKeepsItsText)
{
    enum class How { Type, Paste };
    struct Case {
        How how;
        const char* text;
        const char* field;
        const char* value;
    };
    StandardEditorWindow* editor = Open();
    Platform::DesktopTextField* field = editor->ValueField();
    for (const Case& c : {
             Case{How::Type, "0123456", "0123456", "01234565"},
             Case{How::Type, "01234565", "01234565", "01234565"},
             Case{How::Type, "01234560", "01234560", "01234565"}, // the check digit is computed
             Case{How::Type, "0654321", "0654321", "06543217"},
             Case{How::Type, "0123", "0123", "01230004"},       // padded to 0123000
             Case{How::Type, "9", "9", "00000000"},             // 9000000, its first digit the 0
             Case{How::Type, "1234567", "1234567", "02345673"}, // number system 1 is not made
             // Six digits are the data digits.
             Case{How::Type, "123456", "123456", "01234565"},
             Case{How::Type, "654321", "654321", "06543217"},
             Case{How::Paste, "0 12345 6", "0123456", "01234565"},
         }) {
        SCOPED_TRACE(c.text);
        field->SelectAll();
        if (c.how == How::Type) {
            Type(field, QString::fromLatin1(c.text));
        } else {
            Paste(field, QString::fromLatin1(c.text));
        }
        clock.Advance(50);
        EXPECT_EQ(field->Text(), c.field);
        EXPECT_EQ(UPCE(editor)->Value(), c.value);
        EXPECT_EQ(editor->GetSuggestedFileName(), c.value);
    }
    field->SetText(QString());
    clock.Advance(50);
    EXPECT_EQ(UPCE(editor)->Value(), "00000000");
}

TEST_F(UPCEEditorTest, AStoredValueShowsAsTheEncoderKeepsIt)
{
    struct Case {
        const char* stored;
        const char* field;
    };
    for (const Case& c : {Case{"0123456", "01234565"}, Case{"01234560", "01234565"}, Case{"123456", "01234565"},
                          Case{"1234567", ""}, Case{"012345", "00123457"}}) {
        StandardEditorWindow* editor = Open(Settings(QByteArray("% Symbology: UPC-E\n% Value: ") + c.stored + "\n"));
        EXPECT_EQ(editor->ValueField()->Text(), c.field) << c.stored;
        EXPECT_EQ(UPCE(editor)->Value(), QString(c.field).isEmpty() ? "00000000" : c.field) << c.stored;
        editor->close();
    }
}

TEST_F(UPCEEditorTest, BatchRowsTakeTheSameRuleAfterTheirDigitsAndPutTheValueBack)
{
    StandardEditorWindow* editor = Open(Settings("% Symbology: UPC-E\n% Value: 0654321\n"));
    EditorHarness::RecordingWriter* writer = Writer(editor);
    ASSERT_NE(writer, nullptr);
    struct Case {
        const char* barcode;
        const char* written;
    };
    for (const Case& c :
         {Case{"0123456", "01234565"}, Case{"01234565", "01234565"}, Case{"123456", "01234565"},
          Case{"12-34-56", "01234565"}, Case{"1234567", "02345673"}, Case{"A1-2", "02000008"}, Case{"", "00000000"}}) {
        EXPECT_TRUE(BatchRow(editor, {c.barcode, QStringLiteral("12345"), {}})) << c.barcode;
        EXPECT_EQ(writer->written.back()->Value("Value"), c.written) << c.barcode;
        EXPECT_FALSE(writer->written.back()->HasKey("Add-On"));
        EXPECT_EQ(UPCE(editor)->Value(), "06543217");
        EXPECT_EQ(editor->ValueField()->Text(), "06543217");
    }
    writer->fail = true;
    EXPECT_FALSE(BatchRow(editor, {QStringLiteral("0123456"), {}, {}}));
    EXPECT_EQ(writer->written.back()->Value("Value"), "01234565");
    EXPECT_EQ(UPCE(editor)->Value(), "06543217") << "a failed row is put back too";
    editor->close();
    EXPECT_EQ(Preferences::UPCE_Settings()->Value("Value"), "06543217");
}

TEST_F(UPCEEditorTest, TheToolbarHasTheBatchItemAndNoAdvanced)
{
    StandardEditorWindow* editor = Open();
    ASSERT_NE(editor->Toolbar(), nullptr);
    EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacVantrel");
    EXPECT_NE(editor->Toolbar()->Item(QStringLiteral("VantrelButton")), nullptr);
    EXPECT_EQ(editor->Toolbar()->Item(QStringLiteral("AdvancedButton")), nullptr);
    EXPECT_FALSE(editor->HasAdvancedButton());
    EXPECT_FALSE(editor->OpenAdvancedSheet());
}

TEST_F(UPCEEditorTest, ClosingStoresTheSettingsWithABarHeightOnlyWhenOneIsSet)
{
    struct Case {
        int heightRow;
        const char* height;
        bool stored;
    };
    for (const Case& c : {Case{0, "20", false}, Case{1, "20", true}, Case{1, "5", false}}) {
        StandardEditorWindow* editor = Open();
        Type(editor->ValueField(), QStringLiteral("0123456"));
        editor->BarHeightMenu()->SetSelectedRowIndex(1);
        editor->BarHeightField()->SetText(QString::fromLatin1(c.height));
        editor->BarHeightMenu()->SetSelectedRowIndex(c.heightRow);
        editor->close();
        const std::shared_ptr<BarcodeSettings> stored = Preferences::UPCE_Settings();
        EXPECT_EQ(stored->Value("Symbology"), "UPC-E");
        EXPECT_EQ(stored->Value("Value"), "01234565") << "the value typed just before closing";
        EXPECT_EQ(stored->HasKey("Bar Height"), c.stored) << c.heightRow << " " << c.height;
    }
}

} // namespace
