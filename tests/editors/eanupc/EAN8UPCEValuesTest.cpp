// The values of the EAN-8 and UPC-E editors, the two panels of one value
// field, on the harness: typed and pasted, and in batch rows, which put the
// editor's value back on every path.
//
// Expected values by hand: EAN-8's check digit is the GS1 check digit of its
// seven digits (weights 3 and 1 from the rightmost); UPC-E's is that of the
// UPC-A expansion of the six data digits behind the number system 0
// (0123456 expands to 01234500006).
#include "editors/support/EditorHarness.h"

#include "editors/eanupc/BarcodeEAN8Win.h"
#include "editors/eanupc/BarcodeUPCEWin.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "symbologies/eanupc/ZephralEAN8.h"
#include "symbologies/eanupc/ZephralUPCE.h"

#include <functional>
#include <vector>

namespace {

struct Editor {
    EditorPanel::EditorRecord record;
    const char* symbology;
    // The encoder's value.
    std::function<QString(const StandardEditorWindow&)> value;
    std::function<std::shared_ptr<BarcodeSettings>()> stored;
};

template <class Encoder>
QString ValueOf(const StandardEditorWindow& editor)
{
    return std::dynamic_pointer_cast<Encoder>(editor.Barcode())->Value();
}

Editor EAN8()
{
    return {EditorPanel::RecordOf<BarcodeEAN8Win>(), "EAN-8", ValueOf<ZephralEAN8>,
            [] { return Preferences::EAN8_Settings(); }};
}
Editor UPCE()
{
    return {EditorPanel::RecordOf<BarcodeUPCEWin>(), "UPC-E", ValueOf<ZephralUPCE>,
            [] { return Preferences::UPCE_Settings(); }};
}

class EAN8UPCEValuesTest : public EditorHarness::Harness {};

TEST_F(EAN8UPCEValuesTest, TypedAndPastedValuesGiveTheEncodersValueAndTheFieldKeepsItsText)
{
    enum class How { Type, Paste };
    struct Case {
        How how;
        const char* text;
        const char* field; // what the field keeps
        const char* value; // what the encoder holds
    };
    struct EditorCases {
        Editor editor;
        std::vector<Case> cases;
    };
    for (const EditorCases& e : {
             // Seven digits and their check digit.
             EditorCases{EAN8(),
                         {
                             Case{How::Type, "123", "123", "12300006"},
                             Case{How::Type, "12345678", "12345678", "12345670"}, // the eighth digit is replaced
                             Case{How::Type, "1234567", "1234567", "12345670"},
                             Case{How::Type, "96385074", "96385074", "96385074"},
                             Case{How::Type, "12a3-", "123", "12300006"},          // refused keys
                             Case{How::Type, "123456789", "12345678", "12345670"}, // eight places
                             Case{How::Paste, "9638 5074", "96385074", "96385074"},
                             Case{How::Paste, "5512-3457-99", "55123457", "55123457"},
                         }},
             // The number system 0 in front of the six data digits.
             EditorCases{UPCE(),
                         {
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
                         }},
         }) {
        SCOPED_TRACE(e.editor.symbology);
        StandardEditorWindow* editor = Open(e.editor.record);
        Platform::DesktopTextField* field = editor->ValueField();
        for (const Case& c : e.cases) {
            SCOPED_TRACE(c.text);
            field->SelectAll();
            if (c.how == How::Type) {
                Type(field, QString::fromLatin1(c.text));
            } else {
                Paste(field, QString::fromLatin1(c.text));
            }
            clock.Advance(50);
            EXPECT_EQ(field->Text(), c.field);
            EXPECT_EQ(e.editor.value(*editor), c.value);
            EXPECT_EQ(editor->GetSuggestedFileName(), c.value);
        }
        // Emptied: seven zeros and their check digit 0.
        field->SetText(QString());
        clock.Advance(50);
        EXPECT_EQ(e.editor.value(*editor), "00000000");
        editor->close();
    }
}

TEST_F(EAN8UPCEValuesTest, BatchRowsTakeTheValueRuleOrFailAndPutTheEditorsValueBackOnEveryPath)
{
    struct Case {
        const char* barcode;
        const char* written; // null: the row fails, with the editor's reason
    };
    struct EditorCases {
        Editor editor;
        const char* stored; // the editor's value before the rows
        const char* value;  // and as the encoder keeps it
        const char* addOn;  // every row's, which the editor does not take
        const char* refusal;
        std::vector<Case> cases;
        Case failed; // a row whose writing fails
    };
    for (const EditorCases& e : {
             EditorCases{EAN8(),
                         "9638507",
                         "96385074",
                         "12",
                         "EAN-8 takes digits only, at most 8 of them.",
                         {Case{"1234567", "12345670"}, Case{"1234-567", nullptr}, Case{"123456", "12345601"},
                          Case{"", "00000000"}, Case{"1 2 3 4 5 6 7", nullptr}, Case{"12345671", "12345670"},
                          Case{"123456789", nullptr}, Case{"abc", nullptr}},
                         Case{"5512345", "55123457"}},
             EditorCases{UPCE(),
                         "0654321",
                         "06543217",
                         "12345",
                         "UPC-E takes digits only, at most 8 of them.",
                         {Case{"0123456", "01234565"}, Case{"01234565", "01234565"}, Case{"123456", "01234565"},
                          Case{"12-34-56", nullptr}, Case{"1234567", "02345673"}, Case{"A1-2", nullptr},
                          Case{"012345650", nullptr}, Case{"", "00000000"}},
                         Case{"0123456", "01234565"}},
         }) {
        SCOPED_TRACE(e.editor.symbology);
        StandardEditorWindow* editor = Open(e.editor.record, Settings(QByteArray("% Symbology: ") + e.editor.symbology +
                                                                      "\n% Value: " + e.stored + "\n"));
        EditorHarness::RecordingWriter* writer = Writer(editor);
        ASSERT_NE(writer, nullptr);
        for (const Case& c : e.cases) {
            if (!c.written) {
                ExpectRowRefused(editor, {c.barcode, QString::fromLatin1(e.addOn), {}}, e.refusal);
            } else {
                EXPECT_TRUE(BatchRow(editor, {c.barcode, QString::fromLatin1(e.addOn), {}})) << c.barcode;
                EXPECT_EQ(writer->written.back()->Value("Value"), c.written) << c.barcode;
                EXPECT_FALSE(writer->written.back()->HasKey("Add-On"));
            }
            EXPECT_EQ(e.editor.value(*editor), e.value);
            EXPECT_EQ(editor->ValueField()->Text(), e.value);
        }
        EXPECT_EQ(writer->fileNames.back(), "row");
        writer->fail = true;
        EXPECT_FALSE(BatchRow(editor, {QString::fromLatin1(e.failed.barcode), {}, {}}));
        EXPECT_EQ(writer->written.back()->Value("Value"), e.failed.written);
        EXPECT_EQ(e.editor.value(*editor), e.value) << "a failed row is put back too";
        editor->close();
        EXPECT_EQ(e.editor.stored()->Value("Value"), e.value);
    }
}

} // namespace
