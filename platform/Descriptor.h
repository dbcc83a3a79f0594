#pragma once
// A file descriptor closed when it goes out of scope; -1 holds none.

#include <unistd.h>

namespace BarcodeOutput {

class Descriptor {
public:
    explicit Descriptor(int fd) : mFd(fd) {}
    ~Descriptor()
    {
        if (mFd >= 0) ::close(mFd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return mFd; }

private:
    int mFd;
};

} // namespace BarcodeOutput
