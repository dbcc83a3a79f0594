/*
 * Makes work folders named after the process that owns them and removes those whose process is
 * gone. The process id in the name is the link: NewWorkFolder writes it, WorkFolderProcess reads
 * it back, and RemoveStaleWorkFolders asks the system about it.
 */
#include "output/WorkFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/types.h>

namespace BarcodeOutput {

// Parses from both ends: the last seven characters are the dash and six letters or digits, the
// rest after the prefix is the id. With prefix "w-", "w-123-AbC9x0" has its dash at 5 and gives
// 123. Ten digits fit qint64.
qint64 WorkFolderProcess(std::string_view name, std::string_view prefix)
{
    if (prefix.empty() || name.size() < prefix.size() + 8 || name.substr(0, prefix.size()) != prefix) return 0;
    const std::size_t dash = name.size() - 7;
    const std::size_t digits = dash - prefix.size();
    if (digits > 10 || name[dash] != '-') return 0;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    qint64 pid = 0;
    for (std::size_t i = prefix.size(); i < dash; ++i) {
        if (!digit(name[i])) return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    for (std::size_t i = dash + 1; i < name.size(); ++i) {
        if (!digit(name[i]) && !letter(name[i])) return 0;
    }
    return pid;
}

void RemoveStaleWorkFolders(const QString& folder, std::string_view prefix)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return;
    QStringList stale;
    while (const dirent* entry = ::readdir(dir)) {
        const qint64 pid = WorkFolderProcess(entry->d_name, prefix);
        // Zero or less must not reach kill, where it means process groups, and a larger id would
        // change in the cast to pid_t.
        if (pid <= 0 || pid == QCoreApplication::applicationPid() || pid > std::numeric_limits<pid_t>::max()) {
            continue;
        }
        struct stat info {};
        // A folder itself, not a link to one.
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode)) {
            continue;
        }
        // A process of another user answers EPERM: it lives.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) stale << QFile::decodeName(entry->d_name);
    }
    ::closedir(dir);
    // Removal waits until the walk is over, so the folder does not change while readdir reads it.
    for (const QString& name : stale) QDir(QDir(folder).filePath(name)).removeRecursively();
}

QTemporaryDir NewWorkFolder(const QString& folder, std::string_view prefix)
{
    // Sweeping first is harmless to this process's other folders, which the sweep skips by their
    // id.
    RemoveStaleWorkFolders(folder, prefix);
    const QString name = QString::fromLatin1(prefix.data(), qsizetype(prefix.size())) +
                         QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX");
    return QTemporaryDir(QDir(folder).filePath(name));
}

} // namespace BarcodeOutput
