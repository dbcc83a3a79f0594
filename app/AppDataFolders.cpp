// The application's folders in the user's data folder.

#include "app/App.h"

#include "platform/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString App::ApplicationDataLocal() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString App::ApplicationDataFolder(bool local) const
{
    const QString base =
        local ? ApplicationDataLocal() : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QFileInfo baseInfo(base);
    if (base.isEmpty() || !baseInfo.isDir()) {
        throw Platform::IOException();
    }
    const QString folder = QDir(base).filePath(QStringLiteral("Tessaly"));
    if (!QFileInfo::exists(folder)) {
        QDir().mkdir(folder);
    }
    if (!QFileInfo(folder).isDir()) {
        throw Platform::IOException();
    }
    return folder;
}

QString App::ApplicationDataSubfolder(const QString& name, bool local) const
{
    const QString folder = ApplicationDataFolder(local);
    if (name.isEmpty()) {
        return folder;
    }
    if (name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String(".")) {
        throw Platform::IOException();
    }
    const QString subfolder = QDir(folder).filePath(name);
    if (!QFileInfo::exists(subfolder)) {
        QDir().mkdir(subfolder);
    }
    if (!QFileInfo(subfolder).isDir()) {
        throw Platform::IOException();
    }
    return subfolder;
}
