#include "platform/ResourceLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Platform {

namespace {
QString& Override()
{
    static QString folder;
    return folder;
}
} // namespace

QString ResourceLocator::ResourcesFolder()
{
    if (!Override().isEmpty()) {
        return Override();
    }
    if (!QCoreApplication::instance()) {
        return {};
    }
    return ResourcesFolderFor(QCoreApplication::applicationDirPath());
}

QString ResourceLocator::ResourcesFolderFor(const QString& executableFolder)
{
    if (executableFolder.isEmpty()) {
        return {};
    }
    const QDir exe(executableFolder);
    for (const char* candidate : {"resources", "../resources", "../share/tessaly/resources"}) {
        const QFileInfo info(exe.filePath(QString::fromLatin1(candidate)));
        if (info.isDir()) {
            return info.canonicalFilePath();
        }
    }
    return {};
}

void ResourceLocator::SetResourcesFolder(const QString& folder)
{
    Override() = folder;
}

QString ResourceLocator::Item(const QString& relativePath)
{
    const QString folder = ResourcesFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(relativePath);
}

} // namespace Platform
