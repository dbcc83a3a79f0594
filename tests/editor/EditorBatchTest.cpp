/*
 * Runs batches through a real editor window, with a scripted worker in place of the batch
 * generator, and checks the pictures written, the messages shown and the state the editor is left
 * in. The fixture's factory builds a worker from folder, entries and log, so a test fills these
 * first, then calls Open and RunToEnd and reads the outcome from the log and the scripted dialogs.
 * The worker has a thread of its own but is answered on the main thread, which must process events
 * for a batch to advance. The last cases call the check of printed cells directly, with no window.
 */
#include "EditorTestSupport.h"

#include "editor/menus/MainMenuBar.h"
#include "engine/ArtisticLayer.h"
#include "engine/ArtisticTextObject.h"
#include "platform/Errors.h"
#include "platform/Timer.h"
#include "platform/forms/Dialogs.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace EditorTests;

namespace {

// Keeps track of one editor at a time. A test that opens several has to close each before the
// next, since TearDown knows only the last.
class EditorBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
        // The lambda reads folder, entries and log when a worker is made, not here, so a test may
        // change them between two editors.
        EditorBatch::SetWorkerFactory([this] { return std::make_unique<ScriptedWorker>(folder, entries, log); });
    }
    void TearDown() override
    {
        // The factory captures this fixture, so it has to be gone before the fixture is.
        EditorBatch::SetWorkerFactory(nullptr);
        if (editor) editor->close();
        // Carries out pending deferred deletions now, while the fixture's preferences and dialogs
        // still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The default flags give an editor that runs batches; with 1 it starts none. The text holds a
    // tag, so a test can see merge fields being applied and taken off again.
    void Open(std::uint64_t flags = 3)
    {
        editor = Platform::DesktopWindow::Create<Code39Editor>(flags);
        auto text = std::make_shared<ArtisticTextObject>();
        text->SetText("Item [[Code]]");
        editor->GetFinishing()->TextObjects().push_back(text);
        editor->Show();
    }
    void RunToEnd()
    {
        editor->VantrelStart();
        // qWaitFor processes events while it waits, which lets the main thread answer the worker's
        // queued steps; a plain blocking wait would leave the worker without an answer. Running
        // out of the 20 seconds fails the test but returns only from RunToEnd, so the test body
        // goes on.
        ASSERT_TRUE(QTest::qWaitFor([this] { return log->threadEnded.load(); }, 20000));
        // The flag is raised on the worker's thread, so events for this thread may still be due
        // when the wait ends.
        QCoreApplication::processEvents();
    }
    const ArtisticTextObject& Text() const { return *editor->GetFinishing()->TextObjects().front(); }

    QTemporaryDir prefsDir;
    TestPreferences prefs{prefsDir.filePath("prefs.json")};
    Platform::ManualTimerClock clock;
    std::shared_ptr<Platform::ScriptedDialogs> dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride dialogsInUse{dialogs};
    QTemporaryDir dir;
    // Initialised from dir, so it has to be declared after it.
    QString folder = dir.path();
    std::vector<EditorBatch::Entry> entries;
    std::shared_ptr<BatchLog> log = std::make_shared<BatchLog>();
    QPointer<Code39Editor> editor;
};

TEST_F(EditorBatchTest, EachEntryWritesItsValueAndMergeFieldsThenTheEditorsValueReturns)
{
    // The first entry has a field for the tag and the second has none, so the second also shows
    // that A17 does not carry over from the entry before.
    entries = {{"ABC123", "", {{"Code", "A17"}}}, {"XYZ9", "", {}}};
    Open();
    RunToEnd();
    EXPECT_EQ(log->results, (std::vector<bool>{true, true}));
    EXPECT_EQ(log->valuesWhileWriting, (std::vector<QString>{"ABC123", "XYZ9"}));
    EXPECT_EQ(log->textsWhileWriting, (std::vector<QString>{"Item A17", "Item [[Code]]"}))
        << "an entry without extra columns leaves the stored text";
    // Decoding the picture shows that its bars, and not only its file name, carry the entry's
    // value.
    for (const char* value : {"ABC123", "XYZ9"}) {
        const QImage picture(QDir(folder).filePath(QString::fromLatin1(value) + ".png"));
        ASSERT_FALSE(picture.isNull()) << value;
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(picture, 20)).text, value);
    }
    // The editor set this value on opening; the batch has since put ABC123 and XYZ9 into the same
    // encoder.
    EXPECT_EQ(editor->code39->Value(), "TESSALY39");
    EXPECT_EQ(Text().MergeFields(), nullptr);
    EXPECT_EQ(Text().Text(), "Item [[Code]]");
    EXPECT_TRUE(dialogs->Messages().empty());
}

