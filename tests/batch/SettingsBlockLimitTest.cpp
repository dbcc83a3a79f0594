// The EPS settings block under its one limit, for every writer and reader of a
// document: a document whose block ends just under or at the limit is written
// by Save As and read back whole by File > Open (a later launch opens through
// it too) and by the render tool, however large the whole file; one past it is
// refused by each writer in words naming the limit, before the page is drawn,
// and the old file stays; a file past it made elsewhere is refused by each
// reader in words that do not call it foreign.

#include "BatchTestSupport.h"
#include "catalogue/RenderToolRun.h"

#include "app/App.h"
#include "editor/EditorTestSupport.h"
#include "editor/EditorToolbar.h"
#include "editor/EditorToolbarDragPipView.h"
#include "editor/SymbologyEditorWindow.h"
#include "editor/menus/MainMenuBar.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticTextObject.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsBlock.h"
#include "output/BarcodeOutput.h"
#include "output/OutputDialogs.h"
#include "platform/Errors.h"
#include "support/ApplicationFonts.h"
#include "symbologies/code128/ZephralCode128.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>

#include <functional>
#include <tuple>

using namespace BatchTests;

namespace {

// The limit in bytes, by hand: 16 MiB.
constexpr qsizetype kLimit = 16 * 1024 * 1024;

// Where the block of a document ends, found by hand: the bytes up to and with
// the blank line after its last line.
qsizetype BlockEnd(const QByteArray& document)
{
    const qsizetype opener = document.indexOf("\n%SETTINGS\n");
    if (opener < 0) return -1;
    const qsizetype blank = document.indexOf("\n\n", opener + 1);
    return blank < 0 ? -1 : blank + 2;
}

// Where the block of a written file would end after the header lines at
// their shortest, found by hand: each of the four numbers of its two
// bounding-box lines one digit long ("0"), the other lines as they are.
qsizetype EndAfterShortestHeader(const QByteArray& document)
{
    const qsizetype end = BlockEnd(document);
    if (end < 0) return -1;
    qsizetype longer = 0;
    const QByteArray header = document.left(document.indexOf("\n%SETTINGS\n"));
    for (const QByteArray& line : header.split('\n')) {
        if (!line.startsWith("%%BoundingBox: ") && !line.startsWith("%%HiResBoundingBox: ")) continue;
        const QList<QByteArray> numbers = line.mid(line.indexOf(' ') + 1).split(' ');
        if (numbers.size() != 4) return -1;
        for (const QByteArray& number : numbers) longer += number.size() - 1;
    }
    return end - longer;
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A Code 128 of "ABC" whose saved document carries a note of that many
// characters before its value, as an editor keeps a document opened with keys
// of its own; the value after the note shows that a reader read past it.
std::shared_ptr<ArtisticLayer> NotedLayer(qsizetype note)
{
    auto symbol = std::make_shared<ZephralCode128>();
    symbol->SetValue(QStringLiteral("ABC"));
    auto layer = std::make_shared<ArtisticLayer>(symbol);
    const auto current = layer->Settings();
    auto document = std::make_shared<BarcodeSettings>();
    document->Add(QStringLiteral("Note"), QString(note, u'n'));
    for (std::int64_t i = 0; i < current->Count(); ++i) document->Add(current->Key(i), current->Value(i));
    layer->SetShownDocument(document, current->ToString());
    return layer;
}

// What the render tool reads of a document, drawn as a PNG picture.
struct ToolReading {
    int exitCode = -1;
    QString error;
    QString decoded;
};

ToolReading ToolReads(const QString& document, const QString& folder)
{
    const QString out = folder + QStringLiteral("/read.png");
    const RenderToolRun::ToolRun run =
        RenderToolRun::Start(RenderToolRun::Tool(), {"--settings", document, "--out", out});
    ToolReading reading{run.exitCode, run.error.trimmed(), {}};
    if (run.exitCode == 0) reading.decoded = TestSupport::DecodeOne(TestSupport::OnWhite(QImage(out), 20)).text;
    QFile::remove(out);
    return reading;
}

// The writers' refusal, with where the settings would end: the lines before
// the block, the block and the blank lines around it.
const QString kWriterRefusal = QStringLiteral("The barcode's settings would end at byte %1 of the EPS file, past its "
                                              "first 16777216 bytes (16 MB): Tessaly opens an EPS file only when its "
                                              "settings end within them.");
// The same, refused before the artwork is measured: the end as the earliest
// it can be.
const QString kWriterRefusalAtLeast =
    QString(kWriterRefusal).replace(QStringLiteral("%1"), QStringLiteral("%1 or later"));

const QString kReaderRefusal = QStringLiteral("The settings block does not end within the first 16777216 bytes "
                                              "(16 MB) of the file, which is all of it that Tessaly reads.");

class SettingsBlockLimit : public BatchFolderTest {
protected:
    // The messages File > Open, or a launch handing the file over, shows
    // for it, as Message|Explanation.
    QStringList Open(const QString& path, bool launch = false)
    {
        auto shown = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride use(shown);
        if (launch) {
            app.OpenDocuments({path});
        } else {
            app.Event_DocumentOpened(path);
        }
        QStringList messages;
        for (const auto& message : shown->Messages()) messages << message.Message + u'|' + message.Explanation;
        return messages;
    }
    App app;
};

} // namespace

TEST_F(SettingsBlockLimit, TheLimitIsSixteenMebibytesForEveryReader)
{
    EXPECT_EQ(SettingsBlock::MaximumScanBytes, kLimit);
    EXPECT_EQ(App::MaximumScanBytes, kLimit);
}

// Save As writes a block ending just under and at the limit, and File > Open
// and the tool read it whole from a file larger than the limit; one byte more
// is refused, in words naming the byte where the settings would end, before
// anything is written. The check before writing says the same.
TEST_F(SettingsBlockLimit, SaveAsWritesUpToTheLimitAndEveryReaderTakesIt)
{
    // The document's head with a short note, measured by hand in the file.
    const QString probe = dir.filePath(QStringLiteral("probe.eps"));
    qsizetype shortHead = -1;
    {
        auto dialogs = std::make_shared<BarcodeOutput::ScriptedOutputDialogs>();
        BarcodeOutput::OutputDialogsOverride use(dialogs);
        dialogs->AnswerFile(probe);
        ASSERT_TRUE(BarcodeOutput::SaveEPS(NotedLayer(10), QStringLiteral("probe"), QString()));
        shortHead = BlockEnd(Read(probe));
        ASSERT_GT(shortHead, 0);
        QFile::remove(probe);
    }
    for (const qsizetype head : {kLimit - 3, kLimit - 2, kLimit - 1, kLimit, kLimit + 1}) {
        SCOPED_TRACE(head);
        // Each character of the note is one byte of the block.
        const auto layer = NotedLayer(10 + head - shortHead);
        const auto fault = BarcodeOutput::SettingsFault(layer);
        if (head > kLimit) {
            EXPECT_EQ(fault, kWriterRefusal.arg(head));
        } else {
            EXPECT_EQ(fault, std::nullopt) << fault->toStdString();
        }
        const QString target = dir.filePath(QStringLiteral("label.eps"));
        Write(target, "old contents");
        auto dialogs = std::make_shared<BarcodeOutput::ScriptedOutputDialogs>();
        BarcodeOutput::OutputDialogsOverride use(dialogs);
        dialogs->AnswerFile(target);
        if (head > kLimit) {
            try {
                BarcodeOutput::SaveEPS(layer, QStringLiteral("label"), QString());
                ADD_FAILURE() << "written";
            } catch (const Platform::IOException& refused) {
                EXPECT_EQ(refused.Message(), kWriterRefusal.arg(head));
            }
            EXPECT_EQ(Read(target), "old contents");
            EXPECT_EQ(Files(), QStringList{QStringLiteral("label.eps")});
            continue;
        }
        ASSERT_TRUE(BarcodeOutput::SaveEPS(layer, QStringLiteral("label"), QString()));
        const QByteArray written = Read(target);
        ASSERT_EQ(BlockEnd(written), head);
        EXPECT_GT(written.size(), kLimit) << "the page follows the block";
        // File > Open reads the block whole: every line as saved.
        const QByteArray saved = layer->SavedSettings()->ToString();
        EXPECT_TRUE(App::ReadSettingsBlock(target) == saved.mid(saved.indexOf('\n') + 1));
        // The tool reads it too, past the note to the value.
        const ToolReading reading = ToolReads(target, dir.path());
        EXPECT_EQ(reading.exitCode, 0) << reading.error.toStdString();
        EXPECT_EQ(reading.decoded, QStringLiteral("ABC"));
        QFile::remove(target);
    }
}

// A file whose block ends one byte past the limit (as no writer here makes
// it) is refused by File > Open and by the tool, naming the limit, and not
// called foreign; the same file a byte shorter opens.
TEST_F(SettingsBlockLimit, EveryReaderRefusesABlockPastTheLimitInTrueWords)
{
    const QByteArray start = "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n\n%SETTINGS\n% Symbology: Code 128\n% Note: ";
    const QByteArray end = "\n% Value: ABC\n\n0 0 moveto\n";
    for (const qsizetype head : {kLimit, kLimit + 1}) {
        SCOPED_TRACE(head);
        // The head is the start, the note, and the end up to its blank line.
        const qsizetype note = head - start.size() - (end.indexOf("\n\n") + 2);
        const QByteArray document = start + QByteArray(note, 'n') + end;
        ASSERT_EQ(BlockEnd(document), head);
        const QString path = dir.filePath(QStringLiteral("elsewhere.eps"));
        Write(path, document);
        const ToolReading reading = ToolReads(path, dir.path());
        if (head > kLimit) {
            for (const bool launch : {false, true}) {
                EXPECT_EQ(Open(path, launch), QStringList{QStringLiteral("Unable to open EPS file.|") + kReaderRefusal})
                    << launch;
            }
            EXPECT_EQ(reading.exitCode, 2);
            EXPECT_EQ(reading.error, QStringLiteral("tessaly-render: ") + kReaderRefusal);
        } else {
            EXPECT_TRUE(App::ReadSettingsBlock(path).endsWith("\n% Value: ABC\n"));
            EXPECT_EQ(reading.exitCode, 0) << reading.error.toStdString();
            EXPECT_EQ(reading.decoded, QStringLiteral("ABC"));
        }
    }
}

// The batch refuses an entry whose merged text would take the block past the
// limit, in words naming it, before drawing the page, and writes nothing for
// it; the entry beside it with a short cell is written and opens.
TEST_F(SettingsBlockLimit, TheBatchRefusesAMergedTextPastTheLimitAndWritesItsNeighbour)
{
    auto symbol = std::make_shared<ZephralCode128>();
    symbol->SetValue(QStringLiteral("ABC"));
    auto layer = std::make_shared<ArtisticLayer>(symbol);
    auto text = std::make_shared<ArtisticTextObject>();
    // A tag repeated so that a cell of the most characters fills it past the limit.
    const qsizetype tags = kLimit / 1000 + 1;
    text->SetText(QStringLiteral("[[P]]").repeated(tags));
    layer->TextObjects().push_back(text);
    using Fields = ArtisticTextObject::MergeFieldList;
    const struct {
        const char* name;
        QString cell;
        bool written;
    } entries[] = {
        {"long", QString(1000, u'x'), false},
        {"short", QStringLiteral("x"), true},
    };
    QString refusal;
    QByteArray neighbour;
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        text->SetMergeFields(std::make_shared<const Fields>(Fields{{QStringLiteral("P"), entry.cell}}));
        BarcodeVantrel::WriteFailure failure;
        const QString path =
            WriteInto(layer, dir.path(), QString::fromLatin1(entry.name), QStringLiteral("EPS"), &failure);
        if (!entry.written) {
            EXPECT_TRUE(path.isEmpty());
            refusal = failure.reason;
            EXPECT_FALSE(failure.endsRun);
            EXPECT_TRUE(Files().isEmpty()) << Files().join(u' ').toStdString();
            continue;
        }
        ASSERT_FALSE(path.isEmpty()) << failure.reason.toStdString();
        EXPECT_TRUE(App::ReadSettingsBlock(path).contains("% Text Object Text: " + QByteArray(tags, 'x') + '\n'));
        neighbour = Read(path);
    }
    // Refused before the page is measured: the settings would end at the
    // earliest after the header lines at their shortest, the block that of
    // the neighbour with 999 more characters, a byte each, in each tag.
    const qsizetype neighbourEnd = EndAfterShortestHeader(neighbour);
    ASSERT_GT(neighbourEnd, 0);
    EXPECT_EQ(refusal, kWriterRefusalAtLeast.arg(neighbourEnd + tags * 999));
}

