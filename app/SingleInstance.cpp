#include "app/SingleInstance.h"

#include "platform/FileWatches.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocalSocket>
#include <QRandomGenerator>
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
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace {

// A folder as a message names it: quoted, with what is wrong with it.
QString FolderState(const QString& folder)
{
    const QFileInfo info(folder);
    const QString quoted = Platform::NameInMessage(folder);
    if (!info.isDir()) return quoted + QStringLiteral(", which is no folder");
    if (!info.isWritable()) return quoted + QStringLiteral(", which it cannot write");
    return quoted;
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The path of a socket name: one without a folder lies in the temporary folder.
QString SocketPath(const QString& name)
{
    if (QDir::isAbsolutePath(name)) return name;
    const QString temporary = QDir::tempPath();
    return (temporary.isEmpty() ? QStringLiteral("/") : temporary + '/') + name;
}

// A socket's address holds a path of at most this many bytes that a
// launch reaches: its QLocalSocket refuses one that fills the address but
// for its ending zero.
constexpr qsizetype MaxSocketPathBytes = sizeof(sockaddr_un::sun_path) - 2;

// Why the socket could not be made, naming it and the folders it is made in:
// the runtime folder, else the temporary folder.
QString CannotListen(const QString& name, QString reason)
{
    const QString socket = SocketPath(name);
    if (QFile::encodeName(socket).size() > MaxSocketPathBytes) {
        reason = QStringLiteral("its path is too long for a socket");
    }
    QString text =
        QStringLiteral("Tessaly cannot make its instance socket %1: %2. ").arg(Platform::NameInMessage(socket), reason);
    if (QDir::isAbsolutePath(name)) {
        return text + QStringLiteral("It makes it in the runtime folder %1 (XDG_RUNTIME_DIR).")
                          .arg(Platform::NameInMessage(QFileInfo(name).path()));
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString named = qEnvironmentVariable("TMPDIR");
    return text + QStringLiteral("It makes it in the runtime folder (XDG_RUNTIME_DIR), %1, else in the temporary "
                                 "folder (TMPDIR), %2.")
                      .arg(runtime.isEmpty() ? QStringLiteral("which is not set") : FolderState(runtime),
                           FolderState(named.isEmpty() ? QStringLiteral("/tmp") : named));
}

// The folder as the system finds it: each link on its way resolved, one
// that leads nowhere (yet) as well, so that the folder has one form before
// and after what it leads to is made; ".." taken after the links before it.
// A path without links is its plain form.
QString ResolvedFolder(const QString& folder)
{
    QStringList left = QFileInfo(folder).absoluteFilePath().split(u'/', Qt::SkipEmptyParts);
    QString resolved;
    // As many links as the system follows in one path.
    int links = 0;
    while (!left.isEmpty()) {
        const QString part = left.takeFirst();
        if (part == QStringLiteral(".")) continue;
        if (part == QStringLiteral("..")) {
            resolved.truncate(std::max<qsizetype>(resolved.lastIndexOf(u'/'), 0));
            continue;
        }
        const QString next = resolved + u'/' + part;
        const QByteArray path = QFile::encodeName(next);
        struct stat status {};
        if (links < 40 && ::lstat(path.constData(), &status) == 0 && S_ISLNK(status.st_mode)) {
            QByteArray target(std::max<qsizetype>(status.st_size, 1) + 1, Qt::Uninitialized);
            const ssize_t read = ::readlink(path.constData(), target.data(), target.size());
            if (read > 0 && read < target.size()) {
                ++links;
                target.truncate(read);
                if (target.startsWith('/')) resolved.clear();
                left = QFile::decodeName(target).split(u'/', Qt::SkipEmptyParts) + left;
                continue;
            }
        }
        resolved = next;
    }
    return resolved.isEmpty() ? QStringLiteral("/") : resolved;
}

// Why the lock file could not be used, naming it.
QString CannotLock(const QString& file, const QString& reason)
{
    return QStringLiteral("Tessaly cannot use its instance lock %1: %2. It keeps it in the folder of its settings.")
        .arg(Platform::NameInMessage(file), reason);
}

// The lock file, opened for reading and writing (made when missing, for this
// user alone), else, where it cannot be made or written (a read-only or full
// file system, a mode without writing, a file left by root), for reading,
// which takes a lock as well (writable false then): -1, with the reason, when
// it is no file of this user's or root's or cannot be opened. A symbolic link
// in its place is not followed (link true then).
int OpenLock(const QString& file, bool* writable, bool* link, QString* reason)
{
    QDir().mkpath(QFileInfo(file).path());
    const QByteArray path = QFile::encodeName(file);
    *writable = true;
    *link = false;
    int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (descriptor < 0 && errno != ELOOP) {
        const int error = errno;
        *writable = false;
        descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (descriptor < 0 && errno != ELOOP) errno = error;
    }
    if (descriptor < 0) {
        *link = errno == ELOOP;
        *reason = *link ? QStringLiteral("it is a symbolic link") : SystemReason(errno);
        return -1;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        (status.st_uid != ::geteuid() && status.st_uid != 0)) {
        ::close(descriptor);
        *reason = QStringLiteral("it is not a file of this user's");
        return -1;
    }
    // Made this user's alone where it can be.
    if (status.st_uid == ::geteuid() && (status.st_mode & 077) != 0) {
        [[maybe_unused]] const int moded = ::fchmod(descriptor, 0600);
    }
    return descriptor;
}

// Whether the descriptor is open on the file at the path, not on one removed or replaced.
bool StillAt(int descriptor, const QByteArray& path)
{
    struct stat open {};
    struct stat at {};
    return ::fstat(descriptor, &open) == 0 && ::stat(path.constData(), &at) == 0 && open.st_dev == at.st_dev &&
           open.st_ino == at.st_ino;
}

// Whether a socket's path has the instance's own form of name: the name
// given, or that name with a process's number beside it.
bool OwnFormOfName(const QString& socket, const QString& name)
{
    const QString given = QFileInfo(SocketPath(name)).fileName();
    const QString file = QFileInfo(socket).fileName();
    if (file == given) return true;
    if (!file.startsWith(given + u'-') || file.size() == given.size() + 1) return false;
    return std::all_of(file.begin() + given.size() + 1, file.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z'); });
}

// The path's bytes, or none where no socket address holds it.
std::optional<QByteArray> SocketAddressPath(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.isEmpty() || bytes.size() > MaxSocketPathBytes || bytes.contains('\0')) return std::nullopt;
    return bytes;
}

// A socket file of this user's at that path (not a link to one).
bool OwnSocket(const QByteArray& path)
{
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == ::geteuid();
}

// The lock file's lines: the socket's path, then, while the holder binds a
// socket under a name of its own, that name; a line not ended is none. None
// where the file cannot be read, errno saying why: a read that failed is no
// empty file.
std::optional<QList<QByteArray>> LockLines(int lock)
{
    char bytes[4 * MaxSocketPathBytes];
    ssize_t read = -1;
    do {
        read = ::pread(lock, bytes, sizeof bytes, 0);
    } while (read < 0 && errno == EINTR);
    if (read < 0) return std::nullopt;
    QList<QByteArray> lines = QByteArray(bytes, read).split('\n');
    // What follows the last line's end.
    lines.removeLast();
    return lines;
}

// Whether a line of the lock file holds an absolute, plain path that a
// socket's address holds.
bool PlainSocketPath(const QByteArray& line)
{
    const QString path = QFile::decodeName(line);
    return !line.isEmpty() && SocketAddressPath(path) && QDir::isAbsolutePath(path) && QDir::cleanPath(path) == path;
}

// The path the lock file names, a line holding an absolute, plain path that
// a socket's address holds; empty otherwise (none named yet, or a line not
// yet written whole); none where the file cannot be read (errno says why).
std::optional<QString> NamedPath(int lock)
{
    const std::optional<QList<QByteArray>> lines = LockLines(lock);
    if (!lines) return std::nullopt;
    return !lines->isEmpty() && PlainSocketPath(lines->first()) ? QFile::decodeName(lines->first()) : QString();
}

// The socket the lock file names, if it is a socket of this user's; empty
// otherwise; none where the file cannot be read.
std::optional<QString> NamedSocket(int lock)
{
    const std::optional<QString> path = NamedPath(lock);
    if (!path || path->isEmpty() || OwnSocket(QFile::encodeName(*path))) return path;
    return QString();
}

// Why the lock file could not be read, as a launch or a start tells it.
QString LockUnread(const QString& file, int error)
{
    return QStringLiteral("Tessaly cannot read its instance lock %1 (%2)")
        .arg(Platform::NameInMessage(file), SystemReason(error));
}

// A descriptor connecting without blocking to the socket at the path, or -1
// where none could be made; error holds the connection's error, 0 where it
// connected.
int ConnectTo(const QByteArray& path, int& error)
{
    error = 0;
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), path.size());
    int connected = -1;
    do {
        connected = ::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (connected != 0 && errno == EINTR);
    if (connected != 0) error = errno;
    return descriptor;
}

// Connects to the socket: true when something listens there, its queue full
// or not, and where no descriptor can be had to ask (the process's used up),
// so that no socket is taken for one left over. errno is kept as it was.
bool Answers(const QByteArray& path)
{
    const int kept = errno;
    const auto keep = qScopeGuard([kept] { errno = kept; });
    int error = 0;
    const int descriptor = ConnectTo(path, error);
    if (descriptor < 0) return true;
    ::close(descriptor);
    return error == 0 || error == EAGAIN;
}

// What a listener at a socket is: the instance (its process holds the lock
// file, or, where there is no lock, runs this program, and holds the socket
// listening), not one, one whose queue is full (judged once a connection is
// taken), or not known, where a call the judgement rests on failed (why
// names it and the system's reason).
struct Judged {
    enum Kind { Not, Instance, Busy, Unknown } kind = Not;
    QString why;
    // The system's reason where it is not known.
    int error = 0;
};

Judged Unjudged(const QString& call, int error)
{
    return {Judged::Unknown, QStringLiteral("%1: %2").arg(call, SystemReason(error)), error};
}

// The system's names ("socket:[inode]") of the listening sockets bound at
// each path that holds one of the parts given, as it lists them; none where
// the table cannot be read.
std::optional<QHash<QByteArray, QList<QByteArray>>> ListeningSockets(const QByteArrayList& parts, Judged* failure)
{
    const int table = ::open("/proc/net/unix", O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (table < 0) {
        *failure = Unjudged(QStringLiteral("/proc/net/unix"), errno);
        return std::nullopt;
    }
    const auto closed = qScopeGuard([table] { ::close(table); });
    QByteArray bytes;
    for (;;) {
        char block[65536];
        const ssize_t read = ::read(table, block, sizeof block);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) {
            *failure = Unjudged(QStringLiteral("/proc/net/unix"), errno);
            return std::nullopt;
        }
        if (read == 0) break;
        bytes.append(block, read);
    }
    QHash<QByteArray, QList<QByteArray>> sockets;
    for (const QByteArray& line : bytes.split('\n')) {
        // Only a line that may name one is taken apart.
        if (std::none_of(parts.begin(), parts.end(), [&line](const QByteArray& part) { return line.contains(part); })) {
            continue;
        }
        // Num RefCount Protocol Flags Type St Inode Path, the path to the line's end.
        const QList<QByteArray> fields = line.simplified().split(' ');
        constexpr quint32 acceptsConnections = 0x10000;
        if (fields.size() < 8 || !(fields[3].toUInt(nullptr, 16) & acceptsConnections) || !fields[7].startsWith('/')) {
            continue;
        }
        sockets[line.mid(line.indexOf('/'))] << "socket:[" + fields[6] + ']';
    }
    return sockets;
}

// The system's diagnostics of local sockets, asked of one socket at a time
// by its number: an exact answer, where the table above, read in pieces,
// may pass over a line while other sockets come and go. Not usable where
// this system has none for local sockets (the table then answers).
class SocketDiagnostics {
public:
    // Opened, and asked first of a socket of this process (known), so that
    // an answer is known to mean what it says.
    explicit SocketDiagnostics(int known)
    {
        mSocket = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
        if (mSocket < 0) return;
        struct stat status {};
        int error = 0;
        bool refused = false;
        if (::fstat(known, &status) != 0) {
            mFailure = Unjudged(QStringLiteral("the socket to the listener"), errno);
        } else if (!Ask(static_cast<quint32>(status.st_ino), {}, &error, &refused)) {
            // Where the system refuses them for local sockets, the table answers;
            // a call that failed is told.
            if (!refused || (error != ENOENT && error != EOPNOTSUPP && error != EPROTONOSUPPORT && error != EINVAL &&
                             error != EACCES && error != EPERM)) {
                mFailure = Unjudged(QStringLiteral("the system's diagnostics of sockets"), error);
            }
            ::close(std::exchange(mSocket, -1));
        }
    }
    ~SocketDiagnostics()
    {
        if (mSocket >= 0) ::close(mSocket);
    }
    SocketDiagnostics(const SocketDiagnostics&) = delete;
    SocketDiagnostics& operator=(const SocketDiagnostics&) = delete;

    bool Usable() const { return mSocket >= 0; }
    // Why they could not be asked where that is a failure of its own.
    const std::optional<Judged>& Failure() const { return mFailure; }

    // Whether the socket of that number listens at the path (empty: whether
    // it answers at all); nullopt where it was not answered, error set, and
    // refused where the system answered with it (ENOENT: no such socket,
    // closed since it was named) rather than a call failing.
    std::optional<bool> Ask(quint32 node, const QByteArray& path, int* error, bool* refused)
    {
        *refused = false;
        struct Request {
            nlmsghdr header;
            unix_diag_req body;
        } request{};
        request.header.nlmsg_len = sizeof request;
        request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
        request.header.nlmsg_flags = NLM_F_REQUEST;
        request.header.nlmsg_seq = ++mSequence;
        request.body.sdiag_family = AF_UNIX;
        request.body.udiag_states = ~0u;
        request.body.udiag_ino = node;
        request.body.udiag_show = UDIAG_SHOW_NAME;
        // Any socket of that number.
        request.body.udiag_cookie[0] = request.body.udiag_cookie[1] = ~0u;
        sockaddr_nl kernel{};
        kernel.nl_family = AF_NETLINK;
        while (::sendto(mSocket, &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&kernel),
                        sizeof kernel) < 0) {
            if (errno != EINTR) {
                *error = errno;
                return std::nullopt;
            }
        }
        // The system answers before the request's call returns: a reply not
        // there is a failure, never waited for.
        for (;;) {
            alignas(nlmsghdr) char reply[8192];
            ssize_t got = ::recv(mSocket, reply, sizeof reply, MSG_DONTWAIT);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                *error = errno;
                return std::nullopt;
            }
            for (auto* header = reinterpret_cast<nlmsghdr*>(reply); NLMSG_OK(header, got);
                 header = NLMSG_NEXT(header, got)) {
                if (header->nlmsg_seq != request.header.nlmsg_seq) continue;
                if (header->nlmsg_type == NLMSG_ERROR) {
                    const auto* failed = static_cast<const nlmsgerr*>(NLMSG_DATA(header));
                    *error = failed->error < 0 ? -failed->error : EPROTO;
                    *refused = true;
                    return std::nullopt;
                }
                const auto* message = static_cast<const unix_diag_msg*>(NLMSG_DATA(header));
                if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY ||
                    header->nlmsg_len < NLMSG_LENGTH(sizeof(unix_diag_msg)) || message->udiag_ino != node) {
                    *error = EPROTO;
                    return std::nullopt;
                }
                if (path.isEmpty()) return true;
                // The listening state (TCP_LISTEN) and the name bound.
                constexpr quint8 listening = 10;
                if (message->udiag_state != listening) return false;
                int left = static_cast<int>(header->nlmsg_len - NLMSG_LENGTH(sizeof(unix_diag_msg)));
                for (auto* attribute = reinterpret_cast<rtattr*>(const_cast<unix_diag_msg*>(message) + 1);
                     RTA_OK(attribute, left); attribute = RTA_NEXT(attribute, left)) {
                    if (attribute->rta_type != UNIX_DIAG_NAME) continue;
                    const auto* name = static_cast<const char*>(RTA_DATA(attribute));
                    const auto size = static_cast<std::size_t>(RTA_PAYLOAD(attribute));
                    return QByteArray(name, static_cast<qsizetype>(::strnlen(name, size))) == path;
                }
                return false;
            }
        }
    }

