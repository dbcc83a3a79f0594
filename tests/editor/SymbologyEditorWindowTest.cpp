/*
 * Drives whole Code 39 editor windows through their toolbar, menu commands and closing, and checks
 * what comes out: recorded renders, files, clipboard contents, printed pages and messages. Dialogs
 * are scripted, so a test queues its answer before running the command that asks for it, and reads
 * the recorded messages afterwards. Each test has a manual clock, and the render timing is tested
 * by advancing it. Pictures are mostly judged by decoding the barcode back to its text, not by
 * comparing pixels.
 */
#include "EditorTestSupport.h"

#include "app/App.h"
#include "catalogue/forms/OpenEditor.h"
#include "editor/EditorToolbar.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/preview/ZephralPreview.h"
#include "editor/preview/ZephralViewModeButton.h"
#include "output/forms/Printing.h"
#include "platform/DesktopApplications.h"
#include "platform/MessageText.h"
#include "platform/Timer.h"
#include "platform/forms/Dialogs.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include "platform/DataTable.h"
#include "preview3d/Scene.h"
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace EditorTests;
using Platform::ManualTimerClock;

namespace {

// Member order matters here: dialogs exists before dialogsInUse puts it into force, and prefsDir
// before prefs takes a path from it. Destruction runs the other way, so each override ends before
// the object it depends on goes.
class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
        // Pins the option key to "not held", so that a key pressed on the real keyboard cannot
        // change what a command does during the test.
        BarcodeOutput::SetOptionKeyProbe([] { return false; });
        // These editors show a symbology without mock-up scenes.
        PhysicalPreview::Scene::UseSceneTable(Platform::DataTable::Pack("[]"));
    }
    void TearDown() override
    {
        // The table is a static setting; clearing it keeps the empty one from SetUp() out of later
        // tests.
        PhysicalPreview::Scene::UseSceneTable(std::nullopt);
        for (auto& window : windows) {
            // The pointer is null for a window that a test has closed and whose deletion has
            // already been carried out.
            if (window) window->close();
        }
        // close() leaves the deletion to a posted event, which is handled here so that no window
        // outlives the preferences and the scripted dialogs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The default flags give the fullest toolbar, with both the advanced and the batch button. The
    // window is shown but not activated, and the fixture keeps track of it for closing.
    Code39Editor* Open(std::uint64_t flags = 3, std::shared_ptr<BarcodeSettings> settings = nullptr,
                       bool withPreview = true)
    {
        auto* editor = Platform::DesktopWindow::Create<Code39Editor>(flags, std::move(settings), withPreview);
        windows.emplace_back(editor);
        editor->Show();
        return editor;
    }
    // The picture is laid on white first, because barcode readers rely on a light zone around the
    // bars.
    static QString Decode(const QImage& image) { return TestSupport::DecodeOne(TestSupport::OnWhite(image, 20)).text; }

    std::vector<QPointer<Platform::DesktopWindow>> windows;
    std::shared_ptr<Platform::ScriptedDialogs> dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride dialogsInUse{dialogs};
    QTemporaryDir prefsDir;
    TestPreferences prefs{prefsDir.filePath("prefs.json")};
    QTemporaryDir dir;
};

TEST_F(EditorWindowTest, FlagsSelectTheToolbarVariant)
{
    struct Case {
        std::uint64_t flags;
        const char* toolbar;
        bool advanced;
        bool batch;
    };
    // Bit 0 adds the advanced button and bit 1 the batch button; higher bits have no influence on
    // the toolbar, so 4 gives the same one as 0, and 7 the same as 3.
    for (const Case& c :
         {Case{0, "EditorToolbarMac", false, false}, Case{1, "EditorToolbarMacAdvanced", true, false},
          Case{2, "EditorToolbarMacVantrel", false, true}, Case{3, "EditorToolbarMacAdvancedVantrel", true, true},
          Case{4, "EditorToolbarMac", false, false}, Case{7, "EditorToolbarMacAdvancedVantrel", true, true}}) {
        ManualTimerClock clock;
        Code39Editor* editor = Open(c.flags);
        ASSERT_NE(editor->Toolbar(), nullptr) << c.flags;
        EXPECT_EQ(editor->Toolbar()->ClassName(), c.toolbar) << c.flags;
        const QStringList items = editor->Toolbar()->ItemNames();
        EXPECT_EQ(items.contains("AdvancedButton"), c.advanced) << c.flags;
        EXPECT_EQ(items.contains("VantrelButton"), c.batch) << c.flags;
        for (const char* common : {"ColorButton", "TextButton", "FinishingButton", "PrintButton"}) {
            EXPECT_TRUE(items.contains(common)) << c.flags << common;
        }
        EXPECT_EQ(editor->MenuBar(), MainMenu::MainMenuBar::Instance()) << c.flags;
        EXPECT_EQ(editor->Height(), 400) << "the toolbar leaves the content size as it was";
        EXPECT_TRUE(editor->preview->ShowControls());
        editor->close();
    }
}

