#include "batch/Writers.h"

#include "batch/LayerCopy.h"
#include "batch/Naming.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/RenderSurface.h"
#include "output/BarcodeOutput.h"
#include "output/OutputSupport.h"
#include "output/PNGEncoder.h"
#include "output/PostScriptToPDF.h"
#include "output/TIFFEncoder.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/Picture.h"
#include "platform/WorkFolders.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>
#include <utility>

namespace BarcodeVantrel {

namespace {

TakenTest& NameProbe()
{
    static TakenTest probe = PathTaken;
    return probe;
}

FailureProbe& Failures()
{
    static FailureProbe probe;
    return probe;
}

// The error the probe puts in place of the call's own; 0 for none.
int Injected(const QString& path, bool creating)
{
    return Failures() ? Failures()(path, creating) : 0;
}

NamingProbe& NamingFailures()
{
    static NamingProbe probe;
    return probe;
}

// The system call made, or the probe's error in its place (-1 and errno set).
template <typename Call>
int SystemCall(NamingCall call, Call&& made)
{
    if (NamingFailures()) {
        if (const int injected = NamingFailures()(call)) {
            errno = injected;
            return -1;
        }
    }
    return made();
}

// A file being written in the folder a run opened: an unnamed file of the
// folder where its file system makes one, else a file under a hidden name of
// its own there. It takes its name only once it is whole (Publish), so that a
// run ended in between leaves no file under a name of the batch's, and an
// unnamed file nothing at all.
struct NewFile {
    QString path; // the free name when the file was begun, for the messages
    int fd = -1;  // open for reading too, so that its bytes can be copied
    int folder = -1;
    QByteArray part;    // the hidden name; empty for an unnamed file
    bool whole = false; // the bytes were in it when it was begun
    // The file system's calls of the run's folder (RunFolder::Calls).
    const BarcodeOutput::FileSystemCalls* calls = nullptr;
    // Why the naming failed, beyond its error: a file it began at the name
    // stays (it cannot tell that the name still leads to it, or the removal
    // failed), or every hidden name it tried beside it was taken (EEXIST of
    // no name of the batch's).
    bool kept = false;
    bool hiddenTaken = false;
};

Platform::IOException CreateFailure(const QString& path, int error)
{
    return Platform::IOException(QStringLiteral("Cannot create %1: %2")
                                     .arg(Platform::NameInMessage(path), QString::fromLocal8Bit(std::strerror(error))),
                                 error);
}

// The failure of the file's naming at path, with what it leaves.
Platform::IOException NamingFailure(const QString& path, int error, const NewFile& file)
{
    const QString words = QString::fromLocal8Bit(std::strerror(error));
    QString text = QStringLiteral("Cannot create %1: ").arg(Platform::NameInMessage(path));
    text += file.hiddenTaken ? QStringLiteral("every hidden name tried beside it is taken (%1)").arg(words) : words;
    if (file.kept) text += QStringLiteral(". The file begun there is kept, and may be unfinished.");
    return Platform::IOException(text, error);
}

// The calls of the file's folder, the system's where none were given.
const BarcodeOutput::FileSystemCalls& CallsOf(const NewFile& file)
{
    static const BarcodeOutput::FileSystemCalls system;
    return file.calls ? *file.calls : system;
}

Platform::IOException WriteFailureOf(const QString& path, int error)
{
    return Platform::IOException(QStringLiteral("Cannot write %1: %2")
                                     .arg(Platform::NameInMessage(path), QString::fromLocal8Bit(std::strerror(error))),
                                 error);
}

// Makes a hidden file of name's form, locked as it is made while this
// process holds it (BarcodeOutput::MakeLocked; see RemoveLeftovers): the
// descriptor, or -1 with errno set.
int MakeLocked(int folder, const QByteArray& name, const BarcodeOutput::FileSystemCalls* calls)
{
    return BarcodeOutput::MakeLocked(folder, name, 0666, calls ? *calls : BarcodeOutput::FileSystemCalls());
}

// A new hidden name of this process's, counted with the saves' own.
QByteArray NewPartName()
{
    return BarcodeOutput::NewPartName();
}

// Makes the hidden file (MakeLocked): 0, or the error of the create.
int OpenPart(NewFile& file)
{
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        file.part = NewPartName();
        file.fd = MakeLocked(file.folder, file.part, file.calls);
        if (file.fd >= 0) return 0;
        error = errno;
    }
    file.part.clear();
    return error;
}

// The unnamed file of the folder, open for reading too: the descriptor, or -1
// with errno set.
int OpenUnnamed(int folder)
{
    return ::openat(folder, ".", O_RDWR | O_TMPFILE | O_CLOEXEC, 0666);
}

// Raises Platform::IOException when the file cannot be begun: no file can be
// made in the folder, every name is taken, or the system refuses the create.
// The unnamed file written ahead, when it is one of the folder's, is the one
// the create makes.
NewFile BeginNewFile(const RunFolder& folder, const QString& name, const QString& extension,
                     UnnamedBytes* written = nullptr)
{
    NewFile file;
    file.path = GetFile(folder, name, extension, NameProbe());
    file.folder = folder.Descriptor();
    file.calls = &folder.Calls();
    if (const int injected = Injected(file.path, true)) throw CreateFailure(file.path, injected);
    const bool ahead = written && written->Folder() == &folder;
    file.fd = SystemCall(NamingCall::UnnamedFile, [&] { return ahead ? written->Take() : OpenUnnamed(file.folder); });
    if (file.fd >= 0) {
        file.whole = ahead;
        return file;
    }
    // No unnamed files there (or the reason shows again as the named one is made).
    if (const int error = OpenPart(file)) {
        file.hiddenTaken = error == EEXIST;
        throw NamingFailure(file.path, error, file);
    }
    return file;
}

void Discard(NewFile& file)
{
    if (file.fd >= 0) BarcodeOutput::CloseLocked(file.fd);
    file.fd = -1;
    if (!file.part.isEmpty()) ::unlinkat(file.folder, file.part.constData(), 0);
    file.part.clear();
}

// 0 once the system has taken every byte written to the descriptor, which
// stays open (a file system that writes back on close says so here); else
// the error.
int Flushed(int fd)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return errno;
    return ::close(copy) != 0 && errno != EINTR ? errno : 0;
}

