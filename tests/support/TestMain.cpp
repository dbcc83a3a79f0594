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
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QMetaEnum>
#include <QMimeData>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gmock/gmock.h>

#include "platform/FontSource.h"
#include "platform/PollingTimeoutShell.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <iterator>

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
// sent leaves them), the mouse buttons held (the application's, and QTest's
// own, which a double click on a widget leaves held until a release), the
// environment, the working folder, the command search path, the
// application's attributes, quit rule, icon and names, QStandardPaths' test
// mode, the clipboard, the open descriptors, Qt's font families and the
// faces registered, the windows shown and the application's windows left
// behind hidden (one that only hides when closed, such as Settings, is still
// the one the next test is given; one its owner deletes, a progress window,
// stays until deleted). A test that ends with any of them changed fails,
// saying what it left, and those a test can put back are put back as they
// were, so that the next test starts where the program did. A suite's
// set-up and tear-down together are held to the same, but for its windows,
// descriptors, font families and faces: what a suite loads for the program
// (the application's faces) the program keeps.
class ProcessKeptAsFound : public ::testing::EmptyTestEventListener {
public:
    void OnTestSuiteStart(const ::testing::TestSuite&) override { mSuite = Take(); }
    void OnTestSuiteEnd(const ::testing::TestSuite&) override { Compare(mSuite, "The suite's set-up and tear-down"); }
    void OnTestStart(const ::testing::TestInfo&) override
    {
        mTest = Take();
        mWindows = ShownWindows();
        mOpen = OpenWindows();
        mDescriptors = OpenDescriptors();
        mFamilies = QFontDatabase::families();
        mFaces = Platform::FaceRegistrations();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        Compare(mTest, "The test");
        // Told once: the application's buttons, which no check can let go
        // of, are where the suite's end is judged from.
        mSuite.buttons = QGuiApplication::mouseButtons();
        const QStringList shown = ShownWindows();
        for (const QString& window : shown) {
            if (!mWindows.contains(window)) ADD_FAILURE() << "The test left a window shown: " << window.toStdString();
        }
        // After the deletions still posted, which may close descriptors.
        for (const QString& window : OpenWindows()) {
            if (!mOpen.contains(window) && !shown.contains(window)) {
                ADD_FAILURE() << "The test left a window behind, hidden: " << window.toStdString();
            }
        }
        const Descriptors descriptors = OpenDescriptors();
        if (!mDescriptors.problem.empty() || !descriptors.problem.empty()) {
            ADD_FAILURE() << "The open descriptors could not be listed: "
                          << (mDescriptors.problem.empty() ? descriptors.problem : mDescriptors.problem);
        } else if (const std::string added = Added(mDescriptors.open, descriptors.open); !added.empty()) {
            ADD_FAILURE() << "The test left descriptors open:" << added;
        }
        if (const QStringList families = QFontDatabase::families(); families != mFamilies) {
            ADD_FAILURE() << "The test left Qt's font families changed (" << mFamilies.size() << " to "
                          << families.size() << "):" << Changes(mFamilies, families);
        }
        if (const QStringList faces = Platform::FaceRegistrations(); faces != mFaces) {
            ADD_FAILURE() << "The test left the faces registered changed:" << Changes(mFaces, faces);
        }
    }

private:
    // What a test and a suite are both held to.
    struct State {
        Qt::MouseButtons buttons;
        Qt::MouseButtons testButtons;
        std::vector<bool> attributes;
        bool quitOnLastWindowClosed = true;
        QIcon icon;
        QStringList names;
        QString standardFolder;
        std::vector<std::pair<QString, QByteArray>> clipboard;
        std::map<std::string, std::string> environment;
        QString folder;
        QStringList commandPath;
        bool commandCache = false;
    };

    static State Take()
    {
        State state;
        state.buttons = QGuiApplication::mouseButtons();
        state.testButtons = QTestPrivate::qtestMouseButtons;
        state.attributes.reserve(Qt::AA_AttributeCount);
        for (int attribute = 0; attribute < Qt::AA_AttributeCount; ++attribute) {
            state.attributes.push_back(QCoreApplication::testAttribute(Qt::ApplicationAttribute(attribute)));
        }
        state.quitOnLastWindowClosed = QGuiApplication::quitOnLastWindowClosed();
        state.icon = QGuiApplication::windowIcon();
        state.names = Names();
        state.standardFolder = StandardFolder();
        state.clipboard = Clipboard();
        state.environment = Environment();
        state.folder = QDir::currentPath();
        state.commandPath = Platform::MacCommandPathSearch::Path();
        state.commandCache = Platform::MacCommandPathSearch::UseCache();
        return state;
    }

