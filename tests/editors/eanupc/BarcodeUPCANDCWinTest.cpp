// The UPC-A NDC editor on the harness: its value rules (a complete ten-digit
// National Drug Code keeps all its digits behind the "3"), the NDC mark on
// every apply, its stored defaults, and its EPS keeping the typed separators
// (the display value's digits and batch rows: UPCAAndNDCValuesTest). Check
// digits are GS1 arithmetic done by hand.
#include "UPCAFamilySupport.h"

#include "editors/eanupc/BarcodeUPCANDCWin.h"
#include "settings/Preferences.h"

using namespace UPCAFamilyTests;

namespace {

class NDCEditorTest : public UPCAFamilyTest {
protected:
    // Without settings the editor starts from the stored defaults, which is how a later editor in
    // these tests finds the value an earlier one left.
    StandardEditorWindow* OpenNDC(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return Open(EditorPanel::RecordOf<BarcodeUPCANDCWin>(), std::move(settings));
    }
};

// Fewer than ten digits are filled with zeros to eleven before the check digit is added; ten
// digits get a "3" in front; eleven starting with "3" gain only the check digit.
TEST_F(NDCEditorTest, TypedTextGivesAThreeAndTheDrugCode)
{
    StandardEditorWindow* editor = OpenNDC();
    EXPECT_EQ(editor->Title(), "UPC-A National Drug Code");
    EXPECT_EQ(editor->Width(), 690);
    EXPECT_EQ(editor->Height(), 248);
    Platform::DesktopTextField* field = editor->ValueField();
    EXPECT_EQ(field->Hint(), "UPC-A NDC Value");
    struct Case {
        const char* typed;
        const char* value;
        const char* display;
    };
    // Check digits, weights 3, 1 from the right: 3 weighs 9 (1); 3456 weighs 34 (6); 312 weighs 16 (4);
    // 3 1234567890 weighs 94 (6); 34 weighs 13 (7); 345 weighs 28 (2); 3234 weighs 24 (6).
    for (const Case& c : {
             // For "7-12" the first digit is replaced, giving 3-12, then eight zeros and the check
             // digit 4 follow. The display value gets the same digits but keeps the typed dash,
             // here 3-12000000004.
             Case{"", "300000000001", "300000000001"},
             Case{"3 45-6", "345600000006", "3 45-600000006"},
             Case{"7-12", "312000000004", "3-12000000004"},
             // Ten digits: the whole drug code behind the "3".
             Case{"12345-678-90", "312345678906", "312345-678-906"},
             Case{"1234567890", "312345678906", "312345678906"},
             Case{"3 12345-678-90", "312345678906", "3 12345-678-906"},
             // More digits than the symbol has: no value, never cut.
             Case{"3-1234-5678-9012", "", ""},
             // Twelve digits ending in another check digit than their own: no value.
             Case{"31234567890-1", "", ""},
             Case{"3--4", "340000000007", "3--40000000007"},
             Case{"3-45-", "345000000002", "3-45-000000002"},
             Case{"312345678901", "", ""},
             // Other lengths: the first digit becomes the "3".
             Case{"1234", "323400000006", "323400000006"},
             Case{"-- 7-12", "312000000004", "3-12000000004"},
         }) {
        SCOPED_TRACE(c.typed);
        // The value is read straight after Retype with no move of the clock, whereas the tests
        // that use Type advance it by 50 first.
        Retype(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(Upc(editor)->Value(), c.value);
        EXPECT_EQ(Upc(editor)->DisplayValue(), c.display);
    }
    // The field is emptied first, so that a refused paste shows as an empty field and not as
    // leftover text. Dropping the letter from "3A4" would have made 34, a different number.
    field->SetText(QString());
    Paste(field, QStringLiteral("3A4"));
    EXPECT_EQ(field->Text(), "") << "never filtered into another number";
    Paste(field, QStringLiteral("3 4"));
    EXPECT_EQ(field->Text(), "3 4");
}

// The mark is looked for after three different routes into the encoder: loaded settings that lack
// it, Reset, and typing. Closing must then write under the NDC editor's own preference and leave
// the UPC-A one empty.
TEST_F(NDCEditorTest, EveryApplyMarksTheSymbolNDCAndClosingStoresItsOwnDefaults)
{
    StandardEditorWindow* editor = OpenNDC(Settings("% Symbology: UPC-A\n% Value: 312345678906\n"));
    EXPECT_EQ(Written(editor, QStringLiteral("NDC")), "Yes") << "a list without the mark";
    editor->EditResetSettingsAction();
    EXPECT_EQ(Written(editor, QStringLiteral("NDC")), "Yes") << "a fresh encoder after Reset";
    Type(editor->ValueField(), QStringLiteral("0-1234-5678-9"));
    clock.Advance(50);
    EXPECT_EQ(Written(editor, QStringLiteral("NDC")), "Yes");
    editor->close();
    const auto stored =
        BarcodeSettings::FromBase64(Preferences::Prefs()->StringValue(QStringLiteral("UPC-A NDC Settings")).toLatin1());
    // 3 0123456789 weighs 104: check digit 6.
    EXPECT_EQ(stored->Value(QStringLiteral("Value")), "301234567896");
    // The ten typed digits 0-1234-5678-9 stand between the added "3" and the check digit 6, with
    // their dashes in place. The next editor removes both ends again to show the text as typed.
    EXPECT_EQ(stored->Value(QStringLiteral("Display Value")), "30-1234-5678-96");
    EXPECT_EQ(stored->Value(QStringLiteral("NDC")), "Yes");
    EXPECT_TRUE(Preferences::Prefs()->StringValue(QStringLiteral("UPC-A Settings")).isEmpty());
    StandardEditorWindow* next = OpenNDC();
    EXPECT_EQ(next->ValueField()->Text(), "0-1234-5678-9") << "as it was typed";
}

// The settings text is taken after the clock has moved, so it already holds both the value and the
// add-on. The reopened editor gets the same 50 before its own text is compared.
TEST_F(NDCEditorTest, ItsEPSOpensAgainWithTheSeparatorsItWasTypedWith)
{
    StandardEditorWindow* editor = OpenNDC();
    Type(editor->ValueField(), QStringLiteral("12345-678-90"));
    Type(editor->ValueField(1), QStringLiteral("12345"));
    clock.Advance(50);
    const QByteArray settings = editor->GetFinishing()->Settings()->ToString();
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("ndc.eps"));
    ASSERT_FALSE(eps.isEmpty());
    // The suggested name is the full value followed by the add-on, without separators:
    // 312345678906 and then 12345.
    EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, "31234567890612345.eps");
    StandardEditorWindow* reopened = Reopen(eps);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->PanelDescription().windowClass, "BarcodeUPCANDCWin");
    EXPECT_EQ(reopened->ValueField()->Text(), "12345-678-90");
    clock.Advance(50);
    EXPECT_EQ(Upc(reopened)->DisplayValue(), "312345-678-906");
    EXPECT_EQ(reopened->GetFinishing()->Settings()->ToString(), settings) << "a re-saved file prints the same line";
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("ndc.png"));
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(DecodePNG(png).text, "312345678906 12345");
}

