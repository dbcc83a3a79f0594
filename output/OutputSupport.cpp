#include "output/OutputSupport.h"

#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/PictureFunctions.h"
#include "output/BarcodeOutput.h"
#include "output/OutputDialogs.h"
#include "platform/Errors.h"
#include "platform/Picture.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace BarcodeOutput::Support {

namespace {

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString KindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(mode)) return QStringLiteral("a FIFO");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
    return QStringLiteral("no kind of file it can write");
}

} // namespace

QString ReplacedFile(const QString& path)
{
    // As many links as the system follows in one path.
    constexpr int kMostLinks = 40;
    QString file = path;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat info {};
        if (::lstat(QFile::encodeName(file).constData(), &info) != 0) {
            if (errno == ENOENT) return file;
            throw Platform::IOException(QStringLiteral("Cannot write \"%1\": %2").arg(path, SystemError(errno)));
        }
        if (S_ISREG(info.st_mode)) return file;
        if (!S_ISLNK(info.st_mode)) {
            throw Platform::IOException(
                QStringLiteral("Cannot write \"%1\": it is %2, not a regular file.").arg(path, KindOf(info.st_mode)));
        }
        file = QFileInfo(file).symLinkTarget();
        if (file.isEmpty()) break;
    }
    throw Platform::IOException(QStringLiteral("Cannot write \"%1\": its links lead to no file.").arg(path));
}

void WriteReplacing(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(ReplacedFile(path));
    if (!file.open(QIODevice::WriteOnly)) {
        throw Platform::IOException(QStringLiteral("Cannot create \"%1\": %2").arg(path, file.errorString()));
    }
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        throw Platform::IOException(QStringLiteral("Cannot write \"%1\": %2").arg(path, error));
    }
    if (!file.commit()) {
        throw Platform::IOException(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
    }
}

void MoveReplacing(const QString& finished, const QString& path)
{
    const QByteArray target = QFile::encodeName(ReplacedFile(path));
    const QByteArray source = QFile::encodeName(finished);
    struct stat old {};
    if (::stat(target.constData(), &old) == 0 && ::chmod(source.constData(), old.st_mode & 0777) != 0) {
        throw Platform::IOException(QStringLiteral("Cannot write \"%1\": %2").arg(path, SystemError(errno)));
    }
    if (::rename(source.constData(), target.constData()) != 0) {
        throw Platform::IOException(QStringLiteral("Cannot write \"%1\": %2").arg(path, SystemError(errno)));
    }
}

QString WriteNewFree(const QString& name, const QString& extension, const QString& folder, const QByteArray& bytes)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = GetTempFile(name, extension, folder);
        if (path.isEmpty()) return {};
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) continue;
            throw Platform::IOException(QStringLiteral("Cannot create \"%1\": %2").arg(path, file.errorString()));
        }
        const bool written = file.write(bytes) == bytes.size() && file.flush();
        file.close();
        if (!written || file.error() != QFileDevice::NoError) {
            QFile::remove(path);
            throw Platform::IOException(QStringLiteral("Cannot write \"%1\"").arg(path));
        }
        return path;
    }
    return {};
}

void ShowMessage(const QString& text)
{
    Platform::MessageDialogRequest request;
    request.Message = text;
    OutputDialogs::Current().ShowMessage(request);
}

namespace {

std::int64_t FittingDPI(double longestMillimetres, std::int64_t iconSide, std::int64_t most)
{
    if (!(longestMillimetres > 0) || !std::isfinite(longestMillimetres)) return most;
    // A raster grows by a pixel for its edge, and the measure rounds up.
    const std::int64_t side = iconSide - 1;
    const double fitting = std::floor(double(side) * 25.4 / longestMillimetres);
    std::int64_t dpi = fitting >= double(most) ? most : std::max<std::int64_t>(1, std::int64_t(fitting));
    while (dpi > 1 && BarcodeBase::PixelsOf(longestMillimetres, dpi) > side) --dpi;
    return dpi;
}

} // namespace

std::int64_t DocumentIconDPI(double longestMillimetres)
{
    return FittingDPI(longestMillimetres, DocumentIconSide, 200);
}

std::int64_t DocumentIconLargeDPI(double longestMillimetres)
{
    return FittingDPI(longestMillimetres, DocumentIconLargeSide, 400);
}

std::shared_ptr<Platform::Picture> DocumentIconPicture(const std::shared_ptr<ArtisticLayer>& layer, bool large)
{
    if (!layer) return nullptr;
    double longest = 0;
    try {
        longest = std::max(layer->MillimeterWidth(), layer->MillimeterHeight());
    } catch (const Platform::RuntimeException&) {
        longest = 0;
    }
    return PictureFunctions::BarcodePicture(layer, large ? DocumentIconLargeDPI(longest) : DocumentIconDPI(longest));
}

void AttachDocumentIcon(const QString& file, const std::shared_ptr<ArtisticLayer>& layer)
{
    if (!DocumentIconsWritten()) return;
    try {
        SetDocumentIcon(file, DocumentIconPicture(layer), DocumentIconPicture(layer, true));
    } catch (const Platform::RuntimeException&) {
        // The file is written; only its icon is missing.
    }
}

void AttachDocumentIconDrawnLater(const QString& file, std::shared_ptr<ArtisticLayer> layer)
{
    if (!DocumentIconsWritten() || !layer) return;
    SetDocumentIconDrawn(file, [layer = std::move(layer)] {
        return DocumentIconPictures(DocumentIconPicture(layer), DocumentIconPicture(layer, true));
    });
}

int DotsPerMeter(double dpi)
{
    return int(std::lround(dpi / 0.0254));
}

QImage Flattened(const QImage& picture)
{
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
    }
    flat.setDotsPerMeterX(picture.dotsPerMeterX());
    flat.setDotsPerMeterY(picture.dotsPerMeterY());
    return flat;
}

} // namespace BarcodeOutput::Support
