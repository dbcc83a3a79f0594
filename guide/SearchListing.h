#pragma once
// Which results of a keyword search the guide lists, best first: every result
// scoring at least a tenth of the best, the first five whatever their score,
// and after five those with a raw score of at least 2; the walk ends at the
// first result that is none of these.

#include <cstddef>
#include <vector>

namespace SearchListing {

struct Score {
    double Normalized;
    double Raw;
};

constexpr double kNormalizedThreshold = 0.1;
constexpr std::size_t kItemCount = 5;
constexpr double kRawThreshold = 2;

// How many of the leading results are listed.
std::size_t ListedCount(const std::vector<Score>& results);

} // namespace SearchListing
