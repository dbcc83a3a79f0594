// The EAN-13 editor's batch, checked and written by the value list's own
// threads, in this test program run again under a low limit on open
// descriptors (prlimit, soft and hard alike), holding the most the application
// holds besides: at the application's minimum and above, the run writes every
// row, and a preferences save after it is written.
#include "BatchTestSupport.h"

#include "batch/BarcodeVantrelWindow.h"
#include "batch/Vantrel.h"
#include "editor/EditorTestSupport.h"
#include "editor/menus/MainMenuBar.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "output/BarcodeOutput.h"
#include "platform/DescriptorLimit.h"
#include "platform/DesktopApplications.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "settings/Preferences.h"
#include "support/Oracles.h"
#include "support/ReferenceValues.h"
#include "support/TestSupport.h"

#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace BatchTests;

namespace {

// The folder the run under the limit writes into, and the file it reports
// the messages it was shown to, one to a line.
constexpr char kOutputFolder[] = "TESSALY_DESCRIPTOR_BATCH_FOLDER";
constexpr char kReport[] = "TESSALY_DESCRIPTOR_BATCH_REPORT";
constexpr char kRows[] = "TESSALY_DESCRIPTOR_BATCH_ROWS";
constexpr char kFormat[] = "TESSALY_DESCRIPTOR_BATCH_FORMAT";
// The report's last line after a preferences save that was written.
constexpr char kPreferencesSaved[] = "preferences saved";

// The folder the run's stand-in xdg-open programs record their ids in.
constexpr char kOpeners[] = "TESSALY_DESCRIPTOR_BATCH_OPENERS";

// What the application holds at its most under limit besides the run's
// writes and the xdg-open programs it watches, that this program under the
// offscreen platform may not: what it holds at rest, the later launches'
// connections at their share and the file dialog's.
long long ApplicationAtItsMost(long long limit)
{
    return Platform::kHeldDescriptors + Platform::LaunchDescriptors(limit) + Platform::kDialogDescriptors;
}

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
    // The descriptors the application would hold beside this program's, up
    // to what it holds at its most, and pages open in as many xdg-open
    // programs as are watched and one more, running through the run.
    const long long limit = Platform::DescriptorLimit() - TestSupport::SanitizerDescriptors();
    std::vector<int> standIns;
    QDir fds(QStringLiteral("/proc/self/fd"));
    for (long long open = fds.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() - 1;
         open < ApplicationAtItsMost(limit); ++open) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << "only " << open << " descriptors";
        standIns.push_back(fd);
    }
    const QString openers = qEnvironmentVariable(kOpeners);
    QStringList openerIds;
    // Ended whatever becomes of the run; the watched ones' ends handled.
    const auto endOpeners = [&openerIds] {
        for (int i = 0; i < openerIds.size(); ++i) {
            QFile id(openerIds[i]);
            if (!id.open(QIODevice::ReadOnly)) continue;
            ::kill(pid_t(id.readAll().trimmed().toLongLong()), SIGTERM);
            if (i < int(Platform::kOpenerDescriptors)) {
                EXPECT_TRUE(TestSupport::WaitForRecordedProcessEnd(openerIds[i])) << openerIds[i].toStdString();
            }
        }
        openerIds.clear();
    };
    const auto openersEnded = qScopeGuard(endOpeners);
    for (int i = 0; i <= int(Platform::kOpenerDescriptors); ++i) {
        const QString name = QStringLiteral("opener-%1").arg(i);
        ASSERT_TRUE(
            Platform::DesktopApplications::OpenUrlWithDefault(QUrl(QStringLiteral("https://tessaly.example/") + name)))
            << name.toStdString();
        openerIds << QDir(openers).filePath(name + QStringLiteral(".pid"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(openerIds.back()); }, 10000)) << name.toStdString();
    }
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
    // A preferences save after the run, read back.
    const QString mark = QStringLiteral("after %1 rows").arg(rows.size());
    Preferences::Prefs()->SetStringValue(QStringLiteral("Descriptor Check"), mark);
    Preferences::Save();
    QFile saved(prefsDir.filePath("prefs.json"));
    if (saved.open(QIODevice::ReadOnly) && saved.readAll().contains(mark.toUtf8())) messages << kPreferencesSaved;
    saved.close();
    endOpeners();
    for (const int fd : standIns) ::close(fd);
    QFile report(reportFile);
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write((messages.join(u'\n') + u'\n').toUtf8());
}

