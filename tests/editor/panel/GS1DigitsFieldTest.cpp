// The fixed-length GS1 digits field: the value and printed text a field's
// text completes to, the field in a real panel with and without spaces, and
// the batch rows, where a leading "(01)" is the application identifier.
// Check digits are the published GS1 examples' and the editors' own tables'.
#include "editor/EditorTestSupport.h"
#include "editor/panel/GS1DigitsField.h"
#include "editor/panel/StandardEditorWindow.h"
#include "platform/Errors.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/Dialogs.h"
#include "support/TestSupport.h"
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"
#include "symbologies/twowidth/ZephralITF14.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace EditorPanel;

namespace {

struct TextCase {
    const char* text;
    const char* expected;
};

TEST(GS1DigitsTest, ValueCompletesTheDigitsAndAppendsTheirCheckDigit)
{
    for (const TextCase& c : {
             TextCase{"1540014128876", "15400141288763"},
             TextCase{"15400141288769", "15400141288763"}, // a wrong check digit is replaced
             TextCase{"12345", "12345000000007"},
             TextCase{"123", "12300000000006"},
             TextCase{"12345678901234567", "12345678901231"},
             TextCase{"", "00000000000000"},
             TextCase{"(01)123", "01123000000005"}, // a field's brackets are no identifier
             TextCase{"A-12", "12000000000005"},
             TextCase{"1 54 00141 28876", "15400141288763"},
         }) {
        EXPECT_EQ(GS1Digits::Value(QString::fromLatin1(c.text)).toStdString(), c.expected) << c.text;
    }
}

TEST(GS1DigitsTest, DisplayValueKeepsTheTypedSpacesAndItsDigitsAreTheValue)
{
    for (const TextCase& c : {
             TextCase{"1540014128876", "15400141288763"},
             TextCase{"1 54 00141 28876", "1 54 00141 288763"},
             TextCase{"1 2 3 4 5", "1 2 3 4 5000000007"},
             TextCase{" 12345  ", " 12345  000000007"},
             TextCase{"1540014128876 9", "1540014128876 3"},
             TextCase{"", "00000000000000"},
             TextCase{"A-12", "12000000000005"},
         }) {
        const QString text = QString::fromLatin1(c.text);
        const QString shown = GS1Digits::DisplayValue(text);
        EXPECT_EQ(shown.toStdString(), c.expected) << c.text;
        EXPECT_EQ(QString(shown).remove(QLatin1Char(' ')).toStdString(), GS1Digits::Value(text).toStdString())
            << c.text;
    }
}

TEST(GS1DigitsTest, ALeadingIdentifierOfABatchRowIsNoData)
{
    for (const TextCase& c : {
             TextCase{"(01)15400141288763", "15400141288763"},
             TextCase{"  (01)1540014128876", "1540014128876"},
             TextCase{"(01) 154 0014", "1540014"},
             TextCase{"0115400141288763", "0115400141288763"}, // without brackets every digit counts
             TextCase{"12(01)34", "120134"},
             TextCase{"(02)123", "02123"},
             TextCase{"A-12", "12"},
             TextCase{"", ""},
         }) {
        EXPECT_EQ(GS1Digits::RowDigits(QString::fromLatin1(c.text)).toStdString(), c.expected) << c.text;
    }
}

class GS1DigitsFieldTest : public EditorTests::WindowsFixture {
protected:
    template <class Encoder>
    StandardEditorWindow* Open(bool spaces, int maxLength)
    {
        Description d = DescriptionOf<Encoder>();
        d.catalogueName = QStringLiteral("DataBar Omnidirectional");
        d.windowClass = QStringLiteral("GS1DigitsTestWin");
        d.preferenceKey = QStringLiteral("GS1 Digits Test Settings");
        d.preview = {305, 0, 595, 500};
        d.controls = {GS1DigitsControl<Encoder>(QStringLiteral("ValueField"), {20, 32, 130, 22},
                                                QStringLiteral("GTIN Value"), maxLength, spaces)};
        StandardSizes(d, FactorFamily::Linear);
        GS1DigitsFiles<Encoder>(d);
        return WindowsFixture::Open<StandardEditorWindow>(std::move(d), nullptr, false);
    }
    static void Paste(QWidget* field, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        TestSupport::LetGoOfKeys();
    }

