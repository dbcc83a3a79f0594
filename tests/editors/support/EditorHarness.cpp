/*
 * Drives editor windows from tests without a user: it opens them, feeds their widgets, fires their
 * timers with a manual clock, saves and reopens their files and runs the render tool. SetUp puts
 * scripted dialogs, a preference store in a temporary folder and the menu bar in place, and
 * TearDown closes the windows before it takes dialogs and store away. Open ties an editor to a
 * render counter and to the recording writer it made, both looked up later by the editor's
 * address. Steps that start a modal loop need their action or dialog answer queued before the step
 * is taken. Timer-driven work in an editor waits until a test advances the clock.
 */
#include "EditorHarness.h"

#include "app/App.h"
#include "editor/EditorToolbar.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/preview/ZephralPreview.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "gs1/GS1ElementString.h"
#include "gs1/forms/ApplicationIdentifierValueWindow.h"
#include "gs1/forms/GS1ElementStringListControl.h"
#include "output/BarcodeOutput.h"
#include "platform/MessageText.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

namespace EditorHarness {

// One pixel is enough, and it may lie anywhere in the control, not just in its text. Red has to
// lead both green and blue by more than 80: (200, 40, 40) counts, while a pale (255, 180, 180)
// does not, as 180 + 80 exceeds 255.
bool DrawsInRejectedColour(QWidget& control)
{
    // Reds of the light and the dark appearance, and the dark one moved towards a light text.
    const QImage drawn = control.grab().toImage();
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            if (c.red() > c.green() + 80 && c.red() > c.blue() + 80) return true;
        }
    }
    return false;
}

// Rows are tried from the top, and the search stops at the first that fits, so the choice is the
// same on each run for the same menu and selection. The clock is not advanced here; what the
// editor does on a timer after the change is left to the caller.
bool ChooseAnotherResolution(StandardEditorWindow& editor)
{
    Platform::DesktopPopupMenu* menu = editor.ResolutionMenu();
    if (menu == nullptr) return false;
    for (std::int64_t r = 0; r < menu->RowCount(); ++r) {
        // Selecting the current row again would change nothing, and the caller would wait for an
        // effect that does not come.
        if (r == menu->SelectedRowIndex() || menu->RowIsSeparator(r)) continue;
        // The test is on the start of the text, so a row such as "Custom..." is passed over too.
        if (menu->RowTextAt(r).startsWith(QLatin1String("Custom"))) continue;
        menu->SetSelectedRowIndex(r);
        return true;
    }
    return false;
}

// A control of a class not tested for here gives no line at all, so a difference in, say, a plain
// button goes unseen. A disabled field Value with index 2 and text 123 reads "Value[2]=123 (off)";
// with a negative index the brackets are left out.
QString PanelState(const StandardEditorWindow& editor)
{
    QStringList lines;
    for (std::int64_t i = 0; i < editor.ControlCount(); ++i) {
        Platform::DesktopControl* control = Platform::AsControl(editor.ControlAt(i));
        if (!control) continue;
        QString state;
        if (auto* field = dynamic_cast<Platform::DesktopTextField*>(control)) {
            state = field->Text();
        } else if (auto* area = dynamic_cast<Platform::DesktopTextArea*>(control)) {
            state = area->Text();
        } else if (auto* menu = dynamic_cast<Platform::DesktopPopupMenu*>(control)) {
            state = menu->SelectedRowText();
        } else if (auto* box = dynamic_cast<Platform::DesktopCheckBox*>(control)) {
            state = box->Value() ? QStringLiteral("checked") : QStringLiteral("unchecked");
        } else if (auto* list = dynamic_cast<GS1ElementStringListControl*>(control)) {
            state = GS1ElementString::ArrayDisplayText(list->Elements());
        } else {
            continue;
        }
        const QString index = control->Index() >= 0 ? QStringLiteral("[%1]").arg(control->Index()) : QString();
        lines << control->Name() + index + QLatin1Char('=') + state +
                     (control->Enabled() ? QString() : QStringLiteral(" (off)"));
    }
    return lines.join(QLatin1Char('\n'));
}

