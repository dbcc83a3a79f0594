// Test entry point: a Qt application object exists for every test, so tests may
// use pictures, fonts and timers, and widgets in the programs of the window
// code. A program that links no Widgets runs without them, as tessaly-render
// does. Runs offscreen unless told otherwise, with a home, XDG folders and a
// runtime folder of its own, removed at its end: what the code or the
// libraries below it write for the user (thumbnails, caches, settings, the
// private temporary files) never reaches the user's folders or stays behind.
// Given --hang-report-after=SECONDS (each test of the build's test list is), a
// test still running that long prints where every thread of the program is
// and ends the program, so that a hang on another machine can be read from
// its log before the runner's own timeout leaves only the output.
#ifdef QT_WIDGETS_LIB
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include "support/TestSupport.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

class HangReport : public ::testing::EmptyTestEventListener {
public:
    explicit HangReport(std::chrono::seconds after) : mAfter(after), mWatch([this] { Watch(); }) {}
    ~HangReport() override
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mDone = true;
        }
        mChanged.notify_all();
        mWatch.join();
    }

    void OnTestStart(const ::testing::TestInfo& test) override
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mName = std::string(test.test_suite_name()) + "." + test.name();
        mRunning = true;
        ++mTurn;
        mChanged.notify_all();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mRunning = false;
        ++mTurn;
        mChanged.notify_all();
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        while (!mDone) {
            if (!mRunning) {
                mChanged.wait(lock);
                continue;
            }
            const unsigned long long turn = mTurn;
            if (mChanged.wait_for(lock, mAfter, [&] { return mDone || mTurn != turn; })) continue;
            std::fprintf(stderr, "\n%s has run for %lld s; the program's threads:\n", mName.c_str(),
                         static_cast<long long>(mAfter.count()));
            std::fflush(stderr);
            Backtraces();
            std::abort();
        }
    }

    // Every thread's stack as gdb reads it, on standard error.
    static void Backtraces()
    {
        const std::string pid = std::to_string(::getpid());
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            ::execlp("gdb", "gdb", "-nx", "-batch", "-p", pid.c_str(), "-ex", "thread apply all bt", nullptr);
            static const char kNoGdb[] = "gdb could not run\n";
            [[maybe_unused]] const ssize_t told = ::write(STDERR_FILENO, kNoGdb, sizeof kNoGdb - 1);
            ::_exit(127);
        }
        if (child > 0) {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }

    const std::chrono::seconds mAfter;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::string mName;
    bool mRunning = false;
    bool mDone = false;
    unsigned long long mTurn = 0;
    std::thread mWatch;
};

// The seconds of --hang-report-after=, taken out of the arguments; 0 when none.
long TakeHangReportAfter(int& argc, char** argv)
{
    static const char kFlag[] = "--hang-report-after=";
    long seconds = 0;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) == 0) {
            seconds = std::strtol(argv[i] + sizeof kFlag - 1, nullptr, 10);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything is read or made: the user of a test's unprivileged child.
    if (!TestSupport::BecomeUnprivilegedWhereAsked()) return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A test program started by a test keeps the folders of the one that started it.
    std::optional<QTemporaryDir> home;
    if (qEnvironmentVariableIsEmpty("TESSALY_TEST_HOME")) {
        home.emplace();
    }
    if (home && home->isValid()) {
        const QDir folder(home->path());
        const auto point = [&folder](const char* variable, const QString& name) {
            folder.mkpath(name);
            qputenv(variable, QFile::encodeName(folder.filePath(name)));
        };
        qputenv("HOME", QFile::encodeName(home->path()));
        qputenv("TESSALY_TEST_HOME", QFile::encodeName(home->path()));
        point("XDG_CONFIG_HOME", QStringLiteral(".config"));
        point("XDG_CACHE_HOME", QStringLiteral(".cache"));
        point("XDG_DATA_HOME", QStringLiteral(".local/share"));
        point("XDG_STATE_HOME", QStringLiteral(".local/state"));
        point("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
        QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const long hangAfter = TakeHangReportAfter(argc, argv);
    TestApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    if (hangAfter > 0) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new HangReport(std::chrono::seconds(hangAfter)));
    }
    return RUN_ALL_TESTS();
}