TEST_F(EditorWindowTest, ToolbarPressGoesToTheEditorFirst)
{
    ManualTimerClock clock;
    Code39Editor* editor = Open(3);
    auto print = std::make_shared<BarcodeOutput::ScriptedPrintDialogs>();
    BarcodeOutput::PrintDialogsOverride printInUse(print);
    const QString pdf = dir.filePath("toolbar.pdf");
    // One answer is queued for two presses. The first press must not use it up, or the second
    // would have no file to print to.
    print->AnswerPrintToPDF(pdf);

    editor->onToolbar = [](const QString& item) { return item == "PrintButton"; };
    editor->Toolbar()->Press("PrintButton");
    EXPECT_FALSE(QFile::exists(pdf)) << "handled by the editor: the toolbar does nothing more";
    editor->onToolbar = nullptr;
    editor->Toolbar()->Press("PrintButton");
    EXPECT_TRUE(QFile::exists(pdf)) << "not handled: the toolbar prints";
    // The editor is asked on both presses, including the second one, which it leaves to the
    // toolbar.
    EXPECT_EQ(editor->toolbarPresses, (std::vector<QString>{"PrintButton", "PrintButton"}));
}

TEST_F(EditorWindowTest, ChangeRequestsRenderOneHundredMillisecondsAfterTheLast)
{
    ManualTimerClock clock;
    Code39Editor* editor = Open();
    ASSERT_EQ(editor->preview->renders.size(), 1u) << "the first request of a window renders at once";
    // A delayed request arms a 100 ms timer: nothing has happened after 99 ms, and the next
    // millisecond brings the render.
    editor->UpdatePreview(false);
    clock.Advance(99);
    EXPECT_EQ(editor->preview->renders.size(), 1u);
    clock.Advance(1);
    EXPECT_EQ(editor->preview->renders.size(), 2u);

    // Each request starts the wait again. The last of the five is made at 120 ms and the loop ends
    // 30 ms later; a further 69 makes 99, and 1 more completes the 100.
    for (int i = 0; i < 5; ++i) {
        editor->UpdatePreview(false);
        clock.Advance(30);
    }
    EXPECT_EQ(editor->preview->renders.size(), 2u) << "120 ms after the first of five, none yet";
    clock.Advance(69);
    EXPECT_EQ(editor->preview->renders.size(), 2u);
    clock.Advance(1);
    EXPECT_EQ(editor->preview->renders.size(), 3u) << "one render, 100 ms after the fifth";
    // A long idle stretch adds no render, so the timer fires once for each time it is armed.
    clock.Advance(500);
    EXPECT_EQ(editor->preview->renders.size(), 3u);

    // The delayed request arms the timer and the immediate one renders without stopping it, so the
    // pair costs two renders: the count goes from 3 to 4 at once and to 5 after 100 ms.
    editor->UpdatePreview(false);
    editor->UpdatePreview(true);
    EXPECT_EQ(editor->preview->renders.size(), 4u) << "an immediate request renders at once";
    clock.Advance(100);
    EXPECT_EQ(editor->preview->renders.size(), 5u) << "and the armed timer still renders";

    editor->close();
    // The editor object can still be used here, since closing has merely posted its deletion and
    // no event has been handled since. Both kinds of request must be ignored in that state.
    editor->UpdatePreview(true);
    editor->UpdatePreview(false);
    clock.Advance(200);
    EXPECT_EQ(editor->preview->renders.size(), 5u) << "a closed editor renders nothing";
}

