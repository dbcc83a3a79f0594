#pragma once
// The system's watches of files and folders (inotify), which a test may have
// refused as a system refuses them once the user's are used up.

#include <cstdint>

namespace Platform {

// A set of watches (inotify_init1 with the flags given), or -1 with errno.
int OpenFileWatches(int flags);
// A watch of the path in the set (inotify_add_watch), or -1 with errno.
int AddFileWatch(int watches, const char* path, std::uint32_t events);

// The events of the set read into the buffer (read), or -1 with errno.
long ReadFileWatches(int watches, void* buffer, unsigned long size);

// How many bytes of events the set holds unread (FIONREAD): 0 where the
// system cannot tell.
long PendingFileWatches(int watches);

// From then on, OpenFileWatches fails with the first error and AddFileWatch
// with the second (0: the system answers). For tests.
void RefuseFileWatches(int openError, int addError);

} // namespace Platform
