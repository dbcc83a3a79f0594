#include "output/BarcodeOutput.h"

#include "output/DocumentIconQueue.h"
#include "output/OutputSupport.h"
#include "output/PNGEncoder.h"
#include "platform/Picture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QUrl>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BarcodeOutput {

namespace {

QImage IconImage(const QImage& image, int side)
{
    // Straight alpha, as the PNG holds it, so the encoder need not convert.
    QImage canvas(side, side, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    if (image.isNull()) return canvas;
    const int w = image.width();
    const int h = image.height();
    const double scale = std::min({double(side) / w, double(side) / h, 1.0});
    const int dw = int(std::trunc(w * scale));
    const int dh = int(std::trunc(h * scale));
    if (dw < 1 || dh < 1) return canvas;
    // Placed at whole pixels: a picture that fits is copied as it is.
    const int left = (side - dw) / 2;
    const int top = (side - dh) / 2;
    if (dw == w && dh == h) {
        const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y) {
            std::memcpy(canvas.scanLine(top + y) + std::size_t(left) * 4, straight.constScanLine(y),
                        std::size_t(w) * 4);
        }
        return canvas;
    }
    QImage drawn(side, side, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(left, top, dw, dh), image, QRect(0, 0, w, h));
    }
    return drawn.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage DocumentIconImage(const std::shared_ptr<Platform::Picture>& picture, int side)
{
    return IconImage(picture ? picture->Image() : QImage(), side);
}

namespace {

QString ThumbnailsFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("thumbnails"));
}

// The thumbnail of the file that has the URI, in the normal or large size.
QString IconFileOf(const QString& uri, bool large)
{
    const QByteArray digest = QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex();
    return QDir(ThumbnailsFolder())
        .filePath((large ? QStringLiteral("large/") : QStringLiteral("normal/")) + QString::fromLatin1(digest) +
                  QStringLiteral(".png"));
}

QString UriOf(const QString& absolutePath)
{
    return QUrl::fromLocalFile(absolutePath).toString(QUrl::FullyEncoded);
}

bool gDocumentIconsWritten = true;

// The thumbnail folders last made private, so a batch makes them once.
std::mutex gFolderLock;
QStringList gPreparedFolders;

// Makes the folder if need be, mode 0700.
bool MakePrivate(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    return (status.st_mode & 07777) == 0700 || ::chmod(name.constData(), 0700) == 0;
}

// The thumbnails folder and its folder of one size, both private.
bool PrepareFolder(const QString& folder, bool again)
{
    const std::lock_guard<std::mutex> lock(gFolderLock);
    if (!again && gPreparedFolders.contains(folder)) return true;
    gPreparedFolders.removeAll(folder);
    const QString thumbnails = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(QFileInfo(thumbnails).absolutePath())) return false;
    if (!MakePrivate(thumbnails) || !MakePrivate(folder)) return false;
    gPreparedFolders.append(folder);
    return true;
}

// A new private file in folder for the thumbnail as it is written, its path
// in part; -1 with errno when none can be made.
int CreatePart(const QByteArray& folder, QByteArray& part)
{
    static std::atomic<unsigned> counter{0};
    const QByteArray stem = folder + "/tessaly-" + QByteArray::number(qint64(::getpid())) + '-';
    for (int attempt = 0; attempt < 100; ++attempt) {
        part = stem + QByteArray::number(++counter) + ".png";
        const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

QString DocumentIconFile(const QString& file, bool large)
{
    return IconFileOf(UriOf(QFileInfo(file).absoluteFilePath()), large);
}

void SetDocumentIconsWritten(bool written)
{
    gDocumentIconsWritten = written;
}

bool DocumentIconsWritten()
{
    return gDocumentIconsWritten;
}

namespace {

// Writes the thumbnail into a private file of the folder that has no name
// yet, then links it in at its name: one change to the folder where a file
// made and renamed would be two, and icon threads queue on the folder's lock.
// False, leaving nothing, where the file system has no such files or the
// name is taken.
bool LinkNewThumbnail(const QByteArray& folder, const QByteArray& target, const QByteArray& bytes)
{
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    bool linked = Support::WriteAll(fd, bytes) == 0;
    // Not synced, but on its way to the disk: a sync of its file system (a
    // batch's at its end) does not write it then.
    if (linked) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    linked = linked && ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0;
    if (::close(fd) != 0 && linked) {
        ::unlink(target.constData());
        linked = false;
    }
    return linked;
}

// Writes the thumbnail whole before it takes its name: linked in new, or
// through a private file beside it renamed over the name. A thumbnail can
// always be made again, so it is not synced.
bool StoreThumbnail(const QString& target, const QByteArray& bytes)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!PrepareFolder(folder, false)) return false;
    if (LinkNewThumbnail(QFile::encodeName(folder), QFile::encodeName(target), bytes)) return true;
    QByteArray part;
    int fd = CreatePart(QFile::encodeName(folder), part);
    if (fd < 0 && errno == ENOENT && PrepareFolder(folder, true)) fd = CreatePart(QFile::encodeName(folder), part);
    if (fd < 0) return false;
    const bool written = Support::WriteAll(fd, bytes) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(part.constData(), QFile::encodeName(target).constData()) != 0) {
        ::unlink(part.constData());
        return false;
    }
    return true;
}

} // namespace