TEST_F(EditorWindowTest, RendersAtTheClampedBackingScaleWithTheErrorText)
{
    ManualTimerClock clock;
    Code39Editor* editor = Open();
    // The backing scale is held between 1 and 2: 0.5 is raised to 1, 3 is lowered to 2, and 1.5
    // passes unchanged.
    for (const auto& [backing, expected] :
         std::vector<std::pair<double, double>>{{0.5, 1.0}, {1.0, 1.0}, {1.5, 1.5}, {2.0, 2.0}, {3.0, 2.0}}) {
        editor->backingScale = backing;
        editor->SetErrorMessage(QStringLiteral("Invalid value"));
        editor->UpdatePreview(false);
        clock.Advance(100);
        ASSERT_FALSE(editor->preview->renders.empty());
        EXPECT_DOUBLE_EQ(editor->preview->renders.back().scale, expected) << backing;
        EXPECT_EQ(editor->preview->renders.back().error, "Invalid value");
    }
    editor->SetErrorMessage(QString());
    editor->UpdatePreview(true);
    // A null QString compares equal to an empty one, so the preview may hold either.
    EXPECT_EQ(editor->preview->renders.back().error, QString()) << "emptied, the error leaves the preview";
}

TEST_F(EditorWindowTest, AWindowWithoutPreviewOpensAndRendersNothing)
{
    ManualTimerClock clock;
    Code39Editor* editor = Open(3, nullptr, false);
    EXPECT_TRUE(editor->IsOpen());
    EXPECT_EQ(editor->GetZephralPreview(), nullptr);
    // Even an immediate request has to return quietly when there is no preview to draw into; the
    // check below makes sure that it raises no message either.
    editor->UpdatePreview(true);
    EXPECT_TRUE(dialogs->Messages().empty());
}

TEST_F(EditorWindowTest, HiddenCachedPreviewIsLookedUpAgain)
{
    ManualTimerClock clock;
    Code39Editor* first = Open();
    Code39Editor* second = Open();
    EXPECT_EQ(first->GetZephralPreview(), first->preview);
    EXPECT_EQ(second->GetZephralPreview(), second->preview) << "the other window's control is not taken";
    // The lookup just above has already found this control, so the next call starts from a known
    // preview that has since become hidden.
    second->preview->hide();
    EXPECT_EQ(second->GetZephralPreview(), second->preview) << "hidden: the scan finds it, hidden or not";
}

TEST_F(EditorWindowTest, SaveAsWritesEachFormat)
{
    // Ghostscript turns the saved PDF into a picture for decoding. Without the program the whole
    // test is skipped, including the formats that do not need it.
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    ManualTimerClock clock;
    Code39Editor* editor = Open();
    struct Case {
        const char* item;
        const char* file;
        const char* extension;
    };
    for (const Case& c : {Case{"FileSaveAsPNG", "out.png", "png"}, Case{"FileSaveAsBMP", "out.bmp", "bmp"},
                          Case{"FileSaveAsTIFF", "out.tif", "tif"}, Case{"FileSaveAsPDF", "out.pdf", "pdf"},
                          Case{"FileSaveAsEPS", "out.eps", "eps"}}) {
        const QString path = dir.filePath(c.file);
        dialogs->AnswerFile(path);
        EXPECT_TRUE(editor->RunMenuHandler(c.item)) << c.item;
        ASSERT_FALSE(dialogs->FileDialogs().empty());
        // The suggested name is the encoded value followed by the extension of the format, for
        // example "TESSALY39.png".
        EXPECT_EQ(dialogs->FileDialogs().back().SuggestedFileName, QStringLiteral("TESSALY39.") + c.extension)
            << c.item;
        ASSERT_TRUE(QFile::exists(path)) << c.item;
    }
    // QImage loads these three formats directly. The PDF goes through Ghostscript instead, and the
    // EPS is checked by opening it again further down.
    for (const char* picture : {"out.png", "out.bmp", "out.tif"}) {
        EXPECT_EQ(Decode(QImage(dir.filePath(picture))), "TESSALY39") << picture;
    }
    EXPECT_EQ(Decode(TestSupport::GhostscriptPicture(dir.filePath("out.pdf"), 300)), "TESSALY39");
    EXPECT_TRUE(dialogs->Messages().empty());

    // The EPS opens again into the same editor through the document path.
    QPointer<Code39Editor> reopened;
    // Stands in as the factory for this editor name, so that OpenEditor() builds a window the test
    // can inspect. The settings in the request are passed on, which is how the opened document
    // reaches the new editor.
    Zephral::RegisterEditor("BarcodeCode39Win", [&](const Zephral::EditorRequest& request) {
        reopened = Platform::DesktopWindow::Create<Code39Editor>(3, request.Settings);
        windows.emplace_back(reopened.data());
        return reopened.data();
    });
    App app;
    Platform::DesktopWindow* window = app.OpenEditor(dir.filePath("out.eps"));
    // The factory captures local variables by reference, so it is unregistered before the
    // assertions, which may leave the test early.
    Zephral::UnregisterEditor("BarcodeCode39Win");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window, reopened.data());
    reopened->Show();
    EXPECT_EQ(reopened->code39->Value(), "TESSALY39");
    EXPECT_EQ(reopened->GetFinishing()->Settings()->ToString(), editor->GetFinishing()->Settings()->ToString());
}

