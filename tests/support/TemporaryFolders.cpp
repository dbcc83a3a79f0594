/*
 * Deletes a path by working from open folder descriptors and raw names, never decoding a name.
 * RemoveTreeByBytes opens the parent and tries a plain unlink; a folder goes to RemoveFolderAt,
 * which has RemoveEntries empty it and then removes it. Those two call each other down the tree,
 * holding one folder descriptor open per level.
 */
#include "support/TemporaryFolders.h"

#include <cerrno>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

namespace {

bool RemoveFolderAt(int parent, const char* name);

// Removes every entry of the open folder; false where one is left.
bool RemoveEntries(int folder)
{
    // The listing owns a descriptor of its own.
    const int listed = ::dup(folder);
    if (listed < 0) return false;
    DIR* entries = ::fdopendir(listed);
    if (!entries) {
        ::close(listed);
        return false;
    }
    // Names are gathered before anything is removed, since deleting during a listing may upset
    // what readdir returns.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(entries);
    bool all = true;
    for (const std::string& name : names) {
        if (::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT) continue;
        // Unlinking a folder fails with EISDIR on Linux, EPERM by POSIX. The earlier result comes
        // last so that one failure does not stop the remaining folders from being tried.
        all = (errno == EISDIR || errno == EPERM) && RemoveFolderAt(folder, name.c_str()) && all;
    }
    return all;
}

// Removes the folder named in the open parent, and what it holds.
bool RemoveFolderAt(int parent, const char* name)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int folder = ::openat(parent, name, flags);
    // A folder its owner may not read is opened up, then tried once more.
    if (folder < 0 && errno == EACCES && ::fchmodat(parent, name, S_IRWXU, 0) == 0) {
        folder = ::openat(parent, name, flags);
    }
    if (folder < 0) return false;
    ::fchmod(folder, S_IRWXU);
    const bool emptied = RemoveEntries(folder);
    ::close(folder);
    return emptied && (::unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT);
}

} // namespace

bool RemoveTreeByBytes(const QByteArray& given)
{
    QByteArray path = given;
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    if (path.isEmpty()) return false;
    const int slash = int(path.lastIndexOf('/'));
    // "a" gives ".", "/a" gives "/", and "/x/y" gives "/x".
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const QByteArray name = path.mid(slash + 1);
    // Refuses "/", whose name is empty here, and paths ending in a dot entry.
    if (name.isEmpty() || name == "." || name == "..") return false;
    const int parent = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return false;
    bool removed = ::unlinkat(parent, name.constData(), 0) == 0 || errno == ENOENT;
    if (!removed && (errno == EISDIR || errno == EPERM)) removed = RemoveFolderAt(parent, name.constData());
    ::close(parent);
    return removed;
}

} // namespace TestSupport
