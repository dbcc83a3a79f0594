#include "output/BarcodeOutput.h"

#include "platform/Picture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <cmath>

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

bool SetDocumentIcon(const QString& file, const std::shared_ptr<Platform::Picture>& picture)
{
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists() || info.isDir() || !picture || picture->Image().isNull()) return false;
    QImage icon = DocumentIconImage(picture);
    icon.setText(QStringLiteral("Thumb::URI"),
                 QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded));
    icon.setText(QStringLiteral("Thumb::MTime"), QString::number(info.lastModified().toSecsSinceEpoch()));
    icon.setText(QStringLiteral("Software"), QStringLiteral("Tessaly"));
    const QString target = DocumentIconFile(file);
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder)) return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    if (!icon.save(&out, "PNG")) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) return false;
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace BarcodeOutput
