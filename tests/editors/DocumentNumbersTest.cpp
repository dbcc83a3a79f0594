// A document's sizes that no row holds stand in their custom fields with
// every digit it wrote, and Save As writes the same numbers: the document's
// own number is the oracle, as the render tool keeps it.
#include "editors/support/EditorHarness.h"

#include "editors/code128/BarcodeCode128Win.h"
#include "editors/databar/BarcodeDataBarStackedOmnidirectionalWin.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "platform/forms/DesktopTextField.h"
#include "support/ReferenceValues.h"

#include <QFile>

namespace {

class DocumentNumbersTest : public EditorHarness::Harness {};

TEST_F(DocumentNumbersTest, CustomFieldsKeepEveryDigitOfTheDocumentsNumbers)
{
    const struct {
        EditorPanel::EditorRecord record;
        QByteArray lines;
        const char* key;
        const char* field;
        const char* written; // the number as the document writes it
    } cases[] = {
        {EditorPanel::RecordOf<BarcodeEAN13Win>(), "% Value: 5901234123457\n% X-Dimension: 0.31234567 mm\n",
         "X-Dimension", "FactorField", "0.31234567"},
        {EditorPanel::RecordOf<BarcodeCode128Win>(), "% Value: ABC\n% Bar Height: 20.12345678 mm\n", "Bar Height",
         "BarHeightField", "20.12345678"},
        {EditorPanel::RecordOf<BarcodeDataBarStackedOmnidirectionalWin>(),
         "% Value: " + TestSupport::WithCheck("0950110153000").toLatin1() + "\n% Symbol Height: 70.12345678X\n",
         "Symbol Height", "BarHeightField", "70.12345678"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.toStdString());
        const QByteArray lines = SymbologyLine(c.record) + c.lines;
        ASSERT_EQ(Tool("%SETTINGS\n" + lines).exitCode, 0);
        StandardEditorWindow* editor = Open(c.record, Settings(lines));
        clock.Advance(1000);
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
        auto* field = editor->Control<Platform::DesktopTextField>(QString::fromLatin1(c.field));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->Text().toStdString(), c.written) << "shown with every digit";
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("numbers.eps"));
        ASSERT_FALSE(eps.isEmpty());
        const auto saved = BarcodeSettings::FromString(SettingsBlock(eps));
        QFile::remove(eps);
        ASSERT_TRUE(saved);
        const QString entry = saved->Value(QString::fromLatin1(c.key));
        EXPECT_EQ(SettingsText::LeadingNumber(entry), std::stod(c.written)) << "saved as " << entry.toStdString();
        editor->close();
    }
}

} // namespace
