#include "app/SingleInstance.h"

#include "platform/FileWatches.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why the lock could not be had, naming the folder it is taken on.
QString CannotLock(const QString& folder, const QString& reason)
{
    return QStringLiteral("Tessaly cannot take its instance lock on %1: %2. It keeps it on the folder of its settings.")
        .arg(Platform::NameInMessage(folder), reason);
}

// An abstract socket address (a zero byte, then the name, with no ending
// zero: its length is the address's), and its size.
socklen_t AbstractAddress(const QByteArray& name, sockaddr_un* address)
{
    *address = {};
    address->sun_family = AF_UNIX;
    const auto size = std::min<std::size_t>(name.size(), sizeof address->sun_path - 1);
    std::memcpy(address->sun_path + 1, name.constData(), size);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
}

// A name nobody can foresee: 128 bits of the system's random source.
std::optional<QByteArray> DrawName()
{
    unsigned char bytes[16];
    for (std::size_t got = 0; got < sizeof bytes;) {
        const ssize_t read = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return std::nullopt;
        got += static_cast<std::size_t>(read);
    }
    return "tessaly-" + QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex();
}

// What a holder writes where launches find it, one line: its address ("-"
// where it has no socket), its process as it knows itself, the descriptor it
// holds the lock through, and its network namespace. A holder empties its
// records as it takes the lock and before it lets it go: a record read
// while the lock is held is its holder's. A line not ended is none.
struct Record {
    QByteArray address;
    qint64 process = 0;
    int descriptor = -1;
    QByteArray network;
};

QByteArray RecordLine(const Record& record)
{
    return "tessaly-instance " + record.address + ' ' + QByteArray::number(record.process) + ' ' +
           QByteArray::number(record.descriptor) + ' ' + (record.network.isEmpty() ? "-" : record.network) + '\n';
}

std::optional<Record> ParseRecord(const QByteArray& bytes)
{
    if (!bytes.endsWith('\n') || bytes.count('\n') != 1) return std::nullopt;
    const QList<QByteArray> fields = bytes.trimmed().split(' ');
    if (fields.size() != 5 || fields[0] != "tessaly-instance") return std::nullopt;
    Record record;
    bool process = false;
    bool descriptor = false;
    record.address = fields[1];
    record.process = fields[2].toLongLong(&process);
    record.descriptor = fields[3].toInt(&descriptor);
    record.network = fields[4] == "-" ? QByteArray() : fields[4];
    const bool named = record.address == "-" || (record.address.startsWith("tessaly-") && record.address.size() == 40);
    if (!named || !process || !descriptor || record.descriptor < 0) return std::nullopt;
    return record;
}

// The record in the file at the path, where it is a file of this user's.
std::optional<Record> ReadRecord(const QString& path)
{
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (file < 0) return std::nullopt;
    char bytes[256];
    struct stat status {};
    ssize_t read = -1;
    if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()) {
        do {
            read = ::pread(file, bytes, sizeof bytes, 0);
        } while (read < 0 && errno == EINTR);
    }
    ::close(file);
    if (read <= 0) return std::nullopt;
    return ParseRecord(QByteArray(bytes, read));
}

// A file of this user's alone for a record at the path, made where missing
// and never through a symbolic link; -1 with the reason otherwise.
int OpenRecordFile(const QString& path, QString* reason)
{
    const QByteArray bytes = QFile::encodeName(path);
    int file = ::open(bytes.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (file < 0 && errno == ENOENT && QDir().mkpath(QFileInfo(path).path())) {
        file = ::open(bytes.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    }
    if (file < 0) {
        *reason = errno == ELOOP ? QStringLiteral("it is a symbolic link") : SystemReason(errno);
        return -1;
    }
    struct stat status {};
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        ::close(file);
        *reason = QStringLiteral("it is not a file of this user's");
        return -1;
    }
    if ((status.st_mode & 077) != 0 && ::fchmod(file, 0600) != 0) {
        *reason = SystemReason(errno);
        ::close(file);
        return -1;
    }
    return file;
}

// Writes the bytes over the file's, in one write, and only then cuts what
// is left past them; false with errno where it cannot.
bool WriteRecord(int file, const QByteArray& bytes)
{
    return ::pwrite(file, bytes.constData(), bytes.size(), 0) == bytes.size() && ::ftruncate(file, bytes.size()) == 0;
}

// Whether the descriptor is open on the file at the path, not on one removed or replaced.
bool StillAt(int descriptor, const QString& path)
{
    struct stat open {};
    struct stat at {};
    return ::fstat(descriptor, &open) == 0 && ::lstat(QFile::encodeName(path).constData(), &at) == 0 &&
           open.st_dev == at.st_dev && open.st_ino == at.st_ino;
}

// The files a holder whose lock file cannot be written records itself in,
// named after the identity of the folder it locks: in this user's state
// folder, then in the runtime folder.
QStringList SideRecords(const struct stat& folder)
{
    const QString file =
        QStringLiteral("tessaly-instance-%1-%2").arg(quint64(folder.st_dev), 0, 16).arg(quint64(folder.st_ino), 0, 16);
    QStringList paths;
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state) && QDir::isAbsolutePath(QDir::homePath())) {
        state = QDir::homePath() + QStringLiteral("/.local/state");
    }
    if (QDir::isAbsolutePath(state)) paths << state + u'/' + file;
    if (const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR"); QDir::isAbsolutePath(runtime)) {
        paths << runtime + u'/' + file;
    }
    return paths;
}

// This process's network namespace as the system names it; empty where it cannot tell.
QByteArray NetworkNamespace()
{
    struct stat status {};
    if (::stat("/proc/self/ns/net", &status) != 0) return {};
    return QByteArray::number(quint64(status.st_dev)) + ':' + QByteArray::number(quint64(status.st_ino));
}

// Whether /proc shows the processes of this process's own namespace, so
// that a process number it was given names the same process there.
bool ProcessesVisible()
{
    char self[32] = {};
    const ssize_t read = ::readlink("/proc/self", self, sizeof self - 1);
    return read > 0 && QByteArray(self, read) == QByteArray::number(::getpid());
}

// What the system tells of a process's descriptor: it holds the
// exclusive lock on the file of that inode, it does not (no such process or
// descriptor, or no such lock), or that cannot be read (why says so).
struct Holding {
    enum Kind { No, Yes, Unknown } kind = No;
    QString why;
};

Holding HoldsLock(qint64 process, int descriptor, quint64 node)
{
    const QByteArray path = "/proc/" + QByteArray::number(process) + "/fdinfo/" + QByteArray::number(descriptor);
    const int file = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (file < 0 && (errno == ENOENT || errno == ESRCH)) return {};
    if (file < 0) return {Holding::Unknown, QStringLiteral("%1: %2").arg(QFile::decodeName(path), SystemReason(errno))};
    QByteArray bytes;
    for (;;) {
        char block[4096];
        const ssize_t read = ::read(file, block, sizeof block);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) {
            const int error = errno;
            ::close(file);
            // A descriptor closed as it was read is not held.
            if (error == ENOENT || error == ESRCH) return {};
            return {Holding::Unknown, QStringLiteral("%1: %2").arg(QFile::decodeName(path), SystemReason(error))};
        }
        if (read == 0) break;
        bytes.append(block, read);
    }
    ::close(file);
    // The lines give the descriptor's inode, and each lock its open file
    // holds: "lock:\t1: FLOCK  ADVISORY  WRITE <process> <major:minor:inode> 0 EOF".
    bool locked = false;
    for (const QByteArray& line : bytes.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 2 && fields[0] == "ino:" && fields[1].toULongLong() != node) return {};
        if (fields.size() >= 7 && fields[0] == "lock:" && fields[2] == "FLOCK" && fields[4] == "WRITE" &&
            fields[6].mid(fields[6].lastIndexOf(':') + 1).toULongLong() == node) {
            locked = true;
        }
    }
    return {locked ? Holding::Yes : Holding::No, {}};
}

