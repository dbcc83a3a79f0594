/*
 * Forwards watch calls to inotify unless a stored error refuses them; reading and counting pending
 * bytes are never refused.
 */
#include "platform/FileWatches.h"

#include <atomic>
#include <cerrno>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace Platform {

namespace {

std::atomic<int> sOpenRefused{0};
std::atomic<int> sAddRefused{0};

} // namespace

int OpenFileWatches(int flags)
{
    if (const int error = sOpenRefused.load(); error != 0) {
        // No system call runs here, so errno is set by hand: after RefuseFileWatches(EMFILE, 0),
        // opening gives -1 with EMFILE while adding still reaches inotify.
        errno = error;
        return -1;
    }
    return ::inotify_init1(flags);
}

int AddFileWatch(int watches, const char* path, std::uint32_t events)
{
    if (const int error = sAddRefused.load(); error != 0) {
        errno = error;
        return -1;
    }
    return ::inotify_add_watch(watches, path, events);
}

long ReadFileWatches(int watches, void* buffer, unsigned long size)
{
    return ::read(watches, buffer, size);
}

long PendingFileWatches(int watches)
{
    int pending = 0;
    return ::ioctl(watches, FIONREAD, &pending) == 0 ? pending : 0;
}

void RefuseFileWatches(int openError, int addError)
{
    // Sets already open keep delivering events.
    sOpenRefused.store(openError);
    sAddRefused.store(addError);
}

} // namespace Platform
