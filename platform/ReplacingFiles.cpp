#include "platform/ReplacingFiles.h"

#include "platform/Descriptor.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/WorkFolders.h"
#include "platform/WriterFiles.h"

#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BarcodeOutput::Support {

namespace {

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The exception for a call that failed with the error number, the system's
// words in the message; left: the file begun in place at path stays.
Platform::IOException SystemFailure(const char* message, const QString& path, int error, bool left = false)
{
    QString text = QString::fromLatin1(message).arg(Platform::NameInMessage(path), SystemError(error));
    if (left) text += QStringLiteral(". The file begun there is kept, and may be unfinished.");
    return Platform::IOException(text, error);
}

// A new hidden name beside the file at target (PartName's form, which the
// one sweep judges by its lock).
QByteArray TemporaryBeside(const QByteArray& target)
{
    return target.left(target.lastIndexOf('/') + 1) + NewPartName();
}

QString KindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(mode)) return QStringLiteral("a FIFO");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
    return QStringLiteral("no kind of file it can write");
}

// The folder part of a path as the system reads it: "." for a bare name.
QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The last part of a path; empty for a path that ends in "/", "." or "..".
QByteArray NameOf(const QByteArray& path)
{
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    return name == "." || name == ".." ? QByteArray() : name;
}

// Where the link (name in the open folder, whose path is folder) leads, a
// relative target taken from the link's folder as the system takes it; empty
// when it leads nowhere, error set where it cannot be read.
QByteArray LinkTarget(int folderFd, const QByteArray& folder, const QByteArray& name, int& error,
                      const FileSystemCalls& calls)
{
    QByteArray target(PATH_MAX, '\0');
    const ssize_t length = SweepCallFails(calls, "readlinkat")
                               ? -1
                               : ::readlinkat(folderFd, name.constData(), target.data(), std::size_t(target.size()));
    error = length < 0 ? errno : 0;
    if (length <= 0 || length >= target.size()) return {};
    target.truncate(length);
    if (target.startsWith('/')) return target;
    return folder + '/' + target;
}

