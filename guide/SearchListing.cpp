/*
 * Counts from the front and stops at the first failure, so later results never count; empty input
 * gives zero.
 */
#include "guide/SearchListing.h"

namespace SearchListing {

std::size_t ListedCount(const std::vector<Score>& results)
{
    std::size_t listed = 0;
    for (const Score& result : results) {
        if (result.Normalized < kNormalizedThreshold && listed >= kItemCount && result.Raw < kRawThreshold) {
            break;
        }
        ++listed;
    }
    return listed;
}

} // namespace SearchListing
