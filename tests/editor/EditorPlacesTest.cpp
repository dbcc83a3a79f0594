// Where editors open one after another, and the sheets over them: each
// cascades down and right of the editor opened last that is still open,
// starts again at the screen's top left corner before it would run past the
// screen's edge, and never stands exactly on another; a sheet stays on the
// screen over its editor.
#include "EditorTestSupport.h"

#include "platform/DataTable.h"
#include "platform/forms/WindowFrame.h"
#include "preview3d/Scene.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

using namespace EditorTests;

namespace {

constexpr int kStep = 26;
// An editor's content (its form, without menu bar and toolbar) and the Text
// Options sheet's, the largest sheet over it.
constexpr QSize kEditorContent{900, 498};
constexpr QSize kSheetContent{818, 648};
// Enough editors to start the cascade again twice on the smallest screen.
constexpr int kEditors = 16;

std::string Text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

class EditorPlaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
        PhysicalPreview::Scene::UseSceneTable(Platform::DataTable::Pack("[]"));
    }
    void TearDown() override
    {
        PhysicalPreview::Scene::UseSceneTable(std::nullopt);
        for (auto& window : windows) {
            if (window) window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Code39Editor* Open(QSize content)
    {
        auto* editor = Platform::DesktopWindow::Create<Code39Editor>();
        windows.emplace_back(editor);
        editor->SetContentSize(content.width(), content.height());
        editor->Show();
        return editor;
    }
    // The frame of a sheet of that content shown over editor, while it is shown.
    static QRect SheetFrameOver(Platform::DesktopWindow* editor, QSize content)
    {
        QPointer<Platform::DesktopWindow> sheet = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
        Platform::WindowFrame(Platform::DesktopWindow::Types::Sheet).Fixed(content).ApplyTo(*sheet);
        QRect frame;
        QTimer::singleShot(0, sheet, [&frame, sheet] {
            frame = sheet->frameGeometry();
            sheet->Close();
        });
        sheet->ShowModal(editor);
        return frame;
    }

    std::vector<QPointer<Platform::DesktopWindow>> windows;
    QTemporaryDir prefsDir;
    TestPreferences prefs{prefsDir.filePath("prefs.json")};
};

TEST_F(EditorPlaces, AfterTheLastEditorClosesTheNextCascadesFromTheOneStillOpen)
{
    Code39Editor* first = Open(QSize(600, 400));
    Code39Editor* second = Open(QSize(600, 400));
    ASSERT_EQ(second->frameGeometry().topLeft(), first->frameGeometry().topLeft() + QPoint(kStep, kStep));
    second->Close();
    Code39Editor* third = Open(QSize(600, 400));
    EXPECT_EQ(third->frameGeometry().topLeft(), first->frameGeometry().topLeft() + QPoint(kStep, kStep))
        << "not on top of the first";
}

// The decoration counts: a step that would fit the window without it runs
// past the screen's edge with it.
TEST_F(EditorPlaces, ACascadeStepThatFitsOnlyWithoutTheDecorationStartsAgain)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    Code39Editor* first = Open(QSize(600, 400));
    const QRect frame = first->frameGeometry();
    const int decoration = frame.height() - first->geometry().height();
    ASSERT_GT(decoration, 1) << "the platform frames its windows";
    // One step down, the frame's bottom is one pixel past the screen's.
    first->move(available.left(), available.bottom() + 2 - kStep - frame.height());
    Code39Editor* second = Open(QSize(600, 400));
    EXPECT_EQ(second->frameGeometry().topLeft(), available.topLeft());
}

// The screens of the table, each in a process of its own: the offscreen
// platform reads its screen from a file when it starts.
struct ScreenCase {
    const char* name;
    QSize size;
};
constexpr ScreenCase kScreens[] = {{"laptop", {1366, 768}}, {"desktop", {1380, 860}}, {"large", {2560, 1440}}};

