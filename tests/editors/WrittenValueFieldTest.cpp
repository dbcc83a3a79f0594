// A value field that shows its value as written (the document's text where
// the field would load another, a check digit the box adds included) is no
// typed input: a change of another control leaves the value as written. For
// every editor of the editor table, every value field and every check box of
// its panel in either state: a document the tool draws, its value written
// without the entries the field's typing carries beside it, with one refused
// entry of a sheet; another resolution chosen, the refused entry dropped,
// the editor draws, and what it saves holds the value as written and draws
// as the tool draws it.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/panel/EditorDocument.h"
#include "editors/RegisterEditors.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopCheckBox.h"
#include "support/ApplicationFonts.h"

#include <QFile>

namespace {

class WrittenValueFieldTest : public EditorHarness::Harness {
protected:
    // The faces the render tool draws the human-readable text with.
    static void SetUpTestSuite() { TestSupport::ReloadApplicationFonts(); }
};

// The document's entries without those of the keys, and with the entries given.
QByteArray Without(const BarcodeSettings& document, const QStringList& keys, const BarcodeSettings& given)
{
    BarcodeSettings kept;
    for (std::int64_t i = 0; i < document.Count(); ++i) {
        if (keys.contains(document.Key(i), Qt::CaseInsensitive) || given.HasKey(document.Key(i))) continue;
        kept.Add(document.Key(i), document.Value(i));
    }
    for (std::int64_t i = 0; i < given.Count(); ++i) kept.Add(given.Key(i), given.Value(i));
    QByteArray text = kept.ToString();
    if (text.startsWith("%SETTINGS\n")) text.remove(0, 10);
    return text;
}

TEST_F(WrittenValueFieldTest, AnotherControlsChangeLeavesAValueShownAsWrittenAsWritten)
{
    const QByteArray refused = "% Trim Marks: Maybe\n";
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        SCOPED_TRACE(d.windowClass.toStdString());
        const BarcodeSettings drawn = DrawnFreshDocument(record);
        // Each check box of the panel's entries, as the box writes them ticked and not.
        std::vector<BarcodeSettings> boxes = {BarcodeSettings()};
        for (const EditorPanel::Control& box : d.controls) {
            if (box.kind != EditorPanel::Control::Kinds::CheckBox || box.keys.isEmpty()) continue;
            StandardEditorWindow* editor = Open(record, std::make_shared<BarcodeSettings>(drawn));
            clock.Advance(1000);
            auto* control = editor->Control<Platform::DesktopCheckBox>(box.name);
            for (int turn = 0; control && turn < 2; ++turn) {
                control->SetValue(!control->Value());
                clock.Advance(1000);
                BarcodeSettings entries;
                const auto layer = editor->GetFinishing()->Settings();
                for (const QString& key : box.keys) {
                    if (layer->HasKey(key)) entries.Add(key, DocumentVerdict::LastValue(*layer, key));
                }
                boxes.push_back(entries);
            }
            editor->close();
        }
        for (const EditorPanel::Control& field : d.controls) {
            if (field.kind != EditorPanel::Control::Kinds::Field || field.keys.isEmpty()) continue;
            const QString key = field.keys.front();
            const QString written = DocumentVerdict::LastValue(drawn, key);
            if (written.isEmpty()) continue;
            for (const BarcodeSettings& box : boxes) {
                const QByteArray neighbour = Without(drawn, field.keys.mid(1), box);
                SCOPED_TRACE(field.name.toStdString() + "\n" + neighbour.toStdString());
                // Only a document the tool draws, whose refusal is the sheet's entry alone.
                if (Tool("%SETTINGS\n" + neighbour).exitCode != 0) continue;
                const ToolVerdict tool = Tool("%SETTINGS\n" + neighbour + refused);
                ASSERT_EQ(tool.exitCode, 2);
                ASSERT_TRUE(tool.message.contains(QStringLiteral("\"Trim Marks\""))) << tool.message.toStdString();

                StandardEditorWindow* editor = Open(record, Settings(neighbour + refused));
                clock.Advance(1000);
                EXPECT_TRUE(editor->ErrorMessage().startsWith(EditorPanel::EditorDocument::AsShown(tool.message)))
                    << editor->ErrorMessage().toStdString();
                // Another control's change, then the refusal ended.
                EditorHarness::ChooseAnotherResolution(*editor);
                clock.Advance(1000);
                EXPECT_TRUE(editor->EditDropRefusedEntryAction());
                clock.Advance(1000);
                EXPECT_EQ(editor->ErrorMessage().toStdString(), "");

                const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("written.eps"));
                ASSERT_FALSE(eps.isEmpty()) << "saved";
                const QByteArray block = SettingsBlock(eps);
                QFile::remove(eps);
                const auto saved = BarcodeSettings::FromString(block);
                ASSERT_TRUE(saved);
                EXPECT_EQ(DocumentVerdict::LastValue(*saved, key).toStdString(), written.toStdString())
                    << block.toStdString();
                const ToolVerdict again = Tool("%SETTINGS\n" + block);
                EXPECT_EQ(again.exitCode, 0) << again.message.toStdString();
                const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("written.png"));
                ASSERT_FALSE(png.isEmpty());
                const QImage picture = QImage(png).convertToFormat(QImage::Format_RGB32);
                QFile::remove(png);
                EXPECT_TRUE(picture == again.picture.convertToFormat(QImage::Format_RGB32))
                    << "drawn as the render tool draws the saved document";
                editor->close();
            }
        }
    }
}

} // namespace
