// Test entry point: a Qt application object exists for every test, so tests may
// use pictures, fonts and timers, and widgets in the programs of the window
// code. A program that links no Widgets runs without them, as tessaly-render
// does. Runs offscreen unless told otherwise, with a home, XDG folders and a
// runtime folder of its own, removed at its end: what the code or the
// libraries below it write for the user (thumbnails, caches, settings, the
// private temporary files) never reaches the user's folders or stays behind.
// Given --hang-report-after=SECONDS (each test of the build's test list is,
// and each program run whole), a phase of the program still running that
// long (its start, a suite's set-up, a test, a suite's tear-down, its end)
// prints where every thread of the program is and ends the program, so that
// a hang on another machine can be read from its log before the runner's
// own timeout leaves only the output; gdb is given --hang-report-gdb-limit=
// SECONDS (25 by default) to read the stacks. What a user's session may set
// that changes Qt's scale, fonts, theme or the locale is set as the tests'
// measures assume, whatever shell runs them.
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#include <QWidget>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QWindow>
#include <gmock/gmock.h>

#include "support/TestSupport.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Watches the program from its start, one phase after another: its start,
// each suite's set-up, each test, each suite's tear-down, the program's end.
// A phase still running after the time given prints its name and every
// thread's stack, and ends the program.
class HangReport : public ::testing::EmptyTestEventListener {
public:
    HangReport(std::chrono::seconds after, std::chrono::seconds gdbLimit)
        : mAfter(after), mGdbLimit(gdbLimit), mWatch([this] { Watch(); })
    {
    }
    ~HangReport() override
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mDone = true;
        }
        mChanged.notify_all();
        mWatch.join();
    }

    void OnTestProgramStart(const ::testing::UnitTest&) override { Enter("the program's set-up"); }
    void OnTestSuiteStart(const ::testing::TestSuite& suite) override
    {
        Enter(std::string(suite.name()) + "'s set-up (SetUpTestSuite)");
    }
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        Enter(std::string(test.test_suite_name()) + "." + test.name());
    }
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        // Until the next test starts, or the suite ends.
        Enter(std::string(test.test_suite_name()) + "'s tear-down (TearDownTestSuite), after " +
              test.test_suite_name() + "." + test.name());
    }
    void OnTestSuiteEnd(const ::testing::TestSuite& suite) override
    {
        Enter("the program, after " + std::string(suite.name()));
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { Enter("the program's end"); }

private:
    void Enter(std::string phase)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mPhase = std::move(phase);
        ++mTurn;
        mChanged.notify_all();
    }

    void Watch()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        while (!mDone) {
            const unsigned long long turn = mTurn;
            if (mChanged.wait_for(lock, mAfter, [&] { return mDone || mTurn != turn; })) continue;
            std::fprintf(stderr, "\n%s has run for %lld s; the program's threads:\n", mPhase.c_str(),
                         static_cast<long long>(mAfter.count()));
            std::fflush(stderr);
            Backtraces(::getpid());
            // A test's own child that hangs holds it up as often as the
            // test does: its stacks too.
            for (const pid_t child : Children()) {
                std::fprintf(stderr, "\nThe threads of its child %d:\n", static_cast<int>(child));
                std::fflush(stderr);
                Backtraces(child);
            }
            std::abort();
        }
    }

    // Every thread's stack as gdb reads it, on standard error. gdb may attach
    // where ptrace is kept to a process's ancestors (Yama's ptrace_scope 1):
    // the program names it its tracer before gdb starts. A gdb still running
    // after mGdbLimit (--hang-report-gdb-limit=SECONDS, 25 by default) is
    // ended, so that the report itself cannot hang.
    // The processes this program started that still run, as the system lists them.
    static std::vector<pid_t> Children()
    {
        std::vector<pid_t> children;
        const std::string tasks = "/proc/self/task";
        DIR* folder = ::opendir(tasks.c_str());
        if (!folder) return children;
        while (const dirent* task = ::readdir(folder)) {
            if (task->d_name[0] == '.') continue;
            FILE* listed = std::fopen((tasks + '/' + task->d_name + "/children").c_str(), "r");
            if (!listed) continue;
            int child = 0;
            while (std::fscanf(listed, "%d", &child) == 1) children.push_back(child);
            std::fclose(listed);
        }
        ::closedir(folder);
        return children;
    }

    void Backtraces(pid_t of)
    {
        const std::string pid = std::to_string(of);
        const std::string overrun =
            "gdb had not ended after " + std::to_string(mGdbLimit.count()) + " s and is ended\n";
        // The child of this threaded program makes only calls safe after
        // fork until it execs: all it uses is made before.
        char gdb[] = "gdb", noInit[] = "-nx", batch[] = "-batch", attach[] = "-p", command[] = "-ex",
             stacks[] = "thread apply all bt";
        char* const arguments[] = {gdb,     noInit, batch,  attach, const_cast<char*>(pid.c_str()),
                                   command, stacks, nullptr};
        int go[2];
        if (::pipe2(go, O_CLOEXEC) != 0) return;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(go[1]);
            char byte = 0;
            while (::read(go[0], &byte, 1) < 0 && errno == EINTR) {
            }
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            ::execvp(gdb, arguments);
            static const char kNoGdb[] = "gdb could not run\n";
            [[maybe_unused]] const ssize_t told = ::write(STDERR_FILENO, kNoGdb, sizeof kNoGdb - 1);
            ::_exit(127);
        }
        ::close(go[0]);
        if (child < 0) {
            ::close(go[1]);
            return;
        }
        // Fails without Yama, where nothing needs it.
        ::prctl(PR_SET_PTRACER, static_cast<unsigned long>(child), 0, 0, 0);
        [[maybe_unused]] const ssize_t sent = ::write(go[1], "g", 1);
        ::close(go[1]);
        const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(mGdbLimit);
        const int ended = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
        bool done = false;
        bool reaped = false;
        int status = 0;
        if (ended >= 0) {
            pollfd watched{ended, POLLIN, 0};
            int ready = 0;
            while ((ready = ::poll(&watched, 1, static_cast<int>(limit.count()))) < 0 && errno == EINTR) {
            }
            done = ready > 0;
            ::close(ended);
        } else {
            // Without pidfd_open (an older kernel, a filter that refuses it)
            // gdb is looked for every few milliseconds until the limit.
            const auto deadline = std::chrono::steady_clock::now() + limit;
            for (;;) {
                const pid_t got = ::waitpid(child, &status, WNOHANG);
                if (got == child) {
                    done = reaped = true;
                    break;
                }
                if ((got < 0 && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) break;
                ::poll(nullptr, 0, 10);
            }
        }
        if (!done) {
            [[maybe_unused]] const ssize_t told = ::write(STDERR_FILENO, overrun.data(), overrun.size());
            ::kill(child, SIGKILL);
        }
        while (!reaped && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }

    const std::chrono::seconds mAfter;
    const std::chrono::seconds mGdbLimit;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::string mPhase = "the program's start";
    bool mDone = false;
    unsigned long long mTurn = 0;
    std::thread mWatch;
};