private:
    int mSocket = -1;
    quint32 mSequence = 0;
    std::optional<Judged> mFailure;
};

// The program a process runs, as the system names it, without the mark of
// one replaced since it started.
std::optional<QByteArray> ProgramOf(const QByteArray& process, int* error)
{
    QByteArray named(PATH_MAX + 16, Qt::Uninitialized);
    const ssize_t read = ::readlink(("/proc/" + process + "/exe").constData(), named.data(), named.size());
    if (read < 0 || read >= named.size()) {
        *error = read < 0 ? errno : ENAMETOOLONG;
        return std::nullopt;
    }
    named.truncate(read);
    if (named.endsWith(" (deleted)")) named.chop(10);
    return named;
}

// Whether the peer of a connected socket is the instance: a process of this
// user's that holds the socket it listens on (one the system says listens
// at the peer's address, so that it is the one listening, not one that
// had it listen and handed it on, nor one that took the number of one gone)
// and the lock file open (as its holder, or trying to take it again), or one
// removed from the lock file's path (a holder that lost it, and may not have
// seen that yet); where there is no lock (-1), one that runs this program.
// In this process, the descriptor given on the lock (the asking launch's)
// is not counted.
Judged JudgePeer(int connected, int lock, const QString& lockFile)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(connected, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
        return Unjudged(QStringLiteral("asking the listener who it is"), errno);
    }
    if (peer.uid != ::geteuid() || peer.pid <= 0) return {};
    sockaddr_un address{};
    socklen_t length = sizeof address;
    if (::getpeername(connected, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return Unjudged(QStringLiteral("asking the listener where it listens"), errno);
    }
    if (length <= offsetof(sockaddr_un, sun_path) || address.sun_path[0] == '\0') return {};
    const QByteArray bound(address.sun_path, static_cast<qsizetype>(::strnlen(
                                                 address.sun_path, length - offsetof(sockaddr_un, sun_path))));
    // Each of the peer's sockets is asked of the system; where that cannot
    // be done, the table names those listening at the address.
    SocketDiagnostics diagnostics(connected);
    if (diagnostics.Failure()) return *diagnostics.Failure();
    QList<QByteArray> sockets;
    if (!diagnostics.Usable()) {
        Judged failure;
        const std::optional<QHash<QByteArray, QList<QByteArray>>> listening = ListeningSockets({bound}, &failure);
        if (!listening) return failure;
        sockets = listening->value(bound);
        if (sockets.isEmpty()) return {};
    }
    const QByteArray process = QByteArray::number(peer.pid);
    struct stat held {};
    bool lockHeld = false;
    if (lock >= 0) {
        if (::fstat(lock, &held) != 0) return Unjudged(QStringLiteral("the instance lock"), errno);
    } else {
        int error = 0;
        const std::optional<QByteArray> own = ProgramOf("self", &error);
        if (!own) return Unjudged(QStringLiteral("/proc/self/exe"), error);
        const std::optional<QByteArray> its = ProgramOf(process, &error);
        // A process gone (or ended, its program let go) listens for nobody.
        if (!its && error == ENOENT) return {};
        if (!its) return Unjudged(QStringLiteral("/proc/%1/exe").arg(peer.pid), error);
        struct stat mine {};
        struct stat theirs {};
        lockHeld = *its == *own || (::stat("/proc/self/exe", &mine) == 0 &&
                                    ::stat(("/proc/" + process + "/exe").constData(), &theirs) == 0 &&
                                    mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino);
        if (!lockHeld) return {};
    }
    // As the system names a file removed that a descriptor holds.
    const QByteArray removed = QFile::encodeName(QFileInfo(lockFile).canonicalFilePath()) + " (deleted)";
    const QByteArray folder = "/proc/" + process + "/fd";
    DIR* listing = ::opendir(folder.constData());
    // A process gone since it answered holds nothing.
    if (!listing && errno == ENOENT) return {};
    if (!listing) return Unjudged(QFile::decodeName(folder), errno);
    const auto closed = qScopeGuard([listing] { ::closedir(listing); });
    // In this process, another descriptor than the one given.
    const QByteArray given = peer.pid == ::getpid() ? QByteArray::number(lock) : QByteArray();
    bool socketHeld = false;
    std::optional<Judged> unread;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (!entry) {
            if (errno != 0) return Unjudged(QFile::decodeName(folder), errno);
            break;
        }
        const QByteArray one(entry->d_name);
        if (one == "." || one == "..") continue;
        const QByteArray link = folder + '/' + one;
        // Room for the removed lock file's name or a socket's, and a byte more.
        QByteArray named(removed.size() + 64, Qt::Uninitialized);
        const ssize_t read = ::readlink(link.constData(), named.data(), named.size());
        // A descriptor closed since the listing is not held.
        if (read < 0 && errno == ENOENT) continue;
        if (read < 0 && !unread) unread = Unjudged(QFile::decodeName(link), errno);
        named.resize(read > 0 && read < named.size() ? read : 0);
        if (diagnostics.Usable() && named.startsWith("socket:[") && named.endsWith(']')) {
            bool number = false;
            const quint32 node = named.mid(8, named.size() - 9).toUInt(&number);
            int error = 0;
            bool refused = false;
            const std::optional<bool> listens = number ? diagnostics.Ask(node, bound, &error, &refused) : false;
            if (listens && *listens) socketHeld = true;
            // One closed since it was named is not held.
            if (!listens && !(refused && error == ENOENT) && !unread) {
                unread =
                    Unjudged(QStringLiteral("the system's diagnostics of %1").arg(QString::fromLatin1(named)), error);
            }
            continue;
        }
        if (sockets.contains(named)) {
            socketHeld = true;
            continue;
        }
        if (lock < 0 || one == given || lockHeld) continue;
        struct stat status {};
        if (named == removed) {
            lockHeld = true;
        } else if (::stat(link.constData(), &status) == 0) {
            lockHeld = status.st_dev == held.st_dev && status.st_ino == held.st_ino;
        } else if (errno != ENOENT && !unread) {
            unread = Unjudged(QFile::decodeName(link), errno);
        }
    }
    if (socketHeld && lockHeld) return {Judged::Instance, {}};
    // What could not be read might have been either.
    if (unread) return *unread;
    return {};
}

