// Batches run by the EAN-13 editor as the toolbar's batch button runs them.
#include "BatchTestSupport.h"
#include "support/TestSupport.h"

#include "batch/BarcodeVantrelWindow.h"
#include "batch/Vantrel.h"
#include "catalogue/RenderToolRun.h"
#include "catalogue/forms/OpenEditor.h"
#include "controls/ProgressWindow.h"
#include "editor/EditorTestSupport.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/panel/EditorDocument.h"
#include "editor/panel/EditorRecord.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "editors/twod/BarcodePDF417Win.h"
#include "engine/ArtisticTextObject.h"
#include "output/BarcodeOutput.h"
#include "platform/DesktopApplications.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/Picture.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"
#include "support/ReferenceValues.h"
#include "symbologies/twod/ZephralPDF417.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace BarcodeVantrel;
using namespace BatchTests;

namespace {

class EditorRunTest : public BatchFolderTest {
protected:
    // The faces registered, so the pictures compared hold the texts drawn.
    static void SetUpTestSuite() { TestSupport::LoadApplicationFonts(); }
    // The prompt and the opener set here are global hooks that capture this fixture, so TearDown
    // has to take both away again before the fixture is destroyed.
    void SetUp() override
    {
        BatchFolderTest::SetUp();
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
        BarcodeOutput::SetOptionKeyProbe([] { return false; });
        InstallWorkerFactory();
        // Stands in for the value window: it builds the list from rows at the moment the run asks,
        // so a test may fill rows up to the call of VantrelStart. It also records what the editor
        // told it, the title and whether an add-on is taken, for the tests to check.
        SetValuePrompt([this](const QString& name, bool addOn, bool, Platform::DesktopWindow*,
                              const ListAccepted& accept, const RowCheck&, const EditorBatch::CheckDigitRule&,
                              const EditorBatch::Worker::DocumentCheck&) {
            ++prompts;
            title = name;
            takesAddOn = addOn;
            ValueList result;
            for (const auto& row : rows) {
                // Each row needs at least two entries, the value and its add-on, which may be an
                // empty string. A third entry, where present, becomes the merge field "Lot".
                auto value = std::make_shared<VantrelValue>(row[0], row[1]);
                if (row.size() > 2) value->SetMergeField("Lot", row[2]);
                value->SetLine(std::int64_t(result.values.size()) + 1);
                result.values.push_back(value);
            }
            // With this scheme the value 590123412345 with add-on 12 is written as
            // 590123412345-12.png, while a row without an add-on drops the hyphen too and gives
            // 400638133393.png.
            result.namingScheme = "[barcode]-[add on]";
            result.outputFormat = format;
            // An empty list answers false without calling accept, as a prompt that was cancelled
            // would. Otherwise the answer is that of accept, so a cancelled or refused run is
            // passed on.
            return !result.values.empty() && accept(result);
        });
        // Called when the run opens its output folder. The path is recorded before the loop is
        // told to quit, and ended is null when nobody waits, so an opening outside RunBatch's wait
        // is still kept in opened.
        Platform::DesktopApplications::SetDefaultOpener([this](const QString& path) {
            opened.push_back(path);
            if (ended) ended->quit();
            return true;
        });
    }
    // The editor goes first, while the worker factory, the prompt and the opener it may still use
    // are in place; the hooks are cleared after it.
    void TearDown() override
    {
        if (editor) editor->close();
        // Deferred deletions are delivered here by name because processEvents does not deliver
        // them outside the event loop they belong to. Without this the closed editor would outlive
        // the test, and the QPointer to it would not turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EditorBatch::SetWorkerFactory(nullptr);
        SetValuePrompt(nullptr);
        Platform::DesktopApplications::SetDefaultOpener(nullptr);
        BatchFolderTest::TearDown();
    }
    // The fixture keeps hold of one editor at a time. A test that opens several closes each before
    // the next call, or the earlier one would no longer be closed by TearDown.
    BarcodeEAN13Win* Open()
    {
        editor = Platform::DesktopWindow::Create<BarcodeEAN13Win>(nullptr, false);
        editor->Show();
        return editor;
    }
    // Writes each value file into the test's folder and answers the file
    // choosers with them in turn, then the folder chooser with out.
    void AnswerImports(const std::vector<std::pair<QString, QByteArray>>& files, const QString& out)
    {
        // The answers are queued in the order the choosers will appear, one for each import and
        // then the folder. An ASSERT that fails in here leaves this helper but not the test that
        // called it, and the folder's answer is then not queued.
        for (const auto& [name, bytes] : files) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            file.close();
            dialogs->AnswerFile(file.fileName());
        }
        dialogs->AnswerFile(out);
    }
    // Presses the batch button and waits until the folder is opened at the run's end.
    void RunBatch()
    {
        QEventLoop loop;
        ended = &loop;
        // The loop is the timer's context object, so a run that ends early takes the pending timer
        // with it when the loop is destroyed. After 60 seconds the wait ends without a failure of
        // its own; the checks that follow in the test show what is missing.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        editor->VantrelStart();
        // The folder may already have been opened inside VantrelStart, and a quit sent to a loop
        // that is not yet running is lost, so exec is entered only while nothing is recorded. For
        // the same reason a test that runs several batches must clear opened before each one, or
        // this would not wait for the later runs.
        if (opened.empty()) loop.exec();
        // The loop is local to this method; a later call of the opener must not reach it through
        // this pointer.
        ended = nullptr;
    }