// Call this before the step that opens the window, since a modal window blocks that step until it
// closes. The zero timer is a real Qt timer, not one of the manual clock, so it fires inside the
// modal loop. The action is copied into it and may outlive the caller's own object.
void WhileValueWindowShown(std::function<void(ApplicationIdentifierValueWindow&)> action)
{
    QTimer::singleShot(0, [action] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<ApplicationIdentifierValueWindow*>(w); window && window->isVisible()) {
                action(*window);
                return;
            }
        }
        ADD_FAILURE() << "no AI value window shown";
    });
}

// Each index must be strictly greater than the one before, so two controls sharing an index fail.
// Starting from -1 lets the first control stand at 0 but not at a negative index. A name that is
// not found ends the check here, though not the calling test.
void ExpectKeyboardOrder(const StandardEditorWindow& editor, const std::vector<QString>& names)
{
    std::int64_t last = -1;
    for (const QString& name : names) {
        auto* control = editor.Control<Platform::DesktopControl>(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        EXPECT_GT(control->TabIndex(), last) << name.toStdString();
        last = control->TabIndex();
    }
}

// The call is recorded before the failure is thrown, so with fail set the refused file still
// appears in written, saved and fileNames. The three lists grow together, and the same position in
// each belongs to the same file. No file is made on disk.
void RecordingWriter::WriteFile(const std::shared_ptr<ArtisticLayer>& layer, const QString&, const QString& fileName,
                                const QString&)
{
    written.push_back(layer->GetBase()->SymbSettings());
    saved.push_back(layer->SavedSettings());
    fileNames.push_back(fileName);
    if (fail) throw Platform::IOException(QStringLiteral("The disk is full."));
}

// A filter on the application object sees events before the objects they are sent to, so previews
// can be found in windows that do not exist yet when counting starts.
PlacedPreviewRenders::PlacedPreviewRenders()
{
    QCoreApplication::instance()->installEventFilter(this);
}

PlacedPreviewRenders::~PlacedPreviewRenders()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool PlacedPreviewRenders::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        auto* preview = dynamic_cast<ZephralPreview::ZephralPreview*>(watched);
        // A preview moved from one parent to another sends this event again. Without the search it
        // would be connected twice, and one render would count as two.
        if (preview && std::find(mCounted.begin(), mCounted.end(), preview) == mCounted.end()) {
            mCounted.emplace_back(preview);
            connect(preview, &ZephralPreview::ZephralPreview::PreviewSet, this, [this] { ++renders; });
        }
    }
    // False lets the event go on to its receiver; the filter only watches.
    return false;
}

void Harness::SetUp()
{
    prefs = std::make_unique<EditorTests::TestPreferences>(prefsDir.filePath(QStringLiteral("prefs.json")));
    dialogsInUse = std::make_unique<Platform::DialogsOverride>(dialogs);
    Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
    BarcodeOutput::SetOptionKeyProbe([] { return false; });
    Editors::RegisterBuiltInEditorWindows();
}

void Harness::TearDown()
{
    // The list holds guarded pointers, which turn null when a window is deleted, so a window a
    // test has already disposed of is passed over.
    for (auto& window : windows) {
        if (window) window->close();
    }
    // Deferred deletions are not carried out by merely returning to the test, as no event loop
    // runs there. Naming the event type makes Qt deliver them now, while the preferences and the
    // dialogs the windows may still use are in place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mSheetRenders.reset();
    EditorBatch::SetWorkerFactory(nullptr);
    dialogsInUse.reset();
    prefs.reset();
}

std::shared_ptr<BarcodeSettings> Harness::Restarted(const EditorPanel::EditorRecord& record)
{
    // The old store has to go first: assigning the new one directly would construct it, and read
    // the file, while the old one was still alive. Pointers a test took from prefs before this
    // call are no longer valid.
    prefs.reset();
    prefs = std::make_unique<EditorTests::TestPreferences>(prefsDir.filePath(QStringLiteral("prefs.json")));
    return BarcodeSettings::FromBase64(Preferences::Prefs()->StringValue(record.description.preferenceKey).toLatin1());
}

