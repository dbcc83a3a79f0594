#include "platform/PollingTimeoutShell.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <unistd.h>

using Platform::MacCommandPathSearch;
using Platform::PollingTimeoutShell;

namespace {

// Keeps the lookup's folder list and cache as they were.
class SearchPathGuard {
public:
    SearchPathGuard() : mPath(MacCommandPathSearch::Path()) {}
    ~SearchPathGuard()
    {
        MacCommandPathSearch::Path() = mPath;
        MacCommandPathSearch::SetUseCache(false);
    }

private:
    QStringList mPath;
};

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The descriptors this process has open.
qsizetype OpenDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
        .size();
}

} // namespace

// A program that is not there, or is no executable file, fails to start in a
// polled run and in a plain one, and leaves no descriptor open however often
// it is tried; nor does a lookup whose "which" is not on the path. (A start
// that fails at exec keeps one of the toolkit's each time.)
TEST(PollingTimeoutShell, AProgramThatCannotStartLeavesNoDescriptorOpen)
{
    QTemporaryDir dir;
    const QString plain = QDir(dir.path()).filePath(QStringLiteral("not executable"));
    Touch(plain);
    const QString programs[] = {QDir(dir.path()).filePath(QStringLiteral("missing")), plain, dir.path(),
                                QStringLiteral("tessaly-no-such-program")};
    const qsizetype before = OpenDescriptors();
    for (const QString& program : programs) {
        for (const std::int64_t timeOut : {0, 500}) {
            SCOPED_TRACE(program.toStdString() + (timeOut > 0 ? ", polled" : ", plain"));
            PollingTimeoutShell shell;
            shell.SetTimeOut(timeOut);
            for (int i = 0; i < 5; ++i) {
                shell.Execute(program, {QStringLiteral("x")});
                EXPECT_TRUE(shell.FailedToStart());
                EXPECT_EQ(shell.ExitCode(), -1);
                EXPECT_FALSE(shell.IsRunning());
                EXPECT_FALSE(shell.DidTimeout());
            }
        }
    }
    EXPECT_EQ(OpenDescriptors(), before);

    // A program that is there still runs, by name and by path.
    PollingTimeoutShell shell;
    shell.SetTimeOut(5000);
    for (const QString& program : {QStringLiteral("sh"), QStringLiteral("/bin/sh")}) {
        shell.Execute(program, {QStringLiteral("-c"), QStringLiteral("exit 3")});
        EXPECT_FALSE(shell.FailedToStart()) << program.toStdString();
        EXPECT_EQ(shell.ExitCode(), 3) << program.toStdString();
    }

    SearchPathGuard guard;
    MacCommandPathSearch::Path() = {dir.path()};
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()));
    const qsizetype beforeLookups = OpenDescriptors();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(MacCommandPathSearch::Lookup(QStringLiteral("tool-%1").arg(i)).isEmpty());
    EXPECT_EQ(OpenDescriptors(), beforeLookups);
    qputenv("PATH", path);
}