    // Declared before prefs, whose initialiser takes its path from this folder: members are built
    // in the order they are declared and destroyed in reverse, so the folder also outlasts the
    // preferences.
    QTemporaryDir prefsDir;
    EditorTests::TestPreferences prefs{prefsDir.filePath("prefs.json")};
    // Turns null when the editor is deleted. Several tests use that both as the condition of their
    // wait and as the proof that closing took effect.
    QPointer<BarcodeEAN13Win> editor;
    // One entry per row: value, add-on, and optionally the text of the merge field "Lot".
    std::vector<QStringList> rows;
    QString format = "PNG";
    int prompts = 0;
    QString title;
    bool takesAddOn = false;
    std::vector<QString> opened;
    // Set while RunBatch or a test's own loop waits for the folder to be opened, and null
    // otherwise.
    QEventLoop* ended = nullptr;
};

TEST_F(EditorRunTest, ThreeValuesGiveThreeFilesThatDecodeToThem)
{
    rows = {{"590123412345", "12"}, {"400638133393", ""}, {"978020137962", "12345"}};
    Open();
    // A value that none of the rows holds, so the check at the end can tell whether the run put
    // the editor's own value back or left the last row's in place.
    editor->Encoder()->SetValue("0000000000000");
    dialogs->AnswerFile(dir.path());
    RunBatch();
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(title, "EAN-13");
    EXPECT_TRUE(takesAddOn);
    // Named from the values as typed; encoded with the check digit and the 2- or 5-digit add-on.
    EXPECT_EQ(Files(), (QStringList{"400638133393.png", "590123412345-12.png", "978020137962-12345.png"}));
    const QDir folder(dir.path());
    // The file name carries the 12 digits as typed, while the symbol holds 13. For 590123412345
    // the odd places add up to 17 and the even ones to 22, 17 + 3 x 22 = 83, so the check digit is
    // 7 and the file decodes to 5901234123457 followed by a space and the add-on.
    EXPECT_EQ(DecodeFile(folder.filePath("590123412345-12.png")), TestSupport::WithCheck("590123412345") + " 12");
    EXPECT_EQ(DecodeFile(folder.filePath("400638133393.png")), TestSupport::WithCheck("400638133393"));
    EXPECT_EQ(DecodeFile(folder.filePath("978020137962-12345.png")), TestSupport::WithCheck("978020137962") + " 12345");
    ASSERT_EQ(dialogs->Messages().size(), 1u);
    EXPECT_EQ(dialogs->Messages()[0].Message, "Barcode Vantrel\n\nAll barcodes have been generated.");
    EXPECT_EQ(editor->Encoder()->Value(), "0000000000000") << "the editor's own value is back";
}

TEST_F(EditorRunTest, EachFormatOfTheEditorDecodes)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    for (const char* fileFormat : {"EPS", "TIFF", "BMP", "PDF"}) {
        SCOPED_TRACE(fileFormat);
        format = fileFormat;
        rows = {{"590123412345", ""}, {"400638133393", ""}};
        // Left over from the format before, an entry here would make RunBatch return without
        // waiting for this run.
        opened.clear();
        // New dialogs for each format, so no answer or message is carried over from the last one.
        // The override lasts for one turn of the loop.
        dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(dialogs);
        QTemporaryDir out;
        dialogs->AnswerFile(out.path());
        Open();
        RunBatch();
        // The first three letters in lower case give the file's extension: "TIFF" becomes "tif",
        // and "EPS" becomes "eps".
        const QString extension = QString(fileFormat).left(3).toLower();
        const QDir folder(out.path());
        EXPECT_EQ(DecodeFile(folder.filePath("590123412345." + extension)), TestSupport::WithCheck("590123412345"));
        EXPECT_EQ(DecodeFile(folder.filePath("400638133393." + extension)), TestSupport::WithCheck("400638133393"));
        // Closed and deleted within the turn, since the next Open replaces the pointer by which
        // TearDown would find this editor.
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(EditorRunTest, MergeFieldsReachTheTextAndLeaveItAfterwards)
{
    // The third entry is the merge value. The second row's value is itself the tag "[[Lot]]",
    // which would show up as a changed picture if the filled text were scanned for tags a second
    // time.
    rows = {{"590123412345", "", "A-1"}, {"400638133393", "", "[[Lot]]"}};
    Open();
    auto text = std::make_shared<ArtisticTextObject>();
    // The tag is in lower case and the field is named "Lot", so the pictures compared below also
    // show that the two are matched whatever their case.
    text->SetText("Lot [[lot]]");
    editor->GetFinishing()->TextObjects().push_back(text);
    dialogs->AnswerFile(dir.path());
    RunBatch();
    EXPECT_EQ(text->Text(), "Lot [[lot]]") << "the fields are taken back";
    EXPECT_FALSE(text->MergeFields());
    // Each file is the artwork drawn with the row's text typed in; a value
    // holding a tag is put in as it is, not filled again.
    const std::pair<const char*, const char*> expected[] = {{"590123412345", "Lot A-1"},
                                                            {"400638133393", "Lot [[Lot]]"}};
    const QString kept = editor->Encoder()->Value();
    for (const auto& [value, typed] : expected) {
        text->SetText(typed);
        editor->Encoder()->SetValue(TestSupport::WithCheck(value));
        // Both pictures are brought to the same pixel format before they are compared, because
        // QImage does not count images of differing formats as equal, and a picture read from a
        // PNG file need not have the format of the one drawn in memory.
        const QImage drawn = editor->GetFinishing()->GeneratePicture()->Image().convertToFormat(QImage::Format_RGB32);
        const QImage written =
            QImage(QDir(dir.path()).filePath(QString(value) + ".png")).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(written, drawn) << typed;
    }
    text->SetText("Lot other");
    editor->Encoder()->SetValue(kept);
    const QImage other = editor->GetFinishing()->GeneratePicture()->Image().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(QImage(QDir(dir.path()).filePath("590123412345.png")).convertToFormat(QImage::Format_RGB32), other)
        << "the text shows in the picture";
}

TEST_F(EditorRunTest, ClosingTheEditorUnderAMessageBoxOfTheRunIsSafe)
{
    // These dialogs call whileOpen while a message box is up, which lets the test act from inside
    // the box, where the run is still waiting for its answer.
    auto nested = std::make_shared<NestedDialogs>();
    Platform::DialogsOverride inUse(nested);
    rows = {{"590123412345", ""}, {"400638133393", ""}};
    Open();
    QPointer<QWidget> progress;
    nested->AnswerFile(dir.path());
    // The completion message is open: the batch button is pressed once more,
    // then the editor is closed under the box.
    nested->whileOpen = [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowTitle() == "Generating barcodes\u2026") progress = w;
        }
        // The run has not returned from its message box yet, so this press must start nothing; the
        // count of prompts, still 1 at the end, shows it.
        editor->VantrelStart();
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Called directly rather than through RunBatch: the closed editor's run opens no folder, so
    // RunBatch would sit out its whole 60 seconds.
    editor->VantrelStart();
    // The box closes the editor, which ends the worker.
    while (editor) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(prompts, 1) << "no second run from inside the box";
    EXPECT_EQ(nested->Messages().size(), 1u);
    EXPECT_TRUE(opened.empty()) << "the closed editor's run opens nothing";
    // Both files are there because the box under which the editor closes is the completion
    // message, shown after the last row was written.
    EXPECT_EQ(Files().size(), 2u);
    // The pointer may be null by now, if the window was deleted, or point to a hidden window;
    // either one passes.
    EXPECT_FALSE(progress && progress->isVisible());
}