TEST_F(EditorPlaces, OnEachScreenEveryEditorAndItsSheetStayOnIt)
{
    for (const ScreenCase& screen : kScreens) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QFile config(dir.filePath(QStringLiteral("screen.json")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "%1", "x": 0, "y": 0,
                                       "width": %2, "height": %3, "logicalDpi": 96, "logicalBaseDpi": 96,
                                       "dpr": 1}]})")
                         .arg(QLatin1String(screen.name))
                         .arg(screen.size.width())
                         .arg(screen.size.height())
                         .toUtf8());
        config.close();
        QProcess child;
        QProcessEnvironment environment = TestSupport::ChildTestEnvironment();
        // Named from the child's working folder: Qt reads the platform's
        // arguments as Latin-1, which a temporary folder's path need not be.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=screen.json"));
        child.setWorkingDirectory(dir.path());
        environment.insert(QStringLiteral("TESSALY_PLACES_SCREEN"),
                           QStringLiteral("%1x%2").arg(screen.size.width()).arg(screen.size.height()));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=EditorPlacesOnOneScreen.*")});
        ASSERT_TRUE(child.waitForFinished(120000)) << screen.name;
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << screen.name << "\n" << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << screen.name << "\n" << output.toStdString();
    }
}

class EditorPlacesOnOneScreen : public EditorPlaces {};

// Runs only in the processes the test above starts, on the screen it names.
TEST_F(EditorPlacesOnOneScreen, EditorsAndSheets)
{
    const QString named = qEnvironmentVariable("TESSALY_PLACES_SCREEN");
    if (named.isEmpty()) {
        GTEST_SKIP() << "runs in a process of its own";
    }
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(QStringLiteral("%1x%2").arg(available.width()).arg(available.height()), named);
    const bool large = available.height() >= 1440;

    std::vector<QRect> frames;
    int firstWrap = 0;
    for (int n = 1; n <= kEditors; ++n) {
        Code39Editor* editor = Open(kEditorContent);
        if (n == 1) {
            // Where a window manager puts a window it is left to place: the middle of the screen.
            editor->move(available.center() -
                         QPoint(editor->frameGeometry().width(), editor->frameGeometry().height()) / 2);
            ASSERT_NE(editor->frameGeometry(), editor->geometry()) << "the platform frames its windows";
        }
        const QRect frame = editor->frameGeometry();
        EXPECT_TRUE(available.contains(frame)) << "editor " << n << " at " << Text(frame);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_NE(frame.topLeft(), frames[i].topLeft()) << "editor " << n << " on editor " << i + 1;
        }
        if (n > 1) {
            const QPoint step = frame.topLeft() - frames.back().topLeft();
            const bool again = frame.top() == available.top() && (frame.left() - available.left()) % kStep == 0;
            EXPECT_TRUE(step == QPoint(kStep, kStep) || again) << "editor " << n << " at " << Text(frame);
            if (step != QPoint(kStep, kStep) && firstWrap == 0) {
                firstWrap = n;
            }
        }
        frames.push_back(frame);

        const QRect sheet = SheetFrameOver(editor, kSheetContent);
        EXPECT_TRUE(available.contains(sheet)) << "sheet over editor " << n << " at " << Text(sheet);
        if (large) {
            // Centred by its size without the decoration, as it always was.
            const QSize decoration = sheet.size() - kSheetContent;
            EXPECT_LE((sheet.center() - frame.center()).manhattanLength(),
                      (decoration.width() + decoration.height()) / 2 + 1)
                << "over the middle of editor " << n;
        }
    }
    // From the middle of the screen the cascade goes as many steps as the
    // room below and right of the first editor holds, then starts again.
    const QRect first = frames.front();
    const int steps = std::min(available.right() - first.right(), available.bottom() - first.bottom()) / kStep;
    EXPECT_EQ(firstWrap, steps + 2 <= kEditors ? steps + 2 : 0) << steps << " steps from " << Text(first);
    EXPECT_EQ(firstWrap == 0, large);
}

} // namespace
