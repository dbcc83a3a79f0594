#include "platform/PollingTimeoutShell.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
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

} // namespace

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
        {"output in pieces",
         sh,
         {QStringLiteral("-c"), QStringLiteral("printf one; sleep 0.1; printf two")},
         5000,
         "onetwo",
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

// With SIGXFSZ (as a FileSizeLimit has it) or SIGPIPE ignored here, a program
// this process runs gets their defaults, as from a shell: beyond the limit it
// is stopped by the signal (status 128 + 25), and a broken pipe ends it
// (128 + 13), as the shell's own status says.
TEST(PollingTimeoutShell, AProgramGetsTheSignalsAShellGivesIt)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        int signal;
        QString script;
    } cases[] = {
        {"SIGXFSZ", SIGXFSZ,
         QStringLiteral("exec 2>/dev/null; ulimit -f 1; head -c 4096 /dev/zero > \"$0\"; printf %s $?")},
        {"SIGPIPE", SIGPIPE, QStringLiteral("exec 2>/dev/null; /bin/sh -c 'kill -s PIPE $$'; printf %s $?")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto old = std::signal(c.signal, SIG_IGN);
        PollingTimeoutShell shell;
        shell.SetTimeOut(10000);
        shell.Execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), c.script, dir.filePath(c.name)});
        std::signal(c.signal, old);
        EXPECT_EQ(shell.ExitCode(), 0);
        EXPECT_EQ(shell.EndingSignal(), 0);
        EXPECT_EQ(shell.Result(), QByteArray::number(128 + c.signal));
    }
    // A program the signal ends has no exit code, and names the signal.
    PollingTimeoutShell shell;
    shell.SetTimeOut(10000);
    shell.Execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -s XFSZ $$")});
    EXPECT_EQ(shell.ExitCode(), -1);
    EXPECT_EQ(shell.EndingSignal(), SIGXFSZ);
}

// With the file-size limit's signal caught and let pass, this process's write
// beyond the limit fails with EFBIG, and a program it starts by any means,
// detached too, gets the signal's default: stopped by it beyond the limit.
TEST(PollingTimeoutShell, WritesBeyondTheLimitFailHereAndProgramsGetTheSignalsDefault)
{
    struct sigaction old {};
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &old), 0);
    Platform::FailWritesBeyondFileSizeLimit();
    QTemporaryDir dir;
    {
        rlimit limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlim_t soft = limit.rlim_cur;
        limit.rlim_cur = 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        const int fd =
            ::open(QFile::encodeName(dir.filePath("here")).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const QByteArray bytes(4096, 'x');
        const ssize_t first = ::write(fd, bytes.constData(), std::size_t(bytes.size()));
        const ssize_t second = ::write(fd, bytes.constData(), std::size_t(bytes.size()));
        const int error = errno;
        ::close(fd);
        limit.rlim_cur = soft;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        EXPECT_EQ(first, 1024);
        EXPECT_EQ(second, -1);
        EXPECT_EQ(error, EFBIG);
    }
    // The detached program reports its shell's status through a pipe it inherits.
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    const bool started = QProcess::startDetached(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("exec 2>/dev/null; ulimit -f 1; head -c 4096 /dev/zero > \"$0\"; printf %s $? > /dev/fd/$1"),
         dir.filePath("there"), QString::number(ends[1])});
    ::close(ends[1]);
    QByteArray status;
    char buffer[16];
    for (ssize_t n = 0; started && (n = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) status.append(buffer, n);
        if (n < 0 && errno != EINTR) break;
    }
    ::close(ends[0]);
    ::sigaction(SIGXFSZ, &old, nullptr);
    ASSERT_TRUE(started);
    EXPECT_EQ(status, QByteArray::number(128 + SIGXFSZ));
}

TEST(PollingTimeoutShell, StopsAHangingProgramAndItsChildrenAtTheDeadline)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("late"));
    PollingTimeoutShell shell;
    shell.SetTimeOut(300);
    QElapsedTimer clock;
    clock.start();
    // The child writes the marker only if it outlives its parent's stop.
    shell.Execute(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("(sleep 1; touch \"$0\") & sleep 30; wait"), marker});
    EXPECT_TRUE(shell.DidTimeout());
    EXPECT_FALSE(shell.IsRunning());
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_LT(clock.elapsed(), 5000);
    QThread::msleep(1500);
    EXPECT_FALSE(QFileInfo::exists(marker));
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