TEST(PollingTimeoutShell, RunsWithArgumentVectorsAndReportsTheOutcome)
{
    struct Case {
        const char* name;
        QString program;
        QStringList arguments;
        std::int64_t timeOut;
        QByteArray result;
        std::int64_t exitCode;
        bool timedOut;
    };
    const QString sh = QStringLiteral("/bin/sh");
    const Case cases[] = {
        {"output in pieces, beyond a pipe's buffer",
         sh,
         {QStringLiteral("-c"), QStringLiteral("printf one; head -c 200000 /dev/zero; printf two")},
         5000,
         "one" + QByteArray(200000, '\0') + "two",
         0,
         false},
        {"exit status", sh, {QStringLiteral("-c"), QStringLiteral("printf err >&2; exit 3")}, 5000, "err", 3, false},
        {"one argument with blanks and quotes",
         sh,
         {QStringLiteral("-c"), QStringLiteral("printf '%s|' \"$@\""), QStringLiteral("sh"),
          QStringLiteral("a b'\"c; rm x"), QStringLiteral("$HOME")},
         5000,
         "a b'\"c; rm x|$HOME|",
         0,
         false},
        {"missing program", QStringLiteral("/nonexistent/tool"), {}, 5000, "", -1, false},
        {"no time-out waits plainly", sh, {QStringLiteral("-c"), QStringLiteral("exit 4")}, 0, "", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PollingTimeoutShell shell;
        shell.SetTimeOut(c.timeOut);
        shell.Execute(c.program, c.arguments);
        EXPECT_EQ(shell.Result(), c.result);
        EXPECT_EQ(shell.ExitCode(), c.exitCode);
        EXPECT_EQ(shell.DidTimeout(), c.timedOut);
        EXPECT_EQ(shell.ExecuteMode(), PollingTimeoutShell::Synchronous);
    }
}

// Result and DidTimeout are the last polled run's: a plain start after it, with
// no time-out or in interactive mode, changes neither, whatever it writes.
TEST(PollingTimeoutShell, APlainStartLeavesTheLastPolledRunsResult)
{
    const QString sh = QStringLiteral("/bin/sh");
    struct Case {
        const char* name;
        QString polled; // the polled run's script
        QByteArray result;
        bool timedOut;
    };
    const Case cases[] = {
        {"after a run that ended", QStringLiteral("printf first"), "first", false},
        {"after a run stopped at its deadline", QStringLiteral("exec sleep 30"), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PollingTimeoutShell shell;
        shell.SetTimeOut(c.timedOut ? 300 : 10000);
        shell.Execute(sh, {QStringLiteral("-c"), c.polled});
        ASSERT_EQ(shell.DidTimeout(), c.timedOut);
        ASSERT_EQ(shell.Result(), c.result);

        // No time-out, synchronous: waits for the program.
        shell.SetTimeOut(0);
        shell.Execute(sh, {QStringLiteral("-c"), QStringLiteral("printf second; exit 5")});
        EXPECT_EQ(shell.ExitCode(), 5);
        EXPECT_EQ(shell.Result(), c.result);
        EXPECT_EQ(shell.DidTimeout(), c.timedOut);

        // Interactive, with a time-out: only started; polled and closed by hand.
        shell.SetTimeOut(10000);
        shell.SetExecuteMode(PollingTimeoutShell::Interactive);
        shell.Execute(sh, {QStringLiteral("-c"), QStringLiteral("printf third; exec sleep 30")});
        for (int i = 0; i < 20; ++i) shell.Poll();
        shell.Close();
        EXPECT_FALSE(shell.IsRunning());
        EXPECT_EQ(shell.Result(), c.result);
        EXPECT_EQ(shell.DidTimeout(), c.timedOut);

        // The next polled run starts afresh.
        shell.SetExecuteMode(PollingTimeoutShell::Synchronous);
        shell.Execute(sh, {QStringLiteral("-c"), QStringLiteral("printf fourth")});
        EXPECT_EQ(shell.Result(), "fourth");
        EXPECT_FALSE(shell.DidTimeout());
    }
}

// With SIGXFSZ ignored here (as a FileSizeLimit has it), a program this
// process runs gets its default, as from a shell: beyond the limit it is
// stopped by the signal, and the shell's own status says so (128 + 25).
TEST(PollingTimeoutShell, AProgramGetsTheSignalsAShellGivesIt)
{
    QTemporaryDir dir;
    const auto old = std::signal(SIGXFSZ, SIG_IGN);
    PollingTimeoutShell shell;
    shell.SetTimeOut(10000);
    shell.Execute(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("exec 2>/dev/null; ulimit -f 1; head -c 4096 /dev/zero > \"$0\"; printf %s $?"),
                   dir.filePath(QStringLiteral("beyond"))});
    std::signal(SIGXFSZ, old);
    EXPECT_EQ(shell.ExitCode(), 0);
    EXPECT_EQ(shell.EndingSignal(), 0);
    EXPECT_EQ(shell.Result(), QByteArray::number(128 + SIGXFSZ));
    // A program the signal ends has no exit code, and names the signal.
    shell.Execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -s XFSZ $$")});
    EXPECT_EQ(shell.ExitCode(), -1);
    EXPECT_EQ(shell.EndingSignal(), SIGXFSZ);
}

// Every process of the program holds the writing end of a pipe, inherited;
// the pipe ends only when the last of them has ended. The program, had it
// ended by itself, would leave a mark.
TEST(PollingTimeoutShell, StopsAHangingProgramAndItsChildrenAtTheDeadline)
{
    QTemporaryDir dir;
    const QString ended = dir.filePath(QStringLiteral("ended by itself"));
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    PollingTimeoutShell shell;
    shell.SetTimeOut(300);
    QElapsedTimer clock;
    clock.start();
    shell.Execute(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("sleep 30 & sleep 30; wait; : > \"$0\""), ended});
    const qint64 elapsed = clock.elapsed();
    ::close(ends[1]);
    EXPECT_TRUE(shell.DidTimeout());
    EXPECT_FALSE(shell.IsRunning());
    EXPECT_GE(elapsed, 300);
    // The child left running in the background would hold the pipe for 30 s.
    pollfd end{ends[0], POLLIN, 0};
    EXPECT_EQ(::poll(&end, 1, 10000), 1) << "a process of the program outlived its stop";
    char byte = 0;
    EXPECT_EQ(::read(ends[0], &byte, 1), 0);
    ::close(ends[0]);
    EXPECT_FALSE(QFileInfo::exists(ended)) << "the program stopped at the deadline, not at its own end";
}

