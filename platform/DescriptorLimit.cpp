#include "platform/DescriptorLimit.h"

#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

// Each thread's event loop, and the descriptors its work holds: a file read
// by a shared thread; the drawing's files written ahead (four to a thread)
// and the one it writes.
constexpr long long kSharedPerThread = 2;
constexpr long long kRowChecksPerThread = 1;
constexpr long long kDrawingPerThread = 6;

// The soft limit before it was raised, and whether it was. Written once
// before any thread starts.
rlim_t gOriginalSoft = 0;
bool gRaised = false;

} // namespace

void RaiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    const rlim_t original = limit.rlim_cur;
    limit.rlim_cur = limit.rlim_max;
    // A hard limit above what a process may open (none) is refused: the soft
    // one then stays.
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    gOriginalSoft = original;
    gRaised = true;
}

bool RaiseDescriptorLimitFor(const char* program, long long needed)
{
    RaiseDescriptorLimit();
    const QString refusal = TooFewDescriptors(DescriptorLimit(), needed);
    if (refusal.isEmpty()) return true;
    std::fprintf(stderr, "%s: %s\n", program, qUtf8Printable(refusal));
    return false;
}

// The soft limit a started program gets under the current one: the one from
// before the raise, or as many as select() takes where that was fewer and the
// current limit allows them, so that a program the user's low soft limit
// would have stopped (the PDF converter needs a dozen) still runs.
namespace {

rlim_t ChildSoft(rlim_t current)
{
    return std::max(gOriginalSoft, std::min<rlim_t>(current, FD_SETSIZE));
}

} // namespace

void RestoreDescriptorLimitInChild()
{
    rlimit limit{};
    if (!gRaised || ::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    // Only ever lowered: a limit cut since stays.
    const rlim_t soft = ChildSoft(limit.rlim_cur);
    if (limit.rlim_cur <= soft) return;
    limit.rlim_cur = soft;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

long long DescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
    return static_cast<long long>(limit.rlim_cur);
}

long long ChildDescriptorLimit()
{
    const long long limit = DescriptorLimit();
    if (!gRaised) return limit;
    if (limit < 0) return static_cast<long long>(std::max<rlim_t>(gOriginalSoft, FD_SETSIZE));
    return std::min(limit, static_cast<long long>(ChildSoft(static_cast<rlim_t>(limit))));
}

QString TooFewDescriptors(long long limit, long long needed)
{
    if (limit < 0 || limit >= needed) return {};
    return QStringLiteral("only %1 files may be open at once (the limit of open files), and at least %2 are needed")
        .arg(limit)
        .arg(needed);
}

int ThreadsForDescriptorLimit(DescriptorPool pool, long long limit, int ideal)
{
    const long long most = std::max(ideal, 0);
    if (limit < 0) return static_cast<int>(pool == DescriptorPool::Shared ? std::max(most, 1LL) : most);
    // A quarter of what is spare for the shared pool and the row checks
    // each, half for the drawing.
    const long long spare = std::max(SpareDescriptors(limit), 0LL);
    long long threads = 0;
    switch (pool) {
    case DescriptorPool::Shared:
        return static_cast<int>(std::clamp(spare / 4 / kSharedPerThread, 1LL, std::max(most, 1LL)));
    case DescriptorPool::RowChecks: threads = spare / 4 / kRowChecksPerThread; break;
    case DescriptorPool::Drawing: threads = spare / 2 / kDrawingPerThread; break;
    }
    return static_cast<int>(std::min(threads, most));
}

int ThreadsForPool(DescriptorPool pool, int ideal)
{
    return ThreadsForDescriptorLimit(pool, DescriptorLimit(), ideal);
}

void FitThreadPoolToDescriptorLimit()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = ThreadsForPool(DescriptorPool::Shared, pool->maxThreadCount());
    if (threads < pool->maxThreadCount()) pool->setMaxThreadCount(threads);
}

bool DescriptorsFree(int count)
{
    std::vector<int> opened;
    bool free = true;
    for (int i = 0; i < count; ++i) {
        const int fd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            // No standard error to copy: a new open stands for it.
            const int other = errno == EBADF ? ::open("/dev/null", O_RDONLY | O_CLOEXEC) : -1;
            if (other < 0) {
                free = false;
                break;
            }
            opened.push_back(other);
            continue;
        }
        opened.push_back(fd);
    }
    for (const int fd : opened) ::close(fd);
    return free;
}

} // namespace Platform