using BarcodeOutput::CopyBytes;

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The open file's bytes copied into a new hidden file, which the file then
// is (the one it was, unnamed or removed, closed): 0, or the error.
int CopyToPart(NewFile& file)
{
    NewFile named;
    named.folder = file.folder;
    named.calls = file.calls;
    if (const int error = OpenPart(named)) {
        file.hiddenTaken = error == EEXIST;
        return error;
    }
    int error = CopyBytes(file.fd, named.fd);
    if (error == 0) error = Flushed(named.fd);
    if (error != 0) {
        Discard(named);
        return error;
    }
    BarcodeOutput::CloseLocked(file.fd);
    file.fd = named.fd;
    file.part = named.part;
    return 0;
}

// The claim of a name reserved while it is made (ClaimName): a hidden file
// beside the part, locked as a part is, holding the name and a NUL.
struct Claim {
    int folder = -1;
    int fd = -1;
    QByteArray name;
    BarcodeOutput::FileSystemCalls calls;

    Claim() = default;
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    ~Claim() { Drop(); }
    // 0, or the error (EEXIST where every name tried was taken). A claim a
    // sweep reached before its lock was taken (on a shared folder, one of
    // another machine's) is left to it: another name of the form is taken.
    int Make(int in, const QByteArray& part, const QByteArray& target, const BarcodeOutput::FileSystemCalls& with)
    {
        folder = in;
        calls = with;
        for (int attempt = 0; attempt < 100; ++attempt) {
            name = ClaimName(attempt == 0 ? part : NewPartName());
            fd = MakeLocked(folder, name, &calls);
            if (fd >= 0 || errno != EEXIST) break;
        }
        if (fd < 0) {
            const int error = errno;
            name.clear();
            return error;
        }
        const int error = BarcodeOutput::SweepCallFails(calls, "write") && errno != EINTR
                              ? errno
                              : BarcodeOutput::Support::WriteAll(fd, BarcodeOutput::ClaimOf(target));
        if (error != 0) Drop();
        return error;
    }
    // Records what the file made under target, open at made, is: 0, or the error.
    int Identify(const QByteArray& target, int made) const
    {
        return BarcodeOutput::RecordClaimed(fd, target, made, calls);
    }
    void Drop()
    {
        if (fd >= 0) BarcodeOutput::CloseLocked(fd);
        fd = -1;
        if (!name.isEmpty()) ::unlinkat(folder, name.constData(), 0);
        name.clear();
    }
};

