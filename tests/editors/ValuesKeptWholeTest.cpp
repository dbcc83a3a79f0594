// A value is kept whole: what a document or the stored defaults hold stands
// in its field as written, whatever the field's length and filter (which are
// for typing and pasting), and is drawn, saved and stored as written or
// refused as written; a typed value the editor refuses is stored as typed and
// comes back refused; a value of more digits than its symbol is refused, never
// cut; a check digit written with the value is kept, or refused, never derived
// again. Check digits are the test's own arithmetic (support/ReferenceValues.h);
// PNGs are read by zxing-cpp.
#include "editors/support/EditorHarness.h"

#include "editor/panel/EditorDocument.h"

#include "catalogue/DocumentVerdict.h"
#include "editors/RegisterEditors.h"
#include "editors/books/BarcodeISBNWin.h"
#include "editors/books/BarcodeISMNWin.h"
#include "editors/books/BarcodeISSNWin.h"
#include "editors/code128/BarcodeCode128Win.h"
#include "editors/code128/BarcodeSSCC18Win.h"
#include "editors/databar/BarcodeDataBarOmnidirectionalWin.h"
#include "editors/eanupc/BarcodeBIPADWin.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "editors/eanupc/BarcodeEAN8Win.h"
#include "editors/eanupc/BarcodeUPCANDCWin.h"
#include "editors/eanupc/BarcodeUPCAWin.h"
#include "editors/eanupc/BarcodeUPCEWin.h"
#include "editors/twod/BarcodeDataMatrixWin.h"
#include "editors/twowidth/BarcodeCode39Win.h"
#include "editors/twowidth/BarcodeITF14Win.h"
#include "editors/twowidth/BarcodeInterleaved2of5Win.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "gs1/forms/GS1ElementStringTextAreaDesktopControl.h"
#include "platform/MessageText.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "support/ReferenceValues.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextCursor>

#include <algorithm>

#include <iostream>
#include <vector>

