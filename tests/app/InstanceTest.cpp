#include "AppTestSupport.h"
#include "support/TestSupport.h"

#include "app/BaseFolders.h"
#include "app/QuitSignals.h"
#include "app/SingleInstance.h"
#include "batch/BarcodeVantrelWindow.h"
#include "catalogue/forms/OpenEditor.h"
#include "controls/ProgressWindow.h"
#include "guide/SymbologyGuideWindow.h"
#include "platform/DescriptorLimit.h"
#include "platform/FileWatches.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/DesktopWindow.h"
#include "support/UnprivilegedBuild.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <future>
#include <latch>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <random>
#include <sched.h>
#include <set>
#include <spawn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// What the test of a launch giving up does as the launch shuts its socket
// for reading: called before the socket is shut (false) and after (true).
std::atomic<std::function<void(bool)>*>& WithdrawalSeen()
{
    static std::atomic<std::function<void(bool)>*> seen{nullptr};
    return seen;
}

} // namespace

// Stands in for the system's call in this program, so that a test can act at
// the moment a launch withdraws, as its wait has run out.
extern "C" int shutdown(int descriptor, int how) noexcept
{
    std::function<void(bool)>* const seen = how == SHUT_RD ? WithdrawalSeen().load() : nullptr;
    if (seen) (*seen)(false);
    const int shut = static_cast<int>(::syscall(SYS_shutdown, descriptor, how));
    if (seen) (*seen)(true);
    return shut;
}

namespace {

// A file whose locking a test watches: each try to lock it without waiting is
// counted and fails with the error given (none: the system answers it), and
// the application's thread is woken to look.
struct WatchedLock {
    dev_t device = 0;
    ino_t node = 0;
    int error = 0;
    std::atomic<int> tries{0};
};

std::atomic<WatchedLock*>& LockWatched()
{
    static std::atomic<WatchedLock*> watched{nullptr};
    return watched;
}

} // namespace

// Stands in for the system's call in this program, so that a test can count
// the tries to lock a file and fail them as a file system without locks does.
extern "C" int flock(int descriptor, int operation) noexcept
{
    WatchedLock* const watched = LockWatched().load();
    struct stat status {};
    if (watched && (operation & LOCK_NB) && ::fstat(descriptor, &status) == 0 && status.st_dev == watched->device &&
        status.st_ino == watched->node) {
        ++watched->tries;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
        if (watched->error != 0) {
            errno = watched->error;
            return -1;
        }
    }
    return static_cast<int>(::syscall(SYS_flock, descriptor, operation));
}

namespace {

// While set, a link to a socket leads to a file of its own, as on a FUSE
// file system: a socket file no connection reaches is made under the new
// name. Counts the links so made.
std::atomic<bool> sLinksApart{false};
std::atomic<int> sLinksMadeApart{0};

} // namespace

namespace {

// While set, no socket of the system's local kind can be had, as where the
// process has used up its descriptors. Counts the ones so refused, and
// where a clock is given, records its time at each.
std::atomic<bool> sSocketsRefused{false};
std::atomic<int> sSocketsRefusedCount{0};
std::atomic<const std::atomic<qint64>*> sRefusalClock{nullptr};
std::mutex sRefusalsMutex;
std::vector<qint64> sRefusedAt;

// Set in a child: the process kills itself as it asks for a local socket
// once a folder of the holder's own stands beside this socket name (made,
// and its socket not yet bound).
QByteArray sKilledBesideName;

bool OwnFolderBeside(const QByteArray& name)
{
    const QFileInfo socket(QFile::decodeName(name));
    return !QDir(socket.path())
                .entryList({socket.fileName() + QStringLiteral("-??????")}, QDir::Dirs | QDir::NoDotAndDotDot)
                .isEmpty();
}

} // namespace

// Stands in for the system's call in this program, so that a test can have
// every local socket refused, or the process killed as it asks for one, or
// the system's diagnostics of sockets refused.
extern "C" int socket(int domain, int type, int protocol) noexcept
{
    if (domain == AF_UNIX && !sKilledBesideName.isEmpty() && OwnFolderBeside(sKilledBesideName)) {
        ::raise(SIGKILL);
    }
    if (domain == AF_NETLINK && AppTest::SocketDiagnosticsRefused()) {
        errno = EPROTONOSUPPORT;
        return -1;
    }
    if (domain == AF_UNIX && sSocketsRefused.load()) {
        ++sSocketsRefusedCount;
        if (const std::atomic<qint64>* clock = sRefusalClock.load()) {
            const std::lock_guard lock(sRefusalsMutex);
            sRefusedAt.push_back(clock->load());
        }
        errno = EMFILE;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_socket, domain, type, protocol));
}

namespace {

// Set in a child: the calls a start makes to the system on the files of a
// folder (making and removing folders, binding, listening, linking and
// removing files, and cutting and writing its lock file) are counted and
// their kinds recorded; the process kills itself as it is about to make the
// call of the number given (from 1 on; 0 counts them alone).
std::atomic<bool> sStepsCounted{false};
int sKillAtStep = 0;
int sSteps = 0;
QByteArray sStepsFolder;
QByteArray sStepsLock;
std::vector<const char*> sStepKinds;

void Step(const char* kind)
{
    if (++sSteps == sKillAtStep) ::raise(SIGKILL);
    sStepKinds.push_back(kind);
}

bool InStepsFolder(const char* path)
{
    return sStepsCounted.load() && path && QByteArray(path).startsWith(sStepsFolder + '/');
}

bool OnStepsLock(int descriptor)
{
    struct stat open {};
    struct stat lock {};
    return sStepsCounted.load() && ::fstat(descriptor, &open) == 0 && ::stat(sStepsLock.constData(), &lock) == 0 &&
           open.st_dev == lock.st_dev && open.st_ino == lock.st_ino;
}

} // namespace

// Stand in for the system's calls in this program, so that a test can kill
// a start at each of its steps.
extern "C" int mkdir(const char* path, mode_t mode) noexcept
{
    if (InStepsFolder(path)) Step("mkdir");
    return static_cast<int>(::syscall(SYS_mkdir, path, mode));
}

extern "C" int rmdir(const char* path) noexcept
{
    if (InStepsFolder(path)) Step("rmdir");
    return static_cast<int>(::syscall(SYS_rmdir, path));
}

extern "C" int unlink(const char* path) noexcept
{
    if (InStepsFolder(path)) Step("unlink");
    return static_cast<int>(::syscall(SYS_unlink, path));
}

extern "C" int bind(int descriptor, const sockaddr* address, socklen_t size) noexcept
{
    if (address && address->sa_family == AF_UNIX &&
        InStepsFolder(reinterpret_cast<const sockaddr_un*>(address)->sun_path)) {
        Step("bind");
    }
    return static_cast<int>(::syscall(SYS_bind, descriptor, address, size));
}

extern "C" int listen(int descriptor, int queue) noexcept
{
    if (sStepsCounted.load()) Step("listen");
    return static_cast<int>(::syscall(SYS_listen, descriptor, queue));
}

extern "C" int ftruncate(int descriptor, off_t size) noexcept
{
    if (OnStepsLock(descriptor)) Step("ftruncate");
    return static_cast<int>(::syscall(SYS_ftruncate, descriptor, size));
}

extern "C" ssize_t pwrite(int descriptor, const void* bytes, size_t size, off_t offset)
{
    if (OnStepsLock(descriptor)) Step("pwrite");
    return static_cast<ssize_t>(::syscall(SYS_pwrite64, descriptor, bytes, size, offset));
}

// Stands in for the system's call in this program, so that a test can make
// links that do not reach the socket they were made from.
extern "C" int link(const char* from, const char* to) noexcept
{
    if (InStepsFolder(to)) Step("link");
    struct stat status {};
    if (sLinksApart.load() && ::lstat(from, &status) == 0 && S_ISSOCK(status.st_mode)) {
        if (::lstat(to, &status) == 0) {
            errno = EEXIST;
            return -1;
        }
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, to, sizeof address.sun_path - 1);
        const int apart = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int bound = ::bind(apart, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        const int error = errno;
        ::close(apart);
        if (bound != 0) {
            errno = error;
            return -1;
        }
        ++sLinksMadeApart;
        return 0;
    }
    return static_cast<int>(::syscall(SYS_link, from, to));
}

namespace {

// While set, a watch the holder's thread asks for is one of a folder of the
// test's own that nothing changes: it gives no event, as a change behind a
// mount (a network or FUSE folder) sends none.
std::atomic<bool> sWatchesSilent{false};

bool OnTheHoldersThread()
{
    char name[16] = {};
    return ::pthread_getname_np(::pthread_self(), name, sizeof name) == 0 && std::strcmp(name, "Instance socket") == 0;
}

} // namespace

// Stands in for the system's call in this program, so that a test can have
// the holder's watches give no event.
extern "C" int inotify_add_watch(int watches, const char* path, uint32_t events) noexcept
{
    if (sWatchesSilent.load() && OnTheHoldersThread()) {
        static const TestSupport::ShortTemporaryDir silent;
        static const QByteArray folder = QFile::encodeName(silent.path());
        path = folder.constData();
    }
    return static_cast<int>(::syscall(SYS_inotify_add_watch, watches, path, events));
}

namespace {

// While set, a folder the holder's thread opens to read cannot be opened, as
// where the process has used up its descriptors.
std::atomic<bool> sFoldersUnread{false};

} // namespace

// Stands in for the system's call in this program, so that a test can have
// the holder find a folder it cannot read.
extern "C" DIR* opendir(const char* path)
{
    using Opendir = DIR* (*)(const char*);
    static const auto next = reinterpret_cast<Opendir>(::dlsym(RTLD_NEXT, "opendir"));
    if (sFoldersUnread.load() && OnTheHoldersThread()) {
        errno = EMFILE;
        return nullptr;
    }
    return next(path);
}

namespace {

// A socket name in a folder of the tests' own, which takes the lock file
// beside it too. Its file name is this run's alone: an instance finds
// another of its name in whatever folder it listens.
QString UniqueName()
{
    static const TestSupport::ShortTemporaryDir folder;
    static int n = 0;
    return QDir(folder.path()).filePath(QStringLiteral("ti-%1-%2").arg(QFileInfo(folder.path()).fileName()).arg(++n));
}

// An instance at a socket name, under the lock file beside it (its name and ".lock").
class InstanceAt : public SingleInstance {
public:
    explicit InstanceAt(const QString& name, Options options = Options())
        : SingleInstance(name,
                         (QDir::isAbsolutePath(name) ? name : QDir::temp().filePath(name)) + QStringLiteral(".lock"),
                         options)
    {
    }
};

// An instance's periods: a message's deadline, and when a connection has
// stopped sending and gives way.
SingleInstance::Options Periods(int deadlineMs, int stoppedSendingMs = SingleInstance::StoppedSendingMs,
                                int giveWayMs = SingleInstance::GiveWayMs)
{
    SingleInstance::Options options;
    options.messageDeadlineMs = deadlineMs;
    options.stoppedSendingMs = stoppedSendingMs;
    options.giveWayMs = giveWayMs;
    return options;
}

// A launch that finds the running instance and hands it "/tmp/a.eps", on
// another thread while this one answers.
bool HandsOver(InstanceAt& launch)
{
    std::future<bool> handed = std::async(std::launch::async, [&launch] {
        if (launch.Listen()) return false;
        return launch.ListenFailure().isEmpty() && launch.Send({QStringLiteral("/tmp/a.eps")}, 10000);
    });
    while (handed.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    return handed.get();
}

// The looks a holder has taken at its lock file and socket, counted as its
// Options::looked tells them, on a clock of the test's that the holder
// judges its socket's settling and tries by.
class Looks {
public:
    // The holder's periods, its looks counted here and its clock this one's.
    SingleInstance::Options Counted(SingleInstance::Options options = SingleInstance::Options())
    {
        options.clock = [this] { return mNow.load(); };
        options.looked = [this] {
            const std::lock_guard lock(mMutex);
            ++mCount;
            mLooked.notify_all();
        };
        return options;
    }
    // Until the holder has begun a look after this call and ended it, or
    // (where done is given) a look has ended with done holding, as a holder
    // whose socket stands need not look again: false after 20 s.
    bool LookedAgain(const std::function<bool()>& done = {})
    {
        std::unique_lock lock(mMutex);
        const int from = mCount;
        if (done && done()) return true;
        return mLooked.wait_for(lock, std::chrono::seconds(20),
                                [&] { return mCount >= from + 2 || (done && mCount > from && done()); });
    }
    // Moves the clock on, and waits for the holder to have looked at that
    // time (or for done to hold after a look).
    bool Advance(qint64 ms, const std::function<bool()>& done = {})
    {
        mNow += ms;
        return LookedAgain(done);
    }
    qint64 Now() const { return mNow.load(); }
    const std::atomic<qint64>* Clock() const { return &mNow; }

private:
    std::atomic<qint64> mNow{0};
    std::mutex mMutex;
    std::condition_variable mLooked;
    int mCount = 0;
};

// The soft limit of open files raised to the hard one while the object
// lives, as the application raises it, and whether the descriptors a test
// holds at once (given the limit) fit beside this program's own: where they
// do not (a hard limit as low as the application's minimum), Why says so.
class DescriptorRoom {
public:
    explicit DescriptorRoom(const std::function<qint64(qint64 limit)>& held)
    {
        ::getrlimit(RLIMIT_NOFILE, &mWas);
        rlimit raised = mWas;
        raised.rlim_cur = mWas.rlim_max;
        mRaised = ::setrlimit(RLIMIT_NOFILE, &raised) == 0;
        rlimit now{};
        ::getrlimit(RLIMIT_NOFILE, &now);
        mLimit = now.rlim_cur == RLIM_INFINITY ? std::numeric_limits<int>::max() : qint64(now.rlim_cur);
        const qint64 open = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
        mNeeded = open + 32 + TestSupport::SanitizerDescriptors() + held(mLimit);
    }
    ~DescriptorRoom()
    {
        if (mRaised) ::setrlimit(RLIMIT_NOFILE, &mWas);
    }
    DescriptorRoom(const DescriptorRoom&) = delete;
    DescriptorRoom& operator=(const DescriptorRoom&) = delete;

    bool Enough() const { return mNeeded <= mLimit; }
    std::string Why() const
    {
        return (testing::Message() << "a limit of " << mLimit << " open files (hard) leaves no room for the " << mNeeded
                                   << " descriptors this test and the program hold at once")
            .GetString();
    }

private:
    rlimit mWas{};
    bool mRaised = false;
    qint64 mLimit = 0;
    qint64 mNeeded = 0;
};

// The connections an instance keeps open at once under the limit.
qint64 InstanceConnections(qint64 limit)
{
    return std::clamp<qint64>(limit / 4, SingleInstance::MaxHeldMessages, SingleInstance::MaxOpenConnections);
}

bool SendFromAnotherThread(const QString& name, const QStringList& paths)
{
    std::future<bool> sent = std::async(std::launch::async, [name, paths] {
        InstanceAt client(name);
        return client.Send(paths, 3000);
    });
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    return sent.get();
}

// A later launch at the socket hands the holder its document, received once.
void ExpectHandedOverTo(SingleInstance& holder, const QString& socket)
{
    QSignalSpy received(&holder, &SingleInstance::DocumentsReceived);
    EXPECT_TRUE(SendFromAnotherThread(socket, {QStringLiteral("/tmp/a.eps")})) << "a socket no launch reaches";
    QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 1);
}

TEST(SingleInstance, LaterLaunchesHandTheirDocumentsOver)
{
    const QString name = UniqueName();
    InstanceAt first(name);
    ASSERT_TRUE(first.Listen());
    {
        // One that found the instance listening leaves its socket as it ends.
        InstanceAt second(name);
        EXPECT_FALSE(second.Listen());
        EXPECT_EQ(second.ListenFailure(), QString());
    }
    QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
    EXPECT_TRUE(SendFromAnotherThread(name, {"/tmp/a.eps", "relative.eps", "/tmp/x/../b.eps"}));
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1);
    // Only absolute paths are taken.
    EXPECT_EQ(received.at(0).at(0).toStringList(), (QStringList{"/tmp/a.eps", "/tmp/b.eps"}));
    // Only this user may open the socket.
    const QFileInfo socket(name);
    ASSERT_TRUE(socket.exists());
    EXPECT_FALSE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

// An instance that has closed (its application ending) answers no later
// launch: none is told its documents were taken that would never be opened,
// and none takes over while the instance ends.
TEST(SingleInstance, AClosedInstanceAnswersNoLaterLaunch)
{
    const QString name = UniqueName();
    InstanceAt first(name);
    ASSERT_TRUE(first.Listen());
    QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
    first.Close();
    std::future<QString> failure = std::async(std::launch::async, [name] {
        InstanceAt later(name);
        if (later.Listen()) return QStringLiteral("listening");
        return later.Send({"/tmp/a.eps"}, 3000) ? QString() : later.SendFailure();
    });
    while (failure.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(failure.get(),
              QStringLiteral("The running Tessaly did not answer; 0 of the 1 documents were handed over."));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(received.size(), 0);
}

TEST(SingleInstance, NobodyListening)
{
    InstanceAt client(UniqueName());
    EXPECT_FALSE(client.Send({"/tmp/a.eps"}, 200));
    EXPECT_EQ(client.SendFailure(),
              QStringLiteral("The running Tessaly did not answer; 0 of the 1 documents were handed over."));
}

// A message as a launch sends it: its size, then its paths.
QByteArray Framed(const QStringList& paths)
{
    QByteArray block;
    {
        QDataStream out(&block, QIODevice::WriteOnly);
        out << paths;
    }
    QByteArray message;
    QDataStream frame(&message, QIODevice::WriteOnly);
    frame << static_cast<quint32>(block.size());
    return message + block;
}

// The paths every message received held, in order.
QStringList Concatenated(const QSignalSpy& received)
{
    QStringList all;
    for (const QList<QVariant>& message : received) all += message.at(0).toStringList();
    return all;
}

// A quit signal caught while the instance reads and answers launches: once
// the signal's handler has returned no answer is written, and every launch
// not answered by then is told, as the instance closes, that nothing was
// handed over; only the answered ones' documents are received. The signal
// comes on the launches' own thread halfway through sending their messages,
// the first answered, as the instance answers the next ones, in each of
// several rounds: launches of one message each, each read as it comes, or one
// launch whose thousands of messages came at once and are answered in one
// turn of the instance (so that the hold is looked at between two answers,
// not only as a turn begins).
TEST(SingleInstance, NoAnswerIsWrittenOnceAQuitSignalsHandlerHasReturned)
{
    // The launches' 64 sockets and the instance's ends of them.
    const DescriptorRoom room([](qint64 limit) { return 64 + std::min<qint64>(64, InstanceConnections(limit)); });
    if (!room.Enough()) GTEST_SKIP() << room.Why();
    QuitSignals quitSignals;
    constexpr int rounds = 20;
    const QByteArray message = Framed({QStringLiteral("/tmp/a.eps")});
    const struct {
        const char* what;
        int launches;
        int messages; // each launch's, sent at once
    } shapes[] = {
        {"64 launches of a message each", 64, 1},
        {"a launch of 4,000 messages at once", 1, 4000},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.what);
        const QByteArray messages = message.repeated(shape.messages);
        int before = 0;
        int after = 0;
        int told = 0;
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(round);
            const QString name = UniqueName();
            InstanceAt first(name);
            ASSERT_TRUE(first.Listen());
            QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(name);
            ASSERT_LT(path.size(), static_cast<qsizetype>(sizeof address.sun_path));
            std::copy_n(path.constData(), path.size(), address.sun_path);
            std::vector<int> sockets;
            const auto closeSockets = qScopeGuard([&sockets] {
                for (const int socket : sockets) ::close(socket);
            });
            // The answers each launch had when the handler returned.
            std::vector<int> answeredBefore(shape.launches, 0);
            std::thread([&] {
                for (int i = 0; i < shape.launches; ++i) {
                    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    if (socket < 0) return;
                    sockets.push_back(socket);
                    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return;
                    for (qsizetype sent = 0; sent < messages.size();) {
                        const ssize_t n =
                            ::send(socket, messages.constData() + sent, messages.size() - sent, MSG_NOSIGNAL);
                        if (n <= 0) return;
                        sent += n;
                    }
                    // The instance at work before the others come.
                    pollfd first{sockets.front(), POLLIN, 0};
                    if (i == 0 && ::poll(&first, 1, 20000) != 1) return;
                    if (i != shape.launches / 2) continue;
                    ::raise(SIGTERM);
                    for (std::size_t j = 0; j < sockets.size(); ++j) {
                        int waiting = 0;
                        if (::ioctl(sockets[j], FIONREAD, &waiting) == 0) answeredBefore[j] = waiting;
                    }
                }
            }).join();
            ASSERT_EQ(sockets.size(), static_cast<std::size_t>(shape.launches));
            first.Close();
            int answeredThisRound = 0;
            for (int i = 0; i < shape.launches; ++i) {
                // The answers, up to the end the close gives the connection.
                QByteArray answers;
                for (;;) {
                    pollfd answer{sockets[i], POLLIN, 0};
                    ASSERT_EQ(::poll(&answer, 1, 20000), 1);
                    char bytes[4096];
                    const ssize_t n = ::recv(sockets[i], bytes, sizeof bytes, 0);
                    if (n <= 0) break;
                    answers.append(bytes, n);
                }
                ASSERT_EQ(answers.count('1'), answers.size());
                const int answered = static_cast<int>(answers.size());
                before += std::min(answered, answeredBefore[i]);
                after += std::max(0, answered - answeredBefore[i]);
                told += shape.messages - answered;
                answeredThisRound += std::min(answered, answeredBefore[i]);
            }
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(received.size(), answeredThisRound);
            // The signal handled: the next round's instance answers.
            QCoreApplication::processEvents();
            SingleInstance::EndQuitSignalHold(nullptr, SingleInstance::QuitSignalsCaught());
        }
        EXPECT_EQ(after, 0);
        EXPECT_GE(before, rounds);
        EXPECT_GE(told, rounds * std::max(1, shape.launches / 2 - 1));
    }
}

// A held instance answers no launch: a message that came while it was held
// is answered once the last hold is released, and its documents received
// then; or, when the instance closes instead, its connection is ended at
// once, unanswered, and nothing of it is received. The test is the launch, on
// its own thread: a connection answered once before the hold, which sends its
// next message while the instance is held (a release serves it at once).
TEST(SingleInstance, AHeldInstanceAnswersOnReleaseOrTellsNothingWasHandedOverOnClose)
{
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "released");
        const QString name = UniqueName();
        InstanceAt first(name);
        ASSERT_TRUE(first.Listen());
        QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
        std::promise<void> held, sent;
        std::future<QByteArray> answers = std::async(std::launch::async, [&, heldFuture = held.get_future()] {
            QLocalSocket socket;
            socket.connectToServer(name);
            if (!socket.waitForConnected(30000)) return QByteArray("no connection");
            socket.write(Framed({QStringLiteral("/tmp/before.eps")}));
            socket.waitForBytesWritten(30000);
            QByteArray got = socket.waitForReadyRead(30000) ? socket.read(1) : QByteArray("-");
            heldFuture.wait();
            socket.write(Framed({QStringLiteral("/tmp/held.eps")}));
            const bool written = socket.waitForBytesWritten(30000);
            sent.set_value();
            if (!written) return got + "not written";
            // Answered, or ended unanswered.
            socket.waitForReadyRead(30000);
            return got + socket.readAll();
        });
        ASSERT_TRUE(received.wait(30000));
        // Holds nest.
        first.Hold();
        first.Hold();
        held.set_value();
        sent.get_future().wait();
        first.Release();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(received.size(), 1);
        if (closed) {
            first.Close();
        } else {
            first.Release();
        }
        while (answers.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(answers.get(), closed ? "1" : "11");
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(Concatenated(received),
                  closed ? QStringList{QStringLiteral("/tmp/before.eps")}
                         : (QStringList{QStringLiteral("/tmp/before.eps"), QStringLiteral("/tmp/held.eps")}));
    }
}

// A launch hands every document over, in order, in as many messages as the
// limits of one ask: up to the limit of paths in one, past it in more; a path
// that fills a message's bytes exactly goes alone, and one that no message can
// hold is refused in words, nothing handed over. The bytes of a path are those
// of a QDataStream QString: a 32-bit length and two bytes a UTF-16 unit, after
// the list's 32-bit count.
TEST(SingleInstance, ALaunchHandsEveryPathOverInMessagesWithinTheLimits)
{
    const int paths = SingleInstance::MaxPaths;
    const qint64 bytes = SingleInstance::MaxMessageBytes;
    // The length of one path that alone takes the message's bytes exactly.
    const qsizetype filling = (bytes - 4 - 4) / 2;
    const auto many = [](int n) {
        QStringList list;
        for (int i = 0; i < n; ++i) list << QStringLiteral("/tmp/document %1.eps").arg(i);
        return list;
    };
    const QString full = QLatin1Char('/') + QString(filling - 1, QLatin1Char('f'));
    const QString past = full + QLatin1Char('g');
    const struct {
        const char* what;
        QStringList sent;
        qsizetype messages; // 0: refused
    } cases[] = {
        {"one path fewer than the limit", many(paths - 1), 1},
        {"the limit of paths", many(paths), 1},
        {"one path past the limit", many(paths + 1), 2},
        {"twice the limit and one", many(2 * paths + 1), 3},
        {"a path that fills a message", {full}, 1},
        {"that path and another", {QStringLiteral("/tmp/a.eps"), full, QStringLiteral("/tmp/b.eps")}, 3},
        {"a path past what a message holds", {QStringLiteral("/tmp/a.eps"), past}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = UniqueName();
        InstanceAt first(name);
        ASSERT_TRUE(first.Listen());
        QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
        QString failure;
        std::future<bool> sent = std::async(std::launch::async, [&] {
            InstanceAt client(name);
            const bool ok = client.Send(c.sent, 3000);
            failure = client.SendFailure();
            return ok;
        });
        while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            QCoreApplication::processEvents();
        }
        const bool ok = sent.get();
        QCoreApplication::processEvents();
        if (c.messages == 0) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(failure, QStringLiteral("A document's path of 524,285 characters is longer than the 1,048,576 "
                                              "bytes a launch can hand to the running Tessaly; no document was "
                                              "handed over."));
            EXPECT_EQ(received.size(), 0);
            continue;
        }
        EXPECT_TRUE(ok) << failure.toStdString();
        EXPECT_EQ(received.size(), c.messages);
        EXPECT_TRUE(Concatenated(received) == c.sent);
    }
}

// The instance takes a message up to its limits and refuses a larger one
// whole, answering nothing.
TEST(SingleInstance, TheInstanceTakesAMessageUpToTheLimitOfPathsAndRefusesOnePastIt)
{
    for (const int n : {SingleInstance::MaxPaths, SingleInstance::MaxPaths + 1}) {
        SCOPED_TRACE(n);
        const QString name = UniqueName();
        InstanceAt first(name);
        ASSERT_TRUE(first.Listen());
        QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
        QStringList list;
        for (int i = 0; i < n; ++i) list << QStringLiteral("/tmp/%1.eps").arg(i);
        QByteArray block;
        {
            QDataStream out(&block, QIODevice::WriteOnly);
            out << list;
        }
        std::future<QByteArray> answer = std::async(std::launch::async, [&] {
            QLocalSocket socket;
            socket.connectToServer(name);
            if (!socket.waitForConnected(3000)) return QByteArray("no connection");
            QByteArray message;
            {
                QDataStream frame(&message, QIODevice::WriteOnly);
                frame << static_cast<quint32>(block.size());
            }
            socket.write(message + block);
            socket.waitForBytesWritten(3000);
            // Answered, or closed without an answer.
            socket.waitForReadyRead(3000);
            return socket.readAll();
        });
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            QCoreApplication::processEvents();
        }
        const QByteArray answered = answer.get();
        QCoreApplication::processEvents();
        if (n <= SingleInstance::MaxPaths) {
            EXPECT_EQ(answered, "1");
            ASSERT_EQ(received.size(), 1);
            EXPECT_TRUE(received.at(0).at(0).toStringList() == list);
        } else {
            EXPECT_EQ(answered, "");
            EXPECT_EQ(received.size(), 0);
        }
    }
}

// A launch whose answer has not come within its wait either takes an answer
// the instance could still write, or is told that nothing was handed over and
// no answer can be written to it afterwards, so that the instance (which
// opens only what it could tell) opens nothing of it: whenever the answer is
// written, the launch says it was handed over exactly when the answer was
// written. The test is the instance, answering at each moment of the
// withdrawal: within the wait; as the launch gives up, once its wait has run
// out and before it shuts its socket for reading (the test stands in for
// that call, below); just after; and once the launch has ended.
TEST(SingleInstance, ALaunchThatGaveUpCannotBeAnsweredAfterwards)
{
    enum class At { WithinTheWait, AsItGivesUp, JustAfter, AfterTheEnd };
    const struct {
        const char* what;
        At at;
        int waitMs;
        bool answered;
    } cases[] = {
        {"within the wait", At::WithinTheWait, 30000, true},
        {"as the launch gives up", At::AsItGivesUp, 200, true},
        {"just after it gave up", At::JustAfter, 200, false},
        {"after the launch has ended", At::AfterTheEnd, 200, false},
    };
    const QByteArray message = Framed({QStringLiteral("/tmp/a.eps")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = UniqueName();
        const QByteArray path = QFile::encodeName(name);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), static_cast<qsizetype>(sizeof address.sun_path));
        std::copy_n(path.constData(), path.size(), address.sun_path);
        const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(listening, 0);
        std::promise<int> taken;
        std::shared_future<int> connection = taken.get_future().share();
        std::optional<bool> written;
        std::atomic<int> withdrawals{0};
        const auto answer = [&] {
            errno = 0;
            written = ::send(connection.get(), "1", 1, MSG_NOSIGNAL) == 1;
            if (!*written) {
                EXPECT_EQ(errno, EPIPE);
            }
        };
        std::function<void(bool)> withdrawing = [&](bool shut) {
            ++withdrawals;
            if (!shut && c.at == At::AsItGivesUp) answer();
            if (shut && c.at == At::JustAfter) answer();
        };
        const auto cleanUp = qScopeGuard([&] {
            WithdrawalSeen().store(nullptr);
            ::close(listening);
            ::unlink(path.constData());
        });
        WithdrawalSeen().store(&withdrawing);
        ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(listening, 1), 0);
        std::future<QString> sent = std::async(std::launch::async, [name, c] {
            InstanceAt launch(name);
            return launch.Send({QStringLiteral("/tmp/a.eps")}, c.waitMs) ? QString() : launch.SendFailure();
        });
        pollfd waiting{listening, POLLIN, 0};
        ASSERT_EQ(::poll(&waiting, 1, 20000), 1);
        const int accepted = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        ASSERT_GE(accepted, 0);
        const auto closeConnection = qScopeGuard([accepted] { ::close(accepted); });
        taken.set_value(accepted);
        QByteArray got(message.size(), '\0');
        for (qsizetype have = 0; have < got.size();) {
            const ssize_t n = ::recv(accepted, got.data() + have, got.size() - have, 0);
            ASSERT_GT(n, 0);
            have += n;
        }
        EXPECT_EQ(got, message);
        if (c.at == At::WithinTheWait) answer();
        const QString failure = sent.get();
        if (c.at == At::AfterTheEnd) answer();
        // The launch withdrew exactly where its wait ran out.
        EXPECT_EQ(withdrawals.load(), c.at == At::WithinTheWait ? 0 : 2);
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(*written, c.answered);
        EXPECT_EQ(failure, c.answered ? QString()
                                      : QStringLiteral("The running Tessaly did not answer; 0 of the 1 documents "
                                                       "were handed over."));
    }
}

