#include "platform/StoreRecord.h"

#include "platform/Descriptor.h"
#include "platform/Errors.h"
#include "platform/NameBytes.h"
#include "platform/RegularFile.h"
#include "platform/ReplacingFiles.h"
#include "platform/UserDefaultsFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

const QString kFormat = QStringLiteral("Tessaly store record");
constexpr int kVersion = 1;
const char kName[] = "UserDefaults.record";

int& FailureForTests()
{
    static int error = 0;
    return error;
}

QByteArray DigestOfHex(const QByteArray& bytes)
{
    return StoreRecord::DigestOf(bytes).toHex();
}

// The record's second line: what it is of, the store and its content's
// digest, in one digest.
QByteArray OfLine(const QString& store, const QByteArray& digest)
{
    return DigestOfHex(store.toUtf8() + '\0' + digest);
}

QString Words(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Makes each missing folder of the path with mode 0700 (the base
// directory rule's): 0, or the error.
int MakeFolders(const QByteArray& path)
{
    for (qsizetype at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') {
            continue;
        }
        const QByteArray part = path.left(at);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST) {
            return errno;
        }
    }
    return 0;
}

// The record's folder, made where missing: a folder of this user's, not a
// link; empty with why where it is none.
QString RecordFolder(QString* why)
{
    const QString state = StateFolder();
    if (state.isEmpty()) {
        *why = QStringLiteral("there is no state folder");
        return {};
    }
    const QString folder = state + QStringLiteral("/Tessaly");
    const QByteArray name = QFile::encodeName(folder);
    if (const int error = MakeFolders(name)) {
        *why = QStringLiteral("%1 cannot be made: %2").arg(NameInMessage(folder), Words(error));
        return {};
    }
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        *why = QStringLiteral("%1: %2").arg(NameInMessage(folder), Words(errno));
        return {};
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        *why = QStringLiteral("%1 is no folder of this user's").arg(NameInMessage(folder));
        return {};
    }
    return folder;
}

// Empties the record at path, opened without following a link, so that a
// record that could not be replaced is not read as the new content's.
void Forget(const QByteArray& path)
{
    // A read-only file system takes no change at all.
    if (FailureForTests() == EROFS) {
        return;
    }
    const BarcodeOutput::Descriptor fd(
        ::open(path.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (fd.Get() >= 0 && ::fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode)) {
        static_cast<void>(::ftruncate(fd.Get(), 0));
    }
}

} // namespace

QByteArray StoreRecord::DigestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256);
}

QString StateFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.isEmpty() && QDir::isAbsolutePath(state)) {
        return QDir::cleanPath(state);
    }
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty() || !QDir::isAbsolutePath(home)) {
        return {};
    }
    return QDir::cleanPath(home + QStringLiteral("/.local/state"));
}