TEST_F(EditorBatchTest, AFailedWriteStopsTheBatchWithItsMessageAndRestoresTheEditor)
{
    // This folder is not created, so SavePNG fails, WriteFile throws and the request is answered
    // with false, which ends the worker's loop after the first of two entries.
    folder = dir.filePath("no such folder");
    entries = {{"ABC", "", {{"Code", "A17"}}}, {"DEF", "", {}}};
    Open();
    RunToEnd();
    EXPECT_EQ(log->results, std::vector<bool>{false});
    EXPECT_EQ(log->stepsPosted.load(), 1) << "no later entry is requested";
    ASSERT_FALSE(dialogs->Messages().empty());
    EXPECT_EQ(dialogs->Messages().back().Message,
              "Barcode Vantrel\n\nAn error occurred while generating value \"ABC\".");
    EXPECT_EQ(editor->code39->Value(), "TESSALY39");
    // The failed entry had a field for the text, so null here shows that the fields come off after
    // a failure too.
    EXPECT_EQ(Text().MergeFields(), nullptr);
}

// The value quoted in the message shows no character that would turn the
// message around, break its line or hide, and a long one is shortened; a
// plain value is quoted as it is, and draws where the folder is there.
TEST_F(EditorBatchTest, AFailedValueIsQuotedWithoutItsControls)
{
    const QString lead = QStringLiteral("Barcode Vantrel\n\nAn error occurred while generating value ");
    const struct {
        const char* what;
        QString value;
        // The expected quoting: most of the listed characters become a question mark, the line
        // separator U+2028 a space. The value of 100,001 characters keeps its first 28 and last 29
        // around three dots, 60 in all.
        const char* quoted;
        const char* reason = ""; // the encoder's, after the quoted value
    } cases[] = {
        {"controls", QStringLiteral("AB\u202EC\u2066D\u009B1m\u2028E"), "\"AB?C?D?1m E\""},
        {"right-to-left override", QStringLiteral("AB\u202ECD"), "\"AB?CD\""},
        {"left-to-right mark", QStringLiteral("AB\u200ECD"), "\"AB?CD\""},
        {"right-to-left mark", QStringLiteral("AB\u200FCD"), "\"AB?CD\""},
        {"Arabic letter mark", QStringLiteral("AB\u061CCD"), "\"AB?CD\""},
        {"zero-width no-break space", QStringLiteral("AB\uFEFFCD"), "\"AB?CD\""},
        {"zero-width space", QStringLiteral("AB\u200BCD"), "\"AB?CD\""},
        {"word joiner", QStringLiteral("AB\u2060CD"), "\"AB?CD\""},
        {"Mongolian vowel separator", QStringLiteral("AB\u180ECD"), "\"AB?CD\""},
        {"C1 control (CSI)", QStringLiteral("AB\u009B31mCD"), "\"AB?31mCD\""},
        {"100,001 characters", QStringLiteral("0123456789").repeated(10000) + QLatin1Char('0'),
         "\"0123456789012345678901234567...23456789012345678901234567890\"",
         "\n\nA Code 39 value holds at most 256 characters; this one has 100001."},
        {"plain value", QStringLiteral("ABC123"), "\"ABC123\""},
    };
    const QString missing = dir.filePath("no such folder");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // RunToEnd waits for threadEnded, which stays true once a run has set it. With the log of
        // the case before, it could return before the new batch had done anything.
        log = std::make_shared<BatchLog>();
        // The scripted dialogs keep the messages of earlier cases, so a case is judged by the one
        // message it adds.
        const std::size_t before = dialogs->Messages().size();
        // With the folder missing even the plain value fails, and so its unchanged quoting can be
        // seen.
        folder = missing;
        entries = {{c.value, "", {}}};
        Open();
        RunToEnd();
        ASSERT_EQ(dialogs->Messages().size(), before + 1);
        const QString message = dialogs->Messages().back().Message;
        EXPECT_EQ(message, lead + QString::fromUtf8(c.quoted) + "." + QString::fromUtf8(c.reason))
            << message.left(300).toStdString();
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The plain value draws once its folder is there.
    log = std::make_shared<BatchLog>();
    const std::size_t before = dialogs->Messages().size();
    folder = dir.path();
    entries = {{QStringLiteral("ABC123"), "", {}}};
    Open();
    RunToEnd();
    EXPECT_EQ(dialogs->Messages().size(), before);
    const QImage picture(QDir(folder).filePath(QStringLiteral("ABC123.png")));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(picture, 20)).text, QStringLiteral("ABC123"));
}

