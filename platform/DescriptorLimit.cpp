#include "platform/DescriptorLimit.h"

#include <QThreadPool>

#include <algorithm>
#include <sys/resource.h>

namespace Platform {

namespace {

// What the application holds besides the pool's threads: the standard streams,
// the instance's lock, socket and watch, the toolkit's descriptors and the
// event loops of the main and the instance's threads.
constexpr long long kHeld = 13;
// The later launches' connections the instance holds at once at the least
// (its receiver's places for their messages) and a file being written.
constexpr long long kReserve = 8 + 1;

} // namespace

int ThreadsForDescriptorLimit(long long limit, int ideal)
{
    return static_cast<int>(std::clamp(limit - kHeld - kReserve, 1LL, static_cast<long long>(std::max(ideal, 1))));
}

void FitThreadPoolToDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = ThreadsForDescriptorLimit(static_cast<long long>(limit.rlim_cur), pool->maxThreadCount());
    if (threads < pool->maxThreadCount()) pool->setMaxThreadCount(threads);
}

} // namespace Platform