// Whether the system's own guard for links in shared folders lets this user
// follow the link (of the lstat info) in the folder (of its fstat info): in a
// sticky folder others can write to, such as /tmp, only a link of this user's
// or of the folder's owner is followed, whether or not the guard is switched on.
bool MayFollow(const struct stat& link, const struct stat& folder)
{
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// The mode a new file at target takes from the file it replaces: that of the
// regular file there itself, never of what a link put there since leads to;
// -1 when there is none. A status that cannot be read is no file gone:
// -1, its error in error (else 0).
int ReplacedMode(const QByteArray& target, int& error, const FileSystemCalls& calls)
{
    struct stat info {};
    error = 0;
    if (SweepCallFails(calls, "lstat") || ::lstat(target.constData(), &info) != 0) {
        if (errno != ENOENT) error = errno;
        return -1;
    }
    if (!S_ISREG(info.st_mode)) return -1;
    return int(info.st_mode & 0777);
}

// Whether a rename that failed with error failed because the file system
// renames no file at all (a FUSE file system without rename): the error is
// one it gives for a call it lacks, and this save's own file at own cannot be
// renamed within its folder either. Where that rename is made, own is the
// file's new name; where it fails otherwise, error is its error.
bool RenamesNothing(QByteArray& own, int& error, const FileSystemCalls& calls)
{
    if (error != EPERM && error != ENOSYS && error != EOPNOTSUPP) return false;
    const QByteArray trial = TemporaryBeside(own);
    if (!SweepCallFails(calls, "rename") && ::rename(own.constData(), trial.constData()) == 0) {
        own = trial;
        return false;
    }
    if (errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP) return true;
    error = errno;
    return false;
}

// The claim of a file written in place at target from the finished file at
// own, where own lies in a work folder of the run's in target's folder (see
// WorkFolderClaim); empty elsewhere. A folder whose status cannot be read is
// no folder elsewhere: raises Platform::IOException naming path.
QByteArray ClaimBeside(const QByteArray& own, const QByteArray& target, const QString& path,
                       const FileSystemCalls& calls)
{
    const QByteArray work = own.left(own.lastIndexOf('/'));
    if (work.isEmpty()) return {};
    // Through the folder itself: its path may be its descriptor's.
    const QByteArray above = work + "/..";
    struct stat a {
    }, b{};
    if (SweepCallFails(calls, "stat") || ::stat(above.constData(), &a) != 0 || SweepCallFails(calls, "stat") ||
        ::stat(FolderOf(target).constData(), &b) != 0) {
        throw SystemFailure("Cannot write %1: %2", path, errno);
    }
    if (a.st_dev != b.st_dev || a.st_ino != b.st_ino) return {};
    return work + '/' + WorkFolderClaim;
}

// Where the file system renames nothing: a new file at target, written in
// place (BarcodeOutput::ReserveName and FillReserved) by fill, with mode
// from its first moment. Meanwhile a claim names it, for the sweep of a run
// killed in between: claim where the run has a work folder beside target,
// else one made for this save (whose making first removes what killed
// writers left there, unless the save swept the folder already). A file
// there is not replaced: refused with what the file system lacks. Raises
// Platform::IOException naming path, nothing of the new file left but where
// the call that would tell the name still leads to it fails, or its removal
// does: the file stays then, and the message says so.
void WriteInPlace(const QByteArray& target, const QString& path, const InPlaceFill& fill, mode_t mode, QByteArray claim,
                  int renameError, bool swept, const FileSystemCalls& calls)
{
    std::optional<DescribedWorkFolder> save;
    if (claim.isEmpty()) {
        FolderMaking making;
        making.swept = swept;
        making.calls = calls;
        save.emplace(QFile::decodeName(FolderOf(target)), SaveFolderPrefix, making);
        if (!save->isValid()) {
            throw Platform::IOException(
                QStringLiteral("Cannot write %1: %2").arg(Platform::NameInMessage(path), save->errorString()));
        }
        // Only a work folder in target's own folder claims it.
        claim =
            ClaimBeside(QFile::encodeName(save->filePath(QString::fromLatin1(WorkFolderClaim))), target, path, calls);
        if (claim.isEmpty()) throw SystemFailure("Cannot write %1: %2", path, ENOENT);
    }
    struct stat there {};
    if (SweepCallFails(calls, "lstat") || ::lstat(target.constData(), &there) != 0) {
        // A status that cannot be read is no file gone.
        if (errno != ENOENT) throw SystemFailure("Cannot write %1: %2", path, errno);
    } else {
        throw Platform::IOException(QStringLiteral("Cannot write %1: the file system there renames no file, so the "
                                                   "file in its place cannot be replaced whole.")
                                        .arg(Platform::NameInMessage(path)),
                                    renameError);
    }
    const Descriptor folder(
        SweepCallFails(calls, "open") ? -1 : ::open(FolderOf(target).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0) throw SystemFailure("Cannot write %1: %2", path, errno);
    const int claimFd = SweepCallFails(calls, "open")
                            ? -1
                            : ::open(claim.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // A claim not made is none of this save's to remove.
    if (claimFd < 0) throw SystemFailure("Cannot write %1: %2", path, errno);
    const auto dropClaim = qScopeGuard([&] {
        ::close(claimFd);
        ::unlink(claim.constData());
    });
    const QByteArray name = NameOf(target);
    // The name first, so that the claim holds the file from its create on.
    const int claimed = SweepCallFails(calls, "write") && errno != EINTR ? errno : WriteAll(claimFd, ClaimOf(name));
    if (claimed != 0) throw SystemFailure("Cannot write %1: %2", path, claimed);
    struct stat own {};
    bool left = false;
    const int made = ReserveName(folder.Get(), name, mode, own, calls, &left);
    if (made < 0) throw SystemFailure("Cannot create %1: %2", path, errno, left);
    if (const int error = RecordClaimed(claimFd, name, made, calls)) {
        ::close(made);
        // Removed only while the name is known to lead to it.
        struct stat named {};
        if (SweepCallFails(calls, "fstatat") ||
            ::fstatat(folder.Get(), name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
            left = errno != ENOENT;
        } else if (named.st_dev == own.st_dev && named.st_ino == own.st_ino &&
                   (SweepCallFails(calls, "unlinkat") || ::unlinkat(folder.Get(), name.constData(), 0) != 0)) {
            left = errno != ENOENT;
        }
        throw SystemFailure("Cannot write %1: %2", path, error, left);
    }
    if (const int error = FillReserved(folder.Get(), name, made, own, fill, mode, claimFd, calls, &left))
        throw SystemFailure("Cannot write %1: %2", path, error, left);
}

// The mode of the finished file at own; raises Platform::IOException naming path.
mode_t FinishedMode(const QByteArray& own, const QString& path, const FileSystemCalls& calls)
{
    struct stat finished {};
    if (SweepCallFails(calls, "stat") || ::stat(own.constData(), &finished) != 0)
        throw SystemFailure("Cannot write %1: %2", path, errno);
    return finished.st_mode & 07777;
}

} // namespace

int WriteAll(int fd, const QByteArray& bytes, int nothingWritten)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(left));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return nothingWritten;
        data += written;
        left -= written;
    }
    return 0;
}