namespace {

using Kinds = EditorPanel::Control::Kinds;
using TestSupport::Mod11Check;
using TestSupport::WithCheck;

class ValuesKeptWholeTest : public EditorHarness::Harness {
protected:
    // The editor's stored defaults.
    static std::shared_ptr<BarcodeSettings> Stored(const EditorPanel::EditorRecord& record)
    {
        return BarcodeSettings::FromBase64(
            Preferences::Prefs()->StringValue(record.description.preferenceKey).toLatin1());
    }
    static Platform::DesktopTextField* Field(StandardEditorWindow* editor, const QString& name)
    {
        return editor->Control<Platform::DesktopTextField>(name);
    }
    QStringList SavedFiles() const { return QDir(dir.path()).entryList({QStringLiteral("*.eps")}, QDir::Files); }
};

// A field that limits what is typed into it: a length, a mask or a character set.
bool Limited(const EditorPanel::Control& control)
{
    return control.kind == Kinds::Field &&
           (control.maxLength > 0 || !control.mask.isEmpty() || !control.charset.isEmpty());
}

QString Repeated(const QString& unit, int times)
{
    QString text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

// A loaded entry longer than its field, or of characters its filter drops.
struct Loaded {
    const char* windowClass;
    const char* field;
    QByteArray lines;   // the document, beside its symbology
    const char* key;    // the entry the field shows
    QString written;    // that entry as written
    bool drawn;         // drawn and saved as written; else refused as written, nothing saved
    QString shown = {}; // the field's text; null: the entry as written
};

// Fields that each show a part of one entry (a BIPAD's vendor and number, a
// coupon's three fields): the entry stands whole in its own case of the
// document table (DocumentAsWrittenTest), not here.
const char* const kPartFields[] = {"BarcodeBIPADWin.VendorField", "BarcodeBIPADWin.BipadField",
                                   "BarcodeGS1128CouponWin.UPCAField", "BarcodeGS1128CouponWin.GS1128Field1",
                                   "BarcodeGS1128CouponWin.GS1128Field2"};

std::vector<Loaded> LoadedRows()
{
    const QString upca = WithCheck("03600029145");
    const QString spaced = "0-3-6-0-0-0-2-9-1-4-5-" + upca.right(1); // 23 characters in a field of 20
    const QString code39 = Repeated(QStringLiteral("CODE39-"), 10);  // 70 in a field of 60
    const QString code128 = Repeated(QStringLiteral("Code 128, "), 7);
    const QString digits70 = Repeated(QStringLiteral("1234567890"), 7);
    const QString code93 = Repeated(QStringLiteral("CODE93-"), 10);
    const QString ndc = WithCheck("30123456789");
    // The field shows a display value without its check digit, which the panel computes.
    const QString ndcShown = "3 0123-4567-89 " + ndc.right(1);
    const QString bipad = WithCheck("01234567890");
    const QString issn = "0317847" + Mod11Check("0317847");
    return {
        {"BarcodeUPCAWin", "ValueField", ("% Value: " + upca + "\n% Display Value: " + spaced + "\n").toLatin1(),
         "Display Value", spaced, true},
        {"BarcodeCode39Win", "ValueField", ("% Value: " + code39 + "\n").toLatin1(), "Value", code39, true},
        {"BarcodeCode128Win", "ValueField", ("% Value: " + code128 + "\n").toLatin1(), "Value", code128, true},
        {"BarcodeInterleaved2of5Win", "ValueField", ("% Value: " + digits70 + "\n").toLatin1(), "Value", digits70,
         true},
        // An add-on of six digits: the tool refuses it, and the field shows it whole.
        {"BarcodeUPCAWin", "AddOnField", ("% Value: " + upca + "\n% Add-On: 123456\n").toLatin1(), "Add-On",
         QStringLiteral("123456"), false},
        {"BarcodeEAN13Win", "AddOnField", "% Value: 5901234123457\n% Add-On: 123456\n", "Add-On",
         QStringLiteral("123456"), false},
        // Fourteen digits in a field of thirteen, and so on: more digits than
        // the symbol has, refused.
        {"BarcodeEAN13Win", "ValueField", "% Value: 59012341234570\n", "Value", QStringLiteral("59012341234570"),
         false},
        {"BarcodeEAN8Win", "ValueField", "% Value: 963850742\n", "Value", QStringLiteral("963850742"), false},
        {"BarcodeUPCEWin", "ValueField", "% Value: 012345650\n", "Value", QStringLiteral("012345650"), false},
        {"BarcodeUPCANDCWin", "ValueField",
         ("% NDC: Yes\n% Value: " + ndc + "\n% Display Value: " + ndcShown + "\n").toLatin1(), "Display Value",
         ndcShown, true, ndcShown.chopped(1)},
        {"BarcodeUPCANDCWin", "AddOnField", ("% NDC: Yes\n% Value: " + ndc + "\n% Add-On: 123456\n").toLatin1(),
         "Add-On", QStringLiteral("123456"), false},
        {"BarcodeBIPADWin", "IssueField", ("% BIPAD: Yes\n% Value: " + bipad + "\n% Add-On: 12345\n").toLatin1(),
         "Add-On", QStringLiteral("12345"), true},
        {"BarcodeSSCC18Win", "ValueField",
         "% SSCC-18: Yes\n% Element Application Identifier: 00\n% Element Data Field: 0061414112345678901\n",
         "Element Data Field", QStringLiteral("0061414112345678901"), false},
        {"BarcodeISSNWin", "ValueField", "% Value: 03178471234\n", "Value", QStringLiteral("03178471234"), false},
        {"BarcodeISSNWin", "VariantField", ("% Value: " + issn + "\n% Variant: 123\n").toLatin1(), "Variant",
         QStringLiteral("123"), false},
        {"BarcodeISSNWin", "IssueField", ("% Value: " + issn + "\n% Issue: 123456\n").toLatin1(), "Issue",
         QStringLiteral("123456"), false},
        {"BarcodeCode93Win", "ValueField", ("% Value: " + code93 + "\n").toLatin1(), "Value", code93, true},
        {"BarcodeCodabarWin", "ValueField", ("% Value: A" + digits70 + "B\n").toLatin1(), "Value", "A" + digits70 + "B",
         true, digits70},
        {"BarcodeITF14Win", "ValueField", "% Value: 154001412887631\n", "Value", QStringLiteral("154001412887631"),
         false},
        {"BarcodeDataBarOmnidirectionalWin", "ValueField", "% Value: 095011015300031\n", "Value",
         QStringLiteral("095011015300031"), false},
        {"BarcodeDataBarTruncatedWin", "ValueField", "% Value: 095011015300031\n", "Value",
         QStringLiteral("095011015300031"), false},
        {"BarcodeDataBarStackedWin", "ValueField", "% Value: 095011015300031\n", "Value",
         QStringLiteral("095011015300031"), false},
        {"BarcodeDataBarStackedOmnidirectionalWin", "ValueField", "% Value: 095011015300031\n", "Value",
         QStringLiteral("095011015300031"), false},
        {"BarcodeDataBarLimitedWin", "ValueField", "% Value: 095011015300031\n", "Value",
         QStringLiteral("095011015300031"), false},
    };
}

// Every limited field of every editor the application registers has a case;
// each case's field shows the entry whole, and the editor draws and saves it
// as written or refuses it as written, saving nothing; closing stores one the
// tool draws, and the next start shows it whole again, and never one refused.
TEST_F(ValuesKeptWholeTest, ALoadedValueLongerThanItsFieldIsShownAndKeptWhole)
{
    const std::vector<Loaded> rows = LoadedRows();
    QStringList uncovered;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        for (const EditorPanel::Control& control : record.description.controls) {
            if (!Limited(control)) continue;
            const bool covered = std::any_of(rows.begin(), rows.end(), [&](const Loaded& row) {
                return record.description.windowClass == QLatin1String(row.windowClass) &&
                       control.name == QLatin1String(row.field);
            });
            const QString name = record.description.windowClass + "." + control.name;
            const bool part = std::any_of(std::begin(kPartFields), std::end(kPartFields),
                                          [&](const char* p) { return name == QLatin1String(p); });
            if (!covered && !part) uncovered << name;
        }
    }
    EXPECT_TRUE(uncovered.isEmpty()) << "limited fields without a case: " << uncovered.join(", ").toStdString();

    for (const Loaded& row : rows) {
        SCOPED_TRACE(std::string(row.windowClass) + "." + row.field + " \"" + row.written.toStdString() + "\"");
        const auto record = std::find_if(Editors::EditorRecords().begin(), Editors::EditorRecords().end(),
                                         [&](const EditorPanel::EditorRecord& r) {
                                             return r.description.windowClass == QLatin1String(row.windowClass);
                                         });
        ASSERT_NE(record, Editors::EditorRecords().end());
        const QByteArray lines = SymbologyLine(*record) + row.lines;
        EXPECT_EQ(DocumentVerdict::Refusal(Settings(lines)).has_value(), !row.drawn);

        StandardEditorWindow* editor = Open(*record, Settings(lines));
        clock.Advance(1000);
        const QString field = QString::fromLatin1(row.field);
        ASSERT_NE(Field(editor, field), nullptr);
        const QString shown = row.shown.isNull() ? row.written : row.shown;
        EXPECT_EQ(Field(editor, field)->Text().toStdString(), shown.toStdString());
        EXPECT_EQ(editor->ErrorMessage().isEmpty(), row.drawn) << editor->ErrorMessage().toStdString();
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("loaded.eps"));
        if (row.drawn) {
            ASSERT_FALSE(eps.isEmpty());
            const auto saved = Settings(SettingsBlock(eps));
            EXPECT_EQ(DocumentVerdict::LastValue(*saved, QString::fromLatin1(row.key)).toStdString(),
                      row.written.toStdString());
            QFile::remove(eps);
            // The symbol drawn reads as the one the render tool draws from the document.
            const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("loaded.png"));
            ASSERT_FALSE(png.isEmpty());
            const TestSupport::Decoded drawn = DecodePNG(png);
            QFile::remove(png);
            const TestSupport::Decoded tool = TestSupport::DecodeOne(Tool("%SETTINGS\n" + lines).picture);
            EXPECT_TRUE(drawn.valid);
            EXPECT_EQ(drawn.text.toStdString(), tool.text.toStdString());
        } else {
            EXPECT_TRUE(eps.isEmpty());
            EXPECT_TRUE(SavedFiles().isEmpty());
        }
        const QString refusal = editor->ErrorMessage();
        editor->close();
        // Closing stores a value the tool draws as written, a refused one never.
        const QString stored = DocumentVerdict::LastValue(*Stored(*record), QString::fromLatin1(row.key));
        if (row.drawn) {
            EXPECT_EQ(stored.toStdString(), row.written.toStdString());
        } else {
            EXPECT_NE(stored.toStdString(), row.written.toStdString());
        }

