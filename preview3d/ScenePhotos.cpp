// The scenes' photographs: finding them, reading their size (JPEG files from
// their markers, without decoding), fitting a scene to the photograph that
// ships, and a one-entry cache of the last photograph opened.
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/ResourceLocator.h"
#include "preview3d/Quadrilateral.h"
#include "preview3d/Scene.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <cmath>

namespace PhysicalPreview {

namespace {

// Lock guards Key and Value together, so a reader cannot pair the name of one photograph with the
// picture of another.
struct PhotoCache {
    QMutex Lock;
    QString Key;
    std::shared_ptr<Platform::Picture> Value;
};

PhotoCache& Cache()
{
    static PhotoCache cache;
    return cache;
}

// Big-endian 16-bit reads that report the end of the file.
class Stream {
public:
    explicit Stream(const QString& path) : mFile(path)
    {
        if (!mFile.open(QIODevice::ReadOnly)) {
            throw Platform::IOException(QStringLiteral("Cannot open file."));
        }
    }
    bool AtEnd() const { return mFile.atEnd(); }
    qint64 Position() const { return mFile.pos(); }
    void Seek(qint64 at)
    {
        // Beyond the end counts as the end.
        mFile.seek(std::min(at, mFile.size()));
    }
    // Returns false when fewer than two bytes are left and then leaves value as it was.
    bool Read16(std::uint16_t& value)
    {
        unsigned char bytes[2];
        if (mFile.read(reinterpret_cast<char*>(bytes), 2) != 2) {
            return false;
        }
        // Puts the bytes together by shifting, so the result does not depend on the byte order of
        // the machine: FF then D8 gives 0xFFD8.
        value = std::uint16_t((bytes[0] << 8) | bytes[1]);
        return true;
    }

private:
    QFile mFile;
};

bool IsStartOfFrame(std::uint16_t marker)
{
    // C4, C8 and CC fall inside the range but are not frame headers: they stand for Huffman
    // tables, a reserved code and arithmetic coding conditions. Reading a size from them would
    // give nonsense.
    return marker >= 0xFFC0 && marker <= 0xFFCF && marker != 0xFFC4 && marker != 0xFFC8 && marker != 0xFFCC;
}

} // namespace

// Steps from segment to segment until a frame header turns up, touching only a few bytes of each.
// Throws IOException when the file cannot be opened and InvalidArgumentException when the content
// yields no size.
QSizeF Scene::PictureSizeFromJPEGMarker(const QString& path)
{
    Stream stream(path);
    std::uint16_t value = 0;
    if (!stream.Read16(value) || value != 0xFFD8) {
        throw Platform::InvalidArgumentException(QStringLiteral("File does not begin with JPEG signature."));
    }
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    while (!stream.AtEnd()) {
        std::uint16_t marker = 0;
        if (!stream.Read16(marker)) {
            break;
        }
        const qint64 after = stream.Position();
        if (IsStartOfFrame(marker)) {
            // Skips the two length bytes and the one precision byte. JPEG stores the height before
            // the width.
            stream.Seek(after + 3);
            if (!stream.Read16(height) || !stream.Read16(width)) {
                // A file cut off between the two numbers would leave a height without a width;
                // clearing both sends it to the error below.
                width = height = 0;
            }
            break;
        }
        // The length counts its own two bytes, so the next marker lies at after plus length: with
        // after at 4 and a length of 16, the walk goes on at 20.
        std::uint16_t length = 0;
        if (!stream.Read16(length)) {
            break;
        }
        // A length below 2 still moves on by two bytes, so the walk ends.
        stream.Seek(after + std::max<qint64>(length, 2));
    }
    if (width == 0 || height == 0) {
        throw Platform::InvalidArgumentException(QStringLiteral("File is malformed JPEG."));
    }
    return QSizeF(width, height);
}

std::optional<QSizeF> Scene::PictureSizeFromJPEGImporter(const QString& path)
{
    // Qt's JPEG reader gives the size from the header without decoding.
    QImageReader reader(path, "jpeg");
    // A reader that cannot tell the size returns an invalid QSize of -1 by -1, which the test
    // below turns into nullopt.
    const QSize size = reader.size();
    if (size.width() <= 0 || size.height() <= 0) {
        return std::nullopt;
    }
    return QSizeF(size);
}

std::optional<QSizeF> Scene::PictureSizeFromOpen(const QString& path)
{
    // The size from the file's header when its reader gives one (PNG does),
    // else from the decoded picture.
    const QSize header = QImageReader(path).size();
    if (header.width() > 0 && header.height() > 0) {
        return QSizeF(header);
    }
    const QImage image(path);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        return std::nullopt;
    }
    return QSizeF(image.size());
}

