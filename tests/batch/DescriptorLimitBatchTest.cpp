// The EAN-13 editor's batch, checked and written by the value list's own
// threads, in this test program run again under a low limit on open
// descriptors (prlimit, soft and hard alike): at each limit the run writes
// every file or tells the system's reason, and the toolkit never ends it.
#include "BatchTestSupport.h"

#include "batch/BarcodeVantrelWindow.h"
#include "batch/Vantrel.h"
#include "editor/EditorTestSupport.h"
#include "editor/menus/MainMenuBar.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "output/BarcodeOutput.h"
#include "output/PostScriptToPDF.h"
#include "platform/DescriptorLimit.h"
#include "platform/DesktopApplications.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "support/ReferenceValues.h"
#include "support/TestSupport.h"

#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

using namespace BatchTests;

namespace {

// The folder the run under the limit writes into, and the file it reports
// the messages it was shown to, one to a line.
constexpr char kOutputFolder[] = "TESSALY_DESCRIPTOR_BATCH_FOLDER";
constexpr char kReport[] = "TESSALY_DESCRIPTOR_BATCH_REPORT";
constexpr char kRows[] = "TESSALY_DESCRIPTOR_BATCH_ROWS";
constexpr char kFormat[] = "TESSALY_DESCRIPTOR_BATCH_FORMAT";

// Messages as the run's dialogs show them; a refusal in the value list
// cancels the list, as the user would, and the run's last word ends the wait.
class TellingDialogs : public Platform::ScriptedDialogs {
public:
    std::function<void(const QString&)> told;
    Platform::MessageDialogButton ShowMessage(const Platform::MessageDialogRequest& request, QWidget* parent) override
    {
        const auto answer = ScriptedDialogs::ShowMessage(request, parent);
        if (told) told(request.Message + u' ' + request.Explanation);
        return answer;
    }
};

class DescriptorLimitBatchRun : public BatchFolderTest {
protected:
    void SetUp() override
    {
        BatchFolderTest::SetUp();
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
        BarcodeOutput::SetOptionKeyProbe([] { return false; });
        BarcodeVantrel::InstallWorkerFactory();
    }
    void TearDown() override
    {
        if (editor) editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EditorBatch::SetWorkerFactory(nullptr);
        Platform::DesktopApplications::SetDefaultOpener(nullptr);
        BatchFolderTest::TearDown();
    }

    std::shared_ptr<TellingDialogs> telling = std::make_shared<TellingDialogs>();
    Platform::DialogsOverride tellingInUse{telling};
    QTemporaryDir prefsDir;
    EditorTests::TestPreferences prefs{prefsDir.filePath("prefs.json")};
    QPointer<BarcodeEAN13Win> editor;
};

} // namespace