TEST_F(EditorRunTest, ClosingTheEditorMidRunClosesItsProgressWindow)
{
    // The prefix has 8 digits and the counter is padded to 4, which makes the 12 digits that the
    // check digit is added to. The rows are therefore 20 different, valid values, and each would
    // give a file of its own.
    for (int i = 0; i < 20; ++i)
        rows.push_back({TestSupport::WithCheck(QStringLiteral("59012341%1").arg(i, 4, 10, QChar('0'))), ""});
    Open();
    QPointer<QWidget> progress;
    dialogs->AnswerFile(dir.path());
    editor->VantrelStart();
    // The editor closes as soon as the run shows its progress window.
    while (editor && !progress) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowTitle() == "Generating barcodes\u2026" && w->isVisible()) progress = w;
        }
    }
    ASSERT_TRUE(progress);
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor);
    EXPECT_FALSE(progress && progress->isVisible());
    // Twenty files would mean that the run had gone on to its end in spite of the close.
    EXPECT_LT(Files().size(), 20u);
    EXPECT_TRUE(opened.empty());
}

// Ctrl+Q pressed during a run, in its progress window or in the editor that
// window stands over, quits as File > Quit does: the windows close, the run
// stops there, and every file it wrote is whole and decodes to its value.
TEST_F(EditorRunTest, CtrlQDuringARunQuitsAndLeavesEveryFileWhole)
{
    const TestSupport::KeysLetGo keys;
    // Far more rows than the five the test waits for, so the key arrives with most of the run
    // still ahead and a file count below this number shows that the run was cut short.
    constexpr int kRows = 400;
    for (int i = 0; i < kRows; ++i)
        rows.push_back({TestSupport::WithCheck(QStringLiteral("59012342%1").arg(i, 4, 10, QChar('0'))), ""});
    for (const bool inProgress : {true, false}) {
        SCOPED_TRACE(inProgress ? "in the progress window" : "in the editor");
        // Each pass writes into a folder of its own, so the second pass neither counts nor
        // overwrites the first one's files.
        const QString out = dir.filePath(inProgress ? QStringLiteral("p") : QStringLiteral("e"));
        ASSERT_TRUE(QDir().mkpath(out));
        Open();
        dialogs->AnswerFile(out);
        editor->VantrelStart();
        // A few files written, then the key.
        QPointer<ProgressWindow::ProgressWindow> progress;
        const QDeadlineTimer limit(60000);
        // Waits until the progress window reports five rows. Events are handled in slices of up to
        // 10 ms, so the 60 second limit is looked at again even when the window never appears.
        while (editor && !limit.hasExpired() && !(progress && progress->Value() >= 5)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* shown = qobject_cast<ProgressWindow::ProgressWindow*>(w); shown && shown->isVisible())
                    progress = shown;
            }
        }
        ASSERT_TRUE(progress && editor);
        QWidget* target = inProgress ? static_cast<QWidget*>(progress.data()) : editor.data();
        // The key has to go to a window that is active, as it would for a user, so the test waits
        // for the activation before it sends Ctrl+Q.
        target->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(target));
        QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_FALSE(editor) << "the editor closed";
        EXPECT_FALSE(progress && progress->isVisible()) << "the progress window closed";
        EXPECT_TRUE(Platform::DesktopWindow::Windows().empty());
        // Hidden and system entries are listed too, so a partly written file left under a hidden
        // name is found and fails the decoding below.
        const QStringList files = QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        EXPECT_LT(files.size(), kRows) << "the run stopped";
        // Gives anything still queued or running 20 turns of the event loop in which to write; the
        // second listing must then equal the first.
        for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), files)
            << "nothing written after the quit";
        for (const QString& file : files) {
            // The name up to the first dot is the row's value with its check digit. The first row
            // is 590123420000: 11 + 3 x 15 = 56, check digit 4, so 5901234200004.png must decode
            // to 5901234200004. A file cut off in the middle of writing would not.
            EXPECT_EQ(DecodeFile(QDir(out).filePath(file)), file.section(u'.', 0, 0)) << file.toStdString();
        }
        EXPECT_TRUE(opened.empty());
        // Does something only when the quit did not close the editor; it keeps that failure from
        // spilling into the next pass.
        if (editor) editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(EditorRunTest, AListTypedInTheWindowWithAMergeColumnGivesFilesShowingTheMergeValues)
{
    SetValuePrompt(&BarcodeVantrelWindow::PromptForValues);
    Open();
    auto text = std::make_shared<ArtisticTextObject>();
    text->SetText("Lot [[Lot]]");
    editor->GetFinishing()->TextObjects().push_back(text);
    QTemporaryDir out;
    // A file that is nothing but a header: importing it adds the merge column "Lot" to the window
    // and no row, so the rows in the list are the typed ones.
    AnswerImports({{"header.txt", "Barcode Value\tAdd-On Value\tLot\n"}}, out.path());
    const std::vector<std::pair<QString, QString>> typed = {
        {"590123412345", "A-1"}, {"400638133393", "B 2"}, {"978020137962", "C3"}};
    QString windowTitle;
    // The value window is modal and holds VantrelStart until it closes, so the steps taken in it
    // are queued beforehand and run from the window's own event loop.
    QTimer::singleShot(0, editor, [&] {
        BarcodeVantrelWindow* window = BatchTests::ShownVantrelWindow();
        ASSERT_NE(window, nullptr);
        windowTitle = window->Title();
        window->ImportButton()->Press();
        // Each value typed: its cell, Tab over the add-on, then the merge cell.
        for (const auto& [value, lot] : typed) {
            window->NewButton()->Press();
            auto* cell = qobject_cast<QLineEdit*>(window->List()->CellEditor());
            ASSERT_NE(cell, nullptr);
            QTest::keyClicks(cell, value);
            QTest::keyClick(cell, Qt::Key_Tab);
            // The cell editor is asked for again after each Tab, because the one fetched before
            // belongs to the cell just left. Two Tabs lead from the value over the empty add-on to
            // the merge column.
            QTest::keyClick(window->List()->CellEditor(), Qt::Key_Tab);
            auto* merge = qobject_cast<QLineEdit*>(window->List()->CellEditor());
            ASSERT_NE(merge, nullptr);
            QTest::keyClicks(merge, lot);
            QTest::keyClick(merge, Qt::Key_Return);
        }
        // Row 1 of the format menu is PNG, as the names of the files checked below show.
        window->FormatMenu()->SetSelectedRowIndex(1);
        window->GenerateButton()->Press();
    });
    RunBatch();
    EXPECT_EQ(windowTitle, "Barcode Vantrel");
    const QDir folder(out.path());
    EXPECT_EQ(folder.entryList(QDir::Files), (QStringList{"400638133393.png", "590123412345.png", "978020137962.png"}));
    for (const auto& [value, lot] : typed) {
        EXPECT_EQ(DecodeFile(folder.filePath(value + ".png")), TestSupport::WithCheck(value));
        // The picture is the artwork drawn with the merge value typed into the text.
        text->SetText("Lot " + lot);
        // The run has put the editor's own value back, so the row's value is set by hand, check
        // digit included, before the artwork is drawn for comparison.
        editor->Encoder()->SetValue(TestSupport::WithCheck(value));
        const QImage drawn = editor->GetFinishing()->GeneratePicture()->Image().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(QImage(folder.filePath(value + ".png")).convertToFormat(QImage::Format_RGB32), drawn)
            << lot.toStdString();
    }
}