    Platform::ManualTimerClock clock;
    QTemporaryDir dir;
    EditorTests::TestPreferences prefs{dir.filePath(QStringLiteral("prefs.json"))};
    std::shared_ptr<Platform::ScriptedDialogs> dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride dialogsInUse{dialogs};
};

TEST_F(GS1DigitsFieldTest, TheFieldFiltersWhatIsTypedAndPastedAndTheEncoderTakesTheCompletedValue)
{
    const TestSupport::ClipboardKept clipboardKept;
    struct Case {
        bool spaces;
        int maxLength;
        bool paste;
        const char* input;
        const char* field;
        const char* value;
    };
    for (const Case& c : {
             Case{false, 14, false, "12a3-45", "12345", "12345000000007"},
             // Sixteen digits pasted over 1540014128876: refused whole, never
             // cut to another number's fourteen; the field keeps its own.
             Case{false, 14, true, "0115400141288763", "1540014128876", "15400141288763"},
             // A leading "(01)" is the identifier: the fourteen after it are taken.
             Case{false, 14, true, "(01)15400141288763", "15400141288763", "15400141288763"},
             // Fourteen digits kept, ending in another check digit than their own (3): no value.
             Case{false, 14, false, "154001412887699", "15400141288769", ""},
             Case{true, 60, false, "1 54 00141 28876", "1 54 00141 28876", "15400141288763"},
             // A pasted "(01)" is the identifier, with spaces allowed or not.
             Case{true, 60, true, "(01)15400141288763", "15400141288763", "15400141288763"},
             // A digit past the symbol's is refused at entry, as its encoder
             // says: a paste whole, the field keeping its own; typed, the key.
             Case{true, 60, true, "154001412887631", "1540014128876", "15400141288763"},
             Case{true, 60, false, "1 54 00141 28876 3 1", "1 54 00141 28876 3 ", "15400141288763"},
         }) {
        StandardEditorWindow* editor = c.spaces ? Open<ZephralITF14>(c.spaces, c.maxLength)
                                                : Open<DataBar::ZephralDataBarOmnidirectional>(c.spaces, c.maxLength);
        Platform::DesktopTextField* field = editor->ValueField();
        if (c.paste) {
            field->SetText(QStringLiteral("1540014128876"));
            field->SelectAll();
            Paste(field, QString::fromLatin1(c.input));
        } else
            QTest::keyClicks(field, QString::fromLatin1(c.input));
        EXPECT_EQ(field->Text().toStdString(), c.field) << c.input;
        clock.Advance(50);
        const QString value =
            c.spaces ? EditorPanel::EncoderAs<ZephralITF14>(*editor->Barcode()).Value()
                     : EditorPanel::EncoderAs<DataBar::ZephralDataBarOmnidirectional>(*editor->Barcode()).Value();
        EXPECT_EQ(value.toStdString(), c.value) << c.input;
        editor->close();
    }
}

TEST_F(GS1DigitsFieldTest, ABatchRowsValueDropsTheIdentifierAndTheFieldsValueComesBack)
{
    StandardEditorWindow* editor = Open<DataBar::ZephralDataBarOmnidirectional>(false, 14);
    QTest::keyClicks(editor->ValueField(), QStringLiteral("12345"));
    clock.Advance(50);
    auto& bar = EditorPanel::EncoderAs<DataBar::ZephralDataBarOmnidirectional>(*editor->Barcode());
    const Description& d = editor->PanelDescription();
    for (const TextCase& c : {
             TextCase{"(01)15400141288763", "15400141288763"},
             TextCase{"(01)1540014128876", "15400141288763"},
             // Fewer digits are completed with zeros, as the field completes
             // them (1230000000000: 1x3 + 2x1 + 3x3 = 14, check digit 6).
             TextCase{"123", "12300000000006"},
         }) {
        const QStringList kept = d.batchKeep(bar);
        d.batchApply(bar, EditorBatch::Entry{QString::fromLatin1(c.text), {}, {}}, editor->PanelValues());
        EXPECT_EQ(bar.Value().toStdString(), c.expected) << c.text;
        EXPECT_EQ(d.suggestedFileName(bar).toStdString(), c.expected) << c.text;
        d.batchRestore(bar, kept);
        EXPECT_EQ(bar.Value().toStdString(), "12345000000007") << c.text;
    }
    // A row of more digits than the symbol has, or of characters its field
    // does not take, is refused whole, and the field's value comes back; so
    // is a row the symbol would write as another number: a check digit that
    // is not its own (1540014128876 gives 3), which is not replaced; and a
    // row of no digits.
    for (const char* row : {"12345678901234567", "A-12", "", "(01)15400141288760"}) {
        const QStringList kept = d.batchKeep(bar);
        EXPECT_THROW(d.batchApply(bar, EditorBatch::Entry{QString::fromLatin1(row), {}, {}}, editor->PanelValues()),
                     Platform::InvalidArgumentException)
            << row;
        d.batchRestore(bar, kept);
        EXPECT_EQ(bar.Value().toStdString(), "12345000000007") << row;
    }
    EXPECT_FALSE(d.batchTakesAddOn);
}

} // namespace
