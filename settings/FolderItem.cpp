/*
 * Holds a reference as a cleaned absolute path and asks the file system afresh on each query. Its
 * saved form is a marker line followed by the path in UTF-8, which FromSaveInfo checks before it
 * builds a new reference.
 */
#include "settings/FolderItem.h"

#include "platform/Errors.h"

#include <QDir>
#include <QFileInfo>

namespace Defaults {

using Platform::InvalidArgumentException;

namespace {
const QByteArray kSaveInfoMagic = QByteArrayLiteral("tessaly-saveinfo:1\n");
}

FolderItem::FolderItem(const QString& path) : mPath(QDir::cleanPath(QFileInfo(path).absoluteFilePath())) {}

FolderItemRef FolderItem::FromPath(const QString& path)
{
    if (path.isEmpty()) {
        throw InvalidArgumentException(QStringLiteral("An empty path names no file."));
    }
    return std::make_shared<FolderItem>(path);
}

QString FolderItem::Name() const
{
    return QFileInfo(mPath).fileName();
}

bool FolderItem::Exists() const
{
    return QFileInfo::exists(mPath);
}

bool FolderItem::IsFolder() const
{
    return QFileInfo(mPath).isDir();
}

FolderItemRef FolderItem::Child(const QString& name) const
{
    return std::make_shared<FolderItem>(mPath + QLatin1Char('/') + name);
}

QByteArray FolderItem::SaveInfo() const
{
    return kSaveInfoMagic + mPath.toUtf8();
}

FolderItemRef FolderItem::FromSaveInfo(const QByteArray& data)
{
    if (!data.startsWith(kSaveInfoMagic)) {
        return nullptr;
    }
    const QString path = QString::fromUtf8(data.mid(kSaveInfoMagic.size()));
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) {
        return nullptr;
    }
    const QFileInfo info(path);
    // A missing file still resolves while its parent folder exists, so a reference to a file not
    // yet created survives the round trip.
    if (!info.exists() && !info.absoluteDir().exists()) {
        return nullptr;
    }
    // The constructor cleans the path again, so equality keeps comparing paths in one form.
    return std::make_shared<FolderItem>(path);
}

} // namespace Defaults