// Where the file system has neither a refusing rename nor links: the name is
// reserved by a create that refuses an existing one, and the whole file
// renamed over that new file of this run's, closed first, while the name
// still leads to it. Where it renames nothing (the hidden file cannot be
// renamed under another hidden name either, refused as a call the file
// system lacks), the bytes are written into that file in place. The file
// under the name has the hidden file's mode from the start, and until it is
// whole a claim beside it names it, first by its name and, as soon as it is
// made, by its identity: what a run killed in between leaves there is the
// sweep's to remove (BarcodeOutput::RemoveLeftovers), never a file of the
// batch's name. A call that fails is told by its error, never as a name
// taken; the file it began stays where it cannot tell that the name still
// leads to it, or the removal fails, and the failure says so (kept).
int NameByCreate(NewFile& file, const QByteArray& target)
{
    using BarcodeOutput::SweepCallFails;
    const BarcodeOutput::FileSystemCalls& calls = CallsOf(file);
    struct stat own {
    }, part{};
    // Whole: the mode the hidden file was made with.
    if (SweepCallFails(calls, "fstat") || ::fstat(file.fd, &part) != 0) return errno;
    Claim claim;
    if (const int error = claim.Make(file.folder, file.part, target, calls)) {
        file.hiddenTaken = error == EEXIST;
        return error;
    }
    const int made = SystemCall(NamingCall::Reserve, [&] {
        return BarcodeOutput::ReserveName(file.folder, target, part.st_mode & 07777, own, calls, &file.kept);
    });
    if (made < 0) return errno;
    // The reserved file, as it was made (empty), removed while the name leads
    // to it; closed first where it is open (made), after the name is asked,
    // so that its number is not another's. Where that cannot be told, or the
    // removal fails, it stays (kept).
    const auto dropReserved = [&](int open) {
        struct stat named {};
        const bool asked = !SweepCallFails(calls, "fstatat") &&
                           ::fstatat(file.folder, target.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0;
        const int askError = errno;
        if (open >= 0) ::close(open);
        if (!asked) {
            file.kept = file.kept || askError != ENOENT;
            return;
        }
        // Another's file at the name, or this one written into by another.
        if (!SameFile(own, named)) return;
        if (named.st_size != 0) {
            file.kept = true;
            return;
        }
        if (SweepCallFails(calls, "unlinkat") || ::unlinkat(file.folder, target.constData(), 0) != 0)
            file.kept = file.kept || errno != ENOENT;
    };
    if (const int error = claim.Identify(target, made)) {
        dropReserved(made);
        return error;
    }
    const QByteArray moved = NewPartName();
    if (SystemCall(NamingCall::RenameHidden, [&] {
            return ::renameat(file.folder, file.part.constData(), file.folder, moved.constData());
        }) == 0) {
        file.part = moved;
        // Closed first: a file system that parks an open file it replaces
        // keeps none of this one's.
        ::close(made);
        if (SystemCall(NamingCall::Rename, [&] {
                return ::renameat(file.folder, file.part.constData(), file.folder, target.constData());
            }) == 0) {
            file.part.clear();
            return 0;
        }
        const int error = errno;
        dropReserved(-1);
        return error;
    }
    // Only a file system that renames nothing has the bytes written in place.
    if (const int error = errno; error != EPERM && error != ENOSYS && error != EOPNOTSUPP) {
        dropReserved(made);
        return error;
    }
    const int error = BarcodeOutput::FillReserved(
        file.folder, target, made, own,
        [&](int out, const std::function<int()>& written) {
            return SystemCall(NamingCall::WriteNamed,
                              [&] {
                                  const int copied = CopyBytes(file.fd, out, written, calls);
                                  return copied == 0 ? 0 : (errno = copied, -1);
                              }) == 0
                       ? 0
                       : errno;
        },
        part.st_mode & 07777, claim.fd, calls, &file.kept);
    if (error != 0) return error;
    Discard(file);
    return 0;
}

// Gives the hidden file the name: a rename that refuses an existing name,
// else a link made and the hidden name removed, else NameByCreate. 0, or the
// error (EEXIST for a name taken).
int NamePart(NewFile& file, const QByteArray& target)
{
    if (SystemCall(NamingCall::RefusingRename, [&] {
            return ::renameat2(file.folder, file.part.constData(), file.folder, target.constData(), RENAME_NOREPLACE);
        }) == 0) {
        file.part.clear();
        return 0;
    }
    int error = errno;
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) return error;
    if (SystemCall(NamingCall::Link, [&] {
            return ::linkat(file.folder, file.part.constData(), file.folder, target.constData(), 0);
        }) == 0) {
        ::unlinkat(file.folder, file.part.constData(), 0);
        file.part.clear();
        return 0;
    }
    error = errno;
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS && error != EMLINK) return error;
    return NameByCreate(file, target);
}

