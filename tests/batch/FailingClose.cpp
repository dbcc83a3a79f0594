/*
 * The interposed close reads its folder, error and count from globals that the object's
 * constructor fills, so a second object alive would overwrite the first's, and either's end
 * disarms both.
 */
#include "FailingClose.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

std::atomic<bool> gArmed{false};
char gFolder[PATH_MAX + 1];
int gError = 0;
std::atomic<int> gFailed{0};

bool InFolder(int fd)
{
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    char target[PATH_MAX + 1];
    const ssize_t n = ::readlink(self, target, PATH_MAX);
    if (n <= 0) return false;
    target[n] = '\0';
    const std::size_t length = std::strlen(gFolder);
    // The slash ending gFolder keeps /tmp/a/ from matching /tmp/ab/x, and the folder's own
    // descriptor, /tmp/a.
    return std::strncmp(target, gFolder, length) == 0;
}

} // namespace

extern "C" int close(int fd)
{
    using Close = int (*)(int);
    static const Close system = reinterpret_cast<Close>(::dlsym(RTLD_NEXT, "close"));
    // Asked before the real close, after which /proc no longer has the descriptor's link.
    const bool fail = gArmed.load() && InFolder(fd);
    const int closed = system(fd);
    if (fail && closed == 0) {
        ++gFailed;
        errno = gError;
        return -1;
    }
    return closed;
}

namespace BatchTests {

FailingCloses::FailingCloses(const QString& folder, int error)
{
    const QByteArray path = QFile::encodeName(QFileInfo(folder).canonicalFilePath()) + '/';
    std::snprintf(gFolder, sizeof gFolder, "%s", path.constData());
    gError = error;
    gFailed = 0;
    // Armed last, so that a close on another thread finds folder and error already set.
    gArmed = true;
}

FailingCloses::~FailingCloses()
{
    gArmed = false;
}

int FailingCloses::Failed() const
{
    return gFailed.load();
}

} // namespace BatchTests
