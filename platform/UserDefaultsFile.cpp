#include "platform/UserDefaultsFile.h"

#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/RegularFile.h"
#include "platform/ReplacingFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

UserDefaultsFile::UserDefaultsFile(QString path) : mPath(std::move(path))
{
    RemoveStaleCopies();
}

void UserDefaultsFile::RemoveStaleCopies() const
{
    // A save of earlier versions linked its finished temporary file under
    // "<name>.XXXXXX" and then renamed it over the file; a kill between the
    // two left that copy. (The temporary files of the writer used now are
    // removed by its own sweep of the folder.)
    const QFileInfo info(mPath);
    const QDir folder = info.absoluteDir();
    static const QRegularExpression copy(QStringLiteral("^[A-Za-z0-9]{6}$"));
    const QString prefix = info.fileName() + QLatin1Char('.');
    const QStringList names = folder.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QFileInfo candidate(folder.filePath(name));
        if (!candidate.isSymLink() && copy.match(name.mid(prefix.size())).hasMatch()) {
            QFile::remove(candidate.filePath());
        }
    }
}

QString UserDefaultsFile::SizeRefusal(qint64 bytes)
{
    if (bytes <= MaxBytes) {
        return {};
    }
    return QStringLiteral("the preferences would take %1 bytes, more than the %2 bytes the preferences file holds")
        .arg(CountInMessage(bytes), CountInMessage(MaxBytes));
}

QString UserDefaultsFile::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tessaly/UserDefaults.json");
}

namespace {

// Why a folder on the way to the path is a link that leads nowhere (the
// system's reason, naming the link), or empty when none is.
QString DanglingFolderLink(const QString& path)
{
    for (QString folder = QFileInfo(path).absolutePath();; folder = QFileInfo(folder).absolutePath()) {
        const QByteArray name = QFile::encodeName(folder);
        struct stat entry {};
        if (::lstat(name.constData(), &entry) == 0 && S_ISLNK(entry.st_mode) && ::stat(name.constData(), &entry) != 0) {
            const int number = errno;
            return QStringLiteral("%1 (the link %2 leads to %3)")
                .arg(QString::fromLocal8Bit(std::strerror(number)), NameInMessage(folder),
                     NameInMessage(QFile::symLinkTarget(folder)));
        }
        if (QDir(folder).isRoot()) {
            return {};
        }
    }
}

// Whether the regular file holds these bytes (what is no regular file is
// never waited on).
bool HoldsContent(const QString& path, const QByteArray& bytes)
{
    const auto copy = RegularFile::Read(path, bytes.size());
    return copy.Ok() && copy.bytes == bytes;
}

} // namespace

UserDefaultsBacking::ReadResult UserDefaultsFile::Read()
{
    ReadResult result;
    const auto unreadable = [&result](QString why) {
        result.status = ReadStatus::Unreadable;
        result.error = std::move(why);
        return result;
    };
    // Only the system's "nothing there" is a missing file: a permission
    // error on a folder on the way hides the file, it does not remove it.
    struct stat entry {};
    if (::lstat(QFile::encodeName(mPath).constData(), &entry) != 0) {
        const int number = errno;
        if (number == ENOENT || number == ENOTDIR) {
            // A folder on the way that is a link leading nowhere (for now)
            // hides the file: the link is the user's.
            if (QString why = DanglingFolderLink(mPath); !why.isEmpty()) {
                return unreadable(why);
            }
            result.status = ReadStatus::Missing;
            return result;
        }
        return unreadable(QString::fromLocal8Bit(std::strerror(number)));
    }
    auto contents = RegularFile::Read(mPath, MaxSalvagedBytes);
    switch (contents.status) {
    case RegularFile::Status::Read:
        result.bytes = std::move(contents.bytes);
        result.status = ReadStatus::Read;
        return result;
    case RegularFile::Status::Failed: return unreadable(contents.error);
    case RegularFile::Status::Missing:
        // A link whose target is gone (for now): the link is the user's.
        if (S_ISLNK(entry.st_mode)) {
            return unreadable(
                QStringLiteral("%1 (the link leads to %2)")
                    .arg(QString::fromLocal8Bit(std::strerror(ENOENT)), NameInMessage(QFile::symLinkTarget(mPath))));
        }
        result.status = ReadStatus::Missing;
        return result;
    case RegularFile::Status::NotRegular:
        // A folder, a FIFO, a socket or a device, at the name or through a
        // link (as the descriptor opened shows it): nothing was read, so
        // nothing is known of it and it is the user's.
        if (S_ISLNK(entry.st_mode)) {
            return unreadable(QStringLiteral("%1 (the link leads to %2)")
                                  .arg(contents.kind, NameInMessage(QFile::symLinkTarget(mPath))));
        }
        return unreadable(contents.kind);
    case RegularFile::Status::TooLarge: break;
    }
    result.status = ReadStatus::Failed;
    result.error = contents.error;
    return result;
}