// A file the writer cannot create is reported, never taken for a saved file.
TEST_F(EditorWindowTest, AnUnwritableEPSOrPDFIsReported)
{
    ManualTimerClock clock;
    Code39Editor* editor = Open();
    for (const char* command : {"FileSaveAsEPS", "FileSaveAsPDF"}) {
        SCOPED_TRACE(command);
        const auto before = dialogs->Messages().size();
        // The folders in this path do not exist, so creating the file fails with ENOENT, the
        // reason expected at the end of the message.
        dialogs->AnswerFile(dir.filePath(QStringLiteral("missing/folder/out.") +
                                         (QByteArray(command).endsWith("EPS") ? "eps" : "pdf")));
        // The handler answers true although nothing was saved: the result says that the command
        // was handled, not that it succeeded.
        EXPECT_TRUE(editor->RunMenuHandler(command));
        ASSERT_EQ(dialogs->Messages().size(), before + 1);
        EXPECT_TRUE(dialogs->Messages().back().Message.startsWith("Cannot save file\n\n"))
            << dialogs->Messages().back().Message.toStdString();
        EXPECT_TRUE(dialogs->Messages().back().Message.contains("out.")) << "names the file";
        EXPECT_TRUE(dialogs->Messages().back().Message.endsWith(QString::fromLocal8Bit(std::strerror(ENOENT))))
            << "gives the system's reason";
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// A save the system refuses midway, as on a full disk, says why in the
// system's words; the old file stays whole and nothing is left beside it.
TEST_F(EditorWindowTest, ASaveTheSystemRefusesGivesItsReasonAndKeepsTheOldFile)
{
    ManualTimerClock clock;
    Code39Editor* editor = Open();
    // EFBIG is what the system reports when a write goes past the file size limit, which lets the
    // test provoke a refused write without filling a disk.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    const struct {
        const char* command;
        const char* extension;
        QString message; // %1, where there is one, is the file as a message names it
    } cases[] = {
        {"FileSaveAsEPS", "eps", "Cannot save file\n\nCannot write %1: " + reason},
        {"FileSaveAsPNG", "png", "Cannot save file\n\nUnable to write to PNG file: " + reason + "."},
        {"FileSaveAsBMP", "bmp", "Cannot save file\n\nUnable to write to BMP file: " + reason + "."},
        {"FileSaveAsTIFF", "tif", "Cannot save file\n\nUnable to write to TIFF file: " + reason + "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // A new folder for each format means that a file left behind can be traced to the writer
        // that made it.
        TestSupport::ShortTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("label.") + c.extension);
        {
            // The inner block closes the file and thereby flushes its text before the save looks
            // at it.
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the old file");
        }
        dialogs->AnswerFile(target);
        const auto before = dialogs->Messages().size();
        {
            // The limit lasts just for this block, around the save alone, so that the checks
            // afterwards and the next pass run without it.
            const TestSupport::FileSizeLimit full(64);
            EXPECT_TRUE(editor->RunMenuHandler(c.command));
        }
        ASSERT_EQ(dialogs->Messages().size(), before + 1);
        EXPECT_EQ(dialogs->Messages().back().Message,
                  c.message.contains(QLatin1String("%1"))
                      ? c.message.arg(Platform::PathInMessage(QFile::encodeName(target)))
                      : c.message);
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "the old file");
        // Hidden entries are listed too, because a temporary file left by a writer could have a
        // name starting with a dot.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(target).fileName()});
    }
}