        StandardEditorWindow* next = Open(*record);
        clock.Advance(1000);
        if (row.drawn) {
            EXPECT_EQ(Field(next, field)->Text().toStdString(), shown.toStdString()) << "the next start";
            EXPECT_EQ(next->ErrorMessage().toStdString(), "") << "the next start";
        } else {
            EXPECT_NE(next->ErrorMessage().toStdString(), refusal.toStdString()) << "the next start";
        }
        next->close();
    }
}

// An edit of a loaded value longer than its field keeps what was loaded: a
// key past the limit is swallowed, a deletion takes one character.
TEST_F(ValuesKeptWholeTest, EditingALoadedValueLongerThanItsFieldNeverCutsIt)
{
    const QString code39 = Repeated(QStringLiteral("CODE39-"), 10);
    StandardEditorWindow* editor =
        Open(EditorPanel::RecordOf<BarcodeCode39Win>(), Settings(("% Value: " + code39 + "\n").toLatin1()));
    clock.Advance(1000);
    Platform::DesktopTextField* field = editor->ValueField();
    ASSERT_EQ(field->Text(), code39);
    field->setCursorPosition(static_cast<int>(code39.size()));
    Type(field, QStringLiteral("X"));
    clock.Advance(1000);
    EXPECT_EQ(field->Text().toStdString(), code39.toStdString()) << "the key past the limit is swallowed";
    QTest::keyClick(field, Qt::Key_Backspace);
    clock.Advance(1000);
    EXPECT_EQ(field->Text().toStdString(), code39.chopped(1).toStdString());
    EXPECT_EQ(editor->Barcode()->SymbSettings()->Value(QStringLiteral("Value")).toStdString(),
              code39.chopped(1).toStdString());
    editor->close();
}

