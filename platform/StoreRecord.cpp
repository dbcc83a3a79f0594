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
constexpr int kVersion = 2;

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

// The record's file in the folder: named after the store, so that each
// store (a second profile's in another configuration folder) keeps its own.
QString RecordName(const QString& store)
{
    return QStringLiteral("UserDefaults-%1.record")
        .arg(QString::fromLatin1(StoreRecord::DigestOf(store.toUtf8()).left(16).toHex()));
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

QString Path(const QString& store)
{
    const QString state = StateFolder();
    return state.isEmpty() ? QString() : state + QStringLiteral("/Tessaly/") + RecordName(store);
}

// The record's form: the hexadecimal digest of the two lines after it and a
// line end; OfLine and a line end; the record's head (its content's digest
// among it) as one line of JSON and a line end; the content's bytes as they
// are.
std::optional<StoreRecord> Read(const QString& store, QString* why)
{
    const auto none = [&](QString words) -> std::optional<StoreRecord> {
        if (why) {
            *why = std::move(words);
        }
        return std::nullopt;
    };
    const QString path = Path(store);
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
    // A record holds a store read whole, and its head.
    const auto contents = RegularFile::Read(path, UserDefaultsFile::MaxSalvagedBytes + 4096);
    if (!contents.Ok()) {
        return none(contents.error.isEmpty() ? QStringLiteral("the record cannot be read") : contents.error);
    }
    const QByteArrayView bytes(contents.bytes);
    const qsizetype first = bytes.indexOf('\n');
    const qsizetype second = first < 0 ? -1 : bytes.indexOf('\n', first + 1);
    const qsizetype third = second < 0 ? -1 : bytes.indexOf('\n', second + 1);
    if (third < 0 || bytes.first(first) != DigestOfHex(bytes.sliced(first + 1, third - first).toByteArray())) {
        return none(QStringLiteral("the record is damaged"));
    }
    const QJsonObject head =
        QJsonDocument::fromJson(bytes.sliced(second + 1, third - second - 1).toByteArray()).object();
    StoreRecord record{head.value(QStringLiteral("store")).toString(),
                       QByteArray::fromHex(head.value(QStringLiteral("digest")).toString().toLatin1()),
                       bytes.sliced(third + 1).toByteArray()};
    if (head.value(QStringLiteral("format")).toString() != kFormat ||
        head.value(QStringLiteral("version")).toInt() != kVersion || record.digest.size() != 32 ||
        record.digest != StoreRecord::DigestOf(record.content) ||
        bytes.sliced(first + 1, second - first - 1) != OfLine(record.store, record.digest)) {
        return none(QStringLiteral("the record is damaged"));
    }
    if (record.store != store) {
        return none(QStringLiteral("the record is of another store"));
    }
    return record;
}

bool Stands(const QString& store)
{
    const QString path = Path(store);
    struct stat info {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Holds(const QString& store, const QByteArray& digest)
{
    const QString path = Path(store);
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
    const QString path = folder + QLatin1Char('/') + RecordName(record.store);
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
    const QByteArray head =
        OfLine(record.store, record.digest) + '\n' + QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    try {
        BarcodeOutput::Support::WriteReplacing(path, DigestOfHex(head) + '\n' + head + record.content);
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
