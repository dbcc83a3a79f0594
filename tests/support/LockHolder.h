#pragma once
// Another process that holds the lock (flock) of a file, as a writer in
// another PID namespace or on another machine of a shared folder does.
// Header-only, so that every test program can use it.

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

// Holds the lock of the file at path, in a child process, until the object
// ends. The child is flock(1), started by posix_spawn (this threaded program
// runs nothing of its own after a fork), which runs cat once it holds the
// lock: cat echoes the byte written to it first, and ends, releasing the
// lock, when the write end here closes, as it does when this program ends.
class LockHolder {
public:
    explicit LockHolder(const QByteArray& path)
    {
        // flock(1) would make a file that is missing: the file held is one
        // this program could open for writing.
        const int file = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (file < 0) return;
        ::close(file);
        int release[2], ready[2];
        if (::pipe2(release, O_CLOEXEC) != 0) return;
        mRelease = release[1];
        if (::pipe2(ready, O_CLOEXEC) != 0) return;
        // Written before the child can end, so that no write meets a closed pipe.
        const char sent = 'y';
        if (::write(mRelease, &sent, 1) != 1) {
            ::close(release[0]);
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        char flock[] = "flock", exclusive[] = "--exclusive", end[] = "--", cat[] = "cat";
        char* const arguments[] = {flock, exclusive, end, const_cast<char*>(path.constData()), cat, nullptr};
        posix_spawn_file_actions_t actions;
        int error = ::posix_spawn_file_actions_init(&actions);
        if (error == 0) {
            error = ::posix_spawn_file_actions_adddup2(&actions, release[0], STDIN_FILENO);
            if (error == 0) error = ::posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
            if (error == 0) error = ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
            pid_t child = -1;
            if (error == 0) error = ::posix_spawnp(&child, flock, &actions, nullptr, arguments, environ);
            if (error == 0) mChild = child;
            ::posix_spawn_file_actions_destroy(&actions);
        }
        ::close(release[0]);
        ::close(ready[1]);
        char held = 'n';
        ssize_t got = 0;
        while (mChild > 0 && (got = ::read(ready[0], &held, 1)) < 0 && errno == EINTR) {
        }
        ::close(ready[0]);
        mHeld = got == 1 && held == sent;
    }
    ~LockHolder()
    {
        if (mRelease >= 0) ::close(mRelease);
        if (mChild > 0) {
            while (::waitpid(mChild, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool Held() const { return mHeld; }

private:
    int mRelease = -1;
    pid_t mChild = -1;
    bool mHeld = false;
};

} // namespace TestSupport
