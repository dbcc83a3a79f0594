/*
 * Turns a character value into element widths by counting the admissible sequences that come
 * before it, and finds the group of values that a character belongs to. getRSSwidths does the
 * counting with combins and builds the widths from left to right. The five look-ups share Find,
 * which searches the table picked by (n, k), so for one value they all answer from the same row.
 * The functions keep no state, and the tables are constant.
 */
#include "symbologies/databar/DataBarCharacters.h"

#include <span>

namespace DataBar {

// Uses the smaller of r and n - r as the number of steps, as both give the same coefficient. C(5,
// 3) takes two steps: 5 / 1 = 5, then 5 * 4 / 2 = 10.
std::int64_t combins(std::int64_t n, std::int64_t r)
{
    const std::int64_t m = (n - r > r) ? r : n - r;
    if (m < 0 || m == 0) {
        return 1;
    }
    if (m == 1) {
        return n;
    }
    std::int64_t result = 1;
    for (std::int64_t i = 1; i <= m; ++i) {
        // Multiplying before dividing keeps the division exact: after step i the result is itself
        // a binomial coefficient. Dividing first would lose remainders.
        result = result * n / i;
        --n;
    }
    return result;
}

// For each element, tries widths from 1 upwards and subtracts the number of sequences that begin
// so, until value falls inside such a block. Value 3 with 5 modules, 3 elements, maxWidth 3 and
// noNarrow 1: width 1 covers three sequences, leaving 0, so the first width is 2, and the result
// is 2, 1, 2. The value must be at least 0 and below the number of admissible sequences.
Widths getRSSwidths(std::int64_t value, std::int64_t modules, std::int64_t elements, std::int64_t maxWidth,
                    std::int64_t noNarrow)
{
    if (elements < 2) {
        return Widths{modules};
    }
    Widths widths;
    widths.reserve(static_cast<std::size_t>(elements));
    // Bit i is set while element i has width 1. A mask of 0 means that no element so far, the
    // current one included, is narrow.
    std::uint64_t narrowMask = 0;
    for (std::int64_t bar = 0; bar < elements - 1; ++bar) {
        std::int64_t width = 1;
        narrowMask |= std::uint64_t{1} << bar;
        for (;;) {
            // Counts the ways to share the remaining modules among the elements after this one,
            // each at least 1 wide, with no regard yet to the two limits.
            std::int64_t subVal = combins(modules - width - 1, elements - bar - 2);
            // With no narrow element so far, the sequences whose remaining widths are all 2 or
            // more have to go. They exist only if there are two modules for each remaining
            // element.
            if (noNarrow == 0 && narrowMask == 0 && modules - width - (elements - bar - 1) >= elements - bar - 1) {
                subVal -= combins(modules - width - (elements - bar), elements - bar - 2);
            }
            if (elements - bar - 1 > 1) {
                // Counts the sequences in which one given later element is wider than maxWidth.
                // Any of the remaining elements may be that one, hence the multiplication below.
                std::int64_t lessVal = 0;
                for (std::int64_t mxw = modules - width - (elements - bar - 2); mxw > maxWidth; --mxw) {
                    lessVal += combins(modules - width - mxw - 1, elements - bar - 3);
                }
                subVal -= lessVal * (elements - 1 - bar);
            } else if (modules - width > maxWidth) {
                // With one element left there is a single way to finish, and it does not count if
                // that element would be too wide.
                --subVal;
            }
            if (value - subVal < 0) {
                break;
            }
            value -= subVal;
            narrowMask &= ~(std::uint64_t{1} << bar);
            ++width;
        }
        widths.push_back(width);
        modules -= width;
    }
    // The last element has no choice left: it takes the modules that remain.
    widths.push_back(modules);
    return widths;
}

namespace {

// One row of a table. The size of its range, last - gSum + 1, equals tOdd * tEven, as in 960 - 161
// + 1 = 800 = 80 * 10, and oddModules + evenModules equals the n that selects the table. A changed
// row has to keep both.
struct Group {
    std::int64_t last; // inclusive upper bound of the value range
    std::int64_t gSum; // first value of the range
    std::int64_t tOdd;
    std::int64_t tEven;
    std::int64_t oddModules;
    std::int64_t evenModules;
    std::int64_t widestOdd;
    std::int64_t widestEven;
};

constexpr Group kOutside[] = {
    {160, 0, 161, 1, 12, 4, 8, 1},     {960, 161, 80, 10, 10, 6, 6, 3},   {2014, 961, 31, 34, 8, 8, 4, 5},
    {2714, 2015, 10, 70, 6, 10, 3, 6}, {2840, 2715, 1, 126, 4, 12, 1, 8},
};

constexpr Group kInside[] = {
    {335, 0, 4, 84, 5, 10, 2, 7},
    {1035, 336, 20, 35, 7, 8, 4, 5},
    {1515, 1036, 48, 10, 9, 6, 6, 3},
    {1596, 1516, 81, 1, 11, 4, 8, 1},
};

constexpr Group kLimited[] = {
    {183063, 0, 6538, 28, 17, 9, 6, 3},          {820063, 183064, 875, 728, 13, 13, 5, 4},
    {1000775, 820064, 28, 6454, 9, 17, 3, 6},    {1491020, 1000776, 2415, 203, 15, 11, 5, 4},
    {1979844, 1491021, 203, 2408, 11, 15, 4, 5}, {1996938, 1979845, 17094, 1, 19, 7, 8, 1},
    {2013570, 1996939, 1, 16632, 7, 19, 1, 8},
};

constexpr Group kExpanded[] = {
    {347, 0, 87, 4, 12, 5, 7, 2},       {1387, 348, 52, 20, 10, 7, 5, 4},  {2947, 1388, 30, 52, 8, 9, 4, 5},
    {3987, 2948, 10, 104, 6, 11, 3, 6}, {4191, 3988, 1, 204, 4, 13, 1, 8},
};

std::span<const Group> Table(std::int64_t n, std::int64_t k)
{
    if (k == 4 && n == 16) return kOutside;
    if (k == 4 && n == 15) return kInside;
    if (k == 7 && n == 26) return kLimited;
    if (k == 4 && n == 17) return kExpanded;
    return {};
}

// Rows must stand in ascending order without gaps, because each range is taken to start right
// after the last value of the row before. For (16, 4) the value 1000 lands in the third row, 961
// to 2014. An unknown key gives an empty table and so a null result.
const Group* Find(std::int64_t n, std::int64_t k, std::int64_t value)
{
    if (value < 0) {
        return nullptr;
    }
    std::int64_t first = 0;
    for (const Group& g : Table(n, k)) {
        if (value >= first && value <= g.last) {
            return &g;
        }
        first = g.last + 1;
    }
    return nullptr;
}

} // namespace

// The first group of each table starts at 0 too, so a 0 from here does not show that the look-up
// failed. The other four look-ups give 0 only on failure, as no row holds a 0 in their fields.
std::int64_t G_SUM(std::int64_t n, std::int64_t k, std::int64_t value)
{
    const Group* g = Find(n, k, value);
    return g ? g->gSum : 0;
}

std::int64_t T_ODD(std::int64_t n, std::int64_t k, std::int64_t value)
{
    const Group* g = Find(n, k, value);
    return g ? g->tOdd : 0;
}

std::int64_t T_EVEN(std::int64_t n, std::int64_t k, std::int64_t value)
{
    const Group* g = Find(n, k, value);
    return g ? g->tEven : 0;
}

std::int64_t SubsetModules(std::int64_t n, std::int64_t k, std::int64_t value, bool even)
{
    const Group* g = Find(n, k, value);
    return g ? (even ? g->evenModules : g->oddModules) : 0;
}

std::int64_t WidestElements(std::int64_t n, std::int64_t k, std::int64_t value, bool even)
{
    const Group* g = Find(n, k, value);
    return g ? (even ? g->widestEven : g->widestOdd) : 0;
}

// Reducing the weight at each step keeps it below the modulus, however many widths there are.
// Widths 2, 1, 3 modulo 7 have weights 1, 3, 2, so the sum is 2 + 3 + 6 = 11 and the result 4. The
// modulus must not be 0.
std::int64_t WeightedSum(const Widths& widths, std::int64_t modulus)
{
    std::int64_t sum = 0;
    std::int64_t weight = 1;
    for (std::int64_t w : widths) {
        sum += w * weight;
        weight = weight * 3 % modulus;
    }
    return sum % modulus;
}

} // namespace DataBar
