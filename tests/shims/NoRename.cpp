// A file system without rename and without links, for a program this library
// is preloaded into (LD_PRELOAD): every rename and link fails with EPERM, as a
// FUSE file system that refuses them answers. TESSALY_TEST_REFUSED chooses
// what the file system lacks instead: "rename" (rename and links), "link"
// (links alone), "chmod"
// (modes: every change of one refused, as a file system that keeps no modes
// answers, and every new file given a new file's mode, whatever its create
// asks), "mode-change" (every change of a mode refused, the mode a create
// asks for kept), "locks" (every flock failing with ENOLCK, as a mount
// without a lock service answers), "lock-no-op" (every flock taken and none
// held, as a file system whose locks are local no-ops answers),
// "claim-read" (every read of a claim failing with EIO),
// "claim-descriptors" (every open of a claim without a create made under a
// limit of open files lowered to leave it no descriptor: EMFILE),
// "claimed-descriptors" (the same for every open of a file by O_PATH
// alone, as the sweep reaches the file a claim names), "tmpfile"
// (no unnamed files: O_TMPFILE
// refused with EOPNOTSUPP), or a list of them ("rename,chmod"). With
// TESSALY_TEST_KILL_AT set to a point of a write in place of the file
// TESSALY_TEST_KILL_NAME names (outside the tool's work folders), the
// program is killed there: "claim" as a claim is made, still empty;
// "named" once a claim holds the name of that file, before it is made;
// "created" as the file is made; "filling" before the first byte goes into
// it; "buffered" before a write into it once bytes are in (between two
// buffers of a copy); "torn" once half the bytes of its first write went in;
// "synced" as it is synced; "whole" as a claim is emptied once its file
// is whole; "moded" as the file is closed, whole and with its mode. With TESSALY_TEST_KILL_IN_PLACE set, the program is
// killed when it syncs a file of the name it gives outside the tool's work
// folders: a run ended while it writes a file in place under its name; with
// TESSALY_TEST_KILL_AT_SYNC set, when it syncs any file; with
// TESSALY_TEST_KILL_AFTER_FILL set, just after it closes a file of that name
// with bytes in it outside the work folders: a run ended as the file it wrote
// in place is whole. With TESSALY_TEST_KILL_UNDER set to a folder (its
// canonical path), TESSALY_TEST_KILL_AT chooses a point of a writer's own
// file in it or in a folder below, a claim aside: "begun" before the first
// byte goes into it, "midway" once half the bytes of its first write went
// in, "renaming" as it is renamed or linked under a name in that folder.
// With TESSALY_TEST_HOLD set, the program is stopped (SIGSTOP) at the first
// such point instead of killed: a live writer held there, its locks held,
// until it is continued.

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Ends the program at a point: killed, or stopped there once where it is to be held.
void Stop()
{
    static bool held = false;
    if (!std::getenv("TESSALY_TEST_HOLD")) ::raise(SIGKILL);
    if (held) return;
    held = true;
    ::raise(SIGSTOP);
}

// Whether the file system lacks the call: rename (and links) unless told otherwise.
bool Lacks(const char* call)
{
    const char* refused = std::getenv("TESSALY_TEST_REFUSED");
    if (!refused) return std::strcmp(call, "rename") == 0;
    return std::strstr(refused, call) != nullptr;
}

// Whether every change of a mode is refused.
bool RefusesModeChanges()
{
    return Lacks("chmod") || Lacks("mode-change");
}

int Refused()
{
    errno = EPERM;
    return -1;
}

template <typename Call>
Call Next(const char* name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

// The path of the file open at fd, in path; its length, 0 when it has none.
ssize_t PathOf(int fd, char (&path)[PATH_MAX + 1])
{
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(self, path, PATH_MAX);
    if (n <= 0) return 0;
    path[n] = '\0';
    return n;
}

// Whether the file open at fd is written in place under its name: outside the
// tool's work folders, of the name the kill is asked for.
bool WrittenInPlace(int fd, const char* name)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    char path[PATH_MAX + 1];
    if (PathOf(fd, path) == 0) return false;
    if (std::strstr(path, "/.tessaly-render-") != nullptr) return false;
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash ? slash + 1 : path, name) == 0;
}