// What listens at the other end of a connection: the instance (a process
// of this user's that, where this process can see it, holds the lock
// through the descriptor given; where there is no lock, -1, any of this
// user's), another program, or one that cannot be judged.
Holding JudgePeer(int connected, int descriptor, quint64 node)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(connected, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
        return {Holding::Unknown, QStringLiteral("asking the listener who it is: %1").arg(SystemReason(errno))};
    }
    if (peer.uid != ::geteuid()) return {};
    // A process of another pid namespace is not seen from here: its user is what is known.
    if (descriptor < 0 || peer.pid == 0 || !ProcessesVisible()) return {Holding::Yes, {}};
    return HoldsLock(peer.pid, descriptor, node);
}

// A socket connected to the abstract address, within the wait (the queue of
// a listener that takes no connection now is waited on), or -1 with errno:
// ECONNREFUSED where nothing listens there.
int ConnectTo(const QByteArray& name, int timeoutMs)
{
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return -1;
    sockaddr_un address{};
    const socklen_t size = AbstractAddress(name, &address);
    const QDeadlineTimer deadline(std::max(timeoutMs, 1));
    for (;;) {
        const qint64 left = std::max<qint64>(deadline.remainingTime(), 1);
        const timeval wait{static_cast<time_t>(left / 1000), static_cast<suseconds_t>(left % 1000 * 1000)};
        ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), size) == 0) break;
        if (errno == EINTR && !deadline.hasExpired()) continue;
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    const timeval none{};
    ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none);
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    return descriptor;
}

// Wakes a launch waiting for the lock's holder to write its record: the
// lock file is written or its folder changes. Where no watch can be made,
// the wait is the longest step alone. The watch is made at the first wait,
// not before: a launch that takes the lock at once makes none.
class LockWatch {
public:
    explicit LockWatch(const QString& file) : mFolder(QFile::encodeName(QFileInfo(file).path())) {}
    ~LockWatch()
    {
        if (mDescriptor >= 0) ::close(mDescriptor);
    }
    LockWatch(const LockWatch&) = delete;
    LockWatch& operator=(const LockWatch&) = delete;

    // Until something changes, or at most the time given; the changes seen
    // are let go. The first returns as soon as the watch is made, so that
    // the caller looks again at what changed before it.
    void Wait(int ms)
    {
        if (!mMade) {
            mMade = true;
            mDescriptor = Platform::OpenFileWatches(IN_CLOEXEC | IN_NONBLOCK);
            if (mDescriptor >= 0 &&
                Platform::AddFileWatch(mDescriptor, mFolder.constData(),
                                       IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_ONLYDIR) < 0) {
                ::close(std::exchange(mDescriptor, -1));
            }
            if (mDescriptor >= 0) return;
        }
        if (mDescriptor < 0) {
            ::poll(nullptr, 0, ms);
            return;
        }
        pollfd changed{mDescriptor, POLLIN, 0};
        if (::poll(&changed, 1, ms) != 1) return;
        char events[4096];
        while (Platform::ReadFileWatches(mDescriptor, events, sizeof events) > 0) {
        }
    }

private:
    QByteArray mFolder;
    bool mMade = false;
    int mDescriptor = -1;
};

// The quit signals caught, and those the application has handled: the
// instances are held while some are not handled. An answer is written only
// between the receiver's marking it as on its way and its looking at the
// signals again; a signal's handler waits for those on their way, so that
// once it has returned no answer is written.
std::atomic<quint64> sQuitSignalsCaught{0};
std::atomic<quint64> sQuitSignalsHandled{0};
std::atomic<int> sAnswersOnTheirWay{0};
static_assert(std::atomic<quint64>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

bool QuitSignalPending() noexcept
{
    return sQuitSignalsCaught.load() != sQuitSignalsHandled.load();
}

// The quit signals, which a receiver's thread does not take while an answer
// is on its way there: a handler waiting for it never runs on the thread
// writing it.
sigset_t QuitSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, signal);
    return set;
}

} // namespace

// Filled on the receiver's thread, emptied on the instance's. A message joins
// before its answer is written, so that the event emitting it is on its way
// first, and leaves again when the answer could not be written, both under
// the lock: the instance's thread sees only messages whose answer is known.
struct SingleInstance::Inbox {
    struct Message {
        quint64 number;
        QStringList paths;
    };
    std::mutex mutex;
    std::deque<Message> messages;
    // The number of the last message read.
    quint64 read = 0;
    // An emission is queued on the instance's thread.
    bool posted = false;
};

QString SingleInstance::DefaultLockFile()
{
    // Beside the stored preferences, whatever the runtime folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tessaly/Instance.lock");
}

// Listens and answers on the instance's thread: each message is answered as
// soon as it is read, whatever the application's thread is doing, once its
// paths are on their way to the instance's thread. It keeps the holder's
// record where launches find it.
class SingleInstance::Receiver : public QObject {
public:
    Receiver(SingleInstance* owner, const Options& options)
        : mOwner(owner), mDeadlineMs(options.messageDeadlineMs), mStoppedSendingMs(options.stoppedSendingMs),
          mGiveWayMs(options.giveWayMs)
    {
        mClock.start();
        mRetry->setSingleShot(true);
        connect(mRetry, &QTimer::timeout, this, &Receiver::Resume);
        mRevisit->setInterval(RevisitMs);
        connect(mRevisit, &QTimer::timeout, this, &Receiver::Revisit);
        mKeepCheck->setInterval(std::max(options.keepCheckMs, 1));
        connect(mKeepCheck, &QTimer::timeout, this, &Receiver::KeepRecord);
    }
    ~Receiver() override
    {
        Stop();
        delete mWatchNotifier;
        if (mWatch >= 0) ::close(mWatch);
    }

    // A launch waits in the system's queue while the receiver has no room
    // for its connection; a burst of them at once waits there rather than
    // being refused.
    static constexpr int QueuedConnections = 4096;

    // On the receiver's thread: takes the listening socket (none: -1) and
    // answers the launches that connect to it.
    void Listen(int listening)
    {
        Stop();
        mListening = listening;
        // Connections take at most a quarter of the descriptors the process may open.
        rlimit descriptors{};
        mMaxOpen = MaxOpenConnections;
        if (::getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur != RLIM_INFINITY) {
            mMaxOpen = std::clamp<std::size_t>(descriptors.rlim_cur / 4, MaxHeldMessages, MaxOpenConnections);
        }
        if (mListening < 0) return;
        mWaiting = new QSocketNotifier(mListening, QSocketNotifier::Read, this);
        connect(mWaiting, &QSocketNotifier::activated, this, &Receiver::Accept);
    }