// Why a listener could not be judged, as a launch or a start tells it.
QString CannotTell(const QString& socket, const QString& why)
{
    return QStringLiteral("Tessaly cannot tell whether the program listening at %1 is the running Tessaly (%2)")
        .arg(Platform::NameInMessage(socket), why);
}

// What listens at the socket's path, connected to and judged as JudgePeer
// judges it: nothing (not one), or one whose queue is full (Busy).
Judged JudgeListener(const QByteArray& path, int lock, const QString& lockFile)
{
    const int kept = errno;
    const auto keep = qScopeGuard([kept] { errno = kept; });
    int error = 0;
    const int descriptor = ConnectTo(path, error);
    if (descriptor < 0) return Unjudged(QStringLiteral("a socket to ask it"), errno);
    const auto closed = qScopeGuard([descriptor] { ::close(descriptor); });
    if (error == EAGAIN) return {Judged::Busy, {}};
    if (error == 0) return JudgePeer(descriptor, lock, lockFile);
    // Nothing listens there, or not for this user.
    if (error == ECONNREFUSED || error == ENOENT || error == ENOTDIR || error == EACCES || error == EPERM ||
        error == EPROTOTYPE || error == ENOTSOCK) {
        return {};
    }
    return Unjudged(QStringLiteral("connecting to it"), error);
}

// The socket of a listening instance of the profile, in whatever runtime
// folder, as the system lists its sockets: in the folder of a socket
// listening there, bound under the instance's own form of name or under the
// name an instance binds first and links, the instance's name (or that name
// beside the number the first name holds), a socket of this user's that an
// instance listens on, as JudgeListener judges it (one of another lock's is
// another profile's, or another test's); one whose queue is full, where the
// lock names it or there is no lock. Empty where none is found; not known
// (why then says what could not be read) where the table cannot be read, or
// a candidate could not be judged.
struct Found {
    QString socket;
    QString unknown;
};

Found RunningInstance(const QString& name, int lock, const QString& lockFile)
{
    const QString given = QFileInfo(SocketPath(name)).fileName();
    Judged failure;
    const std::optional<QHash<QByteArray, QList<QByteArray>>> listening =
        ListeningSockets({QFile::encodeName(given), "/.t"}, &failure);
    // A system without the table (no /proc) lists none: a start goes on,
    // and a launch, which cannot judge a listener there, says so.
    if (!listening && failure.error == ENOENT) return {};
    if (!listening) {
        return {{}, QStringLiteral("Tessaly cannot tell where the running Tessaly listens (%1)").arg(failure.why)};
    }
    QStringList candidates;
    for (auto socket = listening->cbegin(); socket != listening->cend(); ++socket) {
        const QString bound = QFile::decodeName(socket.key());
        const QString file = QFileInfo(bound).fileName();
        if (OwnFormOfName(bound, name)) {
            candidates << bound;
        } else if (file.startsWith(QStringLiteral(".t"))) {
            const QString folder = QFileInfo(bound).path() + u'/';
            candidates << folder + given << folder + given + u'-' + file.mid(2);
        }
    }
    candidates.removeDuplicates();
    std::sort(candidates.begin(), candidates.end());
    QString unknown;
    const std::optional<QString> named = lock >= 0 ? NamedPath(lock) : std::optional<QString>(QString());
    for (const QString& candidate : candidates) {
        const std::optional<QByteArray> address = SocketAddressPath(candidate);
        if (!address || !OwnSocket(*address)) continue;
        const Judged judged = JudgeListener(*address, lock, lockFile);
        if (judged.kind == Judged::Instance) return {candidate, {}};
        if (judged.kind == Judged::Busy && (lock < 0 || (named && *named == candidate))) return {candidate, {}};
        if (judged.kind == Judged::Unknown && unknown.isEmpty()) {
            unknown = CannotTell(candidate, judged.why);
        }
    }
    return {{}, unknown};
}

// Names a socket in the lock file where the holder can write it: its path,
// and the name of its own it is bound under first (none once it is gone).
using LockNaming = std::function<void(const QByteArray& socket, const QByteArray& binding)>;

// A listening socket bound at the path, its file made for this user alone,
// or -1 with errno.
int BindAt(const QByteArray& path, int queue)
{
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), path.size());
    // The socket's permissions become its file's as it is bound.
    if (::fchmod(descriptor, 0600) != 0 ||
        ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    if (::listen(descriptor, queue) != 0) {
        const int error = errno;
        ::unlink(path.constData());
        ::close(descriptor);
        errno = error;
        return -1;
    }
    return descriptor;
}

// Whether a connection to the socket file at the path reaches the socket
// listening under the bound name: the peer it connects to is bound there.
bool Reaches(const QByteArray& path, const QByteArray& bound)
{
    int error = 0;
    const int descriptor = ConnectTo(path, error);
    if (descriptor < 0) return false;
    sockaddr_un peer{};
    socklen_t size = sizeof peer;
    const bool reaches =
        error == 0 && ::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &size) == 0 &&
        size > offsetof(sockaddr_un, sun_path) &&
        QByteArray(peer.sun_path,
                   static_cast<qsizetype>(::strnlen(peer.sun_path, size - offsetof(sockaddr_un, sun_path)))) == bound;
    ::close(descriptor);
    return reaches;
}

