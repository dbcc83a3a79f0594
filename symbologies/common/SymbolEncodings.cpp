/*
 * Keeps one process-wide atomic tally; relaxed order is enough because no other data is published
 * through it.
 */
#include "symbologies/common/SymbolEncodings.h"

#include <atomic>

namespace SymbolEncodings {

namespace {
std::atomic<std::int64_t> gTotal{0};
} // namespace

void Count()
{
    gTotal.fetch_add(1, std::memory_order_relaxed);
}

std::int64_t Total()
{
    return gTotal.load(std::memory_order_relaxed);
}

} // namespace SymbolEncodings