    // On the receiver's thread: keeps the record (its bytes) in the file at
    // its path, written again once that file is removed, replaced or written
    // over: told by a watch of its folder (its own name's changes alone),
    // else looked at every keepCheckMs.
    void Keep(const QByteArray& record)
    {
        mRecordLine = record;
        if (mOwner->mRecordPath.isEmpty()) return;
        mRecordName = QFile::encodeName(QFileInfo(mOwner->mRecordPath).fileName());
        mWatch = Platform::OpenFileWatches(IN_CLOEXEC | IN_NONBLOCK);
        const QByteArray folder = QFile::encodeName(QFileInfo(mOwner->mRecordPath).path());
        if (mWatch >= 0 &&
            Platform::AddFileWatch(mWatch, folder.constData(),
                                   IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY |
                                       IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR) >= 0) {
            mWatchNotifier = new QSocketNotifier(mWatch, QSocketNotifier::Read, this);
            connect(mWatchNotifier, &QSocketNotifier::activated, this, &Receiver::Changed);
        } else {
            if (mWatch >= 0) ::close(std::exchange(mWatch, -1));
            mKeepCheck->start();
        }
        KeepRecord();
    }

    // On the receiver's thread, as the holder ends: its record is emptied
    // before its socket closes, so that no launch takes a record read
    // meanwhile for a holder that listens.
    void Retire()
    {
        mKeepCheck->stop();
        if (mOwner->mRecord >= 0) {
            [[maybe_unused]] const int emptied = ::ftruncate(mOwner->mRecord, 0);
        }
        Stop();
    }

    // On the receiver's thread: no connection is taken or read until
    // Release, so no launch is answered; each waits with its bytes left with
    // the system.
    void Hold()
    {
        mHeld = true;
        SetWaiting(false);
        mRetry->stop();
    }

    // On the receiver's thread: the hold ends.
    void Release()
    {
        mHeld = false;
        ServeAgain();
    }

    // On the receiver's thread: unless still held or closed, every connection
    // is served again, in the order taken, and the waiting ones taken.
    void ServeAgain()
    {
        if (Held() || mClosed) return;
        std::vector<quint64> ids;
        for (const std::unique_ptr<Connection>& connection : mConnections) ids.push_back(connection->id);
        for (const quint64 id : ids) {
            if (Connection* connection = Find(id)) Serve(connection);
        }
        Resume();
    }

    // On the receiver's thread: no later launch is answered again; each
    // connection open, and each that comes, ends unanswered at once. The
    // socket stays, so that no later launch takes over while this one ends.
    void Close()
    {
        mClosed = true;
        mHeld = false;
        while (!mConnections.empty()) End(mConnections.front().get());
        Resume();
    }

private:
    bool Held() const { return mHeld || QuitSignalPending(); }