TEST(MacCommandPathSearch, SearchesTheFoldersInOrderThenWhich)
{
    SearchPathGuard guard;
    QTemporaryDir dir;
    const QDir root(dir.path());
    for (const char* sub : {"first", "second", "third", "third/tool-a"}) root.mkpath(QString::fromLatin1(sub));
    Touch(root.filePath(QStringLiteral("first/tool-b")));
    Touch(root.filePath(QStringLiteral("second/tool-a"))); // no execute permission: still found
    Touch(root.filePath(QStringLiteral("second/tool-b")));
    Touch(root.filePath(QStringLiteral("a-file")));

    MacCommandPathSearch::Path() = {root.filePath(QStringLiteral("missing")), root.filePath(QStringLiteral("a-file")),
                                    root.filePath(QStringLiteral("third")), root.filePath(QStringLiteral("first")),
                                    root.filePath(QStringLiteral("second"))};
    struct Case {
        QString name;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("tool-a"), root.filePath(QStringLiteral("second/tool-a"))},
        {QStringLiteral("tool-b"), root.filePath(QStringLiteral("first/tool-b"))},
        {QStringLiteral("sh"), QFileInfo(QStringLiteral("/bin/sh")).exists() ? QString() : QString()},
        {QString(), QString()},
        {QStringLiteral("no-such-tool-anywhere"), QString()},
        {QStringLiteral("../first/tool-b"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString answer = MacCommandPathSearch::Lookup(c.name);
        if (c.name == QLatin1String("sh")) {
            // Found by "which": an absolute path ending in the name.
            EXPECT_TRUE(answer.startsWith(QLatin1Char('/')) && answer.endsWith(QLatin1String("/sh")))
                << answer.toStdString();
        } else {
            EXPECT_EQ(answer, c.expected);
        }
        EXPECT_EQ(MacCommandPathSearch::HasCommand(c.name), !answer.isEmpty());
    }
}

TEST(MacCommandPathSearch, TheCacheKeepsAnswersUntilEmptied)
{
    SearchPathGuard guard;
    QTemporaryDir dir;
    MacCommandPathSearch::Path() = {dir.path()};
    const QString tool = QDir(dir.path()).filePath(QStringLiteral("cached-tool"));
    Touch(tool);

    EXPECT_EQ(MacCommandPathSearch::Lookup(QStringLiteral("cached-tool")), tool);
    QFile::remove(tool);
    EXPECT_EQ(MacCommandPathSearch::Lookup(QStringLiteral("cached-tool")), QString()) << "cache off: searched anew";

    Touch(tool);
    MacCommandPathSearch::SetUseCache(true);
    EXPECT_EQ(MacCommandPathSearch::Lookup(QStringLiteral("cached-tool")), tool);
    QFile::remove(tool);
    EXPECT_EQ(MacCommandPathSearch::Lookup(QStringLiteral("cached-tool")), tool);
    MacCommandPathSearch::ClearCache();
    EXPECT_EQ(MacCommandPathSearch::Lookup(QStringLiteral("cached-tool")), QString());
}
