#include "AppTestSupport.h"

#include "app/SingleInstance.h"
#include "platform/NameBytes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <future>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

// Where another program of this user listens at the instance's name, and
// what the holder has.
enum class Other { Before, WhileBinding };
struct Case {
    const char* what;
    Other other;
    // The holder held between its lock file's naming of the socket and its bind.
    bool held;
    // The bytes of the socket's path (0: as short as the folder gives).
    int pathBytes;
    // No lock to be had: its folder is a file.
    bool lockless;
};
const Case kCases[] = {
    {"listening before the holder starts", Other::Before, false, 0, false},
    {"listening before the holder starts, the holder held as it binds", Other::Before, true, 0, false},
    {"put there while the holder is held as it binds", Other::WhileBinding, true, 0, false},
    {"listening before the holder starts, a path of 76 bytes", Other::Before, false, 76, false},
    {"listening before the holder starts, a path of 106 bytes", Other::Before, false, 106, false},
    {"listening before the holder starts, a path of 90 bytes, the holder held as it binds", Other::Before, true, 90,
     false},
    {"listening before the holder starts, no lock to be had", Other::Before, false, 0, true},
};

// The instance's socket in the folder, of the form a profile's has; its
// digits are the folder's, so that the same test run beside this one (whose
// launches look for the instance's name in every folder) names another.
QString SocketIn(const QString& folder)
{
    const QByteArray digits =
        QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256).toHex().left(16);
    return folder + QStringLiteral("/tessaly-") + QString::fromLatin1(digits);
}

QString LockIn(const QString& folder, bool lockless)
{
    return folder + (lockless ? QStringLiteral("/file/Instance.lock") : QStringLiteral("/Instance.lock"));
}

// Writes a whole line to the test through the descriptor.
void Tell(int descriptor, const QByteArray& line)
{
    const QByteArray whole = line + '\n';
    for (qsizetype at = 0; at < whole.size();) {
        const ssize_t sent = ::send(descriptor, whole.constData() + at, whole.size() - at, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return;
        at += sent;
    }
}

// The line read from the descriptor, waiting for it (none at its end, or after 20 s).
std::optional<QByteArray> ReadLine(int descriptor)
{
    QByteArray line;
    for (;;) {
        pollfd readable{descriptor, POLLIN, 0};
        const int ready = ::poll(&readable, 1, 20000);
        if (ready < 0 && errno == EINTR) continue;
        if (ready != 1) return std::nullopt;
        char byte = 0;
        const ssize_t read = ::recv(descriptor, &byte, 1, 0);
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) return std::nullopt;
        if (byte == '\n') return line;
        line += byte;
    }
}

