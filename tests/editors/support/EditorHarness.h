#pragma once
// The one offscreen harness for every editor: it opens an editor from its
// record as the catalogue does, counts its preview's renders, types and
// pastes into its real widgets, saves its files through the menu commands
// with scripted dialogs, re-opens an EPS through the application's document
// path, reads the panel as one text and answers batch rows with a writer
// that records what the encoder held. Time moves only with the manual clock.
// Each editor's own tests are tables over these.

#include "editor/EditorBatch.h"
#include "editor/EditorTestSupport.h"
#include "editor/EditorToolbar.h"
#include "editor/panel/EditorRecord.h"
#include "editor/panel/StandardEditorWindow.h"
#include "editor/sheets/RegisterSheets.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/Dialogs.h"
#include "support/Oracles.h"

#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

class ApplicationIdentifierValueWindow;
class BarcodeSettings;
class SymbologySettingsWindow;

namespace EditorHarness {

// Every control of the panel in creation order as "name[index]=state" lines
// (a field's or text area's text, a menu's selected row, a check box's value,
// "(off)" for a disabled control), so two editors showing the same compare equal.
QString PanelState(const StandardEditorWindow& editor);

// Selects the first row of the editor's resolution menu other than the one
// selected, a separator or "Custom"; false when it has none.
bool ChooseAnotherResolution(StandardEditorWindow& editor);

// Whether the control draws some of its text in (about) the rejected text
// colour of the appearance in force: a refused entry shown as refused.
bool DrawsInRejectedColour(QWidget& control);

// Expects the controls of those names to stand in that order of tab index.
void ExpectKeyboardOrder(const StandardEditorWindow& editor, const std::vector<QString>& names);

// Acts on the AI value window once it is shown modal; a test failure when none is.
void WhileValueWindowShown(std::function<void(ApplicationIdentifierValueWindow&)> action);

// A batch writer that keeps, for each file, the encoder's settings while it was written.
class RecordingWriter : public EditorBatch::Worker {
public:
    void Go(const QString&, bool takesAddOn, bool takesElementStrings, Platform::DesktopWindow*) override
    {
        started.push_back({takesAddOn, takesElementStrings});
    }
    bool IsRunning() const override { return false; }
    void Stop() override {}
    void WriteFile(const std::shared_ptr<ArtisticLayer>& layer, const QString& folder, const QString& fileName,
                   const QString& format) override;
    void SetRowCheck(RowCheck given) override { check = std::move(given); }
    void SetDocumentCheck(DocumentCheck given) override { documentCheck = std::move(given); }

    std::vector<std::shared_ptr<BarcodeSettings>> written;
    // The settings each file carries (the layer's, as the EPS writer takes them).
    std::vector<std::shared_ptr<BarcodeSettings>> saved;
    // The check Generate asks of each row, and of the document before the rows, as the last start gave them.
    RowCheck check;
    DocumentCheck documentCheck;
    std::vector<QString> fileNames;
    // Each start's offers: an add-on, element strings with their check digits.
    std::vector<std::pair<bool, bool>> started;
    bool fail = false;
};

// Counts the renders of every preview control placed on a window while it
// lives: a sheet's, from its opening on.
class PlacedPreviewRenders : public QObject {
public:
    PlacedPreviewRenders();
    ~PlacedPreviewRenders() override;
    int renders = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A preview gone is null here, so another made at its address still counts.
    std::vector<QPointer<QObject>> mCounted;
};

class Harness : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The record's window as the catalogue makes it: from the stored
    // defaults, or from the settings given; shown.
    StandardEditorWindow* Open(const EditorPanel::EditorRecord& record,
                               std::shared_ptr<BarcodeSettings> settings = nullptr, std::int64_t contentKind = -1);
    // The renders of the editor's preview since it was made.
    int Renders(const StandardEditorWindow* editor) const;
    // After an apply: no render for 99 ms, one at 100 ms, and no other after it.
    void ExpectOneRenderLater(const StandardEditorWindow* editor);
    // Every text field of every editor of the editor table that the user can
    // enter text into (shown, enabled, not read-only), each editor opened
    // from its stored defaults with the Custom row of each menu that has one
    // chosen (so the fields it enables are entered too) and applied; the
    // editor is closed after its fields. The number of fields visited.
    int ForEachEnterableField(
        const std::function<void(StandardEditorWindow& editor, Platform::DesktopTextField& field)>& visit);
    // Key presses into a control, and a paste of text through the clipboard.
    static void Type(QWidget* control, const QString& text);
    static void Paste(QWidget* control, const QString& text);
    // Saves through the menu command ("FileSaveAsEPS"); the file's path, or
    // empty when nothing was written.
    QString Save(StandardEditorWindow* editor, const QString& command, const QString& name);
    // The editor the application opens for a document, shown.
    StandardEditorWindow* Reopen(const QString& path);
    // The editor that File > Open EPS Barcode opens for the document, shown;
    // null when none opened.
    StandardEditorWindow* OpenFromFileMenu(const QString& path);
    // An EPS saved as name, the editor closed, the file opened from File >
    // Open and saved again under name2: the reopened editor (null when none
    // opened) and the two files' settings blocks.
    struct RoundTrip {
        StandardEditorWindow* reopened = nullptr;
        QByteArray saved;
        QByteArray resaved;
    };
    RoundTrip SaveCloseReopenSave(StandardEditorWindow* editor, const QString& name, const QString& name2);
    // The settings block of an EPS file, as the application reads it.
    static QByteArray SettingsBlock(const QString& path);
    // The render tool run on a settings text in the test's folder: its exit
    // code, its message without its name, and the PNG it wrote (null when none).
    struct ToolVerdict {
        int exitCode = -1;
        QString message;
        QImage picture;
    };
    ToolVerdict Tool(const QByteArray& settings);
    // The settings block of the EPS the render tool writes of a settings
    // text, what it reads of it; empty where it refuses it.
    QByteArray ToolBlock(const QByteArray& settings);
    // The fresh editor's settings, given a value its symbol draws where it
    // has none: a two-dimensional symbol's Base64 text, a GTIN, a GTIN's
    // element string, a Codabar text.
    BarcodeSettings DrawnFreshDocument(const EditorPanel::EditorRecord& record);
    // The symbology entry ("% Symbology: ...\n") the editor's own encoder writes.
    QByteArray SymbologyLine(const EditorPanel::EditorRecord& record);
    // The symbol of a saved PNG as zxing-cpp reads it.
    static TestSupport::Decoded DecodePNG(const QString& path);
    // Writes batch rows through the editor's batch hook; false for a failed row.
    bool BatchRow(StandardEditorWindow* editor, const EditorBatch::Entry& entry);
    // Expects the row to fail before anything is written, the batch message
    // naming it and giving reason.
    void ExpectRowRefused(StandardEditorWindow* editor, const EditorBatch::Entry& entry, const QString& reason);
    RecordingWriter* Writer(const StandardEditorWindow* editor) const;