// Each row runs through save, close, reopen and save again, so what is shown can come only from
// the file and not from a live editor.
TEST_F(NDCEditorTest, AReopenedFileShowsTheCodeAsTypedAndSavesTheSameSettings)
{
    struct Case {
        const char* typed;
        const char* shown; // after File > Open
        const char* display;
    };
    // Weights 3, 1 from the right: 3 5024204062 weighs 46 (4); 3 1234567890 weighs 94 (6);
    // 3 0123456789 weighs 104 (6).
    for (const Case& c : {
             // Whether the "3" was typed must survive the file. 0-1234-5678-9 is stored as
             // 30-1234-5678-96 and comes back without the "3", while 3-1234-5678-90 is stored as
             // 3-1234-5678-906 and comes back with it.
             Case{"50242-040-62", "50242-040-62", "350242-040-624"},
             Case{"5024204062", "5024204062", "350242040624"},
             Case{"0-1234-5678-9", "0-1234-5678-9", "30-1234-5678-96"},
             Case{"3 12345-678-90", "3 12345-678-90", "3 12345-678-906"},
             Case{"3-1234-5678-90", "3-1234-5678-90", "3-1234-5678-906"},
         }) {
        SCOPED_TRACE(c.typed);
        StandardEditorWindow* editor = OpenNDC();
        Type(editor->ValueField(), QString::fromLatin1(c.typed));
        clock.Advance(50);
        const RoundTrip trip = SaveCloseReopenSave(editor, QStringLiteral("ndc.eps"), QStringLiteral("again.eps"));
        // Stops the test here if the file did not open, since the lines below dereference the
        // reopened editor.
        ASSERT_NE(trip.reopened, nullptr);
        EXPECT_EQ(trip.reopened->PanelDescription().windowClass, "BarcodeUPCANDCWin");
        EXPECT_EQ(trip.reopened->ValueField()->Text(), c.shown);
        const auto saved = BarcodeSettings::FromString(trip.saved);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->Value(QStringLiteral("Display Value")), c.display);
        EXPECT_EQ(trip.resaved, trip.saved) << "the same settings block";
        trip.reopened->close();
    }
}

} // namespace