    // A change in the record's folder: one of its own name's has it looked at.
    void Changed()
    {
        bool own = false;
        alignas(inotify_event) char events[16384];
        for (;;) {
            const ssize_t read = Platform::ReadFileWatches(mWatch, events, sizeof events);
            if (read < 0 && errno == EINTR) continue;
            if (read <= 0) break;
            for (ssize_t at = 0; at < read;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                const QByteArrayView name(event->name, event->len > 0 ? qstrnlen(event->name, event->len) : 0);
                // Changes dropped, or the folder itself gone, may have been its own.
                if (name.isEmpty() || name == mRecordName) own = true;
                if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                    // No folder to watch: looked at on the timer from then on.
                    mWatchNotifier->setEnabled(false);
                    mKeepCheck->start();
                }
            }
        }
        if (own) KeepRecord();
    }

    // The record in the file at its path: written again where that is not
    // the file written, or holds other bytes.
    void KeepRecord()
    {
        SingleInstance& owner = *mOwner;
        if (owner.mRecordPath.isEmpty()) return;
        // The folder locked gone from its path (removed, or moved away): the
        // lock is taken on the one there, made where missing, through the
        // descriptor the record names.
        const QString folderPath = QFileInfo(owner.mLockFile).path();
        struct stat locked {};
        struct stat at {};
        if (owner.mLockFailure.isEmpty() && owner.mFolder >= 0 && ::fstat(owner.mFolder, &locked) == 0 &&
            (::stat(QFile::encodeName(folderPath).constData(), &at) != 0 || at.st_dev != locked.st_dev ||
             at.st_ino != locked.st_ino) &&
            QDir().mkpath(folderPath)) {
            const int folder =
                ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
            if (folder >= 0 && ::flock(folder, LOCK_EX | LOCK_NB) == 0) ::dup3(folder, owner.mFolder, O_CLOEXEC);
            if (folder >= 0) ::close(folder);
        }
        if (owner.mRecord < 0 || !StillAt(owner.mRecord, owner.mRecordPath)) {
            QString reason;
            const int file = OpenRecordFile(owner.mRecordPath, &reason);
            // Another's file, or a link, in its place: not written through.
            if (file < 0) return;
            if (owner.mRecord >= 0) ::close(owner.mRecord);
            owner.mRecord = file;
        }
        char bytes[256];
        const ssize_t read = ::pread(owner.mRecord, bytes, sizeof bytes, 0);
        if (read != mRecordLine.size() || QByteArrayView(bytes, read) != mRecordLine) {
            WriteRecord(owner.mRecord, mRecordLine);
        }
    }

    // Connections are taken from the listening socket, or not.
    void SetWaiting(bool on)
    {
        mWaitingOff = !on;
        if (mWaiting) mWaiting->setEnabled(on);
    }

    // How often the connections whose bytes are left with the system are looked at again.
    static constexpr int RevisitMs = 20;

    struct Connection {
        quint64 id;
        int descriptor;
        // Enabled while the connection's bytes are read as they come.
        std::unique_ptr<QSocketNotifier> readable;
        std::unique_ptr<QTimer> deadline;
        // The part of a message read into a place; empty without one.
        QByteArray held;
        bool placed = false;
        // The bytes left with the system when last looked at.
        int waiting = 0;
        // On the receiver's clock, when its bytes last came, or when it was taken.
        qint64 lastBytes = 0;
        // When its message not yet answered began: when it was taken or last answered.
        qint64 begun = 0;
        // Answered, and holding nothing since.
        bool answered = false;
        // A whole message read and not answered, the instance held as its
        // answer was about to be written; answered first once served again.
        QByteArray unanswered;
    };

    // The connections end with the listening socket.
    void Stop()
    {
        mRetry->stop();
        mRevisit->stop();
        for (const std::unique_ptr<Connection>& connection : mConnections) {
            connection->readable.reset();
            connection->deadline.reset();
            ::close(connection->descriptor);
        }
        mConnections.clear();
        mEnded.clear();
        delete mWaiting;
        mWaiting = nullptr;
        if (mListening >= 0) ::close(std::exchange(mListening, -1));
        mWaitingOff = false;
    }

    // Takes each connection waiting, as long as there is room for it: at
    // most mMaxOpen are open at once. Past them, every message already sent
    // is read and answered first, and then the connection idle longest of
    // those that have stopped sending ends, else the one open longest without
    // finishing once it has been open GiveWayMs; until then the others wait.
    void Accept()
    {
        // Closed, every connection waiting is ended at once, held or not.
        if (Held() && !mClosed) {
            SetWaiting(false);
            return;
        }
        for (;;) {
            pollfd waiting{mListening, POLLIN, 0};
            if (::poll(&waiting, 1, 0) != 1 || !(waiting.revents & POLLIN)) return;
            if (!mClosed && !MakeRoom()) return;
            const int descriptor = ::accept4(mListening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (descriptor < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                // Out of descriptors: tried again once a connection ends, or after a while.
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                    SetWaiting(false);
                    mRetry->start(mStoppedSendingMs);
                }
                return;
            }
            // Closed: ended unanswered at once.
            if (mClosed) {
                ::close(descriptor);
                continue;
            }
            Take(descriptor);
        }
    }

    bool Stopped(const Connection& connection, qint64 now) const
    {
        return connection.answered || now - connection.lastBytes >= mStoppedSendingMs;
    }

    // Room for one more connection; false, waiting, while every open
    // connection is still sending and none has been open GiveWayMs.
    bool MakeRoom()
    {
        if (mConnections.size() < mMaxOpen) return true;
        ServeSending();
        if (mConnections.size() < mMaxOpen) return true;
        const qint64 now = mClock.elapsed();
        Connection* idlest = nullptr;
        Connection* longest = nullptr;
        qint64 soonest = std::numeric_limits<qint64>::max();
        for (const std::unique_ptr<Connection>& connection : mConnections) {
            if (Stopped(*connection, now)) {
                if (!idlest || connection->lastBytes < idlest->lastBytes) idlest = connection.get();
            } else {
                soonest = std::min(soonest, connection->lastBytes + mStoppedSendingMs - now);
                if (!longest || connection->begun < longest->begun) longest = connection.get();
            }
        }
        if (!idlest && longest && now - longest->begun >= mGiveWayMs) idlest = longest;
        if (idlest) {
            End(idlest);
            return true;
        }
        if (longest) soonest = std::min(soonest, longest->begun + mGiveWayMs - now);
        // Looked at again as soon as a connection ends, or when the first would
        // have stopped or may give way.
        SetWaiting(false);
        mRetry->start(static_cast<int>(std::max<qint64>(soonest, 1)));
        return false;
    }

    void Resume()
    {
        if (!mWaitingOff) return;
        mRetry->stop();
        SetWaiting(true);
    }

    void Take(int descriptor)
    {
        auto connection = std::make_unique<Connection>();
        const quint64 id = ++mTaken;
        connection->id = id;
        connection->descriptor = descriptor;
        connection->lastBytes = mClock.elapsed();
        connection->begun = connection->lastBytes;
        connection->readable = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        connect(connection->readable.get(), &QSocketNotifier::activated, this, [this, id] {
            if (Connection* open = Find(id)) Serve(open);
        });
        connection->deadline = std::make_unique<QTimer>();
        connection->deadline->setSingleShot(true);
        connection->deadline->setTimerType(Qt::CoarseTimer);
        connect(connection->deadline.get(), &QTimer::timeout, this, [this, id] {
            if (Connection* open = Find(id)) End(open);
        });
        connection->deadline->start(mDeadlineMs);
        mConnections.push_back(std::move(connection));
    }

    Connection* Find(quint64 id) const
    {
        for (const std::unique_ptr<Connection>& connection : mConnections) {
            if (connection->id == id) return connection.get();
        }
        return nullptr;
    }

    // Serves every connection with bytes waiting, in the order taken.
    void ServeSending()
    {
        std::vector<pollfd> descriptors;
        std::vector<quint64> ids;
        for (const std::unique_ptr<Connection>& connection : mConnections) {
            descriptors.push_back({connection->descriptor, POLLIN, 0});
            ids.push_back(connection->id);
        }
        if (::poll(descriptors.data(), descriptors.size(), 0) <= 0) return;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (!descriptors[i].revents) continue;
            // Serving one may end another; it is not served again.
            if (Connection* connection = Find(ids[i])) Serve(connection);
        }
    }

    // Serves the connections whose part of a message is left with the system.
    void Revisit()
    {
        mRevisitQueued = false;
        std::vector<quint64> left;
        for (const std::unique_ptr<Connection>& connection : mConnections) {
            if (!connection->readable->isEnabled()) left.push_back(connection->id);
        }
        for (const quint64 id : left) {
            if (Connection* connection = Find(id)) Serve(connection);
        }
        for (const std::unique_ptr<Connection>& connection : mConnections) {
            if (!connection->readable->isEnabled()) return;
        }
        mRevisit->stop();
    }

    void QueueRevisit()
    {
        if (mRevisitQueued || !mRevisit->isActive()) return;
        mRevisitQueued = true;
        QMetaObject::invokeMethod(this, &Receiver::Revisit, Qt::QueuedConnection);
    }

    // Ends a connection, if it has not ended, and lets it go; a message it
    // has not sent whole is not answered.
    void End(Connection* connection)
    {
        const auto at =
            std::find_if(mConnections.begin(), mConnections.end(),
                         [connection](const std::unique_ptr<Connection>& open) { return open.get() == connection; });
        if (at == mConnections.end()) return;
        std::unique_ptr<Connection> ended = std::move(*at);
        mConnections.erase(at);
        ended->readable->setEnabled(false);
        ended->deadline->stop();
        ::close(ended->descriptor);
        const bool placed = ended->placed;
        // Its notifier or its timer may be where this is called from: the
        // connection is let go once the calls under way have returned, and
        // with the receiver at the latest.
        mEnded.push_back(std::move(ended));
        if (mEnded.size() == 1) {
            QMetaObject::invokeMethod(
                this, [this] { mEnded.clear(); }, Qt::QueuedConnection);
        }
        Resume();
        if (placed) QueueRevisit();
    }

    // A place for a connection's part of a message: one free, else that of
    // the connection idle longest of those holding one that have stopped
    // sending, else that of the one open longest without finishing, if it was
    // opened before the one asking and has been open GiveWayMs. False when
    // no place is to be had.
    bool Place(const Connection* asking)
    {
        // Connections taken within one tick of the clock began in the order taken.
        const auto before = [](const Connection& one, const Connection& other) {
            return one.begun < other.begun || (one.begun == other.begun && one.id < other.id);
        };
        const qint64 now = mClock.elapsed();
        int placed = 0;
        Connection* idlest = nullptr;
        Connection* longest = nullptr;
        for (const std::unique_ptr<Connection>& connection : mConnections) {
            if (!connection->placed) continue;
            ++placed;
            if (connection.get() == asking) continue;
            // Bytes that came and are not yet read are its sending.
            pollfd sending{connection->descriptor, POLLIN, 0};
            if (now - connection->lastBytes < mStoppedSendingMs || ::poll(&sending, 1, 0) == 1) {
                if (before(*connection, *asking) && now - connection->begun >= mGiveWayMs &&
                    (!longest || before(*connection, *longest))) {
                    longest = connection.get();
                }
                continue;
            }
            if (!idlest || connection->lastBytes < idlest->lastBytes) idlest = connection.get();
        }
        if (placed < MaxHeldMessages) return true;
        if (!idlest) idlest = longest;
        if (!idlest) return false;
        End(idlest);
        return true;
    }

    // Reads what the connection has sent: each whole message is taken and
    // answered, those left with the system read whole at once; the part of
    // one is read only into a place, else left with the system until one is
    // free. A message the limits refuse ends the connection unanswered.
    // False when the connection ended.
    bool Serve(Connection* connection)
    {
        if (mClosed) {
            End(connection);
            return false;
        }
        // Served again on release.
        if (Held()) {
            connection->readable->setEnabled(false);
            return true;
        }
        if (!connection->unanswered.isEmpty()) {
            const QByteArray message = std::exchange(connection->unanswered, {});
            if (!Answer(connection, message)) return false;
            if (!connection->unanswered.isEmpty()) return true;
        }
        const int descriptor = connection->descriptor;
        for (;;) {
            if (connection->placed) {
                const qsizetype have = connection->held.size();
                const qsizetype wanted =
                    have < 4 ? 4 - have : 4 + qFromBigEndian<quint32>(connection->held.constData()) - have;
                connection->held.resize(have + wanted);
                const ssize_t read = ::recv(descriptor, connection->held.data() + have, wanted, 0);
                connection->held.resize(have + std::max<ssize_t>(read, 0));
                if (read < 0 && errno == EINTR) continue;
                if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
                if (read <= 0) {
                    End(connection);
                    return false;
                }
                connection->lastBytes = mClock.elapsed();
                connection->answered = false;
                if (connection->held.size() == 4) {
                    const quint32 size = qFromBigEndian<quint32>(connection->held.constData());
                    if (size > MaxMessageBytes) {
                        End(connection);
                        return false;
                    }
                    connection->held.reserve(4 + size);
                }
                if (connection->held.size() < 4 ||
                    connection->held.size() < 4 + qFromBigEndian<quint32>(connection->held.constData())) {
                    continue;
                }
                const QByteArray message = std::exchange(connection->held, {});
                connection->placed = false;
                connection->waiting = 0;
                QueueRevisit();
                if (!Answer(connection, message)) return false;
                if (!connection->unanswered.isEmpty()) return true;
                continue;
            }
            int waiting = 0;
            if (::ioctl(descriptor, FIONREAD, &waiting) != 0) {
                End(connection);
                return false;
            }
            if (waiting == 0) {
                char byte = 0;
                const ssize_t peeked = ::recv(descriptor, &byte, 1, MSG_PEEK);
                if (peeked < 0 && errno == EINTR) continue;
                // Ended by the launch, or failed.
                if (peeked >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                    End(connection);
                    return false;
                }
                connection->waiting = 0;
                break;
            }
            connection->answered = false;
            if (waiting != connection->waiting) {
                connection->waiting = waiting;
                connection->lastBytes = mClock.elapsed();
            }
            char bytes[4];
            const ssize_t peeked = waiting >= 4 ? ::recv(descriptor, bytes, 4, MSG_PEEK) : 0;
            if (peeked < 0 && errno == EINTR) continue;
            if (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                End(connection);
                return false;
            }
            if (peeked == 4) {
                const quint32 size = qFromBigEndian<quint32>(bytes);
                if (size > MaxMessageBytes) {
                    End(connection);
                    return false;
                }
                if (waiting >= 4 + static_cast<qint64>(size)) {
                    QByteArray message(4 + size, Qt::Uninitialized);
                    for (qsizetype got = 0; got < message.size();) {
                        const ssize_t read = ::recv(descriptor, message.data() + got, message.size() - got, 0);
                        if (read < 0 && errno == EINTR) continue;
                        if (read <= 0) {
                            End(connection);
                            return false;
                        }
                        got += read;
                    }
                    connection->waiting = waiting - static_cast<int>(message.size());
                    if (!Answer(connection, message)) return false;
                    if (!connection->unanswered.isEmpty()) return true;
                    continue;
                }
            }
            // Part of a message: read on in a place, or left with the system until one is free.
            if (!Place(connection)) {
                connection->readable->setEnabled(false);
                if (!mRevisit->isActive()) mRevisit->start();
                return true;
            }
            connection->placed = true;
        }
        connection->readable->setEnabled(true);
        return true;
    }

    // Takes a whole message, its size first: its paths are on their way to
    // the instance's thread before it is answered, and are emitted there only
    // once the answer was written to the launch; each one's taking starts the
    // next one's deadline. The hold is looked at as the answer is written: a
    // message whose answer the hold stops is kept unanswered in the
    // connection, which is read no further until served again. False when
    // the connection ended.
    bool Answer(Connection* connection, const QByteArray& message)
    {
        const std::optional<QStringList> paths =
            ReadPaths(QByteArray::fromRawData(message.constData() + 4, message.size() - 4));
        if (!paths) {
            End(connection);
            return false;
        }
        QStringList absolute;
        for (const QString& path : *paths) {
            if (QDir::isAbsolutePath(path)) absolute << QDir::cleanPath(path);
        }
        // In the inbox before the answer, so that the paths of every message
        // answered reach the instance's thread in the order received; taken
        // out again when the launch cannot be told (it has ended, or withdrawn
        // the message when its wait ran out).
        Inbox& inbox = *mOwner->mInbox;
        bool told = false;
        bool held = false;
        {
            // The answer is a byte sent without waiting, so the lock is held
            // no longer than that.
            const std::lock_guard lock(inbox.mutex);
            inbox.messages.push_back({inbox.read + 1, std::move(absolute)});
            if (!std::exchange(inbox.posted, true)) {
                QMetaObject::invokeMethod(
                    mOwner, [owner = mOwner] { owner->EmitReceived(); }, Qt::QueuedConnection);
            }
            // A quit signal sent to this thread meanwhile is taken once the
            // answer is written or withheld, as one sent to another thread
            // waits for it.
            const sigset_t quitSignals = QuitSignalSet();
            sigset_t mask;
            pthread_sigmask(SIG_BLOCK, &quitSignals, &mask);
            sAnswersOnTheirWay.fetch_add(1);
            held = Held();
            if (!held) told = ::send(connection->descriptor, "1", 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1;
            sAnswersOnTheirWay.fetch_sub(1);
            pthread_sigmask(SIG_SETMASK, &mask, nullptr);
            if (told) {
                ++inbox.read;
            } else {
                inbox.messages.pop_back();
            }
        }
        if (held) {
            connection->unanswered = message;
            connection->readable->setEnabled(false);
            return true;
        }
        if (!told) {
            End(connection);
            return false;
        }
        connection->deadline->start(mDeadlineMs);
        connection->answered = true;
        connection->begun = mClock.elapsed();
        return true;
    }

    SingleInstance* mOwner;
    int mListening = -1;
    // Signals a connection waiting in the system's queue; off while there is no room.
    QSocketNotifier* mWaiting = nullptr;
    bool mWaitingOff = false;
    // The watch of the record's folder, and the timer that looks at the
    // record where there is none.
    int mWatch = -1;
    QSocketNotifier* mWatchNotifier = nullptr;
    QTimer* mKeepCheck = new QTimer(this);
    QByteArray mRecordLine;
    QByteArray mRecordName;
    // Children, so that they move to the receiver's thread with it. Goes off
    // when the first open connection would have stopped sending.
    QTimer* mRetry = new QTimer(this);
    // Runs while a connection's part of a message is left with the system.
    QTimer* mRevisit = new QTimer(this);
    bool mRevisitQueued = false;
    QElapsedTimer mClock;
    bool mHeld = false;
    bool mClosed = false;
    const int mDeadlineMs;
    const int mStoppedSendingMs;
    const int mGiveWayMs;
    quint64 mTaken = 0;
    std::size_t mMaxOpen = MaxOpenConnections;
    // The connections open, in the order taken.
    std::vector<std::unique_ptr<Connection>> mConnections;
    // The connections ended since the receiver last came back to its event loop.
    std::vector<std::unique_ptr<Connection>> mEnded;
};

