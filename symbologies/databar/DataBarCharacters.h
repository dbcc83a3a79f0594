#pragma once
// Shared arithmetic of the DataBar symbol characters: binomial counts, the
// value-to-widths routine and the character-group tables.

#include <cstdint>
#include <vector>

namespace DataBar {

using Widths = std::vector<std::int64_t>;

// Binomial coefficient C(n, r); 1 for r below 0 or above n.
std::int64_t combins(std::int64_t n, std::int64_t r);

// Widths of one subset: the value-th admissible sequence (ascending lexicographic
// order) of `elements` widths from 1 to maxWidth summing to modules; with noNarrow
// 0 at least one width must be 1.
Widths getRSSwidths(std::int64_t value, std::int64_t modules, std::int64_t elements, std::int64_t maxWidth,
                    std::int64_t noNarrow);

// Look-ups in the character-group table selected by (n, k): (16, 4) and (15, 4)
// outside and inside characters of the omnidirectional family, (26, 7) Limited,
// (17, 4) Expanded. Each gives 0 for another key or a value outside the table.
std::int64_t G_SUM(std::int64_t n, std::int64_t k, std::int64_t value);
std::int64_t T_ODD(std::int64_t n, std::int64_t k, std::int64_t value);
std::int64_t T_EVEN(std::int64_t n, std::int64_t k, std::int64_t value);
std::int64_t SubsetModules(std::int64_t n, std::int64_t k, std::int64_t value, bool even);
std::int64_t WidestElements(std::int64_t n, std::int64_t k, std::int64_t value, bool even);

// The widths weighted 1, 3, 9, ... (each weight modulo the modulus), summed
// modulo the modulus.
std::int64_t WeightedSum(const Widths& widths, std::int64_t modulus);

} // namespace DataBar