QString UserDefaultsFile::Write(const QByteArray& bytes)
{
    if (QString refusal = SizeRefusal(bytes.size()); !refusal.isEmpty()) {
        return refusal;
    }
    // A folder that cannot be made is named, with the system's reason, by the
    // write that needs it.
    QDir().mkpath(QFileInfo(mPath).absolutePath());
    try {
        BarcodeOutput::Support::WriteReplacing(mPath, bytes);
    } catch (const IOException& failure) {
        return failure.Message();
    }
    return {};
}

QString UserDefaultsFile::RecordedStore() const
{
    // The user's own store alone (a tool's keeps none), by its folder's
    // canonical path where it stands: one record for one store, however its
    // folder is reached.
    const QFileInfo file(mPath);
    if (file.absoluteFilePath() != QFileInfo(DefaultPath()).absoluteFilePath()) {
        return {};
    }
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? file.absoluteFilePath() : folder + QLatin1Char('/') + file.fileName();
}

QString UserDefaultsFile::AsideName() const
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = mPath + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n) {
        target = mPath + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    }
    return target;
}

QString UserDefaultsFile::MoveAside()
{
    mAsideFailure.clear();
    // Only content that was read is moved: what stands at the name now and
    // is no regular file (put there since) is the user's, left in place.
    struct stat entry {};
    if (::stat(QFile::encodeName(mPath).constData(), &entry) != 0) {
        mAsideFailure = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    if (!S_ISREG(entry.st_mode)) {
        mAsideFailure = QStringLiteral("it is no regular file now");
        return {};
    }
    const QString target = AsideName();
    // Never over a name that came meanwhile.
    if (::renameat2(AT_FDCWD, QFile::encodeName(mPath).constData(), AT_FDCWD, QFile::encodeName(target).constData(),
                    RENAME_NOREPLACE) == 0) {
        return target;
    }
    const int error = errno;
    if ((error == EINVAL || error == ENOSYS) && QDir().rename(mPath, target)) {
        return target;
    }
    mAsideFailure = QString::fromLocal8Bit(std::strerror(error));
    return {};
}

QString UserDefaultsFile::CopyAside()
{
    mAsideFailure.clear();
    const auto fail = [this](QString why) {
        mAsideFailure = std::move(why);
        return QString();
    };
    // Only a regular file is copied, read through the descriptor it was
    // judged by: what is no regular file now (put there since) is left.
    const auto contents = RegularFile::Read(mPath, MaxSalvagedBytes);
    if (!contents.Ok()) {
        return fail(contents.status == RegularFile::Status::Missing ? QString::fromLocal8Bit(std::strerror(ENOENT))
                    : !contents.error.isEmpty()                     ? contents.error
                                                                    : contents.kind);
    }
    // A copy an earlier start kept of this same content serves again, so
    // that starts that cannot save yet do not leave one copy each.
    const QFileInfo info(mPath);
    const QDir folder = info.absoluteDir();
    const QFileInfoList copies =
        folder.entryInfoList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& copy : copies) {
        if (!copy.isSymLink() && copy.size() == contents.bytes.size() &&
            HoldsContent(copy.filePath(), contents.bytes)) {
            return copy.filePath();
        }
    }
    // The copy takes the file's mode; a mode that cannot be read is no
    // mode of none (the copy stays private).
    struct stat entry {};
    const mode_t mode = ::stat(QFile::encodeName(mPath).constData(), &entry) == 0 ? entry.st_mode & 07777 : 0600;
    const QString target = AsideName();
    const QByteArray name = QFile::encodeName(target);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    // Every step's failure is the copy's: a copy not durably whole is none.
    int error = BarcodeOutput::Support::WriteAll(fd, contents.bytes);
    if (error == 0 && ::fchmod(fd, mode) != 0 && errno != EPERM) {
        error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0 && errno != EINTR) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(name.constData());
        return fail(QString::fromLocal8Bit(std::strerror(error)));
    }
    return target;
}

} // namespace Platform