// Whether both paths name one file.
bool SameFile(const QByteArray& one, const QByteArray& other)
{
    struct stat first {};
    struct stat second {};
    return ::lstat(one.constData(), &first) == 0 && ::lstat(other.constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A listening socket bound at the path itself, once a connection there is
// known to reach it; -1 with errno otherwise.
int BindReachedAt(const QByteArray& path, int queue)
{
    const int descriptor = BindAt(path, queue);
    if (descriptor < 0 || Reaches(path, path)) return descriptor;
    ::unlink(path.constData());
    ::close(descriptor);
    errno = ECONNREFUSED;
    return -1;
}

// The name of this process's own in the folder of the path.
QByteArray OwnNameBeside(const QByteArray& path)
{
    return path.left(path.lastIndexOf('/') + 1) + ".t" + QByteArray::number(::getpid(), 36);
}

// Whether the file of a path has the form of the name a holder binds under first.
bool BindingForm(const QByteArray& path)
{
    const QByteArray file = path.mid(path.lastIndexOf('/') + 1);
    return file.size() >= 3 && file.startsWith(".t") && std::all_of(file.begin() + 2, file.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
           });
}

// A listening socket at the path, there only once it listens: bound under a
// name of this process's own in the same folder and linked to the path, which
// never replaces a file there (EADDRINUSE then); bound at the path itself
// where the other name is too long or the folder takes no links, or where
// the link made does not lead to the socket (a file system that makes a
// file of its own for a link). The path is taken only once a connection to
// it is known to reach the socket. The name of its own is given to name
// (beside the path) before it is bound, and none once it is gone, so that a
// start after this process is killed finds it. -1 with errno otherwise.
int Bind(const QByteArray& path, int queue, const LockNaming& name)
{
    const QByteArray own = OwnNameBeside(path);
    // The name of its own is the path where it is bound there to stay.
    if (own.size() > MaxSocketPathBytes || own == path) return BindReachedAt(path, queue);
    // One left by an ended process of the same number.
    if (OwnSocket(own)) ::unlink(own.constData());
    name(path, own);
    const auto named = qScopeGuard([&] {
        const int kept = errno;
        name(path, {});
        errno = kept;
    });
    const int descriptor = BindAt(own, queue);
    if (descriptor < 0) return BindReachedAt(path, queue);
    const int linked = ::link(own.constData(), path.constData());
    const int error = errno;
    const bool reached = linked == 0 && SameFile(own, path) && Reaches(path, own);
    // What a link that leads elsewhere made at the path goes again.
    if (linked == 0 && !reached && OwnSocket(path)) ::unlink(path.constData());
    ::unlink(own.constData());
    if (reached) return descriptor;
    ::close(descriptor);
    if (linked == 0 || error != EEXIST) return BindReachedAt(path, queue);
    errno = EADDRINUSE;
    return -1;
}

// The folder a path lies in.
QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// A socket a holder killed as it bound it left under the name of its own
// the lock file named, removed if it is this user's, no longer answers, and
// lies where the holder binds: beside the path given, or in a folder of its
// own of the path's form beside it.
void RemoveBindingLeft(const QByteArray& binding, const QByteArray& given)
{
    if (!PlainSocketPath(binding)) return;
    const QByteArray in = FolderOf(binding);
    if (in != FolderOf(given)) {
        struct stat status {};
        if (FolderOf(in) != FolderOf(given) || in.size() != given.size() + 7 || !in.startsWith(given + '-') ||
            ::lstat(in.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) {
            return;
        }
    }
    if (BindingForm(binding) && OwnSocket(binding) && !Answers(binding)) ::unlink(binding.constData());
}

// Where no folder of its own beside the path holds a socket's address: the
// socket bound under the name of this process's own beside the path, where
// it stays (the lock file naming it, first as the name it binds under, so
// that a start after this process is killed finds it and, once it no longer
// answers, removes it). -1 with errno where none can be made.
int BindBeside(const QByteArray& path, int queue, const LockNaming& name, QByteArray* socket)
{
    const QByteArray own = OwnNameBeside(path);
    if (own.size() > MaxSocketPathBytes) {
        errno = ENAMETOOLONG;
        return -1;
    }
    // One left by an ended process of the same number.
    if (OwnSocket(own) && !Answers(own)) ::unlink(own.constData());
    name(own, own);
    const int listening = BindReachedAt(own, queue);
    if (listening >= 0) *socket = own;
    return listening;
}

// The socket in a folder of this user's alone made beside the path (its
// mode 0700), named after it with a part nobody can foresee, under the
// path's file name (where no such folder's socket fits an address, beside
// the path as BindBeside binds it, with no folder): -1 with errno where none
// can be made. The socket's path is given to name before its folder is made,
// so that a start after this process is killed finds the folder; the
// socket's path and the folder are given back.
int BindInPrivateFolder(const QByteArray& path, int queue, const LockNaming& name, QByteArray* socket,
                        QByteArray* folder)
{
    const QByteArray file = path.mid(path.lastIndexOf('/'));
    constexpr qsizetype part = 6;
    if (path.size() + 1 + part + file.size() > MaxSocketPathBytes) {
        folder->clear();
        return BindBeside(path, queue, name, socket);
    }
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Another name where one stands there already.
    for (int tries = 0; tries < 100; ++tries) {
        QByteArray made = path + '-';
        for (qsizetype i = 0; i < part; ++i) {
            made += letters[QRandomGenerator::system()->bounded(static_cast<quint32>(sizeof letters - 1))];
        }
        const QByteArray at = made + file;
        name(at, {});
        if (::mkdir(made.constData(), 0700) != 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        const int listening = Bind(at, queue, name);
        if (listening < 0) {
            const int error = errno;
            ::rmdir(made.constData());
            errno = error;
            return -1;
        }
        *socket = at;
        *folder = made;
        return listening;
    }
    errno = EEXIST;
    return -1;
}

// The private folder of the path's form (the socket name beside a part
// nobody can foresee) that holds the socket, removed if it is this user's
// and empty but for sockets of this user's bound first under a process's
// number (a holder killed as it bound) that no longer answer.
void RemovePrivateFolder(const QByteArray& socket, const QByteArray& given)
{
    const QByteArray folder = FolderOf(socket);
    if (FolderOf(folder) != FolderOf(given) || folder.size() != given.size() + 7 || !folder.startsWith(given + '-')) {
        return;
    }
    struct stat status {};
    if (::lstat(folder.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) return;
    const QStringList bound =
        QDir(QFile::decodeName(folder))
            .entryList({QStringLiteral(".t*")}, QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : bound) {
        const QByteArray path = folder + '/' + QFile::encodeName(name);
        if (OwnSocket(path) && !Answers(path)) ::unlink(path.constData());
    }
    ::rmdir(folder.constData());
}

// Names the socket in the lock file, a line holding its path, and the name
// of the holder's own it binds a socket under, if any, on the next line:
// false with errno where the file cannot be written (read-only, or its file
// system full). The lines are written over the ones before, in one write, and
// only then is what is left past them cut: a process killed at any step
// leaves a first line whole, the one before or the new one.
bool NameSocket(int lock, const QByteArray& socket, const QByteArray& binding = {})
{
    const QByteArray lines = socket + '\n' + (binding.isEmpty() ? QByteArray() : binding + '\n');
    return ::pwrite(lock, lines.constData(), lines.size(), 0) == lines.size() && ::ftruncate(lock, lines.size()) == 0;
}

// Wakes a launch waiting for the lock's holder to listen: the lock file is
// written (its holder names its socket) or closed (a holder ends). Where no
// watch can be made, the wait is the longest step alone. The watch is made
// at the first wait, not before: a launch that takes the lock at once makes
// none, and closes none (closing one with a watch waits for the system to
// let go of it, a wait of milliseconds).
class LockWatch {
public:
    explicit LockWatch(const QString& file) : mFile(QFile::encodeName(file)) {}
    ~LockWatch()
    {
        if (mDescriptor >= 0) ::close(mDescriptor);
    }
    LockWatch(const LockWatch&) = delete;
    LockWatch& operator=(const LockWatch&) = delete;

    // Until the file changes, or at most the time given; the changes seen are
    // let go. The first returns as soon as the watch is made, so that the
    // caller looks again at what changed before it.
    void Wait(int ms)
    {
        if (!mMade) {
            mMade = true;
            mDescriptor = Platform::OpenFileWatches(IN_CLOEXEC | IN_NONBLOCK);
            if (mDescriptor >= 0 &&
                Platform::AddFileWatch(mDescriptor, mFile.constData(),
                                       IN_MODIFY | IN_CLOSE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF) < 0) {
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
        while (::read(mDescriptor, events, sizeof events) > 0) {
        }
    }

private:
    QByteArray mFile;
    bool mMade = false;
    int mDescriptor = -1;
};

// Connects the socket to the holder's at the path, within the wait given, and
// judges what answers there: nullopt where nothing could be reached. Where the
// holder was found answering there and nothing listens there now, or what
// answered listens there no more once judged (its folder removed and not yet
// made again, its socket being bound again), the launch waits for the holder
// to name its socket in the lock file again and tries again, within the same
// wait.
std::optional<Judged> ConnectToHolder(QLocalSocket& socket, const QString& path, bool found, const QString& lockFile,
                                      int timeoutMs, const std::function<Judged(int)>& judge)
{
    LockWatch watch(lockFile);
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        socket.connectToServer(path);
        const int left = deadline.isForever() ? -1 : static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1));
        if (socket.waitForConnected(left)) {
            Judged judged = judge(static_cast<int>(socket.socketDescriptor()));
            if (judged.kind != Judged::Not || !found || deadline.hasExpired()) return judged;
        } else {
            const QLocalSocket::LocalSocketError error = socket.error();
            if (!found || deadline.hasExpired() ||
                (error != QLocalSocket::ServerNotFoundError && error != QLocalSocket::ConnectionRefusedError)) {
                return std::nullopt;
            }
        }
        socket.abort();
        // Looked at again now and then, should a change go unseen.
        watch.Wait(left < 0 ? 50 : std::clamp(left, 1, 50));
    }
}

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

QString SingleInstance::DefaultName()
{
    // One instance per user and settings folder, however the folder is
    // named (through a link or not); the socket lives in the user's private
    // runtime folder when there is one.
    const QByteArray profile =
        ResolvedFolder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).toUtf8();
    const QString name =
        QStringLiteral("tessaly-") +
        QString::fromLatin1(QCryptographicHash::hash(profile, QCryptographicHash::Sha256).toHex().left(16));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable()) {
        return QDir(runtime).filePath(name);
    }
    return name;
}

QString SingleInstance::DefaultLockFile()
{
    // Beside the stored preferences, whatever the runtime folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tessaly/Instance.lock");
}

// Listens and answers on the instance's thread: each message is answered as
// soon as it is read, whatever the application's thread is doing, once its
// paths are on their way to the instance's thread.
class SingleInstance::Receiver : public QObject {
public:
    Receiver(SingleInstance* owner, const Options& options)
        : mOwner(owner), mDeadlineMs(options.messageDeadlineMs), mStoppedSendingMs(options.stoppedSendingMs),
          mGiveWayMs(options.giveWayMs), mKeepCheckMs(std::max(options.keepCheckMs, 1)),
          mWatchedCheckMs(std::max(options.watchedCheckMs, 1)), mKeepClock(options.clock), mLooked(options.looked)
    {
        mKeepCheck->setInterval(mKeepCheckMs);
        connect(mKeepCheck, &QTimer::timeout, this, &Receiver::Keep);
        mClock.start();
        mRetry->setSingleShot(true);
        connect(mRetry, &QTimer::timeout, this, &Receiver::Resume);
        mRevisit->setInterval(RevisitMs);
        connect(mRevisit, &QTimer::timeout, this, &Receiver::Revisit);
        mRetake->setSingleShot(true);
        connect(mRetake, &QTimer::timeout, this, &Receiver::TakeLockAgain);
        mSettle->setSingleShot(true);
        connect(mSettle, &QTimer::timeout, this, [this] {
            if (Check()) Keep();
        });
    }
    ~Receiver() override
    {
        Stop();
        delete mWatchNotifier;
        if (mWatch >= 0) ::close(mWatch);
        delete mMountsNotifier;
        if (mMounts >= 0) ::close(mMounts);
        if (mPending >= 0) ::close(mPending);
    }

    // On the receiver's thread: takes the listening socket (none: -1) and
    // answers the launches that connect to it.
    void Listen(int listening)
    {
        Stop();
        const QByteArray given = *SocketAddressPath(SocketPath(mOwner->mName));
        mGivenFile = given.mid(given.lastIndexOf('/') + 1);
        mLockName = QFile::encodeName(QFileInfo(mOwner->mLockFile).fileName());
        mListening = listening;
        mStanding = listening >= 0;
        // Connections take at most a quarter of the descriptors the process may open.
        rlimit descriptors{};
        mMaxOpen = MaxOpenConnections;
        if (::getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur != RLIM_INFINITY) {
            mMaxOpen = std::clamp<std::size_t>(descriptors.rlim_cur / 4, MaxHeldMessages, MaxOpenConnections);
        }
        if (mListening < 0) return;
        mWaiting = Waiting(mListening);
    }

    // On the receiver's thread: listens on another socket, made again,
    // keeping the connections open, and the launches waiting in the old
    // one's queue.
    void ListenAgain(int listening)
    {
        StopListening();
        mListening = listening;
        mWaiting = Waiting(mListening);
    }

    // On the receiver's thread: the holder keeps what it holds while it
    // listens. Its lock file removed or replaced is made and locked again,
    // naming its socket, and its socket is made again once it is no longer
    // its own at its path or its folder no longer the one it was made in,
    // each looked at as soon as anything changes in the folders or above
    // them; a folder removed is watched for from the nearest folder above it
    // that stands. A mount or unmount anywhere has them looked at too, as no
    // file watch tells of a folder mounted in the place of one (a login's
    // runtime folder). They are looked at on a timer too, which tries for
    // the watch again: every WatchedCheckMs while watched, as a change
    // behind a mount sends no event, and every KeepCheckMs where the system
    // gives no watch of them (its watches used up) or no socket of its own
    // stands.
    void Keep()
    {
        if (!mMountsNotifier) {
            // The table of mounts signals each change of it as an exception.
            mMounts = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
            if (mMounts >= 0) {
                mMountsNotifier = new QSocketNotifier(mMounts, QSocketNotifier::Exception, this);
                connect(mMountsNotifier, &QSocketNotifier::activated, this, &Receiver::Keep);
            }
        }
        if (mWatch < 0) {
            mWatch = Platform::OpenFileWatches(IN_CLOEXEC | IN_NONBLOCK);
            if (mWatch >= 0) {
                mWatchNotifier = new QSocketNotifier(mWatch, QSocketNotifier::Read, this);
                connect(mWatchNotifier, &QSocketNotifier::activated, this, &Receiver::Changed);
            }
        }
        bool watched = mWatch >= 0 && WatchFolders();
        mWatchedWhole = watched;
        // Changes made before the folders were watched. A folder the check
        // made again is watched from then on, and what changed in it before
        // that is looked at again.
        Check();
        for (int again = 0; watched && again < 3; ++again) {
            const std::vector<Watched> before = mWatched;
            watched = WatchFolders();
            mWatchedWhole = watched;
            if (mWatched == before) break;
            Check();
        }
        KeepLooking();
    }

    // A launch waits in the system's queue while the receiver has no room
    // for its connection; a burst of them at once waits there rather than
    // being refused.
    static constexpr int QueuedConnections = 4096;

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

    // On the clock the socket's settling and tries are judged by.
    qint64 Now() const { return mKeepClock ? mKeepClock() : mClock.elapsed(); }

    // The timer of the looks at the lock file and socket, at the period the
    // watches and the socket ask.
    void KeepLooking()
    {
        const int period = mWatchedWhole && mStanding ? mWatchedCheckMs : mKeepCheckMs;
        if (!mKeepCheck->isActive() || mKeepCheck->interval() != period) mKeepCheck->start(period);
    }

    // Looks again once the time given has passed on the clock: on a clock of
    // a test's, read at least every ManualClockLookMs.
    void SettleFor(qint64 ms)
    {
        const qint64 wait = mKeepClock ? std::min<qint64>(ms, ManualClockLookMs) : ms;
        mSettle->start(static_cast<int>(std::clamp<qint64>(wait, 1, std::numeric_limits<int>::max())));
    }

    // Whether an event's name in the socket's folder is one of the holder's
    // own: its socket's (given as socket), the name it binds first, or its
    // folder's of its own; a name compared, nothing asked of the system.
    bool OwnName(QByteArrayView name, QByteArrayView socket) const
    {
        return name == mGivenFile || name == socket || name == mBindName ||
               (name.size() == mGivenFile.size() + 7 && name.startsWith(mGivenFile) &&
                name.at(mGivenFile.size()) == '-');
    }

    // The hashes of the names in the folder other than the holder's own,
    // none where it cannot be read.
    std::optional<std::unordered_set<std::size_t>> NamesIn(const QByteArray& folder) const
    {
        DIR* listing = ::opendir(folder.constData());
        if (!listing) return std::nullopt;
        std::unordered_set<std::size_t> names;
        const QByteArray socket = mOwner->mSocketPath.mid(mOwner->mSocketPath.lastIndexOf('/') + 1);
        // errno is cleared before each entry: only the listing's own failure counts.
        const dirent* entry = nullptr;
        while ((errno = 0, entry = ::readdir(listing))) {
            const QByteArrayView name(entry->d_name);
            if (name == "." || name == ".." || OwnName(name, socket)) continue;
            names.insert(qHash(name));
        }
        const bool whole = errno == 0;
        ::closedir(listing);
        if (!whole) return std::nullopt;
        return names;
    }

    // Whether a name that stood in the socket's folder as the socket was
    // found missing has gone from it since the last look (those left are
    // kept), or the folder cannot be read to tell; the names standing that
    // did not stand then are the ones made since.
    bool StoodGone(const QByteArray& folder)
    {
        if (!mStood) return true;
        const std::optional<std::unordered_set<std::size_t>> now = NamesIn(folder);
        if (!now) return true;
        const std::size_t before = mStood->size();
        std::erase_if(*mStood, [&now](std::size_t name) { return !now->contains(name); });
        mMadeSince.clear();
        for (const std::size_t name : *now) {
            if (!mStood->contains(name)) mMadeSince.insert(name);
        }
        return mStood->size() != before;
    }

    // The socket is found missing from a folder that stands: the names
    // standing there then, none made since.
    void Missing(const QByteArray& folder)
    {
        mStood = NamesIn(folder);
        mMadeSince.clear();
    }

    // The folders of the lock file and of the socket, watched for their files
    // made, removed and moved, and for their own removal; a folder that does
    // not stand, through the nearest folder above it that does, for the
    // making of the next one down (a folder watched both ways is watched for
    // both); and the folders above the socket's, for their own removal or
    // moving, where the system gives a watch of them. False where the system
    // gave no watch of the folders themselves.
    bool WatchFolders()
    {
        constexpr std::uint32_t events =
            IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
        constexpr std::uint32_t above = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
        std::vector<QByteArray> folders{QFile::encodeName(QFileInfo(QFile::decodeName(mOwner->mSocketPath)).path())};
        if (mOwner->mLock >= 0) folders.push_back(QFile::encodeName(QFileInfo(mOwner->mLockFile).path()));
        const std::vector<Watched> before = std::exchange(mWatched, {});
        mSocketFolderWatch = -1;
        mLockFolderWatch = -1;
        const auto letGo = qScopeGuard([&] {
            for (const Watched& old : before) {
                if (std::none_of(mWatched.begin(), mWatched.end(),
                                 [&old](const Watched& one) { return one.watch == old.watch; })) {
                    ::inotify_rm_watch(mWatch, old.watch);
                }
            }
        });
        for (std::size_t i = 0; i < folders.size(); ++i) {
            QByteArray folder = folders[i];
            QByteArray below;
            for (;;) {
                const int watch = Platform::AddFileWatch(mWatch, folder.constData(),
                                                         (below.isEmpty() ? events : above) | IN_MASK_ADD);
                if (watch >= 0) {
                    mWatched.push_back({watch, below});
                    if (i == 0 && below.isEmpty()) mSocketFolderWatch = watch;
                    if (i == 1 && below.isEmpty()) mLockFolderWatch = watch;
                    break;
                }
                const qsizetype slash = folder.lastIndexOf('/');
                if ((errno != ENOENT && errno != ENOTDIR) || slash < 0 || folder == "/") return false;
                below = folder.mid(slash + 1);
                folder = slash == 0 ? QByteArray("/") : folder.left(slash);
            }
            if (i != 0) continue;
            // A folder above removed or moved takes the socket's with it.
            constexpr std::uint32_t itself = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_ADD;
            for (QByteArray up = FolderOf(folder); up != "/" && folder != "/"; up = FolderOf(up)) {
                const int watch = Platform::AddFileWatch(mWatch, up.constData(), itself);
                if (watch >= 0) mWatched.push_back({watch, {}});
            }
        }
        return true;
    }

    void Changed()
    {
        // A change to the holder's own names in the folders watched (its
        // lock file, its socket, the names it makes them under, the next
        // folder down of one watched for) has it look at its lock file and
        // its socket; other names (a shared temporary folder's) do not. A
        // folder removed or moved, or one watched for made, is watched again,
        // and every folder where the system dropped some changes. While the
        // socket is missing, the removal of a name that stood in its folder
        // as it went (the folder being emptied) puts off making it again
        // there, but only while no name made since stands there (the folder
        // being emptied, as rm -rf empties it): a name of another's made
        // there tells that it is not, whatever is removed after. A name of
        // another's costs its comparing alone.
        bool seen = false;
        bool rewatch = false;
        const QByteArray socket = mOwner->mSocketPath.mid(mOwner->mSocketPath.lastIndexOf('/') + 1);
        alignas(inotify_event) char events[65536];
        for (;;) {
            const ssize_t read = Platform::ReadFileWatches(mWatch, events, sizeof events);
            if (read < 0 && errno == EINTR) continue;
            if (read <= 0) break;
            for (ssize_t at = 0; at < read;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                // Changes dropped may have been removals: the folder is read.
                if (event->mask & IN_Q_OVERFLOW) {
                    mRecount = true;
                    rewatch = true;
                    continue;
                }
                const QByteArrayView name(event->name, event->len > 0 ? qstrnlen(event->name, event->len) : 0);
                // None for a watch let go before.
                bool known = false;
                bool own = name.isEmpty();
                for (const Watched& watched : mWatched) {
                    if (watched.watch != event->wd) continue;
                    known = true;
                    if (!watched.below.isEmpty() && name == watched.below) rewatch = own = true;
                }
                if (!known) continue;
                if (event->wd == mSocketFolderWatch) {
                    mFolderEvents = true;
                    if (mMissingSince >= 0 && (event->mask & (IN_DELETE | IN_MOVED_FROM))) {
                        const std::size_t hash = qHash(name);
                        const bool made = mMadeSince.erase(hash) > 0;
                        // Any removal, where the folder could not be read as the socket went.
                        const bool stood = !made && (!mStood || mStood->erase(hash) > 0);
                        if (stood && mMadeSince.empty()) mLastRemoval = Now();
                    } else if (mMissingSince >= 0 && (event->mask & (IN_CREATE | IN_MOVED_TO)) &&
                               !OwnName(name, socket)) {
                        if (const std::size_t hash = qHash(name); !mStood || !mStood->contains(hash)) {
                            mMadeSince.insert(hash);
                        }
                    }
                }
                if ((event->wd == mSocketFolderWatch && OwnName(name, socket)) ||
                    (event->wd == mLockFolderWatch && name == mLockName)) {
                    own = true;
                }
                if (own) seen = true;
                if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) rewatch = true;
            }
        }
        if (rewatch || (seen && Check())) Keep();
    }

    // Lets the listening socket go, its connections kept (its folder has
    // gone, or another took its place): no launch reaches it any more, and
    // it is closed once the launches that did, waiting in its queue, are
    // taken.
    void StopListening()
    {
        mStanding = false;
        if (mListening < 0) return;
        LetGo(std::exchange(mListening, -1), std::exchange(mWaiting, nullptr));
    }

    // A listening socket that a launch may have reached, let go with its
    // signal (none: one made for it): the launches waiting in its queue are
    // taken before it is closed.
    void LetGo(int listening, QSocketNotifier* waiting = nullptr)
    {
        mRetired.push_back({listening, waiting ? waiting : Waiting(listening)});
        // Past MaxRetired, the oldest is closed with its queue, as every one
        // let go once was: a socket removed again and again while the holder
        // is held (none is emptied then) keeps no more descriptors than that.
        while (mRetired.size() > MaxRetired) CloseRetired(mRetired.front().descriptor);
        Accept(listening);
    }

    // Signals a connection waiting at the listening socket, off while no
    // connection is taken.
    QSocketNotifier* Waiting(int listening)
    {
        auto* waiting = new QSocketNotifier(listening, QSocketNotifier::Read, this);
        connect(waiting, &QSocketNotifier::activated, this, [this, listening] { Accept(listening); });
        waiting->setEnabled(!mWaitingOff);
        return waiting;
    }

    // Connections are taken from every listening socket, or from none.
    void SetWaiting(bool on)
    {
        mWaitingOff = !on;
        if (mWaiting) mWaiting->setEnabled(on);
        for (const Retired& retired : mRetired) retired.waiting->setEnabled(on);
    }

    // A listening socket let go, closed once its queue is empty.
    void CloseRetired(int listening)
    {
        const auto at = std::find_if(mRetired.begin(), mRetired.end(),
                                     [listening](const Retired& retired) { return retired.descriptor == listening; });
        if (at == mRetired.end()) return;
        // Its signal may be where this is called from.
        at->waiting->setEnabled(false);
        at->waiting->deleteLater();
        ::close(at->descriptor);
        mRetired.erase(at);
    }

    // Takes the lock file again where it is no longer the one locked, and
    // makes the socket again where it is not its own at its path, or its
    // folder is not the one it was made in: at the socket name where that is
    // free, else (another's file there, in a folder others write in) in a
    // folder of this user's alone beside it, which the lock file names. A
    // socket whose folder went is let go; one missing from a folder that
    // stands (the one it was made in, or one that took its place, which may
    // be one an unmount laid bare and about to be removed) is made again once
    // nothing that stood has been removed from the folder for SettleMs while
    // the folder is being emptied (no name made since stands there), however
    // long its emptying goes on, as a folder being removed whole would not go
    // with a socket made again in it: changes are told by the watch of the
    // folder, and by the folder's changing between looks where the watch told
    // of nothing (a removal behind a mount sends no event).
    // True where the socket's folder changed, which is then watched again.
    bool Check()
    {
        const auto looked = qScopeGuard([this] {
            if (mLooked) mLooked();
        });
        SingleInstance& owner = *mOwner;
        // One another holds is tried on its own timer, ever more seldom.
        if (const QByteArray lock = QFile::encodeName(owner.mLockFile);
            owner.mLock >= 0 && !StillAt(owner.mLock, lock) &&
            (!mRetake->isActive() || mPending < 0 || !StillAt(mPending, lock))) {
            TakeLockAgain();
        }
        const auto keepLooking = qScopeGuard([this] { KeepLooking(); });
        const QByteArray given = *SocketAddressPath(SocketPath(owner.mName));
        bool moved = false;
        struct stat folder {};
        bool folderStands = ::stat(FolderOf(owner.mSocketPath).constData(), &folder) == 0 && S_ISDIR(folder.st_mode);
        const bool sameFolder = folderStands && owner.mFolderNode != 0 &&
                                static_cast<quint64>(folder.st_dev) == owner.mFolderDevice &&
                                static_cast<quint64>(folder.st_ino) == owner.mFolderNode;
        if (!sameFolder && owner.mFolderNode != 0) {
            // Gone with its folder: let go, so that nothing of it keeps the
            // folder, and made again once a folder stands at the path.
            StopListening();
            owner.mSocketDevice = owner.mSocketNode = 0;
            owner.mFolderDevice = owner.mFolderNode = 0;
            mMissingSince = -1;
            mStood.reset();
            mMadeSince.clear();
            moved = true;
            if (!owner.mPrivateFolder.isEmpty()) {
                owner.mPrivateFolder.clear();
                owner.mSocketPath = given;
                folderStands = ::stat(FolderOf(given).constData(), &folder) == 0 && S_ISDIR(folder.st_mode);
            }
        }
        if (!folderStands) return moved;
        QByteArray socket = owner.mSocketPath;
        struct stat status {};
        bool standing = ::lstat(socket.constData(), &status) == 0;
        if (!standing && errno != ENOENT) return moved;
        if (standing && sameFolder && static_cast<quint64>(status.st_dev) == owner.mSocketDevice &&
            static_cast<quint64>(status.st_ino) == owner.mSocketNode) {
            mStanding = true;
            mMissingSince = -1;
            mStood.reset();
            mMadeSince.clear();
            return moved;
        }
        mStanding = false;
        // Left by an instance that ended without removing it: the lock's holder removes it.
        if (standing && OwnSocket(socket) && !Answers(socket) && ::unlink(socket.constData()) == 0) standing = false;
        if (!standing) {
            const qint64 now = Now();
            if (mMissingSince < 0) {
                mMissingSince = now;
                mFolderState.reset();
                Missing(FolderOf(socket));
                mRecount = false;
            }
            // A name that stood in the folder as the socket went, gone since
            // the last look while no name made since stands there: told by
            // the watch, or by reading the folder where it changed and its
            // watch told nothing of it (a removal behind a mount sends no
            // event), or where it has none, or where the watch dropped
            // changes. Names made since come and go without putting it
            // off, however busy the folder, and while one stands, nothing
            // removed does: the folder is not being emptied.
            const FolderState state = StateOf(folder);
            const bool told =
                mWatch >= 0 && mSocketFolderWatch >= 0 && (mFolderEvents || Platform::PendingFileWatches(mWatch) > 0);
            if (((mFolderState && *mFolderState != state && !told) || mRecount) && StoodGone(FolderOf(socket)) &&
                mMadeSince.empty()) {
                mLastRemoval = now;
            }
            mRecount = false;
            // A folder that could not be read as the socket went (no
            // descriptor to be had then) is read at the next look that can.
            if (!mStood) Missing(FolderOf(socket));
            mFolderState = state;
            mFolderEvents = false;
            const qint64 due = std::max(mMissingSince, mLastRemoval) + SettleMs;
            if (now < due) {
                SettleFor(due - now);
                return moved;
            }
        }
        // A try that failed is made again ever more seldom, not at the
        // changes it made itself in the folder (a folder of its own made and
        // removed).
        if (const qint64 now = Now(); now < mNextTry) {
            SettleFor(mNextTry - now);
            return moved;
        }
        const auto failed = [this, &owner] {
            // Not the changes the try made itself in the folder.
            struct stat after {};
            if (mFolderState && ::stat(FolderOf(owner.mSocketPath).constData(), &after) == 0) {
                mFolderState = StateOf(after);
                mFolderEvents = false;
            }
            SettleFor(mTryAgainMs);
            mNextTry = Now() + mTryAgainMs;
            mTryAgainMs = std::min(2 * mTryAgainMs, MaxTryAgainMs);
        };
        QByteArray privateFolder = owner.mPrivateFolder;
        const LockNaming naming = [&owner](const QByteArray& at, const QByteArray& binding) {
            if (owner.mLock >= 0 && owner.mLockWritable) NameSocket(owner.mLock, at, binding);
        };
        int listening = standing ? -1 : Bind(socket, QueuedConnections, naming);
        if (listening < 0 && (standing || errno == EADDRINUSE)) {
            listening = BindInPrivateFolder(given, QueuedConnections, naming, &socket, &privateFolder);
            // None made: the lock names the socket as it did.
            if (listening < 0 && owner.mLock >= 0 && owner.mLockWritable) {
                const int error = errno;
                NameSocket(owner.mLock, owner.mSocketPath);
                errno = error;
            }
        }
        if (listening < 0) {
            failed();
            return moved;
        }
        struct stat made {};
        struct stat madeFolder {};
        if (::lstat(socket.constData(), &made) != 0 || ::stat(FolderOf(socket).constData(), &madeFolder) != 0) {
            // Gone as soon as made (its folder removed): a launch that reached
            // it meanwhile is answered.
            LetGo(listening);
            if (privateFolder != owner.mPrivateFolder) {
                RemovePrivateFolder(socket, given);
                if (owner.mLock >= 0 && owner.mLockWritable) NameSocket(owner.mLock, owner.mSocketPath);
            }
            failed();
            return moved;
        }
        mNextTry = 0;
        mTryAgainMs = SettleMs;
        if (owner.mLock >= 0 && owner.mLockWritable) NameSocket(owner.mLock, socket);
        if (!owner.mPrivateFolder.isEmpty() && privateFolder != owner.mPrivateFolder) {
            RemovePrivateFolder(owner.mSocketPath, given);
        }
        owner.mSocketPath = socket;
        owner.mPrivateFolder = privateFolder;
        owner.mSocketDevice = made.st_dev;
        owner.mSocketNode = made.st_ino;
        owner.mFolderDevice = madeFolder.st_dev;
        owner.mFolderNode = madeFolder.st_ino;
        mMissingSince = -1;
        mStood.reset();
        mMadeSince.clear();
        mSettle->stop();
        ListenAgain(listening);
        mStanding = true;
        return true;
    }

    // The lock file at its path, taken again. Where a launch has taken it
    // first, it is made to name this socket (unless it names one that
    // answers), so that a launch holding it hands its documents here rather
    // than starting, and it is tried again, ever more seldom, while another
    // holds it.
    void TakeLockAgain()
    {
        SingleInstance& owner = *mOwner;
        const QByteArray path = QFile::encodeName(owner.mLockFile);
        mRetake->stop();
        if (mPending >= 0 && (StillAt(owner.mLock, path) || !StillAt(mPending, path))) {
            ::close(std::exchange(mPending, -1));
            mPendingNamed = false;
        }
        if (StillAt(owner.mLock, path)) return;
        struct stat at {};
        if (mPending < 0 && mRefusedNode != 0 && ::stat(path.constData(), &at) == 0 &&
            static_cast<quint64>(at.st_dev) == mRefusedDevice && static_cast<quint64>(at.st_ino) == mRefusedNode) {
            return;
        }
        if (mPending < 0) {
            bool link = false;
            QString reason;
            mPending = OpenLock(owner.mLockFile, &mPendingWritable, &link, &reason);
            // None to be had: the watch tells when one is made.
            if (mPending < 0) return;
            mRetakeMs = RevisitMs;
        }
        int taken = -1;
        do {
            taken = ::flock(mPending, LOCK_EX | LOCK_NB);
        } while (taken != 0 && errno == EINTR);
        if (taken == 0) {
            if (mPendingWritable) NameSocket(mPending, owner.mSocketPath);
            ::close(std::exchange(owner.mLock, std::exchange(mPending, -1)));
            owner.mLockWritable = mPendingWritable;
            mPendingNamed = false;
            return;
        }
        // No lock to be had on it (a file system without locks): tried
        // again only once another file takes its place.
        if (errno != EWOULDBLOCK) {
            struct stat refused {};
            if (::fstat(mPending, &refused) == 0) {
                mRefusedDevice = refused.st_dev;
                mRefusedNode = refused.st_ino;
            }
            ::close(std::exchange(mPending, -1));
            mPendingNamed = false;
            return;
        }
        // A file that could not be read is not taken for one naming nothing: read again at the next try.
        if (mPendingWritable && !mPendingNamed) {
            if (const std::optional<QString> named = NamedSocket(mPending)) {
                mPendingNamed = true;
                // Another program listening there is no instance that took it first.
                if (named->isEmpty() ||
                    JudgeListener(QFile::encodeName(*named), mPending, owner.mLockFile).kind == Judged::Not) {
                    NameSocket(mPending, owner.mSocketPath);
                }
            }
        }
        // Its letting go signals nothing: looked at ever more seldom, so
        // that a long hold costs little.
        mRetake->start(std::exchange(mRetakeMs, std::min(2 * mRetakeMs, MaxRetakeMs)));
    }

    // How often the connections whose bytes are left with the system, and a
    // lock file another holds, are looked at again (the latter backing off
    // to MaxRetakeMs).
    static constexpr int RevisitMs = 20;
    static constexpr int MaxRetakeMs = 1000;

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

    // The connections end with the listening socket, whose file stays.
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
        for (const Retired& retired : mRetired) {
            delete retired.waiting;
            ::close(retired.descriptor);
        }
        mRetired.clear();
        mWaitingOff = false;
    }

    // Takes each connection waiting, as long as there is room for it: at
    // most mMaxOpen are open at once. Past them, every message already sent
    // is read and answered first, and then the connection idle longest of
    // those that have stopped sending ends, else the one open longest without
    // finishing once it has been open GiveWayMs; until then the others wait.
    void Accept(int listening)
    {
        // Closed, every connection waiting is ended at once, held or not.
        if (Held() && !mClosed) {
            SetWaiting(false);
            return;
        }
        for (;;) {
            pollfd waiting{listening, POLLIN, 0};
            if (::poll(&waiting, 1, 0) != 1 || !(waiting.revents & POLLIN)) {
                // One let go has no launch left waiting, nor can one come.
                if (listening != mListening) CloseRetired(listening);
                return;
            }
            if (!mClosed && !MakeRoom()) return;
            const int descriptor = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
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
    // The watch of the lock file's and the socket's folders, each watched
    // itself or (below naming the next folder down) through a folder above it.
    int mWatch = -1;
    QSocketNotifier* mWatchNotifier = nullptr;
    // The system's table of this process's mounts, read for its changes alone.
    int mMounts = -1;
    QSocketNotifier* mMountsNotifier = nullptr;
    struct Watched {
        int watch;
        QByteArray below;
        bool operator==(const Watched&) const = default;
    };
    std::vector<Watched> mWatched;
    // The watch of the socket's folder itself, and of the lock file's; -1
    // while it is not watched.
    int mSocketFolderWatch = -1;
    int mLockFolderWatch = -1;
    // Every folder was watched at the last Keep.
    bool mWatchedWhole = false;
    // Runs while the folders are not watched whole, or no socket of the holder's stands.
    QTimer* mKeepCheck = new QTimer(this);
    // A socket of the holder's stands at its path, in the folder it was made in.
    bool mStanding = false;
    // On the receiver's clock: when the socket was first found gone from a
    // folder that stands (-1: it stands), and when anything was last removed
    // from its folder; the socket is made again on mSettle.
    qint64 mMissingSince = -1;
    qint64 mLastRemoval = std::numeric_limits<qint64>::min() / 2;
    // The hashes of the names in the socket's folder as it was found missing
    // that have not gone since (none: the folder could not be read), and
    // whether the watch dropped changes since the last look.
    std::optional<std::unordered_set<std::size_t>> mStood;
    // The hashes of the names of another's made there since that stand.
    std::unordered_set<std::size_t> mMadeSince;
    bool mRecount = false;
    // The holder's own names: its socket name's file, the name it binds a
    // socket under first, and its lock file's.
    QByteArray mGivenFile;
    QByteArray mBindName = ".t" + QByteArray::number(::getpid(), 36);
    QByteArray mLockName;
    QTimer* mSettle = new QTimer(this);
    // The socket's folder as the last look found it while the socket was
    // missing (or as its own try left it): a change tells of a removal.
    struct FolderState {
        dev_t device;
        ino_t node;
        time_t modified;
        long modifiedNs;
        time_t changed;
        long changedNs;
        off_t size;
        nlink_t links;
        bool operator==(const FolderState&) const = default;
    };
    std::optional<FolderState> mFolderState;
    // Whether the socket folder's watch has told of any change since then.
    bool mFolderEvents = false;
    static FolderState StateOf(const struct stat& folder)
    {
        return {folder.st_dev,         folder.st_ino,          folder.st_mtim.tv_sec, folder.st_mtim.tv_nsec,
                folder.st_ctim.tv_sec, folder.st_ctim.tv_nsec, folder.st_size,        folder.st_nlink};
    }
    // After a failed try to make it, when it is tried next at the soonest,
    // and how long after that one the next waits if it fails too.
    qint64 mNextTry = 0;
    int mTryAgainMs = SettleMs;
    // Signals a connection waiting in the system's queue; off (as every
    // one's of a socket let go) while there is no room.
    QSocketNotifier* mWaiting = nullptr;
    bool mWaitingOff = false;
    // The listening sockets let go whose queue still held launches.
    struct Retired {
        int descriptor;
        QSocketNotifier* waiting;
    };
    static constexpr std::size_t MaxRetired = 2;
    std::vector<Retired> mRetired;
    // Children, so that they move to the receiver's thread with it. Goes off
    // when the first open connection would have stopped sending.
    QTimer* mRetry = new QTimer(this);
    // Runs while a connection's part of a message is left with the system.
    QTimer* mRevisit = new QTimer(this);
    bool mRevisitQueued = false;
    // The lock file at its path while another holds it, tried again on
    // mRetake; named this socket at the first try, where it named none that answers.
    int mPending = -1;
    bool mPendingWritable = false;
    bool mPendingNamed = false;
    QTimer* mRetake = new QTimer(this);
    int mRetakeMs = RevisitMs;
    // The lock file at its path that gave no lock to be had (none: 0).
    quint64 mRefusedDevice = 0;
    quint64 mRefusedNode = 0;
    QElapsedTimer mClock;
    bool mHeld = false;
    bool mClosed = false;
    const int mDeadlineMs;
    const int mStoppedSendingMs;
    const int mGiveWayMs;
    const int mKeepCheckMs;
    const int mWatchedCheckMs;
    const std::function<qint64()> mKeepClock;
    const std::function<void()> mLooked;
    quint64 mTaken = 0;
    std::size_t mMaxOpen = MaxOpenConnections;
    // The connections open, in the order taken.
    std::vector<std::unique_ptr<Connection>> mConnections;
    // The connections ended since the receiver last came back to its event loop.
    std::vector<std::unique_ptr<Connection>> mEnded;
};

SingleInstance::SingleInstance(QString name, QString lockFile, Options options, QObject* parent)
    : QObject(parent), mName(std::move(name)), mLockFile(std::move(lockFile)), mOptions(options),
      mInbox(std::make_unique<Inbox>())
{
}

SingleInstance::~SingleInstance()
{
    if (mThread) {
        // The connections end on their own thread, before it stops.
        QMetaObject::invokeMethod(
            mReceiver, [receiver = mReceiver] { delete receiver; }, Qt::BlockingQueuedConnection);
        mThread->quit();
        mThread->wait();
    }
    if (mListening) {
        // Its own socket only, and the lock no longer naming it, before the lock is let go.
        struct stat status {};
        if (mSocketNode != 0 && ::lstat(mSocketPath.constData(), &status) == 0 &&
            static_cast<quint64>(status.st_dev) == mSocketDevice &&
            static_cast<quint64>(status.st_ino) == mSocketNode) {
            ::unlink(mSocketPath.constData());
        }
        if (!mPrivateFolder.isEmpty()) RemovePrivateFolder(mSocketPath, *SocketAddressPath(SocketPath(mName)));
        if (mLock >= 0 && mLockWritable) {
            [[maybe_unused]] const int emptied = ::ftruncate(mLock, 0);
        }
    }
    if (mLock >= 0) ::close(mLock);
}

bool SingleInstance::Listen()
{
    mFailure.clear();
    if (mListening) return true;
    mPeer.clear();
    const std::optional<QByteArray> path = SocketAddressPath(SocketPath(mName));
    if (!path) {
        mFailure = CannotListen(mName, QStringLiteral("it is no socket's path"));
        return false;
    }
    if (mLock < 0 && mLockFailure.isEmpty()) {
        QString reason;
        bool link = false;
        mLock = OpenLock(mLockFile, &mLockWritable, &link, &reason);
        if (mLock < 0 && link) {
            mFailure = CannotLock(mLockFile, reason);
            return false;
        }
        // Where no lock can be had, the instance keeps to its socket alone.
        if (mLock < 0) mLockFailure = CannotLock(mLockFile, reason) + QStringLiteral(" It runs without it.");
    }
    // The lock's holder names its socket once it listens: a launch finding
    // the lock held waits for that, or for the lock to be let go. A holder
    // that cannot write the lock file is found at the socket name given, or
    // as the system lists its socket.
    if (mLock >= 0) {
        const QByteArray lockPath = QFile::encodeName(mLockFile);
        LockWatch watch(mLockFile);
        const QDeadlineTimer deadline(WaitForHolderMs);
        for (;;) {
            if (::flock(mLock, LOCK_EX | LOCK_NB) == 0) {
                // Taken on a file removed or replaced since it was opened: its holder keeps the one at the path.
                if (StillAt(mLock, lockPath)) break;
                ::close(std::exchange(mLock, -1));
                QString reason;
                bool link = false;
                mLock = OpenLock(mLockFile, &mLockWritable, &link, &reason);
                if (mLock < 0) {
                    mFailure = CannotLock(mLockFile, reason);
                    return false;
                }
                continue;
            }
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) {
                mFailure = CannotLock(mLockFile, SystemReason(errno));
                return false;
            }
            // Only the holder is handed documents: the socket the lock file
            // names, else the one at the socket name, else one as the system
            // lists it, once what listens there is known to be the instance.
            // A name written before its socket is bound (or another
            // program's there) is waited past; another user's listener at
            // the name (in a folder others write in) is passed over.
            mPeer.clear();
            const std::optional<QString> named = NamedSocket(mLock);
            mPeerFailure = named ? QString() : LockUnread(mLockFile, errno);
            QStringList candidates;
            if (named && !named->isEmpty()) candidates << *named;
            if (named && named->isEmpty() && OwnSocket(*path)) candidates << SocketPath(mName);
            for (const QString& candidate : candidates) {
                const Judged judged = JudgeListener(QFile::encodeName(candidate), mLock, mLockFile);
                // One whose queue is full is judged once a connection is taken.
                if (judged.kind == Judged::Instance || judged.kind == Judged::Busy) {
                    mPeer = candidate;
                    mPeerFailure.clear();
                    return false;
                }
                if (judged.kind == Judged::Unknown) mPeerFailure = CannotTell(candidate, judged.why);
            }
            if (named) {
                const Found running = RunningInstance(mName, mLock, mLockFile);
                if (!running.socket.isEmpty()) {
                    mPeer = running.socket;
                    mPeerFailure.clear();
                    return false;
                }
                if (mPeerFailure.isEmpty()) mPeerFailure = running.unknown;
            }
            // Told, as it sends, that nothing was handed over.
            if (deadline.hasExpired()) return false;
            // Looked at again now and then, should a change go unseen.
            watch.Wait(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 50)));
        }
    }
    // The holder: it alone makes the socket, replaces a stale one, and names it.
    mPeer.clear();
    const auto letGo = qScopeGuard([this] {
        if (!mListening && mLock >= 0) ::flock(mLock, LOCK_UN);
    });
    // A socket of the instance's own form of name that the lock file names:
    // one that answers is an instance's that lost this file to this launch
    // (it was removed or replaced, and taken here first), which is handed the
    // documents; one that does not is the holder's before, which ended
    // without removing it (killed), wherever its runtime folder was, as is
    // a folder of its own it named before it was killed, with or without a
    // socket in it.
    // A lock file that cannot be read is not read as one naming nothing.
    const std::optional<QList<QByteArray>> lines =
        mLock >= 0 ? LockLines(mLock) : std::optional<QList<QByteArray>>(QList<QByteArray>());
    if (!lines) {
        mFailure = LockUnread(mLockFile, errno) + u'.';
        return false;
    }
    if (const QString before =
            !lines->isEmpty() && PlainSocketPath(lines->first()) ? QFile::decodeName(lines->first()) : QString();
        !before.isEmpty() && (OwnFormOfName(before, mName) ||
                              (FolderOf(lines->first()) == FolderOf(*path) && BindingForm(lines->first())))) {
        const QByteArray named = QFile::encodeName(before);
        const Judged judged = OwnSocket(named) ? JudgeListener(named, mLock, mLockFile) : Judged();
        if (judged.kind == Judged::Instance || judged.kind == Judged::Busy) {
            mPeer = before;
            return false;
        }
        if (judged.kind == Judged::Unknown) {
            mFailure = CannotTell(before, judged.why) + u'.';
            return false;
        }
        // Another program's listener there is kept.
        if (before != SocketPath(mName)) {
            if (OwnSocket(named) && !Answers(named)) ::unlink(named.constData());
            RemovePrivateFolder(named, *path);
        }
    }
    // The name of its own a holder killed as it bound its socket was binding it under.
    if (lines->size() > 1) RemoveBindingLeft(lines->at(1), *path);
    // An instance the lock does not lead to (its lock file removed, and this
    // launch's taken before it could name itself there; or no lock to be had)
    // is handed the documents wherever it listens; one that could not be
    // judged keeps this start from taking its place.
    if (const Found running = RunningInstance(mName, mLock, mLockFile); !running.socket.isEmpty()) {
        mPeer = running.socket;
        return false;
    } else if (!running.unknown.isEmpty()) {
        mFailure = running.unknown + u'.';
        return false;
    }
    QByteArray socket = *path;
    QByteArray privateFolder;
    const LockNaming naming = [this](const QByteArray& at, const QByteArray& binding) {
        if (mLock >= 0 && mLockWritable) NameSocket(mLock, at, binding);
    };
    // The reason of the call that failed last, taken as it failed.
    int error = 0;
    int listening = Bind(socket, Receiver::QueuedConnections, naming);
    if (listening < 0) error = errno;
    if (listening < 0 && error == EADDRINUSE) {
        struct stat standing {};
        const bool others = ::lstat(socket.constData(), &standing) == 0 && standing.st_uid != ::geteuid();
        const bool answers = !others && Answers(socket);
        if (answers && mLock < 0) {
            // An instance that keeps to no lock listens there: it is handed
            // the documents. Another program there is passed over.
            const Judged judged = JudgeListener(socket, -1, mLockFile);
            if (judged.kind == Judged::Instance || judged.kind == Judged::Busy) {
                mPeer = SocketPath(mName);
                return false;
            }
            if (judged.kind == Judged::Unknown) {
                mFailure = CannotTell(SocketPath(mName), judged.why) + u'.';
                return false;
            }
        }
        // A listener there that the lock does not lead to (this start holds
        // it) is no instance: another program's, handed nothing and kept.
        if (!others && !answers && OwnSocket(socket)) {
            // Left by an instance that ended without removing it: the lock's
            // holder alone removes it, or one where no lock can be had.
            ::unlink(socket.constData());
            listening = Bind(socket, Receiver::QueuedConnections, naming);
            if (listening < 0) error = errno;
        }
        // Another's file or this user's other than a socket of an instance
        // holds the name (in a folder others write in): the socket goes
        // into a folder of this user's alone beside it, which the lock file
        // names to the launches, before it is made.
        if (listening < 0 && error == EADDRINUSE) {
            listening = BindInPrivateFolder(*path, Receiver::QueuedConnections, naming, &socket, &privateFolder);
            if (listening < 0) error = errno;
        }
    }
    struct stat status {};
    struct stat folder {};
    if (listening >= 0 &&
        (::lstat(socket.constData(), &status) != 0 || ::stat(FolderOf(socket).constData(), &folder) != 0)) {
        error = errno;
        ::close(std::exchange(listening, -1));
        if (!privateFolder.isEmpty()) RemovePrivateFolder(socket, *path);
    }
    if (listening < 0) {
        // No socket to be had: the holder goes on without one, and makes it
        // once it can; later launches wait for it and are told.
        mSocketFailure =
            CannotListen(mName, SystemReason(error)) + QStringLiteral(" Tessaly runs without it until it can make it.");
        socket = *path;
        privateFolder.clear();
        status = {};
        folder = {};
        if (mLock >= 0 && mLockWritable) {
            [[maybe_unused]] const int emptied = ::ftruncate(mLock, 0);
        }
    } else if (mLock >= 0 && mLockWritable && !NameSocket(mLock, socket)) {
        // A lock file that cannot be written names no socket: the launches
        // find the one at the name given, or as the system lists it.
        [[maybe_unused]] const int emptied = ::ftruncate(mLock, 0);
    }
    mSocketPath = socket;
    mPrivateFolder = privateFolder;
    mSocketDevice = status.st_dev;
    mSocketNode = status.st_ino;
    mFolderDevice = folder.st_dev;
    mFolderNode = folder.st_ino;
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
    QMetaObject::invokeMethod(
        mReceiver,
        [&] {
            mReceiver->Listen(listening);
            if (held) mReceiver->Hold();
            mReceiver->Keep();
        },
        Qt::BlockingQueuedConnection);
    return true;
}

