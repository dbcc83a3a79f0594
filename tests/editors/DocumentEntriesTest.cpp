// A document refused for one entry loads every other entry as written: the
// panel shows the document's resolution, X-dimension and text setting, the
// refusal is the render tool's, a batch of it is refused, and after a change
// elsewhere the refusal holds; the next start shows the document's own
// entries again, the refused one as the encoder held it, unrefused, and the
// changed document opened again is refused alike; a change of the refused entry
// itself ends the refusal, and so does Edit > Drop Refused Entry, which the
// refusal of an entry no control of the panel shows names, every other entry
// left as it stands.
#include "editors/support/EditorHarness.h"

#include "catalogue/RenderToolRun.h"
#include "editor/EditorToolbar.h"
#include "editor/SheetKeys.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/panel/EditorDocument.h"
#include "editor/sheets/RegisterSheets.h"
#include "editors/RegisterEditors.h"
#include "editors/code128/BarcodeCode128Win.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "editors/twowidth/BarcodeCode39Win.h"
#include "editors/twowidth/BarcodeITF14Win.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/ZephralColor.h"
#include "platform/forms/DesktopPopupMenu.h"

#include <QFile>
#include <QHash>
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
        {"Code 39", EditorPanel::RecordOf<BarcodeCode39Win>(), "% Symbology: Code 39\n% Value: CODE39\n"},
    };
    struct Fault {
        const char* entry;
        const char* line;
        const char* editors = nullptr; // the editors whose entry it is; null: every one
        bool textSheet = false;        // an entry the Text sheet's font menu shows
    };
    // A colour of no colour's shape, a face not installed, a size beyond the
    // symbol's, a text size beyond the layer's, a resolution not written as
    // settings write it, a ratio and a width adjustment beyond the editor's,
    // a colour model, a text setting that is no flag.
    const Fault faults[] = {
        {"Foreground", "% Foreground: #12\n"},
        {"Background", "% Background: #12\n"},
        {"Text Font", "% Text Font: No Such Face Here\n", nullptr, true},
        {"Bar Height", "% Bar Height: 1000000000 mm\n"},
        {"Text Size", "% Text Size: 5000\n", nullptr, true},
        {"Output DPI", "% Output DPI: 1,200\n"},
        {"W/N Ratio", "% W/N Ratio: 9\n", "Code 39"},
        {"Width Adjustment", "% Width Adjustment: 1000\n"},
        {"Color", "% Color: Purple\n"},
        {"Text Size Automatic", "% Text Size Automatic: Maybe\n", nullptr, true},
        // A size the automatic rows of the Text sheet never write.
        {"Text Size", "% Text Size Automatic: Yes\n% Text Size: 8.13\n", "Code 128", true},
    };
    const QByteArray entries = "% X-Dimension: 0.500 mm\n% Human Readable: No\n% Output DPI: 200\n";
    EditorSheets::RegisterSettingsSheets();
    for (const Editor& e : editors) {
        // The valid neighbour: drawn by the tool and the editor alike.
        ASSERT_EQ(ToolWords(e.lines + entries), "") << e.name;
        // The words of the sheets' controls that show the entries, as the window's sheets declare them.
        QHash<QString, QString> sheetWords;
        StandardEditorWindow* probe = Open(e.record, Settings(e.lines + entries));
        clock.Advance(1000);
        for (const QString& item : SheetItems(probe)) {
            ASSERT_TRUE(ActOnSheet(probe, item, [&](SymbologySettingsWindow& sheet) {
                for (const SheetKeys::Declared& control : SheetKeys::DeclaredOn(sheet)) {
                    for (const QString& key : control.keys) sheetWords.insert(key, control.words);
                }
                sheet.Cancel();
            }));
        }
        probe->close();
        for (const Fault& f : faults) {
            if (f.editors && QByteArray(f.editors) != e.name) continue;
            SCOPED_TRACE(std::string(e.name) + ", " + f.entry);
            // The resolution's own fault: the change below is to that entry.
            const bool resolution = QByteArray(f.entry) == "Output DPI";
            const QByteArray lines = e.lines + entries + f.line;
            const QString refusal = ToolWords(lines);
            ASSERT_TRUE(refusal.contains(QStringLiteral("\"%1\"").arg(QLatin1String(f.entry))))
                << refusal.toStdString();

            // The panel's own menus end their entries' refusals; any other
            // entry's says what removes it, and the sheet's control that
            // shows it where there is one.
            const bool panel = resolution || QByteArray(f.entry) == "Bar Height";
            const QString words = sheetWords.value(QString::fromLatin1(f.entry));
            if (f.textSheet) {
                EXPECT_EQ(words.toStdString(), "a row of the Text sheet's \"Human Readable Font\" menu");
            }
            const QString hint = EditorPanel::EditorDocument::DropHint(words);
            const QString told = panel ? refusal : refusal + hint;
            StandardEditorWindow* editor = Open(e.record, Settings(lines));
            clock.Advance(1000);
            EXPECT_EQ(editor->ErrorMessage().toStdString(), told.toStdString());
            EXPECT_EQ(editor->HasMenuHandler(QStringLiteral("EditDropRefusedEntry")), !panel);
            if (!resolution) {
                EXPECT_EQ(editor->Barcode()->DPI(), 200);
            }
            EXPECT_DOUBLE_EQ(editor->Barcode()->XDimension(), 0.5);
            EXPECT_FALSE(editor->Barcode()->HumanReadable());
            EXPECT_EQ(editor->BatchDocumentRefusal().value_or(QString()).toStdString(), refusal.toStdString())
                << "a batch is refused";
            const std::size_t messages = dialogs->Messages().size();
            EXPECT_TRUE(Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("entries.eps")).isEmpty());
            EXPECT_EQ(dialogs->Messages().size(), messages + 1);

            // A change elsewhere: the refusal holds, naming the same entry.
            // A change of the refused entry itself ends it.
            ASSERT_NE(editor->ResolutionMenu(), nullptr);
            editor->ResolutionMenu()->SelectRowWithText(QStringLiteral("600 dpi"));
            clock.Advance(1000);
            EXPECT_EQ(editor->Barcode()->DPI(), 600);
            EXPECT_DOUBLE_EQ(editor->Barcode()->XDimension(), 0.5);
            EXPECT_FALSE(editor->Barcode()->HumanReadable());
            const QByteArray changed =
                resolution ? e.lines + entries.left(entries.indexOf("% Output DPI")) + "% Output DPI: 600\n"
                           : QByteArray(lines).replace("% Output DPI: 200", "% Output DPI: 600");
            if (resolution) {
                EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
                EXPECT_FALSE(editor->BatchDocumentRefusal().has_value());
            } else {
                EXPECT_TRUE(editor->ErrorMessage().contains(QStringLiteral("\"%1\"").arg(QLatin1String(f.entry))))
                    << editor->ErrorMessage().toStdString();
                EXPECT_TRUE(editor->BatchDocumentRefusal().has_value());
            }
            editor->close();

            // The next start: the document's entries, the change, the refused
            // entry as the encoder held it, unrefused.
            StandardEditorWindow* restarted = Open(e.record);
            clock.Advance(1000);
            EXPECT_EQ(restarted->Barcode()->DPI(), 600);
            EXPECT_DOUBLE_EQ(restarted->Barcode()->XDimension(), 0.5);
            EXPECT_FALSE(restarted->Barcode()->HumanReadable());
            EXPECT_EQ(restarted->ErrorMessage().toStdString(), "") << "the next start";
            restarted->close();
            if (panel) continue;
            // The changed document opened again: refused alike.
            StandardEditorWindow* next = Open(e.record, Settings(changed));
            clock.Advance(1000);
            const QString nextWords = ToolWords(changed);
            EXPECT_EQ(next->ErrorMessage().toStdString(),
                      (nextWords.isEmpty() ? nextWords : nextWords + hint).toStdString());
            // Drop Refused Entry: the refusal ends, nothing else changes, and
            // closing stores the document without the entry.
            // Every entry but the one dropped, which the encoder then holds as a new one does.
            const auto others = [&](StandardEditorWindow* w) {
                const auto settings = w->Barcode()->SymbSettings();
                settings->Remove(QString::fromLatin1(f.entry));
                return settings->ToString();
            };
            const QByteArray before = others(next);
            EXPECT_TRUE(next->RunMenuHandler(QStringLiteral("EditDropRefusedEntry")));
            clock.Advance(1000);
            EXPECT_EQ(next->ErrorMessage().toStdString(), "");
            EXPECT_FALSE(next->BatchDocumentRefusal().has_value());
            EXPECT_FALSE(next->HasMenuHandler(QStringLiteral("EditDropRefusedEntry")));
            EXPECT_EQ(others(next).toStdString(), before.toStdString()) << "the encoder holds what it held";
            const QString eps = Save(next, QStringLiteral("FileSaveAsEPS"), QStringLiteral("dropped.eps"));
            ASSERT_FALSE(eps.isEmpty());
            const QByteArray saved = SettingsBlock(eps);
            QFile::remove(eps);
            EXPECT_TRUE(ToolWords(saved).isEmpty()) << "the tool draws what Save wrote";
            EXPECT_FALSE(saved.contains(
                QByteArray(f.line).right(QByteArray(f.line).size() - QByteArray(f.line).lastIndexOf("% "))))
                << saved.toStdString();
            next->close();
            StandardEditorWindow* dropped = Open(e.record);
            clock.Advance(1000);
            EXPECT_EQ(dropped->ErrorMessage().toStdString(), "") << "the next start";
            EXPECT_EQ(dropped->Barcode()->DPI(), 600);
            EXPECT_DOUBLE_EQ(dropped->Barcode()->XDimension(), 0.5);
            EXPECT_FALSE(dropped->Barcode()->HumanReadable());
            dropped->close();
        }
    }
    EditorToolbar::InstallSheets({});
}