// In the holder's child, on a thread of its own: the first bind the thread
// that installs the filter makes (or one it starts) is held until the test
// says "go", after the holder has named its socket in the lock file; every
// later one goes on at once. False, the reason told, where the system holds
// no call for another thread.
bool HoldTheFirstBind(int control)
{
    seccomp_notif_sizes sizes{};
    if (::syscall(SYS_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &sizes) != 0 ||
        ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        Tell(control, "unheld " + QByteArray(std::strerror(errno)));
        return false;
    }
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_bind, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    const int notices =
        static_cast<int>(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
    if (notices < 0) {
        Tell(control, "unheld " + QByteArray(std::strerror(errno)));
        return false;
    }
    std::thread([notices, control, sizes] {
        std::vector<char> notice(sizes.seccomp_notif);
        std::vector<char> answer(sizes.seccomp_notif_resp);
        bool first = true;
        for (;;) {
            std::fill(notice.begin(), notice.end(), 0);
            if (::ioctl(notices, SECCOMP_IOCTL_NOTIF_RECV, notice.data()) != 0) {
                if (errno == EINTR || errno == ENOENT) continue;
                return;
            }
            if (std::exchange(first, false)) {
                Tell(control, "held");
                char go = 0;
                while (::recv(control, &go, 1, 0) < 0 && errno == EINTR) {
                }
            }
            std::fill(answer.begin(), answer.end(), 0);
            auto* response = reinterpret_cast<seccomp_notif_resp*>(answer.data());
            response->id = reinterpret_cast<const seccomp_notif*>(notice.data())->id;
            response->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
            ::ioctl(notices, SECCOMP_IOCTL_NOTIF_SEND, answer.data());
        }
    }).detach();
    return true;
}

// The holder, in a child of its own: it tells the test whether it listens
// and each path it is handed, until the test closes its end.
[[noreturn]] void RunHolder(const TestSupport::ChildPart& child)
{
    const Case& c = kCases[child.part];
    const int control = child.descriptors.at(0);
    if (c.held && !HoldTheFirstBind(control)) std::_Exit(0);
    SingleInstance holder(SocketIn(child.folder), LockIn(child.folder, c.lockless), SingleInstance::Options());
    QObject::connect(&holder, &SingleInstance::DocumentsReceived, [control](const QStringList& paths) {
        for (const QString& path : paths) Tell(control, "received " + QFile::encodeName(path));
    });
    if (!holder.Listen()) {
        Tell(control, "refused " + holder.ListenFailure().toUtf8());
        std::_Exit(0);
    }
    Tell(control, "listening " + holder.SocketFailure().toUtf8());
    QEventLoop loop;
    QSocketNotifier ended(control, QSocketNotifier::Read);
    QObject::connect(&ended, &QSocketNotifier::activated, &loop, [&loop, control] {
        char byte = 0;
        if (::recv(control, &byte, 1, MSG_DONTWAIT) == 0) loop.quit();
    });
    loop.exec();
    std::_Exit(0);
}

// Another program of this user's listening at a path: it takes every
// connection, reads whatever is sent, answers nothing, and tells how many
// bytes it was sent and how many connections it took.
class OtherProgram {
public:
    explicit OtherProgram(const QString& path)
    {
        static const char script[] = R"(
import os, select, socket, sys
listening = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listening.bind(os.fsencode(sys.argv[1]))
listening.listen(64)
print("listening", flush=True)
open_ = []
sent = 0
taken = 0
while True:
    ready = select.select([listening, sys.stdin] + open_, [], [])[0]
    for one in ready:
        if one is sys.stdin:
            if not sys.stdin.readline():
                sys.exit(0)
            print("sent %d taken %d" % (sent, taken), flush=True)
        elif one is listening:
            connection = listening.accept()[0]
            open_.append(connection)
            taken += 1
            print("taken", flush=True)
        else:
            bytes_ = one.recv(65536)
            sent += len(bytes_)
            if not bytes_:
                open_.remove(one)
                one.close()
)";
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.start(QStandardPaths::findExecutable(QStringLiteral("python3")),
                       {QStringLiteral("-c"), QString::fromLatin1(script), path});
        mListening = NextLine() == "listening";
    }
    ~OtherProgram()
    {
        mProcess.closeWriteChannel();
        if (!mProcess.waitForFinished(20000)) mProcess.kill();
        mProcess.waitForFinished(20000);
    }
    bool Listening() const { return mListening; }
    // Until it has taken a connection since the last call.
    bool TakesOne()
    {
        for (;;) {
            const QByteArray line = NextLine();
            if (line == "taken") return true;
            if (line.isEmpty()) return false;
        }
    }
    // The bytes it was sent so far, and the connections it took; -1 where it does not tell.
    std::pair<qint64, qint64> Sent()
    {
        mProcess.write("?\n");
        for (;;) {
            const QByteArray line = NextLine();
            if (line.isEmpty()) return {-1, -1};
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 4 && words[0] == "sent") return {words[1].toLongLong(), words[3].toLongLong()};
        }
    }