// A connection that has not sent its next whole message within the deadline
// of one is ended unanswered, however much of it came and however steadily;
// one that sends its message in time is answered, and its next message has a
// deadline of its own. The test is the launch, on its own thread.
TEST(SingleInstance, ASenderThatStopsIsEndedAtTheDeadlineOfItsMessage)
{
    constexpr int deadline = 400;
    const QByteArray message = Framed({QStringLiteral("/tmp/a.eps")});
    const QByteArray large = Framed({QStringLiteral("/tmp/") + QString(200000, u'x')});
    const struct {
        const char* what;
        QByteArray whole; // sent first and answered
        QByteArray part;  // then sent, never whole
        bool trickle;     // a byte each quarter of the deadline
    } cases[] = {
        {"connects and sends nothing", {}, {}, false},
        {"sends part of the size", {}, message.left(2), false},
        {"sends the size alone", {}, message.left(4), false},
        {"announces a large message and sends a byte less", {}, large.chopped(1), false},
        {"trickles a message a byte at a time", {}, large, true},
        {"sends a message, then all but a byte of the next", message, message.chopped(1), false},
    };
    const QString name = UniqueName();
    InstanceAt first(name, Periods(deadline));
    ASSERT_TRUE(first.Listen());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
        std::future<std::pair<bool, QByteArray>> run = std::async(std::launch::async, [&] {
            // Started before the connection is taken or its message answered,
            // which start the deadline: what it measures is never longer than
            // what the instance waited, however late this thread runs.
            QElapsedTimer since;
            since.start();
            QLocalSocket socket;
            socket.connectToServer(name);
            if (!socket.waitForConnected(30000)) return std::pair{false, QByteArray("no connection")};
            QByteArray answers;
            if (!c.whole.isEmpty()) {
                socket.write(c.whole);
                socket.waitForBytesWritten(30000);
                if (socket.waitForReadyRead(30000)) answers = socket.readAll();
            }
            bool ended = false;
            qsizetype sent = 0;
            // The trickle takes far longer than any deadline could be late.
            while (!ended && sent < c.part.size() && since.elapsed() < 30 * deadline) {
                const qsizetype piece = c.trickle ? 1 : c.part.size();
                socket.write(c.part.mid(sent, piece));
                socket.waitForBytesWritten(30000);
                sent += piece;
                if (c.trickle) ended = socket.waitForDisconnected(deadline / 4);
            }
            ended = ended || socket.waitForDisconnected(30 * deadline);
            answers += socket.readAll();
            // Ended before the message was whole, and not before its deadline.
            const bool atTheDeadline =
                ended && since.elapsed() >= deadline * 9 / 10 && (!c.trickle || sent < c.part.size());
            return std::pair{atTheDeadline, answers};
        });
        while (run.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            QCoreApplication::processEvents();
        }
        const auto [atTheDeadline, answers] = run.get();
        QCoreApplication::processEvents();
        EXPECT_TRUE(atTheDeadline);
        EXPECT_EQ(answers, c.whole.isEmpty() ? "" : "1");
        EXPECT_EQ(received.size(), c.whole.isEmpty() ? 0 : 1);
    }
}

// Past MaxHeldMessages connections holding part of a message, each new one
// takes the place of the oldest once it has stopped sending, so connections
// that never finish their message cannot shut a later launch out and the
// instance holds at most that many messages' bytes; a later launch, its message
// whole, takes no place and ends nobody; those kept are answered when they
// finish.
TEST(SingleInstance, ConnectionsPastTheLimitEndTheOldestAndALaterLaunchIsStillAnswered)
{
    const QString name = UniqueName();
    // No deadline is reached here.
    InstanceAt first(name, Periods(10 * 60 * 1000));
    ASSERT_TRUE(first.Listen());
    QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
    const int stuck = SingleInstance::MaxHeldMessages + 3;
    std::future<QString> run = std::async(std::launch::async, [&]() -> QString {
        std::vector<std::unique_ptr<QLocalSocket>> sockets;
        std::vector<QByteArray> messages;
        for (int i = 0; i < stuck; ++i) {
            // Large messages, each sent but for its last byte.
            messages.push_back(Framed({QStringLiteral("/tmp/%1 ").arg(i) + QString(100000, u'x')}));
            sockets.push_back(std::make_unique<QLocalSocket>());
            sockets.back()->connectToServer(name);
            if (!sockets.back()->waitForConnected(3000)) return QStringLiteral("no connection");
            sockets.back()->write(messages.back().chopped(1));
            sockets.back()->waitForBytesWritten(3000);
        }
        InstanceAt later(name);
        if (!later.Send({QStringLiteral("/tmp/later.eps")}, 10000)) return later.SendFailure();
        // The oldest gave way to the connections past the limit.
        const int ended = stuck - SingleInstance::MaxHeldMessages;
        for (int i = 0; i < stuck; ++i) {
            if (i < ended) {
                if (!sockets[i]->waitForDisconnected(10000)) return QStringLiteral("%1 not ended").arg(i);
                continue;
            }
            sockets[i]->write(messages[i].right(1));
            sockets[i]->waitForBytesWritten(3000);
            if (!sockets[i]->waitForReadyRead(10000) || sockets[i]->read(1) != "1") {
                return QStringLiteral("%1 not answered").arg(i);
            }
        }
        return {};
    });
    while (run.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(run.get(), QString());
    QCoreApplication::processEvents();
    QStringList expected{QStringLiteral("/tmp/later.eps")};
    for (int i = stuck - SingleInstance::MaxHeldMessages; i < stuck; ++i) {
        expected << QStringLiteral("/tmp/%1 ").arg(i) + QString(100000, u'x');
    }
    EXPECT_TRUE(Concatenated(received) == expected);
}

// A launch whose message needs a place, taken in the same tick of the
// instance's clock as the connections holding every place (the instance was
// held while they all connected, as a busy machine lets them pile up), is
// answered once the oldest of them has been open GiveWayMs: taken first, it
// gives way to the launch taken after it. None of the holders ever stops
// sending here, and no deadline ends a connection.
TEST(SingleInstance, ALaunchTakenAtOnceWithTheConnectionsHoldingEveryPlaceIsAnswered)
{
    const QString name = UniqueName();
    InstanceAt first(name, Periods(10 * 60 * 1000, 10 * 60 * 1000, SingleInstance::GiveWayMs));
    ASSERT_TRUE(first.Listen());
    QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
    first.Hold();
    // Each holds the size of a large message and its first byte.
    const QByteArray part = Framed({QStringLiteral("/tmp/") + QString(200000, u'x')}).left(5);
    std::vector<std::unique_ptr<QLocalSocket>> holders;
    for (int i = 0; i < SingleInstance::MaxHeldMessages; ++i) {
        holders.push_back(std::make_unique<QLocalSocket>());
        holders.back()->connectToServer(name);
        ASSERT_TRUE(holders.back()->waitForConnected(30000));
        holders.back()->write(part);
        ASSERT_TRUE(holders.back()->waitForBytesWritten(30000));
    }
    // Too long to be read whole at once: it needs a place.
    const QString path = QString(QStringLiteral("/.")).repeated(200000) + QStringLiteral("/tmp/launch.eps");
    std::promise<void> sent;
    std::future<QByteArray> answer = std::async(std::launch::async, [&] {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(30000)) return QByteArray("no connection");
        socket.write(Framed({path}));
        const bool written = socket.waitForBytesWritten(30000);
        sent.set_value();
        if (!written || !socket.waitForReadyRead(60000)) return QByteArray("not answered");
        return socket.read(1);
    });
    sent.get_future().wait();
    first.Release();
    while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(answer.get(), "1");
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{QStringLiteral("/tmp/launch.eps")});
}

// Later launches released at the same moment are every one answered and their
// documents received, each launch's in its order, however many come at once:
// launches that connect as they are released and hand their documents over as
// a launch does, or that have connected before and all send at once; alone, or
// beside as many connections as the instance holds parts of messages for that
// never finish a message (sending nothing, part of a size, or all but a byte of a large
// message), released with them. No deadline ends a connection here.
TEST(SingleInstance, LaunchesAtTheSameMomentAreEveryOneAnswered)
{
    // Each of 100 launches' socket and lock file, 8 stuck sockets, and the
    // instance's ends of them.
    const DescriptorRoom room([](qint64 limit) {
        return 2 * 100 + SingleInstance::MaxHeldMessages +
               std::min<qint64>(100 + SingleInstance::MaxHeldMessages, InstanceConnections(limit));
    });
    if (!room.Enough()) GTEST_SKIP() << room.Why();
    const QString name = UniqueName();
    InstanceAt first(name, Periods(10 * 60 * 1000));
    ASSERT_TRUE(first.Listen());
    const QByteArray parts[] = {
        {},
        Framed({QStringLiteral("/tmp/a.eps")}).left(2),
        Framed({QStringLiteral("/tmp/") + QString(200000, u'x')}).chopped(1),
    };
    for (const bool connectedBefore : {false, true}) {
        for (const int launches : {1, 4, 10, 16, 50, 100}) {
            for (const int stuck : {0, SingleInstance::MaxHeldMessages}) {
                SCOPED_TRACE(testing::Message() << launches << " launches, " << stuck << " stuck connections"
                                                << (connectedBefore ? ", connected before" : ""));
                QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
                std::vector<QStringList> documents;
                for (int i = 0; i < launches; ++i) {
                    documents.push_back({QStringLiteral("/tmp/launch %1/first.eps").arg(i),
                                         QStringLiteral("/tmp/launch %1/second.eps").arg(i)});
                }
                std::vector<QString> failures(launches);
                std::latch start(launches + stuck);
                std::promise<void> finish;
                const std::shared_future<void> finished = finish.get_future().share();
                QObject context;
                int answered = 0;
                std::vector<std::thread> threads;
                for (int i = 0; i < launches; ++i) {
                    threads.emplace_back([&, i] {
                        if (!connectedBefore) {
                            InstanceAt launch(name);
                            start.arrive_and_wait();
                            if (!launch.Send(documents[i], 30000)) failures[i] = launch.SendFailure();
                        } else {
                            QLocalSocket socket;
                            socket.connectToServer(name);
                            const bool connected = socket.waitForConnected(30000);
                            start.arrive_and_wait();
                            if (connected) {
                                socket.write(Framed(documents[i]));
                                socket.waitForBytesWritten(30000);
                            }
                            if (!connected || !socket.waitForReadyRead(30000) || socket.read(1) != "1") {
                                failures[i] = QStringLiteral("not answered");
                            }
                        }
                        QMetaObject::invokeMethod(
                            &context, [&answered] { ++answered; }, Qt::QueuedConnection);
                    });
                }
                for (int i = 0; i < stuck; ++i) {
                    threads.emplace_back([&, i] {
                        QLocalSocket socket;
                        start.arrive_and_wait();
                        socket.connectToServer(name);
                        const QByteArray& part = parts[i % std::size(parts)];
                        if (socket.waitForConnected(30000) && !part.isEmpty()) {
                            socket.write(part);
                            socket.waitForBytesWritten(30000);
                        }
                        finished.wait();
                    });
                }
                const bool ended = AppTest::RunUntil([&] { return answered == launches; }, 120000);
                finish.set_value();
                for (std::thread& thread : threads) thread.join();
                ASSERT_TRUE(ended);
                // Each message was on its way before its launch was answered.
                QCoreApplication::sendPostedEvents();
                for (int i = 0; i < launches; ++i) EXPECT_EQ(failures[i], QString()) << "launch " << i;
                std::vector<QStringList> messages;
                for (const QList<QVariant>& message : received) messages.push_back(message.at(0).toStringList());
                std::sort(messages.begin(), messages.end());
                std::sort(documents.begin(), documents.end());
                EXPECT_TRUE(messages == documents) << messages.size() << " messages";
            }
        }
    }
}

// Connections made on a thread of their own, which sends on them until the
// object ends.
class PeerThread {
public:
    ~PeerThread()
    {
        if (mStop[1] >= 0 && ::write(mStop[1], "x", 1) != 1) std::abort();
        if (mThread.joinable()) mThread.join();
        for (const int end : mStop) {
            if (end >= 0) ::close(end);
        }
    }
    // How many connected, once all have tried.
    int Connected() { return mConnected.get(); }

protected:
    // Connects count sockets to the instance named, tells how many did, then
    // runs send on them with the end of a pipe readable once the object ends.
    template <typename Send>
    void Start(const QString& name, int count, Send send)
    {
        if (::pipe2(mStop, O_CLOEXEC) != 0) mStop[0] = mStop[1] = -1;
        std::promise<int> connected;
        mConnected = connected.get_future();
        mThread = std::thread([stop = mStop[0], name, count, connected = std::move(connected), send]() mutable {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(name);
            std::copy_n(path.constData(), std::min<qsizetype>(path.size(), sizeof address.sun_path - 1),
                        address.sun_path);
            std::vector<int> sockets;
            for (int i = 0; i < count; ++i) {
                const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
                if (socket < 0) break;
                if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                    ::close(socket);
                    break;
                }
                sockets.push_back(socket);
            }
            connected.set_value(static_cast<int>(sockets.size()));
            send(sockets, stop);
            for (const int socket : sockets) ::close(socket);
        });
    }

private:
    int mStop[2] = {-1, -1};
    std::future<int> mConnected;
    std::thread mThread;
};

// Connections that never finish a message, each sending its part as fast as
// the instance reads it until told to stop.
class NeverFinishing : public PeerThread {
public:
    NeverFinishing(const QString& name, std::vector<QByteArray> parts, int count)
    {
        Start(name, count, [parts = std::move(parts)](const std::vector<int>& sockets, int stop) {
            std::vector<qsizetype> sent(sockets.size());
            for (;;) {
                std::vector<pollfd> waiting{{stop, POLLIN, 0}};
                std::vector<std::size_t> which;
                for (std::size_t i = 0; i < sockets.size(); ++i) {
                    if (sent[i] < parts[i % parts.size()].size()) {
                        waiting.push_back({sockets[i], POLLOUT, 0});
                        which.push_back(i);
                    }
                }
                if (::poll(waiting.data(), waiting.size(), -1) < 0 && errno != EINTR) break;
                if (waiting[0].revents) break;
                for (std::size_t k = 0; k < which.size(); ++k) {
                    if (!waiting[k + 1].revents) continue;
                    const std::size_t i = which[k];
                    const QByteArray& part = parts[i % parts.size()];
                    const ssize_t wrote = ::send(sockets[i], part.constData() + sent[i], part.size() - sent[i],
                                                 MSG_NOSIGNAL | MSG_DONTWAIT);
                    // One the instance ended sends no more.
                    if (wrote > 0) {
                        sent[i] += wrote;
                    } else if (wrote < 0 && errno != EAGAIN && errno != EINTR) {
                        sent[i] = part.size();
                    }
                }
            }
        });
    }
};

// A launch that comes after hundreds of connections that never finish their
// message is answered, and its documents received, long before any of them
// could have reached its deadline: however much of a message they sent
// (nothing, part of a size, all but a byte of the largest message, or each of
// these in turn), they do not keep it waiting behind them. No deadline ends a
// connection here, and none gives way for having been open long: only those
// that have stopped sending make room, so that the launch waits on its
// answer, not on the machine's pace.
TEST(SingleInstance, ALaunchAfterHundredsOfConnectionsThatNeverFinishIsAnswered)
{
    const QByteArray largest =
        Framed({QLatin1Char('/') + QString((SingleInstance::MaxMessageBytes - 8) / 2 - 1, u'f')});
    ASSERT_EQ(largest.size(), 4 + SingleInstance::MaxMessageBytes);
    const QByteArray nothing, partOfASize = Framed({QStringLiteral("/tmp/a.eps")}).left(2),
                              allButAByte = largest.chopped(1);
    const struct {
        const char* what;
        std::vector<QByteArray> parts;
    } cases[] = {
        {"sending nothing", {nothing}},
        {"sending part of a size", {partOfASize}},
        {"sending all but a byte of the largest message", {allButAByte}},
        {"each of these in turn", {nothing, partOfASize, allButAByte}},
    };
    // The soft limit of open files raised to the hard one, as the application
    // does: the connections' ends here and the instance's then fit beside
    // this program's own, more of them than the instance keeps open at once
    // (a quarter of the limit, at most MaxOpenConnections).
    rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &was), 0);
    rlimit raised = was;
    raised.rlim_cur = was.rlim_max;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &raised), 0) << std::strerror(errno);
    const auto restore = qScopeGuard([was] { ::setrlimit(RLIMIT_NOFILE, &was); });
    const qint64 limit = raised.rlim_cur == RLIM_INFINITY ? std::numeric_limits<int>::max() : qint64(raised.rlim_cur);
    const qint64 kept =
        std::clamp<qint64>(limit / 4, SingleInstance::MaxHeldMessages, SingleInstance::MaxOpenConnections);
    const qint64 open = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
    const qint64 spare = 32 + TestSupport::SanitizerDescriptors();
    const int hundreds = int(std::min<qint64>(300, limit - open - spare - kept));
    if (hundreds <= kept) {
        GTEST_SKIP() << "a limit of " << limit << " open files leaves room for no more connections than the " << kept
                     << " the instance keeps open at once";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = UniqueName();
        InstanceAt first(name, Periods(10 * 60 * 1000, SingleInstance::StoppedSendingMs, 10 * 60 * 1000));
        ASSERT_TRUE(first.Listen());
        QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
        NeverFinishing stuck(name, c.parts, hundreds);
        ASSERT_EQ(stuck.Connected(), hundreds);
        const QStringList documents{QStringLiteral("/tmp/after/first.eps"), QStringLiteral("/tmp/after/second.eps")};
        std::future<QString> sent = std::async(std::launch::async, [&] {
            InstanceAt launch(name);
            return launch.Send(documents, 60000) ? QString() : launch.SendFailure();
        });
        while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(sent.get(), QString());
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received.at(0).at(0).toStringList(), documents);
    }
}

// In the test's child for part (TestSupport::TestChild), whose address space
// may grow by at most room bytes: runs work and ends with what it returned.
// An allocation past the room ends it, raises std::bad_alloc (3), or fails
// with ENOMEM where the caller goes on without it (6).
[[noreturn]] void RunBounded(qint64 room, const std::function<int()>& work)
{
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    if (pages <= 0) ::_exit(4);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + room;
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(5);
    int result = 0;
    errno = 0;
    try {
        result = work();
    } catch (const std::bad_alloc&) {
        result = 3;
    }
    ::_exit(errno == ENOMEM ? 6 : result);
}

// What the test's child for part ended with; -1 where it did not end by itself.
int BoundedChildsVerdict(int part)
{
    TestSupport::TestChild child(part);
    const int status = child.Wait();
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A message's counts are judged against what its bytes can hold before any
// room is made: a count of paths (0xFFFFFFFE in a message of 8 bytes, which
// would ask for some 96 GiB) or a path's length past the message's bytes is
// refused unanswered, with nothing allocated for it, and the instance answers
// the next launch. Beside them, messages the writer makes, read as written.
TEST(SingleInstance, AMessagesCountsAreJudgedBeforeAnythingIsMadeForThem)
{
    const auto written = [](const QStringList& list) {
        QByteArray block;
        QDataStream out(&block, QIODevice::WriteOnly);
        out << list;
        return block;
    };
    const auto words = [](std::initializer_list<quint32> values) {
        QByteArray block;
        QDataStream out(&block, QIODevice::WriteOnly);
        for (const quint32 value : values) out << value;
        return block;
    };
    const struct {
        const char* what;
        QByteArray block;
        std::optional<QStringList> read; // none: refused
    } cases[] = {
        {"one path", written({QStringLiteral("/tmp/a.eps")}), QStringList{QStringLiteral("/tmp/a.eps")}},
        {"no path", written({}), QStringList{}},
        {"two paths, one of them empty", written({QStringLiteral("/tmp/\u00E9.eps"), QString()}),
         QStringList{QStringLiteral("/tmp/\u00E9.eps"), QString()}},
        {"a count of 0xFFFFFFFE in four bytes", words({0xFFFFFFFEu}), std::nullopt},
        {"a count of 0xFFFFFFFE and two paths' bytes", words({0xFFFFFFFEu}) + written({"/a", "/b"}).mid(4),
         std::nullopt},
        {"a count of two and one path", words({2}) + written({QStringLiteral("/tmp/a.eps")}).mid(4), std::nullopt},
        {"a path of 0xFFFFFFF0 bytes in a short message", words({1, 0xFFFFFFF0u, 0x002F0061u}), std::nullopt},
        {"a path of an odd number of bytes", words({1, 3, 0x002F0061u}), std::nullopt},
    };
    // Read where the address space cannot grow by more than 64 MiB, each in
    // a child of its own.
    const int part = TestSupport::ThisChildPart().part;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        if (part == int(i)) {
            RunBounded(64 << 20, [&c] {
                const std::optional<QStringList> read = SingleInstance::ReadPaths(c.block);
                if (!read) return 1;
                return c.read && *read == *c.read ? 0 : 2;
            });
        }
        if (part >= 0) continue;
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BoundedChildsVerdict(int(i)), c.read ? 0 : 1);
    }
    if (part >= 0) return;
    const QString name = UniqueName();
    InstanceAt first(name);
    ASSERT_TRUE(first.Listen());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Sent to the instance over its socket.
        QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
        std::future<QByteArray> answer = std::async(std::launch::async, [&] {
            QLocalSocket socket;
            socket.connectToServer(name);
            if (!socket.waitForConnected(3000)) return QByteArray("no connection");
            QByteArray message;
            {
                QDataStream frame(&message, QIODevice::WriteOnly);
                frame << static_cast<quint32>(c.block.size());
            }
            socket.write(message + c.block);
            socket.waitForBytesWritten(3000);
            // Answered, or closed without an answer.
            socket.waitForReadyRead(3000);
            return socket.readAll();
        });
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            QCoreApplication::processEvents();
        }
        const QByteArray answered = answer.get();
        QCoreApplication::sendPostedEvents();
        if (!c.read) {
            EXPECT_EQ(answered, "");
            EXPECT_EQ(received.size(), 0);
            continue;
        }
        EXPECT_EQ(answered, "1");
        ASSERT_EQ(received.size(), 1);
        // Of the paths, the absolute ones are taken.
        QStringList absolute;
        for (const QString& path : *c.read) {
            if (!path.isEmpty()) absolute << path;
        }
        EXPECT_EQ(received.at(0).at(0).toStringList(), absolute);
    }
}

// A socket listening at a path, taking connections until the object ends.
class ListeningSocket {
public:
    explicit ListeningSocket(const QString& path) : mPath(QFile::encodeName(path))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::copy_n(mPath.constData(), std::min<qsizetype>(mPath.size(), sizeof address.sun_path - 1),
                    address.sun_path);
        mDescriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::bind(mDescriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(mDescriptor, 4), 0);
    }
    ~ListeningSocket()
    {
        ::close(mDescriptor);
        ::unlink(mPath.constData());
    }
    int Descriptor() const { return mDescriptor; }

private:
    QByteArray mPath;
    int mDescriptor = -1;
};

// A launch hands its documents only to a socket of this user's that the lock
// file names by its absolute, plain path, written whole: whatever else the
// file holds (a link to a listening socket, a path with "..", a name without
// a folder, a plain file, a line not ended) is passed over for the socket
// name the launch was given. A lock file that is a symbolic link is not
// followed: the launch cannot start and says why, the link's target
// untouched. A lock file others may read is made this user's alone.
TEST(SingleInstance, TheLockFileAndTheSocketItNamesAreChecked)
{
    // Every file of the test's under a name of this run's alone.
    const QString name = UniqueName();
    const QString folder = QFileInfo(name).path();
    const QString lock = name + QStringLiteral(".lock");
    const QString named = name + QStringLiteral(".named");
    const QString namedFile = QFileInfo(named).fileName();
    const ListeningSocket given(name);
    const ListeningSocket other(named);
    const auto removed = qScopeGuard([&] {
        for (const char* suffix : {".link", ".plain", ".target"}) QFile::remove(name + QLatin1String(suffix));
    });
    ASSERT_TRUE(QFile::link(named, name + QStringLiteral(".link")));
    // This process holds the lock file open, as the instance behind both sockets would.
    QFile held(lock);
    ASSERT_TRUE(held.open(QIODevice::ReadWrite));
    QFile plain(name + QStringLiteral(".plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct {
        const char* what;
        QString content;
        bool toNamed;
    } cases[] = {
        {"the socket's path", named + u'\n', true},
        {"a link to it", name + QStringLiteral(".link\n"), false},
        {"a path with \"..\"", folder + QStringLiteral("/x/../") + namedFile + u'\n', false},
        {"a name without a folder", namedFile + u'\n', false},
        {"a plain file", plain.fileName() + u'\n', false},
        {"a line not ended", named, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QFile::encodeName(c.content));
        file.close();
        std::future<bool> sent = std::async(std::launch::async, [name] {
            InstanceAt launch(name);
            return launch.Send({QStringLiteral("/tmp/a.eps")}, 10000);
        });
        pollfd waiting[] = {{given.Descriptor(), POLLIN, 0}, {other.Descriptor(), POLLIN, 0}};
        ASSERT_GE(::poll(waiting, 2, 20000), 1);
        const bool toNamed = waiting[1].revents & POLLIN;
        EXPECT_EQ(toNamed, c.toNamed);
        const int accepted =
            ::accept4(toNamed ? other.Descriptor() : given.Descriptor(), nullptr, nullptr, SOCK_CLOEXEC);
        ASSERT_GE(accepted, 0);
        const QByteArray message = Framed({QStringLiteral("/tmp/a.eps")});
        QByteArray got(message.size(), '\0');
        for (qsizetype have = 0; have < got.size();) {
            const ssize_t n = ::recv(accepted, got.data() + have, got.size() - have, 0);
            ASSERT_GT(n, 0);
            have += n;
        }
        EXPECT_EQ(got, message);
        EXPECT_EQ(::send(accepted, "1", 1, MSG_NOSIGNAL), 1);
        EXPECT_TRUE(sent.get());
        ::close(accepted);
    }

    // The lock file a link: not followed.
    const QString target = name + QStringLiteral(".target");
    QFile targetFile(target);
    ASSERT_TRUE(targetFile.open(QIODevice::WriteOnly));
    targetFile.write("kept");
    targetFile.close();
    const QString linkedName = UniqueName();
    ASSERT_TRUE(QFile::link(target, linkedName + QStringLiteral(".lock")));
    {
        InstanceAt linked(linkedName);
        EXPECT_FALSE(linked.Listen());
        EXPECT_EQ(linked.ListenFailure(),
                  QStringLiteral("Tessaly cannot use its instance lock %1: it is a symbolic link. It keeps it in the "
                                 "folder of its settings.")
                      .arg(Platform::NameInMessage(linkedName + QStringLiteral(".lock"))));
    }
    ASSERT_TRUE(targetFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(targetFile.readAll(), "kept");
    targetFile.close();
    EXPECT_FALSE(QFileInfo::exists(linkedName));

    // A lock file others may read: this user's alone once taken.
    const QString openName = UniqueName();
    QFile open(openName + QStringLiteral(".lock"));
    ASSERT_TRUE(open.open(QIODevice::WriteOnly));
    open.close();
    ASSERT_TRUE(open.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    InstanceAt taken(openName);
    ASSERT_TRUE(taken.Listen()) << taken.ListenFailure().toStdString();
    EXPECT_EQ(QFileInfo(open.fileName()).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
}

// A launch about to start as the instance, its lock file naming an instance
// of its profile listening in another runtime folder (one that lost its lock
// file to this launch and named itself in the new one), hands its documents
// to it even while the system refuses that one another connection for now
// (its queue full: busy, or held).
TEST(SingleInstance, ALaunchHandsItsDocumentsToAnInstanceElsewhereWhoseQueueIsFull)
{
    const QString name = UniqueName();
    const QString file = QFileInfo(name).fileName();
    const QString busy = name + QStringLiteral(".a/") + file;
    const QString launchName = name + QStringLiteral(".b/") + file;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(busy).path()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(launchName).path()));
    const ListeningSocket instance(busy);
    std::vector<int> queued;
    const auto leave = qScopeGuard([&queued] {
        for (const int descriptor : queued) ::close(descriptor);
    });
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray busyPath = QFile::encodeName(busy);
    std::copy_n(busyPath.constData(), busyPath.size(), address.sun_path);
    for (;;) {
        queued.push_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        ASSERT_GE(queued.back(), 0);
        if (::connect(queued.back(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ASSERT_EQ(errno, EAGAIN) << std::strerror(errno);
            break;
        }
        ASSERT_LT(queued.size(), 1000u) << "the queue never filled";
    }
    // The instance holds its lock file open, lost to this launch.
    QFile lock(launchName + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    ASSERT_EQ(lock.write(QFile::encodeName(busy) + '\n'), busy.size() + 1);
    ASSERT_TRUE(lock.flush());
    InstanceAt launch(launchName);
    ASSERT_FALSE(launch.Listen()) << "started beside the instance";
    EXPECT_FALSE(QFileInfo::exists(launchName));
    // The queue let go: the connections waiting there end as they are taken.
    for (const int descriptor : queued) ::close(descriptor);
    queued.clear();
    std::future<bool> sent =
        std::async(std::launch::async, [&launch] { return launch.Send({QStringLiteral("/tmp/a.eps")}, 10000); });
    const QByteArray message = Framed({QStringLiteral("/tmp/a.eps")});
    QByteArray got;
    while (got.isEmpty()) {
        pollfd waiting{instance.Descriptor(), POLLIN, 0};
        ASSERT_EQ(::poll(&waiting, 1, 20000), 1) << "nothing handed over";
        const int accepted = ::accept4(instance.Descriptor(), nullptr, nullptr, SOCK_CLOEXEC);
        ASSERT_GE(accepted, 0);
        got.resize(message.size());
        for (qsizetype have = 0; have < got.size();) {
            const ssize_t n = ::recv(accepted, got.data() + have, got.size() - have, 0);
            if (n <= 0) {
                got.clear();
                break;
            }
            have += n;
        }
        if (!got.isEmpty()) {
            EXPECT_EQ(::send(accepted, "1", 1, MSG_NOSIGNAL), 1);
        }
        ::close(accepted);
    }
    EXPECT_EQ(got, message);
    EXPECT_TRUE(sent.get());
}

// The listening sockets of the system under a folder, as the system lists
// them: one a process listening on a socket bound there; or, asked for the
// others, the connections made to those, taken or waiting to be.
int ListeningSocketsUnder(const QString& folder, bool listening = true)
{
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly)) return -1;
    int found = 0;
    const QByteArray prefix = QFile::encodeName(folder) + '/';
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Num RefCount Protocol Flags Type St Inode Path, the path (which may hold
        // spaces) to the line's end; the flag of a listening socket.
        constexpr quint32 acceptsConnections = 0x10000;
        if (fields.size() >= 8 && ((fields[3].toUInt(nullptr, 16) & acceptsConnections) != 0) == listening &&
            fields[7].startsWith('/') && line.mid(line.indexOf('/')).startsWith(prefix)) {
            ++found;
        }
    }
    return found;
}

// Removes the folder as rm -rf does: every entry below it unlinked (a
// folder's own first, then the folder), then the folder itself; the first
// failure's errno, 0 where all went. The socket's name is given first.
int RemoveAsRmDoes(const QString& folder, const QString& first = {})
{
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (entries.removeAll(first) > 0) entries.prepend(first);
    for (const QString& entry : entries) {
        const QString path = folder + u'/' + entry;
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return errno;
        if (S_ISDIR(status.st_mode)) {
            if (const int error = RemoveAsRmDoes(path); error != 0) return error;
        } else if (::unlink(QFile::encodeName(path).constData()) != 0) {
            return errno;
        }
    }
    return ::rmdir(QFile::encodeName(folder).constData()) == 0 ? 0 : errno;
}

// The holder keeps its socket whatever happens to its folder: the socket
// removed, the folder moved away, or the folder or the one above it removed
// as rm -rf removes them (which the socket made again in it would keep from
// going), the holder lets its old socket go once the folder has gone and
// makes it again once the folder is made again (at once, or after); where
// the system gives no file watches (none to be had, or none of the folder),
// it does so on its timer, and where the watches give no event (a change
// behind a network or FUSE mount), on its slower timer of a watched folder.
// A later launch hands it its documents then.
TEST(SingleInstance, TheHolderMakesItsSocketAgainWhateverHappensToItsFolder)
{
    enum class Taken { Socket, FolderMoved, Folder, FolderMadeAtOnce, FolderAbove };
    const struct {
        const char* what;
        Taken taken;
        int openError; // refusing file watches (none: the system answers)
        int addError;
        bool muted = false; // the watches give no event
    } cases[] = {
        {"socket removed", Taken::Socket, 0, 0},
        {"folder moved away, then made again", Taken::FolderMoved, 0, 0},
        {"folder removed as rm -rf does, then made again", Taken::Folder, 0, 0},
        {"folder removed as rm -rf does and made again at once", Taken::FolderMadeAtOnce, 0, 0},
        {"the folder above removed as rm -rf does, then both made again", Taken::FolderAbove, 0, 0},
        {"socket removed, no file watches to be had", Taken::Socket, EMFILE, 0},
        {"socket removed, no watch of its folder", Taken::Socket, 0, ENOSPC},
        {"folder removed as rm -rf does, then made again, no file watches to be had", Taken::Folder, EMFILE, 0},
        {"the folder above removed as rm -rf does, no watch of the folders", Taken::FolderAbove, 0, ENOSPC},
        {"socket removed, no event", Taken::Socket, 0, 0, true},
        {"folder moved away, then made again, no event", Taken::FolderMoved, 0, 0, true},
        {"folder removed as rm -rf does and made again at once, no event", Taken::FolderMadeAtOnce, 0, 0, true},
        {"the folder above removed as rm -rf does, then both made again, no event", Taken::FolderAbove, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool watched = c.openError == 0 && c.addError == 0 && !c.muted;
        Platform::RefuseFileWatches(c.openError, c.addError);
        sWatchesSilent = c.muted;
        const auto answer = qScopeGuard([] {
            Platform::RefuseFileWatches(0, 0);
            sWatchesSilent = false;
        });
        // The lock file lies elsewhere; the runtime folder holds files of others too.
        const QString outer = UniqueName();
        const QString above = outer + QStringLiteral("/above");
        const QString runtime = above + QStringLiteral("/runtime");
        ASSERT_TRUE(QDir().mkpath(runtime + QStringLiteral("/others")));
        for (const QString& file : {QStringLiteral("/a"), QStringLiteral("/others/b")}) {
            QFile other(runtime + file);
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        }
        const QString name = runtime + u'/' + QFileInfo(outer).fileName();
        SingleInstance::Options options;
        // Watched: only the watch makes it again within the wait.
        options.keepCheckMs = watched ? 600000 : 50;
        options.watchedCheckMs = c.muted ? 50 : 600000;
        SingleInstance holder(name, UniqueName() + QStringLiteral(".lock"), options);
        ASSERT_TRUE(holder.Listen()) << holder.ListenFailure().toStdString();
        ASSERT_EQ(ListeningSocketsUnder(outer), 1);
        const auto make = [&] {
            for (const QString& folder : {above, runtime}) {
                if (!QFileInfo(folder).isDir()) {
                    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
                }
            }
        };
        switch (c.taken) {
        case Taken::Socket: ASSERT_TRUE(QFile::remove(name)); break;
        case Taken::FolderMoved: {
            const QString gone = outer + QStringLiteral("/gone");
            ASSERT_EQ(::rename(QFile::encodeName(runtime).constData(), QFile::encodeName(gone).constData()), 0);
            ASSERT_TRUE(QDir(gone).removeRecursively());
            break;
        }
        case Taken::Folder:
        case Taken::FolderMadeAtOnce: {
            const int error = RemoveAsRmDoes(runtime, QFileInfo(name).fileName());
            ASSERT_EQ(error, 0) << std::strerror(error);
            break;
        }
        case Taken::FolderAbove: {
            const int error = RemoveAsRmDoes(above, QStringLiteral("runtime"));
            ASSERT_EQ(error, 0) << std::strerror(error);
            break;
        }
        }
        if (c.taken != Taken::Socket && c.taken != Taken::FolderMadeAtOnce) {
            // The old socket let go once its folder has gone, as the system
            // lists it; that signals nothing.
            QTimer tick;
            tick.start(5);
            ASSERT_TRUE(AppTest::RunUntil([&] { return ListeningSocketsUnder(outer) == 0; }))
                << "the socket in the folder gone not let go";
        }
        make();
        QFileSystemWatcher watcher({runtime});
        QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
        const QDeadlineTimer deadline(20000);
        while (!QFileInfo(name).exists() && !deadline.hasExpired()) {
            changed.wait(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        }
        ASSERT_TRUE(QFileInfo(name).exists()) << "the socket not made again";
        QSignalSpy received(&holder, &SingleInstance::DocumentsReceived);
        EXPECT_TRUE(SendFromAnotherThread(name, {QStringLiteral("/tmp/a.eps")}));
        QCoreApplication::processEvents();
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{QStringLiteral("/tmp/a.eps")});
        // Answered on the new socket alone, the old one let go.
        EXPECT_EQ(ListeningSocketsUnder(outer), 1);
        // The folder made again can be removed as rm -rf does.
        const int error = RemoveAsRmDoes(runtime, QFileInfo(name).fileName());
        EXPECT_EQ(error, 0) << std::strerror(error);
    }
}

// The socket the lock file beside the name names.
QString NamedInTheLock(const QString& name)
{
    QFile lock(name + QStringLiteral(".lock"));
    return lock.open(QIODevice::ReadOnly) ? QFile::decodeName(lock.readAll()).trimmed() : QString();
}

// Whether a connection to the socket at the path is taken.
bool Connects(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool connected = probe.waitForConnected(1000);
    probe.abort();
    return connected;
}

// Where a link to a socket leads to a file of its own (a FUSE folder), the
// socket is taken to stand at its name only once a connection there reaches
// it: the holder binds it at the name itself, as it listens and as it makes
// it again once removed, and a later launch hands it its documents.
TEST(SingleInstance, ASocketStandsAtItsNameOnlyOnceAConnectionThereReachesIt)
{
    sLinksMadeApart = 0;
    sLinksApart = true;
    const auto together = qScopeGuard([] { sLinksApart = false; });
    const QString name = UniqueName();
    InstanceAt holder(name);
    ASSERT_TRUE(holder.Listen()) << holder.ListenFailure().toStdString();
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "made again" : "as it listens");
        if (again) {
            const int before = sLinksMadeApart;
            ASSERT_TRUE(QFile::remove(name));
            QFileSystemWatcher watcher({QFileInfo(name).path()});
            QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
            const QDeadlineTimer deadline(20000);
            while (!(sLinksMadeApart > before && Connects(name)) && !deadline.hasExpired()) {
                changed.wait(static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 1, 100)));
            }
        }
        EXPECT_GE(sLinksMadeApart, again ? 2 : 1) << "no link was made";
        QSignalSpy received(&holder, &SingleInstance::DocumentsReceived);
        EXPECT_TRUE(SendFromAnotherThread(name, {QStringLiteral("/tmp/a.eps")}));
        QCoreApplication::processEvents();
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{QStringLiteral("/tmp/a.eps")});
    }
}