// The tool reads a settings text whose block ends within the limit, and
// refuses to write the EPS file of it whose settings would end past it, in
// the same words, before the text is measured or drawn; the old file stays.
TEST_F(SettingsBlockLimit, TheToolRefusesToWriteWhatItsReadersWouldRefuse)
{
    // A text object of nearly the limit: the settings the tool writes hold
    // more lines than those it read.
    const auto input = [](qsizetype characters) {
        return "%SETTINGS\n% Symbology: Code 128\n% Value: ABC\n% Text Object Text: " + QByteArray(characters, 'x') +
               '\n';
    };
    ASSERT_LE(input(kLimit - 500).size(), kLimit);
    const QString settings = dir.filePath(QStringLiteral("in.txt"));
    const QString out = dir.filePath(QStringLiteral("out.eps"));
    // The EPS file the tool writes of the same text of ten characters.
    Write(settings, input(10));
    ASSERT_EQ(RenderToolRun::Start(RenderToolRun::Tool(), {"--settings", settings, "--out", out}).exitCode, 0);
    const qsizetype shortEnd = EndAfterShortestHeader(Read(out));
    ASSERT_GT(shortEnd, 0);
    Write(settings, input(kLimit - 500));
    Write(out, "old contents");
    const RenderToolRun::ToolRun run =
        RenderToolRun::Start(RenderToolRun::Tool(), {"--settings", settings, "--out", out});
    EXPECT_EQ(run.exitCode, 2) << run.error.toStdString();
    // Refused before the text is measured: the settings would end at the
    // earliest after the header lines at their shortest, the block that of
    // the short text with as many more characters, a byte each.
    EXPECT_EQ(run.error.trimmed(),
              QStringLiteral("tessaly-render: ") + kWriterRefusalAtLeast.arg(shortEnd + kLimit - 500 - 10));
    EXPECT_EQ(Read(out), "old contents");
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("in.txt"), QStringLiteral("out.eps")}));
}

