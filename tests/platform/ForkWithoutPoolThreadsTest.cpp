#include "support/TestSupport.h"

#include <QFileInfo>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <poll.h>
#include <random>
#include <set>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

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
// the system finds none of them, each looked up by its own id as it ran, as
// the child is made, and the child, allocating and freeing in steps of
// every size, ends by itself.
TEST(ForkWithoutPoolThreads, TheChildIsMadeOnceEveryThreadQtStartedHasLeft)
{
    std::mt19937 random(4101);
    std::mutex mutex;
    std::set<pid_t> ran;
    const auto run = [&] {
        const std::lock_guard<std::mutex> lock(mutex);
        ran.insert(::gettid());
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        ran.clear();
        const int pooled = int(random() % 9);
        const int plain = int(random() % 5);
        for (int n = 0; n < pooled; ++n) QThreadPool::globalInstance()->start(run);
        std::vector<std::unique_ptr<QThread>> threads;
        for (int n = 0; n < plain; ++n) {
            threads.emplace_back(n % 2 ? QThread::create(run) : new QThread);
            if (n % 2 == 0) QObject::connect(threads.back().get(), &QThread::started, run);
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
        int left = 0;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            EXPECT_GE(ran.size(), std::size_t(plain) + std::size_t(pooled > 0)) << "threads that ran";
            EXPECT_LE(ran.size(), std::size_t(plain) + std::size_t(pooled)) << "threads that ran";
            for (const pid_t thread : ran) left += QFileInfo::exists(QStringLiteral("/proc/self/task/%1").arg(thread));
        }
        EXPECT_EQ(left, 0) << "ended threads still in the process";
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
