#include "AppTestSupport.h"

#include "app/SingleInstance.h"
#include "platform/FileWatches.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <future>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The holder's clock, moved on by the test, and its looks at its socket,
// counted as Options::looked tells them.
class HolderClock {
public:
    SingleInstance::Options Options(int keepCheckMs)
    {
        SingleInstance::Options options;
        options.keepCheckMs = keepCheckMs;
        options.watchedCheckMs = 600000;
        options.clock = [this] { return mNow.load(); };
        options.looked = [this] {
            const std::lock_guard lock(mMutex);
            ++mLooks;
            mLooked.notify_all();
        };
        return options;
    }
    // Moves the clock on (by nothing: a look now), and waits for a look begun
    // after it, or for one ended with done holding: false after 20 s.
    bool Advance(qint64 ms, const std::function<bool()>& done = {})
    {
        mNow += ms;
        std::unique_lock lock(mMutex);
        const int from = mLooks;
        if (done && done()) return true;
        return mLooked.wait_for(lock, std::chrono::seconds(20),
                                [&] { return mLooks >= from + 2 || (done && mLooks > from && done()); });
    }
    qint64 Now() const { return mNow.load(); }

private:
    std::atomic<qint64> mNow{0};
    std::mutex mMutex;
    std::condition_variable mLooked;
    int mLooks = 0;
};

bool Reachable(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool connected = probe.waitForConnected(1000);
    probe.abort();
    return connected;
}

bool MakeFile(const QByteArray& path)
{
    const int made = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    return made >= 0 && ::close(made) == 0;
}