namespace {

class EditorSaveAs : public SettingsBlockLimit {
protected:
    static void SetUpTestSuite() { TestSupport::ReloadApplicationFonts(); }
    void SetUp() override
    {
        SettingsBlockLimit::SetUp();
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
        BarcodeOutput::SetOptionKeyProbe([] { return false; });
        Editors::RegisterBuiltInEditorWindows();
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SettingsBlockLimit::TearDown();
    }
    QTemporaryDir prefsDir;
    EditorTests::TestPreferences prefs{prefsDir.filePath("prefs.json")};
};

} // namespace

// A document opened in its editor and saved again unchanged with Save As: one
// whose block ends at the limit is written as it was opened and opens again;
// a settings text of a few keys whose block ends at the limit, saved with
// the header lines and the keys the editor adds, is refused in words in the
// editor and the old file stays.
TEST_F(EditorSaveAs, ADocumentAtTheLimitIsSavedAgainAndOneThatWouldPassItIsRefused)
{
    const QString path = dir.filePath(QStringLiteral("opened.eps"));
    const QString target = dir.filePath(QStringLiteral("saved.eps"));
    // Opens the file in its editor and saves it with Save As (or another of
    // the editor's writers) over an old file; the messages the editor shows.
    using Writer = std::function<void(SymbologyEditorWindow&)>;
    const Writer saveAs = [](SymbologyEditorWindow& editor) { editor.FileSaveAsEPSAction(); };
    const auto saveAgain = [&](const QByteArray& document, const Writer& write = nullptr) {
        Write(path, document);
        QPointer<Platform::DesktopWindow> window = app.OpenEditor(path);
        auto* editor = dynamic_cast<SymbologyEditorWindow*>(window.data());
        EXPECT_TRUE(editor);
        if (!editor) return QStringList{QStringLiteral("no editor")};
        QCoreApplication::processEvents();
        Write(target, "old contents");
        auto dialogs = std::make_shared<BarcodeOutput::ScriptedOutputDialogs>();
        BarcodeOutput::OutputDialogsOverride use(dialogs);
        dialogs->AnswerFile(target);
        auto shown = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride messages(shown);
        (write ? write : saveAs)(*editor);
        // What Save As said; closing may say more (a document too large to
        // keep as the editor's defaults).
        QStringList texts;
        for (const auto& message : shown->Messages()) texts << message.Message;
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return texts;
    };
    // What the editor saves of a short document: every key it writes.
    const QByteArray note = "% Note: nnnnnnnnnn\n";
    ASSERT_TRUE(saveAgain("%SETTINGS\n% Symbology: Code 128\n" + note + "% Value: ABC\n").isEmpty());
    const QByteArray first = Read(target);
    const qsizetype firstEnd = BlockEnd(first);
    ASSERT_GT(firstEnd, 0);
    ASSERT_EQ(first.count(note), 1);

    // That document with its note grown so that its block ends at the limit.
    QByteArray atLimit = first;
    atLimit.replace(note, "% Note: " + QByteArray(10 + kLimit - firstEnd, 'n') + '\n');
    ASSERT_EQ(BlockEnd(atLimit), kLimit);
    EXPECT_TRUE(saveAgain(atLimit).isEmpty());
    const QByteArray saved = Read(target);
    EXPECT_EQ(BlockEnd(saved), kLimit);
    EXPECT_TRUE(App::ReadSettingsBlock(target) == App::ReadSettingsBlock(path));
    const ToolReading reading = ToolReads(target, dir.path());
    EXPECT_EQ(reading.exitCode, 0) << reading.error.toStdString();
    EXPECT_EQ(reading.decoded, QStringLiteral("ABC"));

    // A settings text of a few keys whose block ends at the limit opens;
    // saved, it gains the header lines and the keys the editor writes, and
    // would end past the limit. Its block is the first one saved, the note
    // grown by as many bytes.
    const QByteArray opening = "%SETTINGS\n% Symbology: Code 128\n% Note: ";
    const QByteArray closing = "\n% Value: ABC\n\n";
    const qsizetype grown = kLimit - opening.size() - closing.size();
    const QByteArray few = opening + QByteArray(grown, 'n') + closing;
    ASSERT_EQ(BlockEnd('\n' + few) - 1, kLimit);
    const qsizetype shortestEnd = EndAfterShortestHeader(first) + grown - 10;
    ASSERT_GT(shortestEnd, kLimit);
    // Save As, the toolbar's Export and its EPS drag each refuse it in the same words.
    const Writer exportEPS = [](SymbologyEditorWindow& editor) {
        ASSERT_TRUE(editor.Toolbar()->ChooseMenuItem(QStringLiteral("ExportButton"), QStringLiteral("EPS")));
    };
    const Writer drag = [](SymbologyEditorWindow& editor) {
        EditorToolbarDragPipView* view = editor.Toolbar()->MacDragView();
        ASSERT_NE(view, nullptr);
        const QPoint start(10, 10);
        const QPoint far(QApplication::startDragDistance() * 2 + 2, 0);
        for (const auto& [type, at, buttons] : {std::tuple{QEvent::MouseButtonPress, start, Qt::LeftButton},
                                                std::tuple{QEvent::MouseMove, start + far, Qt::LeftButton},
                                                std::tuple{QEvent::MouseButtonRelease, start + far, Qt::NoButton}}) {
            QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        }
    };
    for (const auto& [way, write] :
         {std::pair{"Save As", saveAs}, std::pair{"Export", exportEPS}, std::pair{"drag", drag}}) {
        SCOPED_TRACE(way);
        const QStringList refused = saveAgain(few, write);
        ASSERT_EQ(refused.size(), 1);
        // Refused before the artwork is measured: the settings would end at
        // the earliest after the header lines at their shortest, the block
        // the first one saved, the note grown.
        EXPECT_EQ(refused[0], QStringLiteral("Cannot save file\n\n") + kWriterRefusalAtLeast.arg(shortestEnd));
        EXPECT_EQ(Read(target), "old contents");
    }
}