namespace StoreRecords {

QString Path()
{
    const QString state = StateFolder();
    return state.isEmpty() ? QString() : state + QStringLiteral("/Tessaly/") + QLatin1String(kName);
}

// The record's form: the hexadecimal digest of the rest and a line end;
// OfLine and a line end; the record as one line of JSON.
std::optional<StoreRecord> Read(const QString& store, QString* why)
{
    const auto none = [&](QString words) -> std::optional<StoreRecord> {
        if (why) {
            *why = std::move(words);
        }
        return std::nullopt;
    };
    const QString path = Path();
    if (path.isEmpty()) {
        return none(QStringLiteral("there is no state folder"));
    }
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return none(errno == ENOENT ? QStringLiteral("no record stands") : Words(errno));
    }
    if (S_ISLNK(info.st_mode)) {
        return none(QStringLiteral("the record is a link"));
    }
    // A record holds the keys of a store within its limit, and little more.
    const auto contents = RegularFile::Read(path, 2 * UserDefaultsFile::MaxBytes);
    if (!contents.Ok()) {
        return none(contents.error.isEmpty() ? QStringLiteral("the record cannot be read") : contents.error);
    }
    const qsizetype lineEnd = contents.bytes.indexOf('\n');
    const QByteArray rest = lineEnd < 0 ? QByteArray() : contents.bytes.mid(lineEnd + 1);
    if (lineEnd < 0 || contents.bytes.left(lineEnd) != DigestOfHex(rest) || rest.indexOf('\n') < 0) {
        return none(QStringLiteral("the record is damaged"));
    }
    const QJsonObject object = QJsonDocument::fromJson(rest.mid(rest.indexOf('\n') + 1)).object();
    const QByteArray digest = QByteArray::fromHex(object.value(QStringLiteral("digest")).toString().toLatin1());
    if (object.value(QStringLiteral("format")).toString() != kFormat ||
        object.value(QStringLiteral("version")).toInt() != kVersion || digest.size() != 32 ||
        !object.value(QStringLiteral("keys")).isArray()) {
        return none(QStringLiteral("the record is damaged"));
    }
    StoreRecord record{object.value(QStringLiteral("store")).toString(), digest, {}};
    if (record.store != store) {
        return none(QStringLiteral("the record is of another store"));
    }
    for (const QJsonValue& key : object.value(QStringLiteral("keys")).toArray()) {
        if (!key.isString()) {
            return none(QStringLiteral("the record is damaged"));
        }
        record.keys << key.toString();
    }
    return record;
}

bool Holds(const QString& store, const QByteArray& digest)
{
    const QString path = Path();
    struct stat info {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    const QByteArray of = OfLine(store, digest);
    const auto head = RegularFile::ReadBeginning(path, 2 * (of.size() + 1));
    return head.Ok() && head.bytes.mid(head.bytes.indexOf('\n') + 1) == of + '\n';
}

QString Write(const StoreRecord& record)
{
    QString why;
    const QString folder = RecordFolder(&why);
    if (folder.isEmpty()) {
        return why;
    }
    const QString path = folder + QLatin1Char('/') + QLatin1String(kName);
    const QByteArray name = QFile::encodeName(path);
    const auto fail = [&](const QString& words) {
        Forget(name);
        return words;
    };
    if (FailureForTests() != 0) {
        return fail(QStringLiteral("Cannot write %1: %2").arg(NameInMessage(path), Words(FailureForTests())));
    }
    // The replacing writer gives the new file the mode of the one it
    // replaces: a record is first made empty, private, where none is, and
    // one there is made private; a link there is the user's, never followed.
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno != ENOENT) {
            return fail(QStringLiteral("Cannot write %1: %2").arg(NameInMessage(path), Words(errno)));
        }
        const BarcodeOutput::Descriptor made(
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (made.Get() < 0 && errno != EEXIST) {
            return fail(QStringLiteral("Cannot write %1: %2").arg(NameInMessage(path), Words(errno)));
        }
    } else if (!S_ISREG(info.st_mode)) {
        return QStringLiteral("Cannot write %1: it is no regular file").arg(NameInMessage(path));
    } else if ((info.st_mode & 07777) != 0600 && ::chmod(name.constData(), 0600) != 0) {
        return fail(QStringLiteral("Cannot write %1: %2").arg(NameInMessage(path), Words(errno)));
    }
    QJsonObject object;
    object.insert(QStringLiteral("format"), kFormat);
    object.insert(QStringLiteral("version"), kVersion);
    object.insert(QStringLiteral("store"), record.store);
    object.insert(QStringLiteral("digest"), QString::fromLatin1(record.digest.toHex()));
    object.insert(QStringLiteral("keys"), QJsonArray::fromStringList(record.keys));
    const QByteArray rest =
        OfLine(record.store, record.digest) + '\n' + QJsonDocument(object).toJson(QJsonDocument::Compact);
    try {
        BarcodeOutput::Support::WriteReplacing(path, DigestOfHex(rest) + '\n' + rest);
    } catch (const IOException& failure) {
        return fail(failure.Message());
    }
    return {};
}

void SetFailureForTests(int error)
{
    FailureForTests() = error;
}

} // namespace StoreRecords

} // namespace Platform
