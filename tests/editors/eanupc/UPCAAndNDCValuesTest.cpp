// The values of the UPC-A and UPC-A NDC editors, whose field keeps the
// typed separators in the printed display value, on the harness: the display
// value's digits for random texts, and batch rows, which write their texts
// and put the editor's values back. Check digits are GS1 arithmetic done by
// hand.
#include "UPCAFamilySupport.h"

#include "editors/eanupc/BarcodeUPCANDCWin.h"
#include "editors/eanupc/BarcodeUPCAWin.h"
#include "settings/Preferences.h"
#include "support/ReferenceValues.h"

#include <string>
#include <vector>

using namespace UPCAFamilyTests;

namespace {

class UPCAAndNDCValuesTest : public UPCAFamilyTest {};

TEST_F(UPCAAndNDCValuesTest, TheDigitsOfTheDisplayValueAreTheValueForEveryTypedText)
{
    struct Editor {
        EditorPanel::EditorRecord record;
        int maxLength;
        unsigned seed;
        const char* first; // what every value begins with
    };
    for (const Editor& e : {
             Editor{EditorPanel::RecordOf<BarcodeUPCAWin>(), 20, 44, ""},
             Editor{EditorPanel::RecordOf<BarcodeUPCANDCWin>(), 24, 45, "3"},
         }) {
        SCOPED_TRACE(e.record.description.windowClass.toStdString());
        StandardEditorWindow* editor = Open(e.record);
        Platform::DesktopTextField* field = editor->ValueField();
        for (const QString& text : RandomTexts(QStringLiteral("0123456789 -"), 150, e.maxLength, e.seed)) {
            SCOPED_TRACE(text.toStdString());
            Retype(field, text);
            const QString value = Upc(editor)->Value();
            // Twelve digits typed whole are the value only with their own
            // check digit (and number system), and more are none: else
            // there is none. Eleven are the NDC value only with its number
            // system, as the batch rows and the render tool read them.
            // The digits of the field's text: a key it refuses is not in it.
            const QString digits = DigitsOf(field->Text());
            const bool system = digits.startsWith(QLatin1String(e.first));
            if (digits.size() > 12 || (digits.size() == 11 && !system) ||
                (digits.size() == 12 && (TestSupport::WithCheck(digits.left(11)) != digits || !system))) {
                EXPECT_EQ(value, "");
                EXPECT_EQ(Upc(editor)->DisplayValue(), "");
                EXPECT_FALSE(editor->ErrorMessage().isEmpty());
                continue;
            }
            ASSERT_EQ(value.size(), 12);
            EXPECT_TRUE(value.startsWith(QLatin1String(e.first)));
            EXPECT_EQ(DigitsOf(Upc(editor)->DisplayValue()), value);
        }
        editor->close();
    }
}

TEST_F(UPCAAndNDCValuesTest, BatchRowsGiveTheirTextsAndTheEditorsComeBack)
{
    // A row without a value fails before it is written, for the reason in display.
    struct Row {
        const char* barcode;
        const char* addOn;
        const char* value;
        const char* display;
        const char* writtenAddOn;
    };
    const char* const kUPCA = "UPC-A takes digits and hyphens only, at most 12 digits.";
    const char* const kNDC = "UPC-A NDC takes digits, spaces and hyphens only, at most 12 digits.";
    // An add-on cell is written as it stands, or the row fails.
    const std::string addOn = "The add-on takes 2 or 5 digits: ";
    const std::string addOn7 = addOn + "\"1234567\" has 7 digits.";
    const std::string addOn3 = addOn + "\"123\" has 3 digits.";
    const std::string addOn1 = addOn + "\"1\" has 1 digit.";
    const std::string addOnBlank = addOn + "\"9 99\" holds other characters than digits.";
    const std::string addOnHyphen = addOn + "\"5-2\" holds other characters than digits.";
    const std::string addOnNDC = addOn + "\"12-345\" holds other characters than digits.";
    // A row is read as the field reads it typed: its check digit never
    // replaced, a value of 11 digits or more never given the number system 3,
    // fewer digits completed as the field completes them (12345 000000 weighs
    // 33, check 7; 3 12345678 00 weighs 75, check 5).
    const std::string upca = "UPC-A takes 11 digits, or 12 with its check digit: ";
    const std::string ndc =
        "UPC-A NDC takes a drug code of 10 digits, or 11 digits beginning with 3, or 12 with its check digit: ";
    const std::string upcaCheck = upca + "\"036000291459\" ends in 9, but its check digit should be 2.";
    const std::string upcaEmpty = upca + "\"\" has no digits.";
    // 3 1234567890 weighs 84 (check 6).
    const std::string ndcCheck = ndc + "\"312345678901\" ends in 1, but its check digit should be 6.";
    const std::string ndcSystem = ndc + "\"01234567890\" begins with 0.";
    const std::string ndcEmpty = ndc + "\"\" has no digits.";
    struct Editor {
        EditorPanel::EditorRecord record;
        const char* preferenceKey;
        const char* mark; // the NDC entry every row writes
        // What is typed, and what the encoder holds after it and after every row.
        const char* typed;
        const char* typedAddOn;
        const char* value;
        const char* display;
        std::vector<Row> rows;
        // A row whose writing fails.
        const char* failedBarcode;
        const char* failedAddOn;
    };
    for (const Editor& e : {
             // 0 3600029145 weighs 58 (check 2); 12345 000000 weighs 33 (check 7).
             Editor{EditorPanel::RecordOf<BarcodeUPCAWin>(),
                    "UPC-A Settings",
                    "",
                    "0-12345-67890-5",
                    "12345",
                    "012345678905",
                    "0-12345-67890-5",
                    {
                        Row{"036000291452", "", "036000291452", "036000291452", ""},
                        Row{"03600029145", "12", "036000291452", "036000291452", "12"},
                        Row{"036000291459", "12345", nullptr, upcaCheck.c_str(), ""},
                        Row{"0-36000-29145-2", "12345", "036000291452", "0-36000-29145-2", "12345"},
                        Row{"0-36000-29145-2", "1234567", nullptr, addOn7.c_str(), ""},
                        Row{"0-36000-29145", "12", "036000291452", "0-36000-291452", "12"},
                        Row{"0-36000-29145", "123", nullptr, addOn3.c_str(), ""},
                        Row{"0 36000 29145 2", "1", nullptr, kUPCA, ""},
                        Row{"12345", "99", "123450000007", "123450000007", "99"},
                        Row{"03600029145", "9 99", nullptr, addOnBlank.c_str(), ""},
                        Row{"123-45", "52", "123450000007", "123-450000007", "52"},
                        Row{"036-00029145", "5-2", nullptr, addOnHyphen.c_str(), ""},
                        Row{"0360002914521", "", nullptr, kUPCA, ""},
                        Row{"", "", nullptr, upcaEmpty.c_str(), ""},
                        Row{"UPC", "", nullptr, kUPCA, ""},
                    },
                    "0-36000-29145-2",
                    "12"},
             Editor{EditorPanel::RecordOf<BarcodeUPCANDCWin>(),
                    "UPC-A NDC Settings",
                    "Yes",
                    "3 45-6",
                    "12",
                    "345600000006",
                    "3 45-600000006",
                    {
                        Row{"0-1234-5678-9", "12", "301234567896", "30-1234-5678-96", "12"},
                        Row{"0-1234-5678-9", "123", nullptr, addOn3.c_str(), ""},
                        Row{"312345678906", "", "312345678906", "312345678906", ""},
                        Row{"312345678906", "1", nullptr, addOn1.c_str(), ""},
                        Row{"31234567890", "", "312345678906", "312345678906", ""},
                        Row{"0 1234 5678 9", "", "301234567896", "30 1234 5678 96", ""},
                        Row{"312345678901", "1", nullptr, ndcCheck.c_str(), ""},
                        Row{"01234567890", "", nullptr, ndcSystem.c_str(), ""},
                        Row{"0-1234-5678", "", "312345678005", "3-1234-5678005", ""},
                        Row{"", "12345", nullptr, ndcEmpty.c_str(), ""},
                        Row{"0-1234-5678-9", "12-345", nullptr, addOnNDC.c_str(), ""},
                        Row{"NDC", "12345", nullptr, kNDC, ""},
                    },
                    "0-1234-5678-9",
                    "123"},
         }) {
        SCOPED_TRACE(e.preferenceKey);
        StandardEditorWindow* editor = Open(e.record);
        Type(editor->ValueField(), QString::fromLatin1(e.typed));
        Type(editor->ValueField(1), QString::fromLatin1(e.typedAddOn));
        clock.Advance(50);
        EditorHarness::RecordingWriter* writer = Writer(editor);
        ASSERT_NE(writer, nullptr);
        const auto expectKept = [&] {
            EXPECT_EQ(Upc(editor)->Value(), e.value);
            EXPECT_EQ(Upc(editor)->AddOn(), e.typedAddOn);
            EXPECT_EQ(Upc(editor)->DisplayValue(), e.display);
        };
        for (const Row& r : e.rows) {
            SCOPED_TRACE(r.barcode);
            if (!r.value) {
                ExpectRowRefused(editor, {QString::fromLatin1(r.barcode), QString::fromLatin1(r.addOn), {}}, r.display);
                expectKept();
                continue;
            }
            ASSERT_TRUE(BatchRow(editor, {QString::fromLatin1(r.barcode), QString::fromLatin1(r.addOn), {}}));
            const std::shared_ptr<BarcodeSettings>& written = writer->written.back();
            EXPECT_EQ(written->Value(QStringLiteral("Value")), r.value);
            EXPECT_EQ(written->Value(QStringLiteral("Display Value")), r.display);
            EXPECT_EQ(written->Value(QStringLiteral("Add-On")), r.writtenAddOn);
            EXPECT_EQ(written->Value(QStringLiteral("NDC")), e.mark);
            expectKept();
        }
        writer->fail = true;
        EXPECT_FALSE(BatchRow(editor, {QString::fromLatin1(e.failedBarcode), QString::fromLatin1(e.failedAddOn), {}}));
        SCOPED_TRACE("a failed row is put back too");
        expectKept();
        EXPECT_EQ(editor->ValueField()->Text(), e.typed);
        editor->close();
        const auto stored = BarcodeSettings::FromBase64(
            Preferences::Prefs()->StringValue(QString::fromLatin1(e.preferenceKey)).toLatin1());
        EXPECT_EQ(stored->Value(QStringLiteral("Value")), e.value);
        EXPECT_EQ(stored->Value(QStringLiteral("Display Value")), e.display);
    }
}

} // namespace