private:
    QByteArray NextLine()
    {
        while (!mProcess.canReadLine()) {
            if (!mProcess.waitForReadyRead(20000)) return {};
        }
        return mProcess.readLine().trimmed();
    }
    QProcess mProcess;
    bool mListening = false;
};

// A call of the system's that fails on the thread that sets it: the
// reading of a lock file, the listing of a process's descriptors, the
// reading of one of them, the opening of the system's table of listening
// sockets, or an answer of its diagnostics of sockets, each time (times -1)
// or that many times.
enum class Call { None, LockRead, DescriptorListing, DescriptorLink, TableRead, Diagnostics };
struct Injected {
    Call call = Call::None;
    int error = 0;
    int times = 0;
    // The lock file's identity, for its reading.
    dev_t device = 0;
    ino_t node = 0;
    // The calls failed.
    int failed = 0;
};
thread_local Injected tInjected;

bool Fails(Call call)
{
    Injected& injected = tInjected;
    if (injected.call != call || injected.times == 0) return false;
    if (injected.times > 0) --injected.times;
    ++injected.failed;
    errno = injected.error;
    return true;
}

// Whether a path is a process's folder of descriptors ("/proc/<id>/fd"), or
// (within) one of them.
bool DescriptorPath(QByteArrayView path, bool within)
{
    if (!path.startsWith("/proc/")) return false;
    qsizetype at = 6;
    while (at < path.size() && path[at] >= '0' && path[at] <= '9') ++at;
    if (at == 6 || !path.sliced(at).startsWith("/fd")) return false;
    return within ? path.size() > at + 4 && path[at + 3] == '/' : path.size() == at + 3;
}

} // namespace

// Stand in for the system's calls in this program, so that a test can fail
// them on a launch's thread.
extern "C" ssize_t pread(int descriptor, void* bytes, size_t size, off_t offset)
{
    struct stat status {};
    if (tInjected.call == Call::LockRead && ::fstat(descriptor, &status) == 0 && status.st_dev == tInjected.device &&
        status.st_ino == tInjected.node && Fails(Call::LockRead)) {
        return -1;
    }
    return static_cast<ssize_t>(::syscall(SYS_pread64, descriptor, bytes, size, offset));
}

extern "C" int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    if (tInjected.call == Call::TableRead && std::strcmp(path, "/proc/net/unix") == 0 && Fails(Call::TableRead)) {
        return -1;
    }
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

// The table is read where the system's diagnostics of sockets cannot be
// had; they are refused on the thread that fails the table's opening.
bool AppTest::SocketDiagnosticsRefused()
{
    return tInjected.call == Call::TableRead;
}

// An answer of the diagnostics of sockets.
extern "C" ssize_t recv(int descriptor, void* bytes, size_t size, int flags)
{
    int domain = 0;
    socklen_t length = sizeof domain;
    if (tInjected.call == Call::Diagnostics && ::getsockopt(descriptor, SOL_SOCKET, SO_DOMAIN, &domain, &length) == 0 &&
        domain == AF_NETLINK && Fails(Call::Diagnostics)) {
        return -1;
    }
    return static_cast<ssize_t>(::syscall(SYS_recvfrom, descriptor, bytes, size, flags, nullptr, nullptr));
}

extern "C" dirent* readdir(DIR* listing)
{
    using Readdir = dirent* (*)(DIR*);
    static const auto next = reinterpret_cast<Readdir>(::dlsym(RTLD_NEXT, "readdir"));
    if (tInjected.call == Call::DescriptorListing) {
        char folder[64] = {};
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(::dirfd(listing));
        const ssize_t read = ::syscall(SYS_readlink, self.constData(), folder, sizeof folder - 1);
        if (read > 0 && DescriptorPath(QByteArrayView(folder, read), false) && Fails(Call::DescriptorListing)) {
            return nullptr;
        }
    }
    return next(listing);
}

