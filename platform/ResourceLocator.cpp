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

// Beside the executable, a build tree, an installed tree.
constexpr const char* kCandidates[] = {"resources", "../resources", "../share/tessaly/resources"};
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
    for (const char* candidate : kCandidates) {
        const QFileInfo info(exe.filePath(QString::fromLatin1(candidate)));
        if (info.isDir()) {
            return info.canonicalFilePath();
        }
    }
    return {};
}

QStringList ResourceLocator::SearchedFolders()
{
    if (!Override().isEmpty()) {
        return {Override()};
    }
    if (!QCoreApplication::instance()) {
        return {};
    }
    const QDir exe(QCoreApplication::applicationDirPath());
    QStringList folders;
    for (const char* candidate : kCandidates) {
        folders << QDir::cleanPath(exe.absoluteFilePath(QString::fromLatin1(candidate)));
    }
    return folders;
}

QString ResourceLocator::MissingFolderMessage()
{
    const bool found = Override().isEmpty() ? !ResourcesFolder().isEmpty() : QFileInfo(Override()).isDir();
    if (found) {
        return {};
    }
    QStringList searched = SearchedFolders();
    if (searched.isEmpty()) {
        return QStringLiteral("no resources folder: the executable's folder is not known");
    }
    for (QString& folder : searched) {
        folder = QLatin1Char('"') + QDir::toNativeSeparators(folder) + QLatin1Char('"');
    }
    return QStringLiteral("no resources folder: looked for %1").arg(searched.join(QStringLiteral(", ")));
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
