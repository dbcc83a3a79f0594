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
#include <QCryptographicHash>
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

// While set, no socket of the system's local kind can be had, as where the
// process has used up its descriptors.
std::atomic<bool> sSocketsRefused{false};

// Set in a child: the calls a start makes to the system (locking, making
// its socket, binding and listening, and cutting and writing its files) are
// counted and their kinds recorded; the process kills itself as it is about
// to make the call of the number given (from 1 on; 0 counts them alone).
std::atomic<bool> sStepsCounted{false};
int sKillAtStep = 0;
int sSteps = 0;
std::vector<const char*> sStepKinds;

void Step(const char* kind)
{
    if (!sStepsCounted.load()) return;
    if (++sSteps == sKillAtStep) ::raise(SIGKILL);
    sStepKinds.push_back(kind);
}

} // namespace

// Stand in for the system's calls in this program, so that a test can have
// every local socket refused, or kill a start at each of its steps.
extern "C" int socket(int domain, int type, int protocol) noexcept
{
    if (domain == AF_UNIX && sSocketsRefused.load()) {
        errno = EMFILE;
        return -1;
    }
    if (domain == AF_UNIX) Step("socket");
    return static_cast<int>(::syscall(SYS_socket, domain, type, protocol));
}

// While set, no lock is to be had (the error the system gives), as on a
// file system without locks.
std::atomic<int> sLocksRefused{0};

extern "C" int flock(int descriptor, int operation) noexcept
{
    if (const int error = sLocksRefused.load(); error != 0) {
        errno = error;
        return -1;
    }
    Step("flock");
    return static_cast<int>(::syscall(SYS_flock, descriptor, operation));
}

extern "C" int bind(int descriptor, const sockaddr* address, socklen_t size) noexcept
{
    Step("bind");
    return static_cast<int>(::syscall(SYS_bind, descriptor, address, size));
}

extern "C" int listen(int descriptor, int queue) noexcept
{
    Step("listen");
    return static_cast<int>(::syscall(SYS_listen, descriptor, queue));
}

extern "C" int ftruncate(int descriptor, off_t size) noexcept
{
    Step("ftruncate");
    return static_cast<int>(::syscall(SYS_ftruncate, descriptor, size));
}

extern "C" ssize_t pwrite(int descriptor, const void* bytes, size_t size, off_t offset)
{
    Step("pwrite");
    return static_cast<ssize_t>(::syscall(SYS_pwrite64, descriptor, bytes, size, offset));
}