// What a test may change for the whole process and must put back: the key
// modifiers the application holds as pressed (the last key event a test
// sent leaves them), the environment, the working folder, the windows
// shown and the application's windows left behind hidden (one that only
// hides when closed, such as Settings, is still the one the next test is
// given; one its owner deletes, a progress window, stays until deleted).
// A test that ends with any of them changed fails, saying what it left, and
// they are put back as they were (its windows aside), so that the next test
// starts where the program did.
class ProcessKeptAsFound : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        mEnvironment = Environment();
        mFolder = QDir::currentPath();
        mWindows = ShownWindows();
        mOpen = OpenWindows();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers(); held != Qt::NoModifier) {
            ADD_FAILURE() << "The test left key modifiers held (0x" << std::hex << held.toInt() << std::dec
                          << "): TestSupport::KeysLetGo lets go of them";
            TestSupport::LetGoOfKeys();
        }
        const std::map<std::string, std::string> now = Environment();
        if (now != mEnvironment) {
            std::string changed;
            for (const auto& [name, value] : mEnvironment) {
                const auto it = now.find(name);
                if (it == now.end()) {
                    changed += " " + name + " (unset)";
                    ::setenv(name.c_str(), value.c_str(), 1);
                } else if (it->second != value) {
                    changed += " " + name;
                    ::setenv(name.c_str(), value.c_str(), 1);
                }
            }
            for (const auto& [name, value] : now) {
                if (mEnvironment.count(name) == 0) {
                    changed += " " + name + " (set)";
                    ::unsetenv(name.c_str());
                }
            }
            ADD_FAILURE() << "The test left the environment changed:" << changed;
        }
        if (QDir::currentPath() != mFolder) {
            ADD_FAILURE() << "The test left the working folder at " << QDir::currentPath().toStdString();
            QDir::setCurrent(mFolder);
        }
        const QStringList shown = ShownWindows();
        for (const QString& window : shown) {
            if (!mWindows.contains(window)) ADD_FAILURE() << "The test left a window shown: " << window.toStdString();
        }
        for (const QString& window : OpenWindows()) {
            if (!mOpen.contains(window) && !shown.contains(window)) {
                ADD_FAILURE() << "The test left a window behind, hidden: " << window.toStdString();
            }
        }
    }