void Harness::Closed(StandardEditorWindow* editor)
{
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::shared_ptr<BarcodeSettings> Harness::StoredByClosing(const EditorPanel::EditorRecord& record,
                                                          const std::shared_ptr<BarcodeSettings>& document)
{
    StandardEditorWindow* editor = Open(record, document);
    if (!editor) return nullptr;
    // Lets timers due within a second fire first, so the editor closes with its pending changes
    // applied.
    clock.Advance(1000);
    Closed(editor);
    return Restarted(record);
}

StandardEditorWindow* Harness::Open(const EditorPanel::EditorRecord& record, std::shared_ptr<BarcodeSettings> settings,
                                    std::int64_t contentKind)
{
    // The windows closed so far go before another opens, as the event loop
    // would have deleted them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Zephral::EditorRequest request;
    request.Settings = std::move(settings);
    // Asks the request, not the parameter, because settings has just been moved from and is null
    // by now. Given settings thus switch off loading from the preferences.
    request.LoadFromPrefs = !request.Settings;
    request.ContentKind = contentKind;
    // The editor's side owns the worker; this keeps a plain pointer to it for the test to read. It
    // stays null when the editor asks for no worker, and names the last one if it asks for
    // several.
    RecordingWriter* writer = nullptr;
    EditorBatch::SetWorkerFactory([&writer] {
        auto made = std::make_unique<RecordingWriter>();
        writer = made.get();
        return std::unique_ptr<EditorBatch::Worker>(std::move(made));
    });
    auto* editor = dynamic_cast<StandardEditorWindow*>(record.make(request));
    if (!editor) {
        ADD_FAILURE() << "the record makes no panel editor";
        return nullptr;
    }
    windows.emplace_back(editor);
    // The counter is shared with the signal's lambda, so each editor keeps its own even if a later
    // window is made at the same address and replaces the map entry. It is connected before Show,
    // so renders during showing count, but not those made while the window was constructed.
    auto count = std::make_shared<int>(0);
    mRenders[editor] = count;
    if (auto* preview = editor->Control<ZephralPreview::ZephralPreview>(QStringLiteral("Preview"))) {
        QObject::connect(preview, &ZephralPreview::ZephralPreview::PreviewSet, [count] { ++*count; });
    }
    editor->Show();
    EditorBatch::SetWorkerFactory(nullptr);
    mWriters[editor] = writer;
    return editor;
}

QStringList Harness::SheetItems(StandardEditorWindow* editor)
{
    QStringList items;
    if (!editor->Toolbar()) return items;
    for (const QString& item : editor->Toolbar()->ItemNames()) {
        // The Advanced item is listed whether or not a sheet is installed for it; other items need
        // one.
        if (item == QLatin1String("AdvancedButton") || editor->Toolbar()->SheetOf(item)) items << item;
    }
    return items;
}

bool Harness::ActOnSheet(StandardEditorWindow* editor, const QString& item,
                         const std::function<void(SymbologySettingsWindow&)>& act)
{
    bool shown = false;
    // Queued before the press because a modal sheet holds Press until it closes. The lambda writes
    // to the local shown, so it has to have run before this function returns.
    ActOnceShown<SymbologySettingsWindow>([&shown, act](SymbologySettingsWindow& sheet) {
        shown = true;
        act(sheet);
    });
    editor->Toolbar()->Press(item);
    // No sheet shown: the action runs now, on no window, rather than on a later one.
    if (!shown) QCoreApplication::processEvents();
    return shown;
}

// -1 sets an editor without a counter apart from one that has rendered 0 times. Reopen and
// OpenFromFileMenu make no counter; an editor opened by Open without a preview stays at 0.
int Harness::Renders(const StandardEditorWindow* editor) const
{
    const auto found = mRenders.find(editor);
    return found == mRenders.end() ? -1 : *found->second;
}

int Harness::ForEachEnterableField(
    const std::function<void(StandardEditorWindow& editor, Platform::DesktopTextField& field)>& visit)
{
    int fields = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        StandardEditorWindow* editor = Open(record);
        if (!editor) continue;
        clock.Advance(1000);
        // The fields a menu's Custom row enables (a factor, a bar height) too.
        for (auto* menu : editor->findChildren<Platform::DesktopPopupMenu*>()) {
            // The row must be the last and read exactly "Custom", unlike in
            // ChooseAnotherResolution, which goes by the start of the text.
            if (menu->RowCount() > 0 && menu->RowTextAt(menu->LastRowIndex()) == QLatin1String("Custom")) {
                menu->SetSelectedRowIndex(menu->LastRowIndex());
            }
        }
        clock.Advance(1000);
        for (auto* field : editor->findChildren<Platform::DesktopTextField*>()) {
            // Visibility is asked relative to the editor, so a field inside a hidden group is left
            // out whatever the state of the window itself.
            if (!field->isVisibleTo(editor) || !field->isEnabled() || field->ReadOnly()) continue;
            SCOPED_TRACE(editor->PanelDescription().windowClass.toStdString() + " " +
                         field->objectName().toStdString());
            ++fields;
            visit(*editor, *field);
        }
        editor->close();
    }
    return fields;
}

