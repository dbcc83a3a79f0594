// The EAN-8 editor's own rules on the harness: typed and pasted values, the
// debounce, stored values loaded and batch rows.
#include "editors/support/EditorHarness.h"

#include "editors/eanupc/BarcodeEAN8Win.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/eanupc/ZephralEAN8.h"

namespace {

class EAN8EditorTest : public EditorHarness::Harness {
protected:
    StandardEditorWindow* Open(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return Harness::Open(EditorPanel::RecordOf<BarcodeEAN8Win>(), std::move(settings));
    }
    static std::shared_ptr<ZephralEAN8> EAN8(const StandardEditorWindow* editor)
    {
        return std::dynamic_pointer_cast<ZephralEAN8>(editor->Barcode());
    }
};

// Check digits by the GS1 rule: weights 3 and 1 from the rightmost of the seven digits.
TEST_F(EAN8EditorTest, TypedAndPastedValuesGiveSevenDigitsAndTheirCheckDigit)
{
    enum class How { Type, Paste };
    struct Case {
        How how;
        const char* text;
        const char* field; // what the field keeps
        const char* value; // what the encoder holds
    };
    StandardEditorWindow* editor = Open();
    Platform::DesktopTextField* field = editor->ValueField();
    for (const Case& c : {
             Case{How::Type, "123", "123", "12300006"},
             Case{How::Type, "12345678", "12345678", "12345670"}, // the eighth digit is replaced
             Case{How::Type, "1234567", "1234567", "12345670"},
             Case{How::Type, "96385074", "96385074", "96385074"},
             Case{How::Type, "12a3-", "123", "12300006"},          // refused keys
             Case{How::Type, "123456789", "12345678", "12345670"}, // eight places
             Case{How::Paste, "9638 5074", "96385074", "96385074"},
             Case{How::Paste, "5512-3457-99", "55123457", "55123457"},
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
        EXPECT_EQ(EAN8(editor)->Value(), c.value);
        EXPECT_EQ(editor->GetSuggestedFileName(), c.value);
    }
    // Emptied: seven zeros and their check digit 0.
    field->SetText(QString());
    clock.Advance(50);
    EXPECT_EQ(EAN8(editor)->Value(), "00000000");
}

TEST_F(EAN8EditorTest, TheValueReachesTheEncoder50msAfterTheLastKeyAndThePreview100msLater)
{
    StandardEditorWindow* editor = Open();
    const int renders = Renders(editor);
    Type(editor->ValueField(), QStringLiteral("1234"));
    clock.Advance(30);
    Type(editor->ValueField(), QStringLiteral("567"));
    clock.Advance(49);
    EXPECT_EQ(EAN8(editor)->Value(), "00000000");
    clock.Advance(1);
    EXPECT_EQ(EAN8(editor)->Value(), "12345670");
    clock.Advance(99);
    EXPECT_EQ(Renders(editor), renders);
    clock.Advance(1);
    EXPECT_EQ(Renders(editor), renders + 1);
    clock.Advance(1000);
    EXPECT_EQ(Renders(editor), renders + 1);
}

TEST_F(EAN8EditorTest, AStoredValueShowsWithItsCheckDigit)
{
    struct Case {
        const char* stored;
        const char* field;
    };
    for (const Case& c :
         {Case{"1234567", "12345670"}, Case{"12345678", "12345670"}, Case{"123", ""}, Case{"1234a67", ""}}) {
        StandardEditorWindow* editor = Open(Settings(QByteArray("% Symbology: EAN-8\n% Value: ") + c.stored + "\n"));
        EXPECT_EQ(editor->ValueField()->Text(), c.field) << c.stored;
        editor->close();
    }
}

TEST_F(EAN8EditorTest, BatchRowsPutTheEditorsValueBackOnEveryPath)
{
    StandardEditorWindow* editor = Open(Settings("% Symbology: EAN-8\n% Value: 9638507\n"));
    EditorHarness::RecordingWriter* writer = Writer(editor);
    ASSERT_NE(writer, nullptr);
    struct Case {
        const char* barcode;
        const char* written;
    };
    for (const Case& c : {Case{"1234-567", "12345670"}, Case{"123456", "12345601"}, Case{"", "00000000"},
                          Case{"1 2 3 4 5 6 7", "12345670"}, Case{"12345671", "12345670"},
                          Case{"123456789", "12345670"}, Case{"abc", "00000000"}}) {
        EXPECT_TRUE(BatchRow(editor, {c.barcode, QStringLiteral("12"), {}})) << c.barcode;
        EXPECT_EQ(writer->written.back()->Value("Value"), c.written) << c.barcode;
        EXPECT_FALSE(writer->written.back()->HasKey("Add-On"));
        EXPECT_EQ(EAN8(editor)->Value(), "96385074");
        EXPECT_EQ(editor->ValueField()->Text(), "96385074");
    }
    EXPECT_EQ(writer->fileNames.back(), "row");
    writer->fail = true;
    EXPECT_FALSE(BatchRow(editor, {QStringLiteral("5512345"), {}, {}}));
    EXPECT_EQ(writer->written.back()->Value("Value"), "55123457");
    EXPECT_EQ(EAN8(editor)->Value(), "96385074") << "a failed row is put back too";
    editor->close();
    EXPECT_EQ(Preferences::EAN8_Settings()->Value("Value"), "96385074");
}

} // namespace