// Links the unnamed file in under the name; where the system links none
// there, its bytes go into a hidden file which is named as such. 0, or the
// error (EEXIST for a name taken).
int NameUnnamed(NewFile& file, const QByteArray& target)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.fd);
    if (SystemCall(NamingCall::LinkUnnamed, [&] {
            return ::linkat(AT_FDCWD, self.constData(), file.folder, target.constData(), AT_SYMLINK_FOLLOW);
        }) == 0) {
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    if (SystemCall(NamingCall::LinkUnnamed,
                   [&] { return ::linkat(file.fd, "", file.folder, target.constData(), AT_EMPTY_PATH); }) == 0) {
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    if (const int error = CopyToPart(file)) return error;
    return NamePart(file, target);
}

// Whether the hidden file's name no longer leads to it: a sweep that took its
// lock just before the writer did removed it.
bool PartRemoved(const NewFile& file)
{
    struct stat own {
    }, named{};
    if (::fstat(file.fd, &own) != 0) return false;
    if (::fstatat(file.folder, file.part.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    return !SameFile(own, named);
}

// Gives the whole file the first free name, never one that is taken by then
// (see NamePart and NameUnnamed). Raises Platform::IOException, the file
// removed, when no name can be given.
QString Publish(NewFile& file, const RunFolder& folder, const QString& name, const QString& extension)
{
    // Every name found taken moves the search on.
    QString path = file.path;
    int error = EEXIST;
    int remade = 0;
    try {
        for (int attempt = 0; attempt <= LastFileNumber; ++attempt) {
            if (attempt > 0 && error == EEXIST) path = GetFile(folder, name, extension, NameProbe());
            const QByteArray target = QFile::encodeName(QFileInfo(path).fileName());
            error = file.part.isEmpty() ? NameUnnamed(file, target) : NamePart(file, target);
            if (error == 0) {
                Discard(file);
                return path;
            }
            // The hidden file removed by another's sweep: its bytes, still
            // open here, go into a new one, named as this one would have been.
            if (error == ENOENT && !file.part.isEmpty() && remade < 3 && PartRemoved(file)) {
                ++remade;
                file.part.clear();
                if ((error = CopyToPart(file)) != 0) break;
                continue;
            }
            // A failure of its own, never a name taken: the search ends.
            if (error != EEXIST || file.kept || file.hiddenTaken) break;
        }
    } catch (...) {
        Discard(file);
        throw;
    }
    Discard(file);
    throw NamingFailure(path, error, file);
}

std::int64_t PictureDPI(const std::shared_ptr<ArtisticLayer>& layer)
{
    const auto base = layer ? layer->GetBase() : nullptr;
    if (!base) throw Platform::NilObjectException(QStringLiteral("The artwork has no generator."));
    return base->DPI();
}

// The artwork at the generator's DPI with that resolution recorded; null when
// the DPI is below 1 or there is nothing to draw. Drawn in 8-bit gray where
// asked and the artwork is opaque gray.
QImage Artwork(const std::shared_ptr<ArtisticLayer>& layer, bool gray = false)
{
    const std::int64_t dpi = PictureDPI(layer);
    if (dpi < 1) return {};
    std::shared_ptr<Platform::Picture> picture;
    {
        std::optional<RenderSurface::GrayPictures> grayPictures;
        if (gray) grayPictures.emplace();
        picture = layer->GeneratePicture();
    }
    if (!picture || picture->Pixels().isNull()) return {};
    QImage image = picture->Pixels();
    image.setDotsPerMeterX(BarcodeOutput::Support::DotsPerMeter(double(dpi)));
    image.setDotsPerMeterY(BarcodeOutput::Support::DotsPerMeter(double(dpi)));
    return image;
}

// Raises Platform::IOException naming the file with why the layer gives no
// picture: a DPI below 1, or a picture larger than the system makes. Returns
// when neither holds (the drawing itself gave nothing).
void RefusePicture(const std::shared_ptr<ArtisticLayer>& layer, const RunFolder& folder, const QString& name,
                   const QString& extension)
{
    PictureDPI(layer); // an artwork without a generator is the writer's fault, not the picture's
    const std::optional<QString> reason = BarcodeOutput::PictureFault(*layer);
    if (!reason) return;
    const QString file =
        QDir(QFileInfo(folder.Path()).absoluteFilePath()).filePath(CleanBaseName(name, extension) + u'.' + extension);
    throw Platform::IOException(QStringLiteral("Cannot write %1: %2").arg(Platform::NameInMessage(file), *reason));
}

QString Written(const QString& path, const std::shared_ptr<ArtisticLayer>& layer)
{
    if (!path.isEmpty()) AttachIcon(path, layer);
    return path;
}

} // namespace

void SetNamingProbe(NamingProbe probe)
{
    NamingFailures() = std::move(probe);
}

void SetFailureProbe(FailureProbe probe)
{
    Failures() = std::move(probe);
}

bool SyncFolder(const RunFolder& folder)
{
    if (folder.Descriptor() < 0) return false;
    // The descriptor held names the folder without opening it for reading.
    const int fd = ::openat(folder.Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
}

namespace {

FolderSync& SyncInUse()
{
    static FolderSync sync = SyncFolder;
    return sync;
}

} // namespace

void SetFolderSync(FolderSync sync)
{
    SyncInUse() = sync ? std::move(sync) : FolderSync(SyncFolder);
}

const FolderSync& CurrentFolderSync()
{
    return SyncInUse();
}

void SetNameProbe(TakenTest probe)
{
    NameProbe() = probe ? std::move(probe) : TakenTest(PathTaken);
}

namespace {

const std::pair<const char*, OutputFormats> kFormatNames[] = {
    {"EPS", OutputFormats::EPS}, {"PNG", OutputFormats::PNG}, {"TIFF", OutputFormats::TIFF},
    {"PDF", OutputFormats::PDF}, {"BMP", OutputFormats::BMP},
};

} // namespace

OutputFormats FormatOf(const QString& format)
{
    for (const auto& [name, kind] : kFormatNames) {
        if (format.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return kind;
    }
    return OutputFormats::None;
}

QString FormatName(OutputFormats format)
{
    for (const auto& [name, kind] : kFormatNames) {
        if (kind == format) return QString::fromLatin1(name);
    }
    return {};
}

QString FormatExtension(const QString& format)
{
    return format.left(3).toLower();
}

UnnamedBytes::~UnnamedBytes()
{
    Close();
}

UnnamedBytes::UnnamedBytes(UnnamedBytes&& other) noexcept
    : mFolder(std::exchange(other.mFolder, nullptr)), mFd(std::exchange(other.mFd, -1))
{
}

UnnamedBytes& UnnamedBytes::operator=(UnnamedBytes&& other) noexcept
{
    if (this != &other) {
        Close();
        mFolder = std::exchange(other.mFolder, nullptr);
        mFd = std::exchange(other.mFd, -1);
    }
    return *this;
}

int UnnamedBytes::Take()
{
    mFolder = nullptr;
    return std::exchange(mFd, -1);
}

void UnnamedBytes::Close()
{
    if (mFd >= 0) ::close(mFd);
    mFd = -1;
    mFolder = nullptr;
}

UnnamedBytes WriteUnnamed(const RunFolder& folder, const QByteArray& bytes)
{
    UnnamedBytes written;
    if (folder.Descriptor() < 0 || bytes.isEmpty()) return written;
    const int fd = OpenUnnamed(folder.Descriptor());
    if (fd < 0) return written;
    written.mFd = fd;
    if (BarcodeOutput::Support::WriteAll(fd, bytes) != 0 || Flushed(fd) != 0) {
        written.Close();
        return written;
    }
    // Its writeback begun now, beside the run, rather than all of it in the
    // sync at the run's end, which still waits for it (SyncFolder).
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    written.mFolder = &folder;
    return written;
}

QString WriteNewFile(const RunFolder& folder, const QString& name, const QString& extension, const QByteArray& bytes)
{
    return WriteNewFile(folder, name, extension, bytes, UnnamedBytes());
}

QString WriteNewFile(const RunFolder& folder, const QString& name, const QString& extension, const QByteArray& bytes,
                     UnnamedBytes written)
{
    NewFile file = BeginNewFile(folder, name, extension, &written);
    const char* data = bytes.constData();
    qsizetype left = file.whole ? 0 : bytes.size();
    const int injected = Injected(file.path, false);
    if (file.whole && injected != 0) {
        Discard(file);
        throw WriteFailureOf(file.path, injected);
    }
    while (left > 0) {
        const ssize_t n = injected != 0 ? (errno = injected, -1) : ::write(file.fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int code = n < 0 ? errno : ENOSPC;
            Discard(file);
            throw WriteFailureOf(file.path, code);
        }
        data += n;
        left -= n;
    }
    if (const int code = file.whole ? 0 : Flushed(file.fd)) {
        Discard(file);
        throw WriteFailureOf(file.path, code);
    }
    return Publish(file, folder, name, extension);
}

void AttachIcon(const QString& file, const std::shared_ptr<ArtisticLayer>& layer)
{
    // The run goes on changing the layer: the background threads draw a copy.
    if (BarcodeOutput::DocumentIconsWritten() && BarcodeOutput::DocumentIconsDeferred()) {
        if (auto copy = IndependentCopy(layer)) {
            BarcodeOutput::Support::AttachDocumentIconDrawnLater(file, std::move(copy));
            return;
        }
    }
    BarcodeOutput::Support::AttachDocumentIcon(file, layer);
}

bool EndsRun(std::int64_t errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
    case EROFS:
    case EACCES:
    case EPERM:
    case ENOENT:
    case ENOTDIR:
    case ESTALE:
    case RunFolder::ReplacedFolder: return true;
    default: return false;
    }
}

namespace {

QString WriteMade(const std::shared_ptr<ArtisticLayer>& layer, const RunFolder& folder, const QString& name,
                  OutputFormats format);
QString WriteTIFFIn(const std::shared_ptr<ArtisticLayer>& layer, const RunFolder& folder, const QString& name);
QString WritePDFIn(const std::shared_ptr<ArtisticLayer>& layer, const RunFolder& folder, const QString& name);

} // namespace

QString WriteFile(const std::shared_ptr<ArtisticLayer>& layer, const RunFolder& folder, const QString& name,
                  const QString& format, WriteFailure* failure)
{
    try {
        switch (const OutputFormats kind = FormatOf(format)) {
        case OutputFormats::EPS:
        case OutputFormats::PNG:
        case OutputFormats::BMP: return WriteMade(layer, folder, name, kind);
        case OutputFormats::TIFF: return WriteTIFFIn(layer, folder, name);
        case OutputFormats::PDF: return WritePDFIn(layer, folder, name);
        case OutputFormats::None: return {};
        }
    } catch (const Platform::IOException& error) {
        // Counted as a file that is missing; the caller decides whether the batch goes on.
        if (failure) {
            failure->reason = error.Message();
            failure->endsRun = EndsRun(error.ErrorNumber());
        }
    }
    return {};
}

QByteArray FileBytes(const std::shared_ptr<ArtisticLayer>& layer, OutputFormats format)
{
    switch (format) {
    case OutputFormats::EPS:
        // Bytes as made: the settings block is ISO Latin-1, the rest ASCII.
        return layer ? BarcodeOutput::GeneratePostScript(layer, true) : QByteArray();
    case OutputFormats::PNG: {
        const QImage image = Artwork(layer, true);
        return image.isNull() ? QByteArray() : BarcodeOutput::PNG::Encoded(image);
    }
    case OutputFormats::BMP: {
        const QImage image = Artwork(layer);
        if (image.isNull()) return {};
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!BarcodeOutput::Support::Flattened(image).save(&buffer, "BMP")) return {};
        return bytes;
    }
    case OutputFormats::TIFF: {
        const QImage image = Artwork(layer, true);
        if (image.isNull()) return {};
        return BarcodeOutput::TIFFEncoder::Encoded(BarcodeOutput::TIFFEncoder::Prepared(image),
                                                   double(PictureDPI(layer)));
    }
    case OutputFormats::PDF: return PDFSource(layer);
    case OutputFormats::None: return {};
    }
    return {};
}

QString FileExtension(OutputFormats format)
{
    switch (format) {
    case OutputFormats::EPS: return QStringLiteral("eps");
    case OutputFormats::PNG: return QStringLiteral("png");
    case OutputFormats::TIFF: return QStringLiteral("tif");
    case OutputFormats::PDF: return QStringLiteral("pdf");
    case OutputFormats::BMP: return QStringLiteral("bmp");
    case OutputFormats::None: return {};
    }
    return {};
}

namespace {

QString WriteMade(const std::shared_ptr<ArtisticLayer>& layer, const RunFolder& folder, const QString& name,
                  OutputFormats format)
{
    const bool picture = format != OutputFormats::EPS;
    QByteArray bytes;
    try {
        bytes = FileBytes(layer, format);
    } catch (const Platform::OutOfBoundsException&) {
        // A side beyond what a picture holds.
        if (picture) RefusePicture(layer, folder, name, FileExtension(format));
        throw;
    }
    if (bytes.isEmpty()) {
        if (picture) RefusePicture(layer, folder, name, FileExtension(format));
        return {};
    }
    return Written(WriteNewFile(folder, name, FileExtension(format), bytes), layer);
}

} // namespace

namespace {

// libtiff's file: the new file's descriptor, which it reads, writes and
// seeks but never closes; the first error of a write is kept.
struct TIFFTarget {
    int fd = -1;
    int error = 0;

    static tsize_t Read(thandle_t handle, tdata_t data, tsize_t size)
    {
        ssize_t n = -1;
        do {
            n = ::read(static_cast<TIFFTarget*>(handle)->fd, data, std::size_t(size));
        } while (n < 0 && errno == EINTR);
        return tsize_t(n);
    }
    static tsize_t Write(thandle_t handle, tdata_t data, tsize_t size)
    {
        auto* target = static_cast<TIFFTarget*>(handle);
        const int error = BarcodeOutput::Support::WriteAll(
            target->fd, QByteArray::fromRawData(static_cast<const char*>(data), qsizetype(size)));
        if (error == 0) return size;
        if (target->error == 0) target->error = error;
        errno = error;
        return -1;
    }
    static toff_t Seek(thandle_t handle, toff_t offset, int whence)
    {
        return toff_t(::lseek(static_cast<TIFFTarget*>(handle)->fd, off_t(offset), whence));
    }
    static int Close(thandle_t) { return 0; }
    static toff_t Size(thandle_t handle)
    {
        struct stat info {};
        return ::fstat(static_cast<TIFFTarget*>(handle)->fd, &info) == 0 ? toff_t(info.st_size) : 0;
    }
    static int Map(thandle_t, tdata_t*, toff_t*) { return 0; }
    static void Unmap(thandle_t, tdata_t, toff_t) {}
};

QString WriteTIFFIn(const std::shared_ptr<ArtisticLayer>& layer, const RunFolder& folder, const QString& name)
{
    QImage image;
    try {
        image = Artwork(layer, true);
    } catch (const Platform::OutOfBoundsException&) {
        // A side beyond what a picture holds.
        RefusePicture(layer, folder, name, QStringLiteral("tif"));
        throw;
    }
    if (image.isNull()) {
        RefusePicture(layer, folder, name, QStringLiteral("tif"));
        return {};
    }
    const std::int64_t dpi = PictureDPI(layer);
    NewFile file = BeginNewFile(folder, name, QStringLiteral("tif"));
    if (const int injected = Injected(file.path, false)) {
        Discard(file);
        throw WriteFailureOf(file.path, injected);
    }
    // libtiff writes through the descriptor and leaves it open: the close
    // that shows what the system did not take is this writer's (Flushed).
    TIFFTarget target{file.fd};
    TIFF* tiff =
        TIFFClientOpen(QFile::encodeName(file.path).constData(), "w", &target, TIFFTarget::Read, TIFFTarget::Write,
                       TIFFTarget::Seek, TIFFTarget::Close, TIFFTarget::Size, TIFFTarget::Map, TIFFTarget::Unmap);
    if (!tiff) {
        Discard(file);
        throw Platform::IOException(QStringLiteral("Cannot write %1.").arg(Platform::NameInMessage(file.path)));
    }
    errno = 0;
    const bool written =
        BarcodeOutput::TIFFEncoder::Write(tiff, BarcodeOutput::TIFFEncoder::Prepared(image), double(dpi)) &&
        TIFFFlush(tiff) == 1;
    int code = target.error != 0 ? target.error : errno;
    TIFFClose(tiff);
    if (written) code = Flushed(file.fd);
    if (!written || code != 0) {
        Discard(file);
        if (code == 0)
            throw Platform::IOException(QStringLiteral("Cannot write %1.").arg(Platform::NameInMessage(file.path)));
        throw WriteFailureOf(file.path, code);
    }
    return Written(Publish(file, folder, name, QStringLiteral("tif")), layer);
}

} // namespace

QByteArray PDFSource(const std::shared_ptr<ArtisticLayer>& layer)
{
    if (!layer) return {};
    QByteArray document = BarcodeOutput::GeneratePostScript(layer, false);
    // A symbol with nothing to draw gives a document without a page.
    if (!document.endsWith("showpage\n%%EOF\n")) return {};
    return document;
}

Platform::IOException WorkFolderFailure(const QString& file, const QString& privateFolder, const QString& reason)
{
    // Worded as the conversion's other failures in the private folder.
    return Platform::IOException(
        QStringLiteral("Cannot convert %1 to PDF in %2: %3")
            .arg(Platform::NameInMessage(file), Platform::NameInMessage(privateFolder), reason));
}

namespace {

QString WritePDFIn(const std::shared_ptr<ArtisticLayer>& layer, const RunFolder& runFolder, const QString& name)
{
    const QString& folder = runFolder.Path();
    const QByteArray document = PDFSource(layer);
    if (document.isEmpty()) return {};
    const QString privateFolder = BarcodeOutput::PrivateTemporaryFolder();
    const BarcodeOutput::WorkFolder output = BarcodeOutput::NewWorkFolder(privateFolder, "batch-pdf-");
    if (!output.isValid()) {
        throw WorkFolderFailure(QDir(folder).filePath(name + QStringLiteral(".pdf")), privateFolder,
                                output.errorString());
    }
    BarcodeOutput::PostScriptToPDF converter;
    converter.OutputFile = QDir(output.path()).filePath(QStringLiteral("barcode.pdf"));
    bool converted = false;
    try {
        converter.InputFile = BarcodeOutput::Support::WriteNewFree(QStringLiteral("barcode"), QStringLiteral("eps"),
                                                                   output.path(), document);
        if (converter.InputFile.isEmpty()) return {};
        converted = converter.Convert();
    } catch (const Platform::RuntimeException& error) {
        // The system's reason for a conversion it stopped, as on a full disk, is the file's.
        if (error.ErrorNumber() != 0) {
            throw BarcodeOutput::PostScriptToPDF::ConversionFailure(
                QDir(folder).filePath(name + QStringLiteral(".pdf")), privateFolder, int(error.ErrorNumber()));
        }
        converted = false;
    }
    if (!converted) return {};
    QFile pdf(converter.OutputFile);
    if (!pdf.open(QIODevice::ReadOnly)) return {};
    return Written(WriteNewFile(runFolder, name, QStringLiteral("pdf"), pdf.readAll()), layer);
}

} // namespace

} // namespace BarcodeVantrel
