/*
 * Chooses names and folders for the files the program writes. PromptToSave is the main path: it
 * cleans the suggested name, then either takes a free name from GetTempFile or asks in a dialog,
 * and remembers the folder of the result for the next time. The remembered folder, the option key
 * test and the help page opener live in one shared set of hooks, which the setters replace and
 * which have fallbacks while unset.
 */
#include "output/BarcodeOutput.h"

#include "engine/StringParsing.h"
#include "output/OutputDialogs.h"
#include "platform/DataFolders.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/WriterFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace BarcodeOutput {

// The limit counts UTF-8 bytes, not characters, and more is the number of bytes the caller will
// append.
QString FittedName(const QString& name, qsizetype more)
{
    return StringParsing::FitUTF8(name, MostNameBytes - more);
}

namespace {

// An empty function means the hook is unset; rememberedFolder serves only while the matching
// folder hook is.
struct Hooks {
    QString rememberedFolder;
    std::function<QString()> readFolder;
    std::function<void(const QString&)> writeFolder;
    std::function<bool()> optionKey;
    std::function<void(const QString&)> helpPage;
};

Hooks& State()
{
    static Hooks hooks;
    return hooks;
}

bool IsFolder(const QString& path)
{
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.exists() && info.isDir();
}

} // namespace

// Falls back to the home folder when the desktop path is empty or names no existing folder.
QString DesktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return IsFolder(desktop) ? desktop : QDir::homePath();
}

// Drops path separators, colons and control characters, then cuts to the length limit: "a/b:c"
// becomes "abc". A name with nothing left becomes "barcode", so the result is never empty.
QString FixFileName(const QString& name)
{
    QString fixed;
    fixed.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char(':') || c == QLatin1Char('/') || c == QLatin1Char('\\')) continue;
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) continue;
        fixed += c;
    }
    fixed = FittedName(fixed);
    return fixed.isEmpty() ? QStringLiteral("barcode") : fixed;
}

// Gives the first free path of the form "code.png", "code 2.png", "code 3.png" and so on, or an
// empty string when it finds none. The extension comes without its dot. Without a usable folder it
// goes to PrivateTemporaryFolder, which can throw.
QString GetTempFile(const QString& name, const QString& extension, const QString& folder)
{
    if (name.isEmpty() || extension.isEmpty()) return {};
    const QString directory = IsFolder(folder) ? folder : PrivateTemporaryFolder();
    const QString ext = FixFileName(extension);
    // Room for " 100000." and the extension within one file name.
    const qsizetype more = 8 + ext.toUtf8().size();
    // An extension that leaves no byte for the base name is refused.
    if (MostNameBytes - more < 1) return {};
    const QString base = FittedName(FixFileName(name), more);
    const QDir dir(directory);
    const QString first = dir.filePath(base + QLatin1Char('.') + ext);
    // exists() follows links and is false for a link whose target is gone, so links are tested
    // separately; such a name counts as taken.
    if (!QFileInfo(first).exists() && !QFileInfo(first).isSymLink()) return first;
    QString trimmed = base;
    while (!trimmed.isEmpty() && trimmed.back().isSpace()) trimmed.chop(1);
    for (int i = 2; i <= 100000; ++i) {
        const QString candidate =
            dir.filePath(trimmed + QLatin1Char(' ') + QString::number(i) + QLatin1Char('.') + ext);
        const QFileInfo info(candidate);
        if (!info.exists() && !info.isSymLink()) return candidate;
    }
    return {};
}