    // Presses Advanced and acts on the sheet once it is shown modal; the
    // sheet it acted on (null when none opened). The act closes the sheet.
    // SheetRenders counts the renders of its previews, its opening's included.
    template <class Sheet>
    QPointer<Sheet> WithSheet(StandardEditorWindow* editor, std::function<void(Sheet&)> act)
    {
        mSheetRenders = std::make_unique<PlacedPreviewRenders>();
        QPointer<Sheet> seen;
        ActOnceShown<Sheet>([&seen, act](Sheet& sheet) {
            seen = &sheet;
            act(sheet);
        });
        editor->OpenAdvancedSheet();
        return seen;
    }
    // Acts, once the event loop runs (within a modal loop begun meanwhile),
    // on the first open window of that class; nothing when none is open.
    template <class Window>
    static void ActOnceShown(std::function<void(Window&)> act)
    {
        QTimer::singleShot(0, [act] {
            for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
                if (auto* shown = dynamic_cast<Window*>(window)) {
                    act(*shown);
                    return;
                }
            }
        });
    }
    int SheetRenders() const { return mSheetRenders ? mSheetRenders->renders : 0; }
    // The toolbar items of the editor that open a sheet, in toolbar order:
    // the Advanced item and those with a sheet installed.
    static QStringList SheetItems(StandardEditorWindow* editor);
    // Presses the item, as a click does, and acts on the sheet it shows,
    // which act closes (OK or Cancel); false when no sheet was shown.
    static bool ActOnSheet(StandardEditorWindow* editor, const QString& item,
                           const std::function<void(SymbologySettingsWindow&)>& act);

    static std::shared_ptr<BarcodeSettings> Settings(const QByteArray& lines);
    // The defaults the preference store holds for the editor, read again
    // from the store's file as a new start of the application reads them.
    std::shared_ptr<BarcodeSettings> Restarted(const EditorPanel::EditorRecord& record);
    // Closes the editor and deletes it at once.
    static void Closed(StandardEditorWindow* editor);
    // The document opened in the record's editor, its previews drawn, and
    // the editor closed: the defaults closing stored, as a new start reads
    // them (null when it stored none, or no editor opened).
    std::shared_ptr<BarcodeSettings> StoredByClosing(const EditorPanel::EditorRecord& record,
                                                     const std::shared_ptr<BarcodeSettings>& document);

    Platform::ManualTimerClock clock;
    QTemporaryDir dir;
    QTemporaryDir prefsDir;
    std::unique_ptr<EditorTests::TestPreferences> prefs;
    std::shared_ptr<Platform::ScriptedDialogs> dialogs = std::make_shared<Platform::ScriptedDialogs>();
    std::unique_ptr<Platform::DialogsOverride> dialogsInUse;
    std::vector<QPointer<Platform::DesktopWindow>> windows;

private:
    std::map<const QObject*, std::shared_ptr<int>> mRenders;
    std::map<const QObject*, RecordingWriter*> mWriters;
    std::unique_ptr<PlacedPreviewRenders> mSheetRenders;
};

// The harness with the application's settings sheets on every toolbar made
// during a test, taken off after it.
class SheetsHarness : public Harness {
protected:
    void SetUp() override
    {
        Harness::SetUp();
        EditorSheets::RegisterSettingsSheets();
    }
    void TearDown() override
    {
        EditorToolbar::InstallSheets({});
        Harness::TearDown();
    }
};

} // namespace EditorHarness