void Harness::Type(QWidget* control, const QString& text)
{
    QTest::keyClicks(control, text);
}

// Goes through the control's paste shortcut, so the text arrives in one piece, where Type delivers
// it key by key. Qt maps this modifier to Command on macOS.
void Harness::Paste(QWidget* control, const QString& text)
{
    const TestSupport::ClipboardKept clipboardKept;
    QApplication::clipboard()->setText(text);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
    TestSupport::LetGoOfKeys();
}

QString Harness::Save(StandardEditorWindow* editor, const QString& command, const QString& name)
{
    const QString path = dir.filePath(name);
    // A file left by an earlier save under the same name would otherwise pass for the result of
    // this one when its existence is checked below.
    QFile::remove(path);
    // Given before the command runs, since the file dialog asks for its answer during it.
    dialogs->AnswerFile(path);
    editor->RunMenuHandler(command);
    // A save refused before its dialog leaves the answer to no later save.
    dialogs->DropFileAnswers();
    return QFile::exists(path) ? path : QString();
}

namespace {

// Runs the render tool on a settings text written to input, its artwork to
// output; reads, then removes, both.
template <typename Read>
auto RunTool(const QString& input, const QString& output, const QByteArray& settings, Read read)
{
    QFile file(input);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(settings);
    file.close();
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + "/../bin/tessaly-render",
                  {QStringLiteral("--settings"), input, QStringLiteral("--out"), output});
    // Waits up to two minutes of real time; the manual clock has no part in it. A timeout is
    // recorded as a failure, and the reading still goes ahead.
    EXPECT_TRUE(process.waitForFinished(120000));
    // Both files are removed right after this, so read has to load what it needs from the artwork
    // before returning. The removal also keeps one run's output from being taken for the next
    // one's.
    auto result = read(process);
    QFile::remove(input);
    QFile::remove(output);
    return result;
}

} // namespace

Harness::ToolVerdict Harness::Tool(const QByteArray& settings)
{
    const QString output = dir.filePath(QStringLiteral("tool.png"));
    return RunTool(dir.filePath(QStringLiteral("tool-document.txt")), output, settings, [&](QProcess& process) {
        // A crash gives -1, as its exit code would mean nothing, so a caller testing for 0 sees it
        // as a failure.
        ToolVerdict verdict{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                            QString::fromUtf8(process.readAllStandardError()).trimmed(), QImage()};
        verdict.message.remove(QRegularExpression(QStringLiteral("^tessaly-render: ")));
        // A common pixel format lets pictures from different runs be compared without differences
        // in storage getting in the way.
        if (QFile::exists(output)) verdict.picture = QImage(output).convertToFormat(QImage::Format_RGB32);
        return verdict;
    });
}