TEST_F(EditorWindowTest, SaveFailureShowsTheWritersMessageAndCancelWritesNothing)
{
    ManualTimerClock clock;
    Code39Editor* editor = Open();
    dialogs->AnswerFile(dir.filePath("missing/folder/out.png"));
    EXPECT_TRUE(editor->RunMenuHandler("FileSaveAsPNG"));
    ASSERT_EQ(dialogs->Messages().size(), 1u);
    EXPECT_EQ(dialogs->Messages()[0].Message,
              QStringLiteral("Cannot save file\n\nUnable to write to PNG file: %1.").arg(std::strerror(ENOENT)));

    // No answer is queued for this command, and the scripted dialog then acts as if the user had
    // cancelled. The message count stays at 1 from the failed save before it.
    EXPECT_TRUE(editor->RunMenuHandler("FileSaveAsTIFF")) << "the dialog is cancelled";
    EXPECT_EQ(dialogs->Messages().size(), 1u);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(EditorWindowTest, CopyPrintAndReportProduceTheirOutput)
{
    const TestSupport::ClipboardKept clipboardKept;
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    ManualTimerClock clock;
    Code39Editor* editor = Open();
    // Emptied first, so that a picture copied earlier cannot pass for the result of the command.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(editor->RunMenuHandler("EditCopyPicture"));
    EXPECT_EQ(Decode(QGuiApplication::clipboard()->image()), "TESSALY39");
    EXPECT_TRUE(editor->RunMenuHandler("EditCopyVectorGraphics"));
    // The clipboard owns this object, so it is read straight away and not kept beyond the next
    // change of the clipboard.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->data("application/pdf").startsWith("%PDF"));

    auto print = std::make_shared<BarcodeOutput::ScriptedPrintDialogs>();
    BarcodeOutput::PrintDialogsOverride printInUse(print);
    // Landscape is chosen so that the printed pages can prove they used this setup: their width
    // must exceed their height.
    print->AnswerPageSetup(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF()));
    EXPECT_TRUE(editor->RunMenuHandler("FilePageSetup"));
    EXPECT_EQ(print->PageSetupCount(), 1);
    EXPECT_EQ(editor->GetPageSetup()->Layout.pageSize().id(), QPageSize::A5) << "the setup chosen is kept";

    const QString printed = dir.filePath("printed.pdf");
    const QString report = dir.filePath("report.pdf");
    // The answers are used in the order they are queued, the first by FilePrint and the second by
    // FilePrintBarcodeReport.
    print->AnswerPrintToPDF(printed);
    print->AnswerPrintToPDF(report);
    EXPECT_TRUE(editor->RunMenuHandler("FilePrint"));
    EXPECT_TRUE(editor->RunMenuHandler("FilePrintBarcodeReport"));
    for (const QString& file : {printed, report}) {
        const QImage page = TestSupport::GhostscriptPicture(file, 150);
        ASSERT_FALSE(page.isNull()) << file.toStdString();
        EXPECT_GT(page.width(), page.height()) << "printed on the landscape A5 page of the setup";
        // A whole page brings its own white surroundings, so it is decoded as it is, without the
        // extra white that Decode() adds.
        EXPECT_EQ(TestSupport::DecodeOne(page).text, "TESSALY39") << file.toStdString();
    }
    EXPECT_TRUE(dialogs->Messages().empty());
}