// Whether the program is to be killed at the point.
bool KillsAt(const char* point)
{
    const char* at = std::getenv("TESSALY_TEST_KILL_AT");
    return at && std::strcmp(at, point) == 0;
}

// Whether the open file is the one the kill names, outside the tool's work folders.
bool NamedFile(int fd)
{
    const char* name = std::getenv("TESSALY_TEST_KILL_NAME");
    return name && WrittenInPlace(fd, name);
}

// Whether the open file is a writer's claim.
bool ClaimFile(int fd)
{
    char path[PATH_MAX + 1];
    const ssize_t n = PathOf(fd, path);
    return n > 6 && std::strcmp(path + n - 6, ".claim") == 0;
}

// Whether the bytes written into fd are the name of a claim of the file the
// kill names, outside the tool's work folders: the claim in a work folder
// names a file in the folder above it, any other one beside it.
bool NamingClaim(int fd, const void* bytes, size_t size)
{
    const char* name = std::getenv("TESSALY_TEST_KILL_NAME");
    char path[PATH_MAX + 1];
    const ssize_t n = PathOf(fd, path);
    if (!name || size != std::strlen(name) + 1 || std::memcmp(bytes, name, size) != 0 || n <= 6 ||
        std::strcmp(path + n - 6, ".claim") != 0) {
        return false;
    }
    char* slash = std::strrchr(path, '/');
    if (slash && std::strcmp(slash, "/.claim") == 0) {
        *slash = '\0';
        slash = std::strrchr(path, '/');
    }
    if (slash) *slash = '\0';
    return std::strstr(path, "/.tessaly-render-") == nullptr;
}

// Whether the path lies in the folder TESSALY_TEST_KILL_UNDER names, or below it.
bool Under(const char* path)
{
    const char* under = std::getenv("TESSALY_TEST_KILL_UNDER");
    if (!under || !*under) return false;
    const std::size_t n = std::strlen(under);
    return std::strncmp(path, under, n) == 0 && path[n] == '/';
}

// Whether the open file is a writer's own file under the kill's folder, still
// empty: a regular file, no claim.
bool EmptyFileUnder(int fd)
{
    struct stat info {};
    char path[PATH_MAX + 1];
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0 && PathOf(fd, path) > 0 &&
           Under(path) && !ClaimFile(fd);
}

// Kills the program where a rename or link to the name in the folder (open
// at folder, or AT_FDCWD) is the point's.
void KillAtRename(int folder, const char* name)
{
    if (!KillsAt("renaming") || !name) return;
    char path[2 * PATH_MAX + 2];
    if (name[0] == '/') {
        std::snprintf(path, sizeof path, "%s", name);
    } else {
        char base[PATH_MAX + 1];
        if (folder == AT_FDCWD ? ::getcwd(base, sizeof base) == nullptr : PathOf(folder, base) == 0) return;
        std::snprintf(path, sizeof path, "%s/%s", base, name);
    }
    if (Under(path)) Stop();
}

// Kills the program where a create just made fd (with flags) is the point's.
void KillAfterCreate(int fd, int flags)
{
    if (fd < 0 || (flags & (O_CREAT | O_EXCL)) != (O_CREAT | O_EXCL)) return;
    if ((KillsAt("created") && NamedFile(fd)) || (KillsAt("claim") && ClaimFile(fd))) Stop();
}

} // namespace