namespace {

// Why a child cannot be run under the limit, soft and hard alike: a hard
// limit of this process below it that the system does not let it raise (a
// user without CAP_SYS_RESOURCE); empty where it can.
std::string LimitRefused(long long limit)
{
    rlimit own{};
    if (::getrlimit(RLIMIT_NOFILE, &own) != 0) return "the limit of open files cannot be read";
    if (own.rlim_max == RLIM_INFINITY || rlim_t(limit) <= own.rlim_max) return {};
    // Raised and put back at once: whether the system lets this process raise it.
    rlimit raised = own;
    raised.rlim_max = rlim_t(limit);
    if (::setrlimit(RLIMIT_NOFILE, &raised) != 0) {
        return "the hard limit of " + std::to_string(own.rlim_max) +
               " open files is below it, and this process may not raise it (" + std::strerror(errno) + ")";
    }
    ::setrlimit(RLIMIT_NOFILE, &own);
    return {};
}

// At the fewest descriptors the application runs with and above, holding
// its most, in a format written by the run itself and one converted: the run
// under each limit ends as a process ends by itself, writes every row, each
// file holding its row's symbol, tells that all were generated, and its
// preferences save after it is written.
void EveryRowUnderEachLimit(const char* format, int count)
{
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    if (prlimit.isEmpty()) GTEST_SKIP() << "no prlimit to run the program under a limit";
    QRandomGenerator random(43);
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << TestSupport::WithCheck(QStringLiteral("590") + TestSupport::Digits(random, 9));
    const int minimum = int(Platform::kApplicationDescriptors);
    std::string notRun;
    std::string refusal;
    for (const int limit : {minimum, minimum + 3, 48, 64, 96}) {
        SCOPED_TRACE(testing::Message() << format << ", limit " << limit);
        if (const std::string refused = LimitRefused(limit + TestSupport::SanitizerDescriptors()); !refused.empty()) {
            notRun += (notRun.empty() ? "" : ", ") + std::to_string(limit);
            refusal = refused;
            continue;
        }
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
        // The xdg-open first on its path records its id and runs until ended.
        const QString bin = run.filePath(QStringLiteral("bin"));
        ASSERT_TRUE(QDir().mkpath(bin));
        QFile opener(bin + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\n" +
                     TestSupport::RecordProcessIdLine(TestSupport::ShellWord(run.path() + u'/') + "\"${1##*/}.pid\"") +
                     "exec sleep 600\n");
        opener.close();
        ASSERT_TRUE(opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        environment.insert(QString::fromLatin1(kOpeners), run.path());
        environment.insert(QStringLiteral("PATH"), bin + u':' + environment.value(QStringLiteral("PATH")));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        TestSupport::StartWithOnlyTheStandardStreams(
            child, prlimit,
            {QStringLiteral("--nofile=%1:%1").arg(limit + TestSupport::SanitizerDescriptors()), QStringLiteral("--"),
             QCoreApplication::applicationFilePath(),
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
        const QStringList messages = QString::fromUtf8(report.readAll()).trimmed().split(u'\n');

        std::set<QString> decoded;
        for (const QString& file : QDir(output).entryList(QDir::Files)) {
            const QString text = DecodeFile(QDir(output).filePath(file));
            EXPECT_TRUE(rows.contains(text)) << file.toStdString() << " holds " << text.toStdString();
            decoded.insert(text);
        }
        EXPECT_EQ(int(decoded.size()), count) << "told: " << messages.join(u' ').left(600).toStdString();
        EXPECT_TRUE(messages.join(u' ').contains(QStringLiteral("All barcodes have been generated.")))
            << messages.join(u' ').toStdString();
        EXPECT_EQ(messages.value(messages.size() - 1), QString::fromLatin1(kPreferencesSaved))
            << messages.join(u' ').toStdString();
    }
    if (!notRun.empty()) GTEST_SKIP() << "not run under the limits " << notRun << ": " << refusal;
}

} // namespace

TEST(DescriptorLimitBatch, FromTheMinimumUpEveryPNGRowIsWrittenAndThePreferencesSave)
{
    EveryRowUnderEachLimit("PNG", 40);
}

TEST(DescriptorLimitBatch, FromTheMinimumUpEveryPDFRowIsWrittenAndThePreferencesSave)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    EveryRowUnderEachLimit("PDF", 6);
}
