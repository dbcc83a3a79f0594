// Every editor with a custom resolution, given a document whose "Output DPI"
// lies beyond every integer: it shows the number the encoder reads (the
// largest 64-bit integer), applies it back unchanged and saves it so.
#include "editors/support/EditorHarness.h"

#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"

#include <QFile>

#include <limits>

namespace {

class EditorResolutionTest : public EditorHarness::Harness {};

// The largest 64-bit integer, as the settings write it.
const QString kLargest = QStringLiteral("9223372036854775807");

TEST_F(EditorResolutionTest, AResolutionBeyondEveryIntegerLoadsAsCustomAndSaveIsRefusedInTheToolsWords)
{
    int custom = 0;
    int refused = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        for (const QByteArray& dpi : {QByteArray("9223372036854775807"), QByteArray("1e300"), QByteArray("1e19")}) {
            SCOPED_TRACE(d.windowClass.toStdString() + " at " + dpi.toStdString());
            StandardEditorWindow* editor = Open(record, Settings("% Output DPI: " + dpi + "\n"));
            ASSERT_NE(editor, nullptr);
            if (!editor->ResolutionField()) {
                editor->close();
                break;
            }
            ++custom;
            ASSERT_NE(editor->ResolutionMenu(), nullptr);
            EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), QStringLiteral("Custom"));
            // The tool refuses it: it is shown as written.
            EXPECT_EQ(editor->ResolutionField()->Text().toStdString(), dpi.toStdString());
            ASSERT_NE(editor->Barcode(), nullptr);
            // Typed again after another number, it gives the encoder the same number.
            editor->ResolutionField()->SetText(QStringLiteral("450"));
            clock.Advance(1000);
            EXPECT_EQ(editor->Barcode()->DPI(), 450);
            editor->ResolutionField()->SetText(kLargest);
            clock.Advance(1000);
            EXPECT_EQ(editor->Barcode()->DPI(), std::numeric_limits<std::int64_t>::max());
            EXPECT_EQ(editor->GetFinishing()->Settings()->Value(QStringLiteral("Output DPI")).toStdString(),
                      kLargest.toStdString());

            // The number is kept as it stands, and the render tool refuses a
            // resolution beyond what its writers draw: so does Save, in its words.
            const std::size_t messages = dialogs->Messages().size();
            EXPECT_TRUE(Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("huge.eps")).isEmpty())
                << "nothing the tool refuses is written";
            ASSERT_EQ(dialogs->Messages().size(), messages + 1);
            const QString said = dialogs->Messages().back().Message;
            if (editor->ErrorMessage().isEmpty()) {
                ++refused;
                EXPECT_TRUE(said.contains(
                    kLargest + QStringLiteral(" is above 54,546,084 dpi, the largest resolution the writers draw")))
                    << said.toStdString();
            } else {
                EXPECT_TRUE(said.contains(editor->ErrorMessage())) << said.toStdString();
            }
            editor->close();
        }
    }
    // EAN-13, Code 128, GS1-128, Data Matrix, PDF417 and both DataBar Expanded at least.
    EXPECT_GE(custom, 7 * 3);
    EXPECT_GT(refused, 0);
}

} // namespace