// An exported list with a merge column, imported again into the value window
// after rows already there: its header line is no row, so no barcode is made
// of "Barcode Value" and every row's file decodes to its value.
TEST_F(EditorRunTest, AnExportedHeaderImportedAfterRowsIsNoValueAndTheRowsDecode)
{
    SetValuePrompt(&BarcodeVantrelWindow::PromptForValues);
    Open();
    QTemporaryDir out;
    // The two headers use different words for the first two columns but share "Lot". The second
    // file also ends without a line break, so its last row has to be read all the same.
    AnswerImports({{"first.txt", "SKU\tAdd\tLot\n590123412345\t\tA\n"},
                   {"exported.txt", "Barcode Value\tAdd-On Value\tLot\n400638133393\t\tB"}},
                  out.path());
    QStringList listed;
    QTimer::singleShot(0, editor, [&] {
        BarcodeVantrelWindow* window = BatchTests::ShownVantrelWindow();
        ASSERT_NE(window, nullptr);
        window->ImportButton()->Press();
        window->ImportButton()->Press();
        // Read before Generate, so the check covers what the imports put in the list, apart from
        // what the run makes of it.
        for (std::int64_t r = 0; r < window->List()->RowCount(); ++r) listed << window->List()->CellTextAt(r, 0);
        window->FormatMenu()->SetSelectedRowIndex(1);
        window->GenerateButton()->Press();
    });
    RunBatch();
    EXPECT_EQ(listed, (QStringList{"590123412345", "400638133393"}));
    const QDir folder(out.path());
    EXPECT_EQ(folder.entryList(QDir::Files), (QStringList{"400638133393.png", "590123412345.png"}));
    for (const QString& value : {QStringLiteral("590123412345"), QStringLiteral("400638133393")}) {
        EXPECT_EQ(DecodeFile(folder.filePath(value + ".png")), TestSupport::WithCheck(value));
    }
}

