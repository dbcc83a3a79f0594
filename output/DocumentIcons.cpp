#include "output/BarcodeOutput.h"

#include "output/PNGEncoder.h"
#include "platform/Picture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <cmath>
#include <cstdio>

namespace BarcodeOutput {

QImage DocumentIconImage(const std::shared_ptr<Platform::Picture>& picture)
{
    QImage canvas(128, 128, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    if (!picture || picture->Image().isNull()) return canvas;
    const double w = picture->Width();
    const double h = picture->Image().height();
    const double scale = std::min({128.0 / w, 128.0 / h, 1.0});
    const double dw = std::trunc(w * scale);
    const double dh = std::trunc(h * scale);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF((128 - dw) * 0.5, (128 - dh) * 0.5, dw, dh), picture->Image(), QRectF(0, 0, w, h));
    return canvas;
}

QString DocumentIconFile(const QString& file)
{
    const QString uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QByteArray digest = QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex();
    return QDir(cache).filePath(QStringLiteral("thumbnails/normal/") + QString::fromLatin1(digest) +
                                QStringLiteral(".png"));
}

namespace {

bool gDocumentIconsWritten = true;

} // namespace

void SetDocumentIconsWritten(bool written)
{
    gDocumentIconsWritten = written;
}

bool DocumentIconsWritten()
{
    return gDocumentIconsWritten;
}

bool SetDocumentIcon(const QString& file, const std::shared_ptr<Platform::Picture>& picture)
{
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists() || info.isDir() || !picture || picture->Image().isNull()) return false;
    const QList<PNG::Text> texts = {
        {QStringLiteral("Thumb::URI"), QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)},
        {QStringLiteral("Thumb::MTime"), QString::number(info.lastModified().toSecsSinceEpoch())},
        {QStringLiteral("Software"), QStringLiteral("Tessaly")},
    };
    const QByteArray bytes = PNG::Encoded(DocumentIconImage(picture), texts);
    if (bytes.isEmpty()) return false;
    const QString target = DocumentIconFile(file);
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder)) return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A private file beside the thumbnail, renamed over it when complete. A
    // thumbnail can always be made again, so it is not synced to the disk.
    QTemporaryFile out(QDir(folder).filePath(QStringLiteral("tessaly-XXXXXX.png")));
    if (!out.open()) return false;
    const bool written = out.write(bytes) == bytes.size() && out.flush();
    out.close();
    if (!written || std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        return false;
    }
    out.setAutoRemove(false);
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace BarcodeOutput