// No format is passed to the tool; the output name ends in .eps here and in .png in Tool. A crash,
// a non-zero exit code and a missing file all give the same empty result.
QByteArray Harness::ToolBlock(const QByteArray& settings)
{
    const QString output = dir.filePath(QStringLiteral("tool-reading.eps"));
    return RunTool(dir.filePath(QStringLiteral("tool-reading.txt")), output, settings, [&](QProcess& process) {
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && QFile::exists(output)
                   ? SettingsBlock(output)
                   : QByteArray();
    });
}

BarcodeSettings Harness::DrawnFreshDocument(const EditorPanel::EditorRecord& record)
{
    StandardEditorWindow* fresh = Open(record);
    clock.Advance(1000);
    // A copy, so the changes below do not reach the editor's own settings and the document
    // outlasts the editor.
    BarcodeSettings document = *fresh->GetFinishing()->Settings();
    fresh->close();
    if (Tool(document.ToString()).exitCode == 0) return document;
    // The values are tried in this order and each replaces the one before; the first that the tool
    // draws is kept, even if a later one would do as well.
    for (const char* value : {"VGVzc2FseQ==", "09501101530003", "A40156B"}) {
        document.SetValue(QStringLiteral("Value"), QString::fromLatin1(value));
        if (Tool(document.ToString()).exitCode == 0) return document;
    }
    {
        // The last resort when no plain value was drawn: the value gives way to an element string
        // in two entries. This document is returned without another run of the tool, so a caller
        // needing a drawable one has to check it.
        document.Remove(QStringLiteral("Value"));
        document.Add(QStringLiteral("Element Application Identifier"), QStringLiteral("01"));
        document.Add(QStringLiteral("Element Data Field"), QStringLiteral("09501101530003"));
    }
    return document;
}

QByteArray Harness::SymbologyLine(const EditorPanel::EditorRecord& record)
{
    StandardEditorWindow* editor = Open(record);
    const auto own = editor->Barcode()->SymbSettings();
    editor->close();
    // Library is asked first and wins when the encoder writes both keys. The result ends in a
    // newline, so further settings lines can be appended to it.
    for (const char* key : {"Library", "Symbology"}) {
        if (own && own->HasKey(QString::fromLatin1(key))) {
            return QByteArray("% ") + key + ": " + own->Value(QString::fromLatin1(key)).toUtf8() + "\n";
        }
    }
    ADD_FAILURE() << "the encoder names no symbology";
    return {};
}

StandardEditorWindow* Harness::Reopen(const QString& path)
{
    // Takes the application's own opening path rather than an editor record. The window is added
    // to those TearDown closes, but gets neither a render counter nor a recording writer, so
    // Renders and Writer do not serve it.
    App app;
    auto* editor = dynamic_cast<StandardEditorWindow*>(app.OpenEditor(path));
    if (editor) {
        windows.emplace_back(editor);
        if (!editor->IsOpen()) editor->Show();
    }
    return editor;
}

StandardEditorWindow* Harness::OpenFromFileMenu(const QString& path)
{
    App app;
    app.RegisterMenuHandlers();
    // The menu handler returns no window, so the new editor is found by comparing the window list
    // with this one. A window closed but not yet deleted is in it as well and is not mistaken for
    // the new one.
    const std::vector<Platform::DesktopWindow*> before = Platform::DesktopWindow::Windows();
    RecordingWriter* writer = nullptr;
    EditorBatch::SetWorkerFactory([&writer] {
        auto made = std::make_unique<RecordingWriter>();
        writer = made.get();
        return std::unique_ptr<EditorBatch::Worker>(std::move(made));
    });
    dialogs->AnswerFile(path);
    Platform::RunApplicationMenuHandler(QStringLiteral("FileOpenEPSBarcode"));
    EditorBatch::SetWorkerFactory(nullptr);
    for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
        auto* editor = dynamic_cast<StandardEditorWindow*>(window);
        if (editor && std::find(before.begin(), before.end(), window) == before.end()) {
            windows.emplace_back(editor);
            mWriters[editor] = writer;
            if (!editor->IsOpen()) editor->Show();
            return editor;
        }
    }
    return nullptr;
}