// A typed value the editor refuses is stored as typed, and the next window
// shows it as typed, refused; closed unchanged, that refused document is not
// stored again.
TEST_F(ValuesKeptWholeTest, ATypedValueTheEditorRefusesIsStoredAndComesBackAsTyped)
{
    const struct {
        EditorPanel::EditorRecord record;
        const char* editor;
        QString typed;
        QString shown; // the field's text; null: as typed
        // Reopened, refused for the fault it was typed with (the render
        // tool's words around it); false where the stored text is read
        // otherwise (its separators, a prefix, its element string).
        bool sameFault = true;
    } cases[] = {
        {EditorPanel::RecordOf<BarcodeUPCAWin>(),
         "UPC-A",
         "0-36000-29145-" + QString::number((WithCheck("03600029145").right(1).toInt() + 7) % 10),
         {}},
        {EditorPanel::RecordOf<BarcodeUPCAWin>(), "UPC-A, 13 digits", QStringLiteral("0360002914591"), {}, false},
        {EditorPanel::RecordOf<BarcodeEAN13Win>(), "EAN-13", QStringLiteral("5901234123458"), {}},
        {EditorPanel::RecordOf<BarcodeEAN8Win>(), "EAN-8", QStringLiteral("96385070"), {}},
        {EditorPanel::RecordOf<BarcodeUPCEWin>(), "UPC-E", QStringLiteral("01234560"), {}},
        {EditorPanel::RecordOf<BarcodeUPCANDCWin>(), "UPC-A NDC", QStringLiteral("301234567890"), {}},
        {EditorPanel::RecordOf<BarcodeITF14Win>(), "ITF-14", QStringLiteral("15400141288760"), {}},
        {EditorPanel::RecordOf<BarcodeDataBarOmnidirectionalWin>(),
         "DataBar Omnidirectional",
         QStringLiteral("09501101530001"),
         {}},
        {EditorPanel::RecordOf<BarcodeISSNWin>(), "ISSN", QStringLiteral("03178472"), QStringLiteral("0317-8472"),
         false},
        {EditorPanel::RecordOf<BarcodeSSCC18Win>(), "SSCC-18", QStringLiteral("006141411234567891"), {}, false},
        {EditorPanel::RecordOf<BarcodeISMNWin>(), "ISMN", QStringLiteral("M-2306-7223-4"), {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        StandardEditorWindow* editor = Open(c.record);
        Platform::DesktopTextField* field = Field(editor, QStringLiteral("ValueField"));
        ASSERT_NE(field, nullptr);
        field->SetText(QString());
        // The field refuses a key past the symbol's digits: the text comes as a document's.
        field->SetText(c.typed);
        clock.Advance(1000);
        const QString shown = c.shown.isNull() ? c.typed : c.shown;
        ASSERT_EQ(field->Text().toStdString(), shown.toStdString());
        ASSERT_FALSE(editor->ErrorMessage().isEmpty()) << "refused as typed";
        // The fault the typed text's refusal names: "<symbol> takes <what>: <fault>."
        QString fault = editor->ErrorMessage();
        fault = fault.mid(fault.indexOf(QLatin1String(": "), fault.indexOf(QLatin1String(" takes "))) + 2);
        if (fault.endsWith(u'.')) fault.chop(1);
        editor->close();
        const auto stored = Stored(c.record);
        ASSERT_TRUE(stored);
        EXPECT_FALSE(DocumentVerdict::LastValue(*stored, QStringLiteral("Value")).isEmpty() &&
                     DocumentVerdict::LastValue(*stored, QStringLiteral("Value Input")).isEmpty() &&
                     DocumentVerdict::LastValue(*stored, QStringLiteral("Element Data Field")).isEmpty())
            << "never stored as nothing";

        StandardEditorWindow* next = Open(c.record);
        clock.Advance(1000);
        EXPECT_EQ(Field(next, QStringLiteral("ValueField"))->Text().toStdString(), shown.toStdString());
        EXPECT_FALSE(next->ErrorMessage().isEmpty()) << "refused again";
        if (c.sameFault) {
            EXPECT_TRUE(next->ErrorMessage().contains(fault)) << "for the same fault: " << fault.toStdString()
                                                              << "\nreopened: " << next->ErrorMessage().toStdString();
        }
        const QString reopened = next->ErrorMessage();
        next->close();
        // Closed again unchanged, a refused document as it came back: no
        // refused entry is stored.
        StandardEditorWindow* third = Open(c.record);
        clock.Advance(1000);
        EXPECT_NE(third->ErrorMessage().toStdString(), reopened.toStdString());
        third->close();
    }
}

// A Code 128 value its code set cannot carry whole is stored as typed, not as
// the part the set keeps, and under no other editor's entry; the next window
// shows it refused as typed. The valid neighbour is stored as it stands.
TEST_F(ValuesKeptWholeTest, ACode128ValueItsCodeSetRefusesIsStoredAsTyped)
{
    const auto record = EditorPanel::RecordOf<BarcodeCode128Win>();
    const struct {
        int codeSet; // the menu's row: 1 A, 3 C
        const char* typed;
        const char* refusal; // empty: taken
    } cases[] = {
        {3, "12345", "Code Set C takes digits only, an even number of them."},
        {3, "1234", ""},
        {1, "abc", "Code Set A takes capital letters, digits, punctuation and control characters (codes 0 to 95)."},
        {1, "ABC", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        StandardEditorWindow* editor = Open(record);
        editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("CodeSetMenu"))->SetSelectedRowIndex(c.codeSet);
        Platform::DesktopTextField* field = Field(editor, QStringLiteral("ValueField"));
        ASSERT_NE(field, nullptr);
        // The field refuses a key its code set does not carry: the text comes as a document's.
        field->SetText(QString::fromLatin1(c.typed));
        clock.Advance(1000);
        EXPECT_EQ(editor->ErrorMessage().toStdString(), c.refusal);
        editor->close();
        const auto stored = Stored(record);
        ASSERT_TRUE(stored);
        EXPECT_EQ(DocumentVerdict::LastValue(*stored, QStringLiteral("Value")).toStdString(), c.typed);
        EXPECT_FALSE(stored->HasKey(QStringLiteral("Element Data Field")));

        StandardEditorWindow* next = Open(record);
        clock.Advance(1000);
        EXPECT_EQ(Field(next, QStringLiteral("ValueField"))->Text().toStdString(), c.typed);
        EXPECT_EQ(next->ErrorMessage().isEmpty(), std::string(c.refusal).empty()) << next->ErrorMessage().toStdString();
        next->close();
    }
}

// A refused field's text is stored only under an entry its own editor writes:
// a BIPAD issue cut short from a loaded five-digit add-on leaves no "Issue"
// entry, which is an ISSN's, in the UPC-A settings.
TEST_F(ValuesKeptWholeTest, ARefusedFieldsTextGoesUnderNoOtherEditorsEntry)
{
    const auto record = EditorPanel::RecordOf<BarcodeBIPADWin>();
    StandardEditorWindow* editor = Open(
        record, Settings(("% BIPAD: Yes\n% Value: " + WithCheck("01234567890") + "\n% Add-On: 12345\n").toLatin1()));
    Platform::DesktopTextField* issue = Field(editor, QStringLiteral("IssueField"));
    ASSERT_NE(issue, nullptr);
    ASSERT_EQ(issue->Text().toStdString(), "12345");
    issue->setFocus();
    issue->setCursorPosition(5);
    QTest::keyClick(issue, Qt::Key_Backspace);
    clock.Advance(1000);
    ASSERT_EQ(issue->Text().toStdString(), "1234");
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "The issue takes 2 digits: \"1234\" has 4 digits.");
    editor->close();
    const auto stored = Stored(record);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->HasKey(QStringLiteral("Issue"))) << stored->ToString().toStdString();
}