    // Fails the test (or the suite) for each state changed since it was
    // taken, and puts back what can be.
    static void Compare(const State& before, const char* who)
    {
        if (const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers(); held != Qt::NoModifier) {
            ADD_FAILURE() << who << " left key modifiers held (0x" << std::hex << held.toInt() << std::dec
                          << "): TestSupport::KeysLetGo lets go of them";
            TestSupport::LetGoOfKeys();
        }
        if (const Qt::MouseButtons held = QGuiApplication::mouseButtons(); held != before.buttons) {
            ADD_FAILURE() << who << " left the application's mouse buttons held as 0x" << std::hex << held.toInt()
                          << " (0x" << before.buttons.toInt() << std::dec << " before): a release lets go of them";
        }
        if (QTestPrivate::qtestMouseButtons != before.testButtons) {
            ADD_FAILURE() << who << " left QTest's mouse buttons held as 0x" << std::hex
                          << QTestPrivate::qtestMouseButtons.toInt() << " (0x" << before.testButtons.toInt() << std::dec
                          << " before): QTest::mouseDClick on a widget holds its button until QTest::mouseRelease";
            QTestPrivate::qtestMouseButtons = before.testButtons;
        }
        const QMetaEnum attributeNames = QMetaEnum::fromType<Qt::ApplicationAttribute>();
        for (int attribute = 0; attribute < Qt::AA_AttributeCount; ++attribute) {
            const bool set = QCoreApplication::testAttribute(Qt::ApplicationAttribute(attribute));
            if (set == before.attributes[std::size_t(attribute)]) continue;
            const char* name = attributeNames.valueToKey(attribute);
            ADD_FAILURE() << who << " left the application's attribute " << (name ? name : "?") << " (" << attribute
                          << ") " << (set ? "set" : "unset");
            QCoreApplication::setAttribute(Qt::ApplicationAttribute(attribute), !set);
        }
        if (QGuiApplication::quitOnLastWindowClosed() != before.quitOnLastWindowClosed) {
            ADD_FAILURE() << who << " left the application's quitOnLastWindowClosed "
                          << (before.quitOnLastWindowClosed ? "false" : "true");
            QGuiApplication::setQuitOnLastWindowClosed(before.quitOnLastWindowClosed);
        }
        if (QGuiApplication::windowIcon().cacheKey() != before.icon.cacheKey()) {
            ADD_FAILURE() << who << " left the application's window icon changed";
            QGuiApplication::setWindowIcon(before.icon);
        }
        if (const QStringList names = Names(); names != before.names) {
            ADD_FAILURE() << who << " left the application's names changed:" << Changes(before.names, names);
            QCoreApplication::setApplicationName(before.names[0]);
            QCoreApplication::setApplicationVersion(before.names[1]);
            QCoreApplication::setOrganizationName(before.names[2]);
            QCoreApplication::setOrganizationDomain(before.names[3]);
            QGuiApplication::setApplicationDisplayName(before.names[4]);
            QGuiApplication::setDesktopFileName(before.names[5]);
        }
        if (const std::vector<std::pair<QString, QByteArray>> clipboard = Clipboard(); clipboard != before.clipboard) {
            QStringList formats;
            for (const auto& [format, bytes] : clipboard) formats << format;
            const QString text = QGuiApplication::clipboard()->text();
            ADD_FAILURE() << who << " left the clipboard changed, holding "
                          << (formats.isEmpty() ? std::string("nothing")
                                                : formats.join(QStringLiteral(", ")).toStdString())
                          << (text.isEmpty() ? std::string() : " (text \"" + text.left(60).toStdString() + "\")");
            if (before.clipboard.empty()) {
                QGuiApplication::clipboard()->clear();
            } else {
                auto* data = new QMimeData;
                for (const auto& [format, bytes] : before.clipboard) data->setData(format, bytes);
                QGuiApplication::clipboard()->setMimeData(data);
            }
        }
        const std::map<std::string, std::string> now = Environment();
        if (now != before.environment) {
            std::string changed;
            for (const auto& [name, value] : before.environment) {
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
                if (before.environment.count(name) == 0) {
                    changed += " " + name + " (set)";
                    ::unsetenv(name.c_str());
                }
            }
            ADD_FAILURE() << who << " left the environment changed:" << changed;
        }
        if (QDir::currentPath() != before.folder) {
            ADD_FAILURE() << who << " left the working folder at " << QDir::currentPath().toStdString();
            QDir::setCurrent(before.folder);
        }
        // After the environment, from which the folders are read too.
        if (StandardFolder() != before.standardFolder) {
            ADD_FAILURE() << who << " left QStandardPaths' test mode changed (its configuration folder "
                          << StandardFolder().toStdString() << ", " << before.standardFolder.toStdString()
                          << " before)";
            QStandardPaths::setTestModeEnabled(true);
            if (StandardFolder() != before.standardFolder) QStandardPaths::setTestModeEnabled(false);
        }
        if (Platform::MacCommandPathSearch::Path() != before.commandPath) {
            ADD_FAILURE() << who << " left the command search path changed:"
                          << Changes(before.commandPath, Platform::MacCommandPathSearch::Path());
            Platform::MacCommandPathSearch::Path() = before.commandPath;
            Platform::MacCommandPathSearch::ClearCache();
        }
        if (Platform::MacCommandPathSearch::UseCache() != before.commandCache) {
            ADD_FAILURE() << who << " left the command search's cache switched "
                          << (before.commandCache ? "off" : "on");
            Platform::MacCommandPathSearch::SetUseCache(before.commandCache);
        }
    }