// The runtime folder as a login manager makes it, a file system of its own
// mounted at the folder's path at each login: at logout it is unmounted
// (lazily, as the holder's socket keeps it busy), or emptied, unmounted and
// removed, and a new one is mounted at the next login; or one is mounted
// over it. No file watch tells of a mount. The holder lets its old socket
// go and makes it on the folder mounted, and a later launch hands it its
// documents. Run in a mount namespace of its own, in a process of its own.
TEST(SingleInstance, TheHolderMakesItsSocketAgainOnAFolderMountedInItsPlace)
{
    {
        QProcess probe;
        probe.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")});
        if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
            GTEST_SKIP() << "no mount namespace of the test's own (root, unshare): "
                         << probe.readAllStandardError().toStdString();
        }
    }
    enum class Way { LoggedOutAndIn, EmptiedUnmountedAndMadeAgain, MountedOver };
    const struct {
        const char* what;
        Way way;
    } cases[] = {
        {"unmounted lazily, a new one mounted", Way::LoggedOutAndIn},
        {"emptied, unmounted and made again, the socket made there, a new one mounted",
         Way::EmptiedUnmountedAndMadeAgain},
        {"another mounted over it", Way::MountedOver},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Way way = cases[i].way;
        TestSupport::InFreshProcess(
            [way]() -> QString {
                if (::unshare(CLONE_NEWNS) != 0) return QStringLiteral("unshare: ") + std::strerror(errno);
                if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                    return QStringLiteral("private mounts: ") + std::strerror(errno);
                }
                const TestSupport::ShortTemporaryDir folder;
                if (!folder.isValid()) return QStringLiteral("no temporary folder");
                const QString runtime = folder.filePath(QStringLiteral("run"));
                const QByteArray at = QFile::encodeName(runtime);
                const auto mountNew = [&at] { return ::mount("tmpfs", at.constData(), "tmpfs", 0, "mode=0700") == 0; };
                if (::mkdir(at.constData(), 0700) != 0 || !mountNew()) {
                    return QStringLiteral("mount: ") + std::strerror(errno);
                }
                const auto unmount = qScopeGuard([&at] {
                    while (::umount2(at.constData(), MNT_DETACH) == 0) {
                    }
                });
                const QString name = runtime + u'/' + QFileInfo(UniqueName()).fileName();
                SingleInstance::Options options;
                // Only what tells the holder of the mount makes it again within the wait.
                options.keepCheckMs = 600000;
                options.watchedCheckMs = 600000;
                SingleInstance holder(name, folder.filePath(QStringLiteral("lock")), options);
                if (!holder.Listen()) return QStringLiteral("listen: ") + holder.ListenFailure();
                // Waits, as the folder changes, until the holder's one socket answers there.
                const auto answered = [&] {
                    QFileSystemWatcher watcher({runtime});
                    QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
                    const QDeadlineTimer deadline(20000);
                    while (!(Connects(name) && ListeningSocketsUnder(runtime) == 1) && !deadline.hasExpired()) {
                        changed.wait(static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 1, 100)));
                    }
                    return !deadline.hasExpired();
                };
                switch (way) {
                case Way::LoggedOutAndIn:
                    if (::umount2(at.constData(), MNT_DETACH) != 0 || !mountNew()) {
                        return QStringLiteral("mount again: ") + std::strerror(errno);
                    }
                    break;
                case Way::EmptiedUnmountedAndMadeAgain: {
                    // The folder laid bare is removed at once; the holder makes
                    // its socket in it only once nothing has been removed from
                    // it for SettleMs, which a loaded machine may take to get
                    // here: it is then removed as rm -rf does, until it goes.
                    QElapsedTimer removing;
                    removing.start();
                    if (::unlink(QFile::encodeName(name).constData()) != 0 ||
                        ::umount2(at.constData(), MNT_DETACH) != 0) {
                        return QStringLiteral("empty and unmount: ") + std::strerror(errno);
                    }
                    for (int error = ::rmdir(at.constData()) == 0 ? 0 : errno; error != 0;
                         error = RemoveAsRmDoes(runtime)) {
                        if (error != ENOTEMPTY || removing.elapsed() < SingleInstance::SettleMs) {
                            return QStringLiteral("the folder laid bare not removed after %1 ms: %2")
                                .arg(removing.elapsed())
                                .arg(QString::fromLocal8Bit(std::strerror(error)));
                        }
                        removing.restart();
                    }
                    if (::mkdir(at.constData(), 0700) != 0) return QStringLiteral("mkdir: ") + std::strerror(errno);
                    if (!answered()) return QStringLiteral("not made again in the folder made again");
                    if (!mountNew()) return QStringLiteral("mount again: ") + std::strerror(errno);
                    break;
                }
                case Way::MountedOver:
                    if (!mountNew()) return QStringLiteral("mount over: ") + std::strerror(errno);
                    break;
                }
                if (!answered()) {
                    return QStringLiteral("no socket of the holder's alone answers on the folder mounted (%1 listen)")
                        .arg(ListeningSocketsUnder(runtime));
                }
                QSignalSpy received(&holder, &SingleInstance::DocumentsReceived);
                if (!SendFromAnotherThread(name, {QStringLiteral("/tmp/a.eps")})) return QStringLiteral("not sent");
                QCoreApplication::processEvents();
                if (received.size() != 1 ||
                    received.at(0).at(0).toStringList() != QStringList{QStringLiteral("/tmp/a.eps")}) {
                    return QStringLiteral("not received");
                }
                return {};
            },
            i);
    }
}

// A holder that cannot make its socket again tries again ever more seldom,
// not at every change its own tries make in the folder: beside a file of
// its user's at the socket name, its folder of its own removed while no
// socket can be had, each try makes and removes another such folder there,
// and the tries come SettleMs apart, then twice as far each time up to
// MaxTryAgainMs, on the holder's clock. Once sockets can be had again, it
// makes its socket and names it in the lock file, and a later launch hands
// it its documents.
TEST(SingleInstance, AHolderThatCannotMakeItsSocketTriesAgainEverMoreSeldom)
{
    const QString folder = UniqueName();
    ASSERT_TRUE(QDir().mkdir(folder));
    const auto removed = qScopeGuard([&folder] { QDir(folder).removeRecursively(); });
    const QString name = folder + u'/' + QFileInfo(folder).fileName();
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Looks looks;
    SingleInstance::Options options = looks.Counted();
    options.watchedCheckMs = 600000;
    InstanceAt holder(name, options);
    ASSERT_TRUE(holder.Listen()) << holder.ListenFailure().toStdString();
    const auto ownFolders = [&folder] { return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot); };
    ASSERT_EQ(ownFolders().size(), 1);
    {
        const std::lock_guard lock(sRefusalsMutex);
        sRefusedAt.clear();
    }
    sRefusalClock = looks.Clock();
    sSocketsRefused = true;
    const auto given = qScopeGuard([] {
        sSocketsRefused = false;
        sRefusalClock = nullptr;
    });
    ASSERT_TRUE(QDir(folder + u'/' + ownFolders().at(0)).removeRecursively());
    // The times of the tries (each asks for sockets at one time), the clock
    // moved on a step at a time, the holder looking at each.
    const auto tries = [] {
        const std::lock_guard lock(sRefusalsMutex);
        std::vector<qint64> times = sRefusedAt;
        times.erase(std::unique(times.begin(), times.end()), times.end());
        return times;
    };
    ASSERT_TRUE(AppTest::RunUntil([&] { return !tries().empty(); })) << "no try made";
    ASSERT_TRUE(looks.LookedAgain());
    const std::vector<qint64> wanted{SingleInstance::SettleMs, 2 * SingleInstance::SettleMs,
                                     4 * SingleInstance::SettleMs, SingleInstance::MaxTryAgainMs,
                                     SingleInstance::MaxTryAgainMs};
    constexpr qint64 step = 50;
    static_assert(SingleInstance::SettleMs % step == 0);
    while (tries().size() <= wanted.size() && looks.Now() < 20000) ASSERT_TRUE(looks.Advance(step));
    std::vector<qint64> apart;
    const std::vector<qint64> times = tries();
    for (std::size_t i = 1; i < times.size(); ++i) apart.push_back(times[i] - times[i - 1]);
    EXPECT_EQ(apart, wanted) << testing::PrintToString(times);
    EXPECT_EQ(ownFolders(), QStringList()) << "a folder of its own left by a try";
    sSocketsRefused = false;
    // Made once it can be, and named in the lock file.
    const auto named = [&] {
        const QString socket = NamedInTheLock(name);
        return !socket.isEmpty() && Connects(socket);
    };
    while (!named() && looks.Now() < 40000) ASSERT_TRUE(looks.Advance(step, named));
    ASSERT_TRUE(named()) << "the socket not made again once sockets could be had";
    ASSERT_EQ(ownFolders().size(), 1);
    EXPECT_EQ(NamedInTheLock(name), folder + u'/' + ownFolders().at(0) + u'/' + QFileInfo(name).fileName());
    QSignalSpy received(&holder, &SingleInstance::DocumentsReceived);
    EXPECT_TRUE(SendFromAnotherThread(name, {QStringLiteral("/tmp/a.eps")}));
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{QStringLiteral("/tmp/a.eps")});
}

// A launch at the name hands its document to the holder, and the other
// user's listener there is never called.
void ExpectHandedOverPastOthers(InstanceAt& holder, const QString& name, const ListeningSocket& others)
{
    QSignalSpy received(&holder, &SingleInstance::DocumentsReceived);
    InstanceAt launch(name);
    EXPECT_TRUE(HandsOver(launch)) << launch.SendFailure().toStdString();
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{QStringLiteral("/tmp/a.eps")});
    pollfd waiting{others.Descriptor(), POLLIN, 0};
    EXPECT_EQ(::poll(&waiting, 1, 0), 0) << "the other user's listener called";
}

// Another user's listener at the instance's name (a folder others write in)
// keeps no launch from its own instance where the lock file names no socket
// (a file it cannot write): the launch finds the instance listening beside
// it, as the system lists its socket, and hands it its documents; the other
// user's listener is never called.
TEST(SingleInstance, ALaunchPassesOverAnotherUsersListenerAtItsName)
{
    if (::geteuid() != 0) GTEST_SKIP() << "a socket of another user's is made by root";
    const QString name = UniqueName();
    const ListeningSocket others(name);
    ASSERT_EQ(::lchown(QFile::encodeName(name).constData(), 65534, 65534), 0);
    InstanceAt holder(name);
    ASSERT_TRUE(holder.Listen()) << holder.ListenFailure().toStdString();
    // The lock file names nothing, as one its holder cannot write.
    QFile lock(name + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.resize(0));
    lock.close();
    ExpectHandedOverPastOthers(holder, name, others);
}

// A profile is one whatever path names its settings folder: through a link
// to it or to a folder above it, with "." and "..", not yet made below a
// link, or reached through a link to a folder not yet made (the same before
// and after that is made), it has the same instance socket; another folder
// has another.
TEST(SingleInstance, AProfileReachedThroughALinkHasTheSameInstance)
{
    AppTest::TemporaryProfile profile;
    const QString root = profile.Path();
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/config")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/other")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/config"), root + QStringLiteral("/linked")));
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/up")));
    // Links to a folder not yet made, by a path of their own folder's and by a full one.
    ASSERT_EQ(::symlink("later", QFile::encodeName(root + QStringLiteral("/dangling")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(root + QStringLiteral("/later")).constData(),
                        QFile::encodeName(root + QStringLiteral("/absolute")).constData()),
              0);
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&saved] { qputenv("XDG_CONFIG_HOME", saved); });
    const auto nameFor = [](const QString& folder) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
        return SingleInstance::DefaultName();
    };
    const struct {
        const char* what;
        QString folder;
        QString plain;
        bool same;
    } cases[] = {
        {"the folder itself", root + QStringLiteral("/config"), root + QStringLiteral("/config"), true},
        {"a link to it", root + QStringLiteral("/linked"), root + QStringLiteral("/config"), true},
        {"a link to a folder above it", root + QStringLiteral("/up/config"), root + QStringLiteral("/config"), true},
        {"\".\" and \"..\"", root + QStringLiteral("/other/../config/."), root + QStringLiteral("/config"), true},
        {"not yet made, below a link", root + QStringLiteral("/linked/new"), root + QStringLiteral("/config/new"),
         true},
        {"a link to a folder not yet made", root + QStringLiteral("/dangling"), root + QStringLiteral("/later"), true},
        {"below a link to a folder not yet made", root + QStringLiteral("/absolute/new"),
         root + QStringLiteral("/later/new"), true},
        {"another folder", root + QStringLiteral("/other"), root + QStringLiteral("/config"), false},
        {"a link's own folder", root + QStringLiteral("/up"), root + QStringLiteral("/config"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nameFor(c.folder) == nameFor(c.plain), c.same);
    }
    // The same once the folder the links lead to is made.
    const QString dangling = nameFor(root + QStringLiteral("/dangling"));
    const QString below = nameFor(root + QStringLiteral("/absolute/new"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/later/new")));
    EXPECT_EQ(nameFor(root + QStringLiteral("/dangling")), dangling);
    EXPECT_EQ(nameFor(root + QStringLiteral("/absolute/new")), below);
}

#ifdef TESSALY_EXECUTABLE

// The built application in a profile of its own.
class Launch {
public:
    explicit Launch(const AppTest::TemporaryProfile& profile)
    {
        QDir().mkpath(profile.Path() + QStringLiteral("/runtime"));
        QFile::setPermissions(profile.Path() + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        mEnvironment = QProcessEnvironment::systemEnvironment();
        mEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.ConfigHome());
        mEnvironment.insert(QStringLiteral("XDG_DATA_HOME"), profile.DataHome());
        mEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), profile.Path() + QStringLiteral("/runtime"));
        mEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    std::unique_ptr<QProcess> Start(const QStringList& arguments = {}, const QString& folder = {})
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(mEnvironment);
        if (!folder.isEmpty()) process->setWorkingDirectory(folder);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QString::fromUtf8(TESSALY_EXECUTABLE), arguments);
        EXPECT_TRUE(process->waitForStarted(5000));
        return process;
    }
    // Waits until the instance answers later launches: its socket appears in the
    // runtime folder and takes a connection. Its quit-signal handler is in place
    // by then.
    static bool WaitForSocket(const AppTest::TemporaryProfile& profile)
    {
        const QString runtime = profile.Path() + QStringLiteral("/runtime");
        const auto socket = [&runtime] {
            const QStringList found = QDir(runtime).entryList({QStringLiteral("tessaly-*")}, QDir::System);
            return found.isEmpty() ? QString() : QDir(runtime).filePath(found.first());
        };
        QFileSystemWatcher watcher({runtime});
        QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
        const QDeadlineTimer deadline(20000);
        while (socket().isEmpty()) {
            if (!changed.wait(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) {
                if (socket().isEmpty()) {
                    ADD_FAILURE() << "no socket in " << runtime.toStdString();
                    return false;
                }
            }
        }
        QLocalSocket probe;
        probe.connectToServer(socket());
        const bool answered = probe.waitForConnected(10000);
        probe.abort();
        return answered;
    }

    // Runs the application in folder with the arguments given as bytes (which
    // QProcess would pass as text): its exit code, -1 when it did not end by
    // itself, and what it wrote to its standard error (into errors).
    std::pair<int, QByteArray> RunWithBytes(const QByteArray& argument, const QString& folder, const QString& errors)
    {
        return RunWithBytes(std::vector<QByteArray>{argument}, folder, errors);
    }
    std::pair<int, QByteArray> RunWithBytes(std::vector<QByteArray> arguments, const QString& folder,
                                            const QString& errors)
    {
        std::vector<QByteArray> environment;
        for (const QString& entry : mEnvironment.toStringList()) environment.push_back(entry.toUtf8());
        std::vector<char*> envp;
        for (QByteArray& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        QByteArray program = TESSALY_EXECUTABLE;
        std::vector<char*> argv = {program.data()};
        for (QByteArray& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const QByteArray errorFile = QFile::encodeName(errors);
        const QByteArray where = QFile::encodeName(folder);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, where.constData());
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = -1;
        const int started = posix_spawn(&child, program.constData(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (started != 0 || ::waitpid(child, &status, 0) != child) return {-1, {}};
        QFile file(errors);
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        QFile::remove(errors);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
    }

    QProcessEnvironment Environment() const { return mEnvironment; }

private:
    QProcessEnvironment mEnvironment;
};

// Where no socket can be made (a runtime folder whose socket's name is longer
// than a socket's address holds), the launch ends with 1 and says on its
// standard error what it cannot make and where it made it.
TEST(Process, ASocketThatCannotBeMadeIsToldAndEndsWithOne)
{
    AppTest::TemporaryProfile profile;
    QString runtime = profile.Path();
    while (runtime.size() < 120) runtime += QStringLiteral("/deep\u202Efolder");
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.ConfigHome());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), profile.DataHome());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(TESSALY_EXECUTABLE), {});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    // Its own line, beside whatever Qt says.
    QString error;
    for (const QString& line : QString::fromUtf8(process.readAllStandardError()).split('\n')) {
        if (line.startsWith(QStringLiteral("tessaly: "))) error += line;
    }
    const QString socket = QDir(runtime).filePath(SingleInstance::DefaultName().section('/', -1));
    EXPECT_TRUE(error.contains(QStringLiteral("tessaly: Tessaly cannot make its instance socket ") +
                               Platform::NameInMessage(socket) +
                               QStringLiteral(": its path is too long for a socket. ")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("It makes it in the runtime folder ") + Platform::NameInMessage(runtime) +
                               QStringLiteral(" (XDG_RUNTIME_DIR).")))
        << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("\u202E"))) << error.toStdString();
}

// Files of another user's at the names beside the instance's that a
// process's number gives (the socket name, "-", the number in base 36), for
// the process ids from this one's on: files and links to nothing, in turn.
std::vector<QString> OthersFilesBeside(const QString& name, int count)
{
    std::vector<QString> made;
    for (qint64 pid = ::getpid(); pid < ::getpid() + count; ++pid) {
        const QString path = name + u'-' + QString::number(pid, 36);
        const QByteArray bytes = QFile::encodeName(path);
        if (pid % 2 == 0) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        } else {
            EXPECT_EQ(::symlink("/nowhere", bytes.constData()), 0);
        }
        EXPECT_EQ(::lchown(bytes.constData(), 65534, 65534), 0);
        made.push_back(path);
    }
    return made;
}

// The socket the lock file names lies in a folder of this user's alone
// beside the name, whose name none of the others' files took, under the
// name's file name.
void ExpectInAFolderOfItsOwn(const QString& socket, const QString& name)
{
    const QString folder = QFileInfo(socket).path();
    EXPECT_EQ(QFileInfo(socket).fileName(), QFileInfo(name).fileName());
    EXPECT_EQ(QFileInfo(folder).path(), QFileInfo(name).path());
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(QFileInfo(name).fileName() + u'-')) << folder.toStdString();
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &status), 0) << folder.toStdString();
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_uid, ::geteuid());
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    ASSERT_EQ(::lstat(QFile::encodeName(socket).constData(), &status), 0) << socket.toStdString();
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_uid, ::geteuid());
}

// Another user's socket at the instance's name (the name lies in a folder
// others write in when there is no runtime folder), and that user's files
// and links at the names beside it a process's number gives, keep no launch
// from the instance: it listens in a folder of its own beside the name,
// which its lock file names, and leaves the other user's files as they
// stand; its socket and folder go as it ends.
TEST(SingleInstance, AnotherUsersSocketAtItsNameLeavesTheInstanceListeningBesideIt)
{
    if (::geteuid() != 0) GTEST_SKIP() << "a socket of another user's is made by root";
    const QString name = UniqueName();
    const ListeningSocket others(name);
    ASSERT_EQ(::lchown(QFile::encodeName(name).constData(), 65534, 65534), 0);
    const std::vector<QString> beside = OthersFilesBeside(name, 3000);
    const auto removeBeside = qScopeGuard([&beside] {
        for (const QString& path : beside) ::unlink(QFile::encodeName(path).constData());
    });
    QString socket;
    {
        InstanceAt first(name);
        ASSERT_TRUE(first.Listen()) << first.ListenFailure().toStdString();
        QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
        EXPECT_TRUE(SendFromAnotherThread(name, {"/tmp/a.eps"}));
        QCoreApplication::processEvents();
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{"/tmp/a.eps"});
        socket = NamedInTheLock(name);
        ExpectInAFolderOfItsOwn(socket, name);
    }
    // Its own socket and folder gone as it ends; the other user's untouched and never called.
    EXPECT_FALSE(QFileInfo::exists(socket));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(socket).path()));
    struct stat status {};
    for (const QString& path : beside) {
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
        EXPECT_EQ(status.st_uid, 65534u);
    }
    ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    pollfd waiting{others.Descriptor(), POLLIN, 0};
    EXPECT_EQ(::poll(&waiting, 1, 0), 0);
}

// Another user's socket put in the place of the holder's (a folder others
// write in), that user's files standing beside it at the names a process's
// number gives, is taken as the holder's socket gone: the holder listens in
// a folder of its own beside it, which its lock file names, as soon as its
// watch sees the change, or on its timer where there is no watch; a later
// launch hands it its documents, and the other user's listener is never
// called.
TEST(SingleInstance, TheHolderListensBesideAnotherUsersSocketPutInThePlaceOfItsOwn)
{
    if (::geteuid() != 0) GTEST_SKIP() << "a socket of another user's is made by root";
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "no file watches to be had");
        Platform::RefuseFileWatches(watched ? 0 : EMFILE, 0);
        const auto answer = qScopeGuard([] { Platform::RefuseFileWatches(0, 0); });
        const QString name = UniqueName();
        SingleInstance::Options options;
        options.keepCheckMs = watched ? 600000 : 50;
        InstanceAt holder(name, options);
        ASSERT_TRUE(holder.Listen()) << holder.ListenFailure().toStdString();
        const std::vector<QString> beside = OthersFilesBeside(name, 16);
        const auto removeBeside = qScopeGuard([&beside] {
            for (const QString& path : beside) ::unlink(QFile::encodeName(path).constData());
        });
        // Made aside and moved in at once, so that the holder never finds the name free.
        const QString aside = name + QStringLiteral(".aside");
        const ListeningSocket others(aside);
        const auto removeOthers = qScopeGuard([&name] { QFile::remove(name); });
        ASSERT_EQ(::lchown(QFile::encodeName(aside).constData(), 65534, 65534), 0);
        ASSERT_EQ(::rename(QFile::encodeName(aside).constData(), QFile::encodeName(name).constData()), 0);
        ExpectHandedOverPastOthers(holder, name, others);
        ExpectInAFolderOfItsOwn(NamedInTheLock(name), name);
        struct stat status {};
        ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &status), 0);
        EXPECT_EQ(status.st_uid, 65534u);
    }
}

// Where no socket can be made at all (its folder one the user cannot
// write), the holder goes on without one, holding its lock, and says why;
// it makes the socket once it can, and a later launch hands it its
// documents then.
TEST(SingleInstance, WhereNoSocketCanBeMadeTheHolderGoesOnAndMakesItOnceItCan)
{
    // Root writes whatever the mode.
    if (TestSupport::RunAsUnprivilegedChild()) return;
    const QString folder = UniqueName();
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0500), 0);
    const auto writable = qScopeGuard([&folder] { ::chmod(QFile::encodeName(folder).constData(), 0700); });
    const QString name = folder + u'/' + QFileInfo(folder).fileName();
    const QString lock = UniqueName() + QStringLiteral(".lock");
    SingleInstance::Options options;
    options.keepCheckMs = 50;
    SingleInstance holder(name, lock, options);
    ASSERT_TRUE(holder.Listen()) << holder.ListenFailure().toStdString();
    EXPECT_EQ(holder.ListenFailure(), QString());
    EXPECT_EQ(holder.SocketFailure(),
              QStringLiteral("Tessaly cannot make its instance socket %1: %2. It makes it in the runtime folder %3 "
                             "(XDG_RUNTIME_DIR). Tessaly runs without it until it can make it.")
                  .arg(Platform::NameInMessage(name), QString::fromLocal8Bit(std::strerror(EACCES)),
                       Platform::NameInMessage(folder)));
    EXPECT_FALSE(QFileInfo::exists(name));
    SingleInstance second(name, lock, SingleInstance::Options());
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    QFileSystemWatcher watcher({folder});
    QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
    const QDeadlineTimer deadline(20000);
    while (!QFileInfo(name).exists() && !deadline.hasExpired()) {
        changed.wait(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
    ASSERT_TRUE(QFileInfo(name).exists()) << "the socket not made once it could be";
    QSignalSpy received(&holder, &SingleInstance::DocumentsReceived);
    std::future<bool> handed = std::async(std::launch::async, [&second] {
        return !second.Listen() && second.ListenFailure().isEmpty() && second.Send({QStringLiteral("/tmp/a.eps")});
    });
    while (handed.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(handed.get()) << second.SendFailure().toStdString();
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{QStringLiteral("/tmp/a.eps")});
}

// The same failure without a runtime folder names both folders it looked in.
TEST(SingleInstance, AFailureToListenNamesTheSocketAndBothFolders)
{
    AppTest::TemporaryProfile profile;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), temporary = qgetenv("TMPDIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(profile.Path() + QStringLiteral("/no runtime")));
    qputenv("TMPDIR", QFile::encodeName(profile.Path() + QStringLiteral("/no tmp")));
    const QString name = SingleInstance::DefaultName();
    // A name no socket address holds, in no folder at all.
    InstanceAt instance(name + QString(120, u'x'));
    const bool listening = instance.Listen();
    const QString failure = instance.ListenFailure();
    qputenv("XDG_RUNTIME_DIR", runtime);
    if (temporary.isNull()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", temporary);
    }
    EXPECT_FALSE(listening);
    EXPECT_FALSE(name.contains('/')) << name.toStdString();
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Tessaly cannot make its instance socket \"/")))
        << failure.toStdString();
    EXPECT_TRUE(failure.endsWith(QStringLiteral("It makes it in the runtime folder (XDG_RUNTIME_DIR), \"%1/no "
                                                "runtime\", which is no folder, else in the temporary folder "
                                                "(TMPDIR), \"%1/no tmp\", which is no folder.")
                                     .arg(profile.Path())))
        << failure.toStdString();
}

// A launch takes no listening socket of its name elsewhere that its lock
// does not lead to (another profile's, or another test's at once): neither
// named in the lock file nor of a process holding it, it starts as the
// instance beside it, and that socket is never called. One whose process
// holds the lock file, naming none (its holder cannot write it), it hands
// its documents to.
TEST(SingleInstance, ALaunchTakesNoListeningSocketOfItsNameThatItsLockDoesNotLeadTo)
{
    const QString name = UniqueName();
    const QString file = QFileInfo(name).fileName();
    const QString elsewhere = name + QStringLiteral(".a/") + file;
    const QString launchName = name + QStringLiteral(".b/") + file;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(elsewhere).path()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(launchName).path()));
    {
        const ListeningSocket other(elsewhere);
        InstanceAt launch(launchName);
        EXPECT_TRUE(launch.Listen()) << "took another's socket";
        EXPECT_TRUE(QFileInfo::exists(launchName));
        // Looked at, and handed nothing.
        for (pollfd waiting{other.Descriptor(), POLLIN, 0}; ::poll(&waiting, 1, 0) == 1;) {
            const int accepted = ::accept4(other.Descriptor(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            ASSERT_GE(accepted, 0) << std::strerror(errno);
            char byte = 0;
            EXPECT_EQ(::recv(accepted, &byte, 1, 0), 0) << "the other socket handed something";
            ::close(accepted);
        }
    }
    // The instance elsewhere holds the lock file, which names nothing.
    SingleInstance sharing(elsewhere, launchName + QStringLiteral(".lock"), SingleInstance::Options());
    ASSERT_TRUE(sharing.Listen()) << sharing.ListenFailure().toStdString();
    QFile lock(launchName + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.resize(0));
    lock.close();
    QSignalSpy received(&sharing, &SingleInstance::DocumentsReceived);
    InstanceAt launch(launchName);
    EXPECT_TRUE(HandsOver(launch)) << launch.SendFailure().toStdString();
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(launchName));
}