// Data Matrix element strings with one refused are stored whole, the refused
// one with the others, and come back refused; the valid neighbour draws.
TEST_F(ValuesKeptWholeTest, RefusedElementStringsAreStoredWhole)
{
    const auto record = EditorPanel::RecordOf<BarcodeDataMatrixWin>();
    const QString refused = QStringLiteral("(01)09501101530003(17)2501");
    auto* editor = dynamic_cast<BarcodeDataMatrixWin*>(Open(record));
    ASSERT_NE(editor, nullptr);
    editor->ContentField()->TypeMenu()->SetSelectedRowIndex(
        static_cast<std::int64_t>(GS1ElementStringTextAreaDesktopControl::Types::Auto));
    Type(editor->ContentField()->ContentField(), refused);
    clock.Advance(1000);
    ASSERT_EQ(editor->ContentField()->Text(), refused);
    EXPECT_EQ(editor->ErrorMessage(), BarcodeDataMatrixWin::ContentInputError());
    editor->close();

    auto* next = dynamic_cast<BarcodeDataMatrixWin*>(Open(record));
    clock.Advance(1000);
    EXPECT_EQ(next->ContentField()->Text().toStdString(), refused.toStdString())
        << "the refused element with the others";
    EXPECT_FALSE(next->ErrorMessage().isEmpty()) << "refused again";
    const std::size_t messages = dialogs->Messages().size();
    next->RunMenuHandler(QStringLiteral("FileSaveAsPNG"));
    EXPECT_EQ(dialogs->Messages().size(), messages + 1) << "nothing saved";

    // The valid neighbour: the refused element completed.
    next->ContentField()->ContentField()->moveCursor(QTextCursor::End);
    Type(next->ContentField()->ContentField(), QStringLiteral("01"));
    clock.Advance(1000);
    EXPECT_EQ(next->ContentField()->Text().toStdString(), "(01)09501101530003(17)250101");
    EXPECT_EQ(next->ErrorMessage().toStdString(), "");
    const QString png = Save(next, QStringLiteral("FileSaveAsPNG"), QStringLiteral("valid.png"));
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(DecodePNG(png).text.toStdString(), "010950110153000317250101");
    QFile::remove(png);
    next->close();
}