namespace {

// A profile's settings folder in a folder of the tests' own, which holds
// the profile's lock file. Its name is this run's alone.
QString UniqueName()
{
    static const TestSupport::ShortTemporaryDir folder;
    static int n = 0;
    return QDir(folder.path()).filePath(QStringLiteral("ti-%1-%2").arg(QFileInfo(folder.path()).fileName()).arg(++n));
}

// The lock file of the profile of that settings folder.
QString LockFileOf(const QString& name)
{
    return name + QStringLiteral("/Instance.lock");
}

// An instance of the profile of that settings folder.
class InstanceAt : public SingleInstance {
public:
    explicit InstanceAt(const QString& name, Options options = Options()) : SingleInstance(LockFileOf(name), options) {}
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

// The abstract socket address of a name, and its size: a zero byte, then
// the name, with no ending zero.
socklen_t AbstractAt(const QByteArray& name, sockaddr_un* address)
{
    *address = {};
    address->sun_family = AF_UNIX;
    std::copy_n(name.constData(), std::min<qsizetype>(name.size(), sizeof address->sun_path - 1),
                address->sun_path + 1);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// The address the holder of the profile wrote in its lock file (its second
// word); empty where there is none.
QByteArray AddressOf(const QString& name)
{
    QFile lock(LockFileOf(name));
    if (!lock.open(QIODevice::ReadOnly)) return {};
    return lock.readAll().split(' ').value(1);
}

// A local socket connecting to the holder of the profile.
void ConnectLocal(QLocalSocket& socket, const QString& name)
{
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(QString::fromLatin1(AddressOf(name)));
}

// A launch that finds the running instance and hands it "/tmp/a.eps", on
// another thread while this one answers.
bool HandsOver(InstanceAt& launch)
{
    std::future<bool> handed = std::async(std::launch::async, [&launch] {
        if (launch.Listen()) return false;
        return launch.Send({QStringLiteral("/tmp/a.eps")}, 10000);
    });
    while (handed.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    return handed.get();
}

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

// The test standing in for the holder of a profile: it holds the lock on
// the settings folder and listens at an address of its own, which it writes
// in the lock file as a holder does.
class StandIn {
public:
    // Its record names the descriptor it holds the lock through, or (holds
    // false) another of its own.
    explicit StandIn(const QString& name, bool holds = true)
    {
        QDir().mkpath(name);
        mFolder = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        mListening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        mAddress = "tessaly-" + QByteArray::number(::getpid()).rightJustified(32, '0');
        mAddress.replace(8, 8, QFileInfo(name).fileName().toLatin1().toHex().right(8).rightJustified(8, '0'));
        sockaddr_un address{};
        const socklen_t size = AbstractAt(mAddress, &address);
        QFile lock(LockFileOf(name));
        mStands = mFolder >= 0 && mListening >= 0 && ::flock(mFolder, LOCK_EX | LOCK_NB) == 0 &&
                  ::bind(mListening, reinterpret_cast<const sockaddr*>(&address), size) == 0 &&
                  ::listen(mListening, 16) == 0 && lock.open(QIODevice::WriteOnly) &&
                  lock.write("tessaly-instance " + mAddress + ' ' + QByteArray::number(::getpid()) + ' ' +
                             QByteArray::number(holds ? mFolder : mListening) + " -\n") > 0;
    }
    ~StandIn()
    {
        if (mListening >= 0) ::close(mListening);
        if (mFolder >= 0) ::close(mFolder);
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    bool Stands() const { return mStands; }
    int Listening() const { return mListening; }
    QByteArray Address() const { return mAddress; }

private:
    int mFolder = -1;
    int mListening = -1;
    QByteArray mAddress;
    bool mStands = false;
};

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

TEST(SingleInstance, LaterLaunchesHandTheirDocumentsOver)
{
    const QString name = UniqueName();
    InstanceAt first(name);
    ASSERT_TRUE(first.Listen());
    {
        // One that found the instance listening leaves its lock file as it ends.
        InstanceAt second(name);
        EXPECT_FALSE(second.Listen());
    }
    QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
    EXPECT_TRUE(SendFromAnotherThread(name, {"/tmp/a.eps", "relative.eps", "/tmp/x/../b.eps"}));
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1);
    // Only absolute paths are taken.
    EXPECT_EQ(received.at(0).at(0).toStringList(), (QStringList{"/tmp/a.eps", "/tmp/b.eps"}));
    // Only this user may read the address, and no file stands for the socket.
    struct stat lock {};
    ASSERT_EQ(::stat(QFile::encodeName(LockFileOf(name)).constData(), &lock), 0);
    EXPECT_EQ(lock.st_mode & 0777, 0600u);
    EXPECT_EQ(QDir(name).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Instance.lock")});
    EXPECT_EQ(first.Address(), AddressOf(name));
    EXPECT_EQ(first.Address().size(), 40);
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
            const socklen_t size = AbstractAt(first.Address(), &address);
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
                    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), size) != 0) return;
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
            ConnectLocal(socket, name);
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
            ConnectLocal(socket, name);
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
        const StandIn holder(name);
        ASSERT_TRUE(holder.Stands());
        const int listening = holder.Listening();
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
        const auto cleanUp = qScopeGuard([&] { WithdrawalSeen().store(nullptr); });
        WithdrawalSeen().store(&withdrawing);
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
            ConnectLocal(socket, name);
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
            ConnectLocal(*sockets.back(), name);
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
        ConnectLocal(*holders.back(), name);
        ASSERT_TRUE(holders.back()->waitForConnected(30000));
        holders.back()->write(part);
        ASSERT_TRUE(holders.back()->waitForBytesWritten(30000));
    }
    // Too long to be read whole at once: it needs a place.
    const QString path = QString(QStringLiteral("/.")).repeated(200000) + QStringLiteral("/tmp/launch.eps");
    std::promise<void> sent;
    std::future<QByteArray> answer = std::async(std::launch::async, [&] {
        QLocalSocket socket;
        ConnectLocal(socket, name);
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
                            ConnectLocal(socket, name);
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
                        ConnectLocal(socket, name);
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
    void Start(const QByteArray& name, int count, Send send)
    {
        if (::pipe2(mStop, O_CLOEXEC) != 0) mStop[0] = mStop[1] = -1;
        std::promise<int> connected;
        mConnected = connected.get_future();
        mThread = std::thread([stop = mStop[0], name, count, connected = std::move(connected), send]() mutable {
            sockaddr_un address{};
            const socklen_t size = AbstractAt(name, &address);
            std::vector<int> sockets;
            for (int i = 0; i < count; ++i) {
                const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
                if (socket < 0) break;
                if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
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
    NeverFinishing(const QByteArray& name, std::vector<QByteArray> parts, int count)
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
        NeverFinishing stuck(first.Address(), c.parts, hundreds);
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
            ConnectLocal(socket, name);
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

// Whatever becomes of the lock file while the holder runs (removed, another
// file put in its place, its bytes written over, a folder in its place
// before it starts, which has it record its address in the state folder),
// and however the profile is named (through a link to its folder), a later
// start is a launch that hands its document to the holder: one instance.
TEST(SingleInstance, OneInstanceWhateverBecomesOfTheLockFile)
{
    enum class Change { None, Removed, Replaced, WrittenOver, AFolderInItsPlace, ThroughALink };
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"nothing", Change::None},
        {"the lock file removed", Change::Removed},
        {"another file put in its place", Change::Replaced},
        {"its bytes written over", Change::WrittenOver},
        {"a folder in its place", Change::AFolderInItsPlace},
        {"the profile named through a link", Change::ThroughALink},
    };
    const TestSupport::ShortTemporaryDir state;
    const QByteArray savedState = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    const auto restore = qScopeGuard([&savedState] {
        if (savedState.isNull()) {
            qunsetenv("XDG_STATE_HOME");
        } else {
            qputenv("XDG_STATE_HOME", savedState);
        }
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = UniqueName();
        const QString lock = LockFileOf(name);
        ASSERT_TRUE(QDir().mkpath(name));
        if (c.change == Change::AFolderInItsPlace) {
            ASSERT_TRUE(QDir().mkpath(lock));
        }
        InstanceAt first(name);
        ASSERT_TRUE(first.Listen());
        EXPECT_EQ(first.SocketFailure(), QString());
        QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
        QString later = name;
        if (c.change == Change::Removed) {
            ASSERT_TRUE(QFile::remove(lock));
        }
        if (c.change == Change::Replaced || c.change == Change::WrittenOver) {
            const QString other = c.change == Change::Replaced ? name + QStringLiteral("/other") : lock;
            QFile file(other);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("tessaly-instance tessaly-00000000000000000000000000000000 1 3 -\n");
            file.close();
            if (c.change == Change::Replaced) {
                ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(lock).constData()), 0);
            }
        }
        if (c.change == Change::ThroughALink) {
            later = name + QStringLiteral("-link");
            ASSERT_TRUE(QFile::link(name, later));
        }
        InstanceAt launch(later);
        EXPECT_TRUE(HandsOver(launch)) << launch.SendFailure().toStdString();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(received.size(), 1);
        if (c.change == Change::ThroughALink) QFile::remove(later);
    }
    // Where the lock file could not be written, the address was recorded in
    // the state folder, which the holder empties as it ends.
    const QStringList recorded = QDir(state.path()).entryList(QDir::Files);
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(QFileInfo(state.path() + u'/' + recorded.first()).size(), 0);
}

// Where no socket can be made (no descriptor to be had), the holder runs
// without one, as it says, and a later launch is told in true words that
// the instance runs and cannot be reached, never starting a second one.
TEST(SingleInstance, WhereNoSocketCanBeMadeALaunchIsToldTheInstanceCannotBeReached)
{
    const QString name = UniqueName();
    InstanceAt first(name);
    sSocketsRefused = true;
    const bool listening = first.Listen();
    sSocketsRefused = false;
    ASSERT_TRUE(listening);
    EXPECT_EQ(first.SocketFailure(),
              QStringLiteral("Tessaly cannot make its instance socket: %1. It runs without it; later launches cannot "
                             "hand their documents to it.")
                  .arg(QString::fromLocal8Bit(std::strerror(EMFILE))));
    QElapsedTimer clock;
    clock.start();
    InstanceAt launch(name);
    EXPECT_FALSE(launch.Listen());
    EXPECT_FALSE(launch.Send({QStringLiteral("/tmp/a.eps")}));
    EXPECT_EQ(launch.SendFailure(), QStringLiteral("Tessaly runs on this profile (process %1) but cannot be reached "
                                                   "from here; the documents were not opened.")
                                        .arg(::getpid()));
    // Told at once: the record tells that no socket stands.
    EXPECT_LT(clock.elapsed(), SingleInstance::WaitForHolderMs);
}

// A holder killed at any step of its start (its lock taken, its files
// emptied, its socket made, bound and listening, its address written)
// leaves nothing a later start must clean: the next start is the instance
// at once, and a launch after it hands its document over.
TEST(SingleInstance, AHolderKilledAtAnyStepOfItsStartLeavesTheNextStartTheInstance)
{
    const int part = TestSupport::ThisChildPart().part;
    if (part >= 0) {
        // The child: a start counting its steps, killed at the one given.
        InstanceAt holder(TestSupport::ThisChildPart().folder);
        sKillAtStep = part;
        sStepsCounted = true;
        const bool listening = holder.Listen();
        sStepsCounted = false;
        QFile steps(TestSupport::ThisChildPart().folder + QStringLiteral("/steps"));
        if (!listening || !steps.open(QIODevice::WriteOnly)) ::_exit(1);
        steps.write(QByteArray::number(sSteps));
        steps.close();
        ::_exit(0);
    }
    const QString counted = UniqueName();
    ASSERT_TRUE(QDir().mkpath(counted));
    {
        TestSupport::TestChild child(0, counted);
        const int status = child.Wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    QFile stepsFile(counted + QStringLiteral("/steps"));
    ASSERT_TRUE(stepsFile.open(QIODevice::ReadOnly));
    const int steps = stepsFile.readAll().toInt();
    ASSERT_GE(steps, 5);
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE(testing::Message() << "killed at step " << step << " of " << steps);
        const QString name = UniqueName();
        ASSERT_TRUE(QDir().mkpath(name));
        {
            TestSupport::TestChild child(step, name);
            const int status = child.Wait();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        }
        QElapsedTimer clock;
        clock.start();
        InstanceAt next(name);
        ASSERT_TRUE(next.Listen());
        EXPECT_LT(clock.elapsed(), 1000);
        InstanceAt launch(name);
        QSignalSpy received(&next, &SingleInstance::DocumentsReceived);
        EXPECT_TRUE(HandsOver(launch)) << launch.SendFailure().toStdString();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(received.size(), 1);
        // Nothing of the one killed is left beside the lock file.
        EXPECT_EQ(QDir(name).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Instance.lock")});
    }
}

// Where no lock is to be had, a start is told so and runs as the instance,
// and a later start, without a lock as well, hands its document to it.
TEST(SingleInstance, WhereNoLockCanBeHadTheStartSaysSoAndALaterOneHandsItsDocumentOver)
{
    const QString name = UniqueName();
    InstanceAt first(name);
    sLocksRefused = ENOLCK;
    const auto locks = qScopeGuard([] { sLocksRefused = 0; });
    ASSERT_TRUE(first.Listen());
    EXPECT_EQ(first.LockFailure(),
              QStringLiteral("Tessaly cannot take its instance lock on %1: %2. It keeps it on the folder of its "
                             "settings. It runs without it.")
                  .arg(Platform::NameInMessage(name), QString::fromLocal8Bit(std::strerror(ENOLCK))));
    QSignalSpy received(&first, &SingleInstance::DocumentsReceived);
    InstanceAt later(name);
    EXPECT_TRUE(HandsOver(later)) << later.SendFailure().toStdString();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(received.size(), 1);
}

// A record naming a listener of this user's whose process does not hold the
// lock through the descriptor named (another program at an address once a
// holder's): it is sent not one byte, and the launch says why.
// Takes every connection waiting at a listening socket, adding the bytes
// each sent to bytes: how many there were.
int TakeWaiting(int listening, qint64& bytes)
{
    int connections = 0;
    for (;;) {
        pollfd waiting{listening, POLLIN, 0};
        if (::poll(&waiting, 1, 0) != 1) break;
        const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0) break;
        ++connections;
        char block[4096];
        for (ssize_t read = 0; (read = ::recv(connection, block, sizeof block, 0)) > 0;) bytes += read;
        ::close(connection);
    }
    return connections;
}

TEST(SingleInstance, AListenerThatDoesNotHoldTheLockIsSentNothing)
{
    const QString name = UniqueName();
    const StandIn other(name, false);
    ASSERT_TRUE(other.Stands());
    InstanceAt launch(name);
    std::future<bool> sent =
        std::async(std::launch::async, [&launch] { return launch.Send({QStringLiteral("/tmp/a.eps")}, 300); });
    EXPECT_FALSE(sent.get());
    EXPECT_EQ(launch.SendFailure(),
              QStringLiteral("The program listening at the address in %1 is not the running Tessaly; 0 of the 1 "
                             "documents were handed over.")
                  .arg(Platform::NameInMessage(LockFileOf(name))));
    qint64 bytes = 0;
    EXPECT_GT(TakeWaiting(other.Listening(), bytes), 0);
    EXPECT_EQ(bytes, 0);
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
    // Waits until the instance answers later launches: its lock file names
    // an address that takes a connection. Its quit-signal handler is in place
    // by then.
    static bool WaitForSocket(const AppTest::TemporaryProfile& profile)
    {
        const QString settings = profile.ConfigHome() + QStringLiteral("/Tessaly");
        const QDeadlineTimer deadline(20000);
        for (;;) {
            if (const QByteArray address = AddressOf(settings); address.size() == 40) {
                QLocalSocket probe;
                ConnectLocal(probe, settings);
                if (probe.waitForConnected(10000)) return true;
            }
            if (deadline.hasExpired()) {
                ADD_FAILURE() << "no address in " << settings.toStdString() << " that takes a connection";
                return false;
            }
            // The lock file is written once, as the instance listens.
            QFileSystemWatcher watcher({settings});
            if (AddressOf(settings).size() != 40) {
                QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
                changed.wait(50);
            }
        }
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

// The test as the first instance of the profile, where a launch with that
// profile looks for it.
struct Listener {
    std::unique_ptr<SingleInstance> instance;
    bool listening = false;
};
Listener ListeningFirst(const AppTest::TemporaryProfile& profile)
{
    Q_UNUSED(profile);
    Listener first{std::make_unique<SingleInstance>(SingleInstance::DefaultLockFile(), SingleInstance::Options())};
    first.listening = first.instance->Listen();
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
    ASSERT_TRUE(listener.listening);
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
    ASSERT_TRUE(listener.listening);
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
    ASSERT_TRUE(listener.listening);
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
    ASSERT_TRUE(listener.listening);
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
    ASSERT_TRUE(listener.listening);
    QTemporaryDir documents;
    const auto document = [&documents](int i) { return documents.filePath(QStringLiteral("d%1.eps").arg(i)); };
    for (int i = 0; i <= SingleInstance::MaxPaths; ++i) {
        WriteCode39Document(document(i), i);
    }
    const QString gone = documents.filePath(QStringLiteral("gone.eps"));
    const QString notFound = QStringLiteral("box File %1 not found.").arg(Platform::NameInMessage(gone));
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
    ASSERT_TRUE(listener.listening);
    const QString name = profile.ConfigHome() + QStringLiteral("/Tessaly");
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
                ConnectLocal(*held.back(), name);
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
    ASSERT_TRUE(listener.listening);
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
    EXPECT_EQ(instance->done, QStringList{QStringLiteral("box File %1 not found.").arg(Platform::NameInMessage(gone))});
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
        ASSERT_TRUE(listener.listening);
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
    Trickling(const QByteArray& name, int count)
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
        Trickling trickling(first.Address(), c.trickling);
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
        ConnectLocal(gone, name);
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
                ASSERT_TRUE(listener.listening);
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
                ConnectLocal(probe, profile.ConfigHome() + QStringLiteral("/Tessaly"));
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
    SingleInstance instance(SingleInstance::DefaultLockFile(), SingleInstance::Options());
    // Answered once it can open their documents, as the application is.
    instance.Hold();
    if (!instance.Listen()) {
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

// The processes holding a lock on the profile's lock file or on its folder,
// as the system lists them: the instance among them.
bool HoldsTheProfile(const AppTest::TemporaryProfile& profile, qint64 pid)
{
    const QString folder = profile.ConfigHome() + QStringLiteral("/Tessaly");
    return LockHoldersWith(folder, pid, 50).count(pid) == 1 ||
           LockHoldersWith(folder + QStringLiteral("/Instance.lock"), pid, 50).count(pid) == 1;
}

// The built application started on the profile as its instance: once it
// holds the profile's lock.
// (through the program given first, if any, which becomes it).
std::unique_ptr<QProcess> StartedInstance(const AppTest::TemporaryProfile& profile,
                                          const QProcessEnvironment& environment, QStringList through = {})
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    through << QString::fromUtf8(TESSALY_EXECUTABLE);
    process->start(through.takeFirst(), through);
    EXPECT_TRUE(process->waitForStarted(5000));
    EXPECT_TRUE(AppTest::RunUntil([&] {
        return process->state() != QProcess::Running || HoldsTheProfile(profile, process->processId());
    })) << "the instance holds no lock";
    return process;
}

// A launch of the built application (through the program given first, if
// any): its exit code and what it wrote on its standard error, or -1 where it
// has not ended within 20 s (it runs as a second instance: it is killed).
struct Ended {
    int code = -1;
    QString errors;
    qint64 ms = 0;
};
Ended RunLaunch(const QProcessEnvironment& environment, QStringList through, const QStringList& documents)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    through << QString::fromUtf8(TESSALY_EXECUTABLE) << documents;
    QElapsedTimer clock;
    clock.start();
    process.start(through.takeFirst(), through);
    if (!process.waitForStarted(5000)) return {};
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(5000);
        return {-1, QStringLiteral("still running after 20 s"), clock.elapsed()};
    }
    Ended ended{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError()), clock.elapsed()};
    return ended;
}

// Why this machine cannot run a program in a namespace of its own as the
// options ask; empty where it can.
std::string NoNamespace(const QStringList& options)
{
    QProcess unshare;
    unshare.start(QStringLiteral("unshare"), options + QStringList{QStringLiteral("--"), QStringLiteral("true")});
    if (!unshare.waitForStarted(5000)) return "no unshare program to run";
    if (unshare.waitForFinished(10000) && unshare.exitStatus() == QProcess::NormalExit && unshare.exitCode() == 0) {
        return {};
    }
    return "unshare " + options.join(u' ').toStdString() +
           " is refused here: " + QString::fromUtf8(unshare.readAllStandardError()).trimmed().toStdString();
}

// Launches from the holder's namespaces, from a pid namespace of their own
// (where the holder's process is not seen: the system names no process for
// it) and from a network namespace of their own (where its address cannot
// be reached), with a lock file the holder can write and one it cannot (a
// folder in its place, or its settings folder read-only: its address is
// recorded in the state folder): handed
// over, or told in true words that the instance cannot be reached from
// there; never a second instance.
TEST(Process, LaunchesFromOtherNamespacesAreHandedOverOrToldNeverStartingASecondInstance)
{
    const struct {
        const char* what;
        QStringList through;
        bool reached;
    } launches[] = {
        {"from the holder's namespaces", {}, true},
        {"from a pid namespace of its own",
         {QStringLiteral("unshare"), QStringLiteral("-pf"), QStringLiteral("--mount-proc"),
          QStringLiteral("--kill-child"), QStringLiteral("--")},
         true},
        {"from a network namespace of its own",
         {QStringLiteral("unshare"), QStringLiteral("-n"), QStringLiteral("--")},
         false},
    };
    for (const auto& launch : launches) {
        if (launch.through.isEmpty()) continue;
        if (const std::string no = NoNamespace(launch.through.mid(1, launch.through.size() - 2)); !no.empty()) {
            GTEST_SKIP() << launch.what << ": " << no;
        }
    }
    // The holder's settings folder mounted read-only in a mount namespace of its own.
    if (const std::string no = NoNamespace({QStringLiteral("-m")}); !no.empty()) {
        GTEST_SKIP() << "a read-only settings folder: " << no;
    }
    QTemporaryDir documents;
    const QString document = documents.filePath(QStringLiteral("d.eps"));
    WriteCode39Document(document, 0);
    enum class Lock { Written, AFolderInItsPlace, ReadOnly };
    for (const Lock lock : {Lock::Written, Lock::AFolderInItsPlace, Lock::ReadOnly}) {
        SCOPED_TRACE(lock == Lock::Written             ? "the lock file written"
                     : lock == Lock::AFolderInItsPlace ? "a folder in the lock file's place"
                                                       : "the settings folder read-only");
        AppTest::TemporaryProfile profile;
        AppTest::StoreAgreedProfile();
        const QString settings = profile.ConfigHome() + QStringLiteral("/Tessaly");
        if (lock == Lock::AFolderInItsPlace) {
            ASSERT_TRUE(QDir().mkpath(settings + QStringLiteral("/Instance.lock")));
        }
        QStringList through;
        if (lock == Lock::ReadOnly) {
            through = QStringList{
                QStringLiteral("unshare"), QStringLiteral("-m"),
                QStringLiteral("--"),      QStringLiteral("sh"),
                QStringLiteral("-c"),      QStringLiteral("mount --bind -o ro \"$1\" \"$1\" && exec \"$2\""),
                QStringLiteral("sh"),      settings};
        }
        Launch launcher(profile);
        QProcessEnvironment environment = launcher.Environment();
        environment.insert(QStringLiteral("XDG_STATE_HOME"), profile.Path() + QStringLiteral("/state"));
        auto holder = StartedInstance(profile, environment, through);
        ASSERT_EQ(holder->state(), QProcess::Running);
        const auto end = qScopeGuard([&holder] {
            holder->terminate();
            holder->waitForFinished(20000);
        });
        for (const auto& launch : launches) {
            SCOPED_TRACE(launch.what);
            const Ended ended = RunLaunch(environment, launch.through, {document});
            if (launch.reached) {
                EXPECT_EQ(ended.code, 0) << ended.errors.toStdString();
            } else {
                EXPECT_EQ(ended.code, 1) << ended.errors.toStdString();
                EXPECT_TRUE(ended.errors.contains(
                    QStringLiteral("tessaly: Tessaly runs on this profile (process %1) but cannot be reached from "
                                   "here; the documents were not opened.\n")
                        .arg(holder->processId())))
                    << ended.errors.toStdString();
            }
            EXPECT_EQ(holder->state(), QProcess::Running);
            EXPECT_TRUE(HoldsTheProfile(profile, holder->processId()));
        }
        // Where it cannot write its lock file, it recorded its address in the state folder.
        EXPECT_EQ(QFileInfo(settings + QStringLiteral("/Instance.lock")).isFile(), lock == Lock::Written);
        EXPECT_EQ(QDir(profile.Path() + QStringLiteral("/state")).entryList(QDir::Files).size(),
                  lock == Lock::Written ? 0 : 1);
    }
}

// Other programs making, renaming and removing files at any rate in the
// runtime folder and the shared temporary folder, a cleaner removing every
// socket and folder there, and rm -rf of both (the runtime folder itself
// included), with and without a runtime folder: every launch is handed over
// within a second, and every rm -rf succeeds.
TEST(Process, EveryLaunchIsHandedOverWithinASecondWhateverIsDoneInTheRuntimeAndTemporaryFolders)
{
    QTemporaryDir documents;
    const QString document = documents.filePath(QStringLiteral("d.eps"));
    WriteCode39Document(document, 0);
    for (const bool runtimeSet : {true, false}) {
        SCOPED_TRACE(runtimeSet ? "a runtime folder" : "no runtime folder");
        AppTest::TemporaryProfile profile;
        AppTest::StoreAgreedProfile();
        Launch launcher(profile);
        const QString runtime = profile.Path() + QStringLiteral("/runtime");
        const QString temporary = profile.Path() + QStringLiteral("/tmp");
        ASSERT_TRUE(QDir().mkpath(temporary));
        QProcessEnvironment environment = launcher.Environment();
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        if (!runtimeSet) environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        auto holder = StartedInstance(profile, environment);
        ASSERT_EQ(holder->state(), QProcess::Running);
        const auto end = qScopeGuard([&holder] {
            holder->terminate();
            holder->waitForFinished(20000);
        });
        std::atomic<bool> stop{false};
        std::atomic<int> removalsFailed{0};
        std::atomic<int> removals{0};
        // Another program's 600 files in each, which it writes anew, renames
        // over one of its own and removes the oldest of, one every 20 ms.
        for (const QString& folder : {runtime, temporary}) {
            for (int i = 0; i < 600; ++i) {
                QFile file(folder + QStringLiteral("/g%1").arg(i));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
        }
        std::thread others([&] {
            const QString folders[] = {runtime, temporary};
            for (int i = 0; !stop.load(); ++i) {
                ::poll(nullptr, 0, 20);
                for (const QString& folder : folders) {
                    const QByteArray made = QFile::encodeName(folder + QStringLiteral("/f%1").arg(i));
                    const QByteArray over = QFile::encodeName(folder + QStringLiteral("/g%1").arg((i + 1) % 600));
                    ::remove(QFile::encodeName(folder + QStringLiteral("/g%1").arg(i % 600)).constData());
                    const int file = ::open(made.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
                    if (file >= 0) ::close(file);
                    ::rename(made.constData(), over.constData());
                }
                if (i % 300 == 50) {
                    // A cleaner: every socket and folder there removed.
                    for (const QString& folder : folders) {
                        const QDir dir(folder);
                        for (const QFileInfo& entry :
                             dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
                            if (entry.isDir()) QDir(entry.filePath()).removeRecursively();
                            struct stat status {};
                            if (::lstat(QFile::encodeName(entry.filePath()).constData(), &status) == 0 &&
                                S_ISSOCK(status.st_mode)) {
                                ::unlink(QFile::encodeName(entry.filePath()).constData());
                            }
                        }
                    }
                }
                if (i % 300 == 299) {
                    ++removals;
                    if (QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), runtime, temporary}) != 0) {
                        // Without a runtime folder, Qt makes one in the temporary
                        // folder as each launch's application object starts
                        // (runtime-<user>), which an rm -rf beside it may meet: a
                        // failure is the instance's unless that is all that stands.
                        const QStringList left = QDir(temporary).entryList(QDir::AllEntries | QDir::System |
                                                                           QDir::Hidden | QDir::NoDotAndDotDot);
                        const bool qtsOwn = !runtimeSet && !QFileInfo::exists(runtime) && left.size() == 1 &&
                                            left.first().startsWith(QStringLiteral("runtime-"));
                        if (!qtsOwn) ++removalsFailed;
                    }
                    QDir().mkpath(runtime);
                    QDir().mkpath(temporary);
                }
            }
        });
        const auto joined = qScopeGuard([&] {
            stop = true;
            others.join();
        });
        // Launches on, until the folders have been removed a few times.
        for (int i = 0; i < 12 || (removals.load() < 2 && i < 500); ++i) {
            SCOPED_TRACE(i);
            const Ended ended = RunLaunch(environment, {}, {document});
            EXPECT_EQ(ended.code, 0) << ended.errors.toStdString();
            EXPECT_LT(ended.ms, 1000) << ended.errors.toStdString();
        }
        stop = true;
        others.join();
        stop = false;
        others = std::thread([] {});
        EXPECT_GT(removals.load(), 0);
        EXPECT_EQ(removalsFailed.load(), 0);
        EXPECT_EQ(holder->state(), QProcess::Running);
    }
}

// The names Tessaly's instance socket had before, in the runtime folder and
// in the temporary folder, with listeners of this user's there whose queue
// is full: the start is the instance, a launch hands its document to it, and
// not one byte reaches them; so too where the lock file cannot be written.
TEST(Process, ListenersAtTheNamesTessalyUsedBeforeAreSentNothingAndRefuseNoStart)
{
    QTemporaryDir documents;
    const QString document = documents.filePath(QStringLiteral("d.eps"));
    WriteCode39Document(document, 0);
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "the lock file written" : "a folder in the lock file's place");
        AppTest::TemporaryProfile profile;
        AppTest::StoreAgreedProfile();
        if (!writable) {
            ASSERT_TRUE(QDir().mkpath(profile.ConfigHome() + QStringLiteral("/Tessaly/Instance.lock")));
        }
        Launch launcher(profile);
        const QString runtime = profile.Path() + QStringLiteral("/runtime");
        const QString temporary = profile.Path() + QStringLiteral("/tmp");
        ASSERT_TRUE(QDir().mkpath(temporary));
        QProcessEnvironment environment = launcher.Environment();
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        environment.insert(QStringLiteral("XDG_STATE_HOME"), profile.Path() + QStringLiteral("/state"));
        // The name of before: the profile's folder hashed.
        const QString old =
            QStringLiteral("tessaly-") +
            QString::fromLatin1(QCryptographicHash::hash(QFileInfo(profile.ConfigHome()).canonicalFilePath().toUtf8(),
                                                         QCryptographicHash::Sha256)
                                    .toHex()
                                    .left(16));
        std::vector<int> listeners;
        std::vector<int> fillers;
        const auto closed = qScopeGuard([&] {
            for (const int descriptor : listeners) ::close(descriptor);
            for (const int descriptor : fillers) ::close(descriptor);
        });
        for (const QString& path : {runtime + u'/' + old, temporary + u'/' + old}) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray bytes = QFile::encodeName(path);
            ASSERT_LT(bytes.size(), qsizetype(sizeof address.sun_path));
            std::copy_n(bytes.constData(), bytes.size(), address.sun_path);
            const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            ASSERT_GE(listening, 0);
            listeners.push_back(listening);
            ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            ASSERT_EQ(::listen(listening, 0), 0);
            // Its queue filled.
            for (int i = 0; i < 2; ++i) {
                const int filler = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
                if (::connect(filler, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                    ::close(filler);
                    break;
                }
                fillers.push_back(filler);
            }
        }
        auto holder = StartedInstance(profile, environment);
        ASSERT_EQ(holder->state(), QProcess::Running);
        const auto end = qScopeGuard([&holder] {
            holder->terminate();
            holder->waitForFinished(20000);
        });
        const Ended ended = RunLaunch(environment, {}, {document});
        EXPECT_EQ(ended.code, 0) << ended.errors.toStdString();
        // What reached them: every connection waiting taken, its bytes read.
        qint64 bytes = 0;
        int connections = 0;
        for (const int listening : listeners) connections += TakeWaiting(listening, bytes);
        EXPECT_EQ(bytes, 0);
        EXPECT_EQ(connections, int(fillers.size()));
    }
}

// Starts of one profile at once, each with a document of its own, and a
// thousand launches at once behind them: one instance, every document opened
// once, every launch answered.
TEST(Process, StartsOfOneProfileAtOnceLeaveOneInstance)
{
    const DescriptorRoom room([](qint64) { return 8 * 4; });
    if (!room.Enough()) GTEST_SKIP() << room.Why();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        AppTest::TemporaryProfile profile;
        const QString log = profile.Path() + QStringLiteral("/log");
        QProcessEnvironment environment = TestSupport::ChildTestEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.ConfigHome());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), profile.DataHome());
        environment.insert(QString::fromLatin1(kLaunchLog), log);
        environment.insert(QString::fromLatin1(kLaunchAt), QString::number(MonotonicNs() + 500000000));
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < 8; ++i) {
            QProcessEnvironment own = environment;
            own.insert(QString::fromLatin1(kLaunchDocuments), QStringLiteral("/tmp/start-%1.eps").arg(i));
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->setProcessEnvironment(own);
            starts.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            starts.back()->start(QCoreApplication::applicationFilePath(),
                                 {QStringLiteral("--gtest_filter=SingleInstanceLaunch.AsTheApplicationStarts")});
        }
        const auto running = [&] {
            return std::count_if(starts.begin(), starts.end(),
                                 [](const auto& start) { return start->state() != QProcess::NotRunning; });
        };
        const auto kill = qScopeGuard([&] {
            for (auto& start : starts) {
                start->kill();
                start->waitForFinished(5000);
            }
        });
        ASSERT_TRUE(AppTest::RunUntil([&] { return running() <= 1 && Logged(log, "instance").size() == 1; }, 60000))
            << running() << " running";
        const qint64 instance = Logged(log, "instance").front().first;
        // A thousand launches at once, each answered once.
        constexpr int launches = 1000;
        std::atomic<int> handed{0};
        std::latch start(launches);
        std::vector<std::thread> threads;
        for (int i = 0; i < launches; ++i) {
            threads.emplace_back([&, i] {
                SingleInstance launch(profile.ConfigHome() + QStringLiteral("/Tessaly/Instance.lock"),
                                      SingleInstance::Options());
                start.arrive_and_wait();
                if (launch.Send({QStringLiteral("/tmp/launch-%1.eps").arg(i)}, 60000)) ++handed;
            });
        }
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(handed.load(), launches);
        for (auto& one : starts) {
            if (one->processId() == instance) ::kill(pid_t(instance), SIGTERM);
        }
        ASSERT_TRUE(AppTest::RunUntil([&] { return running() == 0; }, 60000));
        std::map<QByteArray, int> opened;
        for (const auto& [pid, path] : Logged(log, "opened")) {
            EXPECT_EQ(pid, instance);
            ++opened[path];
        }
        EXPECT_EQ(opened.size(), std::size_t(8 + launches));
        for (const auto& [path, times] : opened) EXPECT_EQ(times, 1) << path.toStdString();
        EXPECT_EQ(Logged(log, "handed").size(), 7u);
        EXPECT_EQ(Logged(log, "told").size(), 0u);
    }
}

