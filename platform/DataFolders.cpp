/*
 * Builds the path of the application's data folder or one sub-folder, makes what is missing, and
 * returns it only once it is a directory on disk.
 */
#include "platform/DataFolders.h"

#include "platform/Errors.h"
#include "platform/NameBytes.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Platform {

QString ApplicationDataFolder(const QString& subfolder)
{
    // A slash or a dot name could lead out of the application's folder or back to it; an empty
    // name passes and means the folder itself.
    if (subfolder.contains(QLatin1Char('/')) || subfolder == QLatin1String("..") || subfolder == QLatin1String(".")) {
        throw IOException(QStringLiteral("%1 is not a folder name.").arg(NameInMessage(subfolder)));
    }
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) throw IOException(QStringLiteral("No application data folder."));
    QString folder = QDir(base).filePath(QStringLiteral("Tessaly"));
    if (!subfolder.isEmpty()) folder = QDir(folder).filePath(subfolder);
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        throw IOException(QStringLiteral("Cannot make the folder %1.").arg(NameInMessage(folder)));
    }
    return folder;
}

} // namespace Platform
