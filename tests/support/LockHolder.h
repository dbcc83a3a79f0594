#pragma once
// Another process that holds the lock (flock) of a file, as a writer in
// another PID namespace or on another machine of a shared folder does.
// Header-only, so that every test program can use it.

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

// Holds the lock of the file at path, in a child process, until the object ends.
class LockHolder {
public:
    explicit LockHolder(const QByteArray& path)
    {
        // No program another test starts keeps the release open. The child
        // of this threaded program makes only calls safe after fork.
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(mRelease, O_CLOEXEC) != 0) return;
        mChild = ::fork();
        if (mChild == 0) {
            ::close(ready[0]);
            ::close(mRelease[1]);
            const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
            const char held = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            if (::write(ready[1], &held, 1) != 1) ::_exit(1);
            char end;
            while (::read(mRelease[0], &end, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(mRelease[0]);
        char held = 'n';
        while (::read(ready[0], &held, 1) < 0 && errno == EINTR) {
        }
        ::close(ready[0]);
        mHeld = held == 'y';
    }
    ~LockHolder()
    {
        ::close(mRelease[1]);
        if (mChild > 0) ::waitpid(mChild, nullptr, 0);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool Held() const { return mHeld; }

private:
    int mRelease[2] = {-1, -1};
    pid_t mChild = -1;
    bool mHeld = false;
};

} // namespace TestSupport