// The abstract address a record line names and the process it names, or
// nothing where the bytes are no record ("tessaly-instance <address> <pid>
// <descriptor> <network>").
std::optional<std::pair<QByteArray, qint64>> RecordIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<QByteArray> fields = file.readAll().trimmed().split(' ');
    if (fields.size() != 5 || fields[0] != "tessaly-instance") return std::nullopt;
    return std::make_pair(fields[1], fields[2].toLongLong());
}

// The inode of the socket listening at the abstract address, as the system
// lists it; 0 where none listens there.
quint64 ListenerAt(const QByteArray& address)
{
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : table.readAll().split('\n')) {
        // Num RefCount Protocol Flags Type St Inode Path; an abstract path begins with '@'.
        const QList<QByteArray> fields = line.simplified().split(' ');
        constexpr quint32 acceptsConnections = 0x10000;
        if (fields.size() == 8 && (fields[3].toUInt(nullptr, 16) & acceptsConnections) != 0 &&
            fields[7] == '@' + address) {
            return fields[6].toULongLong();
        }
    }
    return 0;
}

// Whether the process holds the socket of that inode open, as the system lists its descriptors.
bool HoldsSocket(qint64 pid, quint64 inode)
{
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    const QByteArray wanted = "socket:[" + QByteArray::number(inode) + ']';
    for (const QString& entry : QDir(folder).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const ssize_t read =
            ::readlink(QFile::encodeName(folder + u'/' + entry).constData(), target, sizeof target - 1);
        if (read > 0 && QByteArray(target, read) == wanted) return true;
    }
    return false;
}

