// The process check every test program runs after each test: a test that
// leaves the process changed fails, naming what it left, and a listing of
// the open descriptors that cannot be made is told as a failure.
#include "platform/FontSource.h"
#include "platform/PollingTimeoutShell.h"
#include "support/TestSupport.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Two tests in one executable act as parent and child. The parent starts the executable again for
// one kind of leftover at a time, passing its name in the environment variable named here and
// filtering the run to the child test. The child makes that one change without undoing it, so the
// check that follows must fail. The parent then compares the child's exit code and merged output
// with what the case expects. Without the variable the child test skips, so an ordinary run stays
// unchanged.
constexpr char kLeave[] = "TESSALY_PROCESS_CHECK_LEAVES";

// Runs only in the process the next test starts, leaving what it is told.
TEST(ProcessCheck, LeavesWhatItIsTold)
{
    const QByteArray what = qgetenv(kLeave);
    if (what.isEmpty()) GTEST_SKIP() << "runs in a process of its own";
    if (what == "mouse") {
        QWindow window;
        window.resize(40, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A press with no release: the application's state and QTest's own both keep the left
        // button (0x1) as held, which is why this case expects two failures.
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(10, 10));
    } else if (what == "attribute") {
        // Flipped rather than set, so the value differs from the one before whichever way the
        // process started.
        QCoreApplication::setAttribute(Qt::AA_DontShowIconsInMenus,
                                       !QCoreApplication::testAttribute(Qt::AA_DontShowIconsInMenus));
    } else if (what == "quit") {
        QGuiApplication::setQuitOnLastWindowClosed(!QGuiApplication::quitOnLastWindowClosed());
    } else if (what == "icon") {
        QPixmap picture(16, 16);
        picture.fill(Qt::red);
        QGuiApplication::setWindowIcon(QIcon(picture));
    } else if (what == "name") {
        QGuiApplication::setDesktopFileName(QStringLiteral("left-behind"));
    } else if (what == "test mode") {
        QStandardPaths::setTestModeEnabled(!TestSupport::StandardPathsTestMode());
    } else if (what == "clipboard") {
        QGuiApplication::clipboard()->setText(QStringLiteral("left behind"));
    } else if (what == "descriptor") {
        // The array goes at the end of the block, but both descriptors stay open because nothing
        // closes them.
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
    } else if (what == "family") {
        QFile face(QDir(TestSupport::SourceDir()).filePath(QStringLiteral("resources/Fonts/TessalyOCRB.ttf")));
        ASSERT_TRUE(face.open(QIODevice::ReadOnly));
        ASSERT_GE(QFontDatabase::addApplicationFontFromData(face.readAll()), 0);
    } else if (what == "face") {
        // Being static, the object outlives the test body and still exists when the check runs.
        static const Platform::FaceRegistration kept =
            Platform::RegisterFaceName(QStringLiteral("Left Behind"), QStringLiteral("Left"), QStringLiteral("Bold"));
    } else if (what == "search path") {
        Platform::MacCommandPathSearch::Path().prepend(QStringLiteral("/left/behind"));
    } else if (what == "no descriptor left") {
        // The check's own listing needs one descriptor more than the process holds.
        rlimit limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        const int highest = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::NoDotAndDotDot).size();
        // The soft limit bounds descriptor numbers: with 10 entries listed it becomes 18, so dup
        // can hand out numbers up to 17 and then fails, which ends the loop. The low limit keeps
        // the loop short and binds only this child process.
        limit.rlim_cur = rlim_t(highest + 8);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
        while (::dup(STDERR_FILENO) >= 0) {
        }
    } else {
        // An unknown name also gives one failure and exit code 1, so it takes the expected words
        // in the parent to tell it from a real leftover.
        FAIL() << "nothing to leave named " << what.constData();
    }
}

// Each state a test leaves fails it with the words naming it, once.
TEST(ProcessCheck, ATestThatLeavesTheProcessChangedFailsNamingWhatItLeft)
{
    if (qEnvironmentVariableIsSet(kLeave)) GTEST_SKIP() << "runs in the parent";
    const struct {
        const char* leave;
        std::vector<const char*> told;
        int failures = 1;
    } cases[] = {
        {"mouse",
         {"The test left the application's mouse buttons held as 0x1 (0x0 before)",
          "The test left QTest's mouse buttons held as 0x1 (0x0 before)"},
         2},
        {"attribute", {"The test left the application's attribute AA_DontShowIconsInMenus (2)"}},
        {"quit", {"The test left the application's quitOnLastWindowClosed false"}},
        {"icon", {"The test left the application's window icon changed"}},
        {"name", {"The test left the application's names changed: added \"left-behind\""}},
        {"test mode", {"The test left QStandardPaths' test mode changed"}},
        {"clipboard", {"The test left the clipboard changed, holding text/plain (text \"left behind\")"}},
        {"descriptor", {"The test left descriptors open:", "(pipe:["}},
        {"family", {"The test left Qt's font families changed", "added \"Tessaly OCR-B\""}},
        {"face", {"The test left the faces registered changed: added \"name Left Behind: Left, Bold\""}},
        {"search path", {"The test left the command search path changed: added \"/left/behind\""}},
        {"no descriptor left", {"The open descriptors could not be listed: /proc/self/fd: Too many open files"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leave);
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizers' own checks (a type's first check of an object makes a
        // pipe) need descriptors the child no longer has.
        if (std::string(c.leave) == "no descriptor left") {
            // GTEST_SKIP would return from the whole test and drop any cases after this one, so
            // the skip is printed by hand.
            std::cout << "SKIPPED " << c.leave << ": the sanitizers' checks need descriptors in the child\n";
            continue;
        }
#endif
        QProcess child;
        QProcessEnvironment environment = TestSupport::ChildTestEnvironment();
        environment.insert(QString::fromLatin1(kLeave), QString::fromLatin1(c.leave));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The link resolves to the running test program itself, so the child has the same tests
        // and the same check built in.
        child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                    {QStringLiteral("--gtest_filter=ProcessCheck.LeavesWhatItIsTold")});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 1) << output.toStdString();
        for (const char* told : c.told) EXPECT_TRUE(output.contains(QString::fromUtf8(told))) << output.toStdString();
        // gtest heads each failed assertion with "Failure", so the count catches a state reported
        // twice or an extra leftover, which the exit code of 1 would not show.
        EXPECT_EQ(output.count(QStringLiteral("Failure")), c.failures) << output.toStdString();
    }
}

} // namespace
