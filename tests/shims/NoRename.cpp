// A file system without rename and without links, for a program this library
// is preloaded into (LD_PRELOAD): every rename and link fails with EPERM, as a
// FUSE file system that refuses them answers. With TESSALY_TEST_KILL_IN_PLACE
// set, the program is killed when it syncs a file of mode 0200 outside its
// work folders: a run ended while it writes a file in place under its name.

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int Refused()
{
    errno = EPERM;
    return -1;
}

bool WrittenInPlace(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || (info.st_mode & 07777) != 0200) return false;
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    char path[PATH_MAX + 1];
    const ssize_t n = ::readlink(self, path, PATH_MAX);
    if (n <= 0) return false;
    path[n] = '\0';
    return std::strstr(path, "/.tessaly-render-") == nullptr;
}

} // namespace

extern "C" {

int rename(const char*, const char*)
{
    return Refused();
}

int renameat(int, const char*, int, const char*)
{
    return Refused();
}

int renameat2(int, const char*, int, const char*, unsigned int)
{
    return Refused();
}

int link(const char*, const char*)
{
    return Refused();
}

int linkat(int, const char*, int, const char*, int)
{
    return Refused();
}

int fsync(int fd)
{
    using Sync = int (*)(int);
    static const Sync system = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fsync"));
    if (std::getenv("TESSALY_TEST_KILL_IN_PLACE") && WrittenInPlace(fd)) ::raise(SIGKILL);
    return system(fd);
}

} // extern "C"