namespace {

// The file as it was when its icon was asked for.
struct FileState {
    QString path;
    qint64 modified = 0;
    qint64 size = 0;
};

// What storing a file's thumbnail needs; the large one is only removed.
struct IconTarget {
    QList<PNG::Text> texts;
    QString normalFile;
    QString largeFile;
};

void RemoveThumbnails(const IconTarget& target)
{
    for (const QString& file : {target.normalFile, target.largeFile}) {
        const QByteArray name = QFile::encodeName(file);
        // Looked at first: a removal locks the folder even when there is
        // nothing to remove, and a batch's new files have no thumbnails yet.
        struct stat status {};
        if (::lstat(name.constData(), &status) == 0 || errno != ENOENT) ::unlink(name.constData());
    }
}

// Checks the file; none for a missing file or a folder.
std::optional<FileState> StateOf(const QString& file)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISDIR(status.st_mode)) return std::nullopt;
    return FileState{path, qint64(status.st_mtime), qint64(status.st_size)};
}

IconTarget TargetOf(const FileState& file)
{
    const QString uri = UriOf(file.path);
    IconTarget target;
    target.texts = {
        {QStringLiteral("Thumb::URI"), uri},
        {QStringLiteral("Thumb::MTime"), QString::number(file.modified)},
        {QStringLiteral("Thumb::Size"), QString::number(file.size)},
        {QStringLiteral("Software"), QStringLiteral("Tessaly")},
    };
    target.normalFile = IconFileOf(uri, false);
    target.largeFile = IconFileOf(uri, true);
    return target;
}

// Thumbnails are a cache: compressed fast.
QByteArray ThumbnailBytes(const QImage& icon, const IconTarget& target)
{
    return PNG::Encoded(icon, target.texts, PNG::Transparency::Palette, PNG::Compression::Fast);
}

bool Store(const IconTarget& target, const QImage& picture)
{
    const QByteArray bytes = ThumbnailBytes(IconImage(picture, 128), target);
    return !bytes.isEmpty() && StoreThumbnail(target.normalFile, bytes);
}

// Runs store on the background threads while they exist, else at once; the
// jobs of one file in order.
bool Run(const FileState& file, std::function<bool()> store)
{
    if (DocumentIconQueue::Post(file.path, [store] { store(); })) return true;
    return store();
}

} // namespace

bool SetDocumentIcon(const QString& file, const std::shared_ptr<Platform::Picture>& picture)
{
    if (file.isEmpty() || !picture || picture->Image().isNull()) return false;
    const std::optional<FileState> state = StateOf(file);
    if (!state) return false;
    const IconTarget target = TargetOf(*state);
    // Whatever described the file before goes first: a failure below leaves
    // no thumbnail rather than one of an older content.
    RemoveThumbnails(target);
    // Copies: a picture still open to its painter is copied in full here, not
    // shared with another thread.
    const QImage image = picture->Image();
    return Run(*state, [target, image] { return Store(target, image); });
}

bool SetDocumentIconDrawn(const QString& file, std::function<std::shared_ptr<Platform::Picture>()> draw)
{
    if (file.isEmpty() || !draw) return false;
    const std::optional<FileState> state = StateOf(file);
    if (!state) return false;
    // The old thumbnails go in the job, before the drawing, and so after any
    // earlier job of the file: what is left describes this content or nothing.
    // Until then their modification time is not the file's.
    return Run(*state, [state = *state, draw = std::move(draw)] {
        const IconTarget target = TargetOf(state);
        RemoveThumbnails(target);
        std::shared_ptr<Platform::Picture> picture;
        try {
            picture = draw();
        } catch (const std::exception&) {
            picture = nullptr;
        }
        if (picture && !picture->Image().isNull() && Store(target, picture->Image())) return true;
        RemoveThumbnails(target);
        return false;
    });
}

} // namespace BarcodeOutput