    static QStringList Names()
    {
        return {QCoreApplication::applicationName(),       QCoreApplication::applicationVersion(),
                QCoreApplication::organizationName(),      QCoreApplication::organizationDomain(),
                QGuiApplication::applicationDisplayName(), QGuiApplication::desktopFileName()};
    }
    // The folder test mode moves.
    static QString StandardFolder() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }
    static std::vector<std::pair<QString, QByteArray>> Clipboard()
    {
        std::vector<std::pair<QString, QByteArray>> held;
        if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
            for (const QString& format : data->formats()) held.emplace_back(format, data->data(format));
        }
        return held;
    }

    // Each descriptor open, by its number and what it is open on, sorted;
    // or why they could not be listed.
    struct Descriptors {
        std::vector<std::string> open;
        std::string problem;
    };
    static Descriptors OpenDescriptors()
    {
        Descriptors descriptors;
        DIR* folder = ::opendir("/proc/self/fd");
        if (!folder) {
            descriptors.problem = std::string("/proc/self/fd: ") + std::strerror(errno);
            return descriptors;
        }
        const int own = ::dirfd(folder);
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(folder);
            if (!entry) {
                if (errno != 0) descriptors.problem = std::string("/proc/self/fd: ") + std::strerror(errno);
                break;
            }
            if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own) continue;
            char target[4096];
            const ssize_t length = ::readlinkat(own, entry->d_name, target, sizeof target);
            if (length < 0) {
                // Closed by another thread since it was listed.
                if (errno == ENOENT) continue;
                descriptors.problem = std::string("/proc/self/fd/") + entry->d_name + ": " + std::strerror(errno);
                break;
            }
            const std::string on(target, std::size_t(length));
            // The wake-up of a thread's event loop: Qt's own, kept with the
            // threads it keeps (its pool's, idle for a while).
            if (on == "anon_inode:[eventfd]") continue;
            descriptors.open.push_back(std::string(entry->d_name) + " (" + on + ")");
        }
        ::closedir(folder);
        std::sort(descriptors.open.begin(), descriptors.open.end());
        return descriptors;
    }
    static std::string Added(const std::vector<std::string>& before, const std::vector<std::string>& now)
    {
        std::vector<std::string> added;
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(added));
        std::string told;
        for (const std::string& descriptor : added) told += " " + descriptor;
        return told;
    }
    // What was added and taken out, the first few of each.
    static std::string Changes(QStringList before, QStringList now)
    {
        std::string told;
        const auto tell = [&told](const char* what, const QStringList& from, const QStringList& without) {
            int listed = 0;
            for (const QString& item : from) {
                if (without.contains(item)) continue;
                if (++listed > 8) {
                    told += " ...";
                    break;
                }
                told += std::string(" ") + what + " \"" + item.toStdString() + "\"";
            }
        };
        tell("added", now, before);
        tell("removed", before, now);
        return told;
    }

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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
#ifdef QT_WIDGETS_LIB
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->inherits("Platform::DesktopWindow")) continue;
            open << QStringLiteral("%1 at 0x%2")
                        .arg(QString::fromLatin1(widget->metaObject()->className()))
                        .arg(quintptr(widget), 0, 16);
        }
#endif
        return open;
    }

    State mSuite;
    State mTest;
    QStringList mWindows;
    QStringList mOpen;
    Descriptors mDescriptors;
    QStringList mFamilies;
    QStringList mFaces;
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
    // The icon theme's caches, which Qt opens at its first look-up and keeps
    // open: opened before any test, they are none of theirs.
    QIcon::fromTheme(QStringLiteral("document-open"));
    ::testing::InitGoogleMock(&argc, argv);
    if (report) ::testing::UnitTest::GetInstance()->listeners().Append(report);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessKeptAsFound);
    return RUN_ALL_TESTS();
}