// The run itself, started by the table below under its limit.
TEST_F(DescriptorLimitBatchRun, AsTheTableStartsIt)
{
    const QString folder = qEnvironmentVariable(kOutputFolder);
    const QString reportFile = qEnvironmentVariable(kReport);
    if (folder.isEmpty() || reportFile.isEmpty()) GTEST_SKIP() << "runs under the limit the descriptor table sets";
    // The shared pool as the application fits it at start.
    Platform::FitThreadPoolToDescriptorLimit();
    const QStringList rows = qEnvironmentVariable(kRows).split(u',');
    QStringList messages;
    bool ended = false;
    QEventLoop loop;
    const auto finish = [&] {
        ended = true;
        loop.quit();
    };
    telling->told = [&](const QString& message) {
        messages << QString(message).replace(u'\n', u' ');
        if (message.contains(QStringLiteral("been generated"))) {
            finish();
        } else if (BarcodeVantrelWindow* window = ShownVantrelWindow()) {
            // Refused in the list: nothing is run.
            QTimer::singleShot(0, window, [window] { window->CancelButton()->Press(); });
            finish();
        }
    };
    Platform::DesktopApplications::SetDefaultOpener([](const QString&) { return true; });
    editor = Platform::DesktopWindow::Create<BarcodeEAN13Win>(nullptr, false);
    editor->Show();
    QTimer::singleShot(0, editor, [&] {
        BarcodeVantrelWindow* window = ShownVantrelWindow();
        ASSERT_TRUE(window);
        std::vector<QStringList> cells;
        for (const QString& row : rows) cells.push_back(QStringList{row, QString()});
        window->List()->AddRows(cells);
        window->FormatMenu()->SelectRowWithText(qEnvironmentVariable(kFormat));
        telling->AnswerFile(folder);
        window->GenerateButton()->Press();
    });
    editor->VantrelStart();
    if (!ended) {
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QFile report(reportFile);
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write((messages.join(u'\n') + u'\n').toUtf8());
}

// At each limit, from the fewest the application runs with up, and in a
// format written by the run itself and one converted: the run under it ends
// as a process ends by itself, every file it wrote holds its row's symbol,
// and where any is missing a message gives the system's reason.
TEST(DescriptorLimitBatch, UnderEachLimitTheBatchWritesEveryFileOrTellsWhy)
{
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    if (prlimit.isEmpty()) GTEST_SKIP() << "no prlimit to run the program under a limit";
    const QString tooMany = QString::fromLocal8Bit(std::strerror(EMFILE));
    QRandomGenerator random(43);
    for (const char* format : {"PNG", "PDF"}) {
        if (QLatin1String(format) == "PDF" && !BarcodeOutput::PostScriptToPDF::Available()) {
            std::printf("PDF: not run, no converter\n");
            continue;
        }
        QStringList rows;
        const int count = QLatin1String(format) == "PDF" ? 6 : 40;
        for (int i = 0; i < count; ++i)
            rows << TestSupport::WithCheck(QStringLiteral("590") + TestSupport::Digits(random, 9));
        for (const int limit : {16, 20, 24, 32, 48, 64, 96}) {
            SCOPED_TRACE(testing::Message() << format << ", limit " << limit);
            TestSupport::ShortTemporaryDir run;
            const QString output = run.filePath(QStringLiteral("out"));
            ASSERT_TRUE(QDir().mkpath(output));
            const QString reportFile = run.filePath(QStringLiteral("report"));
            QProcessEnvironment environment = TestSupport::ChildTestEnvironment();
            environment.insert(QString::fromLatin1(kOutputFolder), output);
            environment.insert(QString::fromLatin1(kReport), reportFile);
            environment.insert(QString::fromLatin1(kRows), rows.join(u','));
            environment.insert(QString::fromLatin1(kFormat), QString::fromLatin1(format));
            // What the run makes for itself lies in this folder too, should it end midway.
            TestSupport::GiveTemporaryFolder(environment, run.path());
            QProcess child;
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(prlimit, {QStringLiteral("--nofile=%1:%1").arg(limit + TestSupport::SanitizerDescriptors()),
                                  QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                                  QStringLiteral("--gtest_filter=DescriptorLimitBatchRun.AsTheTableStartsIt")});
            ASSERT_TRUE(child.waitForStarted(20000));
            ASSERT_TRUE(child.waitForFinished(300000));
            const QString all = QString::fromLocal8Bit(child.readAll());
            // A report's head (its kind and first frames) and the end of what the run said.
            const std::string said =
                (all.size() > 4000 ? all.left(2000) + QStringLiteral("\n...\n") + all.right(2000) : all).toStdString();
            if (child.exitStatus() != QProcess::NormalExit) {
                ADD_FAILURE() << "ended by signal " << child.exitCode() << ": " << said;
                continue;
            }
            EXPECT_EQ(child.exitCode(), 0) << said;
            QFile report(reportFile);
            if (!report.open(QIODevice::ReadOnly)) {
                ADD_FAILURE() << "no report: " << said;
                continue;
            }
            const QString messages = QString::fromUtf8(report.readAll()).trimmed();

            std::set<QString> decoded;
            for (const QString& file : QDir(output).entryList(QDir::Files)) {
                const QString text = DecodeFile(QDir(output).filePath(file));
                EXPECT_TRUE(rows.contains(text)) << file.toStdString() << " holds " << text.toStdString();
                decoded.insert(text);
            }
            std::printf("%s, limit %d: %zu of %d written; told: %s\n", format, limit, decoded.size(), count,
                        qUtf8Printable(messages.left(300)));
            if (int(decoded.size()) == count) {
                EXPECT_TRUE(messages.contains(QStringLiteral("All barcodes have been generated.")))
                    << messages.toStdString();
            } else {
                EXPECT_TRUE(messages.contains(tooMany))
                    << decoded.size() << " written, told: " << messages.toStdString();
            }
        }
    }
}
