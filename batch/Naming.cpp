/*
 * Turns batch values into file names and watches the folder a run writes to. A name from MakeName
 * is meant to go through GetFile, which cleans it, checks that the folder is still the one opened,
 * and looks for a free name. RunFolder keeps a descriptor and the folder's device and inode from
 * its construction, and NameError compares the path with them on each call. GetFile creates
 * nothing, so a name it returns was free just when it was tested.
 */
#include "batch/Naming.h"

#include "batch/VantrelValue.h"
#include "engine/StringParsing.h"
#include "output/BarcodeOutput.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace BarcodeVantrel {

namespace {

bool IsDroppedCharacter(QChar c)
{
    return c == u':' || c == u'/' || c == u'\\' || c.category() == QChar::Other_Control;
}

QString WithDot(const QString& extension)
{
    if (extension.isEmpty() || extension.startsWith(u'.')) return extension;
    return u'.' + extension;
}

} // namespace

// The scheme applies to values with an add-on alone. "[barcode]-[add on]" gives
// "9781234567897-51299", while the same barcode without an add-on is named by the barcode itself.
QString MakeName(const QString& scheme, const VantrelValue& value)
{
    if (scheme.isEmpty() || value.AddOn().isEmpty()) return value.Barcode();
    QString name = scheme;
    name.replace(QStringLiteral("[barcode]"), value.Barcode());
    name.replace(QStringLiteral("[add on]"), value.AddOn());
    return name;
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as taken. Any
// failure of the call, not just a missing file, reads as not taken.
bool PathTaken(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// The unwanted characters go first, so that a "." or "-" they were hiding is then found at the
// start: "/.-12:34" becomes "1234". A name with nothing left, such as "...", becomes "barcode".
QString CleanBaseName(const QString& name, const QString& extension)
{
    QString cleaned;
    cleaned.reserve(name.size());
    for (const QChar c : name) {
        if (!IsDroppedCharacter(c)) cleaned += c;
    }
    // A leading "." would hide the file and a leading "-" reads as an option.
    qsizetype start = 0;
    while (start < cleaned.size() &&
           (cleaned.at(start).isSpace() || cleaned.at(start) == u'.' || cleaned.at(start) == u'-')) {
        ++start;
    }
    cleaned = cleaned.mid(start).trimmed();
    // Room is kept, in UTF-8 bytes, for the extension and the longest number GetFile may add, so
    // every numbered name fits wherever the plain one does. For "pdf" that is 4 bytes, a space and
    // the digits of LastFileNumber.
    const qsizetype more =
        WithDot(extension).toUtf8().size() + (QStringLiteral(" ") + QString::number(LastFileNumber)).size();
    // Trimmed again, as the shortening may cut just after a space.
    cleaned = BarcodeOutput::FittedName(cleaned, more).trimmed();
    if (cleaned.isEmpty()) cleaned = QStringLiteral("barcode");
    return cleaned;
}

namespace {

constexpr char kPartEnd[] = ".part";
constexpr char kClaimEnd[] = ".claim";

} // namespace

QByteArray PartName(unsigned number, quint32 random)
{
    return BarcodeOutput::PartName(number, random);
}

QByteArray ClaimName(const QByteArray& part)
{
    if (!part.endsWith(kPartEnd)) return {};
    // sizeof counts the closing null of the literal, hence the 1 taken off: "x.part" becomes
    // "x.claim".
    return part.left(part.size() - qsizetype(sizeof kPartEnd - 1)) + kClaimEnd;
}

pid_t PartOwner(const QByteArray& name)
{
    return BarcodeOutput::LeftPartOwner(name);
}

RunFolder::RunFolder(const QString& path, BarcodeOutput::FileSystemCalls calls) : mPath(path), mCalls(std::move(calls))
{
    if (path.isEmpty()) {
        mOpenError = ENOENT;
        return;
    }
    // O_PATH gives a handle on the folder without needing permission to read it, and O_CLOEXEC
    // keeps it out of programs started during the run.
    mDescriptor = ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat info;
    if (mDescriptor < 0 || ::fstat(mDescriptor, &info) != 0) {
        // errno is saved before close, which may overwrite it.
        mOpenError = errno;
        if (mDescriptor >= 0) ::close(mDescriptor);
        mDescriptor = -1;
        return;
    }
    mDevice = info.st_dev;
    mInode = info.st_ino;
    // Reached with the folder open alone, as the clean-up works through the descriptor.
    BarcodeOutput::RemoveLeftovers(mDescriptor, mPath, mCalls);
}

RunFolder::~RunFolder()
{
    if (mDescriptor >= 0) ::close(mDescriptor);
}

// Gives 0 while the path still leads to the folder opened. The open descriptor keeps that folder's
// inode from being reused, so an equal device and inode really mean the same folder, even if it
// was removed and another made under its name.
int RunFolder::NameError() const
{
    if (mDescriptor < 0) return mOpenError;
    struct stat info;
    if (::stat(QFile::encodeName(mPath).constData(), &info) != 0) return errno;
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
    if (info.st_dev != mDevice || info.st_ino != mInode) return ReplacedFolder;
    return 0;
}

QString RunFolder::NameErrorReason(int error) const
{
    if (error == ReplacedFolder) return QStringLiteral("the folder chosen for this run was replaced by another");
    // The folder opened is whole where it went: its path, or one of the
    // folders above it, now names nothing.
    if (mDescriptor >= 0 && error == ENOENT)
        return QStringLiteral("the folder chosen for this run was moved or removed");
    return QString::fromLocal8Bit(std::strerror(error));
}

QString GetFile(const RunFolder& folder, const QString& name, const QString& extension, const TakenTest& taken)
{
    const QDir dir(QFileInfo(folder.Path()).absoluteFilePath());
    const QString base = CleanBaseName(name, extension);
    const QString suffix = WithDot(extension);
    const QString plain = dir.filePath(base + suffix);
    // A folder removed or replaced during a run fails as the create in it would.
    const int error = folder.NameError();
    if (error != 0) {
        throw Platform::IOException(
            QStringLiteral("Cannot create %1: %2").arg(Platform::NameInMessage(plain), folder.NameErrorReason(error)),
            error);
    }
    if (!taken(plain)) return plain;
    // Counting starts at 2 because the plain name is the first: "123.pdf", then "123 2.pdf", "123
    // 3.pdf" and so on up to LastFileNumber.
    for (int n = 2; n <= LastFileNumber; ++n) {
        const QString candidate = dir.filePath(base + u' ' + QString::number(n) + suffix);
        if (!taken(candidate)) return candidate;
    }
    throw Platform::IOException(
        QStringLiteral("Cannot create %1: it and every numbered name up to %2 are taken.")
            .arg(Platform::NameInMessage(plain),
                 Platform::NameInMessage(base + u' ' + QString::number(LastFileNumber) + suffix)),
        EEXIST);
}

// Add-ons have 5 or 2 digits, so the longest that fits is kept and the rest dropped: "512994"
// gives "51299", "5-12" gives "51", and "7" gives an empty text, which MakeName takes as no
// add-on.
QString FormatAddOn(const QString& value)
{
    const QString digits = StringParsing::FilterDigits(value);
    if (digits.size() >= 5) return digits.left(5);
    if (digits.size() >= 2) return digits.left(2);
    return {};
}

} // namespace BarcodeVantrel