// On a failure the trip comes back as far as it got: no reopened editor if the first save or the
// opening failed, and an empty resaved if only the second save did. The editor passed in is closed
// on the way and should not be used afterwards.
Harness::RoundTrip Harness::SaveCloseReopenSave(StandardEditorWindow* editor, const QString& name, const QString& name2)
{
    RoundTrip trip;
    const QString saved = Save(editor, QStringLiteral("FileSaveAsEPS"), name);
    if (saved.isEmpty()) {
        ADD_FAILURE() << "nothing saved as " << name.toStdString();
        return trip;
    }
    // Read before the second save, so the first block is kept even if both names are the same.
    trip.saved = SettingsBlock(saved);
    editor->close();
    trip.reopened = OpenFromFileMenu(saved);
    if (!trip.reopened) {
        ADD_FAILURE() << "File > Open opened no editor";
        return trip;
    }
    const QString resaved = Save(trip.reopened, QStringLiteral("FileSaveAsEPS"), name2);
    if (resaved.isEmpty()) {
        ADD_FAILURE() << "nothing saved as " << name2.toStdString();
        return trip;
    }
    trip.resaved = SettingsBlock(resaved);
    return trip;
}

QByteArray Harness::SettingsBlock(const QString& path)
{
    return App::ReadSettingsBlock(path);
}

TestSupport::Decoded Harness::DecodePNG(const QString& path)
{
    return TestSupport::DecodeOne(TestSupport::OnWhite(QImage(path), 20));
}

// Call it straight after the change, with no earlier render still pending, since that one would be
// counted too. Starting from 3 renders, the count must be 3 after 99 ms, 4 after 100 ms and still
// 4 after 1100 ms.
void Harness::ExpectOneRenderLater(const StandardEditorWindow* editor)
{
    const int renders = Renders(editor);
    clock.Advance(99);
    EXPECT_EQ(Renders(editor), renders);
    clock.Advance(1);
    EXPECT_EQ(Renders(editor), renders + 1);
    clock.Advance(1000);
    EXPECT_EQ(Renders(editor), renders + 1);
}

bool Harness::BatchRow(StandardEditorWindow* editor, const EditorBatch::Entry& entry)
{
    return editor->VantrelBarcodeRequested(dir.path(), QStringLiteral("row"), QStringLiteral("PNG"), &entry);
}

void Harness::ExpectRowRefused(StandardEditorWindow* editor, const EditorBatch::Entry& entry, const QString& reason)
{
    SCOPED_TRACE("refused row " + entry.Barcode.toStdString());
    RecordingWriter* writer = Writer(editor);
    ASSERT_NE(writer, nullptr);
    // Both counts are taken beforehand, so files and messages from earlier rows in the same test
    // do not disturb the check.
    const std::size_t written = writer->written.size();
    const std::size_t messages = dialogs->Messages().size();
    EXPECT_FALSE(BatchRow(editor, entry));
    EXPECT_EQ(writer->written.size(), written) << "nothing is written for it";
    // Exactly one new message is demanded, and this stops the function before back() could read an
    // old message or an empty list.
    ASSERT_EQ(dialogs->Messages().size(), messages + 1);
    EXPECT_EQ(dialogs->Messages().back().Message, "Barcode Vantrel\n\nAn error occurred while generating value " +
                                                      Platform::QuotedInMessage(entry.Barcode) + ".\n\n" + reason);
}

// Null either for an editor that is not in the map or for one that made no worker while it was
// opened. The pointer is not owned here and lasts no longer than the worker itself.
RecordingWriter* Harness::Writer(const StandardEditorWindow* editor) const
{
    const auto found = mWriters.find(editor);
    return found == mWriters.end() ? nullptr : found->second;
}

// Adds the heading line, so callers pass just the entries, in the "% Key: value" form that
// SymbologyLine returns.
std::shared_ptr<BarcodeSettings> Harness::Settings(const QByteArray& lines)
{
    return BarcodeSettings::FromString("%SETTINGS\n" + lines);
}

} // namespace EditorHarness