// More digits than the symbol has are refused, never cut to another number;
// the valid neighbour draws.
TEST_F(ValuesKeptWholeTest, MoreDigitsThanTheSymbolHasAreRefused)
{
    const QString upca = WithCheck("03600029145");
    const QString ndc = WithCheck("30123456789");
    const struct {
        EditorPanel::EditorRecord record;
        const char* editor;
        QString typed;
        QString refusal;
        QString valid;
    } cases[] = {
        {EditorPanel::RecordOf<BarcodeUPCAWin>(), "UPC-A", upca + "1",
         "UPC-A takes 11 digits, or 12 with its check digit: \"" + upca + "1\" has 13 digits.", upca},
        {EditorPanel::RecordOf<BarcodeUPCAWin>(), "UPC-A with hyphens", "0-36000-29145-" + upca.right(1) + "-1",
         "UPC-A takes 11 digits, or 12 with its check digit: \"" + upca + "1\" has 13 digits.", upca},
        {EditorPanel::RecordOf<BarcodeUPCANDCWin>(), "UPC-A NDC", ndc + "5",
         "UPC-A NDC takes a drug code of 10 digits, or 11 digits beginning with 3, or 12 with its check digit: \"" +
             ndc + "5\" has 13 digits.",
         ndc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        StandardEditorWindow* editor = Open(c.record);
        Platform::DesktopTextField* field = Field(editor, QStringLiteral("ValueField"));
        // The field refuses a key past the symbol's digits: the text comes as a document's.
        field->SetText(c.typed);
        clock.Advance(1000);
        EXPECT_EQ(field->Text().toStdString(), c.typed.toStdString());
        EXPECT_EQ(editor->ErrorMessage().toStdString(), c.refusal.toStdString());
        const std::size_t messages = dialogs->Messages().size();
        editor->RunMenuHandler(QStringLiteral("FileSaveAsPNG"));
        ASSERT_EQ(dialogs->Messages().size(), messages + 1);
        EXPECT_EQ(dialogs->Messages()[messages].Message.toStdString(), c.refusal.toStdString());

        field->SetText(QString());
        Type(field, c.valid);
        clock.Advance(1000);
        EXPECT_EQ(editor->ErrorMessage(), "");
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("valid.png"));
        ASSERT_FALSE(png.isEmpty());
        EXPECT_EQ(DecodePNG(png).text.toStdString(), c.valid.toStdString());
        QFile::remove(png);
        editor->close();
    }
}