// The process the system names for a listening socket (the one that had it
// listen) is judged by the descriptors it holds now: one that holds the lock
// file but no longer that socket, handed on to another process (as a number
// taken again by another process would be), leads no launch to it; the
// launch starts as the instance beside it, and that socket is handed nothing.
TEST(SingleInstance, ALaunchTakesNoListeningSocketWhoseNamedProcessHoldsTheLockButNotTheSocket)
{
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    if (sleep.isEmpty()) GTEST_SKIP() << "no sleep on PATH to hold the socket";
    const QString name = UniqueName();
    const QString file = QFileInfo(name).fileName();
    const QString elsewhere = name + QStringLiteral(".a/") + file;
    const QString launchName = name + QStringLiteral(".b/") + file;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(elsewhere).path()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(launchName).path()));
    const QByteArray path = QFile::encodeName(elsewhere);
    const auto unlinked = qScopeGuard([&path] { ::unlink(path.constData()); });
    QProcess holder;
    const auto ended = qScopeGuard([&holder] {
        holder.kill();
        holder.waitForFinished(20000);
    });
    {
        // Listening from here, then held by the child alone, which is handed it.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), qsizetype(sizeof address.sun_path));
        std::copy_n(path.constData(), path.size(), address.sun_path);
        const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(listening, 0) << std::strerror(errno);
        const auto closed = qScopeGuard([listening] { ::close(listening); });
        ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
            << std::strerror(errno);
        ASSERT_EQ(::listen(listening, 4), 0) << std::strerror(errno);
        ASSERT_EQ(::fcntl(listening, F_SETFD, 0), 0) << std::strerror(errno);
        holder.start(sleep, {QStringLiteral("600")});
        ASSERT_TRUE(holder.waitForStarted(20000)) << holder.errorString().toStdString();
    }
    // This process holds the launch's lock file open besides the launch.
    QFile lock(launchName + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    InstanceAt launch(launchName);
    EXPECT_TRUE(launch.Listen()) << "took a socket whose process holds the lock file but not the socket";
    EXPECT_TRUE(QFileInfo::exists(launchName));
}