SingleInstance::SingleInstance(QString lockFile, Options options, QObject* parent)
    : QObject(parent), mLockFile(std::move(lockFile)), mOptions(options), mInbox(std::make_unique<Inbox>())
{
}

SingleInstance::~SingleInstance()
{
    if (mThread) {
        // The record emptied and the connections ended on their own thread, before it stops.
        QMetaObject::invokeMethod(
            mReceiver,
            [receiver = mReceiver] {
                receiver->Retire();
                delete receiver;
            },
            Qt::BlockingQueuedConnection);
        mThread->quit();
        mThread->wait();
    } else if (mListening && mRecord >= 0) {
        [[maybe_unused]] const int emptied = ::ftruncate(mRecord, 0);
    }
    if (mSocket >= 0 && !mThread) ::close(mSocket);
    if (mRecord >= 0) ::close(mRecord);
    // The lock goes last.
    if (mFolder >= 0) ::close(mFolder);
}

namespace {

// The inode of the folder open at the descriptor (0: none).
quint64 NodeOf(int folder)
{
    struct stat status {};
    return folder >= 0 && ::fstat(folder, &status) == 0 ? quint64(status.st_ino) : 0;
}

// Why a listener could not be judged, as a launch tells it.
QString CannotTell(const QString& lockFile, const QString& why)
{
    return QStringLiteral("Tessaly cannot tell whether the program listening at the address in %1 is the running "
                          "Tessaly (%2)")
        .arg(Platform::NameInMessage(lockFile), why);
}

} // namespace