// For JPEG names the marker walk comes first, and an IOException there leads on to the importer.
// The importer's answer is final even when empty. Malformed content is not retried: its exception
// reaches the outer handler and leaves as an IOException.
std::optional<QSizeF> Scene::PictureSize(const QString& path)
{
    const QString extension = QFileInfo(path).suffix();
    try {
        if (extension.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0 ||
            extension.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0) {
            try {
                return PictureSizeFromJPEGMarker(path);
            } catch (const Platform::IOException&) {
            }
            try {
                return PictureSizeFromJPEGImporter(path);
            } catch (const Platform::IOException&) {
            }
        }
        return PictureSizeFromOpen(path);
    } catch (const Platform::IOException&) {
        // Stands before the general handler so that an IOException keeps its own message.
        throw;
    } catch (const Platform::RuntimeException&) {
        throw Platform::IOException();
    }
}

// Gives the absolute path of a photograph in the Mockups folder, or throws IOException; it does
// not return an empty path.
QString Scene::MockupResource(const QString& name)
{
    const QString folder = Platform::ResourceLocator::Item(QStringLiteral("Mockups"));
    const QFileInfo folderInfo(folder);
    if (folder.isEmpty() || !folderInfo.exists() || !folderInfo.isDir()) {
        throw Platform::IOException(QStringLiteral("Cannot find Mockups resources."));
    }
    // Only a plain name inside the folder: no separators, no parent steps.
    const QFileInfo child(folder + QLatin1Char('/') + name);
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String("..") || !child.exists() || child.isDir()) {
        throw Platform::IOException(QStringLiteral("Cannot find mockup photo resource."));
    }
    return child.absoluteFilePath();
}

// Adjusts a scene whose record was written for a photograph of another size. A record of 1000 by
// 500 with a file of 2000 by 500 gives factors 2 and 1, applied to both quadrilaterals. A missing
// or unreadable photograph is not an error here.
void Scene::ScaleScene()
{
    try {
        const QString file = MockupResource(mPhotoResourceName);
        const std::optional<QSizeF> actual = PictureSize(file);
        if (!actual) {
            return;
        }
        if (actual->width() == double(mPhotoWidth) && actual->height() == double(mPhotoHeight)) {
            return;
        }
        const double x = actual->width() / double(mPhotoWidth);
        const double y = actual->height() / double(mPhotoHeight);
        // A recorded size of 0 makes the factor infinite and a negative one makes it negative.
        // Writing !(x > 0) also catches NaN, which x <= 0 would let through.
        if (!(x > 0) || !(y > 0) || (x == 1 && y == 1) || !std::isfinite(x) || !std::isfinite(y)) {
            return;
        }
        // Checked before anything is scaled, so that the two quadrilaterals and the recorded size
        // change together or not at all.
        if (!mBarcode || !mMargin) {
            return;
        }
        mBarcode->ScaleRaw(x, y);
        mMargin->ScaleRaw(x, y);
        // With the real size stored, a second call finds nothing to do and does not scale twice.
        mPhotoWidth = std::int64_t(actual->width());
        mPhotoHeight = std::int64_t(actual->height());
    } catch (const Platform::RuntimeException&) {
        // The scene keeps the values of its record.
    }
}

// Callers must expect two kinds of failure: an IOException when the photograph is missing or
// cannot be decoded, and nullptr for other runtime errors.
std::shared_ptr<Platform::Picture> Scene::Photo() const
{
    if (mPhotoResourceName.isEmpty()) {
        throw Platform::IOException(QStringLiteral("Missing photo resource name."));
    }
    PhotoCache& cache = Cache();
    {
        // The lock is held only to look at the cache, not during decoding. Two threads may
        // therefore decode the same photograph, and the later one fills the entry.
        QMutexLocker locker(&cache.Lock);
        if (cache.Value && cache.Key.compare(mPhotoResourceName, Qt::CaseInsensitive) == 0) {
            // Callers share this one picture, so drawing into it would show up for everyone who
            // asks for the same photograph.
            return cache.Value;
        }
    }
    const QString file = MockupResource(mPhotoResourceName);
    try {
        QImage image(file);
        if (image.isNull()) {
            throw Platform::IOException(QStringLiteral("Cannot open mockup photo resource."));
        }
        auto picture = std::make_shared<Platform::Picture>(image.width(), image.height());
        // The format a file decodes to varies, so the pixels are converted to one known layout.
        picture->Image() = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QMutexLocker locker(&cache.Lock);
        cache.Key = mPhotoResourceName;
        cache.Value = picture;
        return picture;
    } catch (const Platform::IOException&) {
        throw;
    } catch (const Platform::RuntimeException&) {
        return nullptr;
    }
}

} // namespace PhysicalPreview
