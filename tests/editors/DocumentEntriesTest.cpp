// A document refused for one entry loads every other entry as written: the
// panel shows the document's resolution, X-dimension and text setting, the
// refusal is the render tool's, a batch of it is refused, and after a change
// elsewhere the refusal holds and the next start shows the document's own
// entries again, the refused one as written.
#include "editors/support/EditorHarness.h"

#include "catalogue/RenderToolRun.h"
#include "editors/code128/BarcodeCode128Win.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "editors/twowidth/BarcodeITF14Win.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopPopupMenu.h"

#include <QTemporaryDir>

namespace {

using EditorHarness::Harness;

class DocumentEntriesTest : public Harness {
protected:
    // The tool's refusal of the settings lines as the preview shows it; empty when it draws them.
    static QString ToolWords(const QByteArray& lines)
    {
        QTemporaryDir own;
        const RenderToolRun::ToolRun tool = RenderToolRun::Render(own, lines, QStringLiteral("png"));
        if (tool.exitCode == 0) return {};
        EXPECT_EQ(tool.exitCode, 2) << tool.error.toStdString();
        QString words = tool.error.trimmed();
        words.remove(QStringLiteral("tessaly-render: "));
        if (!words.isEmpty()) words[0] = words[0].toUpper();
        return words;
    }
};

TEST_F(DocumentEntriesTest, OneRefusedEntryLeavesTheOthersAsWrittenThroughAChangeAndTheNextStart)
{
    struct Editor {
        const char* name;
        EditorPanel::EditorRecord record;
        QByteArray lines; // its symbology and a valid value
    };
    const Editor editors[] = {
        {"EAN-13", EditorPanel::RecordOf<BarcodeEAN13Win>(), "% Symbology: EAN-13\n% Value: 5901234123457\n"},
        {"ITF-14", EditorPanel::RecordOf<BarcodeITF14Win>(), "% Symbology: ITF-14\n% Value: 15400141288763\n"},
        {"Code 128", EditorPanel::RecordOf<BarcodeCode128Win>(), "% Symbology: Code 128\n% Value: Tessaly-17\n"},
    };
    struct Fault {
        const char* entry;
        const char* line;
    };
    // A colour of no colour's shape, a face not installed, a size beyond the
    // symbol's, a text size beyond the layer's.
    const Fault faults[] = {
        {"Foreground", "% Foreground: #12\n"},
        {"Background", "% Background: #12\n"},
        {"Text Font", "% Text Font: No Such Face Here\n"},
        {"Bar Height", "% Bar Height: 1000000000 mm\n"},
    };
    const QByteArray entries = "% X-Dimension: 0.500 mm\n% Human Readable: No\n% Output DPI: 200\n";
    for (const Editor& e : editors) {
        // The valid neighbour: drawn by the tool and the editor alike.
        ASSERT_EQ(ToolWords(e.lines + entries), "") << e.name;
        for (const Fault& f : faults) {
            SCOPED_TRACE(std::string(e.name) + ", " + f.entry);
            const QByteArray lines = e.lines + entries + f.line;
            const QString refusal = ToolWords(lines);
            ASSERT_TRUE(refusal.contains(QStringLiteral("\"%1\"").arg(QLatin1String(f.entry))))
                << refusal.toStdString();

            StandardEditorWindow* editor = Open(e.record, Settings(lines));
            clock.Advance(1000);
            EXPECT_EQ(editor->ErrorMessage().toStdString(), refusal.toStdString());
            EXPECT_EQ(editor->Barcode()->DPI(), 200);
            EXPECT_DOUBLE_EQ(editor->Barcode()->XDimension(), 0.5);
            EXPECT_FALSE(editor->Barcode()->HumanReadable());
            EXPECT_EQ(editor->BatchDocumentRefusal().value_or(QString()).toStdString(), refusal.toStdString())
                << "a batch is refused";
            const std::size_t told = dialogs->Messages().size();
            EXPECT_TRUE(Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("entries.eps")).isEmpty());
            EXPECT_EQ(dialogs->Messages().size(), told + 1);

            // A change elsewhere: the refusal holds, naming the same entry.
            ASSERT_NE(editor->ResolutionMenu(), nullptr);
            editor->ResolutionMenu()->SelectRowWithText(QStringLiteral("600 dpi"));
            clock.Advance(1000);
            EXPECT_EQ(editor->Barcode()->DPI(), 600);
            EXPECT_DOUBLE_EQ(editor->Barcode()->XDimension(), 0.5);
            EXPECT_FALSE(editor->Barcode()->HumanReadable());
            EXPECT_TRUE(editor->ErrorMessage().contains(QStringLiteral("\"%1\"").arg(QLatin1String(f.entry))))
                << editor->ErrorMessage().toStdString();
            EXPECT_TRUE(editor->BatchDocumentRefusal().has_value());
            editor->close();

            // The next start: the document's entries, the change, the refused entry as written.
            StandardEditorWindow* next = Open(e.record);
            clock.Advance(1000);
            EXPECT_EQ(next->Barcode()->DPI(), 600);
            EXPECT_DOUBLE_EQ(next->Barcode()->XDimension(), 0.5);
            EXPECT_FALSE(next->Barcode()->HumanReadable());
            const QByteArray changed = QByteArray(lines).replace("% Output DPI: 200", "% Output DPI: 600");
            EXPECT_EQ(next->ErrorMessage().toStdString(), ToolWords(changed).toStdString());
            next->close();
        }
    }
}

} // namespace
