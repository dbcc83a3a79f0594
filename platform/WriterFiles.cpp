#include "platform/WriterFiles.h"

#include "platform/ReplacingFiles.h"

#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace BarcodeOutput {

QByteArray FittedName(const QByteArray& name, qsizetype more)
{
    qsizetype cut = MostNameBytes - more;
    if (name.size() <= cut) return name;
    if (cut <= 0) return {};
    while (cut > 0 && (static_cast<unsigned char>(name.at(cut)) & 0xC0) == 0x80) --cut;
    return name.left(cut);
}

QByteArray ClaimOf(const QByteArray& name)
{
    return name + '\0';
}

namespace {

QByteArray TimeOf(const struct timespec& time)
{
    return QByteArray::number(qint64(time.tv_sec)) + '.' +
           QByteArray::number(qint64(time.tv_nsec)).rightJustified(9, '0');
}

} // namespace

QByteArray ClaimNumber(const struct stat& made)
{
    return QByteArray::number(quint64(made.st_dev)) + ':' + QByteArray::number(quint64(made.st_ino));
}

QByteArray ClaimIdentity(const struct stat& made)
{
    return ClaimNumber(made) + ':' + QByteArray::number(qint64(made.st_size)) + ':' + TimeOf(made.st_ctim) + ':' +
           TimeOf(made.st_mtim);
}

std::optional<Claimed> ReadClaim(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    if (end <= 0 || end > MostNameBytes) return std::nullopt;
    Claimed claim{bytes.left(end), {}};
    if (claim.name == "." || claim.name == ".." || claim.name.contains('/')) return std::nullopt;
    // A record not ended by its NUL was cut by a kill: none.
    const qsizetype identityEnd = bytes.indexOf('\0', end + 1);
    if (identityEnd > end + 1) claim.identity = bytes.mid(end + 1, identityEnd - end - 1);
    return claim;
}

bool IsClaimedFile(const struct stat& info, uid_t owner, const Claimed& claim)
{
    // A link made since changes the file's change time too; one of several
    // names is kept whatever its times. A claim that records nothing of a
    // file (its writer killed before it made one, or before it recorded the
    // one it made) is no file's: whatever stands at its name may be another's.
    if (!S_ISREG(info.st_mode) || info.st_uid != owner || info.st_nlink != 1) return false;
    return !claim.identity.isEmpty() && claim.identity == ClaimIdentity(info);
}

