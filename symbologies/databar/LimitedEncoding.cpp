/*
 * Computes the 46 element widths of a DataBar Limited symbol from a 14-character value.
 * ElementWidths splits the number in two, turns each half into 14 widths, runs Checksum over these
 * 28 and places the pattern FinderPattern returns for the result between the halves. Failures
 * travel as empty lists, which the callers detect by size. The one shared piece of data is a table
 * built on first use and constant from then on.
 */
#include "symbologies/databar/LimitedEncoding.h"

#include <array>
#include <numeric>

namespace DataBar::LimitedEncoding {

namespace {

// Check character of each check value as 21 x odd group + even group, the groups
// numbering the ways to spread 8 modules over 6 elements of 1 to 3 modules.
const std::array<std::int64_t, 89>& Sequences()
{
    static const std::array<std::int64_t, 89> table = [] {
        std::array<std::int64_t, 89> t{};
        for (std::int64_t i = 0; i <= 43; ++i) {
            // Check values 0 to 43 map to themselves; the 45 entries below fill places 44 to 88.
            t[static_cast<std::size_t>(i)] = i;
        }
        constexpr std::int64_t rest[] = {45,  52,  57,  63,  64,  65,  66,  73,  74,  75,  76,  77,  78,  79,  82,
                                         126, 127, 128, 129, 130, 132, 141, 142, 143, 144, 145, 146, 210, 211, 212,
                                         213, 214, 215, 216, 217, 220, 316, 317, 318, 319, 320, 322, 323, 326, 337};
        std::size_t i = 44;
        for (std::int64_t entry : rest) {
            t[i++] = entry;
        }
        return t;
    }();
    return table;
}

constexpr std::int64_t kLinkage = 2015133531096;
constexpr std::int64_t kSplit = 2013571;

} // namespace

std::int64_t Checksum(const Widths& widths)
{
    return WeightedSum(widths, 89);
}

Widths FinderPattern(std::int64_t checkValue)
{
    const auto& sequences = Sequences();
    if (checkValue < 0 || checkValue >= static_cast<std::int64_t>(sequences.size())) {
        return {};
    }
    const std::int64_t entry = sequences[static_cast<std::size_t>(checkValue)];
    // The entry splits into two group numbers: 337, the last one, is 21 * 16 + 1, so odd group 16
    // and even group 1.
    const Widths odd = getRSSwidths(entry / 21, 8, 6, 3, 1);
    const Widths even = getRSSwidths(entry % 21, 8, 6, 3, 1);
    if (odd.size() != 6 || even.size() != 6) {
        return {};
    }
    Widths pattern;
    pattern.reserve(14);
    for (std::size_t i = 0; i < 6; ++i) {
        pattern.push_back(odd[i]);
        pattern.push_back(even[i]);
    }
    // Two fixed elements close the pattern, making 8 + 8 + 2 = 18 modules.
    pattern.push_back(1);
    pattern.push_back(1);
    return pattern;
}

Widths ElementWidths(const QString& value, bool linkageFlag)
{
    if (value.size() != 14) {
        return {};
    }
    bool ok = false;
    // The 14th character is left out of the number and its content is not examined.
    std::int64_t symbolValue = value.left(13).toLongLong(&ok);
    if (!ok || symbolValue < 0) {
        return {};
    }
    if (linkageFlag) {
        // Linkage is carried as an offset on the value itself, so it has to be added before the
        // split.
        symbolValue += kLinkage;
    }
    const std::int64_t leftValue = symbolValue / kSplit;
    // Quotient and remainder: a symbolValue of 5000000 gives 2 and 972858.
    const std::array<std::int64_t, 2> characters{leftValue, symbolValue - leftValue * kSplit};

    Widths data;
    data.reserve(28);
    for (std::int64_t c : characters) {
        const std::int64_t g = G_SUM(26, 7, c);
        const std::int64_t t = T_EVEN(26, 7, c);
        // A half outside the (26,7) table ends here, before the divisions by t.
        if (t == 0) {
            return {};
        }
        const Widths odd =
            getRSSwidths((c - g) / t, SubsetModules(26, 7, c, false), 7, WidestElements(26, 7, c, false), 1);
        const Widths even =
            getRSSwidths((c - g) % t, SubsetModules(26, 7, c, true), 7, WidestElements(26, 7, c, true), 0);
        if (odd.size() != 7 || even.size() != 7) {
            return {};
        }
        for (std::size_t i = 0; i < 7; ++i) {
            data.push_back(odd[i]);
            data.push_back(even[i]);
        }
    }
    const Widths check = FinderPattern(Checksum(data));
    if (check.size() != 14) {
        return {};
    }
    Widths out{1, 1};
    out.insert(out.end(), data.begin(), data.begin() + 14);
    out.insert(out.end(), check.begin(), check.end());
    out.insert(out.end(), data.begin() + 14, data.end());
    out.insert(out.end(), {1, 1});
    // Guards, halves and check character take 2 + 14 + 14 + 14 + 2 = 46 elements and 2 + 26 + 18 +
    // 26 + 2 = 74 modules.
    if (out.size() != 46 || std::accumulate(out.begin(), out.end(), std::int64_t{0}) != 74) {
        return {};
    }
    return out;
}

} // namespace DataBar::LimitedEncoding