QByteArray ReplacedFile(const QString& path, const FileSystemCalls& calls)
{
    // As many links as the system follows in one path.
    constexpr int kMostLinks = 40;
    QByteArray file = QFile::encodeName(path);
    for (int links = 0; links <= kMostLinks; ++links) {
        // The last part of the path, and the owner of the folder holding it,
        // read through one descriptor of that folder; the folders above are
        // the system's to follow.
        const QByteArray name = NameOf(file);
        const QByteArray folder = FolderOf(file);
        const Descriptor folderFd(name.isEmpty() ? -1 : ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!name.isEmpty() && folderFd.Get() < 0) {
            // No folder there: the file's creation says why it cannot be made.
            if (errno == ENOENT) return file;
            throw SystemFailure("Cannot write %1: %2", path, errno);
        }
        struct stat info {};
        const int found = name.isEmpty() ? ::lstat(file.constData(), &info)
                                         : ::fstatat(folderFd.Get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW);
        if (found != 0) {
            if (errno == ENOENT) return file;
            throw SystemFailure("Cannot write %1: %2", path, errno);
        }
        if (S_ISREG(info.st_mode)) return file;
        if (!S_ISLNK(info.st_mode)) {
            throw Platform::IOException(QStringLiteral("Cannot write %1: it is %2, not a regular file.")
                                            .arg(Platform::NameInMessage(path), KindOf(info.st_mode)));
        }
        struct stat holder {};
        if (::fstat(folderFd.Get(), &holder) != 0) throw SystemFailure("Cannot write %1: %2", path, errno);
        if (!MayFollow(info, holder)) {
            throw Platform::IOException(
                QStringLiteral("Cannot write %1: the link %2 belongs to another user "
                               "in a folder others can write to; it is not followed.")
                    .arg(Platform::NameInMessage(path), Platform::NameInMessage(QByteArrayView(file))),
                EACCES);
        }
        int error = 0;
        file = LinkTarget(folderFd.Get(), folder, name, error, calls);
        // A link that cannot be read is no link that leads nowhere.
        if (error != 0) throw SystemFailure("Cannot write %1: %2", path, error);
        if (file.isEmpty()) break;
    }
    throw Platform::IOException(
        QStringLiteral("Cannot write %1: its links lead to no file.").arg(Platform::NameInMessage(path)));
}