// Gives a folder named after the user ID that only this user can enter, making it if need be, and
// throws IOException otherwise.
QString PrivateTemporaryFolder()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!IsFolder(base)) base = QDir::tempPath();
    if (base.isEmpty()) {
        // Qt gives no path for a TMPDIR that names no folder. The folder is
        // made there all the same, failing with the system's reason, rather
        // than in the current folder.
        const QString named = qEnvironmentVariable("TMPDIR");
        base = QDir::cleanPath(QDir::isAbsolutePath(named) ? named : QStringLiteral("/tmp"));
    }
    const QString folder = QDir(base).filePath(QStringLiteral("tessaly-%1").arg(::getuid()));
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        // Saved at once, since the calls that build the message may change errno.
        const int error = errno;
        throw Platform::IOException(
            QStringLiteral("Cannot make the temporary folder %1: %2")
                .arg(Platform::NameInMessage(folder), QString::fromLocal8Bit(std::strerror(error))),
            error);
    }
    struct stat info {};
    // mkdir accepts a name that already exists, so what stands there is checked. lstat does not
    // follow links, so a link fails the folder test; the owner must be this user, and group and
    // others must have no permission bits.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0) {
        throw Platform::IOException(
            QStringLiteral("The temporary folder %1 is not private.").arg(Platform::NameInMessage(folder)));
    }
    return folder;
}

// A failure becomes an empty path, which callers must test for.
QString GetApplicationSupportDraggedItemsFolder()
{
    try {
        return Platform::ApplicationDataFolder(QStringLiteral("Dragged Items"));
    } catch (const Platform::IOException&) {
        return {};
    }
}

QString GetApplicationSupportTemporaryFolder()
{
    try {
        return Platform::ApplicationDataFolder(QStringLiteral("Temporary"));
    } catch (const Platform::IOException&) {
        return {};
    }
}

// A remembered folder that was since removed, or a reader that throws RuntimeException, leads to
// the desktop instead.
QString InitialDirectory()
{
    QString folder;
    try {
        folder = State().readFolder ? State().readFolder() : State().rememberedFolder;
    } catch (const Platform::RuntimeException&) {
        folder.clear();
    }
    return IsFolder(folder) ? folder : DesktopFolder();
}

void SetInitialDirectory(const QString& folder)
{
    if (State().writeFolder) {
        State().writeFolder(folder);
    } else {
        State().rememberedFolder = folder;
    }
}

// Set both or neither: with only a writer, InitialDirectory would still read rememberedFolder,
// which is then no longer updated.
void SetInitialDirectoryStore(std::function<QString()> read, std::function<void(const QString&)> write)
{
    State().readFolder = std::move(read);
    State().writeFolder = std::move(write);
}

void SetOptionKeyProbe(std::function<bool()> probe)
{
    State().optionKey = std::move(probe);
}

void SetHelpPageOpener(std::function<void(const QString&)> opener)
{
    State().helpPage = std::move(opener);
}

void OpenHelpPage(const QString& path)
{
    if (State().helpPage) State().helpPage(path);
}

QString PromptToSave(const QString& filter, const QString& extension, const QString& suggestedName,
                     const QString& folder)
{
    QString ext = extension;
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    QString name = suggestedName;
    const QString ending = QLatin1Char('.') + ext;
    // Removes an ending already typed, in any case, so "Label.EPS" with "eps" ends as "Label.eps"
    // and not "Label.EPS.eps".
    if (!ext.isEmpty() && name.endsWith(ending, Qt::CaseInsensitive)) name.chop(ending.size());
    name = FixFileName(name);

    QString file;
    const bool optionKey =
        State().optionKey ? State().optionKey() : QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    // An existing folder or a held option key skips the dialog, and GetTempFile then picks a name
    // that is not taken.
    if (IsFolder(folder)) {
        file = GetTempFile(name, ext, folder);
    } else if (optionKey) {
        file = GetTempFile(name, ext, DesktopFolder());
    } else {
        Platform::FileDialogRequest request;
        request.Kind = Platform::FileDialogRequest::Kinds::Save;
        request.SuggestedFileName = FittedName(name, ending.toUtf8().size()) + ending;
        request.InitialFolder = InitialDirectory();
        request.Filters = {filter};
        file = OutputDialogs::Current().ShowFileDialog(request);
    }
    // An empty result is returned as it is and leaves the remembered folder alone.
    if (!file.isEmpty()) {
        const QString parent = QFileInfo(file).absolutePath();
        if (!parent.isEmpty()) SetInitialDirectory(parent);
    }
    return file;
}

} // namespace BarcodeOutput