TEST_F(EditorWindowTest, SendToWithoutTargetAnswersWithItsOwnMessage)
{
    ManualTimerClock clock;
    Code39Editor* editor = Open();
    // This opener refuses every file, so the commands take their failure path and no other
    // application is started.
    Platform::DesktopApplications::SetDefaultOpener([](const QString&) { return false; });
    struct Case {
        const char* item;
        const char* headline;
    };
    for (const Case& c : {Case{"FileSendToIllustrator", "Unable to open the file."},
                          Case{"FileSendToInDesign", "Error Sending to InDesign"}}) {
        // Messages pile up over the passes, so each pass compares with the count at its start.
        const std::size_t before = dialogs->Messages().size();
        bool handled = false;
        EXPECT_NO_THROW(handled = editor->RunMenuHandler(c.item)) << c.item;
        EXPECT_TRUE(handled);
        ASSERT_EQ(dialogs->Messages().size(), before + 1) << c.item;
        EXPECT_TRUE(dialogs->Messages().back().Message.startsWith(c.headline)) << c.item;
    }
    // The opener is a static setting and is taken back so that later tests do not inherit the
    // refusing one.
    Platform::DesktopApplications::SetDefaultOpener(nullptr);
}

TEST_F(EditorWindowTest, APendingValueChangeIsAppliedBeforeOutputAndClose)
{
    const TestSupport::ClipboardKept clipboardKept;
    ManualTimerClock clock;
    Code39Editor* editor = Open();
    // The typed text waits before it reaches the encoder. The clock is not advanced in this test,
    // so it is the command itself that has to apply the change before it writes.
    editor->valueField->SetText("TYPED1");
    EXPECT_TRUE(editor->ValueChangePending());
    const QString png = dir.filePath("typed.png");
    dialogs->AnswerFile(png);
    editor->RunMenuHandler("FileSaveAsPNG");
    EXPECT_EQ(Decode(QImage(png)), "TYPED1") << "the file holds the value of the last keystroke";
    EXPECT_FALSE(editor->ValueChangePending());

    editor->valueField->SetText("TYPED2");
    editor->RunMenuHandler("EditCopyPicture");
    EXPECT_EQ(Decode(QGuiApplication::clipboard()->image()), "TYPED2");

    editor->valueField->SetText("TYPED3");
    // Fetched before closing, so that the value can be checked afterwards without going through
    // the closed editor.
    const auto encoder = editor->code39;
    editor->RunMenuHandler("FileClose");
    EXPECT_EQ(encoder->Value(), "TYPED3") << "closing applies it too";
}

TEST_F(EditorWindowTest, CloseRunsTheSameSequenceAsTheCloseButton)
{
    ManualTimerClock clock;
    Code39Editor* editor = Open();
    QPointer<Code39Editor> watched(editor);
    EXPECT_TRUE(editor->RunMenuHandler("FileClose"));
    // Closing marks the window as closed but leaves the object alive, because the deletion is just
    // posted at this point.
    EXPECT_TRUE(watched && watched->IsClosed());
    // Deferred deletions normally wait for the event loop, which the test does not run, so they
    // are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(watched) << "the window goes when closed";
}

} // namespace

// The view-mode button shows the mode the preview draws, from the first paint on.
TEST_F(EditorWindowTest, TheViewModeButtonShowsThePreviewsMode)
{
    ManualTimerClock clock;
    Code39Editor* editor = Open();
    auto* preview = editor->findChild<ZephralPreview::ZephralPreview*>();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->ViewModeButton(), nullptr);
    // Without scenes, the Scene view (the stored default) draws the checkerboard.
    const auto drawn = [preview] {
        return preview->ViewMode() == ZephralPreview::ViewModes::Scene ? ZephralPreview::ViewModes::Checkerboard
                                                                       : preview->ViewMode();
    };
    EXPECT_EQ(preview->ViewModeButton()->ViewMode(), drawn());
    // The lambda reads the preview anew after each change. Blank and Checkerboard must appear on
    // the button as they are, while Scene has to appear as Checkerboard, since SetUp() installed
    // an empty scene table.
    for (const auto mode : {ZephralPreview::ViewModes::Blank, ZephralPreview::ViewModes::Checkerboard,
                            ZephralPreview::ViewModes::Scene}) {
        preview->SetViewMode(mode);
        EXPECT_EQ(preview->ViewModeButton()->ViewMode(), drawn());
    }
}