// This user's own file, folder or FIFO at the socket's name (a folder
// others write in) has the socket made in a folder of its own beside it,
// which the lock file names, and a later launch hands it its documents;
// where no such folder's socket fits an address, the socket is bound beside
// the name under the holder's own, which the lock file names.
TEST(SingleInstance, ThisUsersOwnFileAtTheSocketsNameHasTheSocketMadeInAFolderOfItsOwn)
{
    enum class Kind { File, Folder, Fifo };
    const struct {
        const char* what;
        Kind kind;
        bool roomBeside; // a folder's name beside it fits a socket's address (else it is bound beside it)
    } cases[] = {
        {"a file", Kind::File, true},
        {"a folder", Kind::Folder, true},
        {"a FIFO", Kind::Fifo, true},
        {"a file, no room for a folder's name beside it", Kind::File, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString name = UniqueName();
        if (!c.roomBeside) name += QString(std::max<qsizetype>(0, 60 - QFileInfo(name).fileName().size()), u'x');
        const QByteArray path = QFile::encodeName(name);
        switch (c.kind) {
        case Kind::File: {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            break;
        }
        case Kind::Folder: ASSERT_EQ(::mkdir(path.constData(), 0700), 0) << std::strerror(errno); break;
        case Kind::Fifo: ASSERT_EQ(::mkfifo(path.constData(), 0600), 0) << std::strerror(errno); break;
        }
        const auto removed = qScopeGuard([&] {
            ::rmdir(path.constData());
            ::unlink(path.constData());
        });
        struct stat before {};
        ASSERT_EQ(::lstat(path.constData(), &before), 0);
        QString socket;
        {
            InstanceAt holder(name);
            ASSERT_TRUE(holder.Listen()) << holder.ListenFailure().toStdString();
            EXPECT_EQ(holder.ListenFailure(), QString());
            EXPECT_EQ(holder.SocketFailure(), QString());
            socket = NamedInTheLock(name);
            if (c.roomBeside) {
                ExpectInAFolderOfItsOwn(socket, name);
            } else {
                EXPECT_EQ(QFileInfo(socket).path(), QFileInfo(name).path());
                EXPECT_TRUE(QFileInfo(socket).fileName().startsWith(QStringLiteral(".t"))) << socket.toStdString();
            }
            QSignalSpy received(&holder, &SingleInstance::DocumentsReceived);
            EXPECT_TRUE(SendFromAnotherThread(name, {QStringLiteral("/tmp/a.eps")}));
            QCoreApplication::processEvents();
            EXPECT_EQ(received.size(), 1);
        }
        // Its folder, or its socket beside the name, gone as it ends; this user's file as it stood.
        EXPECT_FALSE(QFileInfo::exists(c.roomBeside ? QFileInfo(socket).path() : socket));
        struct stat after {};
        ASSERT_EQ(::lstat(path.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

// A holder killed as it makes its socket in a folder of its own (this
// user's file at the socket name), the folder made and the socket not yet
// bound in it, leaves no folder for good: the next start finds it through
// the lock file and removes it, and leaves none of its own as it ends.
TEST(SingleInstance, AFolderOfItsOwnLeftByAHolderKilledAsItMadeItIsRemovedByTheNextStart)
{
    const TestSupport::ChildPart& child = TestSupport::ThisChildPart();
    const auto socketIn = [](const QString& folder) { return folder + u'/' + QFileInfo(folder).fileName(); };
    if (child.part == 0) {
        sKilledBesideName = QFile::encodeName(socketIn(child.folder));
        InstanceAt holder(socketIn(child.folder));
        holder.Listen();
        // Not killed: no folder of its own was made.
        std::_Exit(3);
    }
    if (child.part >= 0) return;
    const QString folder = UniqueName();
    ASSERT_TRUE(QDir().mkdir(folder));
    const auto removed = qScopeGuard([&folder] { QDir(folder).removeRecursively(); });
    const QString name = socketIn(folder);
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const auto ownFolders = [&folder] { return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot); };
    {
        TestSupport::TestChild killed(0, folder);
        ASSERT_GT(killed.Id(), 0);
        const int status = killed.Wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    }
    ASSERT_EQ(ownFolders().size(), 1) << "no folder of its own made by the holder killed";
    const QString left = ownFolders().at(0);
    {
        InstanceAt next(name);
        ASSERT_TRUE(next.Listen()) << next.ListenFailure().toStdString();
        EXPECT_FALSE(ownFolders().contains(left)) << "the folder of the holder killed left";
        EXPECT_EQ(ownFolders().size(), 1);
        ExpectInAFolderOfItsOwn(NamedInTheLock(name), name);
    }
    EXPECT_EQ(ownFolders(), QStringList());
}

// The name a holder killed as it bound its socket was binding it under, as
// the lock file's second line names it, is removed by the next start only in
// the folders the holder binds in: the socket name's, or a folder of its own
// beside that name. A socket of the same form of name elsewhere (the line
// written by another program, or damaged) is another's, and kept.
TEST(SingleInstance, ABindingNamedInTheLockIsRemovedOnlyInTheHoldersOwnFolders)
{
    const QString folder = UniqueName();
    const QString other = UniqueName();
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QDir().mkdir(other));
    const auto removed = qScopeGuard([&] {
        QDir(folder).removeRecursively();
        QDir(other).removeRecursively();
    });
    const QString name = folder + QStringLiteral("/s");
    struct Case {
        QString binding;
        bool removed;
    };
    const std::vector<Case> cases = {
        {folder + QStringLiteral("/.tzz1"), true},
        {name + QStringLiteral("-abcdef/.tzz1"), true},
        {other + QStringLiteral("/.tzz1"), false},
        {other + QStringLiteral("/s-abcdef/.tzz1"), false},
    };
    for (const Case& at : cases) {
        SCOPED_TRACE(at.binding.toStdString());
        const QString bindingFolder = QFileInfo(at.binding).path();
        ASSERT_TRUE(QDir().mkpath(bindingFolder));
        // A socket of this user's that no longer answers: bound, never listening.
        {
            const QByteArray path = QFile::encodeName(at.binding);
            const int stale = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ASSERT_GE(stale, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            ASSERT_LT(path.size(), static_cast<qsizetype>(sizeof address.sun_path));
            std::memcpy(address.sun_path, path.constData(), path.size());
            const int bound = ::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            ::close(stale);
            ASSERT_EQ(bound, 0) << std::strerror(errno);
        }
        {
            QFile lock(name + QStringLiteral(".lock"));
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_GT(lock.write(QFile::encodeName(name) + '\n' + QFile::encodeName(at.binding) + '\n'), 0);
        }
        {
            InstanceAt holder(name);
            ASSERT_TRUE(holder.Listen()) << holder.ListenFailure().toStdString();
        }
        EXPECT_EQ(!QFileInfo::exists(at.binding), at.removed);
        QFile::remove(at.binding);
        if (bindingFolder != folder && bindingFolder != other) QDir().rmdir(bindingFolder);
    }
}

// A holder killed at any step of its start (each call it makes to the
// system on its folder's files and its lock file: binding under a name of its
// own, listening, linking, removing, making a folder of its own, naming its
// socket in the lock file), where its socket goes at its name, or in a folder
// of its own beside this user's file there, and as it makes its socket again
// at its name or in a new folder of its own: the next start goes on as the
// instance and, once it ends, nothing of either is left beside the lock file
// and this user's own file. The steps are the ones a start makes, counted
// in a child that is not killed.
TEST(SingleInstance, NothingOfItsOwnIsLeftByAHolderKilledAtAnyStepOfItsStart)
{
    enum Scenario { AtTheName, InAFolderOfItsOwn, MadeAgain, MadeAgainInANewFolder };
    const char* const scenarios[] = {"its socket at its name", "its socket in a folder of its own",
                                     "its socket made again at its name", "its socket made again in a new folder"};
    const auto socketIn = [](const QString& folder) { return folder + u'/' + QFileInfo(folder).fileName(); };
    const TestSupport::ChildPart& child = TestSupport::ThisChildPart();
    if (child.part >= 0) {
        const auto scenario = static_cast<Scenario>(child.part / 1000);
        const QString name = socketIn(child.folder);
        sStepsFolder = QFile::encodeName(child.folder);
        sStepsLock = QFile::encodeName(name + QStringLiteral(".lock"));
        sKillAtStep = child.part % 1000;
        Looks looks;
        InstanceAt holder(name, looks.Counted());
        const bool again = scenario == MadeAgain || scenario == MadeAgainInANewFolder;
        sStepsCounted = !again;
        if (!holder.Listen()) std::_Exit(4);
        if (again) {
            // Its socket, or its folder of its own, removed; the steps of its making it again counted.
            const QString named = NamedInTheLock(name);
            if (scenario == MadeAgain) QFile::remove(named);
            if (scenario == MadeAgainInANewFolder) QDir(QFileInfo(named).path()).removeRecursively();
            sStepsCounted = true;
            const auto back = [&] {
                const QString socket = NamedInTheLock(name);
                return !socket.isEmpty() && QFileInfo::exists(socket) && socket != named;
            };
            const auto backAtName = [&] { return Connects(name) && NamedInTheLock(name) == name; };
            const std::function<bool()> done = scenario == MadeAgain ? std::function<bool()>(backAtName) : back;
            while (!done() && looks.Now() < 20000) {
                if (!looks.Advance(50, done)) std::_Exit(5);
            }
            if (!done()) std::_Exit(6);
        }
        sStepsCounted = false;
        if (sKillAtStep != 0) std::_Exit(3);
        QFile calls(child.folder + QStringLiteral(".steps"));
        if (!calls.open(QIODevice::WriteOnly)) std::_Exit(7);
        for (const char* kind : sStepKinds) calls.write(QByteArray(kind) + '\n');
        calls.close();
        std::_Exit(0);
    }
    for (int s = 0; s < int(std::size(scenarios)); ++s) {
        SCOPED_TRACE(scenarios[s]);
        const bool ownFile = s == InAFolderOfItsOwn || s == MadeAgainInANewFolder;
        // A folder of the test's with this user's file at the socket's name where the scenario has one.
        const auto prepare = [&](QString& folder) {
            folder = UniqueName();
            ASSERT_TRUE(QDir().mkdir(folder));
            if (ownFile) {
                QFile file(socketIn(folder));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
        };
        QString counted;
        prepare(counted);
        const auto countedRemoved = qScopeGuard([&counted] { QDir(counted).removeRecursively(); });
        QStringList steps;
        {
            TestSupport::TestChild counting(s * 1000, counted);
            ASSERT_GT(counting.Id(), 0);
            const int status = counting.Wait();
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            QFile calls(counted + QStringLiteral(".steps"));
            ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
            steps = QString::fromLatin1(calls.readAll()).split(u'\n', Qt::SkipEmptyParts);
            calls.close();
            calls.remove();
        }
        ASSERT_FALSE(steps.isEmpty()) << "no step counted";
        for (int k = 1; k <= steps.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "killed at step " << k << " of " << steps.size() << ", before its "
                                            << steps.at(k - 1).toStdString());
            QString folder;
            prepare(folder);
            const auto removed = qScopeGuard([&folder] { QDir(folder).removeRecursively(); });
            const QString name = socketIn(folder);
            {
                TestSupport::TestChild killed(s * 1000 + k, folder);
                ASSERT_GT(killed.Id(), 0);
                const int status = killed.Wait();
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
            }
            {
                InstanceAt next(name);
                ASSERT_TRUE(next.Listen()) << next.ListenFailure().toStdString();
                EXPECT_EQ(next.SocketFailure(), QString());
                ExpectHandedOverTo(next, name);
            }
            QStringList kept{QFileInfo(name).fileName() + QStringLiteral(".lock")};
            if (ownFile) kept << QFileInfo(name).fileName();
            kept.sort();
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                             QDir::Name),
                      kept);
        }
    }
}

// A runtime folder removed as rm -rf removes it, for longer than any bound
// (its files going one by one over seconds of the holder's clock, its
// socket first): the holder makes no socket in it while it is emptied,
// with a watch of the folder or without, or with one that gives no event
// (a removal behind a network or FUSE mount), so the folder goes; it makes
// the socket once the folder is made again, and a later launch hands it its
// documents.
TEST(SingleInstance, TheHolderMakesNoSocketInAFolderBeingEmptiedHoweverLongThatTakes)
{
    const struct {
        const char* what;
        int addError;       // refusing watches of the folders (none: the system answers)
        bool muted = false; // the watches give no event
    } cases[] = {
        {"watched", 0},
        {"no watch of its folder", ENOSPC},
        {"watched, no event", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Platform::RefuseFileWatches(0, c.addError);
        sWatchesSilent = c.muted;
        const auto answer = qScopeGuard([] {
            Platform::RefuseFileWatches(0, 0);
            sWatchesSilent = false;
        });
        const QString outer = UniqueName();
        const QString runtime = outer + QStringLiteral("/runtime");
        ASSERT_TRUE(QDir().mkpath(runtime));
        const auto removed = qScopeGuard([&outer] { QDir(outer).removeRecursively(); });
        // Removed a step of the clock apart, for twice the bound the holder once kept.
        constexpr int step = 50;
        constexpr int files = 2 * 2000 / step;
        for (int i = 0; i < files; ++i) {
            QFile file(runtime + QStringLiteral("/f%1").arg(i));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const QString name = runtime + u'/' + QFileInfo(outer).fileName();
        Looks looks;
        SingleInstance::Options options = looks.Counted();
        options.keepCheckMs = c.addError == 0 ? 600000 : 50;
        options.watchedCheckMs = c.muted ? 50 : 600000;
        SingleInstance holder(name, UniqueName() + QStringLiteral(".lock"), options);
        ASSERT_TRUE(holder.Listen()) << holder.ListenFailure().toStdString();
        ASSERT_TRUE(QFile::remove(name));
        ASSERT_TRUE(looks.LookedAgain()) << "the socket removed not seen";
        for (int i = 0; i < files; ++i) {
            ASSERT_FALSE(QFileInfo::exists(name)) << "made again " << looks.Now() << " ms into the removal";
            ASSERT_TRUE(QFile::remove(runtime + QStringLiteral("/f%1").arg(i)));
            ASSERT_TRUE(looks.Advance(step));
        }
        ASSERT_EQ(::rmdir(QFile::encodeName(runtime).constData()), 0) << std::strerror(errno);
        ASSERT_EQ(::mkdir(QFile::encodeName(runtime).constData(), 0700), 0);
        while (!Connects(name) && looks.Now() < 60000) ASSERT_TRUE(looks.Advance(step));
        QSignalSpy received(&holder, &SingleInstance::DocumentsReceived);
        EXPECT_TRUE(SendFromAnotherThread(name, {QStringLiteral("/tmp/a.eps")}));
        QCoreApplication::processEvents();
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(ListeningSocketsUnder(outer), 1);
    }
}

// Files made beside a socket that was removed (a shared temporary folder's,
// busy at every step of the clock) are no removals: where the watch tells of
// them, the socket is back a settling after its removal, not after the
// folder has gone quiet.
TEST(SingleInstance, FilesMadeBesideItDoNotPutOffTheSocketMadeAgain)
{
    const QString folder = UniqueName();
    ASSERT_TRUE(QDir().mkdir(folder));
    const auto removed = qScopeGuard([&folder] { QDir(folder).removeRecursively(); });
    const QString name = folder + u'/' + QFileInfo(folder).fileName();
    Looks looks;
    SingleInstance::Options options = looks.Counted();
    options.keepCheckMs = 600000;
    options.watchedCheckMs = 600000;
    SingleInstance holder(name, UniqueName() + QStringLiteral(".lock"), options);
    ASSERT_TRUE(holder.Listen()) << holder.ListenFailure().toStdString();
    ASSERT_TRUE(QFile::remove(name));
    ASSERT_TRUE(looks.LookedAgain()) << "the socket removed not seen";
    constexpr int step = 50;
    constexpr int made = 4 * SingleInstance::SettleMs / step;
    int i = 0;
    for (; i < made && !Connects(name); ++i) {
        QFile file(folder + QStringLiteral("/f%1").arg(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        ASSERT_TRUE(looks.Advance(step));
    }
    EXPECT_LT(i, made) << "no socket while files were made beside it, " << looks.Now() << " ms";
    EXPECT_TRUE(Connects(name));
}

// What another program does in the socket's folder at each step of the
// holder's clock, with files of its own: its kinds, each a name made and
// removed (one made since the socket went, or one that stood as it went),
// moved in and out, a folder made and removed, or all of these at once.
enum class Busy { NewFiles, SameName, Moved, Folders, All };
constexpr const char* kBusyKinds[] = {"new files made and removed", "a file that stood made and removed again",
                                      "files moved in and out", "folders made and removed", "all of these"};
// The holder's watches of the folder: events, none to be had, or none
// given (a change behind a network or FUSE mount).
enum class Watches { Events, None, Silent };
constexpr const char* kWatchKinds[] = {"watched", "no watch of the folder", "watched, no event"};

// The socket removed from a folder another program keeps busy at every step
// of the holder's clock is back within a bound of that clock (a settling and
// a step, and one more settling where a name that stood as it went was
// removed): failures as text, empty where it holds. The socket name is a
// path, or a name in the temporary folder.
QString SocketBackBesideABusyFolder(const QString& name, const QString& lockFile, Busy busy, Watches watches)
{
    const QString socket = QDir::isAbsolutePath(name) ? name : QDir::tempPath() + u'/' + name;
    const QString folder = QFileInfo(socket).path();
    // The other program's own folder, files moved in from and out to.
    const QString outside = lockFile + QStringLiteral(".outside");
    if (!QDir().mkpath(outside)) return QStringLiteral("no folder outside");
    const auto removed = qScopeGuard([&] {
        QDir(outside).removeRecursively();
        for (const QString& left : QDir(folder).entryList({QStringLiteral("busy-*")},
                                                          QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            QFileInfo(folder + u'/' + left).isDir() ? QDir(folder + u'/' + left).removeRecursively()
                                                    : QFile::remove(folder + u'/' + left);
        }
    });
    // The name that stood as the socket went.
    const QByteArray standing = QFile::encodeName(folder + QStringLiteral("/busy-standing"));
    if (busy == Busy::SameName || busy == Busy::All) {
        const int made = ::open(standing.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (made < 0 || ::close(made) != 0) return QStringLiteral("standing file: ") + std::strerror(errno);
    }
    Platform::RefuseFileWatches(0, watches == Watches::None ? ENOSPC : 0);
    sWatchesSilent = watches == Watches::Silent;
    const auto answer = qScopeGuard([] {
        Platform::RefuseFileWatches(0, 0);
        sWatchesSilent = false;
    });
    Looks looks;
    SingleInstance::Options options = looks.Counted();
    options.keepCheckMs = watches == Watches::None ? 50 : 600000;
    options.watchedCheckMs = watches == Watches::Silent ? 50 : 600000;
    SingleInstance holder(name, lockFile, options);
    if (!holder.Listen()) return QStringLiteral("listen: ") + holder.ListenFailure();
    if (!QFile::remove(socket)) return QStringLiteral("socket not removed");
    if (!looks.LookedAgain()) return QStringLiteral("the socket removed not seen");
    const auto path = [&folder](const QString& file) { return QFile::encodeName(folder + u'/' + file); };
    const auto outsidePath = [&outside](int i) {
        return QFile::encodeName(outside + QStringLiteral("/busy-%1").arg(i));
    };
    // Each step makes its names and removes the step's before.
    const auto step = [&](int i) -> QString {
        const auto made = [](const QByteArray& file) {
            const int descriptor = ::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            return descriptor >= 0 && ::close(descriptor) == 0;
        };
        const bool all = busy == Busy::All;
        if (busy == Busy::NewFiles || all) {
            if (!made(path(QStringLiteral("busy-file-%1").arg(i))) ||
                (i > 0 && ::unlink(path(QStringLiteral("busy-file-%1").arg(i - 1)).constData()) != 0)) {
                return QStringLiteral("new file: ") + std::strerror(errno);
            }
        }
        if (busy == Busy::SameName || all) {
            if (::unlink(standing.constData()) != 0 || !made(standing)) {
                return QStringLiteral("same name: ") + std::strerror(errno);
            }
        }
        if (busy == Busy::Moved || all) {
            if (!made(outsidePath(i)) ||
                ::rename(outsidePath(i).constData(), path(QStringLiteral("busy-moved-%1").arg(i)).constData()) != 0 ||
                (i > 0 && ::rename(path(QStringLiteral("busy-moved-%1").arg(i - 1)).constData(),
                                   outsidePath(i - 1).constData()) != 0)) {
                return QStringLiteral("moved: ") + std::strerror(errno);
            }
        }
        if (busy == Busy::Folders || all) {
            if (::mkdir(path(QStringLiteral("busy-folder-%1").arg(i)).constData(), 0700) != 0 ||
                (i > 0 && ::rmdir(path(QStringLiteral("busy-folder-%1").arg(i - 1)).constData()) != 0)) {
                return QStringLiteral("folder: ") + std::strerror(errno);
            }
        }
        return {};
    };
    constexpr int stepMs = 50;
    const qint64 removedAt = looks.Now();
    const qint64 bound = 2 * SingleInstance::SettleMs + stepMs;
    const auto back = [&socket] { return Connects(socket); };
    for (int i = 0; !back(); ++i) {
        if (looks.Now() - removedAt > 4 * bound) {
            return QStringLiteral("not back %1 ms after its removal, the folder busy at every step").arg(looks.Now());
        }
        if (const QString failed = step(i); !failed.isEmpty()) return failed;
        if (!looks.Advance(stepMs, back)) return QStringLiteral("no look at %1 ms").arg(looks.Now());
    }
    if (looks.Now() - removedAt > bound) {
        return QStringLiteral("back %1 ms after its removal, past %2").arg(looks.Now() - removedAt).arg(bound);
    }
    QSignalSpy received(&holder, &SingleInstance::DocumentsReceived);
    if (!SendFromAnotherThread(socket, {QStringLiteral("/tmp/a.eps")})) return QStringLiteral("not handed over");
    QCoreApplication::processEvents();
    return received.size() == 1 ? QString() : QStringLiteral("%1 messages received").arg(received.size());
}

// A socket removed from a folder another program keeps busy with files of
// its own (made and removed, moved in and out, folders made and removed, a
// name that stood made again), at every step of the holder's clock, is back
// within a bound of that clock whatever the holder's watch of the folder
// gives: in a runtime folder, and in the temporary folder without one.
TEST(SingleInstance, ASocketRemovedFromABusyFolderIsBackWithinABound)
{
    int index = 0;
    // The temporary folder's first: a process run for one of them ends there.
    for (const bool runtime : {false, true}) {
        for (int b = 0; b < int(std::size(kBusyKinds)); ++b) {
            for (int w = 0; w < int(std::size(kWatchKinds)); ++w) {
                SCOPED_TRACE(testing::Message() << kBusyKinds[b] << ", " << kWatchKinds[w]
                                                << (runtime ? ", a runtime folder" : ", the temporary folder"));
                const auto busy = static_cast<Busy>(b);
                const auto watches = static_cast<Watches>(w);
                if (runtime) {
                    const QString folder = UniqueName();
                    ASSERT_TRUE(QDir().mkdir(folder));
                    const auto removed = qScopeGuard([&folder] { QDir(folder).removeRecursively(); });
                    EXPECT_EQ(SocketBackBesideABusyFolder(folder + u'/' + QFileInfo(folder).fileName(),
                                                          UniqueName() + QStringLiteral(".lock"), busy, watches),
                              QString());
                    continue;
                }
                TestSupport::InFreshProcess(
                    [busy, watches]() -> QString {
                        qunsetenv("XDG_RUNTIME_DIR");
                        const QString settings = QDir::tempPath() + QStringLiteral("/settings");
                        if (!QDir().mkpath(settings)) return QStringLiteral("no settings folder");
                        return SocketBackBesideABusyFolder(QStringLiteral("tessaly-%1").arg(::getpid()),
                                                           settings + QStringLiteral("/Instance.lock"), busy, watches);
                    },
                    index++);
            }
        }
    }
}

// A socket removed as its folder cannot be read (the holder out of
// descriptors that moment), the folder then busy with another program's
// files made and removed at every step: the socket is back within a bound
// once the folder can be read again, and a launch hands it its documents.
TEST(SingleInstance, ASocketRemovedAsItsFolderCannotBeReadIsBackWithinABoundBesideABusyFolder)
{
    const char* const watchKinds[] = {"watched", "no watch to be had", "its watch silent"};
    for (const Watches watches : {Watches::Events, Watches::None, Watches::Silent}) {
        SCOPED_TRACE(watchKinds[static_cast<int>(watches)]);
        const QString folder = UniqueName();
        ASSERT_TRUE(QDir().mkdir(folder));
        Platform::RefuseFileWatches(0, watches == Watches::None ? ENOSPC : 0);
        sWatchesSilent = watches == Watches::Silent;
        const auto removed = qScopeGuard([&folder] {
            sFoldersUnread = false;
            Platform::RefuseFileWatches(0, 0);
            sWatchesSilent = false;
            QDir(folder).removeRecursively();
            QFile::remove(folder + QStringLiteral(".lock"));
        });
        const QString socket = folder + QStringLiteral("/s");
        Looks looks;
        SingleInstance::Options options = looks.Counted();
        options.keepCheckMs = watches == Watches::None ? 50 : 600000;
        options.watchedCheckMs = watches == Watches::Silent ? 50 : 600000;
        SingleInstance holder(socket, folder + QStringLiteral(".lock"), options);
        ASSERT_TRUE(holder.Listen()) << holder.ListenFailure().toStdString();
        sFoldersUnread = true;
        ASSERT_TRUE(QFile::remove(socket));
        ASSERT_TRUE(looks.LookedAgain()) << "the socket removed not seen";
        sFoldersUnread = false;
        constexpr int stepMs = 50;
        const qint64 removedAt = looks.Now();
        const qint64 bound = 2 * SingleInstance::SettleMs + 2 * stepMs;
        const auto back = [&socket] { return Connects(socket); };
        const auto busy = [&folder](int i) { return QFile::encodeName(folder + QStringLiteral("/busy-%1").arg(i)); };
        for (int i = 0; !back() && looks.Now() - removedAt <= 4 * bound; ++i) {
            const int made = ::open(busy(i).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_GE(made, 0) << std::strerror(errno);
            ::close(made);
            ASSERT_EQ(::unlink(busy(i).constData()), 0) << std::strerror(errno);
            ASSERT_TRUE(looks.Advance(stepMs, back)) << "no look at " << looks.Now() << " ms";
        }
        if (!back()) {
            ADD_FAILURE() << "not back " << looks.Now() - removedAt << " ms after its removal";
            continue;
        }
        EXPECT_LE(looks.Now() - removedAt, bound);
        QSignalSpy received(&holder, &SingleInstance::DocumentsReceived);
        ASSERT_TRUE(SendFromAnotherThread(socket, {QStringLiteral("/tmp/a.eps")}));
        QCoreApplication::processEvents();
        EXPECT_EQ(received.size(), 1);
    }
}

// A holder on a clock of the test's, its socket in a runtime folder of the
// test's own below another, both removed with the object; its folders
// looked at only as their watch tells.
struct RuntimeHolder {
    RuntimeHolder()
    {
        QDir().mkpath(runtime);
        SingleInstance::Options options = looks.Counted();
        options.watchedCheckMs = 600000;
        holder = std::make_unique<SingleInstance>(name, outer + QStringLiteral(".lock"), options);
    }
    ~RuntimeHolder()
    {
        holder.reset();
        QDir(outer).removeRecursively();
        QFile::remove(outer + QStringLiteral(".lock"));
    }
    RuntimeHolder(const RuntimeHolder&) = delete;
    RuntimeHolder& operator=(const RuntimeHolder&) = delete;

    const QString outer = UniqueName();
    const QString runtime = outer + QStringLiteral("/runtime");
    const QString name = runtime + u'/' + QFileInfo(outer).fileName();
    Looks looks;
    std::unique_ptr<SingleInstance> holder;
};

// Every launch that reached the holder's socket is answered, whatever
// becomes of the socket while it waits in its queue: launches queued behind
// a held holder (as behind a stopped one) while the socket is removed, or
// its folder removed as rm -rf removes it, moved away, or removed and made
// again at once, the socket then made again; and launches started together
// while the folder is removed and made again, over and over. The oracle is
// each launch's own connection: one that connected is answered, its
// documents received once.
TEST(SingleInstance, EveryLaunchThatReachedTheSocketIsAnsweredWhateverBecomesOfIt)
{
    enum class Taken { Socket, Folder, FolderMoved, FolderMadeAtOnce };
    const char* const takenKinds[] = {"the socket removed", "its folder removed as rm -rf does, then made again",
                                      "its folder moved away, then made again",
                                      "its folder removed and made again at once"};
    // A launch on a thread of its own: whether it connected, and whether it was answered.
    struct Sent {
        bool connected = false;
        bool answered = false;
    };
    std::atomic<int> connecting{0};
    const auto launch = [&connecting](const QString& socket, const QString& document) {
        QLocalSocket connection;
        connection.connectToServer(socket);
        Sent sent;
        sent.connected = connection.waitForConnected(30000);
        ++connecting;
        if (!sent.connected) return sent;
        connection.write(Framed({document}));
        sent.answered =
            connection.waitForBytesWritten(30000) && connection.waitForReadyRead(30000) && connection.read(1) == "1";
        return sent;
    };
    for (int t = 0; t < int(std::size(takenKinds)); ++t) {
        for (const int launches : {3, 20}) {
            SCOPED_TRACE(testing::Message() << takenKinds[t] << ", " << launches << " launches queued");
            const auto taken = static_cast<Taken>(t);
            RuntimeHolder at;
            const QString& outer = at.outer;
            const QString& runtime = at.runtime;
            const QString& name = at.name;
            Looks& looks = at.looks;
            SingleInstance& holder = *at.holder;
            ASSERT_TRUE(holder.Listen()) << holder.ListenFailure().toStdString();
            QSignalSpy received(&holder, &SingleInstance::DocumentsReceived);
            holder.Hold();
            std::vector<std::future<Sent>> sent;
            connecting = 0;
            for (int i = 0; i < launches; ++i) {
                sent.push_back(
                    std::async(std::launch::async, launch, name, QStringLiteral("/tmp/queued %1.eps").arg(i)));
            }
            // Each connected, waiting in the socket's queue.
            ASSERT_TRUE(AppTest::RunUntil([&] { return connecting == launches; }));
            ASSERT_GE(ListeningSocketsUnder(runtime, false), launches);
            switch (taken) {
            case Taken::Socket: ASSERT_TRUE(QFile::remove(name)); break;
            case Taken::Folder:
            case Taken::FolderMadeAtOnce: {
                const int error = RemoveAsRmDoes(runtime, QFileInfo(name).fileName());
                ASSERT_EQ(error, 0) << std::strerror(error);
                break;
            }
            case Taken::FolderMoved: {
                const QString gone = outer + QStringLiteral("/gone");
                ASSERT_EQ(::rename(QFile::encodeName(runtime).constData(), QFile::encodeName(gone).constData()), 0);
                ASSERT_TRUE(QDir(gone).removeRecursively());
                break;
            }
            }
            if (taken == Taken::Folder || taken == Taken::FolderMoved) {
                ASSERT_TRUE(looks.LookedAgain()) << "the folder gone not seen";
            }
            if (!QFileInfo(runtime).isDir()) {
                ASSERT_EQ(::mkdir(QFile::encodeName(runtime).constData(), 0700), 0);
            }
            // Made again while the launches wait.
            const auto made = [&name] { return Connects(name); };
            while (!made() && looks.Now() < 20000) ASSERT_TRUE(looks.Advance(50, made));
            ASSERT_TRUE(made()) << "the socket not made again";
            holder.Release();
            std::vector<QString> documents;
            for (int i = 0; i < launches; ++i) {
                const std::future<Sent>& one = sent[i];
                while (one.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
                    QCoreApplication::processEvents();
                }
            }
            for (int i = 0; i < launches; ++i) {
                const Sent one = sent[i].get();
                EXPECT_TRUE(one.connected) << "launch " << i;
                EXPECT_TRUE(one.answered) << "launch " << i << " queued not answered";
                documents.push_back(QStringLiteral("/tmp/queued %1.eps").arg(i));
            }
            QCoreApplication::sendPostedEvents();
            std::vector<QString> got;
            for (const QList<QVariant>& message : received) got.push_back(message.at(0).toStringList().value(0));
            std::sort(got.begin(), got.end());
            std::sort(documents.begin(), documents.end());
            EXPECT_EQ(got, documents);
        }
    }

    // Launches started together, while the folder is removed and made again.
    constexpr int rounds = 6;
    constexpr int launches = 20;
    RuntimeHolder at;
    const QString& runtime = at.runtime;
    const QString& name = at.name;
    Looks& looks = at.looks;
    SingleInstance& holder = *at.holder;
    ASSERT_TRUE(holder.Listen()) << holder.ListenFailure().toStdString();
    QSignalSpy received(&holder, &SingleInstance::DocumentsReceived);
    int connected = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        std::latch start(launches + 1);
        std::vector<std::future<Sent>> sent;
        for (int i = 0; i < launches; ++i) {
            sent.push_back(std::async(std::launch::async, [&, i] {
                start.arrive_and_wait();
                return launch(name, QStringLiteral("/tmp/round %1 launch %2.eps").arg(round).arg(i));
            }));
        }
        start.arrive_and_wait();
        const int error = RemoveAsRmDoes(runtime, QFileInfo(name).fileName());
        ASSERT_EQ(error, 0) << std::strerror(error);
        ASSERT_EQ(::mkdir(QFile::encodeName(runtime).constData(), 0700), 0);
        const auto made = [&name] { return Connects(name); };
        while (!made() && looks.Now() < 20000 * (round + 1)) {
            QCoreApplication::processEvents();
            ASSERT_TRUE(looks.Advance(50, made));
        }
        for (int i = 0; i < launches; ++i) {
            while (sent[i].wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
                QCoreApplication::processEvents();
            }
            const Sent one = sent[i].get();
            connected += one.connected;
            EXPECT_TRUE(!one.connected || one.answered) << "launch " << i << " reached the socket, not answered";
        }
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(received.size(), connected);
}

// A socket removed again and again while the holder is held (its launches
// wait, no queue is emptied) is made again each time, and the sockets let go
// are at most two beside it: past them the oldest goes with its queue, so
// that a prompt left up beside a folder another program keeps emptying
// holds no more descriptors than that. Released, the ones let go are closed.
TEST(SingleInstance, ASocketRemovedAgainAndAgainWhileTheHolderIsHeldKeepsAtMostTwoLetGo)
{
    RuntimeHolder at;
    const QString& runtime = at.runtime;
    const QString& name = at.name;
    Looks& looks = at.looks;
    SingleInstance& holder = *at.holder;
    ASSERT_TRUE(holder.Listen()) << holder.ListenFailure().toStdString();
    holder.Hold();
    const auto made = [&name] { return Connects(name); };
    for (int removal = 1; removal <= 6; ++removal) {
        SCOPED_TRACE(testing::Message() << "removal " << removal);
        ASSERT_TRUE(QFile::remove(name));
        const qint64 until = looks.Now() + 20000;
        while (!made() && looks.Now() < until) ASSERT_TRUE(looks.Advance(50, made));
        ASSERT_TRUE(made()) << "the socket not made again";
        EXPECT_LE(ListeningSocketsUnder(runtime), 3);
    }
    holder.Release();
    EXPECT_TRUE(AppTest::RunUntil([&] { return ListeningSocketsUnder(runtime) == 1; }))
        << ListeningSocketsUnder(runtime) << " listening";
}

// Another program of this user's listening at the socket's name, which
// never answers as an instance does (its queue free, full, or taking each
// connection and ending it), before the start or put in the place of the
// holder's socket after it: a start holding the lock goes on as the
// instance, its socket in a folder of its own that the lock file names, and
// a later launch hands it its documents; the other program is sent nothing.
TEST(SingleInstance, AStartHoldingTheLockPassesOverAnotherProgramListeningAtItsName)
{
    enum class Stranger { Listening, QueueFull, Ending };
    const char* const kinds[] = {"listening", "listening, its queue full", "taking each connection and ending it"};
    // One case, ended by its own failure alone.
    const auto passedOver = [](Stranger stranger, bool after) {
        const QString folder = UniqueName();
        ASSERT_TRUE(QDir().mkdir(folder));
        const auto removed = qScopeGuard([&folder] { QDir(folder).removeRecursively(); });
        const QString name = folder + u'/' + QFileInfo(folder).fileName();
        const QString beside = folder + QStringLiteral("/stranger");
        std::optional<ListeningSocket> other;
        std::vector<int> filling;
        const auto closeFilling = qScopeGuard([&filling] {
            for (const int descriptor : filling) ::close(descriptor);
        });
        // Every byte the other program was sent, read from each connection it was given.
        const auto sentToIt = [&]() -> qsizetype {
            qsizetype bytes = 0;
            for (;;) {
                pollfd waiting{other->Descriptor(), POLLIN, 0};
                if (::poll(&waiting, 1, 0) != 1) return bytes;
                const int accepted = ::accept4(other->Descriptor(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (accepted < 0) return bytes;
                char buffer[4096];
                for (ssize_t n = 0; (n = ::recv(accepted, buffer, sizeof buffer, 0)) > 0;) bytes += n;
                ::close(accepted);
            }
        };
        const auto place = [&](const QString& at) {
            other.emplace(beside);
            if (stranger == Stranger::QueueFull) {
                // Filled until the system refuses a connection for now.
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                const QByteArray path = QFile::encodeName(beside);
                std::copy_n(path.constData(), path.size(), address.sun_path);
                for (int i = 0; i < 64; ++i) {
                    const int one = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
                    ASSERT_GE(one, 0);
                    filling.push_back(one);
                    if (::connect(one, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) break;
                }
            }
            ASSERT_EQ(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(at).constData()), 0);
        };
        // Takes each connection, reads what has come, and ends it, on a
        // thread of its own, until told through the pipe.
        std::atomic<qsizetype> endedBytes{0};
        int stop[2] = {-1, -1};
        ASSERT_EQ(::pipe2(stop, O_CLOEXEC), 0);
        std::thread ender;
        const auto ended = qScopeGuard([&] {
            if (stop[1] >= 0) ::close(std::exchange(stop[1], -1));
            if (ender.joinable()) ender.join();
            ::close(stop[0]);
        });
        const auto startEnding = [&] {
            if (stranger != Stranger::Ending) return;
            ender = std::thread([&] {
                for (;;) {
                    pollfd waiting[] = {{other->Descriptor(), POLLIN, 0}, {stop[0], POLLIN, 0}};
                    if (::poll(waiting, 2, -1) < 1 || waiting[1].revents) return;
                    const int accepted = ::accept4(other->Descriptor(), nullptr, nullptr, SOCK_CLOEXEC);
                    char buffer[4096];
                    const ssize_t n = accepted >= 0 ? ::recv(accepted, buffer, sizeof buffer, MSG_DONTWAIT) : 0;
                    endedBytes += std::max<ssize_t>(n, 0);
                    ::close(accepted);
                }
            });
        };
        Looks looks;
        SingleInstance::Options options = looks.Counted();
        options.watchedCheckMs = 600000;
        if (!after) {
            place(name);
            startEnding();
        }
        InstanceAt holder(name, options);
        ASSERT_TRUE(holder.Listen()) << "the start refused, its lock held: " << holder.ListenFailure().toStdString();
        EXPECT_EQ(holder.ListenFailure(), QString());
        if (after) {
            place(name);
            startEnding();
            const auto named = [&] {
                const QString socket = NamedInTheLock(name);
                return !socket.isEmpty() && socket != name && Connects(socket);
            };
            while (!named() && looks.Now() < 20000) ASSERT_TRUE(looks.Advance(50, named));
        }
        ExpectInAFolderOfItsOwn(NamedInTheLock(name), name);
        QSignalSpy received(&holder, &SingleInstance::DocumentsReceived);
        InstanceAt launch(name);
        EXPECT_TRUE(HandsOver(launch)) << launch.SendFailure().toStdString();
        QCoreApplication::processEvents();
        EXPECT_EQ(received.size(), 1);
        ::close(std::exchange(stop[1], -1));
        if (ender.joinable()) ender.join();
        for (const int descriptor : filling) ::close(descriptor);
        filling.clear();
        EXPECT_EQ(sentToIt() + endedBytes, 0) << "bytes sent to the other program";
        // The other program's socket kept.
        struct stat status {};
        EXPECT_EQ(::lstat(QFile::encodeName(name).constData(), &status), 0);
        EXPECT_TRUE(S_ISSOCK(status.st_mode));
    };
    for (int k = 0; k < int(std::size(kinds)); ++k) {
        for (const bool after : {false, true}) {
            SCOPED_TRACE(testing::Message() << kinds[k] << (after ? ", put in the place of the holder's" : ", before"));
            passedOver(static_cast<Stranger>(k), after);
        }
    }
}

// Whatever the length of its path, a socket the holder makes is one a
// later launch reaches and hands its documents to; a name whose path no
// launch could reach is refused as no socket's path, and said so.
TEST(SingleInstance, ASocketTheHolderMakesIsReachedByALaunchWhateverTheLengthOfItsPath)
{
    const QString folder = UniqueName();
    ASSERT_TRUE(QDir().mkdir(folder));
    const auto removed = qScopeGuard([&folder] { QDir(folder).removeRecursively(); });
    const qsizetype most = static_cast<qsizetype>(sizeof(sockaddr_un::sun_path)) - 1;
    for (qsizetype bytes = most - 6; bytes <= most + 2; ++bytes) {
        SCOPED_TRACE(testing::Message() << "a path of " << bytes << " bytes");
        const qsizetype file = bytes - QFile::encodeName(folder).size() - 1;
        ASSERT_GT(file, 8);
        const QString name = folder + u'/' + QString(file, u'i');
        SingleInstance holder(name, folder + QStringLiteral("/lock-%1").arg(bytes), SingleInstance::Options());
        if (!holder.Listen()) {
            EXPECT_EQ(
                holder.ListenFailure(),
                QStringLiteral("Tessaly cannot make its instance socket %1: its path is too long for a socket. It "
                               "makes it in the runtime folder %2 (XDG_RUNTIME_DIR).")
                    .arg(Platform::NameInMessage(name), Platform::NameInMessage(folder)));
            continue;
        }
        ExpectHandedOverTo(holder, name);
    }
}

// A holder that has no descriptor to ask a socket standing at its path
// whether it listens (its descriptors used up) removes nothing: the live
// socket of this user's put in place of its own stays. Once descriptors can
// be had again, it makes its socket in a folder of its own beside it, and a
// later launch hands it its documents.
TEST(SingleInstance, AHolderWithoutDescriptorsRemovesNoSocketItCannotAsk)
{
    const QString folder = UniqueName();
    ASSERT_TRUE(QDir().mkdir(folder));
    const auto removed = qScopeGuard([&folder] { QDir(folder).removeRecursively(); });
    const QString name = folder + u'/' + QFileInfo(folder).fileName();
    Looks looks;
    SingleInstance::Options options = looks.Counted();
    options.watchedCheckMs = 600000;
    InstanceAt holder(name, options);
    ASSERT_TRUE(holder.Listen()) << holder.ListenFailure().toStdString();
    // Made beside it, then moved onto its socket once no socket can be had.
    const QString other = folder + QStringLiteral("/other");
    const ListeningSocket live(other);
    struct stat made {};
    ASSERT_EQ(::lstat(QFile::encodeName(other).constData(), &made), 0);
    sSocketsRefused = true;
    const auto given = qScopeGuard([] { sSocketsRefused = false; });
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(name).constData()), 0)
        << std::strerror(errno);
    ASSERT_TRUE(looks.LookedAgain()) << "the socket replaced not seen";
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(looks.Advance(SingleInstance::SettleMs));
    struct stat standing {};
    ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &standing), 0) << "the live socket removed";
    EXPECT_EQ(standing.st_ino, made.st_ino);
    sSocketsRefused = false;
    const auto named = [&] {
        const QString socket = NamedInTheLock(name);
        return !socket.isEmpty() && socket != name && Connects(socket);
    };
    while (!named() && looks.Now() < 40000) ASSERT_TRUE(looks.Advance(SingleInstance::SettleMs, named));
    ASSERT_TRUE(named()) << "the socket not made again once sockets could be had";
    ExpectInAFolderOfItsOwn(NamedInTheLock(name), name);
    QSignalSpy received(&holder, &SingleInstance::DocumentsReceived);
    EXPECT_TRUE(SendFromAnotherThread(name, {QStringLiteral("/tmp/a.eps")}));
    QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 1);
}

// Without a runtime folder the socket lies in the shared temporary folder,
// where any process makes and removes files: only changes to the holder's
// own names have it look at its socket. A thousand files of other names
// made and removed there bring no look; its socket removed there brings it
// back.
TEST(SingleInstance, ChangesOfOtherNamesInTheTemporaryFolderDoNotWakeTheHolder)
{
    TestSupport::InFreshProcess([]() -> QString {
        qunsetenv("XDG_RUNTIME_DIR");
        const QString temporary = QDir::tempPath();
        const QString name = QStringLiteral("tessaly-%1").arg(::getpid());
        const QString settings = temporary + QStringLiteral("/settings");
        if (!QDir().mkpath(settings)) return QStringLiteral("no settings folder");
        std::atomic<int> looks{0};
        SingleInstance::Options options;
        options.watchedCheckMs = 600000;
        options.looked = [&looks] { ++looks; };
        SingleInstance holder(name, settings + QStringLiteral("/Instance.lock"), options);
        if (!holder.Listen()) return QStringLiteral("listen: ") + holder.ListenFailure();
        const QString socket = temporary + u'/' + name;
        if (!QFileInfo::exists(socket)) return QStringLiteral("no socket in the temporary folder");
        const int before = looks;
        for (int i = 0; i < 1000; ++i) {
            const QByteArray other = QFile::encodeName(temporary + QStringLiteral("/other-%1").arg(i));
            const int made = ::open(other.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (made < 0 || ::close(made) != 0 || ::unlink(other.constData()) != 0) {
                return QStringLiteral("other file: ") + std::strerror(errno);
            }
        }
        // Seen after every change before it.
        if (!QFile::remove(socket)) return QStringLiteral("socket not removed");
        QFileSystemWatcher watcher({temporary});
        QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
        const QDeadlineTimer deadline(20000);
        while (!Connects(socket) && !deadline.hasExpired()) {
            changed.wait(static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 1, 100)));
        }
        if (!Connects(socket)) return QStringLiteral("the socket not made again");
        // The socket's removal, its settling, and its making again.
        if (const int taken = looks - before; taken > 20) {
            return QStringLiteral("%1 looks for 2,000 changes of other names and the socket's removal").arg(taken);
        }
        return {};
    });
}

TEST(Process, RefusingTheLicenceOnAFreshProfileEndsWithExitCodeZero)
{
    AppTest::TemporaryProfile profile;
    Launch launch(profile);
    auto first = launch.Start();
    ASSERT_TRUE(Launch::WaitForSocket(profile));
    // The welcome window is up; a quit request closes it, which refuses.
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    QFile stored(profile.ConfigHome() + QStringLiteral("/Tessaly/UserDefaults.json"));
    QByteArray text;
    if (stored.open(QIODevice::ReadOnly)) {
        text = stored.readAll();
    }
    EXPECT_FALSE(text.contains("VersionHistory"));
    EXPECT_FALSE(text.contains("License Agreement 2023"));
}

TEST(Process, ASecondLaunchHandsItsDocumentToTheFirst)
{
    AppTest::TemporaryProfile profile;
    AppTest::StoreAgreedProfile();
    Launch launch(profile);
    auto first = launch.Start();
    ASSERT_TRUE(Launch::WaitForSocket(profile));

    QTemporaryDir documents;
    const QString eps = documents.filePath(QStringLiteral("other.eps"));
    QFile file(eps);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n");
    file.close();
    auto second = launch.Start({eps});
    ASSERT_TRUE(second->waitForFinished(10000));
    // The second launch ends with 0 only when the first has answered that it took the path.
    ASSERT_EQ(second->exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    // The first instance answers before it opens the file, so the quit signal
    // is handled while the refusal of that file is in a message box: the
    // signal ends the box and quits with the shut-down steps run.
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
}

// In a shared temporary folder (no runtime folder), another user listening
// at the instance's name and holding files and links at the names beside it
// that the next 3,000 process ids give keeps no start from being the
// instance: it listens in a folder of its own, a later launch hands it its
// document, and it quits with 0, its socket and folder gone.
TEST(Process, AnotherUsersFilesAtTheInstancesNamesKeepNoStartFromBeingTheInstance)
{
    if (::geteuid() != 0) GTEST_SKIP() << "files of another user's are made by root";
    AppTest::TemporaryProfile profile;
    AppTest::StoreAgreedProfile();
    const QString temporary = profile.Path() + QStringLiteral("/tmp");
    ASSERT_EQ(::mkdir(QFile::encodeName(temporary).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(temporary).constData(), 01777), 0);
    const QString name = QDir(temporary).filePath(QFileInfo(SingleInstance::DefaultName()).fileName());
    const ListeningSocket others(name);
    ASSERT_EQ(::lchown(QFile::encodeName(name).constData(), 65534, 65534), 0);
    QFile last(QStringLiteral("/proc/sys/kernel/ns_last_pid"));
    ASSERT_TRUE(last.open(QIODevice::ReadOnly));
    const qint64 lastPid = last.readAll().trimmed().toLongLong();
    QStringList othersFiles{QFileInfo(name).fileName()};
    for (qint64 pid = lastPid + 1; pid <= lastPid + 3000; ++pid) {
        const QString path = name + u'-' + QString::number(pid, 36);
        const QByteArray bytes = QFile::encodeName(path);
        if (pid % 2 == 0) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        } else {
            ASSERT_EQ(::symlink("/nowhere", bytes.constData()), 0);
        }
        ASSERT_EQ(::lchown(bytes.constData(), 65534, 65534), 0);
        othersFiles << QFileInfo(path).fileName();
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.ConfigHome());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), profile.DataHome());
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const auto start = [&environment](const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->start(QString::fromUtf8(TESSALY_EXECUTABLE), arguments);
        EXPECT_TRUE(process->waitForStarted(5000));
        return process;
    };
    auto first = start({});
    {
        // Its socket beside the other user's, as the system lists them; that signals nothing.
        QTimer tick;
        tick.start(5);
        ASSERT_TRUE(AppTest::RunUntil(
            [&] { return ListeningSocketsUnder(temporary) == 2 || first->state() == QProcess::NotRunning; }));
    }
    ASSERT_EQ(first->state(), QProcess::Running)
        << "exit " << first->exitCode() << ": " << first->readAllStandardError().toStdString();

    QTemporaryDir documents;
    const QString eps = documents.filePath(QStringLiteral("other.eps"));
    QFile file(eps);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n");
    file.close();
    auto second = start({eps});
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);
    pollfd waiting{others.Descriptor(), POLLIN, 0};
    EXPECT_EQ(::poll(&waiting, 1, 0), 0) << "the other user's listener called";

    first->terminate();
    ASSERT_TRUE(first->waitForFinished(20000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    // Of the instance's names (Qt's own runtime folder aside).
    QStringList left = QDir(temporary).entryList({QFileInfo(name).fileName() + u'*', QStringLiteral(".t*")},
                                                 QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString& theirs : othersFiles) left.removeOne(theirs);
    EXPECT_EQ(left, QStringList());
}

// The test as the first instance, listening in the profile's runtime folder,
// where a launch with that profile looks for it.
struct Listener {
    std::unique_ptr<SingleInstance> instance;
    bool listening = false;
};
Listener ListeningFirst(const AppTest::TemporaryProfile& profile)
{
    // Made as a launch makes it, so that the socket is never put elsewhere.
    const QString folder = profile.Path() + QStringLiteral("/runtime");
    EXPECT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
    Listener first{std::make_unique<SingleInstance>(SingleInstance::DefaultName(), SingleInstance::DefaultLockFile(),
                                                    SingleInstance::Options())};
    first.listening = first.instance->Listen();
    if (runtime.isNull()) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    return first;
}

// A name is its bytes: a document named with a leading U+FEFF is handed on
// under that name, beside its neighbour without the mark. The test listens
// as the first instance and receives what the launch hands over.
TEST(Process, ADocumentNamedWithALeadingByteOrderMarkIsHandedOnAsNamed)
{
    AppTest::TemporaryProfile profile;
    Launch launch(profile);
    const Listener listener = ListeningFirst(profile);
    ASSERT_TRUE(listener.listening) << listener.instance->ListenFailure().toStdString();
    SingleInstance& first = *listener.instance;
    QTemporaryDir documents;
    const QString marked = QString(QChar(0xFEFF)) + QStringLiteral("doc.eps");
    for (const QString& name : {marked, QStringLiteral("doc.eps")}) {
        SCOPED_TRACE(name.size());
        QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
        auto second = launch.Start({name}, documents.path());
        ASSERT_TRUE(received.wait(20000));
        ASSERT_TRUE(second->waitForFinished(10000));
        EXPECT_EQ(second->exitCode(), 0);
        EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{documents.path() + QLatin1Char('/') + name});
    }
}

// A name whose bytes are not UTF-8 would name another file (each sequence
// read as U+FFFD): the launch refuses it with the render tool's words, hands
// nothing on and opens no look-alike beside it. Its neighbour in UTF-8 is
// handed on as named. The test listens as the first instance.
TEST(Process, ADocumentNameThatIsNotUTF8IsRefusedAndNoLookAlikeOpened)
{
    AppTest::TemporaryProfile profile;
    Launch launch(profile);
    const Listener listener = ListeningFirst(profile);
    ASSERT_TRUE(listener.listening) << listener.instance->ListenFailure().toStdString();
    SingleInstance& first = *listener.instance;
    QTemporaryDir documents;
    const QByteArray folder = QFile::encodeName(documents.path()) + '/';
    const struct {
        QByteArray name;
        bool handedOn;
        const char* shown; // the refused name, its bytes escaped
    } cases[] = {
        {"d\xFF.eps", false, "d\\0377.eps"}, {"d\xC0\x80.eps", false, "d\\0300\\0200.eps"},
        {"d\x80.eps", false, "d\\0200.eps"}, {"d\xED\xA0\x80.eps", false, "d\\0355\\0240\\0200.eps"},
        {"d\xC3\xA9.eps", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toHex().toStdString());
        // The file named and the one its text would name are both there,
        // removed by their bytes (which QTemporaryDir cannot name).
        const std::vector<QByteArray> made = {folder + c.name, folder + QString::fromUtf8(c.name).toUtf8()};
        const auto removeMade = qScopeGuard([&made] {
            for (const QByteArray& path : made) ::unlink(path.constData());
        });
        for (const QByteArray& path : made) {
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
        QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
        std::pair<int, QByteArray> run;
        std::thread launched(
            [&] { run = launch.RunWithBytes(c.name, documents.path(), profile.Path() + QStringLiteral("/errors")); });
        if (c.handedOn) {
            EXPECT_TRUE(received.wait(20000));
        }
        launched.join();
        QCoreApplication::processEvents();
        if (c.handedOn) {
            EXPECT_EQ(run.first, 0);
            ASSERT_EQ(received.size(), 1);
            EXPECT_EQ(received.at(0).at(0).toStringList(),
                      QStringList{documents.path() + QLatin1Char('/') + QString::fromUtf8(c.name)});
            continue;
        }
        EXPECT_EQ(run.first, 2);
        EXPECT_EQ(run.second,
                  QByteArray("tessaly: \"") + c.shown + "\" is not UTF-8 text: file names are read as UTF-8\n");
        EXPECT_EQ(received.size(), 0);
    }
}

// Each argument is judged alone, and every one is a document's name: the
// documents among names that are not UTF-8 are handed on in their order,
// each bad one refused by its name with its bytes escaped; names spelled as
// the toolkit's options are documents too. The launch fails (2) only when
// it names documents and none is one. The test listens as the first
// instance.
TEST(Process, EachLaunchArgumentIsADocumentJudgedAlone)
{
    AppTest::TemporaryProfile profile;
    Launch launch(profile);
    const Listener listener = ListeningFirst(profile);
    ASSERT_TRUE(listener.listening) << listener.instance->ListenFailure().toStdString();
    SingleInstance& first = *listener.instance;
    QTemporaryDir documents;
    const QString folder = documents.path() + QLatin1Char('/');
    const QByteArray notText = "tessaly: \"bad\\0377.eps\" is not UTF-8 text: file names are read as UTF-8\n";
    const struct {
        const char* what;
        std::vector<QByteArray> arguments;
        QStringList handedOn;
        int exitCode;
        QByteArray error;
    } cases[] = {
        {"a bad name between two good ones",
         {"good1.eps", "bad\xFF.eps", "good2.eps"},
         {folder + "good1.eps", folder + "good2.eps"},
         0,
         notText},
        {"bad names alone", {"bad\xFF.eps", "bad\xFF.eps"}, {}, 2, notText + notText},
        {"names spelled as the toolkit's options",
         {"-platform", "offscreen", "-session", "-reverse", "-style", "x"},
         {folder + "-platform", folder + "offscreen", folder + "-session", folder + "-reverse", folder + "-style",
          folder + "x"},
         0,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
        std::pair<int, QByteArray> run;
        std::thread launched([&] {
            run = launch.RunWithBytes(c.arguments, documents.path(), profile.Path() + QStringLiteral("/errors"));
        });
        if (!c.handedOn.isEmpty()) {
            EXPECT_TRUE(received.wait(20000));
        }
        launched.join();
        QCoreApplication::processEvents();
        EXPECT_EQ(run.first, c.exitCode);
        EXPECT_EQ(run.second, c.error);
        if (c.handedOn.isEmpty()) {
            EXPECT_EQ(received.size(), 0);
            continue;
        }
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received.at(0).at(0).toStringList(), c.handedOn);
    }
}

// Writes an EPS document whose settings name Code 39 with the value i, which
// the running instance of these tests records as "open i".
void WriteCode39Document(const QString& path, int i)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n%SETTINGS\n% Symbology: Code 39\n% Value: " +
               QByteArray::number(i) + "\n0 0 moveto\n");
}

// A second launch of more documents than one message holds hands them all
// to the first, in order, and ends with 0. The test listens as the first
// instance.
TEST(Process, ASecondLaunchOfMoreDocumentsThanAMessageHoldsHandsThemAllOver)
{
    AppTest::TemporaryProfile profile;
    Launch launch(profile);
    const Listener listener = ListeningFirst(profile);
    ASSERT_TRUE(listener.listening) << listener.instance->ListenFailure().toStdString();
    SingleInstance& first = *listener.instance;
    QTemporaryDir documents;
    for (const int n : {SingleInstance::MaxPaths - 1, SingleInstance::MaxPaths, SingleInstance::MaxPaths + 1}) {
        SCOPED_TRACE(n);
        std::vector<QByteArray> arguments;
        QStringList expected;
        for (int i = 0; i < n; ++i) {
            arguments.push_back("d" + QByteArray::number(i) + ".eps");
            expected << documents.path() + QStringLiteral("/d%1.eps").arg(i);
        }
        QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
        std::pair<int, QByteArray> run;
        std::thread launched([&] {
            run = launch.RunWithBytes(arguments, documents.path(), profile.Path() + QStringLiteral("/errors"));
        });
        while (Concatenated(received).size() < n && received.wait(20000)) {
        }
        launched.join();
        QCoreApplication::processEvents();
        EXPECT_EQ(run.first, 0);
        EXPECT_EQ(run.second, "");
        EXPECT_EQ(received.size(), n <= SingleInstance::MaxPaths ? 1 : 2);
        EXPECT_TRUE(Concatenated(received) == expected);
    }
}

// The test as the running instance: its application opens the documents a
// later launch hands over, as the application takes them, each editor
// recorded by the value it opens; a box is recorded by its words and, while
// held, stays up until the launch ends.
class RunningInstance : public Platform::Dialogs {
public:
    explicit RunningInstance(SingleInstance& first)
    {
        app.ReceiveLaterLaunches(first);
        RegisterStandIn();
    }
    ~RunningInstance() override
    {
        Zephral::UnregisterEditor(QStringLiteral("BarcodeCode39Win"));
        delete window;
    }
    Platform::MessageDialogButton ShowMessage(const Platform::MessageDialogRequest& request, QWidget*) override
    {
        done << QStringLiteral("box ") + request.Message;
        if (whileUp) std::exchange(whileUp, {})();
        if (holdBoxes && launch && launch->state() != QProcess::NotRunning) {
            // The box's own event loop, as a modal box runs it.
            QEventLoop loop;
            QObject::connect(launch, &QProcess::finished, &loop, &QEventLoop::quit);
            if (launch->state() != QProcess::NotRunning) loop.exec();
        }
        return Platform::MessageDialogButton::Action;
    }
    QString ShowFileDialog(const Platform::FileDialogRequest&, QWidget*) override { return {}; }
    // Starts the application as a user's first launch does, the welcome
    // taken and no subscription asked for; whether its guide is shown. The
    // start registers the editors: documents open in the stand-in again.
    bool Start()
    {
        app.RegisterMenuHandlers();
        app.WindowProviders().WelcomePrompt = [] { return true; };
        app.WindowProviders().Subscribe = []() -> Platform::DesktopWindow* { return nullptr; };
        app.Event_Opening();
        RegisterStandIn();
        return app.GuideShown();
    }

    App app;
    QPointer<Platform::DesktopWindow> window = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
    QStringList done;
    QProcess* launch = nullptr;
    bool holdBoxes = false;
    std::function<void()> whileOpening; // once, as the next editor opens
    std::function<void()> whileUp;      // once, as the next box comes up

private:
    // Each document opens in the stand-in window, recorded by its value.
    void RegisterStandIn()
    {
        Zephral::RegisterEditor(QStringLiteral("BarcodeCode39Win"), [this](const Zephral::EditorRequest& request) {
            done << QStringLiteral("open ") + request.Settings->Value(QStringLiteral("Value"));
            if (whileOpening) std::exchange(whileOpening, {})();
            return window.data();
        });
    }
};

// A later launch is answered as soon as the running instance has read its
// documents, however busy it is, and ends with 0 and no words; every document
// is opened in the order given, across its messages (up to 1,000 paths each),
// and after every document given before it. The instance is idle; busy
// opening its first document until the launch has ended; showing a "not
// found" box of an earlier document until then; or showing that box for a
// missing document among the launch's own (the fourth, or the only one).
TEST(Process, ALaterLaunchIsAnsweredAtOnceAndItsDocumentsOpenInOrder)
{
    AppTest::TemporaryProfile profile;
    Launch launch(profile);
    const Listener listener = ListeningFirst(profile);
    ASSERT_TRUE(listener.listening) << listener.instance->ListenFailure().toStdString();
    QTemporaryDir documents;
    const auto document = [&documents](int i) { return documents.filePath(QStringLiteral("d%1.eps").arg(i)); };
    for (int i = 0; i <= SingleInstance::MaxPaths; ++i) {
        WriteCode39Document(document(i), i);
    }
    const QString gone = documents.filePath(QStringLiteral("gone.eps"));
    const QString notFound = QStringLiteral("box File \"%1\" not found.").arg(gone);
    enum class State { Idle, Busy, BoxUp, MissingAmongThem };
    const struct {
        State state;
        const char* what;
    } states[] = {
        {State::Idle, "idle"},
        {State::Busy, "busy opening a document"},
        {State::BoxUp, "a box up"},
        {State::MissingAmongThem, "a missing document among them"},
    };
    for (const int n : {1, SingleInstance::MaxPaths, SingleInstance::MaxPaths + 1}) {
        for (const auto& s : states) {
            SCOPED_TRACE(testing::Message() << n << " documents, " << s.what);
            auto instance = std::make_shared<RunningInstance>(*listener.instance);
            Platform::DialogsOverride use(instance);
            QStringList arguments;
            QStringList expected;
            if (s.state == State::BoxUp) expected << notFound;
            for (int i = 0; i < n; ++i) {
                const bool missing = s.state == State::MissingAmongThem && i == std::min(3, n - 1);
                arguments << (missing ? gone : document(i));
                expected << (missing ? notFound : QStringLiteral("open %1").arg(i));
            }
            QProcess later;
            later.setProcessEnvironment(launch.Environment());
            later.setProgram(QString::fromUtf8(TESSALY_EXECUTABLE));
            later.setArguments(arguments);
            QSignalSpy ended(&later, &QProcess::finished);
            instance->launch = &later;
            instance->holdBoxes = true;
            if (s.state == State::Busy) {
                // Opening takes until the launch has ended, the event loop not running.
                instance->whileOpening = [&later] { later.waitForFinished(30000); };
            }
            if (s.state == State::BoxUp) {
                instance->whileUp = [&later] { later.start(); };
                instance->app.OpenDocuments({gone});
            } else {
                later.start();
            }
            ASSERT_TRUE(ended.size() > 0 || ended.wait(30000));
            // Every message answered was on its way before its answer; its
            // documents open each in a turn of the event loop.
            QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(AppTest::RunUntil([&] { return instance->done.size() >= expected.size(); }));
            EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(later.exitCode(), 0);
            EXPECT_EQ(later.readAllStandardError(), "");
            EXPECT_EQ(instance->done.size(), expected.size());
            const auto differ =
                std::mismatch(expected.begin(), expected.end(), instance->done.begin(), instance->done.end());
            EXPECT_TRUE(differ.first == expected.end() && differ.second == instance->done.end())
                << "from " << std::distance(expected.begin(), differ.first) << " on: "
                << instance->done.mid(std::distance(instance->done.begin(), differ.second), 3)
                       .join(QStringLiteral(", "))
                       .toStdString();
        }
    }
}

// Later launches of the application started together, each naming its
// documents as a file manager does for files opened at once, every one end
// with 0 and no words, and the running instance opens every document once,
// each launch's in its order: alone, or beside as many connections as the
// instance holds parts of messages for that never finish a message. The regular run starts
// 16; TESSALY_LAUNCHES_TABLE runs 1, 4, 10, 16, 50 and 100 at once.
TEST(Process, LaunchesStartedTogetherAreEveryOneAnsweredAndTheirDocumentsOpened)
{
    const std::vector<int> counts =
        std::getenv("TESSALY_LAUNCHES_TABLE") ? std::vector<int>{1, 4, 10, 16, 50, 100} : std::vector<int>{16};
    // The launches running at once, each a process watched through its pipes
    // and its own descriptor, the stuck connections, and the instance's ends.
    const DescriptorRoom room([&counts](qint64 limit) {
        return 4 * counts.back() + SingleInstance::MaxHeldMessages +
               std::min<qint64>(counts.back() + SingleInstance::MaxHeldMessages, InstanceConnections(limit));
    });
    if (!room.Enough()) GTEST_SKIP() << room.Why();
    AppTest::TemporaryProfile profile;
    Launch launch(profile);
    const Listener listener = ListeningFirst(profile);
    ASSERT_TRUE(listener.listening) << listener.instance->ListenFailure().toStdString();
    const QString name = [&profile] {
        const QString runtime = profile.Path() + QStringLiteral("/runtime");
        return QDir(runtime).filePath(QDir(runtime).entryList({QStringLiteral("tessaly-*")}, QDir::System).value(0));
    }();
    QTemporaryDir documents;
    const auto document = [&documents](int i) { return documents.filePath(QStringLiteral("d%1.eps").arg(i)); };
    for (int i = 0; i < 2 * counts.back(); ++i) {
        WriteCode39Document(document(i), i);
    }
    const QByteArray parts[] = {{},
                                Framed({QStringLiteral("/tmp/a.eps")}).left(2),
                                Framed({QStringLiteral("/tmp/") + QString(200000, u'x')}).chopped(1)};
    for (const int n : counts) {
        for (const int stuck : {0, SingleInstance::MaxHeldMessages}) {
            SCOPED_TRACE(testing::Message() << n << " launches, " << stuck << " stuck connections");
            auto instance = std::make_shared<RunningInstance>(*listener.instance);
            Platform::DialogsOverride use(instance);
            std::vector<std::unique_ptr<QLocalSocket>> held;
            for (int k = 0; k < stuck; ++k) {
                held.push_back(std::make_unique<QLocalSocket>());
                held.back()->connectToServer(name);
                ASSERT_TRUE(held.back()->waitForConnected(10000));
                held.back()->write(parts[k % std::size(parts)]);
            }
            std::vector<std::unique_ptr<QProcess>> launches;
            int ended = 0;
            for (int i = 0; i < n; ++i) {
                launches.push_back(std::make_unique<QProcess>());
                launches.back()->setProcessEnvironment(launch.Environment());
                QObject::connect(launches.back().get(), &QProcess::finished, [&ended] { ++ended; });
            }
            for (int i = 0; i < n; ++i) {
                launches[i]->start(QString::fromUtf8(TESSALY_EXECUTABLE), {document(2 * i), document(2 * i + 1)});
            }
            EXPECT_TRUE(AppTest::RunUntil([&] { return ended == n && instance->done.size() >= 2 * n; }, 120000));
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(launches[i]->exitStatus(), QProcess::NormalExit) << "launch " << i;
                EXPECT_EQ(launches[i]->exitCode(), 0) << "launch " << i;
                EXPECT_EQ(launches[i]->readAllStandardError(), "") << "launch " << i;
            }
            // Each document once, a launch's first before its second.
            QStringList expected;
            for (int i = 0; i < 2 * n; ++i) expected << QStringLiteral("open %1").arg(i);
            QStringList opened = instance->done;
            for (int i = 0; i < n; ++i) {
                EXPECT_LT(opened.indexOf(expected[2 * i]), opened.indexOf(expected[2 * i + 1])) << "launch " << i;
            }
            opened.sort();
            expected.sort();
            EXPECT_EQ(opened, expected);
        }
    }
}

TEST(Process, AQuitWithTheGuideOpenRecordsTheVersionHistory)
{
    AppTest::TemporaryProfile profile;
    {
        Preferences::Load(Preferences::UserDefaultsStore());
        Preferences::SetLicenseAgreement2023(true);
        Preferences::SetSubscribe(true);
        Preferences::SetVersionHistoryMin(QStringLiteral("26.1"));
        Preferences::SetVersionHistoryMax(QStringLiteral("26.1"));
        Preferences::Save();
        Preferences::Release();
    }
    Launch launch(profile);
    auto first = launch.Start();
    ASSERT_TRUE(Launch::WaitForSocket(profile));
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(first->exitCode(), 0);
    Preferences::Load(Preferences::UserDefaultsStore());
    EXPECT_EQ(Preferences::VersionHistoryLast(), QStringLiteral("26.2.0.527"));
    EXPECT_EQ(Preferences::VersionHistoryMin(), QStringLiteral("26.1"));
    EXPECT_EQ(Preferences::VersionHistoryMax(), QStringLiteral("26.2.0.527"));
}

// A quit while a box of a document is up ends the opening: the documents
// waiting behind it (the same launch's and a later one's) are not opened
// once the application is quitting.
TEST(Process, AQuitWhileABoxIsUpOpensNothingMore)
{
    AppTest::TemporaryProfile profile;
    const Listener listener = ListeningFirst(profile);
    ASSERT_TRUE(listener.listening) << listener.instance->ListenFailure().toStdString();
    QTemporaryDir documents;
    const auto document = [&documents](int i) { return documents.filePath(QStringLiteral("d%1.eps").arg(i)); };
    for (int i = 0; i < 2; ++i) {
        WriteCode39Document(document(i), i);
    }
    const QString gone = documents.filePath(QStringLiteral("gone.eps"));
    auto instance = std::make_shared<RunningInstance>(*listener.instance);
    Platform::DialogsOverride use(instance);
    instance->whileUp = [&] {
        instance->app.OpenDocuments({document(1)});
        instance->app.Event_QuitSignal();
    };
    instance->app.OpenDocuments({gone, document(0)});
    EXPECT_EQ(instance->done, QStringList{QStringLiteral("box File \"%1\" not found.").arg(gone)});
}

// A window that runs a step once, as it is asked to close, and may stay open.
class ClosingWindow : public Platform::DesktopWindow {
public:
    std::function<void()> asked;
    bool stays = false;

protected:
    bool CancelClosing(bool) override
    {
        if (asked) std::exchange(asked, {})();
        return stays;
    }
};

// Once a quit is asked no later launch is answered until it is known whether
// the application ends: when every window closes, a launch that came after a
// quit signal the application had not yet handled, or while the windows
// closed (waiting for its answer until its wait ran out), or after the quit,
// is told that nothing was handed over, ending with 1, and nothing of it is
// received or opened; when a window stays open, the application goes on
// receiving, and a launch that came after the signal or while the windows
// closed is answered and opens. A launch before the quit opens in every case.
// The test is the running instance, the launches the built application.
TEST(Process, ALaunchDuringAQuitIsToldNothingWasHandedOverUnlessAWindowStaysOpen)
{
    QTemporaryDir documents;
    const auto document = [&documents](int i) { return documents.filePath(QStringLiteral("d%1.eps").arg(i)); };
    for (int i = 0; i < 2; ++i) WriteCode39Document(document(i), i);
    enum class When { SignalNotYetHandled, WhileTheWindowsClose, AfterTheQuit };
    const struct {
        const char* what;
        When when;
        bool waited; // the quit goes on once the launch has ended
        bool stays;  // a window stays open
    } cases[] = {
        {"after a quit signal not yet handled", When::SignalNotYetHandled, true, false},
        {"while the windows close", When::WhileTheWindowsClose, true, false},
        {"after the quit", When::AfterTheQuit, false, false},
        {"after a quit signal not yet handled, a window staying open", When::SignalNotYetHandled, false, true},
        {"while the windows close, one staying open", When::WhileTheWindowsClose, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppTest::TemporaryProfile profile;
        Launch launch(profile);
        const Listener listener = ListeningFirst(profile);
        ASSERT_TRUE(listener.listening) << listener.instance->ListenFailure().toStdString();
        auto instance = std::make_shared<RunningInstance>(*listener.instance);
        Platform::DialogsOverride use(instance);
        QSignalSpy received(listener.instance.get(), &SingleInstance::DocumentsReceived);
        {
            auto before = launch.Start({document(0)});
            ASSERT_TRUE(before->waitForFinished(30000));
            EXPECT_EQ(before->exitCode(), 0);
            ASSERT_TRUE(AppTest::RunUntil([&] { return !instance->done.isEmpty(); }));
        }
        QProcess later;
        later.setProcessEnvironment(launch.Environment());
        later.setProgram(QString::fromUtf8(TESSALY_EXECUTABLE));
        later.setArguments({document(1)});
        QPointer<ClosingWindow> window = Platform::DesktopWindow::Create<ClosingWindow>();
        const auto closeWindow = qScopeGuard([&window] {
            if (!window) return;
            window->stays = false;
            window->Close();
            delete window.data();
        });
        window->Show();
        window->stays = c.stays;
        switch (c.when) {
        case When::SignalNotYetHandled: {
            QuitSignals quitSignals;
            bool handled = false;
            // Queued, as the application connects it.
            QObject::connect(
                &quitSignals, &QuitSignals::QuitRequested, &instance->app,
                [&] {
                    instance->app.Event_QuitSignal();
                    handled = true;
                },
                Qt::QueuedConnection);
            ::raise(SIGTERM);
            later.start();
            // Busy until the launch has ended, the event loop not running.
            if (c.waited) {
                ASSERT_TRUE(later.waitForFinished(30000));
            }
            ASSERT_TRUE(AppTest::RunUntil([&] { return handled; }));
            break;
        }
        case When::WhileTheWindowsClose:
            window->asked = [&] {
                later.start();
                if (!c.waited) return;
                // A prompt's own event loop, until the launch has ended.
                QEventLoop loop;
                QObject::connect(&later, &QProcess::finished, &loop, &QEventLoop::quit);
                QTimer::singleShot(30000, &loop, &QEventLoop::quit);
                if (later.state() != QProcess::NotRunning) loop.exec();
            };
            instance->app.QuitApplication(0);
            break;
        case When::AfterTheQuit:
            instance->app.QuitApplication(0);
            later.start();
            break;
        }
        ASSERT_TRUE(later.state() == QProcess::NotRunning || later.waitForFinished(30000));
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        if (c.stays) {
            EXPECT_EQ(later.exitCode(), 0);
            EXPECT_EQ(later.readAllStandardError(), "");
            EXPECT_TRUE(AppTest::RunUntil([&] { return instance->done.size() >= 2; }));
        } else {
            EXPECT_EQ(later.exitCode(), 1);
            EXPECT_EQ(later.readAllStandardError(), "tessaly: The running Tessaly did not answer; 0 of the 1 "
                                                    "documents were handed over.\n");
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(Concatenated(received), c.stays ? (QStringList{document(0), document(1)}) : QStringList{document(0)});
        // The editor each opens in (the quit closed the one a document opens in since).
        QStringList opened;
        for (const QString& done : instance->done) {
            if (done.startsWith(QStringLiteral("open "))) opened << done;
        }
        EXPECT_EQ(opened,
                  c.stays ? (QStringList{QStringLiteral("open 0"), QStringLiteral("open 1")}) : QStringList{"open 0"});
    }
}

// A quit signal while a long queue of handed-over documents opens is answered
// between two of them: the application quits as it does when idle, within a
// turn to read the signal and one for the quit it asks, and none of the
// documents still waiting opens. The signal comes as the first or the middle
// document opens.
TEST(Process, AQuitSignalWhileDocumentsOpenQuitsAndOpensNoMore)
{
    QTemporaryDir documents;
    const auto document = [&documents](int i) { return documents.filePath(QStringLiteral("d%1.eps").arg(i)); };
    const int most = SingleInstance::MaxPaths + 1;
    for (int i = 0; i < most; ++i) {
        WriteCode39Document(document(i), i);
    }
    InstanceAt unused(UniqueName());
    for (const int n : {10, most}) {
        for (const int at : {0, n / 2}) {
            SCOPED_TRACE(testing::Message() << n << " documents, the signal at " << at);
            auto instance = std::make_shared<RunningInstance>(unused);
            Platform::DialogsOverride use(instance);
            QuitSignals quitSignals;
            // Queued, as the application connects it.
            QObject::connect(
                &quitSignals, &QuitSignals::QuitRequested, &instance->app,
                [&instance] { instance->app.Event_QuitSignal(); }, Qt::QueuedConnection);
            std::function<void()> signalAt = [&] {
                if (instance->done.size() == at + 1) {
                    ::raise(SIGTERM);
                } else {
                    instance->whileOpening = signalAt;
                }
            };
            instance->whileOpening = signalAt;
            QStringList paths;
            for (int i = 0; i < n; ++i) paths << document(i);
            QObject context;
            QTimer::singleShot(0, &context, [&] { instance->app.OpenDocuments(paths); });
            // A generous limit, so that a signal left unanswered fails instead of hanging.
            QTimer::singleShot(20000, &context, [] { QCoreApplication::exit(1); });
            EXPECT_EQ(QCoreApplication::exec(), 0);
            QCoreApplication::processEvents();
            EXPECT_GE(instance->done.size(), at + 1);
            EXPECT_LE(instance->done.size(), at + 3);
            for (qsizetype i = 0; i < instance->done.size(); ++i) {
                EXPECT_EQ(instance->done[i], QStringLiteral("open %1").arg(i));
            }
        }
    }
}

// A quit signal while the documents a later launch handed over open ends the
// instance as it ends idle, with 0, long before they would all be open.
TEST(Process, AQuitSignalWhileAThousandDocumentsOpenEndsTheInstance)
{
    AppTest::TemporaryProfile profile;
    AppTest::StoreAgreedProfile();
    QTemporaryDir documents;
    QStringList paths;
    for (int i = 0; i <= SingleInstance::MaxPaths; ++i) {
        paths << documents.filePath(QStringLiteral("d%1.eps").arg(i));
        WriteCode39Document(paths.last(), i);
    }
    Launch launch(profile);
    auto first = launch.Start();
    ASSERT_TRUE(Launch::WaitForSocket(profile));
    auto second = launch.Start(paths);
    ASSERT_TRUE(second->waitForFinished(20000));
    ASSERT_EQ(second->exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(second->exitCode(), 0);
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(20000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
}

// A quit signal that comes behind a thousand later launches already answered,
// one document each, is answered as it is behind one launch of many
// documents: within a turn to read the signal and one for the quit it asks,
// long before the documents waiting would all be open.
TEST(Process, AQuitSignalBehindAThousandLaunchesIsAnsweredBeforeTheirDocumentsOpen)
{
    constexpr int launches = 1000;
    QTemporaryDir documents;
    const auto document = [&documents](int i) { return documents.filePath(QStringLiteral("d%1.eps").arg(i)); };
    for (int i = 0; i < launches; ++i) WriteCode39Document(document(i), i);
    const QString name = UniqueName();
    InstanceAt first(name);
    ASSERT_TRUE(first.Listen());
    auto instance = std::make_shared<RunningInstance>(first);
    Platform::DialogsOverride use(instance);
    QuitSignals quitSignals;
    // Queued, as the application connects it.
    QObject::connect(
        &quitSignals, &QuitSignals::QuitRequested, &instance->app, [&instance] { instance->app.Event_QuitSignal(); },
        Qt::QueuedConnection);
    // Every launch is answered on the instance's thread while this one waits.
    std::future<int> answered = std::async(std::launch::async, [&] {
        int n = 0;
        for (int i = 0; i < launches; ++i) {
            InstanceAt launch(name);
            if (launch.Send({document(i)})) ++n;
        }
        return n;
    });
    ASSERT_EQ(answered.get(), launches);
    ::raise(SIGTERM);
    QObject context;
    // A generous limit, so that a signal left unanswered fails instead of hanging.
    QTimer::singleShot(20000, &context, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    QCoreApplication::processEvents();
    EXPECT_LE(instance->done.size(), 2);
    for (qsizetype i = 0; i < instance->done.size(); ++i) {
        EXPECT_EQ(instance->done[i], QStringLiteral("open %1").arg(i));
    }
}

// Connections that each send a byte of a message that never ends, often
// enough never to have stopped sending, until told to stop; on a thread of
// their own. The last MaxHeldMessages connected send their first byte a turn
// before the others, so that they, the newest, are the ones holding the
// places for parts of messages.
class Trickling : public PeerThread {
public:
    Trickling(const QString& name, int count)
    {
        Start(name, count, [](const std::vector<int>& sockets, int stop) {
            // The size of the largest message, then its bytes, one at a time.
            char size[4];
            qToBigEndian<quint32>(SingleInstance::MaxMessageBytes, size);
            std::vector<std::size_t> sent(sockets.size());
            const std::size_t first =
                sockets.size() - std::min<std::size_t>(sockets.size(), SingleInstance::MaxHeldMessages);
            for (bool started = false;; started = true) {
                for (std::size_t i = started ? 0 : first; i < sockets.size(); ++i) {
                    const char byte = sent[i] < std::size(size) ? size[sent[i]] : 'x';
                    // One the instance ended sends no more.
                    if (::send(sockets[i], &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) ++sent[i];
                }
                pollfd waiting{stop, POLLIN, 0};
                // The pace of the trickle, well inside the time after which a connection has stopped sending.
                if (::poll(&waiting, 1, SingleInstance::StoppedSendingMs / 10) != 0) break;
            }
        });
    }
};

// When every connection the instance takes, or every place for the part of a
// message, is held by one trickling a message a byte at a time, never
// finishing, a later launch is still answered (the one open longest gives way
// once it has been open GiveWayMs, well inside the wait a launch gives), and
// its documents open once, in order (a launch after it opens its own next,
// and nothing more). The launch's message is short, or too long to be sent
// without a place of its own (its paths spelled with "/./" from the root). No
// deadline ends a connection here, and no trickling one counts as having
// stopped sending however slowly it is served, so that only giving way makes
// room; the launch waits on its answer, not on the machine's pace.
TEST(Process, ALaunchBehindConnectionsTricklingInEveryPlaceIsAnsweredAndOpenedOnce)
{
    QTemporaryDir documents;
    const auto document = [&documents](int i) { return documents.filePath(QStringLiteral("d%1.eps").arg(i)); };
    for (int i = 0; i < 3; ++i) WriteCode39Document(document(i), i);
    // As many as the instance takes at once: a quarter of the descriptors it may open, at most the limit.
    rlimit descriptors{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &descriptors), 0);
    const int connections =
        descriptors.rlim_cur == RLIM_INFINITY
            ? SingleInstance::MaxOpenConnections
            : static_cast<int>(std::clamp<rlim_t>(descriptors.rlim_cur / 4, SingleInstance::MaxHeldMessages,
                                                  SingleInstance::MaxOpenConnections));
    const QString roundabout = QString(QStringLiteral("/.")).repeated(100000);
    const struct {
        const char* what;
        int trickling;
        QString spelled; // in front of each path
    } cases[] = {
        {"every connection held, a short message", connections, {}},
        {"every place held, a message that needs one", SingleInstance::MaxHeldMessages, roundabout},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = UniqueName();
        InstanceAt first(name, Periods(10 * 60 * 1000, 10 * 60 * 1000, SingleInstance::GiveWayMs));
        ASSERT_TRUE(first.Listen());
        auto instance = std::make_shared<RunningInstance>(first);
        Platform::DialogsOverride use(instance);
        Trickling trickling(name, c.trickling);
        ASSERT_EQ(trickling.Connected(), c.trickling);
        QObject context;
        std::vector<std::future<void>> running;
        const auto launch = [&](const QStringList& paths) {
            auto failure = std::make_shared<std::optional<QString>>();
            running.push_back(std::async(std::launch::async, [&context, name, paths, failure] {
                InstanceAt later(name);
                const QString outcome = later.Send(paths, 60000) ? QString() : later.SendFailure();
                QMetaObject::invokeMethod(
                    &context, [failure, outcome] { *failure = outcome; }, Qt::QueuedConnection);
            }));
            return failure;
        };
        const auto answered = [](const std::shared_ptr<std::optional<QString>>& failure) {
            return AppTest::RunUntil([&] { return failure->has_value(); }, 240000) ? **failure
                                                                                   : QStringLiteral("no end");
        };
        EXPECT_EQ(answered(launch({c.spelled + document(0), c.spelled + document(1)})), QString());
        EXPECT_TRUE(AppTest::RunUntil([&] { return instance->done.size() >= 2; }));
        EXPECT_EQ(answered(launch({document(2)})), QString());
        EXPECT_TRUE(AppTest::RunUntil([&] { return instance->done.size() >= 3; }));
        EXPECT_EQ(instance->done, (QStringList{"open 0", "open 1", "open 2"}));
    }
}

// A launch that can no longer take its answer when its message is read (it
// gave up waiting, as a launch does once its wait has run out) has nothing
// opened; the launch after it opens its own.
TEST(Process, ALaunchGoneBeforeItsAnswerHasNothingOpened)
{
    QTemporaryDir documents;
    const auto document = [&documents](int i) { return documents.filePath(QStringLiteral("d%1.eps").arg(i)); };
    for (int i = 0; i < 2; ++i) WriteCode39Document(document(i), i);
    const QString name = UniqueName();
    InstanceAt first(name);
    ASSERT_TRUE(first.Listen());
    auto instance = std::make_shared<RunningInstance>(first);
    Platform::DialogsOverride use(instance);
    QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
    {
        QLocalSocket gone;
        gone.connectToServer(name);
        ASSERT_TRUE(gone.waitForConnected(10000));
        const int descriptor = static_cast<int>(gone.socketDescriptor());
        // Withdrawn before the message is sent: the instance reads it whole and cannot answer.
        ASSERT_EQ(::shutdown(descriptor, SHUT_RD), 0);
        const QByteArray message = Framed({document(0)});
        ASSERT_EQ(::send(descriptor, message.constData(), message.size(), MSG_NOSIGNAL), message.size());
        // Until the instance has ended the connection.
        pollfd ended{descriptor, 0, 0};
        ASSERT_EQ(::poll(&ended, 1, 20000), 1);
        EXPECT_TRUE(ended.revents & POLLHUP);
    }
    EXPECT_TRUE(SendFromAnotherThread(name, {document(1)}));
    EXPECT_TRUE(AppTest::RunUntil([&] { return !instance->done.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(instance->done, QStringList{"open 1"});
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{document(1)});
}

// Later launches, each handing one document over and waiting briefly for
// its answer, from threads of their own: they begin once told and go on, one
// after another on each thread, until stopped or MostAnswered have been
// answered. Each wakes the test's event loop as it ends.
class LaunchStream {
public:
    static constexpr int Threads = 4;
    static constexpr int WaitMs = 100;
    static constexpr int MostAnswered = 50;
    LaunchStream(const QString& name, const QString& document)
    {
        for (int i = 0; i < Threads; ++i) mThreads.emplace_back([this, name, document] { Run(name, document); });
    }
    ~LaunchStream() { Stop(); }
    void Begin()
    {
        mBegun = true;
        mBegun.notify_all();
    }
    void Stop()
    {
        mStopped = true;
        Begin();
        for (std::thread& thread : mThreads) {
            if (thread.joinable()) thread.join();
        }
    }
    // Launches ended: answered, told that nothing was handed over, or neither.
    int Ended() const { return mEnded; }
    // Waits, without the event loop, until count launches have ended.
    void WaitUntilEnded(int count)
    {
        for (int ended = mEnded; ended < count; ended = mEnded) mEnded.wait(ended);
    }
    int Answered() const { return mAnswered; }
    int Told() const { return mTold; }
    int Other() const { return mOther; }

private:
    void Run(const QString& name, const QString& document)
    {
        mBegun.wait(false);
        while (!mStopped && mAnswered < MostAnswered) {
            InstanceAt launch(name);
            if (launch.Send({document}, WaitMs)) {
                ++mAnswered;
            } else if (launch.SendFailure() == QStringLiteral("The running Tessaly did not answer; 0 of the 1 "
                                                              "documents were handed over.")) {
                ++mTold;
            } else {
                ++mOther;
            }
            ++mEnded;
            mEnded.notify_all();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
        }
    }

    std::atomic<bool> mBegun{false};
    std::atomic<bool> mStopped{false};
    std::atomic<int> mAnswered{0};
    std::atomic<int> mTold{0};
    std::atomic<int> mOther{0};
    std::atomic<int> mEnded{0};
    std::vector<std::thread> mThreads;
};

// Every way of quitting holds later launches from its first step: launches
// that begin once the windows are being asked to close (a document's prompt
// runs its own event loop until a few of them have ended) are none of them
// answered; each is told that nothing was handed over, and nothing of them
// is received or opened. The ways: the Quit key in each kind of window that
// lists the command, Ctrl+W on the last window shown, each quit signal, a
// second signal while the first is handled (its quit kept from ending by a
// window), and the session's end. Where the quit is cancelled (the document
// stays open), nothing is answered while it lasts, and launches are answered
// and opened again once it is over.
TEST(Process, EveryWayOfQuittingHoldsLaterLaunchesFromItsFirstStep)
{
    const TestSupport::KeysLetGo keys;
    QTemporaryDir documents;
    const QString document = documents.filePath(QStringLiteral("d0.eps"));
    WriteCode39Document(document, 0);
    enum class Way { Key, LastWindowKey, Signal, SecondSignal, SessionEnd };
    enum class In { Document, Guide, Settings, Reference, About, Progress };
    const struct {
        const char* what;
        Way way;
        In in;
        int signal;
        bool stays;
    } cases[] = {
        {"Ctrl+Q in a document window", Way::Key, In::Document, 0, false},
        {"Ctrl+Q in the guide", Way::Key, In::Guide, 0, false},
        {"Ctrl+Q in Settings", Way::Key, In::Settings, 0, false},
        {"Ctrl+Q in a reference window", Way::Key, In::Reference, 0, false},
        {"Ctrl+Q in About", Way::Key, In::About, 0, false},
        {"Ctrl+Q in a progress window", Way::Key, In::Progress, 0, false},
        {"Ctrl+W on the last window", Way::LastWindowKey, In::Document, 0, false},
        {"SIGTERM", Way::Signal, In::Document, SIGTERM, false},
        {"SIGINT", Way::Signal, In::Document, SIGINT, false},
        {"SIGHUP", Way::Signal, In::Document, SIGHUP, false},
        {"a second SIGTERM while the first is handled", Way::SecondSignal, In::Document, SIGTERM, false},
        {"the session's end", Way::SessionEnd, In::Document, 0, false},
        {"Ctrl+Q, the document staying open", Way::Key, In::Document, 0, true},
        {"Ctrl+W on the last window, which stays open", Way::LastWindowKey, In::Document, 0, true},
        {"SIGTERM, the document staying open", Way::Signal, In::Document, SIGTERM, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppTest::TemporaryProfile profile;
        const QString name = UniqueName();
        InstanceAt first(name);
        ASSERT_TRUE(first.Listen());
        QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
        auto instance = std::make_shared<RunningInstance>(first);
        Platform::DialogsOverride use(instance);
        App& app = instance->app;
        ASSERT_TRUE(instance->Start());
        QuitSignals quitSignals;
        // Queued, as the application connects it.
        QObject::connect(
            &quitSignals, &QuitSignals::QuitRequested, &app, [&app] { app.Event_QuitSignal(); }, Qt::QueuedConnection);

        LaunchStream stream(name, document);
        int answeredDuringTheQuit = -1;
        QPointer<ClosingWindow> window = Platform::DesktopWindow::Create<ClosingWindow>();
        const auto closeWindow = qScopeGuard([&window] {
            if (!window) return;
            window->stays = false;
            window->Close();
            delete window.data();
        });
        window->AddMenuHandler(QStringLiteral("FileClose"), [&window] {
            window->Close();
            return true;
        });
        window->Show();
        QObject context;
        // The prompt's own loop, until a few launches that began during it have
        // ended; once the quit is over where it is cancelled, launches are
        // answered and open again.
        const auto prompt = [&] {
            const int ended = stream.Ended();
            stream.Begin();
            EXPECT_TRUE(AppTest::RunUntil([&] { return stream.Ended() >= ended + LaunchStream::Threads; }));
            answeredDuringTheQuit = stream.Answered();
            if (!c.stays) return;
            QTimer::singleShot(0, &context, [&] {
                EXPECT_TRUE(AppTest::RunUntil([&] { return stream.Answered() > answeredDuringTheQuit; }));
                stream.Stop();
                QCoreApplication::exit(0);
            });
        };
        window->stays = c.stays || c.way == Way::SecondSignal;
        window->asked = [&] {
            if (c.way != Way::SecondSignal) {
                prompt();
                return;
            }
            // The first signal's quit: the window refuses at once, launches
            // waiting, as a second signal comes.
            ::raise(c.signal);
            stream.Begin();
            stream.WaitUntilEnded(LaunchStream::Threads);
            // The second signal's quit: the window closes.
            window->asked = [&] {
                window->stays = false;
                prompt();
            };
        };
        QPointer<Platform::DesktopWindow> front = window.data();
        // A progress window is its owner's to delete, closed or not.
        QPointer<ProgressWindow::ProgressWindow> progress;
        const auto deleteProgress = qScopeGuard([&progress] { delete progress.data(); });
        switch (c.in) {
        case In::Document: break;
        case In::Guide: front = SymbologyGuideWindow::Instance(); break;
        case In::Settings: Platform::RunApplicationMenuHandler(QStringLiteral("EditSettings")); break;
        case In::Reference: Platform::RunApplicationMenuHandler(QStringLiteral("AdvancedEANPrefixes")); break;
        case In::About: Platform::RunApplicationMenuHandler(QStringLiteral("AppleAbout")); break;
        case In::Progress:
            progress = Platform::DesktopWindow::Create<ProgressWindow::ProgressWindow>(10, true, QString());
            progress->Show();
            break;
        }
        if (c.in == In::Settings || c.in == In::Reference || c.in == In::About || c.in == In::Progress) {
            front = Platform::DesktopWindow::Windows().front();
        }
        ASSERT_TRUE(front && front->isVisible());
        if (c.way == Way::LastWindowKey) {
            // Every other window closed first, the document the last one shown.
            for (Platform::DesktopWindow* other : Platform::DesktopWindow::Windows()) {
                if (other != window) other->Close();
            }
            for (Platform::DesktopWindow* other : Platform::DesktopWindow::Windows()) {
                ASSERT_TRUE(other == window || !other->isVisible());
            }
        }
        front->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(front));
        Platform::DesktopMenuBar::ApplicationMenuBar()->Refresh();

        QTimer::singleShot(0, &context, [&] {
            switch (c.way) {
            case Way::Key: QTest::keyClick(front, Qt::Key_Q, Qt::ControlModifier); break;
            case Way::LastWindowKey: QTest::keyClick(front, Qt::Key_W, Qt::ControlModifier); break;
            case Way::Signal:
            case Way::SecondSignal: ::raise(c.signal); break;
            case Way::SessionEnd: EXPECT_TRUE(app.Event_QuitRequested()); break;
            }
        });
        // A generous limit, so that a quit that does not end fails instead of hanging.
        QTimer::singleShot(60000, &context, [] { QCoreApplication::exit(1); });
        EXPECT_EQ(QCoreApplication::exec(), 0);
        stream.Stop();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(answeredDuringTheQuit, 0);
        EXPECT_EQ(stream.Other(), 0);
        if (c.stays) {
            EXPECT_TRUE(window && window->isVisible());
            EXPECT_GE(stream.Told(), LaunchStream::Threads) << "those that waited through the quit";
            EXPECT_TRUE(AppTest::RunUntil([&] { return instance->done.size() >= stream.Answered(); }));
            EXPECT_EQ(received.size(), stream.Answered());
        } else {
            EXPECT_TRUE(Platform::DesktopWindow::Windows().empty());
            EXPECT_EQ(stream.Answered(), 0);
            EXPECT_GE(stream.Told(), LaunchStream::Threads);
            EXPECT_EQ(received.size(), 0);
            EXPECT_EQ(instance->done, QStringList());
        }
        app.Event_Closing();
        for (Platform::DesktopWindow* open : Platform::DesktopWindow::Windows()) {
            if (open != window) open->Close();
        }
    }
}

// A window shown, or null.
Platform::DesktopWindow* Shown(Platform::DesktopWindow* window)
{
    if (window) window->Show();
    return window;
}

// A window shown and kept among those to delete, as its owner would.
Platform::DesktopWindow* Owned(std::vector<QPointer<Platform::DesktopWindow>>& owned, Platform::DesktopWindow* window)
{
    owned.emplace_back(window);
    return Shown(window);
}

// The last window shown, of every kind, closed every way it closes, with a
// later launch of the built application after it: the application quits
// and the launch is told that nothing was handed over, or the window stays
// (Escape where it has no cancel) and the launch is answered and its
// document opened; never an application left running with no window shown,
// never a launch answered and its document dropped. The launch comes once
// the window is asked to close, or is answered just before (its document
// waiting to open as the window closes), where the document then opens
// first. The kinds are the windows the application's commands show, an
// editor of a document, one beside a box of its own, the batch window and a
// progress window.
TEST(Process, EveryKindOfWindowClosedAsTheLastOneShownQuitsAndALaunchAfterItIsOpenedOrTold)
{
    QTemporaryDir documents;
    const QString document = documents.filePath(QStringLiteral("d0.eps"));
    WriteCode39Document(document, 0);
    const QString code128 = documents.filePath(QStringLiteral("code128.eps"));
    {
        QFile file(code128);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n%SETTINGS\n% Symbology: Code 128\n% Value: ABC\n");
    }
    using Platform::DesktopWindow;
    // The windows made here that their owner (an editor) deletes, once closed.
    std::vector<QPointer<DesktopWindow>> owned;
    const auto command = [](const char* name) {
        return [name](App&) -> DesktopWindow* {
            Platform::RunApplicationMenuHandler(QString::fromLatin1(name));
            return DesktopWindow::Windows().empty() ? nullptr : DesktopWindow::Windows().front();
        };
    };
    const auto editor = [code128](App& app) -> DesktopWindow* {
        app.Event_DocumentOpened(code128);
        return DesktopWindow::Windows().empty() ? nullptr : DesktopWindow::Windows().front();
    };
    const struct {
        const char* what;
        std::function<DesktopWindow*(App&)> show;
        bool withBox = false;
    } kinds[] = {
        {"the guide", command("WindowSymbologyGuide")},
        {"About", command("AppleAbout")},
        {"What's New (major)", [](App& app) { return Shown(app.WindowProviders().WhatsNewMajor()); }},
        {"What's New (minor)", [](App& app) { return Shown(app.WindowProviders().WhatsNewMinor()); }},
        {"EAN prefixes", command("AdvancedEANPrefixes")},
        {"ISBN check digit", command("AdvancedISBNCheckDigitCalculator")},
        {"PostScript names", command("AdvancedPostScriptNameList")},
        {"Settings", command("EditSettings")},
        {"an editor", editor},
        {"an editor beside its box", editor, true},
        {"the batch window",
         [&owned](App&) {
             return Owned(owned, DesktopWindow::Create<BarcodeVantrelWindow>(QStringLiteral("EAN-13"), true, false));
         }},
        {"a progress window",
         [&owned](App&) {
             return Owned(owned, DesktopWindow::Create<ProgressWindow::ProgressWindow>(10, true, QString()));
         }},
    };
    enum class Way { CloseEvent, CtrlW, Escape, Quit };
    const struct {
        const char* what;
        Way way;
    } ways[] = {{"its close event", Way::CloseEvent},
                {"Ctrl+W", Way::CtrlW},
                {"Escape", Way::Escape},
                {"File > Quit", Way::Quit}};
    // The launch once the window is asked to close, or answered just before.
    enum class When { Asked, AnsweredBefore };
    struct Tally {
        int cases = 0, ends = 0, answered = 0, opened = 0, told = 0, dropped = 0, noWindow = 0;
        std::set<std::string> closedBy;
    };
    std::vector<std::pair<std::string, Tally>> tallies;
    for (const auto& kind : kinds) {
        Tally& tally = tallies.emplace_back(kind.what, Tally{}).second;
        for (const auto& w : ways) {
            for (const When when : {When::Asked, When::AnsweredBefore}) {
                // A quit asked for opens nothing more (its own tests): the
                // launch answered before it belongs to the closes.
                if (w.way == Way::Quit && when == When::AnsweredBefore) continue;
                SCOPED_TRACE(testing::Message() << kind.what << ", " << w.what << ", the launch "
                                                << (when == When::Asked ? "as it is asked" : "answered just before"));
                AppTest::TemporaryProfile profile;
                Launch launch(profile);
                const Listener listener = ListeningFirst(profile);
                ASSERT_TRUE(listener.listening) << listener.instance->ListenFailure().toStdString();
                SingleInstance& first = *listener.instance;
                QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
                auto instance = std::make_shared<RunningInstance>(first);
                Platform::DialogsOverride use(instance);
                App& app = instance->app;
                ASSERT_TRUE(instance->Start());
                QObject context;
                QPointer<DesktopWindow> last = kind.show(app);
                ASSERT_TRUE(last && last->isVisible());
                QPointer<QMessageBox> box;
                if (kind.withBox) {
                    box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tessaly"),
                                          QStringLiteral("No barcode can be generated."), QMessageBox::Ok, last);
                    box->setWindowModality(Qt::NonModal);
                    box->show();
                }
                for (DesktopWindow* other : DesktopWindow::Windows()) {
                    if (other != last) other->Close();
                }
                for (DesktopWindow* other : DesktopWindow::Windows()) {
                    ASSERT_TRUE(other == last || !other->isVisible()) << other->metaObject()->className();
                }
                last->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(last));
                Platform::DesktopMenuBar::ApplicationMenuBar()->Refresh();

                QProcess later;
                later.setProcessEnvironment(launch.Environment());
                later.setProgram(QString::fromUtf8(TESSALY_EXECUTABLE));
                later.setArguments({document});
                // Whether the window was gone (closed or hidden) once the way had been taken.
                bool gone = false;
                const auto close = [&] {
                    // Keys come from the system to the window, as typed.
                    QWindow* keys = last->windowHandle();
                    switch (w.way) {
                    case Way::CloseEvent: last->close(); break;
                    case Way::CtrlW: QTest::keyClick(keys, Qt::Key_W, Qt::ControlModifier); break;
                    case Way::Escape: QTest::keyClick(keys, Qt::Key_Escape); break;
                    case Way::Quit:
                        Platform::DesktopMenuBar::ApplicationMenuBar()
                            ->Lookup(QStringLiteral("FileQuit"))
                            ->Action()
                            ->trigger();
                        break;
                    }
                    gone = !last || last->IsClosed() || !last->isVisible();
                };
                // The loop ends with the quit (0), or once the launch has
                // ended and its document, where it was answered, has opened
                // (2). Only while it runs: an exit with no loop running would
                // end every later one at once, the next tests' too.
                bool looping = false;
                const auto settled = [&] {
                    if (looping && later.state() == QProcess::NotRunning &&
                        (later.exitCode() != 0 || !instance->done.isEmpty())) {
                        QCoreApplication::exit(2);
                    }
                };
                QObject::connect(&later, &QProcess::finished, &context, settled);
                const auto anyShown = [] {
                    const std::vector<DesktopWindow*> open = DesktopWindow::Windows();
                    return std::any_of(open.begin(), open.end(), [](DesktopWindow* w) { return w->isVisible(); });
                };
                // The window gone and none shown, the application still answered the launch.
                bool answeredWithNoWindow = false;
                QObject::connect(&first, &SingleInstance::DocumentsReceived, &context, [&] {
                    answeredWithNoWindow = when == When::Asked && gone && !anyShown();
                    // Its document waits to open, the opening posted.
                    if (when == When::AnsweredBefore) close();
                    QTimer::singleShot(0, &context, [&] { QTimer::singleShot(0, &context, settled); });
                });
                QTimer::singleShot(0, &context, [&] {
                    if (when == When::Asked) close();
                    later.start();
                });
                // A generous limit, so that a case that never settles fails instead of hanging.
                QTimer::singleShot(60000, &context, [] { QCoreApplication::exit(1); });
                looping = true;
                const int outcome = QCoreApplication::exec();
                looping = false;
                ASSERT_TRUE(later.state() == QProcess::NotRunning || later.waitForFinished(30000));
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();

                const bool ends = outcome == 0 && DesktopWindow::Windows().empty();
                const bool answered = later.exitStatus() == QProcess::NormalExit && later.exitCode() == 0;
                const bool opened = instance->done == QStringList{QStringLiteral("open 0")};
                const QByteArray said = later.readAllStandardError();
                const bool told = later.exitCode() == 1 && said == "tessaly: The running Tessaly did not answer; 0 of "
                                                                   "the 1 documents were handed over.\n";
                const bool noWindow = answeredWithNoWindow || (!ends && !anyShown());
                ++tally.cases;
                tally.ends += ends;
                tally.answered += answered;
                tally.opened += answered && opened;
                tally.told += told;
                tally.dropped += answered && !opened;
                tally.noWindow += noWindow;
                EXPECT_NE(outcome, 1) << "neither quit nor settled";
                EXPECT_FALSE(noWindow) << "running with no window shown";
                EXPECT_TRUE(answered ? opened : told) << said.toStdString();
                EXPECT_EQ(received.size(), answered ? 1 : 0);
                if (ends) {
                    EXPECT_TRUE(!last || last->IsClosed()) << "closed for good";
                }
                // Every kind closes by its close event and by the quit; the
                // quit goes on unless the launch was answered before it.
                if (w.way == Way::CloseEvent || w.way == Way::Quit) {
                    EXPECT_TRUE(gone);
                }
                if (gone) {
                    EXPECT_EQ(ends, when == When::Asked);
                    if (when == When::Asked) tally.closedBy.insert(w.what);
                } else {
                    EXPECT_TRUE(!ends && answered && opened);
                }
                if (box) delete box.data();
                app.Event_Closing();
                // Closed for good, those that hide on close too.
                DesktopWindow::SetApplicationQuitting(true);
                for (DesktopWindow* open : DesktopWindow::Windows()) {
                    if (open != instance->window) open->Close();
                }
                DesktopWindow::SetApplicationQuitting(false);
                for (const QPointer<DesktopWindow>& window : std::exchange(owned, {})) delete window.data();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
    // The event loops wait again, as the next tests' do.
    QEventLoop loop;
    bool ran = false;
    QTimer::singleShot(0, &loop, [&] {
        ran = true;
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(ran) << "an event loop ends at once after the cases";
    std::printf("%-26s %5s %5s %8s %6s %5s %7s %9s  %s\n", "last window shown", "cases", "ends", "answered", "opened",
                "told", "dropped", "no window", "closed by");
    for (const auto& [what, t] : tallies) {
        std::string closedBy;
        for (const std::string& way : t.closedBy) closedBy += (closedBy.empty() ? "" : ", ") + way;
        std::printf("%-26s %5d %5d %8d %6d %5d %7d %9d  %s\n", what.c_str(), t.cases, t.ends, t.answered, t.opened,
                    t.told, t.dropped, t.noWindow, closedBy.c_str());
    }
}

// A quit signal quits the application whichever of its threads it is sent
// to: the thread that answers later launches, or another one (seeded), for
// each quit signal. The application is at its licence, which the quit refuses.
TEST(Process, AQuitSignalSentToAnyOfTheApplicationsThreadsQuitsIt)
{
    std::mt19937 generator(180);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (const bool receiver : {true, false}) {
            SCOPED_TRACE(testing::Message() << strsignal(signal) << (receiver ? " to the instance's receiver" : ""));
            AppTest::TemporaryProfile profile;
            Launch launch(profile);
            auto application = launch.Start();
            const auto end = qScopeGuard([&] {
                if (application->state() != QProcess::NotRunning) {
                    application->kill();
                    application->waitForFinished(10000);
                }
            });
            ASSERT_TRUE(Launch::WaitForSocket(profile));
            {
                // Answered (a message of no documents), so the thread that answers runs.
                QLocalSocket probe;
                const QString runtime = profile.Path() + QStringLiteral("/runtime");
                probe.connectToServer(QDir(runtime).filePath(
                    QDir(runtime).entryList({QStringLiteral("tessaly-*")}, QDir::System).value(0)));
                ASSERT_TRUE(probe.waitForConnected(10000));
                probe.write(Framed({}));
                ASSERT_TRUE(probe.waitForBytesWritten(10000));
                ASSERT_TRUE(probe.waitForReadyRead(10000));
                ASSERT_EQ(probe.readAll(), "1");
            }
            const qint64 pid = application->processId();
            // Its threads. The main one's id is the process's; the others' may
            // be lower, where ids have wrapped past the system's highest.
            std::vector<std::pair<qint64, QByteArray>> threads;
            const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
            for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile name(tasks + u'/' + task + QStringLiteral("/comm"));
                if (name.open(QIODevice::ReadOnly)) threads.emplace_back(task.toLongLong(), name.readAll().trimmed());
            }
            std::sort(threads.begin(), threads.end());
            ASSERT_EQ(std::count_if(threads.begin(), threads.end(), [&](const auto& t) { return t.first == pid; }), 1);
            std::vector<qint64> others;
            qint64 answering = 0;
            for (const auto& [thread, name] : threads) {
                if (name == "Instance socket") {
                    answering = thread;
                } else {
                    others.push_back(thread);
                }
            }
            ASSERT_NE(answering, 0);
            const qint64 to = receiver ? answering : others[generator() % others.size()];
            ASSERT_EQ(::syscall(SYS_tgkill, pid, to, signal), 0);
            if (!application->waitForFinished(20000)) {
                ADD_FAILURE() << "still running 20 s after the signal to thread " << to;
                continue;
            }
            EXPECT_EQ(application->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(application->exitCode(), 0);
        }
    }
}

// The table of launches below runs this program again as each launch.
constexpr char kLaunchLog[] = "TESSALY_INSTANCE_LAUNCH_LOG";
constexpr char kLaunchDocuments[] = "TESSALY_INSTANCE_LAUNCH_DOCUMENTS";
constexpr char kLaunchAt[] = "TESSALY_INSTANCE_LAUNCH_AT";
constexpr char kLaunchQuitAt[] = "TESSALY_INSTANCE_LAUNCH_QUIT_AT";
// The application to run instead at the launch's moment, the documents its arguments.
constexpr char kLaunchApplication[] = "TESSALY_INSTANCE_LAUNCH_APPLICATION";
// Set: the launch is given no file watches, as on a system whose watches are used up.
constexpr char kLaunchWithoutFileWatches[] = "TESSALY_INSTANCE_LAUNCH_WITHOUT_FILE_WATCHES";

qint64 MonotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A line appended to the log in one write, so that the launches' lines never mix.
void AppendLine(const QString& log, const QByteArray& line)
{
    const int descriptor = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(descriptor, 0);
    const QByteArray whole = line + '\n';
    EXPECT_EQ(::write(descriptor, whole.constData(), whole.size()), whole.size());
    ::close(descriptor);
}

// Runs only as a launch of the table below: a start of the application on
// its profile, as its main function starts it, at the moment given. It logs
// what it did: each document handed over, or told that nothing was; or, as
// the instance, when it began, each document it opened (its own and those
// handed to it) and when it quit, at a quit signal (which it raises itself
// at the moment given, if one is).
TEST(SingleInstanceLaunch, AsTheApplicationStarts)
{
    const QString log = qEnvironmentVariable(kLaunchLog);
    if (log.isEmpty()) GTEST_SKIP() << "runs as a launch of the launch table";
    const QStringList documents = qEnvironmentVariable(kLaunchDocuments).split(u',', Qt::SkipEmptyParts);
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
    const qint64 at = qEnvironmentVariable(kLaunchAt).toLongLong();
    const timespec moment{static_cast<time_t>(at / 1000000000), static_cast<long>(at % 1000000000)};
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &moment, nullptr) == EINTR) {
    }
    if (const QByteArray application = qgetenv(kLaunchApplication); !application.isEmpty()) {
        std::vector<QByteArray> arguments{application};
        for (const QString& document : documents) arguments.push_back(QFile::encodeName(document));
        std::vector<char*> argv;
        for (QByteArray& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(application.constData(), argv.data());
        FAIL() << "cannot run " << application.constData();
    }
    BaseFolders::IgnoreRelative();
    if (qEnvironmentVariableIsSet(kLaunchWithoutFileWatches)) Platform::RefuseFileWatches(EMFILE, ENOSPC);
    QuitSignals quitSignals;
    SingleInstance instance(SingleInstance::DefaultName(), SingleInstance::DefaultLockFile(),
                            SingleInstance::Options());
    // Answered once it can open their documents, as the application is.
    instance.Hold();
    if (!instance.Listen()) {
        ASSERT_EQ(instance.ListenFailure(), QString());
        const bool handed = instance.Send(documents);
        for (const QString& document : documents) {
            AppendLine(log, (handed ? "handed " : "told ") + pid + ' ' + document.toUtf8());
        }
        if (!handed) {
            EXPECT_EQ(instance.SendFailure(),
                      QStringLiteral("The running Tessaly did not answer; 0 of the %1 documents were handed over.")
                          .arg(documents.size()));
        }
        return;
    }
    AppendLine(log, "instance " + pid + ' ' + QByteArray::number(MonotonicNs()));
    for (const QString& document : documents) AppendLine(log, "opened " + pid + ' ' + document.toUtf8());
    QObject::connect(&instance, &SingleInstance::DocumentsReceived, [&](const QStringList& paths) {
        for (const QString& path : paths) AppendLine(log, "opened " + pid + ' ' + path.toUtf8());
    });
    instance.Release();
    QEventLoop loop;
    QObject::connect(&quitSignals, &QuitSignals::QuitRequested, &loop, [&] {
        instance.Close();
        loop.quit();
    });
    if (const qint64 quitAt = qEnvironmentVariable(kLaunchQuitAt).toLongLong(); quitAt > 0) {
        QTimer::singleShot(static_cast<int>(std::max<qint64>(0, (quitAt - MonotonicNs()) / 1000000)), Qt::PreciseTimer,
                           [] { ::raise(SIGTERM); });
    }
    loop.exec();
    // The documents whose answer reached their launch before the close.
    QCoreApplication::sendPostedEvents();
    AppendLine(log, "quit " + pid + ' ' + QByteArray::number(MonotonicNs()));
}

// What the launches wrote in a launch log, by kind: each a process and its word.
std::vector<std::pair<qint64, QByteArray>> Logged(const QString& log, const char* kind)
{
    std::vector<std::pair<qint64, QByteArray>> found;
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return found;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3 && fields[0] == kind) found.emplace_back(fields[1].toLongLong(), fields[2]);
    }
    return found;
}

// The processes holding a lock on the file, as the system lists them.
std::set<qint64> LockHolders(const QString& file)
{
    struct stat status {};
    std::set<qint64> holders;
    if (::stat(QFile::encodeName(file).constData(), &status) != 0) return holders;
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly)) return holders;
    // The file's device where the table names it as stat does (small inode
    // numbers of two tmpfs mounts are alike), else its inode alone.
    std::set<qint64> onDevice;
    const QByteArray device = QByteArray::number(major(status.st_dev), 16).rightJustified(2, '0') + ':' +
                              QByteArray::number(minor(status.st_dev), 16).rightJustified(2, '0');
    for (const QByteArray& line : table.readAll().split('\n')) {
        // Id: FLOCK ADVISORY WRITE pid major:minor:inode start end (none blocked: "->").
        const QList<QByteArray> fields = line.simplified().split(' ');
        const QList<QByteArray> place = fields.value(5).split(':');
        if (fields.size() >= 6 && fields[1] == "FLOCK" && place.size() == 3 &&
            place[2].toULongLong() == static_cast<quint64>(status.st_ino)) {
            holders.insert(fields[4].toLongLong());
            if (place[0] + ':' + place[1] == device) onDevice.insert(fields[4].toLongLong());
        }
    }
    return onDevice.empty() ? holders : onDevice;
}

// The processes holding a lock on the file, read again until the process
// given is among them or the time given has passed: one read of the table
// may miss a lock held throughout while other processes take and drop theirs.
std::set<qint64> LockHoldersWith(const QString& file, qint64 pid, int limitMs = 5000)
{
    const QDeadlineTimer deadline(limitMs);
    for (;;) {
        std::set<qint64> holders = LockHolders(file);
        if (holders.count(pid) == 1 || deadline.hasExpired()) return holders;
        std::this_thread::yield();
    }
}

// Where no socket can be made at all (no runtime folder, and a temporary
// folder the user cannot write), the start goes on as the instance, holding
// its lock, says on its standard error that it runs without the socket, and
// quits with 0.
TEST(Process, WhereNoSocketCanBeMadeTheStartGoesOnAndSaysSo)
{
    // Root writes whatever the mode: run as another user, with the
    // application's copy and its resources beside it.
    if (TestSupport::RunAsUnprivilegedChildWithTheBuild({QString::fromUtf8(TESSALY_EXECUTABLE)})) return;
    AppTest::TemporaryProfile profile;
    AppTest::StoreAgreedProfile();
    const QString temporary = profile.Path() + QStringLiteral("/tmp");
    ASSERT_EQ(::mkdir(QFile::encodeName(temporary).constData(), 0500), 0);
    const auto writable = qScopeGuard([&temporary] { ::chmod(QFile::encodeName(temporary).constData(), 0700); });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.ConfigHome());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), profile.DataHome());
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(TestSupport::UnprivilegedCopy(QString::fromUtf8(TESSALY_EXECUTABLE)), {});
    ASSERT_TRUE(first.waitForStarted(5000));
    const QString socket = QDir(temporary).filePath(QFileInfo(SingleInstance::DefaultName()).fileName());
    const QString said =
        QStringLiteral("tessaly: Tessaly cannot make its instance socket %1: %2. It makes it in the runtime folder "
                       "(XDG_RUNTIME_DIR), which is not set, else in the temporary folder (TMPDIR), %3, which it "
                       "cannot write. Tessaly runs without it until it can make it.\n")
            .arg(Platform::NameInMessage(socket), QString::fromLocal8Bit(std::strerror(EACCES)),
                 Platform::NameInMessage(temporary));
    QString errors;
    EXPECT_TRUE(AppTest::RunUntil([&] {
        errors += QString::fromUtf8(first.readAllStandardError());
        return errors.contains(said) || first.state() == QProcess::NotRunning;
    })) << errors.toStdString();
    ASSERT_EQ(first.state(), QProcess::Running) << "exit " << first.exitCode() << ": " << errors.toStdString();
    EXPECT_TRUE(errors.contains(said)) << errors.toStdString();
    EXPECT_EQ(LockHoldersWith(SingleInstance::DefaultLockFile(), first.processId()).count(first.processId()), 1u);
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

// A holder whose new lock file another has taken first tries it again only
// while the system says it is held, ever more seldom, and takes it once let
// go; where locking it fails for good (a file system without locks), it tries
// once. The tries are counted over the life of a connection that sends
// nothing, which the instance's thread ends at its deadline: a try each
// 20 ms would be some thirty.
TEST(SingleInstance, AHolderTriesItsNewLockFileAgainOnlyWhileItIsHeldAndEverMoreSeldom)
{
    constexpr int deadline = 600;
    const struct {
        const char* what;
        int error; // failing each try; none: the file held by another
    } cases[] = {
        {"no locks on the file system", ENOLCK},
        {"locks refused by the file system", EINVAL},
        {"held by another", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Outlives the instance's thread, which may look at it.
        WatchedLock watched;
        watched.error = c.error;
        const auto unwatch = qScopeGuard([] { LockWatched().store(nullptr); });
        const QString name = UniqueName();
        const QString lock = name + QStringLiteral(".lock");
        InstanceAt first(name, Periods(deadline));
        ASSERT_TRUE(first.Listen());
        const QByteArray fresh = QFile::encodeName(lock + QStringLiteral(".new"));
        int held = ::open(fresh.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(held, 0);
        const auto letGo = qScopeGuard([&held] {
            if (held >= 0) ::close(held);
        });
        if (c.error == 0) {
            ASSERT_EQ(::flock(held, LOCK_EX), 0);
        }
        struct stat status {};
        ASSERT_EQ(::fstat(held, &status), 0);
        watched.device = status.st_dev;
        watched.node = status.st_ino;
        LockWatched().store(&watched);
        ASSERT_EQ(::rename(fresh.constData(), QFile::encodeName(lock).constData()), 0);
        ASSERT_TRUE(AppTest::RunUntil([&] { return watched.tries > 0; })) << "the new lock file not tried";
        QLocalSocket idle;
        idle.connectToServer(name);
        ASSERT_TRUE(idle.waitForConnected(30000));
        ASSERT_TRUE(idle.waitForDisconnected(30 * deadline));
        const int tries = watched.tries;
        if (c.error != 0) {
            EXPECT_EQ(tries, 1);
            EXPECT_TRUE(LockHolders(lock).empty());
            continue;
        }
        EXPECT_GE(tries, 2);
        EXPECT_LE(tries, 10);
        ::close(std::exchange(held, -1));
        EXPECT_TRUE(AppTest::RunUntil([&] { return LockHolders(lock).count(::getpid()) == 1; }))
            << "not taken once let go";
    }
}

// Launches of the application on one profile started together, all at once
// or staggered by 0-10 ms, 2-20 of them: while the first of them starts
// (nothing running), beside the stale socket of an instance killed with
// SIGKILL, and while the running instance quits at a quit signal; pinned to
// one processor or not; in the profile's runtime folder, another one, none
// (the temporary folder then), or each its own of these; in a third of the
// cases, some of them the built application. Generated from a seed. One
// instance is left, holding the lock and listening (as the system lists
// them), the one every later launch hands its documents to (a last launch
// after them all shows it), and no two were ever instances at once; every
// document was opened once (the application's own are known only to have
// been taken), or its launch told that nothing was handed over and it was not
// opened. No socket is left once the instance
// has quit. The regular run takes 12 cases; TESSALY_INSTANCE_LAUNCH_CASES
// sets another count, and TESSALY_INSTANCE_LAUNCH_SEED another seed.
TEST(Process, LaunchesOfOneProfileStartedTogetherLeaveOneInstance)
{
    // As many as 21 launches running at once, each a process watched through
    // its pipes and its own descriptor.
    const DescriptorRoom room([](qint64) { return 21 * 4; });
    if (!room.Enough()) GTEST_SKIP() << room.Why();
    const int cases = qEnvironmentVariableIsSet("TESSALY_INSTANCE_LAUNCH_CASES")
                          ? qEnvironmentVariableIntValue("TESSALY_INSTANCE_LAUNCH_CASES")
                          : 12;
    const bool report = qEnvironmentVariableIsSet("TESSALY_INSTANCE_LAUNCH_CASES");
    const unsigned seed = qEnvironmentVariableIsSet("TESSALY_INSTANCE_LAUNCH_SEED")
                              ? static_cast<unsigned>(qEnvironmentVariableIntValue("TESSALY_INSTANCE_LAUNCH_SEED"))
                              : 39u;
    std::mt19937 generator(seed);
    std::mt19937 applications(seed + 1);
    cpu_set_t allowed;
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) processors.push_back(cpu);
    }
    enum class Moment { FirstStarting, BesideAStaleSocket, WhileTheFirstQuits };
    enum class Runtime { Profiles, Another, None, EachItsOwn };
    const char* const moments[] = {"while the first starts", "beside a stale socket", "while the first quits"};
    const char* const runtimes[] = {"the profile's runtime folder", "another runtime folder", "no runtime folder",
                                    "each its own runtime folder"};
    for (int c = 0; c < cases; ++c) {
        const auto moment = static_cast<Moment>(c % 3);
        const auto runtime = static_cast<Runtime>(generator() % 4);
        const int n = 2 + static_cast<int>(generator() % 19);
        // Half of them at once.
        const int staggerMs = generator() % 2 == 0 ? 0 : 1 + static_cast<int>(generator() % 10);
        const int processor = generator() % 2 == 0 ? -1 : processors[generator() % processors.size()];
        const bool withTheApplication = applications() % 3 == 0;
        const std::string what =
            (testing::Message() << "case " << c << ": " << n << " launches staggered by " << staggerMs << " ms "
                                << moments[c % 3] << ", " << runtimes[static_cast<int>(runtime)]
                                << (processor >= 0 ? ", pinned" : "")
                                << (withTheApplication ? ", the application among them" : ""))
                .GetString();
        SCOPED_TRACE(what);
        AppTest::TemporaryProfile profile;
        const QString folders[] = {profile.Path() + QStringLiteral("/runtime"),
                                   profile.Path() + QStringLiteral("/runtime2")};
        for (const QString& folder : folders) {
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QString temporary = profile.Path() + QStringLiteral("/tmp");
        ASSERT_TRUE(QDir().mkpath(temporary));
        const QString log = profile.Path() + QStringLiteral("/log");
        ASSERT_TRUE(QFile(log).open(QIODevice::WriteOnly));
        QFileSystemWatcher watcher({log});

        // A launch of documents at a moment, in a runtime folder (none: -1).
        std::vector<std::unique_ptr<QProcess>> launches;
        std::map<qint64, QStringList> documentsOf;
        std::set<const QProcess*> theApplication;
        std::map<const QProcess*, qint64> pidOf;
        const auto start = [&](const QStringList& documents, qint64 at, int folder, qint64 quitAt = 0,
                               bool application = false) {
            QProcessEnvironment environment = TestSupport::ChildTestEnvironment();
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.ConfigHome());
            environment.insert(QStringLiteral("XDG_DATA_HOME"), profile.DataHome());
            environment.insert(QStringLiteral("TMPDIR"), temporary);
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            if (folder >= 0) environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folders[folder]);
            environment.insert(QString::fromLatin1(kLaunchLog), log);
            environment.insert(QString::fromLatin1(kLaunchDocuments), documents.join(u','));
            environment.insert(QString::fromLatin1(kLaunchAt), QString::number(at));
            if (quitAt > 0) environment.insert(QString::fromLatin1(kLaunchQuitAt), QString::number(quitAt));
            if (application) {
                environment.insert(QString::fromLatin1(kLaunchApplication), QString::fromUtf8(TESSALY_EXECUTABLE));
            }
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(environment);
            process->setProcessChannelMode(QProcess::MergedChannels);
            if (processor >= 0) {
                process->setChildProcessModifier([processor] {
                    cpu_set_t one;
                    CPU_ZERO(&one);
                    CPU_SET(processor, &one);
                    ::sched_setaffinity(0, sizeof one, &one);
                });
            }
            process->start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--gtest_filter=SingleInstanceLaunch.AsTheApplicationStarts")});
            EXPECT_TRUE(process->waitForStarted(20000));
            documentsOf[process->processId()] = documents;
            if (application) theApplication.insert(process.get());
            pidOf[process.get()] = process->processId();
            launches.push_back(std::move(process));
            return launches.back().get();
        };
        const auto folderOf = [&](int i) {
            switch (runtime) {
            case Runtime::Profiles: return 0;
            case Runtime::Another: return 1;
            case Runtime::None: return -1;
            case Runtime::EachItsOwn: return (i % 3) - 1;
            }
            return 0;
        };
        const auto logged = [&log](const char* kind) { return Logged(log, kind); };
        const auto isInstance = [&](qint64 pid) {
            for (const auto& [instance, at] : logged("instance")) {
                if (instance == pid) return true;
            }
            return false;
        };
        const QString lock = SingleInstance::DefaultLockFile();
        // Every launch has ended, or become the instance: said so, or (the
        // application) holding the lock once it has named its socket.
        const auto settled = [&] {
            const std::set<qint64> holders = LockHolders(lock);
            QFile named(lock);
            const bool listening = named.open(QIODevice::ReadOnly) && named.readAll().endsWith('\n');
            return std::all_of(launches.begin(), launches.end(), [&](const std::unique_ptr<QProcess>& launch) {
                return launch->state() == QProcess::NotRunning || isInstance(launch->processId()) ||
                       (theApplication.count(launch.get()) && listening && holders.count(launch->processId()));
            });
        };

        // The launches' first moment, once each has started (and the first
        // instance, where the case has one before them, listens).
        const qint64 base =
            MonotonicNs() + ((moment == Moment::FirstStarting ? 100 : 400) + 25 * static_cast<qint64>(n)) * 1000000;
        qint64 killed = 0;
        const QProcess* killedLaunch = nullptr;
        QProcess* firstInstance = nullptr;
        if (moment != Moment::FirstStarting) {
            const qint64 quitAt = moment == Moment::WhileTheFirstQuits
                                      ? base + static_cast<qint64>(generator() % (n * staggerMs + 5)) * 1000000
                                      : 0;
            firstInstance = start({QStringLiteral("/first")}, 0, folderOf(0), quitAt);
            QProcess* first = firstInstance;
            ASSERT_TRUE(AppTest::RunUntil([&] { return isInstance(first->processId()); }, 60000));
            if (moment == Moment::BesideAStaleSocket) {
                killed = first->processId();
                killedLaunch = first;
                first->kill();
                ASSERT_TRUE(first->waitForFinished(20000));
                ASSERT_EQ(ListeningSocketsUnder(profile.Path()), 0);
                QStringList sockets;
                for (const QString& folder : {folders[0], folders[1], temporary}) {
                    sockets += QDir(folder).entryList(QDir::System);
                }
                ASSERT_EQ(sockets.size(), 1) << "the stale socket";
            }
        }
        for (int i = 0; i < n; ++i) {
            start({QStringLiteral("/d%1-%2a").arg(c).arg(i), QStringLiteral("/d%1-%2b").arg(c).arg(i)},
                  base + static_cast<qint64>(i) * staggerMs * 1000000, folderOf(i + 1), 0,
                  withTheApplication && applications() % 2 == 0);
        }
        // The system's table polled as its locks change, which signal nothing.
        const auto untilSettled = [&settled] {
            QTimer tick;
            tick.start(5);
            return AppTest::RunUntil(settled, 120000);
        };
        EXPECT_TRUE(untilSettled());
        if (moment == Moment::WhileTheFirstQuits) {
            EXPECT_TRUE(AppTest::RunUntil([&] { return firstInstance->state() == QProcess::NotRunning; }, 60000));
        }
        // A last launch, once the others have settled, finds the one instance left.
        start({QStringLiteral("/last%1").arg(c)}, 0, folderOf(n + 1));
        EXPECT_TRUE(untilSettled());
        // An instance writes that it opened a document a turn of its event
        // loop after it answered the launch: each document is waited for, as
        // the log changes, until it is opened or its launch told (or taken by
        // the application left as the instance).
        const auto accountedFor = [&] {
            std::set<QByteArray> toldNow;
            std::set<QByteArray> handedNow;
            std::set<QByteArray> openedNow;
            for (const auto& [pid, document] : logged("told")) toldNow.insert(document);
            for (const auto& [pid, document] : logged("handed")) handedNow.insert(document);
            for (const auto& [pid, document] : logged("opened")) {
                if (pid != killed) openedNow.insert(document);
            }
            qint64 applicationRunning = 0;
            for (const std::unique_ptr<QProcess>& launch : launches) {
                if (!theApplication.count(launch.get())) continue;
                if (launch->state() != QProcess::NotRunning) {
                    applicationRunning = pidOf[launch.get()];
                    continue;
                }
                for (const QString& document : documentsOf[pidOf[launch.get()]]) {
                    (launch->exitCode() == 1 ? toldNow : handedNow).insert(document.toUtf8());
                }
            }
            for (const auto& [pid, documents] : documentsOf) {
                if (pid == killed) continue;
                for (const QString& document : documents) {
                    const QByteArray name = document.toUtf8();
                    if (!openedNow.count(name) && !toldNow.count(name) &&
                        !(applicationRunning && (pid == applicationRunning || handedNow.count(name)))) {
                        return false;
                    }
                }
            }
            return true;
        };
        EXPECT_TRUE(AppTest::RunUntil(accountedFor, 20000)) << "a document neither opened nor told in the log";

        std::vector<qint64> running;
        for (const std::unique_ptr<QProcess>& launch : launches) {
            if (launch->state() != QProcess::NotRunning) running.push_back(launch->processId());
        }
        const int listening = ListeningSocketsUnder(profile.Path());
        const std::set<qint64> holders =
            running.size() == 1 ? LockHoldersWith(lock, running.front()) : LockHolders(lock);
        EXPECT_EQ(running.size(), 1u);
        EXPECT_EQ(listening, 1);
        EXPECT_EQ(holders.size(), 1u);
        EXPECT_TRUE(!running.empty() && holders.count(running.front()));
        // The application's launches that ended: handed over (0), or told (1, in words).
        std::set<QByteArray> told;
        std::set<QByteArray> handed;
        for (const auto& [pid, document] : logged("told")) told.insert(document);
        for (const auto& [pid, document] : logged("handed")) handed.insert(document);
        qint64 applicationLeft = 0;
        for (const std::unique_ptr<QProcess>& launch : launches) {
            if (!theApplication.count(launch.get())) continue;
            const QStringList& documents = documentsOf[pidOf[launch.get()]];
            if (launch->state() != QProcess::NotRunning) {
                applicationLeft = pidOf[launch.get()];
                continue;
            }
            const QByteArray output = launch->readAll();
            const bool wasTold =
                launch->exitCode() == 1 &&
                output.contains(QStringLiteral("tessaly: The running Tessaly did not answer; 0 of the %1 documents "
                                               "were handed over.")
                                    .arg(documents.size())
                                    .toUtf8());
            EXPECT_TRUE(launch->exitStatus() == QProcess::NormalExit && (launch->exitCode() == 0 || wasTold))
                << output.toStdString();
            for (const QString& document : documents) (wasTold ? told : handed).insert(document.toUtf8());
        }
        // No two instances at once: each began after the one before it quit.
        std::vector<std::pair<qint64, qint64>> spans; // from its beginning to its quit
        const auto quits = logged("quit");
        for (const auto& [pid, began] : logged("instance")) {
            if (pid == killed) continue;
            qint64 quit = std::numeric_limits<qint64>::max();
            for (const auto& [quitting, when] : quits) {
                if (quitting == pid) quit = when.toLongLong();
            }
            spans.emplace_back(began.toLongLong(), quit);
        }
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 1; i < spans.size(); ++i) {
            EXPECT_GT(spans[i].first, spans[i - 1].second) << "instance " << i << " began before the one before quit";
        }
        // Every document opened once, or its launch told and it not opened.
        std::map<QByteArray, int> opened;
        for (const auto& [pid, document] : logged("opened")) {
            if (pid != killed) ++opened[document];
        }
        int openedOnce = 0;
        for (const auto& [pid, documents] : documentsOf) {
            if (pid == killed) continue;
            for (const QString& document : documents) {
                const QByteArray name = document.toUtf8();
                const int times = opened.count(name) ? opened[name] : 0;
                // The application left as the instance took its own, and
                // perhaps those handed to it.
                const bool taken = times == 0 && !told.count(name) &&
                                   (pid == applicationLeft || (applicationLeft && handed.count(name)));
                EXPECT_TRUE((times == 1 && !told.count(name)) || (times == 0 && told.count(name)) || taken)
                    << name.toStdString() << " opened " << times << " times, " << (told.count(name) ? "" : "not ")
                    << "told";
                openedOnce += times == 1 || taken;
            }
        }
        if (report) {
            std::printf("%s: %zu instances left, %d documents opened once, %zu told\n", what.c_str(), running.size(),
                        openedOnce, told.size());
        }
        // The instances quit, and take their sockets with them.
        for (const std::unique_ptr<QProcess>& launch : launches) {
            if (launch->state() != QProcess::NotRunning) launch->terminate();
        }
        for (const std::unique_ptr<QProcess>& launch : launches) {
            if (launch->state() != QProcess::NotRunning && !launch->waitForFinished(20000)) {
                ADD_FAILURE() << "an instance did not quit";
                launch->kill();
                launch->waitForFinished(20000);
            }
            if (launch.get() == killedLaunch || (theApplication.count(launch.get()) && launch->exitCode() == 1))
                continue;
            EXPECT_EQ(launch->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(launch->exitCode(), 0) << launch->readAll().toStdString();
        }
        QStringList left;
        for (const QString& folder : {folders[0], folders[1], temporary}) left += QDir(folder).entryList(QDir::System);
        EXPECT_EQ(left, QStringList());
    }
}

enum class Edge {
    ReadOnlyWithLock,
    ReadOnlyWithoutLock,
    Full,
    Mode0400,
    LockRemoved,
    LockReplaced,
    SocketRemoved,
    RelativeConfigHome,
    DescriptorsFewest,
    DescriptorsFewestAndFour,
    FolderRemoved,
    LockTakenFirst,
    LockRemovedWhileStopped,
    RuntimeFolderRemoved,
    NoFileWatches,
    OthersListenerAtTheName,
    ReadOnlyThroughALink
};
constexpr int kEdges = static_cast<int>(Edge::ReadOnlyThroughALink) + 1;

const char* const kEdgeNames[kEdges] = {"settings folder read-only, with its lock file",
                                        "settings folder read-only, no lock file",
                                        "settings file system full",
                                        "lock file of mode 0400",
                                        "lock file removed while running",
                                        "lock file replaced while running",
                                        "socket removed while running",
                                        "relative XDG_CONFIG_HOME",
                                        "descriptor limit at the fewest the application takes",
                                        "descriptor limit four above the fewest",
                                        "settings folder removed, then its new lock file, while running",
                                        "lock file replaced by one a launch locked first, while running",
                                        "lock file removed and made again by a launch while the instance is stopped",
                                        "runtime folder removed as rm -rf does and made again while running",
                                        "no file watches to be had, socket removed while running",
                                        "another user's listener at the name, read-only settings folder",
                                        "settings folder read-only, later launches through a link to it"};
const char* const kEdgeIds[kEdges] = {"ReadOnlyWithLock",
                                      "ReadOnlyWithoutLock",
                                      "Full",
                                      "Mode0400",
                                      "LockRemoved",
                                      "LockReplaced",
                                      "SocketRemoved",
                                      "RelativeConfigHome",
                                      "DescriptorsFewest",
                                      "DescriptorsFewestAndFour",
                                      "FolderRemoved",
                                      "LockTakenFirst",
                                      "LockRemovedWhileStopped",
                                      "RuntimeFolderRemoved",
                                      "NoFileWatches",
                                      "OthersListenerAtTheName",
                                      "ReadOnlyThroughALink"};

class TheLocksEdge : public testing::TestWithParam<int> {};

// The edges of the lock, each case a profile whose first instance runs and a
// seeded number of launches after it (in the profile's runtime folder,
// another one, or none): the settings folder read-only (with its lock file,
// and without one, and with later launches naming it through a link), its
// file system full, a lock file of this user's at mode 0400 (run as another
// user under root), the lock file removed or replaced while the instance
// runs, replaced by one a launch took first (the instance stopped as the next
// launch takes it once let go), or removed while the instance is stopped and
// made by the next launch, its socket removed (and so where the system gives
// no file watches), its runtime folder removed as rm -rf does and made again
// once the instance let its socket go, another user's listener at the instance's
// name in the temporary folder, a relative XDG_CONFIG_HOME (launches from two
// folders each holding its "cfg"), and a descriptor limit of 16 and 20 (the
// built application as every launch). As the system lists them, one instance
// runs, holding the lock where one can be had and listening; every document
// was opened once or its launch told that nothing was handed over, the last
// launch's opened where a lock is held that names no socket, and the
// application's own launches end as handed over or told.
TEST_P(TheLocksEdge, LeavesOneInstanceAndEveryDocumentOpenedOnceOrTold)
{
    const int e = GetParam();
    const auto edge = static_cast<Edge>(e);
    const char* const* const names = kEdgeNames;
    const bool root = ::geteuid() == 0;
    const bool report = qEnvironmentVariableIsSet("TESSALY_INSTANCE_EDGES_REPORT");
    std::mt19937 generator(40 + e);
    // The system's table polled as its locks change, which signal nothing.
    const auto until = [](const std::function<bool()>& done, int limitMs) {
        QTimer tick;
        tick.start(5);
        return AppTest::RunUntil(done, limitMs);
    };
    const int n = 2 + static_cast<int>(generator() % 5);
    SCOPED_TRACE(testing::Message() << names[e] << ", " << n << " launches");
    // Root writes whatever the mode: the edge is run as another user, its
    // launches this program's copy.
    if (edge == Edge::Mode0400 &&
        TestSupport::RunAsUnprivilegedChildWithTheBuild({QCoreApplication::applicationFilePath()}))
        return;
    if (edge == Edge::Full && !root) GTEST_SKIP() << names[e] << ": a full file system is mounted by root alone";
    if (edge == Edge::OthersListenerAtTheName && !root) {
        GTEST_SKIP() << names[e] << ": a socket of another user's is made by root";
    }
    // The shared pool's threads an earlier test left idle (each holding a
    // wakeup descriptor) let go, as in a process of the test's own: its
    // launches count this program's descriptors at the application's minimum.
    QThreadPool::globalInstance()->waitForDone();
    QElapsedTimer clock;
    clock.start();
    AppTest::TemporaryProfile profile;
    const QString home = profile.Path() + QStringLiteral("/home");
    const QString configHome =
        edge == Edge::RelativeConfigHome ? home + QStringLiteral("/.config") : profile.ConfigHome();
    const QString settings = configHome + QStringLiteral("/Tessaly");
    const QString lock = settings + QStringLiteral("/Instance.lock");
    const QString folders[] = {profile.Path() + QStringLiteral("/runtime"),
                               profile.Path() + QStringLiteral("/runtime2")};
    for (const QString& folder : folders) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString temporary = profile.Path() + QStringLiteral("/tmp");
    const QString starts[] = {profile.Path() + QStringLiteral("/a"), profile.Path() + QStringLiteral("/b")};
    for (const QString& folder : {home, temporary, starts[0], starts[1]}) ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(configHome));
    // The settings folder's file system: read-only or full, where root mounts one.
    bool mounted = false;
    const auto unmount = qScopeGuard([&] {
        if (mounted) ::umount2(QFile::encodeName(configHome).constData(), MNT_DETACH);
    });
    const bool readOnly = edge == Edge::ReadOnlyWithLock || edge == Edge::ReadOnlyWithoutLock ||
                          edge == Edge::OthersListenerAtTheName || edge == Edge::ReadOnlyThroughALink;
    if (root && (readOnly || edge == Edge::Full)) {
        if (::mount("tmpfs", QFile::encodeName(configHome).constData(), "tmpfs", 0,
                    edge == Edge::Full ? "size=64k,mode=0700" : "mode=0700") != 0) {
            // A container's root may lack the right to mount.
            ASSERT_TRUE(errno == EPERM || errno == EACCES) << std::strerror(errno);
            GTEST_SKIP() << names[e] << ": mount: " << std::strerror(errno);
        }
        mounted = true;
    }
    ASSERT_TRUE(QDir().mkpath(settings));
    if (edge == Edge::ReadOnlyWithLock || edge == Edge::Mode0400 || edge == Edge::OthersListenerAtTheName ||
        edge == Edge::ReadOnlyThroughALink) {
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::ReadUser));
    }
    if (readOnly) {
        if (root) {
            ASSERT_EQ(
                ::mount(nullptr, QFile::encodeName(configHome).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
                0)
                << std::strerror(errno);
        } else {
            QFile::setPermissions(settings, QFile::ReadOwner | QFile::ExeOwner);
        }
    }
    if (edge == Edge::Full) {
        QFile filler(configHome + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    const auto restore =
        qScopeGuard([&] { QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    const QString log = profile.Path() + QStringLiteral("/log");
    ASSERT_TRUE(QFile(log).open(QIODevice::WriteOnly));
    // Another user's listener at the instance's name in the temporary folder,
    // where every launch of the case lies, without a runtime folder.
    const bool others = edge == Edge::OthersListenerAtTheName;
    std::optional<ListeningSocket> othersListener;
    if (others) {
        const QString atTheName = QDir(temporary).filePath(QFileInfo(SingleInstance::DefaultName()).fileName());
        othersListener.emplace(atTheName);
        ASSERT_EQ(::lchown(QFile::encodeName(atTheName).constData(), 65534, 65534), 0);
    }
    // The settings folder named through a link by every launch after the first.
    const QString link = profile.Path() + QStringLiteral("/linked");
    if (edge == Edge::ReadOnlyThroughALink) {
        ASSERT_TRUE(QFile::link(configHome, link));
    }
    const bool application = edge == Edge::DescriptorsFewest || edge == Edge::DescriptorsFewestAndFour;
    const bool unnamed = readOnly || edge == Edge::Full || edge == Edge::Mode0400;
    const int descriptors = static_cast<int>(Platform::kApplicationDescriptors) +
                            (edge == Edge::DescriptorsFewest ? 0 : 4) + TestSupport::SanitizerDescriptors();

    std::vector<std::unique_ptr<QProcess>> launches;
    std::map<const QProcess*, QStringList> documentsOf;
    std::map<const QProcess*, qint64> pidOf;
    // A launch of documents in a runtime folder (none: -1), from a folder.
    const auto start = [&](const QStringList& documents, int folder, int from) {
        QProcessEnvironment environment = TestSupport::ChildTestEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), edge == Edge::RelativeConfigHome ? QStringLiteral("cfg")
                                                              : edge == Edge::ReadOnlyThroughALink && !launches.empty()
                                                                  ? link
                                                                  : configHome);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), profile.DataHome());
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        if (folder >= 0 && !others) environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folders[folder]);
        if (edge == Edge::NoFileWatches) {
            environment.insert(QString::fromLatin1(kLaunchWithoutFileWatches), QStringLiteral("1"));
        }
        environment.insert(QString::fromLatin1(kLaunchLog), log);
        environment.insert(QString::fromLatin1(kLaunchDocuments), documents.join(u','));
        environment.insert(QString::fromLatin1(kLaunchAt), QStringLiteral("0"));
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setWorkingDirectory(starts[from]);
        if (application) {
            process->setChildProcessModifier([descriptors] {
                const rlimit limit{static_cast<rlim_t>(descriptors), static_cast<rlim_t>(descriptors)};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            });
            process->start(QString::fromUtf8(TESSALY_EXECUTABLE), documents);
        } else {
            process->start(TestSupport::UnprivilegedCopy(QCoreApplication::applicationFilePath()),
                           {QStringLiteral("--gtest_filter=SingleInstanceLaunch.AsTheApplicationStarts")});
        }
        EXPECT_TRUE(process->waitForStarted(20000));
        documentsOf[process.get()] = documents;
        pidOf[process.get()] = process->processId();
        launches.push_back(std::move(process));
        return launches.back().get();
    };
    const auto logged = [&log](const char* kind) { return Logged(log, kind); };
    const auto isInstance = [&](const QProcess* launch) {
        if (application) {
            return launch->state() != QProcess::NotRunning && LockHolders(lock).count(pidOf[launch]) == 1 &&
                   ListeningSocketsUnder(profile.Path()) > 0;
        }
        for (const auto& [instance, at] : logged("instance")) {
            if (instance == pidOf[launch]) return true;
        }
        return false;
    };
    const auto settled = [&] {
        return std::all_of(launches.begin(), launches.end(), [&](const std::unique_ptr<QProcess>& launch) {
            return launch->state() == QProcess::NotRunning || isInstance(launch.get());
        });
    };
    const auto listening = [&] { return ListeningSocketsUnder(profile.Path()); };

    QProcess* first = start({QStringLiteral("/first")}, 0, 0);
    const bool started =
        until([&] { return isInstance(first) || first->state() == QProcess::NotRunning; }, 60000) && isInstance(first);
    if (started && application) {
        EXPECT_TRUE(until([&] { return listening() == 1; }, 20000));
    }
    // What is taken from the running instance, and its being taken again.
    if (started && (edge == Edge::LockRemoved || edge == Edge::LockReplaced)) {
        if (edge == Edge::LockRemoved) {
            ASSERT_TRUE(QFile::remove(lock));
        } else {
            QFile other(lock + QStringLiteral(".new"));
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            other.close();
            ASSERT_EQ(::rename(QFile::encodeName(other.fileName()).constData(), QFile::encodeName(lock).constData()),
                      0);
        }
        EXPECT_TRUE(until([&] { return LockHolders(lock).count(pidOf[first]) == 1; }, 5000))
            << "the lock file not taken again";
    }
    // The folder made again is watched: the lock file removed from it is
    // taken again too.
    if (started && edge == Edge::FolderRemoved) {
        // Gone in one step, then removed: the instance may make its lock
        // file again in the folder while a removal file by file goes on.
        const QString gone = configHome + QStringLiteral("/gone");
        ASSERT_EQ(::rename(QFile::encodeName(settings).constData(), QFile::encodeName(gone).constData()), 0);
        ASSERT_TRUE(QDir(gone).removeRecursively());
        EXPECT_TRUE(until([&] { return LockHolders(lock).count(pidOf[first]) == 1; }, 5000))
            << "the lock file not taken again in a folder made again";
        ASSERT_TRUE(QFile::remove(lock));
        EXPECT_TRUE(until([&] { return LockHolders(lock).count(pidOf[first]) == 1; }, 5000))
            << "the lock file not taken again once its folder was made again";
    }
    // A launch that took the new lock file before the instance could.
    // Taken first: the file made and locked, then put in its place; once
    // the instance has tried it, the instance is stopped and the file let
    // go, so that the next launch takes it first. Removed while stopped:
    // the next launch makes the new one before the instance has seen the
    // old one go. The instance goes on as that launch opens the file.
    if (started && (edge == Edge::LockTakenFirst || edge == Edge::LockRemovedWhileStopped)) {
        const bool takenFirst = edge == Edge::LockTakenFirst;
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(watch, 0);
        const auto unwatch = qScopeGuard([watch] { ::close(watch); });
        // The next of the events asked for, the others let go; false where none comes.
        const auto seen = [watch](std::uint32_t wanted) {
            alignas(inotify_event) char events[4096];
            for (;;) {
                pollfd changed{watch, POLLIN, 0};
                if (::poll(&changed, 1, 60000) != 1) return false;
                for (ssize_t read = ::read(watch, events, sizeof events), at = 0; at < read;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                    if (event->mask & wanted) return true;
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            }
        };
        int held = -1;
        const auto letGo = qScopeGuard([&held] {
            if (held >= 0) ::close(held);
        });
        if (takenFirst) {
            const QByteArray taken = QFile::encodeName(lock + QStringLiteral(".new"));
            held = ::open(taken.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_GE(held, 0);
            ASSERT_EQ(::flock(held, LOCK_EX), 0);
            ASSERT_GE(::inotify_add_watch(watch, taken.constData(), IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE), 0);
            ASSERT_EQ(::rename(taken.constData(), QFile::encodeName(lock).constData()), 0);
            // Tried: left again, or named its socket in.
            ASSERT_TRUE(seen(IN_MODIFY | IN_CLOSE_WRITE)) << "the instance did not try the new lock file";
        }
        const qint64 instance = pidOf[first];
        ASSERT_EQ(::kill(static_cast<pid_t>(instance), SIGSTOP), 0);
        auto resume = qScopeGuard([instance] { ::kill(static_cast<pid_t>(instance), SIGCONT); });
        // Every thread of it stopped, as the system lists them.
        const auto stopped = [instance] {
            const QString tasks = QStringLiteral("/proc/%1/task").arg(instance);
            const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            return !threads.isEmpty() && std::all_of(threads.begin(), threads.end(), [&](const QString& thread) {
                QFile stat(tasks + u'/' + thread + QStringLiteral("/stat"));
                if (!stat.open(QIODevice::ReadOnly)) return true;
                const QByteArray line = stat.readAll();
                return line.mid(line.lastIndexOf(')') + 2, 1) == "T";
            });
        };
        ASSERT_TRUE(until(stopped, 20000));
        if (takenFirst) {
            ::close(std::exchange(held, -1));
            alignas(inotify_event) char before[4096];
            while (::read(watch, before, sizeof before) > 0) {
            }
        } else {
            ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(settings).constData(), IN_CREATE), 0);
            ASSERT_TRUE(QFile::remove(lock));
        }
        const int connections = ListeningSocketsUnder(folders[0], false);
        const QProcess* taking = start({QStringLiteral("/e%1-first").arg(e)}, 1, 0);
        EXPECT_TRUE(seen(takenFirst ? IN_OPEN : IN_CREATE)) << "the launch did not open the lock file";
        // Gone on once the launch has taken the file and acted on it: it
        // connects to the instance, starts as one, or ends.
        EXPECT_TRUE(until(
            [&] {
                return ListeningSocketsUnder(folders[0], false) > connections ||
                       taking->state() == QProcess::NotRunning || isInstance(taking);
            },
            60000));
        resume.dismiss();
        ::kill(static_cast<pid_t>(instance), SIGCONT);
        EXPECT_TRUE(until([&] { return LockHolders(lock).count(instance) == 1; }, 20000))
            << "the lock file not taken again once let go";
    }
    // Without file watches, the socket is looked for on a timer.
    if (started && (edge == Edge::SocketRemoved || edge == Edge::NoFileWatches)) {
        const QStringList sockets = QDir(folders[0]).entryList(QDir::System);
        ASSERT_EQ(sockets.size(), 1);
        ASSERT_TRUE(QFile::remove(QDir(folders[0]).filePath(sockets.first())));
        EXPECT_TRUE(until([&] { return QDir(folders[0]).entryList(QDir::System).size() == 1 && listening() == 1; },
                          edge == Edge::NoFileWatches ? 5 * SingleInstance::KeepCheckMs : 5000))
            << "the socket not made again";
    }
    // Removed as rm -rf removes it (which a socket made again in it would
    // keep from going), and made again with mode 0700, as at the next login,
    // once the instance has let its socket there go.
    if (started && edge == Edge::RuntimeFolderRemoved) {
        const QStringList sockets = QDir(folders[0]).entryList(QDir::System);
        ASSERT_EQ(sockets.size(), 1);
        const int error = RemoveAsRmDoes(folders[0], sockets.first());
        ASSERT_EQ(error, 0) << "rm -rf: " << std::strerror(error);
        EXPECT_TRUE(until([&] { return ListeningSocketsUnder(folders[0]) == 0; }, 5000))
            << "the socket in the runtime folder removed not let go";
        ASSERT_EQ(::mkdir(QFile::encodeName(folders[0]).constData(), 0700), 0);
        EXPECT_TRUE(
            until([&] { return QDir(folders[0]).entryList(QDir::System).size() == 1 && listening() == 1; }, 5000))
            << "the socket not made again in the runtime folder made again";
    }
    for (int i = 0; i < n; ++i) {
        // Another runtime folder where the lock file was taken, else any:
        // where the lock names no socket (none had, or a file that cannot
        // be written), the instance is found in its runtime folder or as
        // the system lists it.
        const int drawn = static_cast<int>(generator() % 3) - 1;
        const int folder = edge == Edge::LockRemoved || edge == Edge::LockReplaced || edge == Edge::FolderRemoved ||
                                   edge == Edge::LockTakenFirst || edge == Edge::LockRemovedWhileStopped
                               ? 1
                               : drawn;
        start({QStringLiteral("/e%1-%2a").arg(e).arg(i), QStringLiteral("/e%1-%2b").arg(e).arg(i)}, folder,
              static_cast<int>(generator() % 2));
    }
    EXPECT_TRUE(until(settled, 120000));
    start({QStringLiteral("/last%1").arg(e)}, 1, 1);
    EXPECT_TRUE(until(settled, 120000));
    // A launch is answered before the instance's own thread opens its
    // documents: each one handed over is looked for once it has been.
    until(
        [&] {
            const auto handed = logged("handed");
            const auto opened = logged("opened");
            return std::all_of(handed.begin(), handed.end(), [&](const auto& one) {
                return std::any_of(opened.begin(), opened.end(),
                                   [&](const auto& open) { return open.second == one.second; });
            });
        },
        20000);

    int running = 0;
    qint64 runningPid = 0;
    for (const std::unique_ptr<QProcess>& launch : launches) {
        if (launch->state() == QProcess::NotRunning) continue;
        ++running;
        runningPid = pidOf[launch.get()];
    }
    const std::set<qint64> holders = running == 1 ? LockHoldersWith(lock, runningPid) : LockHolders(lock);
    const int sockets = listening();
    // Told: said by the launch (the log, or the application's words and exit code 1).
    std::set<QByteArray> told;
    std::set<QByteArray> handed;
    for (const auto& [pid, document] : logged("told")) told.insert(document);
    std::map<QByteArray, int> opened;
    for (const auto& [pid, document] : logged("opened")) ++opened[document];
    int fine = 0;
    int documents = 0;
    for (const std::unique_ptr<QProcess>& launch : launches) {
        const bool instance = launch->state() != QProcess::NotRunning;
        const QByteArray output = instance ? QByteArray() : launch->readAll();
        for (const QString& document : documentsOf[launch.get()]) {
            const QByteArray name = document.toUtf8();
            ++documents;
            bool ok = false;
            if (application) {
                const bool wasTold =
                    launch->exitCode() == 1 && output.contains("tessaly: The running Tessaly did not answer; 0 of the");
                // Its own, told, or handed over to the one instance, which runs on.
                ok = instance || wasTold || (launch->exitCode() == 0 && running == 1);
            } else {
                const int times = opened.count(name) ? opened[name] : 0;
                ok = (times == 1 && !told.count(name)) || (times == 0 && told.count(name));
            }
            EXPECT_TRUE(ok) << name.toStdString() << " neither opened once nor told; exit " << launch->exitCode()
                            << ": " << output.toStdString();
            fine += ok;
        }
    }
    // A lock that names no socket, or none to be had: a launch in another
    // runtime folder still finds the instance.
    if (unnamed) {
        EXPECT_EQ(opened[QStringLiteral("/last%1").arg(e).toUtf8()], 1)
            << "the last launch, in another runtime folder, not handed over";
    }
    EXPECT_EQ(running, 1);
    // The other user's listener stands beside the instance's.
    EXPECT_EQ(sockets, others ? 2 : 1);
    if (edge != Edge::ReadOnlyWithoutLock) {
        EXPECT_EQ(holders.size(), 1u);
    }
    if (report) {
        std::printf("%6lld ms ", static_cast<long long>(clock.elapsed()));
        std::printf("%-48s starts %s, instances %d, lock holders %zu, sockets %d, documents opened once or told "
                    "%d of %d, told %zu\n",
                    names[e], started ? "yes" : "no", running, holders.size(), sockets, fine, documents, told.size());
    }
    for (const std::unique_ptr<QProcess>& launch : launches) {
        if (launch->state() != QProcess::NotRunning) launch->terminate();
    }
    for (const std::unique_ptr<QProcess>& launch : launches) {
        if (launch->state() != QProcess::NotRunning && !launch->waitForFinished(20000)) {
            ADD_FAILURE() << "an instance did not quit";
            launch->kill();
            launch->waitForFinished(20000);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Process, TheLocksEdge, testing::Range(0, kEdges),
                         [](const testing::TestParamInfo<int>& info) { return std::string(kEdgeIds[info.param]); });

#endif

} // namespace