// Whether the process has the folder open, as the system lists its descriptors.
bool HasOpen(qint64 pid, const QString& path)
{
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    const QByteArray wanted = QFile::encodeName(QFileInfo(path).canonicalFilePath());
    for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096] = {};
        const ssize_t read =
            ::readlink(QFile::encodeName(folder + u'/' + entry).constData(), target, sizeof target - 1);
        if (read > 0 && QByteArray(target, read) == wanted) return true;
    }
    return false;
}

// Removes the folder as rm -rf does: every entry below it unlinked (a
// folder's own first, then the folder), then the folder itself; the first
// failure's errno, 0 where all went.
int RemoveAsRmDoes(const QString& folder)
{
    for (const QString& entry :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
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

enum class Edge {
    ReadOnlyWithLock,
    ReadOnlyWithoutLock,
    Full,
    Mode0400,
    LockRemoved,
    LockReplaced,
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
                                        "relative XDG_CONFIG_HOME",
                                        "descriptor limit at the fewest the application takes",
                                        "descriptor limit four above the fewest",
                                        "settings folder removed and made again, then its lock file removed, while "
                                        "running",
                                        "lock file replaced by one another process locked first, while stopped",
                                        "lock file removed while the instance is stopped, a launch waiting",
                                        "runtime folder removed as rm -rf does and made again while running",
                                        "no file watches to be had, lock file removed while running",
                                        "another user's listener at the old name, read-only settings folder",
                                        "settings folder read-only, later launches through a link to it"};
const char* const kEdgeIds[kEdges] = {"ReadOnlyWithLock",
                                      "ReadOnlyWithoutLock",
                                      "Full",
                                      "Mode0400",
                                      "LockRemoved",
                                      "LockReplaced",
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
// runs, replaced by one another process holds locked, or removed, while the
// instance is stopped and a launch waits, the settings folder removed and
// made again, the runtime folder removed as rm -rf does, no file watches to
// be had, another user's listener at the instance's old name in the
// temporary folder, a relative XDG_CONFIG_HOME (launches from two folders
// each holding its "cfg"), and a descriptor limit at the application's
// fewest and four above (the built application as every launch). As the
// system shows them, one instance runs, holding the lock on the settings
// folder and listening at the address its record names; every document was
// opened once or its launch told that nothing was handed over; the
// application's own launches end as handed over or told; nothing that names
// an instance is left once they quit.
TEST_P(TheLocksEdge, LeavesOneInstanceAndEveryDocumentOpenedOnceOrTold)
{
    const int e = GetParam();
    const auto edge = static_cast<Edge>(e);
    const char* const* const names = kEdgeNames;
    const bool root = ::geteuid() == 0;
    std::mt19937 generator(40 + e);
    // The system's tables polled as its locks and sockets change, which signal nothing.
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
    AppTest::TemporaryProfile profile;
    const QString home = profile.Path() + QStringLiteral("/home");
    const QString configHome =
        edge == Edge::RelativeConfigHome ? home + QStringLiteral("/.config") : profile.ConfigHome();
    const QString settings = configHome + QStringLiteral("/Tessaly");
    const QString lock = settings + QStringLiteral("/Instance.lock");
    const QString state = home + QStringLiteral("/.local/state");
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
    // Another user's listener at the name the instance's socket had before
    // (the profile's folder hashed) in the temporary folder, where every
    // launch of the case lies, without a runtime folder.
    const bool others = edge == Edge::OthersListenerAtTheName;
    std::optional<ListeningSocket> othersListener;
    if (others) {
        const QString atTheName =
            temporary + QStringLiteral("/tessaly-") +
            QString::fromLatin1(
                QCryptographicHash::hash(QFileInfo(configHome).canonicalFilePath().toUtf8(), QCryptographicHash::Sha256)
                    .toHex()
                    .left(16));
        othersListener.emplace(atTheName);
        ASSERT_EQ(::lchown(QFile::encodeName(atTheName).constData(), 65534, 65534), 0);
    }
    // The settings folder named through a link by every launch after the first.
    const QString link = profile.Path() + QStringLiteral("/linked");
    if (edge == Edge::ReadOnlyThroughALink) {
        ASSERT_TRUE(QFile::link(configHome, link));
    }
    const bool application = edge == Edge::DescriptorsFewest || edge == Edge::DescriptorsFewestAndFour;
    const int descriptors = static_cast<int>(Platform::kApplicationDescriptors) +
                            (edge == Edge::DescriptorsFewest ? 0 : 4) + TestSupport::SanitizerDescriptors();
    // Every file that may hold the instance's record: its lock file, else one
    // of the state or runtime folders.
    const auto records = [&] {
        QStringList paths{lock};
        for (const QString& folder : {state, folders[0], folders[1]}) {
            for (const QString& name : QDir(folder).entryList({QStringLiteral("tessaly-instance-*")}, QDir::Files)) {
                paths << folder + u'/' + name;
            }
        }
        return paths;
    };
    // The process a record names, where it listens at the address the record names.
    const auto recordedListener = [&]() -> qint64 {
        for (const QString& path : records()) {
            const auto record = RecordIn(path);
            if (!record) continue;
            const quint64 inode = ListenerAt(record->first);
            if (inode != 0 && HoldsSocket(record->second, inode)) return record->second;
        }
        return 0;
    };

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
        environment.remove(QStringLiteral("XDG_STATE_HOME"));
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
    // The instance: it holds the lock on the settings folder and listens at
    // the address its record names.
    const auto holds = [&](qint64 pid) { return LockHolders(settings).count(pid) == 1 && recordedListener() == pid; };
    const auto isInstance = [&](const QProcess* launch) {
        if (application) return launch->state() != QProcess::NotRunning && holds(pidOf[launch]);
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

    QProcess* first = start({QStringLiteral("/first")}, 0, 0);
    const bool started =
        until([&] { return isInstance(first) || first->state() == QProcess::NotRunning; }, 60000) && isInstance(first);
    ASSERT_TRUE(started) << first->readAll().toStdString();
    const qint64 instance = pidOf[first];
    EXPECT_TRUE(until([&] { return holds(instance); }, 20000)) << "the instance holds no lock or listens at no address";
    // What is taken from the running instance: its record written again.
    const int keptMs = edge == Edge::NoFileWatches ? 5 * SingleInstance::KeepCheckMs : 5000;
    if (edge == Edge::LockRemoved || edge == Edge::NoFileWatches) {
        ASSERT_TRUE(QFile::remove(lock));
        EXPECT_TRUE(until([&] { return holds(instance); }, keptMs)) << "the record not written again";
    }
    if (edge == Edge::LockReplaced) {
        QFile other(lock + QStringLiteral(".new"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.close();
        ASSERT_EQ(::rename(QFile::encodeName(other.fileName()).constData(), QFile::encodeName(lock).constData()), 0);
        EXPECT_TRUE(until([&] { return holds(instance); }, keptMs)) << "the record not written again";
    }
    // The folder removed (moved away in one step, then removed) and made
    // again: the instance holds the lock on the one at its path, and writes
    // its record there again once its lock file is removed.
    if (edge == Edge::FolderRemoved) {
        const QString gone = configHome + QStringLiteral("/gone");
        ASSERT_EQ(::rename(QFile::encodeName(settings).constData(), QFile::encodeName(gone).constData()), 0);
        ASSERT_TRUE(QDir(gone).removeRecursively());
        EXPECT_TRUE(until([&] { return holds(instance); }, keptMs)) << "the lock not taken on a folder made again";
        ASSERT_TRUE(QFile::remove(lock));
        EXPECT_TRUE(until([&] { return holds(instance); }, keptMs))
            << "the record not written again once its folder was made again";
    }
    // While the instance is stopped, its lock file replaced by one another
    // process holds locked, or removed; a launch starts and waits on the
    // lock, and the instance goes on: it writes its record again, and the
    // launch hands its document to it.
    if (edge == Edge::LockTakenFirst || edge == Edge::LockRemovedWhileStopped) {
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
        int held = -1;
        const auto letGo = qScopeGuard([&held] {
            if (held >= 0) ::close(held);
        });
        if (edge == Edge::LockTakenFirst) {
            const QByteArray taken = QFile::encodeName(lock + QStringLiteral(".new"));
            held = ::open(taken.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_GE(held, 0);
            ASSERT_EQ(::flock(held, LOCK_EX), 0);
            ASSERT_EQ(::rename(taken.constData(), QFile::encodeName(lock).constData()), 0);
        } else {
            ASSERT_TRUE(QFile::remove(lock));
        }
        const QProcess* taking = start({QStringLiteral("/e%1-first").arg(e)}, 1, 0);
        // Gone on once the launch has opened the settings folder to take the lock.
        EXPECT_TRUE(
            until([&] { return HasOpen(pidOf[taking], settings) || taking->state() == QProcess::NotRunning; }, 60000));
        resume.dismiss();
        ::kill(static_cast<pid_t>(instance), SIGCONT);
        EXPECT_TRUE(until([&] { return holds(instance); }, keptMs)) << "the record not written again once resumed";
    }
    // Removed as rm -rf removes it, with nothing of the instance's in it to
    // keep it from going, and made again.
    if (edge == Edge::RuntimeFolderRemoved) {
        const int error = RemoveAsRmDoes(folders[0]);
        ASSERT_EQ(error, 0) << "rm -rf: " << std::strerror(error);
        ASSERT_EQ(::mkdir(QFile::encodeName(folders[0]).constData(), 0700), 0);
    }
    for (int i = 0; i < n; ++i) {
        const int folder = static_cast<int>(generator() % 3) - 1;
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

    std::vector<qint64> running;
    for (const std::unique_ptr<QProcess>& launch : launches) {
        if (launch->state() != QProcess::NotRunning) running.push_back(pidOf[launch.get()]);
    }
    EXPECT_EQ(running, std::vector<qint64>{instance});
    EXPECT_TRUE(holds(instance));
    EXPECT_EQ(LockHoldersWith(settings, instance), std::set<qint64>{instance});
    // Told: said by the launch (the log, or the application's words and exit code 1).
    std::set<QByteArray> told;
    for (const auto& [pid, document] : logged("told")) told.insert(document);
    std::map<QByteArray, int> opened;
    for (const auto& [pid, document] : logged("opened")) ++opened[document];
    for (const std::unique_ptr<QProcess>& launch : launches) {
        const bool isTheInstance = launch->state() != QProcess::NotRunning;
        const QByteArray output = isTheInstance ? QByteArray() : launch->readAll();
        if (!isTheInstance && application) {
            EXPECT_EQ(launch->exitStatus(), QProcess::NormalExit) << output.toStdString();
            EXPECT_TRUE(launch->exitCode() == 0 || launch->exitCode() == 1) << output.toStdString();
        }
        for (const QString& document : documentsOf[launch.get()]) {
            const QByteArray name = document.toUtf8();
            bool ok = false;
            if (application) {
                const bool wasTold =
                    launch->exitCode() == 1 && output.contains("tessaly: The running Tessaly did not answer; 0 of the");
                // Its own, told, or handed over to the one instance, which runs on.
                ok = isTheInstance || wasTold || launch->exitCode() == 0;
            } else {
                const int times = opened.count(name) ? opened[name] : 0;
                ok = (times == 1 && !told.count(name)) || (times == 0 && told.count(name));
            }
            EXPECT_TRUE(ok) << name.toStdString() << " neither opened once nor told; exit " << launch->exitCode()
                            << ": " << output.toStdString();
        }
    }
    // Another user's listener is sent nothing: no connection reached it.
    if (others) {
        pollfd waiting{othersListener->Descriptor(), POLLIN, 0};
        EXPECT_EQ(::poll(&waiting, 1, 0), 0) << "a connection reached another user's listener";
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
    // Nothing left that names an instance: every record emptied, no socket
    // in the folders the launches were given. The sound library below the
    // camera's makes a folder of its own (pulse) in a runtime folder as it
    // looks for its server: not the instance's.
    othersListener.reset();
    for (const QString& path : records()) EXPECT_FALSE(RecordIn(path)) << path.toStdString() << " names an instance";
    QStringList left = QDir(temporary).entryList(QDir::System);
    for (const QString& folder : {folders[0], folders[1], state}) {
        for (const QString& name :
             QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (!name.startsWith(QStringLiteral("tessaly-instance-")) && name != QLatin1String("pulse")) left << name;
        }
    }
    EXPECT_EQ(left, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Process, TheLocksEdge, testing::Range(0, kEdges),
                         [](const testing::TestParamInfo<int>& info) { return std::string(kEdgeIds[info.param]); });

#endif

} // namespace