bool SingleInstance::FindHolder(int timeoutMs)
{
    // The folder is asked of the system by its descriptor: the launch's own, or one opened to look.
    int folder = mFolder;
    if (folder < 0) {
        folder = ::open(QFile::encodeName(QFileInfo(mLockFile).path()).constData(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    }
    const auto closeFolder = qScopeGuard([&] {
        if (folder != mFolder && folder >= 0) ::close(folder);
    });
    const bool locked = mLockFailure.isEmpty() && folder >= 0;
    QStringList paths{mLockFile};
    if (struct stat status{}; folder >= 0 && ::fstat(folder, &status) == 0) paths += SideRecords(status);
    // A record the system shows its holder holding the lock by comes first
    // (another may be one left where its holder could not empty it).
    std::vector<Record> records;
    for (const QString& path : paths) {
        if (std::optional<Record> record = ReadRecord(path)) records.push_back(std::move(*record));
    }
    if (locked && records.size() > 1 && ProcessesVisible()) {
        const quint64 node = NodeOf(folder);
        std::stable_partition(records.begin(), records.end(), [node](const Record& record) {
            return HoldsLock(record.process, record.descriptor, node).kind == Holding::Yes;
        });
    }
    for (const Record& one : records) {
        const Record* const record = &one;
        mHolder = record->process;
        mHolderNetwork = record->network;
        mHolderDescriptor = locked ? record->descriptor : -1;
        // Read while the lock is held, a record is its holder's: its
        // address is judged as a message connects.
        if (locked) {
            if (record->address == "-") {
                mUnreachable = HolderNamed();
                return false;
            }
            mAddress = record->address;
            return true;
        }
        // Where there is no lock, one is the instance that answers, of this user's.
        if (record->address == "-") continue;
        const int connected = ConnectTo(record->address, timeoutMs);
        if (connected < 0 && errno == EAGAIN) {
            mAddress = record->address;
            return true;
        }
        if (connected < 0) continue;
        const Holding judged = JudgePeer(connected, -1, 0);
        ::close(connected);
        if (judged.kind == Holding::Yes) {
            mAddress = record->address;
            return true;
        }
    }
    return false;
}

QString SingleInstance::HolderNamed() const
{
    // Only a holder seen holding the lock is named by its number.
    const int folder = mFolder >= 0 ? mFolder
                                    : ::open(QFile::encodeName(QFileInfo(mLockFile).path()).constData(),
                                             O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    const bool seen = ProcessesVisible() && mHolderDescriptor >= 0 &&
                      HoldsLock(mHolder, mHolderDescriptor, NodeOf(folder)).kind == Holding::Yes;
    if (folder != mFolder && folder >= 0) ::close(folder);
    return seen ? QStringLiteral("process %1").arg(mHolder) : QStringLiteral("a process not seen from here");
}

bool SingleInstance::Listen()
{
    if (mListening) return true;
    mAddress.clear();
    mHolderDescriptor = -1;
    mUnreachable.clear();
    mPeerFailure.clear();
    const QString folderPath = QFileInfo(mLockFile).path();
    if (mFolder < 0 && mLockFailure.isEmpty()) {
        const QByteArray path = QFile::encodeName(folderPath);
        mFolder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
        const int opened = errno;
        QString reason = SystemReason(opened);
        if (mFolder < 0 && opened == ENOENT) {
            if (QDir().mkpath(folderPath)) {
                mFolder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
                reason = SystemReason(errno);
            } else {
                reason = QStringLiteral("the folder cannot be made");
            }
        }
        if (mFolder < 0) mLockFailure = CannotLock(folderPath, reason) + QStringLiteral(" It runs without it.");
    }
    // The lock's holder writes its record once it listens: a launch finding
    // the lock held waits for that, or for the lock to be let go.
    if (mLockFailure.isEmpty()) {
        LockWatch watch(mLockFile);
        const QDeadlineTimer deadline(WaitForHolderMs);
        for (;;) {
            if (::flock(mFolder, LOCK_EX | LOCK_NB) == 0) break;
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) {
                mLockFailure = CannotLock(folderPath, SystemReason(errno)) + QStringLiteral(" It runs without it.");
                break;
            }
            mUnreachable.clear();
            if (FindHolder(DefaultWaitMs)) return false;
            // Told, as it sends, that the holder runs and cannot be reached.
            if (!mUnreachable.isEmpty()) return false;
            if (deadline.hasExpired()) {
                mUnreachable = QStringLiteral("a process not seen from here");
                return false;
            }
            // Looked at again now and then, should a change go unseen.
            watch.Wait(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 50)));
        }
    }
    // Where no lock can be had, an instance at the address written is handed the documents.
    if (!mLockFailure.isEmpty() && FindHolder(DefaultWaitMs)) return false;
    mAddress.clear();
    mHolderDescriptor = -1;
    mUnreachable.clear();
    mPeerFailure.clear();
    // The holder: the records a holder before it left are emptied first, so
    // that a record read while the lock is held is this holder's.
    QStringList recordFailures;
    struct stat folder {};
    const QStringList sides = mFolder >= 0 && ::fstat(mFolder, &folder) == 0 ? SideRecords(folder) : QStringList();
    if (mRecord < 0) {
        QString reason;
        mRecord = OpenRecordFile(mLockFile, &reason);
        mRecordPath = mLockFile;
        if (mRecord < 0) recordFailures << QStringLiteral("%1 (%2)").arg(Platform::NameInMessage(mLockFile), reason);
        for (const QString& side : sides) {
            if (mRecord >= 0) break;
            mRecord = OpenRecordFile(side, &reason);
            mRecordPath = side;
            if (mRecord < 0) recordFailures << QStringLiteral("%1 (%2)").arg(Platform::NameInMessage(side), reason);
        }
        if (mRecord < 0) mRecordPath.clear();
    }
    if (mLockFailure.isEmpty()) {
        for (const QString& path : QStringList{mLockFile} + sides) {
            if (path == mRecordPath) continue;
            const int other = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
            if (other < 0) continue;
            struct stat status {};
            if (::fstat(other, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()) {
                [[maybe_unused]] const int emptied = ::ftruncate(other, 0);
            }
            ::close(other);
        }
    }
    if (mRecord >= 0) {
        [[maybe_unused]] const int emptied = ::ftruncate(mRecord, 0);
    }
    // The socket at an address of a name drawn at random, another drawn in
    // the unlikely case one is taken.
    QByteArray address;
    mSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int error = mSocket < 0 ? errno : 0;
    for (int tries = 0; mSocket >= 0 && tries < 8; ++tries) {
        const std::optional<QByteArray> name = DrawName();
        if (!name) {
            error = errno;
            break;
        }
        sockaddr_un at{};
        const socklen_t size = AbstractAddress(*name, &at);
        if (::bind(mSocket, reinterpret_cast<const sockaddr*>(&at), size) == 0) {
            address = *name;
            break;
        }
        error = errno;
        if (error != EADDRINUSE) break;
    }
    if (!address.isEmpty() && ::listen(mSocket, Receiver::QueuedConnections) != 0) {
        error = errno;
        address.clear();
    }
    if (address.isEmpty()) {
        if (mSocket >= 0) ::close(std::exchange(mSocket, -1));
        // No socket to be had: the holder goes on without one; later
        // launches are told that it cannot be reached.
        mSocketFailure = QStringLiteral("Tessaly cannot make its instance socket: %1. It runs without it; later "
                                        "launches cannot hand their documents to it.")
                             .arg(SystemReason(error));
    }
    const QByteArray record = RecordLine(
        {address.isEmpty() ? QByteArray("-") : address, ::getpid(), std::max(mFolder, 0), NetworkNamespace()});
    // A file that cannot be written (its file system full) is emptied, and
    // the record written in the next one that can be.
    QStringList later = QStringList{mLockFile} + sides;
    later = later.mid(later.indexOf(mRecordPath) + 1);
    while (mRecord >= 0 && !WriteRecord(mRecord, record)) {
        const int failed = errno;
        [[maybe_unused]] const int emptied = ::ftruncate(mRecord, 0);
        ::close(std::exchange(mRecord, -1));
        recordFailures << QStringLiteral("%1 (%2)").arg(Platform::NameInMessage(mRecordPath), SystemReason(failed));
        while (mRecord < 0 && !later.isEmpty()) {
            QString reason;
            mRecordPath = later.takeFirst();
            mRecord = OpenRecordFile(mRecordPath, &reason);
            if (mRecord < 0) {
                recordFailures << QStringLiteral("%1 (%2)").arg(Platform::NameInMessage(mRecordPath), reason);
            }
        }
    }
    if (mRecord < 0) {
        mRecordPath.clear();
        if (!address.isEmpty()) {
            mSocketFailure = QStringLiteral("Tessaly cannot write the address of its instance socket in %1. Later "
                                            "launches cannot hand their documents to it.")
                                 .arg(recordFailures.join(QStringLiteral(", ")));
        }
    }
    mAddress = address;
    mListening = true;
    if (!mThread) {
        mThread = new QThread(this);
        mThread->setObjectName(QStringLiteral("Instance socket"));
        mReceiver = new Receiver(this, mOptions);
        mReceiver->moveToThread(mThread);
        mThread->start();
    }
    // A hold made before it listened holds it from its first connection.
    const bool held = mHolds > 0;
    const int listening = std::exchange(mSocket, -1);
    QMetaObject::invokeMethod(
        mReceiver,
        [&] {
            mReceiver->Listen(listening);
            if (held) mReceiver->Hold();
            mReceiver->Keep(record);
        },
        Qt::BlockingQueuedConnection);
    return true;
}

void SingleInstance::EmitReceived()
{
    quint64 last = 0;
    {
        const std::lock_guard lock(mInbox->mutex);
        mInbox->posted = false;
        last = mInbox->read;
    }
    // One at a time, so that a handler running an event loop of its own
    // (which may emit the later ones) keeps them in order.
    for (;;) {
        QStringList paths;
        {
            const std::lock_guard lock(mInbox->mutex);
            if (mInbox->messages.empty() || mInbox->messages.front().number > last) return;
            paths = std::move(mInbox->messages.front().paths);
            mInbox->messages.pop_front();
        }
        emit DocumentsReceived(paths);
    }
}

void SingleInstance::Hold()
{
    // Blocking: once the receiver's thread has run it, no answer is being written.
    if (mHolds++ > 0 || !mThread) return;
    QMetaObject::invokeMethod(
        mReceiver, [receiver = mReceiver] { receiver->Hold(); }, Qt::BlockingQueuedConnection);
}

void SingleInstance::Release()
{
    if (mHolds == 0 || --mHolds > 0 || !mThread) return;
    QMetaObject::invokeMethod(
        mReceiver, [receiver = mReceiver] { receiver->Release(); }, Qt::BlockingQueuedConnection);
}

void SingleInstance::HoldForQuitSignal() noexcept
{
    sQuitSignalsCaught.fetch_add(1);
    // An answer a receiver marked as on its way before it could see the
    // signal is written before the handler returns.
    while (sAnswersOnTheirWay.load() > 0) {
    }
}

quint64 SingleInstance::QuitSignalsCaught() noexcept
{
    return sQuitSignalsCaught.load();
}

void SingleInstance::EndQuitSignalHold(SingleInstance* instance, quint64 caught)
{
    quint64 handled = sQuitSignalsHandled.load();
    while (handled < caught && !sQuitSignalsHandled.compare_exchange_weak(handled, caught)) {
    }
    if (QuitSignalPending() || !instance || !instance->mThread) return;
    QMetaObject::invokeMethod(
        instance->mReceiver, [receiver = instance->mReceiver] { receiver->ServeAgain(); },
        Qt::BlockingQueuedConnection);
}

void SingleInstance::Close()
{
    mHolds = 0;
    if (!mThread) return;
    QMetaObject::invokeMethod(
        mReceiver, [receiver = mReceiver] { receiver->Close(); }, Qt::BlockingQueuedConnection);
}

std::optional<QStringList> SingleInstance::ReadPaths(const QByteArray& block)
{
    // A QDataStream QStringList: a 32-bit count, then each text as its 32-bit
    // length in bytes (all ones for a null text) and its UTF-16 units, big-endian.
    if (block.size() > MaxMessageBytes) return std::nullopt;
    const auto* bytes = reinterpret_cast<const uchar*>(block.constData());
    qsizetype at = 0;
    const auto word = [&](quint32& value) {
        if (block.size() - at < 4) return false;
        value = qFromBigEndian<quint32>(bytes + at);
        at += 4;
        return true;
    };
    quint32 count = 0;
    // Every path takes at least its length's 4 bytes.
    if (!word(count) || count > static_cast<quint32>(MaxPaths) || count > static_cast<quint64>(block.size() - at) / 4) {
        return std::nullopt;
    }
    QStringList paths;
    paths.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        if (!word(length)) return std::nullopt;
        if (length == 0xFFFFFFFFu) {
            paths.append(QString());
            continue;
        }
        if (length % 2 != 0 || length > static_cast<quint64>(block.size() - at)) return std::nullopt;
        QString path(length / 2, Qt::Uninitialized);
        qFromBigEndian<quint16>(bytes + at, path.size(), path.data());
        at += length;
        paths.append(path);
    }
    return paths;
}