TEST_F(EditorBatchTest, ARequestWithoutEntryFails)
{
    Open();
    // Calls the request directly, without a worker. The name x is passed but does not appear in
    // the message, which without an entry speaks only of a value.
    EXPECT_FALSE(editor->VantrelBarcodeRequested(folder, "x", "PNG", nullptr));
    ASSERT_EQ(dialogs->Messages().size(), 1u);
    EXPECT_EQ(dialogs->Messages()[0].Message, "Barcode Vantrel\n\nAn error occurred while generating a value.");
}

TEST_F(EditorBatchTest, AnEditorWithoutBatchSupportStartsNoBatch)
{
    entries = {{"ABC", "", {}}};
    Open(1);
    editor->VantrelStart();
    // The factory is still in place, so a count of zero is the editor's doing and not due to a
    // lack of workers.
    EXPECT_EQ(log->goes, 0);
    EXPECT_TRUE(editor->VantrelBarcodeRequested(folder, "ABC", "PNG", &entries[0])) << "answered, with no file";
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(EditorBatchTest, ClosingOrDeletingAnEditorWhileItsBatchRunsIsSafe)
{
    for (const bool deleteOutright : {false, true}) {
        log = std::make_shared<BatchLog>();
        entries = {{"ABC", "", {}}, {"DEF", "", {}}, {"GHI", "", {}}};
        Open();
        editor->VantrelStart();
        // The worker has asked for its first file and waits for the answer.
        while (log->stepsPosted.load() < 1) {
            // Yields without processing events, so the posted step stays in the queue unanswered.
            // Waiting with qWaitFor would answer it and let the batch go on.
            QThread::yieldCurrentThread();
        }
        if (deleteOutright) {
            delete editor.data();
        } else {
            editor->close();
        }
        // Read straight after the close or the delete, so both have to stop the thread and wait
        // for its end before they return.
        EXPECT_TRUE(log->threadEnded.load());
        EXPECT_FALSE(log->destroyedWhileRunning) << "the window stops its worker before letting it go";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A step that outlived the window would run here and add to results. Its context object
        // belongs to the worker, and Qt discards calls queued for a destroyed object.
        QCoreApplication::processEvents();
        EXPECT_FALSE(editor);
        EXPECT_TRUE(log->results.empty()) << "no request reaches the closed window";
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    }
}

} // namespace

// Only the cells a text object puts in are judged, each as the text fills
// it: a tag matched ignoring case, the first field of a name, a cell no text
// names left alone; the refusal names the cell's column.
TEST(EditorBatchPrintedCells, OnlyTheCellsATextPutsInAreJudged)
{
    using Fields = ArtisticTextObject::MergeFieldList;
    const QString keeps = ", which a text object does not keep: it takes the characters from space to tilde.";
    struct Case {
        const char* what;
        QString text;
        Fields fields;
        // An accented letter is named by itself, a tab by its code: for L, tab, XL the quoted cell
        // shows a space and the text then names U+0009.
        QString refusal; // empty: taken
    };
    const Case cases[] = {
        {"a printable cell", "Lot [[Lot]]", {{"Lot", "A-1"}}, {}},
        {"an accent",
         "Lot [[Lot]]",
         {{"Lot", "Caf\u00E9"}},
         "The \"Lot\" cell: \"Caf\u00E9\" holds \"\u00E9\"" + keeps},
        {"a tag of other letter case",
         "Lot [[lot]]",
         {{"Lot", "Caf\u00E9"}},
         "The \"Lot\" cell: \"Caf\u00E9\" holds \"\u00E9\"" + keeps},
        {"a cell no text names", "Lot [[Lot]]", {{"Note", "Caf\u00E9"}, {"Lot", "A-1"}}, {}},
        {"the first field of a name", "Lot [[Lot]]", {{"Lot", "A-1"}, {"lot", "Caf\u00E9"}}, {}},
        {"a text without tags", "Lot", {{"Lot", "Caf\u00E9"}}, {}},
        {"a tab",
         "[[Lot]] and [[Size]]",
         {{"Lot", "A-1"}, {"Size", "L\tXL"}},
         "The \"Size\" cell: \"L XL\" holds U+0009" + keeps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArtisticLayer layer(nullptr);
        auto text = std::make_shared<ArtisticTextObject>();
        text->SetText(c.text);
        layer.TextObjects().push_back(text);
        const EditorBatch::Entry entry{"CODE-39", {}, c.fields, 2};
        if (c.refusal.isEmpty()) {
            EXPECT_NO_THROW(EditorBatch::RequirePrintedCells(layer, entry));
            continue;
        }
        try {
            EditorBatch::RequirePrintedCells(layer, entry);
            // Reached only when nothing was thrown. An exception of another type passes the
            // handler below and is reported by GoogleTest as a failure.
            ADD_FAILURE() << "taken";
        } catch (const Platform::InvalidArgumentException& refused) {
            EXPECT_EQ(refused.Message().toStdString(), c.refusal.toStdString());
        }
    }
}
