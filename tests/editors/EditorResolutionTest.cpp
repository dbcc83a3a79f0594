// Every editor with a custom resolution, given a document whose "Output DPI"
// lies beyond every integer: it shows the number the encoder reads (the
// largest 64-bit integer), applies it back unchanged and saves it so. Every
// editor's resolution and factor rows, chosen and written, are shown in the
// same rows again.
#include "editors/support/EditorHarness.h"

#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "support/TableTurn.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdlib>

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

// The menus' selected rows, a custom field's text beside "Custom".
QString SizeRows(const StandardEditorWindow& editor)
{
    QString shown;
    const auto add = [&shown](const Platform::DesktopPopupMenu* menu, const Platform::DesktopTextField* field) {
        if (!menu) return;
        shown += menu->SelectedRowText();
        if (field && menu->SelectedRowText() == QStringLiteral("Custom")) shown += QLatin1Char('=') + field->Text();
        shown += QLatin1Char('\n');
    };
    add(editor.ResolutionMenu(), editor.ResolutionField());
    add(editor.FactorMenu(), editor.FactorField());
    add(editor.BarHeightMenu(), nullptr);
    return shown;
}

// A fresh editor of the editor table shows its document's resolution in the
// row that reads that number, or "Custom" with the number where no row does
// (a new encoder's 200 dpi, which no editor's rows read), and an editor
// opened on what it writes shows the same rows. The resolution and factor
// rows of every editor (one of every kRowsPeriod, the table turn's sample;
// every row with TESSALY_SIZE_ROWS_TABLE=1), chosen and written, open again
// in that row.
constexpr std::size_t kRowsPeriod = 15;

TEST_F(EditorResolutionTest, EachResolutionAndFactorRowOpensAgainInTheSameRow)
{
    const bool every = std::getenv("TESSALY_SIZE_ROWS_TABLE") != nullptr;
    int editors = 0, rows = 0;
    SCOPED_TRACE(TestSupport::TableTurnTrace());
    TestSupport::TableSample sample(kRowsPeriod, every);
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        SCOPED_TRACE(record.description.windowClass.toStdString());
        StandardEditorWindow* fresh = Open(record, std::make_shared<BarcodeSettings>(DrawnFreshDocument(record)));
        clock.Advance(1000);
        if (!fresh->ResolutionMenu()) {
            fresh->close();
            continue;
        }
        ++editors;
        const std::shared_ptr<BarcodeSettings> written = fresh->GetFinishing()->SavedSettings();
        // The base encoder's resolution where the document writes none.
        const QString dpi = written->HasKey(QStringLiteral("Output DPI")) ? written->Value(QStringLiteral("Output DPI"))
                                                                          : QStringLiteral("200");
        const Platform::DesktopPopupMenu* resolution = fresh->ResolutionMenu();
        QString reading = QStringLiteral("Custom");
        for (std::int64_t row = 0; row < resolution->RowCount(); ++row) {
            if (resolution->RowTextAt(row) == dpi + QStringLiteral(" dpi")) reading = resolution->RowTextAt(row);
        }
        EXPECT_EQ(resolution->SelectedRowText().toStdString(), reading.toStdString()) << dpi.toStdString();
        if (reading == QStringLiteral("Custom")) {
            ASSERT_NE(fresh->ResolutionField(), nullptr);
            EXPECT_EQ(fresh->ResolutionField()->Text().toStdString(), dpi.toStdString());
            EXPECT_TRUE(fresh->ResolutionField()->isEnabled());
        }
        const QString freshRows = SizeRows(*fresh);
        {
            StandardEditorWindow* again = Open(record, written);
            clock.Advance(1000);
            EXPECT_EQ(SizeRows(*again).toStdString(), freshRows.toStdString()) << "opened on what it writes";
            again->close();
        }

        for (Platform::DesktopPopupMenu* menu : {fresh->ResolutionMenu(), fresh->FactorMenu()}) {
            if (!menu) continue;
            std::vector<std::int64_t> chosen;
            for (std::int64_t row = 0; row < menu->RowCount(); ++row) {
                if (!menu->RowIsSeparator(row) && menu->RowTextAt(row) != QStringLiteral("Custom") && sample.Next()) {
                    chosen.push_back(row);
                }
            }
            for (const std::int64_t row : chosen) {
                const QString text = menu->RowTextAt(row);
                SCOPED_TRACE(menu->objectName().toStdString() + " " + text.toStdString());
                menu->SetSelectedRowIndex(row);
                clock.Advance(1000);
                ++rows;
                StandardEditorWindow* again = Open(record, fresh->GetFinishing()->SavedSettings());
                clock.Advance(1000);
                const Platform::DesktopPopupMenu* shown =
                    menu == fresh->ResolutionMenu() ? again->ResolutionMenu() : again->FactorMenu();
                ASSERT_NE(shown, nullptr);
                EXPECT_EQ(shown->SelectedRowText().toStdString(), text.toStdString());
                EXPECT_EQ(SizeRows(*again).toStdString(), SizeRows(*fresh).toStdString());
                again->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
        fresh->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GT(editors, 0);
    EXPECT_GE(rows, editors * 2);
}

// Any kRowsPeriod turns one after another take every row of the table once.
TEST(EditorResolutionSample, AnyPeriodOfTurnsTakesEveryRowOnce)
{
    EXPECT_EQ(TestSupport::SampleFault(kRowsPeriod), "");
}

} // namespace