extern "C" {

int rename(const char* from, const char* to)
{
    static const auto system = Next<int (*)(const char*, const char*)>("rename");
    KillAtRename(AT_FDCWD, to);
    return Lacks("rename") ? Refused() : system(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    static const auto system = Next<int (*)(int, const char*, int, const char*)>("renameat");
    KillAtRename(toFolder, to);
    return Lacks("rename") ? Refused() : system(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    static const auto system = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    KillAtRename(toFolder, to);
    if (!Lacks("rename")) return system(fromFolder, from, toFolder, to, flags);
    // A FUSE file system without rename takes no rename flags either.
    if (flags != 0) {
        errno = EINVAL;
        return -1;
    }
    return Refused();
}

int link(const char* from, const char* to)
{
    static const auto system = Next<int (*)(const char*, const char*)>("link");
    KillAtRename(AT_FDCWD, to);
    return Lacks("rename") || Lacks("link") ? Refused() : system(from, to);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    static const auto system = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    KillAtRename(toFolder, to);
    return Lacks("rename") || Lacks("link") ? Refused() : system(fromFolder, from, toFolder, to, flags);
}

// The mode a create asks for, where it asks for one; a new file's own where
// the file system keeps no modes.
static mode_t CreatedMode(int flags, va_list args)
{
    const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    const mode_t mode = creates ? va_arg(args, mode_t) : 0;
    return creates && Lacks("chmod") ? 0666 : mode;
}

// Whether the open asks for an unnamed file the file system makes none of.
static bool RefusedUnnamed(int flags)
{
    if ((flags & O_TMPFILE) != O_TMPFILE || !Lacks("tmpfile")) return false;
    errno = EOPNOTSUPP;
    return true;
}

// Whether the open (of path, with flags) is one the mount leaves no
// descriptor for.
static bool LeavesNoDescriptor(const char* path, int flags)
{
    const std::size_t n = path ? std::strlen(path) : 0;
    if (Lacks("claim-descriptors") && (flags & O_CREAT) == 0 && n >= 6 && std::strcmp(path + n - 6, ".claim") == 0)
        return true;
    return Lacks("claimed-descriptors") && (flags & O_PATH) != 0 && (flags & O_DIRECTORY) == 0;
}

// Lowers the limit of open files to the lowest number free where the mount
// leaves the open (of path, with flags) no descriptor, so that it fails with
// EMFILE, as the system's own limit fails it: whether it did, the limit
// before in saved.
static bool LowerTheLimit(const char* path, int flags, struct rlimit& saved)
{
    if (!LeavesNoDescriptor(path, flags) || ::getrlimit(RLIMIT_NOFILE, &saved) != 0) return false;
    const int lowest = ::fcntl(2, F_DUPFD_CLOEXEC, 0);
    if (lowest < 0) return false;
    static const auto system = Next<int (*)(int)>("close");
    system(lowest);
    struct rlimit lower = saved;
    lower.rlim_cur = rlim_t(lowest);
    return ::setrlimit(RLIMIT_NOFILE, &lower) == 0;
}

// Puts back the limit LowerTheLimit lowered, errno kept.
static void PutBackTheLimit(bool lowered, const struct rlimit& saved)
{
    const int error = errno;
    if (lowered) ::setrlimit(RLIMIT_NOFILE, &saved);
    errno = error;
}

#define TESSALY_SHIM_OPEN(name) \
    int name(const char* path, int flags, ...) \
    { \
        static const auto system = Next<int (*)(const char*, int, ...)>(#name); \
        va_list args; \
        va_start(args, flags); \
        const mode_t mode = CreatedMode(flags, args); \
        va_end(args); \
        if (RefusedUnnamed(flags)) return -1; \
        struct rlimit saved {}; \
        const bool lowered = LowerTheLimit(path, flags, saved); \
        const int fd = system(path, flags, mode); \
        PutBackTheLimit(lowered, saved); \
        KillAfterCreate(fd, flags); \
        return fd; \
    }
#define TESSALY_SHIM_OPENAT(name) \
    int name(int folder, const char* path, int flags, ...) \
    { \
        static const auto system = Next<int (*)(int, const char*, int, ...)>(#name); \
        va_list args; \
        va_start(args, flags); \
        const mode_t mode = CreatedMode(flags, args); \
        va_end(args); \
        if (RefusedUnnamed(flags)) return -1; \
        struct rlimit saved {}; \
        const bool lowered = LowerTheLimit(path, flags, saved); \
        const int fd = system(folder, path, flags, mode); \
        PutBackTheLimit(lowered, saved); \
        KillAfterCreate(fd, flags); \
        return fd; \
    }

TESSALY_SHIM_OPEN(open)
TESSALY_SHIM_OPEN(open64)
TESSALY_SHIM_OPENAT(openat)
TESSALY_SHIM_OPENAT(openat64)

int chmod(const char* path, mode_t mode)
{
    static const auto system = Next<int (*)(const char*, mode_t)>("chmod");
    return RefusesModeChanges() ? Refused() : system(path, mode);
}

int fchmod(int fd, mode_t mode)
{
    static const auto system = Next<int (*)(int, mode_t)>("fchmod");
    return RefusesModeChanges() ? Refused() : system(fd, mode);
}

int fchmodat(int folder, const char* path, mode_t mode, int flags)
{
    static const auto system = Next<int (*)(int, const char*, mode_t, int)>("fchmodat");
    return RefusesModeChanges() ? Refused() : system(folder, path, mode, flags);
}

int close(int fd)
{
    static const auto system = Next<int (*)(int)>("close");
    const char* filled = std::getenv("TESSALY_TEST_KILL_AFTER_FILL");
    struct stat info {};
    const bool kill =
        filled && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && WrittenInPlace(fd, filled);
    const bool moded = KillsAt("moded") && ::fstat(fd, &info) == 0 && info.st_size > 0 && NamedFile(fd);
    const int closed = system(fd);
    if (kill || moded) Stop();
    return closed;
}

ssize_t write(int fd, const void* bytes, size_t size)
{
    static const auto system = Next<ssize_t (*)(int, const void*, size_t)>("write");
    struct stat info {};
    if (KillsAt("filling") && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0 && NamedFile(fd))
        Stop();
    if (KillsAt("buffered") && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && NamedFile(fd))
        Stop();
    if (KillsAt("torn") && size > 1 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0 &&
        NamedFile(fd)) {
        system(fd, bytes, size / 2);
        Stop();
    }
    if (Lacks("claim-write") && ClaimFile(fd)) return 0;
    if ((KillsAt("begun") || KillsAt("midway")) && size > 1 && EmptyFileUnder(fd)) {
        if (KillsAt("midway")) system(fd, bytes, size / 2);
        Stop();
    }
    const ssize_t written = system(fd, bytes, size);
    // A claim's name is its first write, its records positioned ones.
    if (KillsAt("named") && written > 0 && NamingClaim(fd, bytes, size)) Stop();
    return written;
}

// A claim's read failing ("claim-read"), as a failing disk answers.
#define TESSALY_SHIM_PREAD(name) \
    ssize_t name(int fd, void* bytes, size_t size, off_t offset) \
    { \
        static const auto system = Next<ssize_t (*)(int, void*, size_t, off_t)>(#name); \
        if (Lacks("claim-read") && ClaimFile(fd)) { \
            errno = EIO; \
            return -1; \
        } \
        return system(fd, bytes, size, offset); \
    }

TESSALY_SHIM_PREAD(pread)
TESSALY_SHIM_PREAD(pread64)

int flock(int fd, int operation)
{
    static const auto system = Next<int (*)(int, int)>("flock");
    if (Lacks("lock-no-op")) return 0;
    if (!Lacks("locks")) return system(fd, operation);
    errno = ENOLCK;
    return -1;
}

int ftruncate(int fd, off_t length)
{
    static const auto system = Next<int (*)(int, off_t)>("ftruncate");
    const int cut = system(fd, length);
    if (cut == 0 && length == 0 && KillsAt("whole") && ClaimFile(fd)) Stop();
    return cut;
}

int ftruncate64(int fd, off_t length)
{
    static const auto system = Next<int (*)(int, off_t)>("ftruncate64");
    const int cut = system(fd, length);
    if (cut == 0 && length == 0 && KillsAt("whole") && ClaimFile(fd)) Stop();
    return cut;
}

int fsync(int fd)
{
    static const auto system = Next<int (*)(int)>("fsync");
    const char* inPlace = std::getenv("TESSALY_TEST_KILL_IN_PLACE");
    if (std::getenv("TESSALY_TEST_KILL_AT_SYNC") || (inPlace && WrittenInPlace(fd, inPlace)) ||
        (KillsAt("synced") && NamedFile(fd)))
        Stop();
    return system(fd);
}

} // extern "C"
