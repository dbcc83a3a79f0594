#include "platform/WorkFolders.h"

#include "platform/Descriptor.h"
#include "platform/MessageText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

// The mount id of statx (Linux 5.8), where the headers predate it.
#ifndef STATX_MNT_ID
#define STATX_MNT_ID 0x00001000U
#endif

namespace BarcodeOutput {

namespace {
Q_LOGGING_CATEGORY(lcLeftovers, "tessaly.output.leftovers")
} // namespace

qint64 WorkFolderProcess(std::string_view name, std::string_view prefix)
{
    if (prefix.empty() || name.size() < prefix.size() + 8 || name.substr(0, prefix.size()) != prefix) return 0;
    const std::size_t dash = name.size() - 7;
    const std::size_t digits = dash - prefix.size();
    if (digits > 10 || name[dash] != '-') return 0;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    qint64 pid = 0;
    for (std::size_t i = prefix.size(); i < dash; ++i) {
        if (!digit(name[i])) return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    for (std::size_t i = dash + 1; i < name.size(); ++i) {
        if (!digit(name[i]) && !letter(name[i])) return 0;
    }
    return pid;
}

namespace {

constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Deeper than any work folder goes; what lies below is left.
constexpr int kMostDepth = 32;

} // namespace

std::optional<std::vector<std::string>> EntryNames(int folder, int& error, const FileSystemCalls& calls)
{
    std::vector<std::string> names;
    const int copy = SweepCallFails(calls, "fcntl") ? -1 : ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        error = errno;
        return std::nullopt;
    }
    DIR* dir = SweepCallFails(calls, "fdopendir") ? nullptr : ::fdopendir(copy);
    if (!dir) {
        error = errno;
        ::close(copy);
        return std::nullopt;
    }
    // The copy shares its offset with the folder's descriptor: read from the start.
    ::rewinddir(dir);
    int failed = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = SweepCallFails(calls, "readdir") ? nullptr : ::readdir(dir);
        if (!entry) {
            failed = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    if (failed != 0) {
        error = failed;
        return std::nullopt;
    }
    return names;
}

namespace {

// The mount an open file is on: its device, and the mount's id where the
// system gives one. A bind mount of the same file system has the device of
// the folder it is mounted in, so only the id tells it apart.
struct Mount {
    dev_t device = 0;
    std::optional<std::uint64_t> id;
};

// The mount of the open file (its status in status, where asked); none
// where its status cannot be read (error then the reason). A system without
// statx, or without the mount id, gives the device alone; any other failure
// of statx is a failure.
std::optional<Mount> MountOf(int fd, int& error, const FileSystemCalls& calls = {}, struct stat* status = nullptr)
{
    struct stat info {};
    if (SweepCallFails(calls, "fstat") || ::fstat(fd, &info) != 0) {
        error = errno;
        return std::nullopt;
    }
    if (status) *status = info;
    Mount mount{info.st_dev, std::nullopt};
    struct statx extended {};
    if (SweepCallFails(calls, "statx") || ::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &extended) != 0) {
        if (errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EPERM) return mount;
        error = errno;
        return std::nullopt;
    }
    if ((extended.stx_mask & STATX_MNT_ID) != 0) mount.id = extended.stx_mnt_id;
    return mount;
}

// Whether the open file is on the mount: the same device, and the same mount
// id where both are known; none where that cannot be told (error set).
std::optional<bool> OnMount(int fd, const Mount& mount, int& error, const FileSystemCalls& calls = {})
{
    const std::optional<Mount> own = MountOf(fd, error, calls);
    if (!own) return std::nullopt;
    if (own->device != mount.device) return false;
    return !own->id || !mount.id || *own->id == *mount.id;
}

// Removes what the open folder holds, by names relative to it: a link or a
// file is unlinked, never followed; a folder on the same mount is opened
// without following a link, emptied the same way and removed. A mount point
// inside is never entered: it stays, and so does every folder above it. The
// entry spared, where one is given, stays too. 0, or the error of the first
// call that failed (what it would have removed stays).
int RemoveContents(int folder, const Mount& mount, int depth, const char* spared = nullptr,
                   const FileSystemCalls& calls = {})
{
    int error = 0;
    const auto failed = [&error](int e) {
        if (error == 0) error = e;
    };
    const std::optional<std::vector<std::string>> names = EntryNames(folder, error, calls);
    if (!names) return error;
    for (const std::string& name : *names) {
        if (spared && name == spared) continue;
        struct stat info {};
        if (SweepCallFails(calls, "fstatat") || ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) failed(errno);
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            if ((SweepCallFails(calls, "unlinkat") || ::unlinkat(folder, name.c_str(), 0) != 0) && errno != ENOENT)
                failed(errno);
            continue;
        }
        if (depth >= kMostDepth) continue;
        const Descriptor inner(SweepCallFails(calls, "openat") ? -1 : ::openat(folder, name.c_str(), kOpenFolder));
        if (inner.Get() < 0) {
            if (errno != ENOENT && errno != ELOOP && errno != ENOTDIR) failed(errno);
            continue;
        }
        int innerError = 0;
        const std::optional<bool> on = OnMount(inner.Get(), mount, innerError, calls);
        if (!on) failed(innerError);
        if (!on || !*on) continue;
        if (const int removing = RemoveContents(inner.Get(), mount, depth + 1, nullptr, calls)) failed(removing);
        if ((SweepCallFails(calls, "unlinkat") || ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0) &&
            errno != ENOENT)
            failed(errno);
    }
    return error;
}

// The first bytes of the open file (up to MostClaimBytes); none where it
// cannot be read, error then set to the reason.
QByteArray FirstBytes(int fd, int& error, const FileSystemCalls& calls)
{
    QByteArray bytes(MostClaimBytes, Qt::Uninitialized);
    ssize_t n = -1;
    do {
        n = SweepCallFails(calls, "pread") ? -1 : ::pread(fd, bytes.data(), std::size_t(bytes.size()), 0);
    } while (n < 0 && errno == EINTR);
    error = n < 0 ? errno : 0;
    bytes.resize(n < 0 ? 0 : qsizetype(n));
    return bytes;
}

// The file in parent that a claim names, as the sweep judged it: changed
// where it is the file the writer made (the identity the claim records) but
// not as the writer last recorded it, as one killed within a write leaves
// it; unrecorded where the claim records no file at all, so that a regular
// file of the owner at its name may be one the writer never made (killed
// before its create, the user's made there since): kept, and named.
struct ClaimedFile {
    QByteArray name;
    struct stat info {};
    bool changed = false;
    bool unrecorded = false;
    // Not judged: the system's failure to reach the claim (name empty) or
    // its file (no descriptor, a read that fails); the claim is kept, and
    // named with it.
    int error = 0;
};

// The file in parent that the claim (its bytes) names, where it is what
// the writer left (IsClaimedFile of owner), or the file it made, changed
// since, or a file of owner's the claim records nothing of: judged through
// a descriptor of the file itself, reached without following a link; none
// for no such file, or for one the claim's record shows is not the one its
// writer made, or one no writer makes (a link, a folder, a FIFO, another
// user's).
std::optional<ClaimedFile> ClaimedBy(int parent, const QByteArray& bytes, uid_t owner, const FileSystemCalls& calls)
{
    const std::optional<Claimed> claimed = ReadClaim(bytes);
    if (!claimed) return std::nullopt;
    const Descriptor file(SweepCallFails(calls, "openat")
                              ? -1
                              : ::openat(parent, claimed->name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    ClaimedFile judged{claimed->name, {}};
    if (file.Get() < 0 && errno == ENOENT) return std::nullopt;
    if (file.Get() < 0 || SweepCallFails(calls, "fstat") || ::fstat(file.Get(), &judged.info) != 0) {
        judged.error = errno;
        return judged;
    }
    if (IsClaimedFile(judged.info, owner, *claimed)) return judged;
    if (!S_ISREG(judged.info.st_mode) || judged.info.st_uid != owner) return std::nullopt;
    if (claimed->identity.isEmpty()) {
        judged.unrecorded = true;
        return judged;
    }
    const QByteArray number = ClaimNumber(judged.info);
    if (claimed->identity != number && !claimed->identity.startsWith(number + ':')) return std::nullopt;
    judged.changed = true;
    return judged;
}

// The file in parent that the claim in the work folder names, while it is
// what the run left (ClaimedBy, of the folder's owner).
std::optional<ClaimedFile> ClaimedByFolder(int parent, int stale, uid_t owner, const FileSystemCalls& calls)
{
    const Descriptor claim(SweepCallFails(calls, "openat")
                               ? -1
                               : ::openat(stale, WorkFolderClaim, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    // None made yet, or a link in its place.
    if (claim.Get() < 0 && (errno == ENOENT || errno == ELOOP)) return std::nullopt;
    if (claim.Get() < 0 || SweepCallFails(calls, "fstat") || ::fstat(claim.Get(), &info) != 0)
        return ClaimedFile{{}, {}, false, false, errno};
    if (!S_ISREG(info.st_mode) || info.st_uid != owner) return std::nullopt;
    int error = 0;
    const QByteArray bytes = FirstBytes(claim.Get(), error, calls);
    if (error != 0) return ClaimedFile{{}, {}, false, false, error};
    return ClaimedBy(parent, bytes, owner, calls);
}

// What the sweep tells of the run of the open work folder that holds its
// lock: judged by that lock alone, which is never made here.
WriterState RunState(int folder, UntoldReason* why, const FileSystemCalls& calls)
{
    return JudgeWriter(folder, WorkFolderLock, nullptr, why, calls);
}

// Why the sweep kept a leftover it names.
enum class KeptFor {
    // Its writer untold (see JudgeWriter): the lock calls fail there, or the
    // system failed to judge it (no descriptor, a read that fails).
    LocksFail,
    Unjudged,
    // Its writer gone, but its claim, or the file that claim names, could
    // not be judged: the system's failure, told as itself.
    ClaimUnjudged,
    ClaimedUnjudged,
    // The file a gone writer's claim names: not as the writer last recorded
    // it, or one the claim records nothing of.
    Changed,
    Unrecorded,
    // Its writer gone, but it (or the file its claim names) could not be removed.
    Unremoved,
};

// A leftover the sweep kept, to be named: its name in the folder swept,
// the file its claim names where the judging told it (or a work folder's
// stand-in, kept with it), the reason and the error. The file a claim names
// that the judging did not tell is found by the line (KeptLine).
struct Untold {
    QByteArray name;
    QByteArray claimed;
    int error = 0;
    KeptFor reason = KeptFor::LocksFail;
    // What the same judging kept besides, by reasons of its own (the file a
    // claim names left otherwise than recorded, its folder unremoved).
    std::vector<Untold> besides;
};

// The leftover name whose writer JudgeWriter left untold (why).
Untold UntoldWriter(const QByteArray& name, const UntoldReason& why)
{
    return Untold{name, {}, why.error, why.locksFail ? KeptFor::LocksFail : KeptFor::Unjudged, {}};
}

// The leftover name whose writer cannot be told, a call of the sweep having
// failed with error.
Untold Unjudged(const QByteArray& name, int error)
{
    return Untold{name, {}, error, KeptFor::Unjudged, {}};
}

// The leftover name of a gone writer whose claim, or the file it names,
// could not be judged (claimed->error).
Untold UnjudgedClaim(const QByteArray& name, const ClaimedFile& claimed)
{
    return Untold{name,
                  claimed.name,
                  claimed.error,
                  claimed.name.isEmpty() ? KeptFor::ClaimUnjudged : KeptFor::ClaimedUnjudged,
                  {}};
}

// The claimed file kept as changed since its writer recorded it, or as one
// the claim records nothing of, to be named.
std::optional<Untold> ChangedSince(const std::optional<ClaimedFile>& claimed)
{
    if (!claimed || (!claimed->changed && !claimed->unrecorded)) return std::nullopt;
    return Untold{{}, claimed->name, 0, claimed->changed ? KeptFor::Changed : KeptFor::Unrecorded, {}};
}

// The leftover name of a gone writer that cannot be removed (error), kept
// with the file its claim names where that is kept too (ChangedSince).
Untold Unremoved(const QByteArray& name, int error, const std::optional<ClaimedFile>& claimed)
{
    Untold unremoved{name, {}, error, KeptFor::Unremoved, {}};
    if (std::optional<Untold> changed = ChangedSince(claimed)) unremoved.besides.push_back(*changed);
    return unremoved;
}

// Removes the claimed file, closed, only while its name still leads to it as
// it was judged: its identity, size, times and links. Nothing where the
// claim is done with; the leftover name (its claim, or the work folder
// holding it) kept, to be named, where the file could not be judged again
// or removed, so that the claim stays for a later sweep.
std::optional<Untold> RemoveClaimed(int parent, const QByteArray& name, const std::optional<ClaimedFile>& claimed,
                                    const FileSystemCalls& calls)
{
    if (claimed && claimed->error != 0) return UnjudgedClaim(name, *claimed);
    if (!claimed || claimed->changed || claimed->unrecorded) return std::nullopt;
    struct stat named {};
    const struct stat& judged = claimed->info;
    if (SweepCallFails(calls, "fstatat") ||
        ::fstatat(parent, claimed->name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return Untold{name, claimed->name, errno, KeptFor::ClaimedUnjudged, {}};
    }
    if (named.st_dev == judged.st_dev && named.st_ino == judged.st_ino && named.st_nlink == judged.st_nlink &&
        named.st_size == judged.st_size && named.st_ctim.tv_sec == judged.st_ctim.tv_sec &&
        named.st_ctim.tv_nsec == judged.st_ctim.tv_nsec && named.st_mtim.tv_sec == judged.st_mtim.tv_sec &&
        named.st_mtim.tv_nsec == judged.st_mtim.tv_nsec) {
        const int error = RemoveLeft(parent, claimed->name, calls);
        if (error != 0 && error != ENOENT) return Untold{name, claimed->name, error, KeptFor::Unremoved, {}};
    }
    return std::nullopt;
}

// Removes the folder name in parent, empty, only while the name still names
// the folder of that status: a folder another file was put in meanwhile
// stays. 0, or the error of the call that failed (the folder kept).
int RemoveNamedFolder(int parent, const std::string& name, const struct stat& info, const FileSystemCalls& calls = {})
{
    struct stat named {};
    if (SweepCallFails(calls, "fstatat") || ::fstatat(parent, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (named.st_dev != info.st_dev || named.st_ino != info.st_ino) return 0;
    if (SweepCallFails(calls, "unlinkat") || ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0)
        return errno == ENOENT ? 0 : errno;
    return 0;
}

// Removes the file name from the open parent, only while the name leads to
// the file of status judged: nothing, or the leftover kept, to be named,
// where that cannot be told or the removal fails.
std::optional<Untold> RemoveJudged(int parent, const QByteArray& name, const struct stat& judged,
                                   const FileSystemCalls& calls)
{
    struct stat named {};
    if (SweepCallFails(calls, "fstatat") || ::fstatat(parent, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<Untold>(Unjudged(name, errno));
    if (named.st_dev != judged.st_dev || named.st_ino != judged.st_ino) return std::nullopt;
    const int error = RemoveLeft(parent, name, calls);
    if (error != 0 && error != ENOENT) return Untold{name, {}, error, KeptFor::Unremoved, {}};
    return std::nullopt;
}

// Removes the stand-in lock name in parent (of status above: StandInOf)
// where its maker is gone: judged by its lock, and removed only while the
// name leads to the file judged; one whose maker cannot be told, or that
// cannot be removed, is given back. This process's own (MadeHere) stays.
std::optional<Untold> RemoveStandIn(int parent, const struct stat& above, const QByteArray& name,
                                    const FileSystemCalls& calls)
{
    struct stat info {};
    if (SweepCallFails(calls, "fstatat") || ::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<Untold>(Unjudged(name, errno));
    if (MadeHere(above, name, info)) return {};
    LeftFile file;
    UntoldReason why;
    const WriterState maker = JudgeWriter(parent, name, &file, &why, calls);
    if (maker == WriterState::Untold) return UntoldWriter(name, why);
    if (maker == WriterState::Gone) return RemoveJudged(parent, name, file.info, calls);
    return {};
}

// Removes the work folder name in parent (of status above, on the mount
// top), of process pid, where its run is gone (see RemoveStaleWorkFolders);
// one whose run cannot be told, or that cannot be removed, is given back.
// Every call that fails keeps what it would have judged.
std::optional<Untold> RemoveIfStale(int parent, const struct stat& above, const Mount& top, const std::string& name,
                                    qint64 pid, const FileSystemCalls& calls, std::vector<QByteArray>* judged = nullptr)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return {};
    const QByteArray bytes = QByteArray::fromStdString(name);
    // Only a folder itself, not a link to one, and only one of this user's.
    const Descriptor stale(SweepCallFails(calls, "openat") ? -1 : ::openat(parent, name.c_str(), kOpenFolder));
    struct stat info {};
    if (stale.Get() < 0) {
        const int error = errno;
        if (error == ENOENT || error == ELOOP || error == ENOTDIR) return {};
        // Refused: another user's folder, or this user's that cannot be judged.
        if (error == EACCES || error == EPERM) {
            if (SweepCallFails(calls, "fstatat") || ::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
                return errno == ENOENT ? std::nullopt : std::optional<Untold>(Unjudged(bytes, error));
            if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return {};
        }
        return Unjudged(bytes, error);
    }
    int error = 0;
    const auto unjudged = [&](int failed) { return Unjudged(bytes, failed); };
    const std::optional<Mount> mount = MountOf(stale.Get(), error, calls, &info);
    if (!mount) return unjudged(error);
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return {};
    // This process's own is told by the folder, not by the id in its name,
    // which a run gone before may have had too.
    if (MadeHere(above, bytes, info)) return {};
    // A folder mounted there is not the one this process made.
    if (mount->device != top.device || (mount->id && top.id && *mount->id != *top.id)) return {};
    // A run makes its lock in its empty folder before anything else, holding
    // the stand-in beside it (StandInOf) from before the folder is made
    // until then, and removes the lock only as it removes the folder. A
    // folder without its lock is judged by its stand-in's lock while that
    // is there; without either its run is gone (killed before its lock or
    // while it removed its folder) or removing it: no process id tells. The
    // stand-in is looked for first, so that a lock made before it went is
    // seen. No lock is made in the folder, so that no run's own removal
    // fails for one, and a lock that comes meanwhile is never removed. A
    // listing or a status that cannot be read tells nothing of either.
    const auto locks = [&]() -> std::optional<bool> {
        const std::optional<std::vector<std::string>> entries = EntryNames(stale.Get(), error, calls);
        if (!entries) return std::nullopt;
        return std::find(entries->begin(), entries->end(), WorkFolderLock) != entries->end();
    };
    std::optional<bool> locked = locks();
    if (!locked) return unjudged(error);
    if (!*locked) {
        const QByteArray standIn = StandInOf(bytes);
        struct stat beside {};
        const auto besideStands = [&]() -> std::optional<bool> {
            if (SweepCallFails(calls, "fstatat") ||
                ::fstatat(parent, standIn.constData(), &beside, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT) return false;
                error = errno;
                return std::nullopt;
            }
            return true;
        };
        std::optional<bool> stands = besideStands();
        if (!stands) return unjudged(error);
        if (*stands) {
            // Judged here, with its folder, and by no other judging of this sweep.
            if (judged) judged->push_back(standIn);
            if (std::optional<Untold> untold = RemoveStandIn(parent, above, standIn, calls)) {
                // The stand-in named with its folder.
                untold->claimed = untold->name;
                untold->name = bytes;
                return untold;
            }
            stands = besideStands();
            if (!stands) return unjudged(error);
            if (*stands) return {};
        }
        locked = locks();
        if (!locked) return unjudged(error);
    }
    if (*locked) {
        UntoldReason why;
        const WriterState run = RunState(stale.Get(), &why, calls);
        if (run == WriterState::Untold) {
            return UntoldWriter(bytes, why);
        }
        if (run != WriterState::Gone) return {};
    }
    // A claimed file that cannot be removed keeps its claim, and the folder.
    const std::optional<ClaimedFile> claimed = ClaimedByFolder(parent, stale.Get(), info.st_uid, calls);
    if (std::optional<Untold> untold = RemoveClaimed(parent, bytes, claimed, calls)) return untold;
    error = RemoveContents(stale.Get(), *mount, 1, *locked ? nullptr : WorkFolderLock, calls);
    if (error == 0) error = RemoveNamedFolder(parent, name, info, calls);
    if (error != 0) return Unremoved(bytes, error, claimed);
    return ChangedSince(claimed);
}

// Removes the hidden file name from parent (of status above) where its
// writer is gone (see RemoveLeftovers); one whose writer cannot be told, or
// that cannot be removed, is given back.
std::optional<Untold> RemoveLeftPart(int parent, const struct stat& above, const QByteArray& name,
                                     const FileSystemCalls& calls)
{
    // This process's own is told by the file, not by the id in its name.
    struct stat info {};
    if (SweepCallFails(calls, "fstatat") || ::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<Untold>(Unjudged(name, errno));
    if (MadeHere(above, name, info)) return {};
    LeftFile file;
    UntoldReason why;
    // Only a lock taken shows that the writer is gone: one elsewhere holds
    // it, or this system cannot tell.
    const WriterState writer = JudgeWriter(parent, name, &file, &why, calls);
    const bool claim = name.endsWith(".claim");
    // A gone writer's claim that cannot be read keeps the file it names.
    if (writer == WriterState::Untold && claim && why.gone)
        return Untold{name, {}, why.error, KeptFor::ClaimUnjudged, {}};
    if (writer == WriterState::Untold) return UntoldWriter(name, why);
    if (writer != WriterState::Gone) return {};
    const std::optional<ClaimedFile> claimed =
        claim ? ClaimedBy(parent, file.bytes, file.info.st_uid, calls) : std::nullopt;
    if (std::optional<Untold> untold = RemoveClaimed(parent, name, claimed, calls)) return untold;
    // Only the file judged, while the name still leads to it.
    if (std::optional<Untold> untold = RemoveJudged(parent, name, file.info, calls)) {
        if (std::optional<Untold> changed = ChangedSince(claimed)) untold->besides.push_back(*changed);
        return untold;
    }
    return ChangedSince(claimed);
}

// The system's failure to judge what subject names (object, the same words
// as the object of a verb), told as itself: no descriptor left, a read that
// fails, or the error's own words; past, for a failure the line itself
// finds no longer stands in its way.
QString Failure(const char* subject, const char* object, int error, bool past = false)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    if (error == EMFILE || error == ENFILE)
        return QStringLiteral("no descriptor was left to judge %1 (%2)").arg(QLatin1String(object), reason);
    const QString verb = past ? QStringLiteral("could not") : QStringLiteral("cannot");
    if (error == EIO) return QStringLiteral("%1 %2 be read (%3)").arg(QLatin1String(subject), verb, reason);
    return QStringLiteral("%1 %2 be judged (%3)").arg(QLatin1String(subject), verb, reason);
}

// Whether name stands in the open folder: a status that cannot be read is
// no file gone.
bool Stands(int folder, const QByteArray& name)
{
    struct stat info {};
    return ::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

// The file the claim of the kept leftover name in the open folder names (a
// claim of LeftPartOwner's form, or a work folder's own), as ClaimedBy takes
// it: its name, empty where the claim names none (or the leftover holds no
// claim); none where the claim cannot be read. Read by the line itself,
// once the judging let its descriptors go, and never asked of a test's
// probe: the judging's failure is told all the same.
std::optional<QByteArray> ClaimedNow(int folder, const QByteArray& name)
{
    struct stat info {};
    std::optional<ClaimedFile> claimed;
    if (name.endsWith(".claim")) {
        const Descriptor claim(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (claim.Get() < 0 || ::fstat(claim.Get(), &info) != 0) return std::nullopt;
        int error = 0;
        const QByteArray bytes = FirstBytes(claim.Get(), error, {});
        if (error != 0) return std::nullopt;
        claimed = ClaimedBy(folder, bytes, info.st_uid, {});
    } else {
        const Descriptor work(::openat(folder, name.constData(), kOpenFolder));
        if (work.Get() < 0 && (errno == ENOENT || errno == ENOTDIR || errno == ELOOP)) return QByteArray();
        if (work.Get() < 0 || ::fstat(work.Get(), &info) != 0) return std::nullopt;
        claimed = ClaimedByFolder(folder, work.Get(), info.st_uid, {});
    }
    if (!claimed) return QByteArray();
    // A file named whose status fails is no file gone; a claim unread names none.
    if (claimed->name.isEmpty() && claimed->error != 0) return std::nullopt;
    return claimed->name;
}

// The paths of a line: "A", "A and B", "A, B and C".
QString Listed(const QStringList& paths)
{
    if (paths.size() < 2) return paths.join(QString());
    return paths.mid(0, paths.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + paths.last();
}

// The line that names the leftover of the open folder at path that the
// sweep kept, by its own reason; none where nothing of it stands. Every
// line is made here: each file it names by its own path (the folder's as
// the sweep was given it), only where it stands, and only once in the
// sweep (named holds those named before), the sentence agreeing with what
// it names.
std::optional<QString> KeptLine(int folder, const QString& path, const Untold& left, std::vector<QByteArray>& named)
{
    // Whole and escaped without loss: the user finds the file from the line.
    const QByteArray base = QFile::encodeName(path);
    QStringList paths;
    // Takes name into the line where it stands and no line named it yet.
    const auto take = [&](const QByteArray& name) {
        if (name.isEmpty() || std::find(named.begin(), named.end(), name) != named.end() || !Stands(folder, name))
            return false;
        named.push_back(name);
        paths << Platform::PathInMessage(base.endsWith('/') ? base + name : base + '/' + name);
        return true;
    };
    const QString reason = QString::fromLocal8Bit(std::strerror(left.error));
    switch (left.reason) {
    case KeptFor::Changed:
        if (!take(left.claimed)) return std::nullopt;
        return QStringLiteral("Kept %1: a killed writer may have left it unfinished, but it is not as its writer last "
                              "recorded it, so whose it is cannot be told.")
            .arg(paths[0]);
    case KeptFor::Unrecorded:
        if (!take(left.claimed)) return std::nullopt;
        return QStringLiteral("Kept %1: a killed writer claimed its name but recorded no file there, so whether that "
                              "writer made it cannot be told.")
            .arg(paths[0]);
    case KeptFor::LocksFail:
    case KeptFor::Unjudged: {
        const bool locks = left.reason == KeptFor::LocksFail;
        const QByteArray claimed =
            left.claimed.isEmpty() ? ClaimedNow(folder, left.name).value_or(QByteArray()) : left.claimed;
        // Where locks fail, the file first: the name the user knows.
        take(locks ? claimed : left.name);
        take(locks ? left.name : claimed);
        if (paths.isEmpty()) return std::nullopt;
        const bool one = paths.size() == 1;
        const QString failure = locks ? QStringLiteral("locks fail there (%1)").arg(reason)
                                      : Failure(one ? "it" : "they", one ? "it" : "them", left.error);
        return QStringLiteral("Kept %1: a killed writer may have left %2 unfinished, but %3, so whether %4 writer is "
                              "gone cannot be told.")
            .arg(Listed(paths), one ? QStringLiteral("it") : QStringLiteral("them"), failure,
                 one ? QStringLiteral("its") : QStringLiteral("their"));
    }
    case KeptFor::ClaimUnjudged: {
        if (!take(left.name)) return std::nullopt;
        const std::optional<QByteArray> claimed = ClaimedNow(folder, left.name);
        const char* claim = left.name.endsWith(".claim") ? "it" : "its claim";
        const QString failure = Failure(claim, claim, left.error, true);
        if (claimed && take(*claimed)) {
            return QStringLiteral("Kept %1 and %2, the file it claims: its writer is gone, but %3, so both are kept "
                                  "for a later sweep.")
                .arg(paths[0], paths[1], failure);
        }
        return (claimed ? QStringLiteral("Kept %1: its writer is gone, but %2, so it is kept for a later sweep.")
                        : QStringLiteral("Kept %1: its writer is gone, but %2, so it is kept for a later sweep, with "
                                         "the file it claims, whose name cannot be read."))
            .arg(paths[0], failure);
    }
    case KeptFor::ClaimedUnjudged:
        if (!take(left.name)) return std::nullopt;
        if (take(left.claimed)) {
            return QStringLiteral("Kept %1 and %2, the file it claims: its writer is gone, but %3, so whether that "
                                  "file is as its writer left it cannot be told.")
                .arg(paths[0], paths[1], Failure("that file", "that file", left.error));
        }
        return QStringLiteral("Kept %1: its writer is gone, but %2, so it is kept for a later sweep.")
            .arg(paths[0], Failure("the file it claims", "the file it claims", left.error, true));
    case KeptFor::Unremoved: {
        if (left.claimed.isEmpty()) {
            if (!take(left.name)) return std::nullopt;
            return QStringLiteral("Kept %1: its writer is gone, but it cannot be removed (%2).").arg(paths[0], reason);
        }
        // The file that could not be removed, and what it keeps with it.
        const bool file = take(left.claimed);
        const bool holder = take(left.name);
        if (file && holder) {
            return QStringLiteral("Kept %1: its writer is gone, but it cannot be removed (%2), so %3 is kept with it.")
                .arg(paths[0], reason, paths[1]);
        }
        if (file)
            return QStringLiteral("Kept %1: its writer is gone, but it cannot be removed (%2).").arg(paths[0], reason);
        if (holder) {
            return QStringLiteral("Kept %1: its writer is gone, but a file kept with it could not be removed (%2), so "
                                  "it is kept for a later sweep.")
                .arg(paths[0], reason);
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// Names, in one line, what the sweep of the open folder at path kept (see KeptLine).
void NameUntold(int folder, const QString& path, const Untold& left, std::vector<QByteArray>& named)
{
    if (const std::optional<QString> line = KeptLine(folder, path, left, named))
        qCWarning(lcLeftovers).noquote() << *line;
    for (const Untold& also : left.besides) NameUntold(folder, path, also, named);
}

// Names the folder at path whose sweep judged nothing in it: it could not
// be opened, its status read or its names listed (error).
void NameUnswept(const QString& path, int error)
{
    qCWarning(lcLeftovers).noquote() << QStringLiteral(
                                            "Kept whatever killed writers left in %1: %2, so none of it can be judged.")
                                            .arg(Platform::PathInMessage(QFile::encodeName(path)),
                                                 Failure("the folder", "the folder", error));
}

} // namespace

pid_t LeftPartOwner(const QByteArray& name)
{
    static constexpr std::string_view start = ".tessaly-";
    const std::string_view whole(name.constData(), std::size_t(name.size()));
    std::size_t end = 0;
    for (const std::string_view ending : {std::string_view(".part"), std::string_view(".claim")}) {
        if (whole.size() > ending.size() && whole.substr(whole.size() - ending.size()) == ending) end = ending.size();
    }
    if (end == 0 || whole.substr(0, start.size()) != start) return 0;
    const std::string_view middle = whole.substr(start.size(), whole.size() - start.size() - end);
    // "<process>-<number>-<random>": decimal, decimal, base 36 in lower case.
    const std::size_t first = middle.find('-');
    const std::size_t second = first == std::string_view::npos ? first : middle.find('-', first + 1);
    if (second == std::string_view::npos) return 0;
    const std::string_view pid = middle.substr(0, first);
    const std::string_view number = middle.substr(first + 1, second - first - 1);
    const std::string_view random = middle.substr(second + 1);
    const auto digits = [](std::string_view part, bool letters) {
        if (part.empty()) return false;
        for (const char c : part) {
            if (!(c >= '0' && c <= '9') && !(letters && c >= 'a' && c <= 'z')) return false;
        }
        return true;
    };
    if (pid.size() > 9 || !digits(pid, false) || !digits(number, false) || !digits(random, true)) return 0;
    return pid_t(std::stol(std::string(pid)));
}

QByteArray StandInOf(const QByteArray& name)
{
    return name + WorkFolderLock;
}

namespace {

// Whether the name is that of a stand-in lock of a work folder of the prefix.
bool IsStandIn(std::string_view name, std::string_view prefix)
{
    const std::string_view ending = WorkFolderLock;
    return name.size() > ending.size() && name.substr(name.size() - ending.size()) == ending &&
           WorkFolderProcess(name.substr(0, name.size() - ending.size()), prefix) > 0;
}

} // namespace

namespace {

// Opens the folder at path for its sweep: the descriptor, or -1 where there
// is none (nothing to sweep) or where it cannot be opened, told then.
int SweptFolder(const QString& path, const FileSystemCalls& calls)
{
    const int fd =
        SweepCallFails(calls, "open") ? -1 : ::open(QFile::encodeName(path).constData(), kOpenFolder & ~O_NOFOLLOW);
    if (fd < 0 && errno != ENOENT && errno != ENOTDIR) NameUnswept(path, errno);
    return fd;
}

// Judges each entry of the open folder at path by judge (which gives what
// it kept untold), naming each untold one; where the folder's status or its
// listing cannot be read, nothing in it is judged, and that is told.
// A stand-in judged with its folder (judge given it) is not judged again.
using EntryJudge = std::function<std::optional<Untold>(const struct stat&, const Mount&, const std::string&,
                                                       std::vector<QByteArray>&)>;
void SweepEntries(int folder, const QString& path, const FileSystemCalls& calls, const EntryJudge& judge)
{
    int error = 0;
    struct stat above {};
    const std::optional<Mount> top = MountOf(folder, error, calls, &above);
    const std::optional<std::vector<std::string>> names =
        top ? EntryNames(folder, error, calls) : std::optional<std::vector<std::string>>();
    if (!names) {
        NameUnswept(path, error);
        return;
    }
    // Stand-ins last: a work folder judges its own first, so that no stand-in
    // kept and named is then removed with its folder in the same sweep.
    std::vector<std::string> ordered = *names;
    std::stable_partition(ordered.begin(), ordered.end(), [](const std::string& name) {
        const std::string_view ending = WorkFolderLock;
        return name.size() <= ending.size() || std::string_view(name).substr(name.size() - ending.size()) != ending;
    });
    std::vector<QByteArray> judged;
    std::vector<QByteArray> named;
    for (const std::string& name : ordered) {
        if (std::find(judged.begin(), judged.end(), QByteArray::fromStdString(name)) != judged.end()) continue;
        if (const std::optional<Untold> untold = judge(above, *top, name, judged))
            NameUntold(folder, path, *untold, named);
    }
}

} // namespace

void RemoveStaleWorkFolders(const QString& folder, std::string_view prefix, const FileSystemCalls& calls)
{
    const Descriptor parent(SweptFolder(folder, calls));
    if (parent.Get() < 0) return;
    SweepEntries(
        parent.Get(), folder, calls,
        [&](const struct stat& above, const Mount& top, const std::string& name, std::vector<QByteArray>& judged) {
            const QByteArray bytes = QByteArray::fromStdString(name);
            return IsStandIn(name, prefix)
                       ? RemoveStandIn(parent.Get(), above, bytes, calls)
                       : RemoveIfStale(parent.Get(), above, top, name, WorkFolderProcess(name, prefix), calls, &judged);
        });
}

void RemoveLeftovers(int folder, const QString& path, const FileSystemCalls& calls)
{
    // A work folder of this process's holds nothing a killed writer left.
    if (MadeFolderHere(folder)) return;
    const Descriptor parent(SweepCallFails(calls, "openat") ? -1 : ::openat(folder, ".", kOpenFolder & ~O_NOFOLLOW));
    if (parent.Get() < 0) {
        if (errno != ENOENT) NameUnswept(path, errno);
        return;
    }
    SweepEntries(
        parent.Get(), path, calls,
        [&](const struct stat& above, const Mount& top, const std::string& name, std::vector<QByteArray>& judged) {
            const QByteArray bytes = QByteArray::fromStdString(name);
            // Each judged by its lock but this process's own (MadeHere), whatever
            // process id its name gives.
            if (LeftPartOwner(bytes) > 0) return RemoveLeftPart(parent.Get(), above, bytes, calls);
            for (const std::string_view prefix :
                 {std::string_view(RenderFolderPrefix), std::string_view(SaveFolderPrefix)}) {
                if (IsStandIn(name, prefix)) return RemoveStandIn(parent.Get(), above, bytes, calls);
                if (WorkFolderProcess(name, prefix) > 0)
                    return RemoveIfStale(parent.Get(), above, top, name, WorkFolderProcess(name, prefix), calls,
                                         &judged);
            }
            return std::optional<Untold>();
        });
}

void RemoveLeftovers(const QString& folder, const FileSystemCalls& calls)
{
    const Descriptor parent(SweptFolder(folder, calls));
    if (parent.Get() >= 0) RemoveLeftovers(parent.Get(), folder, calls);
}

namespace {

// Removes the work folder name of status made in the open parent, reached
// by its descriptor folder, whose lock this run holds at lock: what it holds
// first, its lock held, so that no sweep takes it meanwhile; then its lock,
// let go first (a file system that parks an open file it removes keeps none
// of it), and the folder while the name still names it. A sweep that takes
// it once its lock is let go removes the same: what is gone already is no
// failure.
void RemoveOwnFolder(int parent, int folder, const std::string& name, const struct stat& made, int lock)
{
    int error = 0;
    if (const std::optional<Mount> mount = MountOf(folder, error)) RemoveContents(folder, *mount, 1, WorkFolderLock);
    if (lock >= 0) CloseLocked(lock);
    ::unlinkat(folder, WorkFolderLock, 0);
    RemoveNamedFolder(parent, name, made);
}

// Whether a step of a new work folder's making that failed (error) shows
// that another reached its name first, or took the folder or its lock: the
// making begins again under another name.
bool MakeAgain(int error)
{
    return error == EEXIST || error == ENOENT;
}

// Whether prefix is that of a writer's work folders beside a user's files.
bool BesideUsersFiles(std::string_view prefix)
{
    return prefix == RenderFolderPrefix || prefix == SaveFolderPrefix;
}

// The sweep a new work folder's making runs first, unless the write it is
// made for ran it: the one sweep beside a user's files, else the stale
// folders of its prefix.
void SweepFirst(const QString& folder, std::string_view prefix, const FolderMaking& making)
{
    if (making.swept) return;
    if (BesideUsersFiles(prefix)) {
        RemoveLeftovers(folder, making.calls);
    } else {
        RemoveStaleWorkFolders(folder, prefix, making.calls);
    }
}

// A work folder made in the open parent, recorded as this process's: its
// name, status, descriptor and lock's descriptor; error 0, else the system's
// reason it could not be made (nothing of it left).
struct NewFolder {
    std::string name;
    struct stat made {};
    int folder = -1;
    int lock = -1;
    int error = 0;
};

// Makes a work folder "<prefix><process>-XXXXXX" in parent, its lock in it
// before anything else. The stand-in lock beside it (StandInOf) is made
// locked first and let go only once that lock is, so that no sweep anywhere
// takes the folder while it has yet to get its lock: no process id is asked.
// A folder or stand-in that another reached first, or that went before its
// lock, is left, and the making begins again under another name.
NewFolder MakeFolder(int parent, std::string_view prefix, const FolderMaking& making)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    NewFolder made;
    struct stat above {};
    if (::fstat(parent, &above) != 0) {
        made.error = errno;
        return made;
    }
    const std::string stem = std::string(prefix) + std::to_string(QCoreApplication::applicationPid()) + '-';
    made.error = EEXIST;
    // The folder it is made in gone: it stays so.
    bool parentGone = false;
    for (int attempt = 0; attempt < 100 && MakeAgain(made.error) && !parentGone; ++attempt) {
        std::string name = stem;
        for (int i = 0; i < 6; ++i) name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        const QByteArray standIn = StandInOf(QByteArray::fromStdString(name));
        int standInFd = -1;
        int folder = -1;
        int error = 0;
        bool madeFolder = false;
        struct stat status {};
        // Recorded as it is made: the sweeps of this process keep it, and its stand-in.
        const bool recorded =
            RecordMadeFolder(above, QByteArray::fromStdString(name), true, [&](struct stat& info, QByteArray&) {
                standInFd = MakeLocked(parent, standIn, 0600, making.calls);
                if (standInFd < 0) {
                    error = errno;
                    parentGone = error == ENOENT;
                    return false;
                }
                if (::mkdirat(parent, name.c_str(), 0700) != 0) {
                    error = errno;
                    return false;
                }
                madeFolder = true;
                folder = ::openat(parent, name.c_str(), kOpenFolder);
                if (folder < 0 || ::fstat(folder, &info) != 0) {
                    error = errno;
                    return false;
                }
                status = info;
                return true;
            });
        int lock = -1;
        if (recorded) {
            if (making.beforeLock) making.beforeLock();
            lock = MakeLocked(folder, WorkFolderLock, 0600, making.calls);
            if (lock < 0) error = errno;
            // The folder still under its name, its lock in it.
            struct stat named {};
            if (error == 0 && (::fstatat(parent, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
                               named.st_dev != status.st_dev || named.st_ino != status.st_ino)) {
                error = ENOENT;
            }
        }
        if (recorded && error != 0) {
            RemoveOwnFolder(parent, folder, name, status, lock);
            lock = -1;
            ForgetMadeFolder(status);
        } else if (!recorded && madeFolder) {
            // Made but not reached: removed while it is empty.
            ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
        }
        if (error != 0 && folder >= 0) ::close(folder);
        // The stand-in goes once the lock holds the folder, or the making failed.
        if (standInFd >= 0) {
            struct stat own {
            }, named{};
            const bool mine = ::fstat(standInFd, &own) == 0 &&
                              ::fstatat(parent, standIn.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                              own.st_dev == named.st_dev && own.st_ino == named.st_ino;
            CloseLocked(standInFd);
            if (mine) ::unlinkat(parent, standIn.constData(), 0);
        }
        made.error = error;
        if (error == 0) {
            made.name = name;
            made.made = status;
            made.folder = folder;
            made.lock = lock;
        }
    }
    return made;
}

} // namespace

WorkFolder::~WorkFolder()
{
    if (!mMade) return;
    // Reached again by its path, only while that leads to the folder made.
    const QByteArray path = QFile::encodeName(mPath);
    const QByteArray above = path.left(path.lastIndexOf('/') + 1);
    const Descriptor parent(::open(above.isEmpty() ? "." : above.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const Descriptor folder(::open(path.constData(), kOpenFolder));
    struct stat info {};
    if (parent.Get() >= 0 && folder.Get() >= 0 && ::fstat(folder.Get(), &info) == 0 && info.st_dev == mMade->st_dev &&
        info.st_ino == mMade->st_ino) {
        RemoveOwnFolder(parent.Get(), folder.Get(), path.mid(path.lastIndexOf('/') + 1).toStdString(), *mMade, mLock);
    } else if (mLock >= 0) {
        CloseLocked(mLock);
    }
    // Forgotten only once it is gone, so that no sweep of this process takes
    // it for another run's meanwhile.
    ForgetMadeFolder(*mMade);
}

WorkFolder::WorkFolder(WorkFolder&& other) noexcept
    : mPath(std::move(other.mPath)), mLock(other.mLock), mError(std::move(other.mError)), mMade(other.mMade)
{
    other.mLock = -1;
    other.mMade.reset();
}

QString WorkFolder::filePath(const QString& name) const
{
    return mPath + u'/' + name;
}

WorkFolder NewWorkFolder(const QString& folder, std::string_view prefix, const FolderMaking& making)
{
    SweepFirst(folder, prefix, making);
    const Descriptor parent(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (parent.Get() < 0) return WorkFolder({}, -1, QString::fromLocal8Bit(std::strerror(errno)));
    const NewFolder made = MakeFolder(parent.Get(), prefix, making);
    if (made.error != 0) return WorkFolder({}, -1, QString::fromLocal8Bit(std::strerror(made.error)));
    ::close(made.folder);
    return WorkFolder(QDir(folder).filePath(QFile::decodeName(QByteArray::fromStdString(made.name))), made.lock, {},
                      made.made);
}

DescribedWorkFolder::DescribedWorkFolder(const QString& folder, std::string_view prefix, const FolderMaking& making)
{
    SweepFirst(folder, prefix, making);
    mParent = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (mParent < 0) {
        mError = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    const NewFolder made = MakeFolder(mParent, prefix, making);
    if (made.error != 0) {
        mError = QString::fromLocal8Bit(std::strerror(made.error));
        return;
    }
    mName = made.name;
    mFolder = made.folder;
    mLock = made.lock;
    mMade = made.made;
    mPath = QStringLiteral("/proc/%1/fd/%2").arg(QCoreApplication::applicationPid()).arg(mFolder);
    struct stat reached {
    }, own{};
    // Without the process file system the folder is reached by its own path.
    if (::stat(QFile::encodeName(mPath).constData(), &reached) != 0 || ::fstat(mFolder, &own) != 0 ||
        reached.st_dev != own.st_dev || reached.st_ino != own.st_ino) {
        mPath = QDir(folder).filePath(QFile::decodeName(QByteArray::fromStdString(mName)));
    }
}

std::optional<std::vector<std::string>> DescribedWorkFolder::files(int& error, const FileSystemCalls& calls) const
{
    std::optional<std::vector<std::string>> names = EntryNames(mFolder, error, calls);
    if (!names) return std::nullopt;
    std::vector<std::string> files;
    for (const std::string& name : *names) {
        if (name == WorkFolderLock) continue;
        struct stat info {};
        if (SweepCallFails(calls, "fstatat") || ::fstatat(mFolder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            // Gone since the listing: no file of it.
            if (errno == ENOENT) continue;
            error = errno;
            return std::nullopt;
        }
        if (S_ISREG(info.st_mode)) files.push_back(name);
    }
    return files;
}

DescribedWorkFolder::~DescribedWorkFolder()
{
    if (mFolder >= 0) {
        RemoveOwnFolder(mParent, mFolder, mName, *mMade, mLock);
        ::close(mFolder);
    }
    // Forgotten only once it is gone, so that no sweep of this process takes
    // it for another run's meanwhile.
    if (mMade) ForgetMadeFolder(*mMade);
    if (mParent >= 0) ::close(mParent);
}

} // namespace BarcodeOutput
