/*
 * Reads a regular file through one descriptor, opened without waiting and then examined with
 * fstat, so that the kind and size judged belong to the very file that is read. Both public
 * readers go through ReadUpTo and differ only in whether a file longer than the limit is refused
 * or cut short. Refusal builds the results that carry no bytes, and Failure and NotRegular add
 * their own details to it. The one piece of shared state is the test hook, kept in an atomic and
 * asked before the open and before each read.
 */
#include "platform/RegularFile.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::RegularFile {

namespace {

std::atomic<FailureForTests> gFailure{nullptr};

// The errno a test asks for at that step; 0 for none.
int FailureAt(const QByteArray& name, Step step)
{
    // Loaded once, so that the null test and the call use the same pointer even if another thread
    // changes the hook between them.
    const FailureForTests failure = gFailure.load(std::memory_order_acquire);
    return failure ? failure(name, step) : 0;
}

Contents Refusal(Status status, QString error, QString explanation)
{
    Contents contents;
    contents.status = status;
    contents.error = std::move(error);
    contents.explanation = std::move(explanation);
    return contents;
}

Contents Failure(int number)
{
    const QString words = QString::fromLocal8Bit(std::strerror(number));
    Contents contents = Refusal(Status::Failed, words, QStringLiteral("The file cannot be read: %1.").arg(words));
    contents.errorNumber = number;
    return contents;
}

// What is no regular file, told by its mode.
Contents NotRegular(mode_t mode)
{
    if (S_ISDIR(mode)) {
        Contents folder =
            Refusal(Status::NotRegular, QStringLiteral("is a folder"), QStringLiteral("The file is a folder."));
        folder.kind = QStringLiteral("it is a folder");
        return folder;
    }
    // Null for a kind without a name here, which selects the general wording in both texts below.
    const char* kind = S_ISFIFO(mode)                   ? "a FIFO"
                       : S_ISSOCK(mode)                 ? "a socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                        : nullptr;
    Contents other = Refusal(Status::NotRegular, QStringLiteral("not a regular file"),
                             kind ? QStringLiteral("The file is %1, not a regular file.").arg(QLatin1String(kind))
                                  : QStringLiteral("The file is not a regular file."));
    other.kind = kind ? QStringLiteral("it is %1, not a regular file").arg(QLatin1String(kind))
                      : QStringLiteral("it is not a regular file");
    return other;
}

// keepBeginning: a longer file gives its first limit bytes instead of TooLarge.
Contents ReadUpTo(const QString& path, qint64 limit, bool keepBeginning)
{
    const QByteArray name = QFile::encodeName(path);
    if (const int number = FailureAt(name, Step::Open); number != 0) {
        return Failure(number);
    }
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait for one. O_NOCTTY keeps a
    // terminal at the path from becoming this process's controlling terminal.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Kept at once, since the stat below may overwrite errno.
        const int number = errno;
        if (number == ENOENT) {
            return Refusal(Status::Missing, QStringLiteral("no such file"), QStringLiteral("The file does not exist."));
        }
        // A socket is never opened (ENXIO): it is told as what it is.
        struct stat info {};
        if (number == ENXIO && ::stat(name.constData(), &info) == 0 && S_ISSOCK(info.st_mode)) {
            return NotRegular(info.st_mode);
        }
        return Failure(number);
    }
    // Closes the descriptor on every return from here on.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return Failure(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return NotRegular(info.st_mode);
    }
    const auto tooLarge = [limit] {
        return Refusal(Status::TooLarge, QStringLiteral("larger than %1 bytes").arg(limit),
                       QStringLiteral("The file is larger than %1 bytes.").arg(limit));
    };
    if (!keepBeginning && info.st_size > limit) {
        return tooLarge();
    }
    // One byte more than the limit tells a file that grew past it since it was measured.
    const qint64 most = keepBeginning ? limit : limit + 1;
    QByteArray bytes;
    // The reported size is only a first guess: with a limit of 100 and a size of 10 the buffer
    // starts at 10 bytes, and a reported 0 starts it empty.
    bytes.resize(static_cast<qsizetype>(std::min<qint64>(std::max<qint64>(info.st_size, 0), most)));
    qsizetype have = 0;
    while (have < most) {
        // A full buffer must grow before the next read: a request for zero bytes would return 0
        // and pass for the end of the file. In the example it grows from 10 to 101 bytes, and the
        // next read finds the end.
        if (have == bytes.size()) {
            bytes.resize(static_cast<qsizetype>(std::min<qint64>(have + 65536, most)));
        }
        if (const int number = FailureAt(name, Step::Read); number != 0) {
            return Failure(number);
        }
        const ssize_t got = ::read(fd, bytes.data() + have, static_cast<std::size_t>(bytes.size() - have));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failure(errno);
        }
        if (got == 0) {
            break;
        }
        have += got;
    }
    // Reached only from Read, as ReadBeginning's loop stops at the limit itself.
    if (have > limit) {
        return tooLarge();
    }
    // Drops the unfilled tail left by the last growth or by a file that shrank.
    bytes.resize(have);
    Contents contents;
    contents.status = Status::Read;
    contents.bytes = std::move(bytes);
    return contents;
}

} // namespace

Contents Read(const QString& path, qint64 limit)
{
    return ReadUpTo(path, limit, false);
}

Contents ReadBeginning(const QString& path, qint64 limit)
{
    return ReadUpTo(path, limit, true);
}

void SetFailureForTests(FailureForTests failure)
{
    gFailure.store(failure, std::memory_order_release);
}

} // namespace Platform::RegularFile