// A launch at the socket name, under the lock file given, hands the holder
// its document on another thread while this one runs the holder's thread's
// emissions: whether the holder received it, once.
bool LaunchHandsOver(SingleInstance& holder, const QString& name, const QString& lockFile)
{
    int received = 0;
    const QMetaObject::Connection counted =
        QObject::connect(&holder, &SingleInstance::DocumentsReceived, [&received] { ++received; });
    const auto disconnected = qScopeGuard([&counted] { QObject::disconnect(counted); });
    std::future<bool> handed = std::async(std::launch::async, [&] {
        SingleInstance launch(name, lockFile, SingleInstance::Options());
        return !launch.Listen() && launch.ListenFailure().isEmpty() &&
               launch.Send({QStringLiteral("/tmp/bound.eps")}, 10000);
    });
    while (handed.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents();
    return handed.get() && received == 1;
}

// What another program does in the socket's folder, now and then on the
// holder's clock, with the files of its own the folder held as the socket went:
// it removes its oldest and makes a new one (or makes one first), a shared
// temporary folder's way; or it removes them without making any, as rm -rf
// empties a folder, and then stops with some left, or the folder is
// removed and made again.
enum class Others { RemoveOldestMakeNew, MakeNewRemoveOldest, EmptyThenStop, EmptyThenMakeFolderAgain };
constexpr const char* kOthers[] = {"its oldest removed and a new one made", "a new one made and its oldest removed",
                                   "emptied, then left with some", "emptied, the folder removed and made again"};
constexpr int kEmptyingSteps = 24;
constexpr int kEmptyingStepMs = 50;
static_assert(kEmptyingSteps * kEmptyingStepMs > 2 * SingleInstance::SocketBackMs);
// The step of the holder's clock at which the socket's return is looked for.
constexpr int kTickMs = 10;
// How long a socket not back is waited for, past its bound.
constexpr int kGivenUpMs = 8 * SingleInstance::SocketBackMs;

// The socket removed from a folder holding files of another program, which
// then does what it does there: failures as text, empty where the socket is
// back within SocketBackMs of its removal, or (where the folder is being
// emptied) not back while it is and back within SocketBackMs of the
// emptying's end, and a launch hands it its document. The socket name is a
// path, or a name in the temporary folder.
QString BackWithinTheBound(const QString& name, const QString& lockFile, int files, Others others, bool watched)
{
    // The other program's period: 0.1 s beside 600 files, 0.2 s beside more.
    const int periodMs = files <= 600 ? 100 : 200;
    const QString socket = QDir::isAbsolutePath(name) ? name : QDir::tempPath() + u'/' + name;
    const QString folder = QFileInfo(socket).path();
    const auto file = [&folder](int i) { return QFile::encodeName(folder + QStringLiteral("/other-%1").arg(i)); };
    const auto removed = qScopeGuard([&] {
        for (const QString& left : QDir(folder).entryList({QStringLiteral("other-*")}, QDir::Files)) {
            QFile::remove(folder + u'/' + left);
        }
    });
    for (int i = 0; i < files; ++i) {
        if (!MakeFile(file(i))) return QStringLiteral("other file: ") + std::strerror(errno);
    }
    Platform::RefuseFileWatches(0, watched ? 0 : ENOSPC);
    const auto answer = qScopeGuard([] { Platform::RefuseFileWatches(0, 0); });
    HolderClock clock;
    SingleInstance holder(name, lockFile, clock.Options(watched ? 600000 : 50));
    if (!holder.Listen()) return QStringLiteral("listen: ") + holder.ListenFailure();
    if (!QFile::remove(socket)) return QStringLiteral("socket not removed");
    if (!clock.Advance(0)) return QStringLiteral("the socket removed not seen");
    const auto back = [&socket] { return Reachable(socket); };
    const qint64 removedAt = clock.Now();
    // When the others stopped putting it off: none do, where they make files.
    qint64 endedAt = removedAt;
    int oldest = 0;
    int next = files;
    if (others == Others::RemoveOldestMakeNew || others == Others::MakeNewRemoveOldest) {
        const bool makeFirst = others == Others::MakeNewRemoveOldest;
        while (!back()) {
            if (clock.Now() - removedAt > kGivenUpMs) {
                return QStringLiteral("not back %1 ms after its removal, %2 files removed and made")
                    .arg(clock.Now() - removedAt)
                    .arg(oldest);
            }
            if (!clock.Advance(kTickMs, back)) return QStringLiteral("no look at %1 ms").arg(clock.Now());
            if ((clock.Now() - removedAt) % periodMs != 0) continue;
            if ((makeFirst && !MakeFile(file(next++))) || ::unlink(file(oldest++).constData()) != 0 ||
                (!makeFirst && !MakeFile(file(next++)))) {
                return QStringLiteral("churn: ") + std::strerror(errno);
            }
        }
    } else {
        const bool whole = others == Others::EmptyThenMakeFolderAgain;
        // Emptied over the steps, all of them or three quarters.
        const int emptied = whole ? files : files * 3 / 4;
        for (int step = 1; step <= kEmptyingSteps; ++step) {
            for (; oldest < emptied * step / kEmptyingSteps; ++oldest) {
                if (::unlink(file(oldest).constData()) != 0) return QStringLiteral("emptying: ") + std::strerror(errno);
            }
            if (!clock.Advance(kEmptyingStepMs)) return QStringLiteral("no look at %1 ms").arg(clock.Now());
            if (back()) return QStringLiteral("made again %1 ms into the emptying").arg(clock.Now() - removedAt);
        }
        endedAt = clock.Now();
        if (whole) {
            const QByteArray path = QFile::encodeName(folder);
            if (::rmdir(path.constData()) != 0 || ::mkdir(path.constData(), 0700) != 0) {
                return QStringLiteral("folder made again: ") + std::strerror(errno);
            }
        }
        while (!back() && clock.Now() - endedAt <= kGivenUpMs) {
            if (!clock.Advance(kTickMs, back)) return QStringLiteral("no look at %1 ms").arg(clock.Now());
        }
    }
    if (!back()) return QStringLiteral("not back %1 ms after the emptying ended").arg(clock.Now() - endedAt);
    if (clock.Now() - endedAt > SingleInstance::SocketBackMs) {
        return QStringLiteral("back %1 ms after %2, past the bound of %3 ms")
            .arg(clock.Now() - endedAt)
            .arg(endedAt == removedAt ? QStringLiteral("its removal") : QStringLiteral("the emptying ended"))
            .arg(SingleInstance::SocketBackMs);
    }
    return LaunchHandsOver(holder, name, lockFile) ? QString() : QStringLiteral("the launch not handed over");
}

} // namespace