QString SingleInstance::Peer() const
{
    if (!mPeer.isEmpty()) return mPeer;
    // A launch that has not looked for the holder: the socket the lock names.
    const QByteArray lock = QFile::encodeName(mLockFile);
    const int descriptor = ::open(lock.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (descriptor >= 0) {
        const std::optional<QString> named = NamedSocket(descriptor);
        ::close(descriptor);
        if (named && !named->isEmpty()) return *named;
    }
    return SocketPath(mName);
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
    // A write to an instance that has just ended fails, rather than ending
    // the launch with SIGPIPE: the signal is held on this thread meanwhile,
    // and one the writes raised is taken before it is let through again.
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &mask);
    sigset_t pending;
    sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;
    const auto restore = qScopeGuard([&] {
        sigpending(&pending);
        if (!pendingBefore && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            while (sigtimedwait(&brokenPipe, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    });
    const QString peer = Peer();
    QLocalSocket socket;
    // Only the instance is handed documents, as its process is judged on
    // this connection: nothing is sent to another program listening there.
    int lock = mLock;
    int opened = -1;
    if (lock < 0 && mLockFailure.isEmpty()) {
        opened = ::open(QFile::encodeName(mLockFile).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        lock = opened;
    }
    const std::optional<Judged> reached =
        ConnectToHolder(socket, peer, !mPeer.isEmpty(), mLockFile, timeoutMs,
                        [lock, this](int connected) { return JudgePeer(connected, lock, mLockFile); });
    if (opened >= 0) ::close(opened);
    if (!reached) {
        return false;
    }
    const Judged& judged = *reached;
    if (judged.kind != Judged::Instance) {
        mPeerFailure = judged.kind == Judged::Unknown
                           ? CannotTell(peer, judged.why)
                           : QStringLiteral("The program listening at %1 is not the running Tessaly")
                                 .arg(Platform::NameInMessage(peer));
        socket.abort();
        return false;
    }
    mPeerFailure.clear();
    QByteArray message;
    QDataStream frame(&message, QIODevice::WriteOnly);
    frame << static_cast<quint32>(block.size());
    message += block;
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    // The instance answers one byte once it has taken the paths.
    if (socket.waitForReadyRead(timeoutMs)) {
        const bool answered = socket.read(1) == "1";
        socket.disconnectFromServer();
        return answered;
    }
    // Withdrawn: once nothing more can be received, an answer the instance
    // could write is already here, and any later one fails to be written
    // (which tells the instance to take nothing of the message).
    const int descriptor = static_cast<int>(socket.socketDescriptor());
    if (descriptor < 0 || ::shutdown(descriptor, SHUT_RD) != 0) return false;
    char answer = 0;
    const bool answered = ::recv(descriptor, &answer, 1, MSG_DONTWAIT) == 1 && answer == '1';
    socket.abort();
    return answered;
}
