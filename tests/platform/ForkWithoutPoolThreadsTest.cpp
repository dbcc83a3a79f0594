#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <poll.h>
#include <random>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The names, as the system gives them, of this process's threads besides the caller.
std::vector<QByteArray> OtherThreads()
{
    const QString self = QString::number(::gettid());
    std::vector<QByteArray> names;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task == self) continue;
        QFile comm(QStringLiteral("/proc/self/task/") + task + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly)) names.push_back(comm.readAll().trimmed());
    }
    return names;
}

// Whether the child ended by itself, with 0, within a minute; killed otherwise.
bool EndsWell(pid_t child)
{
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    if (ended >= 0) {
        pollfd watched{ended, POLLIN, 0};
        const bool done = ::poll(&watched, 1, 60000) > 0;
        ::close(ended);
        if (!done) ::kill(child, SIGKILL);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A child is made only once the threads Qt started and has told ended are
// gone from the process, whatever their number and kind (seeded: pool
// threads, plain QThreads, threads of QThread::create, each ending at once):
// the system lists none of them beside the caller as the child is made, and
// the child, allocating and freeing in steps of every size, ends by itself.
TEST(ForkWithoutPoolThreads, TheChildIsMadeOnceEveryThreadQtStartedHasLeft)
{
    std::mt19937 random(4101);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const int pooled = int(random() % 9);
        const int plain = int(random() % 5);
        for (int n = 0; n < pooled; ++n)
            QThreadPool::globalInstance()->start([] { delete new std::vector<char>(4096); });
        std::vector<std::unique_ptr<QThread>> threads;
        for (int n = 0; n < plain; ++n) {
            threads.emplace_back(n % 2 ? QThread::create([] { delete new std::vector<int>(1000); }) : new QThread);
            threads.back()->start();
            if (n % 2 == 0) threads.back()->quit();
        }
        for (const std::unique_ptr<QThread>& thread : threads) ASSERT_TRUE(thread->wait(60000));
        const pid_t child = TestSupport::ForkWithoutPoolThreads();
        if (child == 0) {
            for (std::size_t size = 16; size <= (std::size_t(1) << 20); size *= 2) delete[] new char[size];
            ::_exit(0);
        }
        ASSERT_GT(child, 0);
        std::vector<QByteArray> left;
        for (const QByteArray& name : OtherThreads())
            if (name == "Thread (pooled)" || name.startsWith("QThread")) left.push_back(name);
        EXPECT_TRUE(left.empty()) << left.size() << " ended threads still in the process, the first "
                                  << left.front().toStdString();
        EXPECT_TRUE(EndsWell(child));
    }
}

// A thread Qt started that is still running at the bound (an idle thread of
// a pool of the test's own, which never expires) fails the test, and the
// child is made all the same.
TEST(ForkWithoutPoolThreads, AThreadStillRunningAtTheBoundFailsTheTest)
{
    QThreadPool own;
    own.setExpiryTimeout(-1);
    QSemaphore ran;
    own.start([&ran] { ran.release(); });
    ran.acquire();
    static pid_t child = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            child = TestSupport::ForkWithoutPoolThreads(std::chrono::milliseconds(20));
            if (child == 0) ::_exit(0);
        },
        "1 threads Qt started were still running when the child was made");
    ASSERT_GT(child, 0);
    EXPECT_TRUE(EndsWell(child));
}

} // namespace