bool SingleInstance::Send(const QStringList& paths, int timeoutMs)
{
    mSendFailure.clear();
    // The paths in order, as many to a message as its limits take.
    QList<QStringList> messages;
    qint64 bytes = 0;
    for (const QString& path : paths) {
        QByteArray one;
        {
            QDataStream out(&one, QIODevice::WriteOnly);
            out << path;
        }
        if (4 + one.size() > MaxMessageBytes) {
            mSendFailure = QStringLiteral("A document's path of %1 characters is longer than the %2 bytes a launch "
                                          "can hand to the running Tessaly; no document was handed over.")
                               .arg(Platform::CountInMessage(path.size()), Platform::CountInMessage(MaxMessageBytes));
            return false;
        }
        if (messages.isEmpty() || messages.last().size() == MaxPaths || bytes + one.size() > MaxMessageBytes) {
            messages.append(QStringList());
            bytes = 4; // the count
        }
        messages.last().append(path);
        bytes += one.size();
    }
    if (messages.isEmpty()) {
        messages.append(QStringList());
    }
    qsizetype handed = 0;
    for (const QStringList& message : messages) {
        QByteArray block;
        {
            QDataStream out(&block, QIODevice::WriteOnly);
            out << message;
        }
        if (!SendMessage(block, timeoutMs)) {
            if (!mUnreachable.isEmpty() && handed == 0) {
                mSendFailure = QStringLiteral("Tessaly runs on this profile (%1) but cannot be reached from here; the "
                                              "documents were not opened.")
                                   .arg(mUnreachable);
                return false;
            }
            mSendFailure =
                QStringLiteral("%1; %2 of the %3 documents were handed over.")
                    .arg(mPeerFailure.isEmpty() ? QStringLiteral("The running Tessaly did not answer") : mPeerFailure,
                         Platform::CountInMessage(handed), Platform::CountInMessage(paths.size()));
            return false;
        }
        handed += message.size();
    }
    return true;
}