private:
    static std::map<std::string, std::string> Environment()
    {
        std::map<std::string, std::string> variables;
        for (char** entry = environ; *entry; ++entry) {
            const char* equals = std::strchr(*entry, '=');
            if (equals) variables.emplace(std::string(*entry, std::size_t(equals - *entry)), std::string(equals + 1));
        }
        return variables;
    }
    // Each shown window, by its address and its class.
    static QStringList ShownWindows()
    {
        QStringList shown;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (!window->isVisible()) continue;
            const QObject* owner = window;
#ifdef QT_WIDGETS_LIB
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->windowHandle() == window) owner = widget;
            }
#endif
            shown << QStringLiteral("%1 at 0x%2")
                         .arg(QString::fromLatin1(owner->metaObject()->className()))
                         .arg(quintptr(owner), 0, 16);
        }
        return shown;
    }

    // Each of the application's windows still standing, shown or hidden.
    // Those closed go with the deletions still posted.
    static QStringList OpenWindows()
    {
        QStringList open;
#ifdef QT_WIDGETS_LIB
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->inherits("Platform::DesktopWindow")) continue;
            open << QStringLiteral("%1 at 0x%2")
                        .arg(QString::fromLatin1(widget->metaObject()->className()))
                        .arg(quintptr(widget), 0, 16);
        }
#endif
        return open;
    }

    std::map<std::string, std::string> mEnvironment;
    QString mFolder;
    QStringList mWindows;
    QStringList mOpen;
};

// The seconds of a flag such as --hang-report-after=, taken out of the
// arguments; the fallback when none.
long TakeSeconds(int& argc, char** argv, const char* flag, long fallback)
{
    const std::size_t length = std::strlen(flag);
    long seconds = fallback;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, length) == 0) {
            seconds = std::strtol(argv[i] + length, nullptr, 10);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return seconds;
}

// Sets, before the application is made, the environment the tests' measures
// assume: no scale or font resolution of the user's, no desktop's theme, the
// C locale in UTF-8, and the system's lists of data and configuration
// folders. The platform given (QT_QPA_PLATFORM) is kept.
void SetTheTestsEnvironment()
{
    for (const char* variable : {"QT_FONT_DPI",
                                 "QT_SCALE_FACTOR",
                                 "QT_SCREEN_SCALE_FACTORS",
                                 "QT_AUTO_SCREEN_SCALE_FACTOR",
                                 "QT_ENABLE_HIGHDPI_SCALING",
                                 "QT_SCALE_FACTOR_ROUNDING_POLICY",
                                 "QT_USE_PHYSICAL_DPI",
                                 "QT_DEVICE_PIXEL_RATIO",
                                 "QT_QPA_PLATFORMTHEME",
                                 "QT_STYLE_OVERRIDE",
                                 "QT_QPA_FONTDIR",
                                 "QT_FONT_HINTING",
                                 "XDG_CURRENT_DESKTOP",
                                 "XDG_SESSION_DESKTOP",
                                 "DESKTOP_SESSION",
                                 "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID",
                                 "XDG_DATA_DIRS",
                                 "XDG_CONFIG_DIRS",
                                 "LANGUAGE"}) {
        qunsetenv(variable);
    }
    for (const QString& variable : QProcessEnvironment::systemEnvironment().keys()) {
        if (variable.startsWith(QLatin1String("LC_"))) qunsetenv(variable.toLatin1().constData());
    }
    qputenv("LANG", "C.UTF-8");
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything is read or made: the user of a test's unprivileged child.
    if (!TestSupport::BecomeUnprivilegedWhereAsked()) return 2;
    if (!TestSupport::TakeChildPart()) return 2;
    SetTheTestsEnvironment();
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
    const long hangAfter = TakeSeconds(argc, argv, "--hang-report-after=", 0);
    const long gdbLimit = TakeSeconds(argc, argv, "--hang-report-gdb-limit=", 25);
    // From here: the application's start is watched too. gtest deletes the
    // report with its other listeners when the program ends.
    HangReport* const report =
        hangAfter > 0 ? new HangReport(std::chrono::seconds(hangAfter), std::chrono::seconds(gdbLimit)) : nullptr;
    TestApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    if (report) ::testing::UnitTest::GetInstance()->listeners().Append(report);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessKeptAsFound);
    return RUN_ALL_TESTS();
}