// A socket removed from a folder where another program keeps files of its
// own (600 or 2,000), removing its oldest and making a new one every 0.1 s
// (0.2 s beside 2,000) of the holder's clock, is back within SocketBackMs of
// its removal, however many names the folder held as it went; where the other program empties
// the folder (nothing made), the socket is not made again while it does,
// and is back within SocketBackMs once it stops, or once the folder is
// removed and made again. In the shared temporary folder (no runtime folder)
// and in a runtime folder, with the folder watched or with no watch to be had.
TEST(SingleInstance, ASocketRemovedBesideAnotherProgramsFilesIsBackWithinItsBound)
{
    int index = 0;
    for (const bool runtime : {false, true}) {
        for (const int files : {600, 2000}) {
            for (int o = 0; o < int(std::size(kOthers)); ++o) {
                for (const bool watched : {true, false}) {
                    const auto others = static_cast<Others>(o);
                    SCOPED_TRACE(testing::Message()
                                 << files << " files, " << kOthers[o] << (watched ? ", watched" : ", no watch")
                                 << (runtime ? ", a runtime folder" : ", the temporary folder"));
                    if (runtime) {
                        const TestSupport::ShortTemporaryDir outer;
                        const QString folder = outer.path() + QStringLiteral("/runtime");
                        ASSERT_TRUE(QDir().mkdir(folder));
                        EXPECT_EQ(BackWithinTheBound(folder + QStringLiteral("/tessaly-bound"),
                                                     outer.path() + QStringLiteral("/Instance.lock"), files, others,
                                                     watched),
                                  QString());
                        continue;
                    }
                    // The temporary folder itself is not removed.
                    if (others == Others::EmptyThenMakeFolderAgain) continue;
                    TestSupport::InFreshProcess(
                        [files, others, watched]() -> QString {
                            qunsetenv("XDG_RUNTIME_DIR");
                            const QString settings = QDir::tempPath() + QStringLiteral("/settings");
                            if (!QDir().mkpath(settings)) return QStringLiteral("no settings folder");
                            return BackWithinTheBound(QStringLiteral("tessaly-%1").arg(::getpid()),
                                                      settings + QStringLiteral("/Instance.lock"), files, others,
                                                      watched);
                        },
                        index++);
                }
            }
        }
    }
}

namespace {

// Removes the folder as rm -rf does, its entries first: 0, or the first
// error. A name made while it is emptied (the holder binding its socket) is
// removed by emptying it again, as often as it takes within the tries given.
int RemoveTree(const QByteArray& folder, int tries = 10)
{
    for (;;) {
        DIR* listing = ::opendir(folder.constData());
        if (!listing) return errno;
        std::vector<QByteArray> entries;
        while (const dirent* entry = ::readdir(listing)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                entries.push_back(folder + '/' + entry->d_name);
            }
        }
        ::closedir(listing);
        for (const QByteArray& entry : entries) {
            struct stat status {};
            // One the holder removed meanwhile is gone.
            if (::lstat(entry.constData(), &status) != 0) {
                if (errno == ENOENT) continue;
                return errno;
            }
            if (S_ISDIR(status.st_mode)) {
                if (const int error = RemoveTree(entry); error != 0) return error;
            } else if (::unlink(entry.constData()) != 0 && errno != ENOENT) {
                return errno;
            }
        }
        if (::rmdir(folder.constData()) == 0) return 0;
        if (errno != ENOTEMPTY || --tries <= 0) return errno;
    }
}

// Removes the runtime folder as rm -rf does and makes it again at once, each
// time the holder's socket (a name of the form given) stands in it again, as
// often as asked, from the time the lock file is first opened after the ask
// (a launch looking for the holder) on. Waits on the system's events alone.
class FolderRemover {
public:
    FolderRemover(QString runtime, QString lockFile)
        : mRuntime(QFile::encodeName(runtime)), mLockFile(QFile::encodeName(lockFile)), mThread([this] { Run(); })
    {
    }
    ~FolderRemover()
    {
        mStop = true;
        mThread.join();
    }
    FolderRemover(const FolderRemover&) = delete;
    FolderRemover& operator=(const FolderRemover&) = delete;