bool SingleInstance::SendMessage(const QByteArray& block, int timeoutMs)
{
    // The holder its records name, connected to within the wait: a record
    // not its holder's (written over by another, or read as a holder ended)
    // is read again as it changes, until the wait runs out.
    const QDeadlineTimer connecting(std::max(timeoutMs, 0));
    LockWatch watch(mLockFile);
    const auto again = [&] {
        if (connecting.hasExpired()) return false;
        mAddress.clear();
        watch.Wait(static_cast<int>(std::clamp<qint64>(connecting.remainingTime(), 1, 50)));
        return true;
    };
    int descriptor = -1;
    for (;;) {
        if (mAddress.isEmpty() && !FindHolder(timeoutMs)) {
            if (!mUnreachable.isEmpty() || !again()) return false;
            continue;
        }
        descriptor = ConnectTo(mAddress, static_cast<int>(std::max<qint64>(connecting.remainingTime(), 1)));
        if (descriptor < 0) {
            const int error = errno;
            // Nothing at the address of a holder seen holding the lock, or
            // of one in another network namespace: it cannot be reached from here.
            const QByteArray network = NetworkNamespace();
            if (error == ECONNREFUSED && mHolderDescriptor >= 0) {
                const QString named = HolderNamed();
                if (named != QStringLiteral("a process not seen from here") ||
                    (!network.isEmpty() && !mHolderNetwork.isEmpty() && network != mHolderNetwork)) {
                    mUnreachable = named;
                    return false;
                }
            }
            if (error != ECONNREFUSED || !again()) return false;
            continue;
        }
        // Only the instance is handed documents, as the system names the
        // process at the other end of this connection: nothing is sent to another.
        int folder = mFolder;
        if (folder < 0 && mHolderDescriptor >= 0) {
            folder = ::open(QFile::encodeName(QFileInfo(mLockFile).path()).constData(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
        }
        const quint64 node = NodeOf(folder);
        if (folder != mFolder && folder >= 0) ::close(folder);
        const Holding judged = JudgePeer(descriptor, mHolderDescriptor, node);
        if (judged.kind == Holding::Yes) break;
        ::close(std::exchange(descriptor, -1));
        mPeerFailure = judged.kind == Holding::Unknown
                           ? CannotTell(mLockFile, judged.why)
                           : QStringLiteral("The program listening at the address in %1 is not the running Tessaly")
                                 .arg(Platform::NameInMessage(mLockFile));
        if (!again()) return false;
    }
    const auto closed = qScopeGuard([descriptor] { ::close(descriptor); });
    mPeerFailure.clear();
    QByteArray message(4, Qt::Uninitialized);
    qToBigEndian<quint32>(static_cast<quint32>(block.size()), message.data());
    message += block;
    // Each step within the wait: the message written whole, then its answer.
    QDeadlineTimer deadline(std::max(timeoutMs, 0));
    for (qsizetype written = 0; written < message.size();) {
        const ssize_t sent =
            ::send(descriptor, message.constData() + written, message.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            written += sent;
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        pollfd writable{descriptor, POLLOUT, 0};
        if (::poll(&writable, 1, static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0))) == 0) return false;
    }
    deadline.setRemainingTime(std::max(timeoutMs, 0));
    // The instance answers one byte once it has taken the paths.
    for (;;) {
        pollfd readable{descriptor, POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char answer = 0;
        const ssize_t read = ::recv(descriptor, &answer, 1, 0);
        if (read < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return read == 1 && answer == '1';
    }
    // Withdrawn: once nothing more can be received, an answer the instance
    // could write is already here, and any later one fails to be written
    // (which tells the instance to take nothing of the message).
    if (::shutdown(descriptor, SHUT_RD) != 0) return false;
    char answer = 0;
    return ::recv(descriptor, &answer, 1, MSG_DONTWAIT) == 1 && answer == '1';
}