extern "C" ssize_t readlink(const char* path, char* bytes, size_t size) noexcept
{
    if (tInjected.call == Call::DescriptorLink && DescriptorPath(QByteArrayView(path), true) &&
        Fails(Call::DescriptorLink)) {
        return -1;
    }
    return static_cast<ssize_t>(::syscall(SYS_readlink, path, bytes, size));
}

namespace {

} // namespace

// Whatever listens at the instance's name that is not the instance (another
// program of this user's listening there before the holder starts, or put
// there while the holder is held between naming its socket in the lock file
// and binding it; at a path too long for a folder of the holder's own beside
// it; where no lock is to be had), a launch carrying a document hands it to
// the holder alone, which opens it and answers the launch; the other program
// is sent nothing. The holder goes on as the instance beside it, with the
// lock or without it.
TEST(SingleInstancePeer, ALaunchHandsItsDocumentToTheHolderAloneWhateverElseListensAtItsName)
{
    const TestSupport::ChildPart& child = TestSupport::ThisChildPart();
    if (child.part >= 0) RunHolder(child);
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {
        GTEST_SKIP() << "no python3 on PATH to listen at the instance's name";
    }
    std::vector<std::string> unheld;
    for (int part = 0; part < int(std::size(kCases)); ++part) {
        const Case& c = kCases[part];
        SCOPED_TRACE(c.what);
        const TestSupport::ShortTemporaryDir base;
        QString folder = base.path();
        if (c.pathBytes > 0) {
            const qsizetype pad = c.pathBytes - QFile::encodeName(SocketIn(folder)).size() - 1;
            if (pad < 1) {
                ADD_FAILURE() << "a temporary folder too long for a socket's path of " << c.pathBytes << " bytes";
                continue;
            }
            folder += u'/' + QString(pad, u'p');
            ASSERT_TRUE(QDir().mkdir(folder));
            ASSERT_EQ(QFile::encodeName(SocketIn(folder)).size(), c.pathBytes);
        }
        if (c.lockless) {
            QFile file(folder + QStringLiteral("/file"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const QString name = SocketIn(folder);
        const QString document = folder + QStringLiteral("/a.eps");
        std::optional<OtherProgram> other;
        if (c.other == Other::Before) {
            other.emplace(name);
            ASSERT_TRUE(other->Listening()) << "python3 did not listen at " << name.toStdString();
        }
        int control[2] = {-1, -1};
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, control), 0) << std::strerror(errno);
        const auto closed = qScopeGuard([&control] {
            for (int& one : control) {
                if (one >= 0) ::close(std::exchange(one, -1));
            }
        });
        TestSupport::TestChild holder(part, folder, {control[1]});
        ASSERT_GT(holder.Id(), 0);
        ::close(std::exchange(control[1], -1));
        std::future<std::pair<bool, QString>> launched;
        const auto launch = [&] {
            launched = std::async(std::launch::async, [name, lockless = c.lockless, folder, document] {
                SingleInstance later(name, LockIn(folder, lockless), SingleInstance::Options());
                if (later.Listen()) return std::make_pair(false, QStringLiteral("the launch started as an instance"));
                if (!later.ListenFailure().isEmpty()) return std::make_pair(false, later.ListenFailure());
                const bool sent = later.Send({document}, 3000);
                return std::make_pair(sent, later.SendFailure());
            });
        };
        if (c.held) {
            const std::optional<QByteArray> held = ReadLine(control[0]);
            ASSERT_TRUE(held) << "the holder ended";
            if (held->startsWith("unheld")) {
                unheld.push_back(c.what + (": " + held->toStdString()));
                continue;
            }
            ASSERT_EQ(*held, "held");
            if (c.other == Other::WhileBinding) {
                other.emplace(name);
                ASSERT_TRUE(other->Listening()) << "python3 did not listen at " << name.toStdString();
            }
            // The launch, woken by the lock file naming the socket, looks at
            // what listens there first: a connection taken past those the
            // holder made as it started.
            other->Sent();
            launch();
            EXPECT_TRUE(other->TakesOne()) << "the launch never looked at the other program";
            ASSERT_EQ(::send(control[0], "g", 1, MSG_NOSIGNAL), 1);
        }
        const std::optional<QByteArray> listening = ReadLine(control[0]);
        ASSERT_TRUE(listening) << "the holder ended";
        EXPECT_EQ(listening->toStdString(), "listening ") << "the holder did not listen";
        if (!c.held) launch();
        const auto [sent, failure] = launched.get();
        EXPECT_TRUE(sent) << failure.toStdString();
        if (sent) {
            EXPECT_EQ(ReadLine(control[0]).value_or("(none)").toStdString(),
                      ("received " + QFile::encodeName(document)).toStdString());
        }
        const auto [bytes, taken] = other->Sent();
        EXPECT_EQ(bytes, 0) << "bytes sent to the other program, over " << taken << " connections";
        other.reset();
        ::close(std::exchange(control[0], -1));
        const int status = holder.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    if (!unheld.empty()) GTEST_SKIP() << "no call held for the test: " << unheld.front();
}

// A call a launch's or a start's judgement rests on that fails (the reading
// of the lock file, the listing of the listener's descriptors, the reading of
// one of them) is told as itself, never read as an answer: failed once as a
// launch looks for the holder, with another program of this user's listening
// at the name, the launch looks again and hands its document to the holder
// alone; failed as it sends, it sends nothing and says which call failed and
// why; the lock file unread at a start, the start takes no socket and says so.
TEST(SingleInstancePeer, ACallThatFailsIsToldAndNeverReadAsAnAnswer)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {
        GTEST_SKIP() << "no python3 on PATH to listen at the instance's name";
    }
    enum class When { Looking, Sending, Starting };
    const struct {
        const char* what;
        Call call;
        When when;
    } calls[] = {
        {"the lock file's reading, as the launch looks for the holder", Call::LockRead, When::Looking},
        {"the lock file's reading, at a start", Call::LockRead, When::Starting},
        {"the listing of the listener's descriptors, as the launch looks for the holder", Call::DescriptorListing,
         When::Looking},
        {"the listing of the listener's descriptors, as the launch sends", Call::DescriptorListing, When::Sending},
        {"the reading of a descriptor of the listener's, as the launch looks for the holder", Call::DescriptorLink,
         When::Looking},
        {"the reading of a descriptor of the listener's, as the launch sends", Call::DescriptorLink, When::Sending},
        {"the opening of the system's table of sockets, as the launch looks for the holder", Call::TableRead,
         When::Looking},
        {"the opening of the system's table of sockets, as the launch sends", Call::TableRead, When::Sending},
        {"the opening of the system's table of sockets, at a start", Call::TableRead, When::Starting},
        {"an answer of the system's diagnostics of sockets, as the launch looks for the holder", Call::Diagnostics,
         When::Looking},
        {"an answer of the system's diagnostics of sockets, as the launch sends", Call::Diagnostics, When::Sending},
    };
    const int errors[] = {EIO, EMFILE, ENFILE, ENOMEM, EACCES, EINTR};
    for (const auto& c : calls) {
        for (const int error : errors) {
            // Only a read is tried again where it is cut short.
            if (error == EINTR && c.call != Call::LockRead) continue;
            SCOPED_TRACE(testing::Message() << c.what << ", " << std::strerror(error));
            const TestSupport::ShortTemporaryDir folder;
            const QString name = SocketIn(folder.path());
            const QString lock = folder.path() + QStringLiteral("/Instance.lock");
            const QString document = folder.path() + QStringLiteral("/a.eps");
            if (c.when == When::Starting) {
                {
                    QFile made(lock);
                    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
                }
                struct stat status {};
                ASSERT_EQ(::stat(QFile::encodeName(lock).constData(), &status), 0);
                std::future<std::pair<bool, QString>> started = std::async(std::launch::async, [&] {
                    // A read cut short is cut once: it is tried again.
                    tInjected = {c.call, error, error == EINTR ? 1 : -1, status.st_dev, status.st_ino};
                    SingleInstance start(name, lock, SingleInstance::Options());
                    const bool listening = start.Listen();
                    const bool failed = tInjected.failed > 0;
                    tInjected = {};
                    return std::make_pair(listening, failed ? start.ListenFailure() : QStringLiteral("(not read)"));
                });
                const auto [listening, failure] = started.get();
                if (error == EINTR) {
                    EXPECT_TRUE(listening) << failure.toStdString();
                    continue;
                }
                EXPECT_FALSE(listening) << "a start took a call that failed for an answer";
                const QString reason = QString::fromLocal8Bit(std::strerror(error));
                EXPECT_EQ(failure, c.call == Call::LockRead
                                       ? QStringLiteral("Tessaly cannot read its instance lock %1 (%2).")
                                             .arg(Platform::NameInMessage(lock), reason)
                                       : QStringLiteral("Tessaly cannot tell where the running Tessaly listens "
                                                        "(/proc/net/unix: %1).")
                                             .arg(reason));
                EXPECT_EQ(QDir(folder.path()).entryList(QDir::System | QDir::AllEntries | QDir::NoDotAndDotDot),
                          QStringList{QStringLiteral("Instance.lock")})
                    << "a socket made by a start whose call failed";
                continue;
            }
            OtherProgram other(name);
            ASSERT_TRUE(other.Listening()) << "python3 did not listen at " << name.toStdString();
            SingleInstance holder(name, lock, SingleInstance::Options());
            ASSERT_TRUE(holder.Listen()) << holder.ListenFailure().toStdString();
            QSignalSpy received(&holder, &SingleInstance::DocumentsReceived);
            struct stat status {};
            ASSERT_EQ(::stat(QFile::encodeName(lock).constData(), &status), 0);
            std::atomic<bool> done{false};
            std::future<std::tuple<bool, QString, int>> launched = std::async(std::launch::async, [&] {
                const auto woken = qScopeGuard([&done] {
                    done = true;
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
                });
                const Injected injected{c.call, error, c.when == When::Looking ? 1 : -1, status.st_dev, status.st_ino};
                SingleInstance launch(name, lock, SingleInstance::Options());
                if (c.when == When::Looking) tInjected = injected;
                if (launch.Listen()) return std::make_tuple(false, QStringLiteral("started as an instance"), 0);
                if (c.when == When::Sending) tInjected = injected;
                const bool sent = launch.Send({document}, 3000);
                const int failed = tInjected.failed;
                tInjected = {};
                return std::make_tuple(sent, launch.ListenFailure() + launch.SendFailure(), failed);
            });
            ASSERT_TRUE(AppTest::RunUntil([&] { return done.load(); }));
            const auto [sent, failure, failed] = launched.get();
            EXPECT_GE(failed, 1) << "the call never failed";
            if (c.when == When::Looking) {
                EXPECT_TRUE(sent) << failure.toStdString();
                if (sent) {
                    EXPECT_TRUE(AppTest::RunUntil([&] { return !received.isEmpty(); }));
                    EXPECT_EQ(received.value(0).value(0).toStringList(), QStringList{document});
                }
            } else {
                EXPECT_FALSE(sent) << "sent where the listener could not be judged";
                EXPECT_TRUE(failure.contains(QString::fromLocal8Bit(std::strerror(error)))) << failure.toStdString();
                EXPECT_TRUE(failure.contains(c.call == Call::Diagnostics
                                                 ? QStringLiteral("the system's diagnostics of sockets")
                                                 : QStringLiteral("/proc/")))
                    << failure.toStdString();
                QCoreApplication::processEvents();
                EXPECT_TRUE(received.isEmpty());
            }
            const auto [bytes, taken] = other.Sent();
            EXPECT_EQ(bytes, 0) << "bytes sent to the other program, over " << taken << " connections";
        }
    }
}