    void Remove(int times) { mAsked += times; }
    int Removed() const { return mRemoved.load(); }
    int Failure() const { return mFailure.load(); }

private:
    bool SocketStands() const
    {
        DIR* listing = ::opendir(mRuntime.constData());
        if (!listing) return false;
        bool found = false;
        while (const dirent* entry = ::readdir(listing)) {
            if (std::strncmp(entry->d_name, "tessaly-", 8) == 0) found = true;
        }
        ::closedir(listing);
        return found;
    }
    void Run()
    {
        const int watches = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (watches < 0) {
            mFailure = errno;
            return;
        }
        const auto closed = qScopeGuard([watches] { ::close(watches); });
        ::inotify_add_watch(watches, mLockFile.constData(), IN_OPEN);
        int folderWatch = ::inotify_add_watch(watches, mRuntime.constData(), IN_CREATE | IN_MOVED_TO);
        bool opened = false;
        while (!mStop) {
            // Woken by the lock file's opening or a name made in the folder,
            // and now and then to see whether it is asked to end.
            pollfd ready{watches, POLLIN, 0};
            ::poll(&ready, 1, 100);
            alignas(inotify_event) char events[4096];
            for (ssize_t read = 0; (read = ::read(watches, events, sizeof events)) > 0;) {
                for (ssize_t at = 0; at < read;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                    if (event->mask & IN_OPEN) opened = true;
                }
            }
            if (mRemoved >= mAsked) {
                opened = false;
                continue;
            }
            if (!opened || !SocketStands()) continue;
            if (const int error = RemoveTree(mRuntime); error != 0) mFailure = error;
            if (::mkdir(mRuntime.constData(), 0700) != 0) mFailure = errno;
            ::inotify_rm_watch(watches, folderWatch);
            folderWatch = ::inotify_add_watch(watches, mRuntime.constData(), IN_CREATE | IN_MOVED_TO);
            ++mRemoved;
        }
    }

    const QByteArray mRuntime;
    const QByteArray mLockFile;
    std::atomic<bool> mStop{false};
    std::atomic<int> mAsked{0};
    std::atomic<int> mRemoved{0};
    std::atomic<int> mFailure{0};
    std::thread mThread;
};

} // namespace

// Rounds of 20 launches started together while the holder's runtime folder
// is removed as rm -rf removes it and made again at once, each time its
// socket stands there again: every launch, having found the holder
// answering, hands it its document (none is told that it did not answer),
// each document received once.
TEST(Process, EveryLaunchIsAnsweredWhileTheRuntimeFolderIsRemovedAgainAndAgain)
{
    constexpr int rounds = 4;
    constexpr int launches = 20;
    // Each removal costs the launches a settling of the holder's: those past
    // it wait for the socket within their wait.
    constexpr int removals = 4;
    static_assert(removals * (SingleInstance::SocketBackMs + 100) < SingleInstance::DefaultWaitMs);
    // The launches at once, each a process watched through its pipes, beside
    // the holder's connections and this program's own: the soft limit of
    // open files raised to the hard one meanwhile, as the application raises it.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit was = limit;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    const auto restored = qScopeGuard([&was] { ::setrlimit(RLIMIT_NOFILE, &was); });
    constexpr rlim_t needed = 8 * launches + 256;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed) {
        GTEST_SKIP() << "a limit of " << limit.rlim_max << " open files (hard) leaves no room for " << launches
                     << " launches at once";
    }
    AppTest::TemporaryProfile profile;
    const QString runtime = profile.Path() + QStringLiteral("/runtime");
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray runtimeWas = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    SingleInstance holder(SingleInstance::DefaultName(), SingleInstance::DefaultLockFile(), SingleInstance::Options());
    const bool listening = holder.Listen();
    qputenv("XDG_RUNTIME_DIR", runtimeWas);
    ASSERT_TRUE(listening) << holder.ListenFailure().toStdString();
    QStringList received;
    QObject::connect(&holder, &SingleInstance::DocumentsReceived,
                     [&received](const QStringList& paths) { received += paths; });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.ConfigHome());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), profile.DataHome());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A launch started as the runtime folder is gone names its socket in the
    // temporary folder: one of the test's own, whatever the test program's.
    environment.insert(QStringLiteral("TMPDIR"), profile.Path());
    FolderRemover remover(runtime, SingleInstance::DefaultLockFile());
    QStringList expected;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        remover.Remove(removals);
        std::vector<std::unique_ptr<QProcess>> started;
        int ended = 0;
        for (int i = 0; i < launches; ++i) {
            const QString document = QStringLiteral("/tmp/round %1 launch %2.eps").arg(round).arg(i);
            expected << document;
            started.push_back(std::make_unique<QProcess>());
            started.back()->setProcessEnvironment(environment);
            QObject::connect(started.back().get(), &QProcess::finished, [&ended] { ++ended; });
            QObject::connect(started.back().get(), &QProcess::errorOccurred, [&ended](QProcess::ProcessError error) {
                if (error == QProcess::FailedToStart) ++ended;
            });
            started.back()->start(QString::fromUtf8(TESSALY_EXECUTABLE), {document});
        }
        ASSERT_TRUE(AppTest::RunUntil([&] { return ended == launches; }, 120000));
        for (int i = 0; i < launches; ++i) {
            EXPECT_EQ(started[i]->exitCode(), 0)
                << "launch " << i << ": " << started[i]->readAllStandardError().toStdString();
        }
    }
    EXPECT_EQ(remover.Failure(), 0) << std::strerror(remover.Failure());
    EXPECT_GE(remover.Removed(), 1);
    QCoreApplication::sendPostedEvents();
    received.sort();
    expected.sort();
    EXPECT_EQ(received, expected);
}

