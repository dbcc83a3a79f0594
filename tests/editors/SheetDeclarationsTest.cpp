// Every sheet an editor's toolbar lists gives the declarations of its
// controls (SheetKeys) without building the sheet, and they are the very
// declarations the sheet built holds: the same controls, in the same order,
// with the same keys and words. Each editor of the editor table, each sheet
// of its toolbar.
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editor/SheetKeys.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/sheets/RegisterSheets.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"

#include <QApplication>

namespace {

class SheetDeclarationsTest : public EditorHarness::SheetsHarness {};

std::string Describe(const std::vector<SheetKeys::Declared>& declared)
{
    std::string text;
    for (const SheetKeys::Declared& control : declared) {
        text += control.control.toStdString() + " [" + control.keys.join(QStringLiteral(", ")).toStdString() + "] " +
                control.words.toStdString() + "\n";
    }
    return text;
}

TEST_F(SheetDeclarationsTest, EverySheetDeclaresWithoutBeingBuiltWhatItsBuiltControlsDeclare)
{
    int sheets = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        SCOPED_TRACE(record.description.windowClass.toStdString());
        StandardEditorWindow* editor = Open(record);
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor->Toolbar(), nullptr);
        const std::shared_ptr<ArtisticLayer> layer = editor->GetFinishing();
        ASSERT_NE(layer, nullptr);
        // The toolbar lists a sheet for each of its items that opens one.
        QStringList listed;
        for (const EditorToolbar::Sheet* sheet : editor->Toolbar()->Sheets()) listed << sheet->item;
        EXPECT_EQ(listed, SheetItems(editor));
        for (const EditorToolbar::Sheet* listedSheet : editor->Toolbar()->Sheets()) {
            SCOPED_TRACE(listedSheet->item.toStdString());
            ++sheets;
            // Read with a maker that counts: reading builds no sheet.
            EditorToolbar::Sheet counted = *listedSheet;
            int made = 0;
            counted.make = [&made, make = listedSheet->make](const std::shared_ptr<ArtisticLayer>& on) {
                ++made;
                return make(on);
            };
            const qsizetype widgets = QApplication::allWidgets().size();
            const std::vector<SheetKeys::Declared> read = EditorToolbar::DeclaredOn(counted, layer);
            EXPECT_EQ(made, 0);
            EXPECT_EQ(QApplication::allWidgets().size(), widgets);
            EXPECT_FALSE(read.empty());

            // The oracle: the sheet built on the same layer.
            ASSERT_TRUE(listedSheet->make);
            std::unique_ptr<SymbologySettingsWindow> built(listedSheet->make(layer));
            ASSERT_NE(built, nullptr);
            EXPECT_EQ(Describe(read), Describe(SheetKeys::DeclaredOn(*built)));
        }
        editor->close();
    }
    EXPECT_GT(sheets, 0);
}

} // namespace