// A document's value with "Check Digit: Yes" is kept: one ending in its own
// check digit opens as its digits before it and draws as written; one ending
// in another stands whole, refused with its reason, and nothing is saved; the
// next start holds no refused entry.
TEST_F(ValuesKeptWholeTest, ADocumentsCheckDigitIsKeptNeverDerivedAgain)
{
    const auto record = EditorPanel::RecordOf<BarcodeInterleaved2of5Win>();
    const QString valid = WithCheck("1234567");
    QString wrong = valid;
    wrong[7] = QChar(u'0' + (valid.right(1).toInt() + 8) % 10);
    // The render tool's words: the rule is the encoder's.
    const QString refusal = "The Interleaved 2 of 5 encoder refuses \"Value\": \"" + wrong + "\" ends in " +
                            wrong.right(1) + ", but its check digit should be " + valid.right(1) +
                            ": with \"Check Digit: Yes\" it takes digits ending in their check digit.";
    const ToolVerdict tool =
        Tool("%SETTINGS\n" + SymbologyLine(record) + ("% Check Digit: Yes\n% Value: " + wrong + "\n").toLatin1());
    EXPECT_EQ(tool.exitCode, 2);
    EXPECT_EQ(EditorPanel::EditorDocument::AsShown(tool.message).toStdString(), refusal.toStdString())
        << "the tool refuses it alike";

    StandardEditorWindow* editor = Open(record, Settings(("% Check Digit: Yes\n% Value: " + wrong + "\n").toLatin1()));
    clock.Advance(1000);
    EXPECT_EQ(editor->ValueField()->Text().toStdString(), wrong.toStdString());
    EXPECT_EQ(editor->ErrorMessage().toStdString(), refusal.toStdString());
    const std::size_t messages = dialogs->Messages().size();
    editor->RunMenuHandler(QStringLiteral("FileSaveAsEPS"));
    ASSERT_EQ(dialogs->Messages().size(), messages + 1);
    EXPECT_EQ(dialogs->Messages()[messages].Message.toStdString(), refusal.toStdString());
    EXPECT_TRUE(SavedFiles().isEmpty());
    editor->close();

    // The next start holds no refused entry.
    StandardEditorWindow* next = Open(record);
    clock.Advance(1000);
    EXPECT_NE(next->ValueField()->Text().toStdString(), wrong.toStdString()) << "the next start";
    EXPECT_NE(next->ErrorMessage().toStdString(), refusal.toStdString()) << "the next start";
    next->close();

    StandardEditorWindow* neighbour =
        Open(record, Settings(("% Check Digit: Yes\n% Value: " + valid + "\n").toLatin1()));
    clock.Advance(1000);
    EXPECT_EQ(neighbour->ValueField()->Text().toStdString(), valid.chopped(1).toStdString());
    EXPECT_EQ(neighbour->ErrorMessage(), "");
    const QString png = Save(neighbour, QStringLiteral("FileSaveAsPNG"), QStringLiteral("valid.png"));
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(DecodePNG(png).text.toStdString(), valid.toStdString());
    QFile::remove(png);
    neighbour->close();
}