namespace {

// Every call the threads that install it make to the system, told to this
// object's own thread (a filter of the system's that hands each call to it
// before the system makes it) and counted by kind while counting is on; the
// calls go on as asked. The filter stays with the thread until it ends: the
// object must outlive it. Where the system gives no such filter, Why says so.
class SystemCalls {
public:
    SystemCalls() : mThread([this] { Serve(); }) {}
    ~SystemCalls()
    {
        Hold(false);
        mStop = true;
        mThread.join();
        if (mListener >= 0) ::close(mListener);
    }
    SystemCalls(const SystemCalls&) = delete;
    SystemCalls& operator=(const SystemCalls&) = delete;

    // On the thread to count: every call of its from then on is told. Makes
    // no call once the filter stands, so that it can be called anywhere.
    void Install()
    {
        if (mInstalled.exchange(true)) return;
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
            mError = errno;
            mListener = -2;
            return;
        }
        sock_filter tell[] = {BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF)};
        sock_fprog program{static_cast<unsigned short>(std::size(tell)), tell};
        const long listener =
            ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program);
        if (listener < 0) mError = errno;
        mListener = listener < 0 ? -2 : static_cast<int>(listener);
    }
    bool Installed() const { return mListener.load() >= 0; }
    std::string Why() const
    {
        return std::string("the system gives no filter of a thread's calls: ") + std::strerror(mError.load());
    }
    void Count(bool on) { mCounting = on; }
    // While held, a call told waits to be made: the thread waits at its next
    // call, and what comes for it meanwhile is there at once once it goes on.
    void Hold(bool on)
    {
        const std::lock_guard lock(mMutex);
        mHeld = on;
        mReleased.notify_all();
    }
    // The calls counted, by number, and taken out of the count.
    std::map<long, int> Take()
    {
        const std::lock_guard lock(mMutex);
        return std::exchange(mCounts, {});
    }

private:
    void Serve()
    {
        // The filter stands once the listener is known; until then the
        // thread installing it makes no call.
        while (mListener.load() == -1 && !mStop) std::this_thread::yield();
        const int listener = mListener.load();
        if (listener < 0) return;
        seccomp_notif_sizes sizes{};
        if (::syscall(SYS_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &sizes) != 0) return;
        std::vector<char> asked(std::max<std::size_t>(sizes.seccomp_notif, sizeof(seccomp_notif)));
        std::vector<char> told(std::max<std::size_t>(sizes.seccomp_notif_resp, sizeof(seccomp_notif_resp)));
        auto* request = reinterpret_cast<seccomp_notif*>(asked.data());
        auto* response = reinterpret_cast<seccomp_notif_resp*>(told.data());
        while (!mStop) {
            // Now and then, to see whether it is asked to end.
            pollfd ready{listener, POLLIN, 0};
            if (::poll(&ready, 1, 100) != 1) continue;
            if (ready.revents & (POLLHUP | POLLERR)) return;
            std::fill(asked.begin(), asked.end(), 0);
            if (::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, request) != 0) continue;
            {
                std::unique_lock lock(mMutex);
                if (mCounting) ++mCounts[request->data.nr];
                mReleased.wait(lock, [this] { return !mHeld || mStop; });
            }
            std::fill(told.begin(), told.end(), 0);
            response->id = request->id;
            response->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
            ::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, response);
        }
    }

    std::atomic<int> mListener{-1};
    std::atomic<int> mError{0};
    std::atomic<bool> mInstalled{false};
    std::atomic<bool> mStop{false};
    std::atomic<bool> mCounting{false};
    std::mutex mMutex;
    std::condition_variable mReleased;
    bool mHeld = false;
    std::map<long, int> mCounts;
    std::thread mThread;
};