void WriteReplacing(const QString& path, const QByteArray& bytes, const FileSystemCalls& calls)
{
    const QByteArray target = ReplacedFile(path, calls);
    const QByteArray folderPath = FolderOf(target);
    const Descriptor folder(::open(folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0) throw SystemFailure("Cannot create %1: %2", path, errno);
    // What killed writers left there goes first: the one sweep.
    RemoveLeftovers(folder.Get(), QFile::decodeName(folderPath), calls);
    // A hidden name, locked from its first moment (MakeLocked), so that the
    // sweep removes the file only once this save is gone.
    QByteArray part;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        part = NewPartName();
        fd = MakeLocked(folder.Get(), part, 0666, calls);
        if (fd < 0 && errno != EEXIST) throw SystemFailure("Cannot create %1: %2", path, errno);
    }
    if (fd < 0) throw SystemFailure("Cannot create %1: %2", path, EEXIST);
    QByteArray temporary = folderPath + '/' + part;
    // The temporary file goes at the first failure, closed first, through the
    // folder it was made in, wherever that is now; the old file stays as it was.
    const auto drop = [&] {
        struct stat own {
        }, named{};
        const QByteArray name = NameOf(temporary);
        const bool mine = ::fstat(fd, &own) == 0 &&
                          ::fstatat(folder.Get(), name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                          own.st_dev == named.st_dev && own.st_ino == named.st_ino;
        CloseLocked(fd);
        if (mine) ::unlinkat(folder.Get(), name.constData(), 0);
    };
    const auto fail = [&](int error) {
        drop();
        throw SystemFailure("Cannot write %1: %2", path, error);
    };
    // A new file's mode, which a file written in place takes: only where no
    // file is there is one written in place.
    struct stat created {};
    if (::fstat(fd, &created) != 0) fail(errno);
    int unread = 0;
    if (const int mode = ReplacedMode(target, unread, calls); mode >= 0) {
        if (const int error = ChangeMode(fd, mode_t(mode))) fail(error);
    }
    if (unread != 0) fail(unread);
    if (const int error = WriteAll(fd, bytes)) fail(error);
    // A file system that cannot sync says so; anything else is a failed write.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) fail(errno);
    // A file system that writes back on close says so at the close of a
    // copy: the file itself stays open, its lock held, until it has its name.
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) fail(errno);
    if (::close(copy) != 0 && errno != EINTR) fail(errno);
    if (SweepCallFails(calls, "rename") || ::rename(temporary.constData(), target.constData()) != 0) {
        int error = errno;
        if (!RenamesNothing(temporary, error, calls)) fail(error);
        // The bytes are at hand: the temporary file goes before the file is
        // written in place, so that a save killed meanwhile leaves none.
        drop();
        WriteInPlace(
            target, path,
            [&bytes, &calls](int out, const std::function<int()>&) {
                return SweepCallFails(calls, "write") && errno != EINTR ? errno : WriteAll(out, bytes);
            },
            created.st_mode & 07777, {}, error, true, calls);
        return;
    }
    CloseLocked(fd);
}

void MoveReplacing(const QString& finished, const QString& path, const FileSystemCalls& calls)
{
    const QByteArray target = ReplacedFile(path, calls);
    const QByteArray source = QFile::encodeName(finished);
    int unread = 0;
    const int mode = ReplacedMode(target, unread, calls);
    if (unread != 0) throw SystemFailure("Cannot write %1: %2", path, unread);
    if (mode >= 0) {
        const Descriptor finishedFd(::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        const int error = finishedFd.Get() < 0 ? errno : ChangeMode(finishedFd.Get(), mode_t(mode));
        if (error != 0) {
            throw Platform::IOException(
                QStringLiteral("Cannot write %1: %2").arg(Platform::NameInMessage(path), SystemError(error)));
        }
    }
    if (SweepCallFails(calls, "rename") || ::rename(source.constData(), target.constData()) != 0) {
        int error = errno;
        QByteArray own = source;
        if (!RenamesNothing(own, error, calls)) {
            throw Platform::IOException(
                QStringLiteral("Cannot write %1: %2").arg(Platform::NameInMessage(path), SystemError(error)), error);
        }
        // Copied a buffer at a time: a picture near the size limit is never read whole.
        // Removed once it is closed: a file system that parks an open file it
        // removes keeps none of this one's.
        const auto drop = qScopeGuard([&own] { ::unlink(own.constData()); });
        const Descriptor in(SweepCallFails(calls, "open") ? -1 : ::open(own.constData(), O_RDONLY | O_CLOEXEC));
        const int openError = errno;
        if (in.Get() < 0) throw SystemFailure("Cannot write %1: %2", path, openError);
        WriteInPlace(
            target, path,
            [&in, &calls](int out, const std::function<int()>& written) {
                return CopyBytes(in.Get(), out, written, calls);
            },
            FinishedMode(own, path, calls), ClaimBeside(own, target, path, calls), error, false, calls);
    }
}

} // namespace BarcodeOutput::Support
