/*
 * Works out paths for settings files without creating or opening a file. One function builds a
 * path below the user's application data location, making missing folders on the way and turning
 * other refusals into one message that names the file. The other picks an unused random name
 * beside a given target.
 */
#include "settings/xml/SettingsFiles.h"

#include "platform/Errors.h"
#include "platform/NameBytes.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace Defaults {

using Platform::IOException;

namespace {

// One entry of a folder: not empty, not "." or "..", no "/" and no NUL.
bool IsOneEntry(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// Present, also as a link that leads nowhere.
bool Taken(const QString& path)
{
    // QFileInfo::exists follows a link and is false when its end is missing, so the link itself is
    // tested too.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

FolderItemRef PreferencesFile(const QString& folderName, const QString& fileName, const QString& extension)
{
    const QString ext = extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
    QString name = fileName;
    try {
        const QString appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (appData.isEmpty() || !IsOneEntry(folderName)) {
            throw Platform::NilObjectException();
        }
        if (!QFileInfo::exists(appData) && !QDir().mkpath(appData)) {
            throw IOException(QStringLiteral("Unable to create the folder %1.").arg(Platform::NameInMessage(appData)));
        }
        const QString folder = appData + QLatin1Char('/') + folderName;
        if (!QFileInfo::exists(folder) && !QDir().mkdir(folder)) {
            throw IOException(QStringLiteral("Unable to create the folder %1.").arg(Platform::NameInMessage(folder)));
        }
        // The existence test above also passes for a plain file, so a folder is told apart here; a
        // link to a folder is accepted.
        if (!QFileInfo(folder).isDir()) {
            throw IOException(QStringLiteral("Cannot create the folder %1: a file that is no folder is in its place.")
                                  .arg(Platform::NameInMessage(folder)),
                              0);
        }
        // With extension "xml", "app" becomes "app.xml" and "app.XML" stays. A bare "xml" stays
        // too, since a name without a dot is its own last field.
        if (name.section(QLatin1Char('.'), -1).compare(ext, Qt::CaseInsensitive) != 0) {
            name += QLatin1Char('.') + ext;
        }
        // The finished name is tested, not the one passed in: "a/b" is now "a/b.xml" and is
        // refused, while an empty name is now ".xml" and passes.
        if (!IsOneEntry(name)) {
            throw Platform::NilObjectException();
        }
        return std::make_shared<FolderItem>(folder + QLatin1Char('/') + name);
    } catch (const IOException&) {
        // Folder failures already name their cause, so they leave unchanged, ahead of the handler
        // that rewords the rest.
        throw;
    } catch (const Platform::RuntimeException&) {
        throw IOException(QStringLiteral("Cannot create %1 file %2 in folder %3.")
                              .arg(ext.toUpper(), Platform::NameInMessage(name), Platform::NameInMessage(folderName)),
                          0);
    }
}

FolderItemRef TemporaryOutputFile(const FolderItemRef& target)
{
    if (!target) {
        throw Platform::NilObjectException(QStringLiteral("No file to replace."));
    }
    const QString path = target->NativePath();
    const QString name = target->Name();
    if (name.isEmpty() || path == QLatin1String("/")) {
        throw Platform::NilObjectException(QStringLiteral("The file has no folder."));
    }
    const QString folder = QFileInfo(path).absolutePath();
    static const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i) {
            // bounded(62) gives 0 to 61, the 10 digits and 52 letters, never the array's closing
            // NUL.
            suffix += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(62)]);
        }
        const QString candidate = folder + QLatin1Char('/') + name + QLatin1Char('.') + suffix;
        if (!Taken(candidate)) {
            return std::make_shared<FolderItem>(candidate);
        }
    }
    throw IOException(QStringLiteral("Could not create temporary output file for JSON defaults."), 0);
}

} // namespace Defaults