QString CallsText(const std::map<long, int>& calls)
{
    QStringList text;
    for (const auto& [number, count] : calls) text << QStringLiteral("%1: %2").arg(number).arg(count);
    return text.join(QStringLiteral(", "));
}

} // namespace

// In the shared temporary folder (no runtime folder), an event of another
// name costs the holder its comparing alone: every call its thread makes to
// the system is counted, and 2,000 events of other names there (a thousand
// files made and removed) cost it no call beyond what a look at its own
// names costs but those of waiting for the events and reading them.
TEST(SingleInstance, AnEventOfAnotherNameCostsTheHolderItsComparingAlone)
{
    std::uint32_t told = SECCOMP_RET_USER_NOTIF;
    if (::syscall(SYS_seccomp, SECCOMP_GET_ACTION_AVAIL, 0, &told) != 0) {
        GTEST_SKIP() << "the system tells no thread's calls to another: " << std::strerror(errno);
    }
    TestSupport::InFreshProcess([]() -> QString {
        qunsetenv("XDG_RUNTIME_DIR");
        const QString temporary = QDir::tempPath();
        const QString settings = temporary + QStringLiteral("/settings");
        if (!QDir().mkpath(settings)) return QStringLiteral("no settings folder");
        SystemCalls calls;
        std::mutex mutex;
        std::condition_variable lookEnded;
        int looks = 0;
        SingleInstance::Options options;
        options.watchedCheckMs = 600000;
        options.looked = [&] {
            // Counted up to the look's end.
            calls.Count(false);
            calls.Install();
            const std::lock_guard lock(mutex);
            ++looks;
            lookEnded.notify_all();
        };
        const QString name = QStringLiteral("tessaly-%1").arg(::getpid());
        SingleInstance holder(name, settings + QStringLiteral("/Instance.lock"), options);
        if (!holder.Listen()) return QStringLiteral("listen: ") + holder.ListenFailure();
        if (!calls.Installed()) {
            return QString::fromStdString(calls.Why());
        }
        // The calls of one look at a name of the holder's own (a folder of
        // its own, which that name's form is, made), after the events of other names given; the holder
        // held at its next call meanwhile, so that it reads them as they
        // stand, not as they come.
        int own = 0;
        const auto callsOfALook = [&](int others) -> std::optional<std::map<long, int>> {
            std::unique_lock lock(mutex);
            const int from = looks;
            calls.Take();
            calls.Count(true);
            calls.Hold(true);
            const auto released = qScopeGuard([&calls] { calls.Hold(false); });
            for (int i = 0; i < others; ++i) {
                const QByteArray other = QFile::encodeName(temporary + QStringLiteral("/other-%1").arg(i));
                if (!MakeFile(other) || ::unlink(other.constData()) != 0) return std::nullopt;
            }
            const QByteArray folder =
                QFile::encodeName(temporary + u'/' + name + QStringLiteral("-own%1").arg(own++, 3, 10, QChar(u'0')));
            if (::mkdir(folder.constData(), 0700) != 0) return std::nullopt;
            calls.Hold(false);
            if (!lookEnded.wait_for(lock, std::chrono::seconds(20), [&] { return looks > from; })) return std::nullopt;
            return calls.Take();
        };
        // The first, for what the start left to be done (its own probe's
        // connection taken).
        if (!callsOfALook(0)) return QStringLiteral("no look at a name of its own");
        const std::optional<std::map<long, int>> alone = callsOfALook(0);
        const std::optional<std::map<long, int>> after = callsOfALook(1000);
        if (!alone || !after) return QStringLiteral("no look: ") + std::strerror(errno);
        // No more of any kind than a few: of the events' reading, or of a
        // connection taken.
        constexpr int few = 8;
        for (const auto& [number, count] : *after) {
            const auto before = alone->find(number);
            if (count > (before == alone->end() ? 0 : before->second) + few) {
                return QStringLiteral("calls for 2,000 events of other names and a look (by number: count): %1; for "
                                      "the look alone: %2")
                    .arg(CallsText(*after), CallsText(*alone));
            }
        }
        return {};
    });
}
