// Every editor's reader of a refused document gives the render tool's
// verdict in its words: opened, the editor shows what the tool says of the
// same document (and, for an entry Drop Refused Entry removes, what ends it),
// never the engine's bare words nor its own preview's.
#include "editors/support/EditorHarness.h"

#include "editor/panel/EditorDocument.h"
#include "editors/RegisterEditors.h"
#include "engine/BarcodeSettings.h"

#include <cstdlib>
#include <iostream>

namespace {

class VerdictWordsTest : public EditorHarness::Harness {};

// Whether a key is one of the value's: the value and its texts, the add-on,
// the element strings.
bool ValueKey(const QString& key)
{
    for (const char* start : {"Value", "Display Value", "Add-On", "Element "}) {
        if (key.startsWith(QLatin1String(start), Qt::CaseInsensitive)) return true;
    }
    return false;
}

TEST_F(VerdictWordsTest, EveryEditorShowsTheToolsWordsForARefusedDocument)
{
    const bool print = std::getenv("TESSALY_VERDICT_WORDS_TABLE") != nullptr;
    struct Written {
        const char* what;
        QByteArray lines; // in place of the value's entries
    };
    const std::vector<Written> cases{
        {"a GS1 element string as the value", "% Value: (01)09501101530003\n"},
        {"a value of characters no symbol draws", "% Value: \xc3\xa9\xe2\x82\xac\n"},
        {"a value and a number not in its form", "% X-Dimension: 0,5 mm\n"},
        {"a library misspelt", "% Library: Barcode Generater\n"},
    };
    int compared = 0;
    QStringList refusedEditors;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const BarcodeSettings drawn = DrawnFreshDocument(record);
        for (const Written& c : cases) {
            BarcodeSettings document;
            for (std::int64_t i = 0; i < drawn.Count(); ++i) {
                const bool keepValue = QByteArray(c.what).contains("number");
                if (!keepValue && ValueKey(drawn.Key(i))) continue;
                document.Add(drawn.Key(i), drawn.Value(i));
            }
            const QByteArray lines = document.ToString() + c.lines;
            const ToolVerdict tool = Tool(lines);
            if (tool.exitCode != 2) continue;
            const std::string name = record.description.windowClass.toStdString() + ", " + c.what;
            SCOPED_TRACE(name);
            StandardEditorWindow* editor = Open(record, Settings(lines.mid(lines.indexOf('\n') + 1)));
            clock.Advance(1000);
            const QString shown = editor->ErrorMessage();
            const QString words = EditorPanel::EditorDocument::AsShown(tool.message);
            // The tool's words, and at most what ends the entry they name.
            QStringList expected{words, words + EditorPanel::EditorDocument::DropHint()};
            const auto settings = Settings(lines.mid(lines.indexOf('\n') + 1));
            for (std::int64_t i = 0; i < settings->Count(); ++i) {
                expected << words + EditorPanel::EditorDocument::DropHint(settings->Key(i));
            }
            if (print) {
                std::cout << name << "\ttool \"" << words.toStdString() << "\"\teditor \"" << shown.toStdString()
                          << "\"\n";
            }
            EXPECT_TRUE(expected.contains(shown))
                << "editor: " << shown.toStdString() << "\ntool: " << words.toStdString();
            ++compared;
            refusedEditors << record.description.windowClass;
            editor->close();
        }
    }
    EXPECT_GT(compared, 0);
    for (const char* name : {"BarcodeDataBarExpandedWin", "BarcodeEAN13Win", "BarcodeQRCodeWin"}) {
        EXPECT_TRUE(refusedEditors.contains(QString::fromLatin1(name))) << name;
    }
}

} // namespace