// The folder chooser cancelled: the value window is still there with the rows,
// the format and the naming as the user left them, and Generate goes on from it.
TEST_F(EditorRunTest, ACancelledFolderChooserGoesBackToTheValueWindowAsTheUserLeftIt)
{
    SetValuePrompt(&BarcodeVantrelWindow::PromptForValues);
    Open();
    QTemporaryDir out;
    // The two answers are used in turn: the empty one cancels the chooser after the first press of
    // Generate, the second serves the press after it.
    dialogs->AnswerFile(QString()); // the folder chooser cancelled
    dialogs->AnswerFile(out.path());
    const auto cells = [](const BarcodeVantrelWindow* window) {
        QStringList rows;
        for (std::int64_t r = 0; r < window->List()->RowCount(); ++r)
            rows << window->List()->CellTextAt(r, 0) + '|' + window->List()->CellTextAt(r, 1);
        return rows;
    };
    // Guarded, because a window that wrongly closed on the cancelled chooser could be deleted by
    // the time its state is read; the closure then stops early and the checks fail instead of
    // touching a deleted object.
    QPointer<BarcodeVantrelWindow> window;
    QStringList rowsAfterCancel;
    QString formatAfterCancel;
    QString namingAfterCancel;
    bool openAfterCancel = false;
    std::size_t folderDialogsAfterCancel = 0;
    QTimer::singleShot(0, editor, [&] {
        window = BatchTests::ShownVantrelWindow();
        ASSERT_TRUE(window);
        for (const auto& [value, addOn] : {std::pair<QString, QString>{"590123412345", "12"}, {"400638133393", ""}}) {
            window->NewButton()->Press();
            auto* cell = qobject_cast<QLineEdit*>(window->List()->CellEditor());
            ASSERT_NE(cell, nullptr);
            QTest::keyClicks(cell, value);
            QTest::keyClick(cell, Qt::Key_Tab);
            auto* addOnCell = qobject_cast<QLineEdit*>(window->List()->CellEditor());
            ASSERT_NE(addOnCell, nullptr);
            QTest::keyClicks(addOnCell, addOn);
            QTest::keyClick(addOnCell, Qt::Key_Return);
        }
        // Row 2 is TIFF in the format menu and "[barcode] [add on]" in the naming menu. Neither is
        // the choice the scripted prompt makes, and both are read back by their text after the
        // cancel.
        window->FormatMenu()->SetSelectedRowIndex(2);
        window->NamingSchemeMenu()->SetSelectedRowIndex(2);
        window->GenerateButton()->Press();
        openAfterCancel = window && window->isVisible() && !window->IsClosed();
        folderDialogsAfterCancel = dialogs->FileDialogs().size();
        if (!window) return;
        rowsAfterCancel = cells(window);
        formatAfterCancel = window->FormatMenu()->SelectedRowText();
        namingAfterCancel = window->NamingSchemeMenu()->SelectedRowText();
        window->GenerateButton()->Press();
    });
    RunBatch();
    EXPECT_EQ(prompts, 0) << "the real window was the prompt";
    EXPECT_EQ(folderDialogsAfterCancel, 1u);
    EXPECT_TRUE(openAfterCancel);
    EXPECT_EQ(rowsAfterCancel, (QStringList{"590123412345|12", "400638133393|"}));
    EXPECT_EQ(formatAfterCancel, "TIFF");
    EXPECT_EQ(namingAfterCancel, "[barcode] [add on]");
    EXPECT_EQ(dialogs->FileDialogs().size(), 2u);
    const QDir folder(out.path());
    // The space of the naming scheme falls away with an empty add-on: "590123412345 12.tif", but
    // "400638133393.tif".
    EXPECT_EQ(folder.entryList(QDir::Files), (QStringList{"400638133393.tif", "590123412345 12.tif"}));
    EXPECT_EQ(DecodeFile(folder.filePath("590123412345 12.tif")), TestSupport::WithCheck("590123412345") + " 12");
    EXPECT_FALSE(window && window->isVisible());
}