// Blanks around a UPC-A display value are trimmed, as the encoder trims
// them; a display value refused for what stands within them quotes it.
TEST_F(ValuesKeptWholeTest, BlanksAroundADisplayValueAreTrimmedAndARefusalQuotesItsFault)
{
    const QString upca = WithCheck("03600029145");
    const QString shown = "0-36000-29145-" + upca.right(1);
    const auto document = [&](const QString& display) {
        return Settings(("% Symbology: UPC-A\n% Value: " + upca + "\n% Display Value: " + display +
                         "\n% Text Under Guard Bars: Yes\n")
                            .toLatin1());
    };
    for (const QString& blanked : {" " + shown, shown + " ", "  " + shown + "  "}) {
        SCOPED_TRACE(blanked.toStdString());
        EXPECT_EQ(DocumentVerdict::Refusal(document(blanked)), std::nullopt);
        StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeUPCAWin>(), document(blanked));
        clock.Advance(1000);
        EXPECT_EQ(editor->ValueField()->Text().toStdString(), shown.toStdString());
        EXPECT_EQ(editor->ErrorMessage(), "");
        editor->close();
    }
    // What is left after the blanks is refused, the fault in the quote of the text as written.
    for (const QString& fault : {" " + shown + "x ", "\t" + shown + "-\t", " A" + shown}) {
        SCOPED_TRACE(fault.toStdString());
        const std::optional<QString> refused = DocumentVerdict::Refusal(document(fault));
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->contains(Platform::QuotedInMessage(fault) +
                                      " is not a text under the bars the editor gives: it takes digits, blanks and "
                                      "hyphens, beginning and ending with a digit, two characters or more"))
            << refused->toStdString();
    }
}

} // namespace