// Every entry an editor's encoder reads that no control of the editor shows
// (its table's kept rows), in every editor of the editor table: a value the
// tool draws other than the fresh editor's is kept as written through a
// change of the panel, Save As and closing; a value the tool refuses is
// refused in the tool's words with what ends it, through a change; the next
// start holds the entry as the encoder held it, unrefused; opened again, Drop
// Refused Entry ends its refusal, every other entry as it stood. Each kept entry is tried with one value or the other.
TEST_F(DocumentEntriesTest, AnEntryNoControlShowsIsKeptAsWrittenAndDropEndsItsRefusal)
{
    const QStringList valid = {"Yes", "No", "1", "2", "0", "Round", "Square"};
    const QStringList refused = {"Maybe", "7", "x", "Round"};
    // Another row of the resolution menu than the one shown: a change of the panel.
    const auto changeResolution = [&](StandardEditorWindow* editor) {
        Platform::DesktopPopupMenu* menu = editor->ResolutionMenu();
        if (!menu) return false;
        for (std::int64_t r = 0; r < menu->RowCount(); ++r) {
            if (r == menu->SelectedRowIndex() || menu->RowIsSeparator(r)) continue;
            if (menu->RowTextAt(r).startsWith(QLatin1String("Custom"))) continue;
            menu->SetSelectedRowIndex(r);
            clock.Advance(1000);
            return true;
        }
        return false;
    };
    int cases = 0;
    QStringList untried;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const std::shared_ptr<BarcodeBase> made = record.description.newEncoder();
        const QStringList keys = made->KeptKeys();
        if (keys.isEmpty()) continue;
        SCOPED_TRACE(record.description.windowClass.toStdString());
        const BarcodeSettings neighbour = DrawnFreshDocument(record);
        const ToolVerdict drawn = Tool(neighbour.ToString());
        ASSERT_EQ(drawn.exitCode, 0) << "the fresh editor's document draws: " << drawn.message.toStdString();
        for (const QString& key : keys) {
            SCOPED_TRACE(key.toStdString());
            const int tried = cases;
            const QString own = neighbour.Value(key);
            const auto with = [&](const QString& value) {
                auto document = std::make_shared<BarcodeSettings>(neighbour);
                document->SetValue(key, value);
                return document;
            };
            for (const QString& v : valid) {
                if (v.compare(own, Qt::CaseInsensitive) == 0 || Tool(with(v)->ToString()).exitCode != 0) continue;
                ++cases;
                StandardEditorWindow* editor = Open(record, with(v));
                clock.Advance(1000);
                EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
                ASSERT_TRUE(changeResolution(editor));
                const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("kept.eps"));
                ASSERT_FALSE(eps.isEmpty());
                const QByteArray saved = SettingsBlock(eps);
                QFile::remove(eps);
                EXPECT_TRUE(saved.contains("% " + key.toLatin1() + ": " + v.toLatin1() + "\n")) << saved.toStdString();
                EXPECT_EQ(Tool("%SETTINGS\n" + saved).exitCode, 0);
                editor->close();
                StandardEditorWindow* next = Open(record);
                clock.Advance(1000);
                EXPECT_EQ(next->GetFinishing()->Settings()->Value(key).toStdString(), v.toStdString())
                    << "closing stores it";
                next->RunMenuHandler(QStringLiteral("EditResetSettings"));
                next->close();
                break;
            }
            for (const QString& r : refused) {
                const ToolVerdict tool = Tool(with(r)->ToString());
                if (tool.exitCode != 2 || !tool.message.contains(QLatin1Char('"') + key + QLatin1Char('"'))) continue;
                ++cases;
                const QString words =
                    EditorPanel::EditorDocument::AsShown(tool.message) + EditorPanel::EditorDocument::DropHint();
                StandardEditorWindow* editor = Open(record, with(r));
                clock.Advance(1000);
                EXPECT_EQ(editor->ErrorMessage().toStdString(), words.toStdString());
                EXPECT_TRUE(editor->HasMenuHandler(QStringLiteral("EditDropRefusedEntry")));
                ASSERT_TRUE(changeResolution(editor));
                const std::int64_t dpi = editor->Barcode()->DPI();
                EXPECT_TRUE(editor->ErrorMessage().contains(QLatin1Char('"') + key + QLatin1Char('"')))
                    << "a change elsewhere: " << editor->ErrorMessage().toStdString();
                editor->close();
                // The next start: the change, and the entry as the encoder held it.
                StandardEditorWindow* restarted = Open(record);
                clock.Advance(1000);
                EXPECT_EQ(restarted->Barcode()->DPI(), dpi);
                EXPECT_EQ(restarted->ErrorMessage().toStdString(), "") << "the next start";
                restarted->close();
                StandardEditorWindow* next = Open(record, with(r));
                clock.Advance(1000);
                EXPECT_TRUE(next->ErrorMessage().endsWith(EditorPanel::EditorDocument::DropHint()) &&
                            next->ErrorMessage().contains(QLatin1Char('"') + key + QLatin1Char('"')))
                    << "opened again: " << next->ErrorMessage().toStdString();
                const auto others = [&](StandardEditorWindow* w) {
                    const auto settings = w->Barcode()->SymbSettings();
                    settings->Remove(key);
                    return settings->ToString();
                };
                const QByteArray before = others(next);
                EXPECT_TRUE(next->RunMenuHandler(QStringLiteral("EditDropRefusedEntry")));
                clock.Advance(1000);
                EXPECT_EQ(next->ErrorMessage().toStdString(), "");
                EXPECT_EQ(others(next).toStdString(), before.toStdString()) << "nothing else changes";
                EXPECT_EQ(next->Barcode()->SymbSettings()->Value(key).toStdString(),
                          made->SymbSettings()->Value(key).toStdString())
                    << "the entry as a new encoder holds it";
                const std::size_t messages = dialogs->Messages().size();
                const QString eps = Save(next, QStringLiteral("FileSaveAsEPS"), QStringLiteral("dropped.eps"));
                ASSERT_FALSE(eps.isEmpty())
                    << (dialogs->Messages().size() > messages ? dialogs->Messages().back().Message.toStdString()
                                                              : std::string());
                const QByteArray saved = SettingsBlock(eps);
                QFile::remove(eps);
                EXPECT_FALSE(saved.contains("% " + key.toLatin1() + ": " + r.toLatin1() + "\n")) << saved.toStdString();
                EXPECT_EQ(Tool("%SETTINGS\n" + saved).exitCode, 0) << "the tool draws what Save wrote";
                next->RunMenuHandler(QStringLiteral("EditResetSettings"));
                next->close();
                break;
            }
            if (cases == tried) untried << record.description.windowClass + QStringLiteral(": ") + key;
        }
    }
    EXPECT_GT(cases, 0);
    EXPECT_TRUE(untried.isEmpty()) << "no value tried: " << untried.join(QStringLiteral(", ")).toStdString();
}

// The refused colour changed where it is set (its sheet) ends the refusal,
// and the document's other entries stay as written.
TEST_F(DocumentEntriesTest, TheRefusedColourChangedOnItsSheetEndsTheRefusal)
{
    const QByteArray lines = "% Symbology: EAN-13\n% Value: 5901234123457\n% X-Dimension: 0.500 mm\n"
                             "% Human Readable: No\n% Output DPI: 200\n% Foreground: #12\n";
    StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeEAN13Win>(), Settings(lines));
    clock.Advance(1000);
    ASSERT_FALSE(editor->ErrorMessage().isEmpty());
    editor->SheetClosed();
    EXPECT_FALSE(editor->ErrorMessage().isEmpty()) << "a sheet that changed nothing";
    editor->Barcode()->SetColorFront(ZephralColor::BlueColor());
    editor->SheetClosed();
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
    EXPECT_FALSE(editor->BatchDocumentRefusal().has_value());
    EXPECT_EQ(editor->Barcode()->DPI(), 200);
    EXPECT_DOUBLE_EQ(editor->Barcode()->XDimension(), 0.5);
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("blue.png"));
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(DecodePNG(png).text, "5901234123457");
    QFile::remove(png);
}

} // namespace