// A list of 5,000 rows imported into the value window with a wrong check
// digit at line 4,990: Generate names the line, the value and the digit it
// should be, and leaves the window open with that row selected and in view,
// the editor's own value as it was, no folder asked for and nothing written.
// The row corrected in place, Generate goes on to the folder chooser.
TEST_F(EditorRunTest, ARefusedRowKeepsTheListOpenWithTheRowSelected)
{
    SetValuePrompt(&BarcodeVantrelWindow::PromptForValues);
    Open();
    editor->Encoder()->SetValue("4006381333931");
    constexpr int kRows = 5000;
    constexpr int kBad = 4990;
    // 5901234 + five digits, each with its own check digit; line 4,990's last digit one more.
    QStringList values;
    for (int i = 1; i <= kRows; ++i)
        values << TestSupport::WithCheck(QStringLiteral("5901234%1").arg(i, 5, 10, QChar('0')));
    const QString good = values[kBad - 1];
    // Adds one to the check digit and leaves the 12 digits before it alone. The remainder turns a
    // 9 into 0, so the result stays a single digit; here 0 becomes 1.
    const QString bad = good.left(12) + QString::number((good.right(1).toInt() + 1) % 10);
    values[kBad - 1] = bad;
    QTemporaryDir own;
    QFile file(QDir(own.path()).filePath("values.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(values.join('\n').toUtf8());
    file.close();
    dialogs->AnswerFile(file.fileName());
    // Answers are used up in the order they are queued, so these lines follow the course of the
    // test: the refusal first, then the confirmation of the corrected list, and last the folder
    // chooser.
    dialogs->AnswerMessage(Platform::MessageDialogButton::Action); // the refused row's message
    dialogs->AnswerMessage(Platform::MessageDialogButton::Action); // 5,000 values confirmed, once
    dialogs->AnswerFile(QString()); // the folder chooser, once the row is corrected, cancelled
    bool open = false;
    std::vector<std::int64_t> selected;
    bool inView = false;
    std::size_t fileDialogs = 0;
    QStringList rowsLeft;
    QTimer::singleShot(0, editor, [&] {
        auto* window = qobject_cast<BarcodeVantrelWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->ImportButton()->Press();
        window->GenerateButton()->Press();
        open = window->isVisible();
        Platform::DesktopListBox* list = window->List();
        for (std::int64_t r = 0; r < list->RowCount(); ++r) {
            if (list->RowSelectedAt(r)) selected.push_back(r);
            rowsLeft << list->CellTextAt(r);
        }
        // Lets pending layout and scrolling take place before the row's rectangle is compared with
        // the visible part of the list.
        QCoreApplication::processEvents();
        inView = list->viewport()->rect().intersects(list->visualItemRect(list->topLevelItem(kBad - 1)));
        // Counted between the two presses of Generate: one dialog so far means that the refusal
        // came before a folder was asked for.
        fileDialogs = dialogs->FileDialogs().size();
        list->SetCellTextAt(kBad - 1, 0, good);
        window->GenerateButton()->Press();
        // The cancelled folder chooser leaves the window open, and VantrelStart does not return
        // until it is closed.
        window->CancelButton()->Press();
    });
    editor->VantrelStart();
    EXPECT_TRUE(open);
    EXPECT_EQ(selected, std::vector<std::int64_t>{kBad - 1});
    EXPECT_TRUE(inView) << "the selected row is shown";
    EXPECT_EQ(rowsLeft, values) << "every row as imported";
    EXPECT_EQ(fileDialogs, 1u) << "only the import's file was asked for";
    ASSERT_GE(dialogs->Messages().size(), 1u);
    // 590123404990: 5+0+2+4+4+9 = 24 and (9+1+3+0+9+0) x 3 = 66 make 90, check 0.
    EXPECT_EQ(good, "5901234049900");
    EXPECT_EQ(dialogs->Messages()[0].Message.toStdString(),
              "The value \"5901234049901\" at line 4990 cannot be generated.\n\nEAN-13 takes 12 digits, or 13 with "
              "its check digit: \"5901234049901\" ends in 1, but its check digit should be 0.\n\nNo barcode has "
              "been generated. Correct or delete the selected row, then press Generate again.");
    ASSERT_EQ(dialogs->Messages().size(), 2u) << "the corrected list was confirmed, then the folder asked for";
    EXPECT_EQ(dialogs->Messages()[1].Message, "You are about to generate 5000 values.");
    EXPECT_EQ(dialogs->FileDialogs().size(), 2u);
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_EQ(editor->Encoder()->Value(), "4006381333931") << "the editor's own value is back";
}

// A document refused for an entry that no row replaces (a colour) generates
// nothing: Generate and Add Numeric Range refuse in the tool's words, naming
// the entry. Refused for its value alone, the rows stand in for the value.
TEST_F(EditorRunTest, ADocumentRefusedForAnEntryNoRowReplacesGeneratesNothing)
{
    const QByteArray valid = "% Symbology: EAN-13\n% Value: 5901234123457\n% X-Dimension: 0.500 mm\n"
                             "% Human Readable: No\n% Output DPI: 200\n";
    struct Case {
        QByteArray fault;
        bool generates;
    };
    // The three cases are a refused colour, a document without fault, and a wrong check digit. The
    // fault is appended, so in the last case a second Value line follows the valid one;
    // 5901234123457 ends in the right digit, 5901234123458 does not.
    for (const Case& c : {Case{"% Foreground: #12\n", false}, Case{"", true}, Case{"% Value: 5901234123458\n", true}}) {
        SCOPED_TRACE(c.fault.toStdString());
        const QByteArray lines = valid + c.fault;
        // The command line tool renders the same lines, and its error text serves as the expected
        // wording, so the test holds the editor to the tool's words without spelling them out.
        const RenderToolRun::ToolRun tool = RenderToolRun::Render(dir, lines, "png");
        // The tool works in the folder the batch writes to. Its two files are removed so that
        // Files() counts the batch's output alone.
        QFile::remove(dir.filePath("in.txt"));
        QFile::remove(dir.filePath("out.png"));
        ASSERT_EQ(tool.exitCode, c.fault.isEmpty() ? 0 : 2) << tool.error.toStdString();
        // The tool's words are brought into the form the editor shows: without the program's name
        // in front and with a capital first letter.
        QString toolWords = tool.error.trimmed().remove(QStringLiteral("tessaly-render: "));
        if (!toolWords.isEmpty()) toolWords[0] = toolWords[0].toUpper();

        SetValuePrompt(&BarcodeVantrelWindow::PromptForValues);
        Zephral::EditorRequest request;
        request.Settings = BarcodeSettings::FromString("%SETTINGS\n" + lines);
        request.LoadFromPrefs = false;
        editor = dynamic_cast<BarcodeEAN13Win*>(EditorPanel::RecordOf<BarcodeEAN13Win>().make(request));
        ASSERT_TRUE(editor);
        editor->Show();
        if (!c.fault.isEmpty()) {
            // The refused colour, which no control of the panel shows, says what removes it.
            const bool panel = c.fault.startsWith("% Value");
            ASSERT_EQ(editor->ErrorMessage(), panel ? toolWords : toolWords + EditorPanel::EditorDocument::DropHint());
        }
        // The dialogs are shared by the three cases, so the messages already there are skipped
        // when this case's are checked.
        const std::size_t before = dialogs->Messages().size();
        // Queued only where a folder will be asked for; an answer left unused would be taken by
        // the next case.
        if (c.generates) dialogs->AnswerFile(dir.path());
        bool rangeShown = false;
        QTimer::singleShot(0, editor, [&] {
            auto* window = qobject_cast<BarcodeVantrelWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            for (const char* row : {"590123412345", "400638133393", "978020137962"}) window->List()->AddRow(row);
            if (!c.generates) {
                // The range sheet would open modal: a timer sees whether it does.
                QTimer::singleShot(0, window, [&] {
                    // If the sheet opens, Press does not return until it closes, and this timer
                    // fires inside the sheet's loop, notes it and closes it. If it does not open,
                    // the timer fires in the processEvents call after Press, finds the value
                    // window still the modal one and does nothing.
                    if (QApplication::activeModalWidget() != window) {
                        rangeShown = true;
                        QApplication::activeModalWidget()->close();
                    }
                });
                window->AddNumericRangeButton()->Press();
                QCoreApplication::processEvents();
            }
            window->GenerateButton()->Press();
            if (window->isVisible()) window->CancelButton()->Press();
        });
        // The waiting is done here rather than by RunBatch because a refused document opens no
        // folder, and RunBatch would then wait for its full time limit.
        QEventLoop loop;
        ended = &loop;
        opened.clear();
        editor->VantrelStart();
        if (c.generates && opened.empty()) {
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        ended = nullptr;
        const std::vector<Platform::MessageDialogRequest> told(dialogs->Messages().begin() + before,
                                                               dialogs->Messages().end());
        if (c.generates) {
            EXPECT_EQ(Files().size(), 3u);
            ASSERT_FALSE(told.empty());
            EXPECT_EQ(told.back().Message, "Barcode Vantrel\n\nAll barcodes have been generated.");
        } else {
            EXPECT_FALSE(rangeShown);
            EXPECT_TRUE(Files().isEmpty());
            const QString refusal = "No barcode can be generated from this document.\n\n" + toolWords +
                                    "\n\nNo barcode has been generated. Correct the document in its editor, then "
                                    "try again.";
            ASSERT_EQ(told.size(), 2u) << "Add Numeric Range, then Generate";
            EXPECT_EQ(told[0].Message.toStdString(), refusal.toStdString());
            EXPECT_EQ(told[1].Message.toStdString(), refusal.toStdString());
            EXPECT_TRUE(toolWords.contains(QStringLiteral("\"Foreground\""))) << toolWords.toStdString();
        }
        // Clears the folder for the next case, whose count of files starts from none.
        for (const QString& name : Files()) QFile::remove(dir.filePath(name));
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(EditorRunTest, AValueThePDF417EncoderCannotEncodeEndsTheRunWithItsMessage)
{
    // libzint refuses 2000 text characters as too long for one symbol.
    rows = {{"First", ""}, {QString(2000, QLatin1Char('Z')), ""}, {"Third", ""}};
    // Held by the test and not by the fixture, so TearDown does not close this editor; the test
    // does so itself at its end.
    QPointer<BarcodePDF417Win> pdf = Platform::DesktopWindow::Create<BarcodePDF417Win>(nullptr, false);
    pdf->Show();
    pdf->Encoder()->SetValue("Own");
    dialogs->AnswerFile(dir.path());
    pdf->VantrelStart();
    const QDeadlineTimer deadline(60000);
    // A failed run opens no folder, so the end is read from two signs together: a message has been
    // shown and the task has stopped. The message alone would be too early, since a wrong second
    // message or a further file could still follow. Each wait lasts at most 100 ms, so the
    // deadline is checked even without events.
    while ((dialogs->Messages().empty() || pdf->VantrelTask()->IsRunning()) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs->Messages().size(), 1u) << "no completion message after the failed value";
    EXPECT_EQ(dialogs->Messages()[0].Message, "Barcode Vantrel\n\nAn error occurred while generating value " +
                                                  Platform::QuotedInMessage(rows[1][0]) + " at line 2.\n\n" +
                                                  ZephralPDF417::OversizeText());
    // The first row was written before the failure, and the third, which could be encoded, is
    // absent because the run ends at the second.
    EXPECT_EQ(Files(), QStringList{"First.png"}) << "nothing written for it, and no later value requested";
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(pdf->Encoder()->Value(), "Own");
    pdf->close();
}

// A picture larger than the system makes, in the editor's own batch: no file,
// and the completion message gives the reason, naming the file; the same run
// at 300 dpi writes the file, which decodes.
TEST_F(EditorRunTest, APictureTooLargeIsToldInTheCompletionMessage)
{
    const QString value = TestSupport::WithCheck("400638133393");
    // 30000 dpi: a side beyond 32767 pixels; 20000: both within it, more pixels in all than a picture holds.
    for (const std::int64_t dpi : {300, 30000, 20000}) {
        SCOPED_TRACE(dpi);
        rows = {{value.left(12), ""}};
        opened.clear();
        dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(dialogs);
        QTemporaryDir out;
        dialogs->AnswerFile(out.path());
        Open();
        editor->Encoder()->SetDPI(dpi);
        editor->VantrelStart();
        const QDeadlineTimer deadline(60000);
        // Waits for the message and the end of the task rather than for the folder, so one wait
        // serves both the run that writes its file and the two that cannot.
        while ((dialogs->Messages().empty() || editor->VantrelTask()->IsRunning()) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(dialogs->Messages().size(), 1u);
        const QString message = dialogs->Messages()[0].Message;
        const QString file = QDir(out.path()).filePath(value.left(12) + ".png");
        if (dpi == 300) {
            EXPECT_EQ(message, "Barcode Vantrel\n\nAll barcodes have been generated.");
            EXPECT_EQ(DecodeFile(file), value);
        } else {
            // The size in pixels stands between the beginning and the end compared here and is
            // left out of the check. The total named at the end, 268435456, is 16384 x 16384, so a
            // picture can go past it with both sides well under 32767.
            const QString head = "Barcode Vantrel\n\n0 of 1 barcodes have been generated; 1 file could not be "
                                 "written.\n\nCannot write " +
                                 Platform::NameInMessage(file) + ": the picture of ";
            EXPECT_TRUE(message.startsWith(head)) << message.toStdString();
            EXPECT_TRUE(message.endsWith(QStringLiteral(" pixels at %1 dpi is too large (at most 32767 pixels a side "
                                                        "and 268435456 pixels in all).")
                                             .arg(dpi)))
                << message.toStdString();
            // Hidden files are looked for as well: the refused picture must leave no partly
            // written file behind.
            EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A value file whose second row is 2,000 digits, which PDF417 draws, loads in
// the PDF417 editor's value window and each row is written and read back by
// zxing-cpp; a row of 3,000 digits, past what the symbol holds but within the
// file's cells, loads too and is refused by the editor at its line before any
// folder is asked for, nothing written.
TEST_F(EditorRunTest, ALongRowThePDF417EditorTakesLoadsAndIsWrittenAndOneItRefusesIsToldAtItsLine)
{
    SetValuePrompt(&BarcodeVantrelWindow::PromptForValues);
    QString digits;
    // Runs through 3, 0, 7, 4, 1, 8, 5, 2, 9, 6 and starts over. All ten digits occur, neighbours
    // differ, and the two lengths tested are beginnings of the same string.
    for (int i = 0; i < 3000; ++i) digits += QChar(u'0' + (i * 7 + 3) % 10);
    for (const qsizetype length : {2000, 3000}) {
        SCOPED_TRACE(length);
        const QString longRow = digits.left(length);
        dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(dialogs);
        QTemporaryDir out;
        AnswerImports({{"long.txt", ("Tessaly 1\n" + longRow + "\nTessaly 3\n").toUtf8()}}, out.path());
        QPointer<BarcodePDF417Win> pdf = Platform::DesktopWindow::Create<BarcodePDF417Win>(nullptr, false);
        pdf->Show();
        QStringList listed;
        QStringList told;
        QTimer::singleShot(0, pdf, [&] {
            BarcodeVantrelWindow* window = BatchTests::ShownVantrelWindow();
            ASSERT_NE(window, nullptr);
            window->ImportButton()->Press();
            for (std::int64_t r = 0; r < window->List()->RowCount(); ++r) listed << window->List()->CellTextAt(r, 0);
            window->FormatMenu()->SetSelectedRowIndex(1);
            window->GenerateButton()->Press();
            // Taken inside the window straight after Generate, so for the refused row this holds
            // what was said before the window closed.
            for (const auto& message : dialogs->Messages()) told << message.Message;
            if (window->isVisible()) window->CancelButton()->Press();
        });
        opened.clear();
        QEventLoop loop;
        ended = &loop;
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        pdf->VantrelStart();
        // The loop is entered only for the length that is written; the refused list never opens a
        // folder to end the wait.
        if (length == 2000 && opened.empty()) loop.exec();
        ended = nullptr;
        EXPECT_EQ(listed, (QStringList{"Tessaly 1", longRow, "Tessaly 3"})) << "the file loads whole";
        const QStringList files = QDir(out.path()).entryList(QDir::Files);
        if (length == 2000) {
            ASSERT_EQ(files.size(), 3) << told.join("\n").toStdString();
            QStringList read;
            for (const QString& file : files) read << DecodeFile(QDir(out.path()).filePath(file));
            // The files are listed by name, so the decoded texts are sorted before they are
            // compared. Digits sort before letters, which puts the long row, beginning with 3,
            // ahead of the two "Tessaly" rows.
            read.sort();
            EXPECT_EQ(read, (QStringList{longRow, "Tessaly 1", "Tessaly 3"}));
        } else {
            EXPECT_TRUE(files.isEmpty());
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(" at line 2 cannot be generated.")) << told[0].toStdString();
            EXPECT_EQ(dialogs->FileDialogs().size(), 1u) << "the import's alone, no folder asked for";
        }
        pdf->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
