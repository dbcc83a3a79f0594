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
        const char* field;      // what the field keeps
        const char* value;      // what the encoder holds
        const char* error = ""; // what the preview shows in place of the symbol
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
                             // Typed whole with another check digit than its own: no value.
                             Case{How::Type, "12345678", "12345678", "",
                                  "EAN-8 takes 7 digits, or 8 with its check digit: \"12345678\" ends in 8, but "
                                  "its check digit should be 0."},
                             Case{How::Type, "1234567", "1234567", "12345670"},
                             Case{How::Type, "96385074", "96385074", "96385074"},
                             Case{How::Type, "12a3-", "123", "12300006"}, // refused keys
                             Case{How::Type, "123456789", "12345678", "",
                                  "EAN-8 takes 7 digits, or 8 with its check digit: \"12345678\" ends in 8, but "
                                  "its check digit should be 0."}, // eight places
                             Case{How::Paste, " 96385074\n", "96385074", "96385074"},
                             // More digits than the field holds: refused whole, never cut
                             // into another number; the field keeps its own.
                             Case{How::Paste, "5512-3457-99", "96385074", "96385074"},
                             Case{How::Paste, "963850741", "96385074", "96385074"},
                             Case{How::Paste, "5512-3457", "96385074", "96385074"}, // refused whole
                             Case{How::Paste, "55123457", "55123457", "55123457"},
                         }},
             // The number system 0 in front of the six data digits.
             EditorCases{UPCE(),
                         {
                             Case{How::Type, "0123456", "0123456", "01234565"},
                             Case{How::Type, "01234565", "01234565", "01234565"},
                             Case{How::Type, "01234560", "01234560", "",
                                  "UPC-E takes 6 digits, or 7 or 8 (with its check digit) beginning with 0: "
                                  "\"01234560\" ends in 0, but its check digit should be 5."},
                             Case{How::Type, "0654321", "0654321", "06543217"},
                             Case{How::Type, "0123", "0123", "01230004"}, // padded to 0123000
                             Case{How::Type, "9", "9", "00000000"},       // 9000000, its first digit the 0
                             // Number system 1 is not drawn as another number: nothing is.
                             Case{How::Type, "1234567", "1234567", "",
                                  "UPC-E takes 6 digits, or 7 or 8 (with its check digit) beginning with 0: "
                                  "\"1234567\" begins with 1."},
                             Case{How::Type, "21234565", "21234565", "",
                                  "UPC-E takes 6 digits, or 7 or 8 (with its check digit) beginning with 0: "
                                  "\"21234565\" begins with 2."},
                             // Six digits are the data digits.
                             Case{How::Type, "123456", "123456", "01234565"},
                             Case{How::Type, "654321", "654321", "06543217"},
                             Case{How::Paste, "0 12345 6", "654321", "06543217"}, // refused whole
                             Case{How::Paste, "\t0123456 ", "0123456", "01234565"},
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
            EXPECT_EQ(editor->ErrorMessage().toStdString(), c.error);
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
        const char* written;           // null: the row fails
        const char* refusal = nullptr; // its reason after the symbol's charset refusal, if another
    };
    struct EditorCases {
        Editor editor;
        const char* stored;  // the editor's value before the rows
        const char* value;   // and as the encoder keeps it
        const char* addOn;   // every row's, which the editor does not take
        const char* refusal; // of the characters and the count of digits
        std::vector<Case> cases;
        Case failed; // a row whose writing fails
    };
    // A row is read as the field reads it typed: a check digit is not
    // replaced, a number system is not made 0, a shorter row is filled with
    // zeros. 1234567: 21+6+15+4+9+2+3 = 60, check digit 0; 1234560:
    // 0+6+15+4+9+2+3 = 39, check digit 1.
    const char* const ean8 = "EAN-8 takes 7 digits, or 8 with its check digit: ";
    const char* const upce = "UPC-E takes 6 digits, or 7 or 8 (with its check digit) beginning with 0: ";
    const auto refused = [](const char* takes, const char* fault) { return std::string(takes) + fault; };
    const std::string ean8Empty = refused(ean8, "\"\" has no digits.");
    const std::string ean8Check = refused(ean8, "\"12345671\" ends in 1, but its check digit should be 0.");
    const std::string upceOne = refused(upce, "\"1234567\" begins with 1.");
    const std::string upceTwo = refused(upce, "\"2123456\" begins with 2.");
    const std::string upceCheck = refused(upce, "\"01234560\" ends in 0, but its check digit should be 5.");
    const std::string upceEmpty = refused(upce, "\"\" has no digits.");
    for (const EditorCases& e : {
             EditorCases{EAN8(),
                         "9638507",
                         "96385074",
                         "12",
                         "EAN-8 takes digits only, at most 8 of them.",
                         {Case{"1234567", "12345670"}, Case{"1234-567", nullptr}, Case{"123456", "12345601"},
                          Case{"", nullptr, ean8Empty.c_str()}, Case{"1 2 3 4 5 6 7", nullptr},
                          Case{"12345671", nullptr, ean8Check.c_str()}, Case{"12345670", "12345670"},
                          Case{"123456789", nullptr}, Case{"abc", nullptr}},
                         Case{"5512345", "55123457"}},
             EditorCases{UPCE(),
                         "0654321",
                         "06543217",
                         "12345",
                         "UPC-E takes digits only, at most 8 of them.",
                         {Case{"0123456", "01234565"}, Case{"01234565", "01234565"}, Case{"123456", "01234565"},
                          Case{"12-34-56", nullptr}, Case{"1234567", nullptr, upceOne.c_str()},
                          Case{"2123456", nullptr, upceTwo.c_str()}, Case{"01234560", nullptr, upceCheck.c_str()},
                          Case{"A1-2", nullptr}, Case{"012345650", nullptr}, Case{"", nullptr, upceEmpty.c_str()},
                          // Fewer digits, as typed: 0123 padded to 0123000, 9 to 9000000, the first the 0.
                          Case{"0123", "01230004"}, Case{"9", "00000000"}},
                         Case{"0123456", "01234565"}},
         }) {
        SCOPED_TRACE(e.editor.symbology);
        StandardEditorWindow* editor = Open(e.editor.record, Settings(QByteArray("% Symbology: ") + e.editor.symbology +
                                                                      "\n% Value: " + e.stored + "\n"));
        EditorHarness::RecordingWriter* writer = Writer(editor);
        ASSERT_NE(writer, nullptr);
        for (const Case& c : e.cases) {
            if (!c.written) {
                ExpectRowRefused(editor, {c.barcode, QString::fromLatin1(e.addOn), {}},
                                 QString::fromUtf8(c.refusal ? c.refusal : e.refusal));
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
        // No row and no key changed the document's value: it is stored as written.
        EXPECT_EQ(e.editor.stored()->Value("Value"), e.stored);
    }
}

} // namespace