int RecordClaimed(int claim, const QByteArray& name, int file, const FileSystemCalls& calls)
{
    struct stat now {};
    if (SweepCallFails(calls, "fstat") || ::fstat(file, &now) != 0) return errno;
    // Over the record before, in one write where the system takes it so: a
    // record cut by a kill matches no file.
    const QByteArray record = ClaimIdentity(now) + '\0';
    for (qsizetype done = 0; done < record.size();) {
        const ssize_t n = SweepCallFails(calls, "pwrite")
                              ? -1
                              : ::pwrite(claim, record.constData() + done, std::size_t(record.size() - done),
                                         off_t(name.size() + 1 + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        done += n;
    }
    return 0;
}

int ClaimWhole(int fd, const FileSystemCalls& calls)
{
    return !SweepCallFails(calls, "ftruncate") && ::ftruncate(fd, 0) == 0 ? 0 : errno;
}

namespace {

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

bool SweepCallFails(const FileSystemCalls& calls, const char* call)
{
    if (!calls.sweepCall) return false;
    const int error = calls.sweepCall(call);
    if (error == 0) return false;
    errno = error;
    return true;
}

int ChangeMode(int fd, mode_t mode, const FileSystemCalls& calls)
{
    struct stat now {};
    if (SweepCallFails(calls, "fstat") || ::fstat(fd, &now) != 0) return errno;
    // A file system that keeps no modes, or keeps the one a file was made
    // with, refuses to change one.
    if ((now.st_mode & 07777) == (mode & 07777)) return 0;
    if (!SweepCallFails(calls, "fchmod") && ::fchmod(fd, mode & 07777) == 0) return 0;
    return errno == EPERM ? 0 : errno;
}

int LockWriter(int fd, const FileSystemCalls& calls)
{
    if (calls.lock) return calls.lock(fd);
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

int RemoveLeft(int folder, const QByteArray& name, const FileSystemCalls& calls)
{
    if (SweepCallFails(calls, "unlinkat")) return errno;
    if (calls.removeLeft) return calls.removeLeft(folder, name);
    return ::unlinkat(folder, name.constData(), 0) == 0 ? 0 : errno;
}

namespace {

// One thing of MadeHere's: a file with the descriptor that holds it, or a
// folder (fd -1) by its name in its parent, and the process that made it (a
// child forked since is another process, whose record it is not). One being
// made has yet to have its identity: it is found by its parent and name
// (stem: the name is the start of the one the maker picks). A made one
// has its kind (S_IFMT of its mode) too.
struct Made {
    quint64 serial;
    dev_t parentDevice;
    ino_t parentInode;
    QByteArray name;
    bool making;
    bool stem;
    dev_t device;
    ino_t inode;
    mode_t kind;
    int fd;
    pid_t process;
};

// The record, and the lock under which it is read and changed; nothing is
// asked of the file system under it. Never freed: a thread still writing as
// the process ends finds both.
std::mutex& MadeLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

std::vector<Made>& MadeRecord()
{
    static auto* made = new std::vector<Made>;
    return *made;
}

quint64 NextSerial()
{
    static std::atomic<quint64> serial{0};
    return ++serial;
}

// Enters what is about to be made as name in the folder of its status
// parent: its serial.
quint64 RecordMaking(const struct stat& parent, const QByteArray& name, bool stem)
{
    const quint64 serial = NextSerial();
    const std::lock_guard<std::mutex> held(MadeLock());
    MadeRecord().push_back({serial, parent.st_dev, parent.st_ino, name, true, stem, 0, 0, 0, -1, ::getpid()});
    return serial;
}

// Gives the entry its made name and identity, or drops it (made null). A
// file's entry that has the new descriptor's number is of a descriptor
// closed without CloseLocked: dropped.
void RecordMade(quint64 serial, const struct stat* made, const QByteArray& name, int fd)
{
    const std::lock_guard<std::mutex> held(MadeLock());
    std::vector<Made>& record = MadeRecord();
    if (made && fd >= 0) {
        const pid_t self = ::getpid();
        record.erase(std::remove_if(record.begin(), record.end(),
                                    [&](const Made& m) {
                                        return m.serial != serial && !m.making && m.fd == fd && m.process == self;
                                    }),
                     record.end());
    }
    const auto it = std::find_if(record.begin(), record.end(), [serial](const Made& m) { return m.serial == serial; });
    if (it == record.end()) return;
    if (!made) {
        record.erase(it);
        return;
    }
    it->making = false;
    it->stem = false;
    it->name = name;
    it->device = made->st_dev;
    it->inode = made->st_ino;
    it->kind = made->st_mode & S_IFMT;
    it->fd = fd;
}

// Drops what another process made (a child forked since).
void DropOthers()
{
    const std::lock_guard<std::mutex> held(MadeLock());
    const pid_t self = ::getpid();
    std::vector<Made>& record = MadeRecord();
    record.erase(std::remove_if(record.begin(), record.end(), [self](const Made& m) { return m.process != self; }),
                 record.end());
}

// MadeHere in the folder of that status; none where it cannot be read.
bool MadeIn(const struct stat* parent, const QByteArray& name, const struct stat& info)
{
    const bool inFolder = parent != nullptr;
    struct stat folder {};
    if (parent) folder = *parent;
    const std::lock_guard<std::mutex> held(MadeLock());
    const pid_t self = ::getpid();
    for (const Made& made : MadeRecord()) {
        if (made.process != self) continue;
        const bool inParent = inFolder && made.parentDevice == folder.st_dev && made.parentInode == folder.st_ino;
        const bool named = inParent && (made.stem ? name.startsWith(made.name) : name == made.name);
        // Being made: anything by its name is kept until it is recorded.
        if (made.making) {
            if (named) return true;
            continue;
        }
        if (made.device != info.st_dev || made.inode != info.st_ino || made.kind != (info.st_mode & S_IFMT)) continue;
        // A folder only by the name it was made with: one removed behind its
        // object leaves its identity to whatever is made next. A file, until
        // its descriptor is closed (CloseLocked), in the folder it was made
        // in under any name there: its descriptor keeps its identity from
        // any other file.
        if (made.fd < 0 ? named : inParent) return true;
    }
    return false;
}

} // namespace

bool MadeHere(int parent, const QByteArray& name, const struct stat& info)
{
    struct stat folder {};
    return MadeIn(::fstat(parent, &folder) == 0 ? &folder : nullptr, name, info);
}

bool MadeHere(const struct stat& parent, const QByteArray& name, const struct stat& info)
{
    return MadeIn(&parent, name, info);
}

bool RecordMadeFolder(const struct stat& parent, const QByteArray& name, bool stem,
                      const std::function<bool(struct stat& made, QByteArray& madeName)>& make)
{
    const quint64 serial = RecordMaking(parent, name, stem);
    struct stat made {};
    QByteArray madeName = name;
    const bool ok = make(made, madeName);
    // The caller tells make's failure by its errno.
    const int error = errno;
    RecordMade(serial, ok ? &made : nullptr, madeName, -1);
    errno = error;
    return ok;
}

void ForgetMadeFolder(const struct stat& info)
{
    const std::lock_guard<std::mutex> held(MadeLock());
    std::vector<Made>& record = MadeRecord();
    const auto it = std::find_if(record.begin(), record.end(), [&info](const Made& made) {
        return !made.making && made.fd < 0 && made.device == info.st_dev && made.inode == info.st_ino;
    });
    if (it != record.end()) record.erase(it);
}

bool MadeFolderHere(int folder)
{
    struct stat info {};
    if (::fstat(folder, &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    struct Candidate {
        dev_t device;
        ino_t inode;
        QByteArray name;
    };
    std::vector<Candidate> candidates;
    {
        const std::lock_guard<std::mutex> held(MadeLock());
        const pid_t self = ::getpid();
        for (const Made& made : MadeRecord()) {
            if (made.process == self && !made.making && made.fd < 0 && made.device == info.st_dev &&
                made.inode == info.st_ino && made.kind == S_IFDIR)
                candidates.push_back({made.parentDevice, made.parentInode, made.name});
        }
    }
    // Asked once the record is let go: through the folder's own "..".
    struct stat above {};
    if (candidates.empty() || ::fstatat(folder, "..", &above, 0) != 0) return false;
    for (const Candidate& candidate : candidates) {
        struct stat named {};
        if (candidate.device == above.st_dev && candidate.inode == above.st_ino &&
            ::fstatat(folder, ("../" + candidate.name).constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(named, info))
            return true;
    }
    return false;
}

int CloseLocked(int fd)
{
    if (fd < 0) return EBADF;
    {
        const std::lock_guard<std::mutex> held(MadeLock());
        const pid_t self = ::getpid();
        std::vector<Made>& record = MadeRecord();
        record.erase(std::remove_if(record.begin(), record.end(),
                                    [&](const Made& m) { return !m.making && m.fd == fd && m.process == self; }),
                     record.end());
    }
    return ::close(fd) == 0 ? 0 : errno;
}

int MakeLocked(int folder, const QByteArray& name, mode_t mode, const FileSystemCalls& calls)
{
    DropOthers();
    struct stat parent {};
    if (::fstat(folder, &parent) != 0) return -1;
    // Entered before it is made: a sweep of this process that lists the
    // file meanwhile finds it by its name.
    const quint64 serial = RecordMaking(parent, name, false);
    const int fd = ::openat(folder, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        const int error = errno;
        RecordMade(serial, nullptr, name, -1);
        errno = error;
        return -1;
    }
    struct stat made {};
    RecordMade(serial, ::fstat(fd, &made) == 0 ? &made : nullptr, name, fd);
    // A sweep reached the file first where it holds the lock, marked the
    // file or took its name; a call that fails tells none of that, and is
    // told as itself.
    struct stat own {
    }, named{};
    int error =
        LockWriter(fd, calls) == EWOULDBLOCK                       ? EEXIST
        : SweepCallFails(calls, "fstat") || ::fstat(fd, &own) != 0 ? errno
        : own.st_size != 0                                         ? EEXIST
        : SweepCallFails(calls, "fstatat") || ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0
            ? errno
            : 0;
    if (error == ENOENT || (error == 0 && !SameFile(own, named))) error = EEXIST;
    if (error == 0) return fd;
    // Let go before the descriptor is, so that no other file opened on its
    // number is taken for this one; the sweeps judge the file by its lock.
    RecordMade(serial, nullptr, name, -1);
    ::close(fd);
    errno = error;
    return -1;
}

namespace {

// The file name in the open folder (of status own) opened again, for
// writing, without following a link: the descriptor, or -1 with errno set
// (ENOENT where the name no longer leads to that file).
int SecondOpen(int folder, const QByteArray& name, const struct stat& own, const FileSystemCalls& calls)
{
    const int fd = SweepCallFails(calls, "openat")
                       ? -1
                       : ::openat(folder, name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat again {};
    const int error = SweepCallFails(calls, "fstat") || ::fstat(fd, &again) != 0 ? errno
                      : SameFile(own, again)                                     ? 0
                                                                                 : ENOENT;
    if (error == 0) return fd;
    ::close(fd);
    errno = error;
    return -1;
}

// Whether the lock this process took of the file, through another
// descriptor, bars the one open at fd: 0 where it does, ENOLCK where the
// file's locks exclude no one, else the error of the lock call.
int Excludes(int fd, const FileSystemCalls& calls)
{
    if (SweepCallFails(calls, "flock") || ::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK ? 0 : errno;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (SweepCallFails(calls, "fcntl") || ::fcntl(fd, F_OFD_SETLK, &whole) != 0)
        return errno == EAGAIN || errno == EACCES ? 0 : errno;
    return ENOLCK;
}

} // namespace

namespace {

// Whether an open for writing of name in folder that failed with error
// tells what the name leads to: nothing, a link, a folder, a FIFO or device
// without its reader, a program running, or, refused, no regular file of
// this user's (another user's file in a shared folder). Any other failure is
// the system's, whatever the name leads to: no descriptor left, a failing
// disk, memory, a signal, a refusal of this user's own file.
bool OpenAnswers(int folder, const QByteArray& name, int error, const FileSystemCalls& calls)
{
    switch (error) {
    case ENOENT:
    case ELOOP:
    case EISDIR:
    case ENXIO:
    case ENOTDIR:
    case ETXTBSY: return true;
    case EACCES:
    case EPERM:
    case EROFS: {
        struct stat info {};
        if (SweepCallFails(calls, "fstatat") || ::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return errno == ENOENT;
        }
        return !S_ISREG(info.st_mode) || info.st_uid != ::geteuid();
    }
    default: return false;
    }
}

// Whether the name in the folder leads to the open file (of its status): 0
// where it does, ENOENT where it leads elsewhere or nowhere, else the
// error of the call that failed to tell.
int NamedSo(int folder, const QByteArray& name, const struct stat& own, const FileSystemCalls& calls)
{
    struct stat named {};
    if (SweepCallFails(calls, "fstatat") || ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    return SameFile(own, named) ? 0 : ENOENT;
}

} // namespace

WriterState JudgeWriter(int folder, const QByteArray& name, LeftFile* left, UntoldReason* why,
                        const FileSystemCalls& calls)
{
    UntoldReason untold;
    const auto told = [&](WriterState state) {
        if (state == WriterState::Untold && why) *why = untold;
        return state;
    };
    const int fd = SweepCallFails(calls, "openat")
                       ? -1
                       : ::openat(folder, name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        untold.error = errno;
        return told(OpenAnswers(folder, name, untold.error, calls) ? WriterState::Kept : WriterState::Untold);
    }
    LeftFile own;
    const bool statted = !SweepCallFails(calls, "fstat") && ::fstat(fd, &own.info) == 0;
    if (!statted || !S_ISREG(own.info.st_mode)) {
        untold.error = statted ? 0 : errno;
        ::close(fd);
        return told(statted ? WriterState::Kept : WriterState::Untold);
    }
    // Taken: the writer is gone; held by another: a live writer's. Any other
    // failure shows only that no lock is taken there.
    const int locked = SweepCallFails(calls, "flock") ? errno : LockWriter(fd, calls);
    WriterState state = locked == 0             ? WriterState::Gone
                        : locked == EWOULDBLOCK ? WriterState::Kept
                                                : WriterState::Untold;
    if (state == WriterState::Untold) untold = {locked, true};
    // Judged from here on through the descriptor locked, and only while the
    // name still leads to it: a writer renames its file to the user's name
    // while it holds its lock, so that one that let go meanwhile has given
    // it that name, and the file is the user's. A status that cannot be
    // read tells neither.
    if (state != WriterState::Kept) {
        const bool again = !SweepCallFails(calls, "fstat") && ::fstat(fd, &own.info) == 0;
        const int named = !again ? errno : S_ISREG(own.info.st_mode) ? NamedSo(folder, name, own.info, calls) : ENOENT;
        if (named == ENOENT) {
            state = WriterState::Kept;
        } else if (named != 0 && state == WriterState::Gone) {
            state = WriterState::Untold;
            untold = {named, false};
        }
    }
    // A lock taken tells only where it excludes: a second lock of the file,
    // through a descriptor of its own, is refused (a lock emulated by a
    // byte-range lock refuses a lock of the open file's own, OFD, though it
    // is no bar to its own process). Where both are taken, as where the
    // system's locks are local no-ops, no lock tells; where the second
    // cannot be had (no descriptor left), the lock taken tells nothing
    // either, and that failure is told as itself. The second descriptor
    // is let go with the first: a byte-range lock goes with either.
    const int second = state == WriterState::Gone ? SecondOpen(folder, name, own.info, calls) : -1;
    if (state == WriterState::Gone) {
        const bool opened = second >= 0;
        const int excluding = opened ? Excludes(second, calls) : errno;
        if (excluding == ENOENT || excluding == ELOOP) {
            state = WriterState::Kept;
        } else if (excluding != 0) {
            state = WriterState::Untold;
            untold = {excluding, opened};
        }
    }
    if (state != WriterState::Kept && left) {
        QByteArray bytes(MostClaimBytes, Qt::Uninitialized);
        ssize_t n = -1;
        do {
            n = SweepCallFails(calls, "pread") ? -1 : ::pread(fd, bytes.data(), std::size_t(bytes.size()), 0);
        } while (n < 0 && errno == EINTR);
        // A read that fails tells nothing of what the file holds: untold,
        // by the read's own error where the lock told the writer gone.
        if (n < 0) {
            if (state == WriterState::Gone) untold = {errno, false, true};
            state = WriterState::Untold;
        }
        bytes.resize(n < 0 ? 0 : qsizetype(n));
        own.bytes = bytes;
    }
    // The mark a writer that locks after this sweep finds in its new file:
    // only in a file of no other name, as it is under the lock. A file that
    // cannot be marked is kept, and told.
    if (state == WriterState::Gone && own.info.st_size == 0 && own.info.st_nlink == 1 &&
        (SweepCallFails(calls, "ftruncate") || ::ftruncate(fd, 1) != 0)) {
        state = WriterState::Untold;
        untold = {errno, false};
    }
    ::close(fd);
    if (second >= 0) ::close(second);
    if (state != WriterState::Kept && left) *left = own;
    return told(state);
}

QByteArray PartName(unsigned number, quint32 random)
{
    return ".tessaly-" + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(number) + '-' +
           QByteArray::number(random, 36) + ".part";
}

QByteArray NewPartName()
{
    static std::atomic<unsigned> counter{0};
    return PartName(++counter, QRandomGenerator::global()->generate());
}

int CopyBytes(int from, int to, const std::function<int()>& written, const FileSystemCalls& calls)
{
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (off_t offset = 0;;) {
        const ssize_t n =
            SweepCallFails(calls, "pread") ? -1 : ::pread(from, buffer.data(), std::size_t(buffer.size()), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (SweepCallFails(calls, "write") && errno != EINTR) return errno;
        if (const int error = Support::WriteAll(to, QByteArray::fromRawData(buffer.constData(), n))) return error;
        if (written) {
            if (const int error = written()) return error;
        }
        offset += n;
    }
}

int ReserveName(int folder, const QByteArray& name, mode_t mode, struct stat& own, const FileSystemCalls& calls,
                bool* left)
{
    const int made = SweepCallFails(calls, "openat")
                         ? -1
                         : ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                    (mode & 07777) | S_IRUSR | S_IWUSR);
    if (made < 0) return -1;
    // Asked while the file is open, so that its number is not another's.
    struct stat named {};
    int error =
        SweepCallFails(calls, "fstat") || ::fstat(made, &own) != 0 ? errno
        : SweepCallFails(calls, "fstatat") || ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0
            ? errno
            : 0;
    if (error == 0 && SameFile(own, named)) return made;
    ::close(made);
    // Another file at the name took it at once, or none is there: nothing of
    // this writer's stands at it. A call that failed tells neither: the file
    // made stays, whatever stands at the name.
    if (error == 0) error = EEXIST;
    if (error != EEXIST && error != ENOENT && left) *left = true;
    errno = error;
    return -1;
}

int FillReserved(int folder, const QByteArray& name, int made, const struct stat& own, const InPlaceFill& fill,
                 mode_t mode, int claim, const FileSystemCalls& calls, bool* left)
{
    const auto record = [&] { return RecordClaimed(claim, name, made, calls); };
    int error = fill(made, record);
    // What the last write left, however fill wrote it.
    if (error == 0) error = record();
    // A file system that cannot sync says so; anything else is a failed write.
    if (error == 0 && (SweepCallFails(calls, "fsync") || ::fsync(made) != 0) && errno != EINVAL && errno != ENOTSUP)
        error = errno;
    if (error == 0) error = ClaimWhole(claim, calls);
    if (error == 0) error = ChangeMode(made, mode, calls);
    // The name still leads to the file written: else another took it
    // meanwhile, or removed it. A call that fails tells neither: the file
    // stays, and the failure is told.
    struct stat named {};
    const int asked =
        SweepCallFails(calls, "fstatat") || ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0
            ? errno
            : 0;
    const bool kept = asked == 0 && SameFile(own, named);
    if (error == 0) error = asked != 0 ? asked : kept ? 0 : EEXIST;
    bool stays = asked != 0 && asked != ENOENT;
    // Closed before it is removed: a file system that parks an open file it
    // removes keeps none of this one's.
    const bool closeFails = SweepCallFails(calls, "close");
    const int closeError = errno;
    if ((::close(made) != 0 || closeFails) && error == 0 && (closeFails ? closeError : errno) != EINTR)
        error = closeFails ? closeError : errno;
    if (error != 0 && kept && (SweepCallFails(calls, "unlinkat") || ::unlinkat(folder, name.constData(), 0) != 0))
        stays = stays || errno != ENOENT;
    if (error != 0 && stays && left) *left = true;
    return error;
}

} // namespace BarcodeOutput
