/*
 * Builds the element widths of DataBar Omnidirectional symbols, in one row or two, and the
 * separators between two rows. CharacterWidths turns the value into four characters, Checksum over
 * their widths selects both finders, and the file's inner ElementWidths arranges everything for
 * LinearElementWidths and TwoRowElementWidths. The two separator functions expect a list laid out
 * as TwoRowElementWidths returns it, 25 elements per row. Bad input gives an empty list, or false
 * from StackedOmniSeparatorWidths.
 */
#include "symbologies/databar/OmniEncoding.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <numeric>

namespace DataBar::OmniEncoding {

namespace {

// How one of the four data characters is built. Characters 0 and 2 stand at the outer ends of the
// symbol with 16 modules, 1 and 3 on the inside with 15.
struct Position {
    std::int64_t modules;
    // This and the next field are handed to getRSSwidths as its last argument, for the odd and the
    // even widths.
    std::int64_t noNarrowOdd;
    std::int64_t noNarrowEven;
    bool outside;
};

constexpr std::array<Position, 4> kPositions{{
    {16, 1, 0, true},
    {15, 0, 1, false},
    {16, 1, 0, true},
    {15, 0, 1, false},
}};

// Each row sums to 15 modules; the right finder uses the same rows read backwards.
constexpr std::int64_t kFinders[9][5] = {
    {3, 8, 2, 1, 1}, {3, 5, 5, 1, 1}, {3, 3, 7, 1, 1}, {3, 1, 9, 1, 1}, {2, 7, 4, 1, 1},
    {2, 5, 6, 1, 1}, {2, 3, 8, 1, 1}, {1, 5, 7, 1, 1}, {1, 3, 9, 1, 1},
};

std::int64_t Sum(Widths::const_iterator first, Widths::const_iterator last)
{
    return std::accumulate(first, last, std::int64_t{0});
}

// Widths 0-31 of the characters and both finders, or false when inconsistent.
bool Characters(const QString& value, bool linkageFlag, Widths& characters, Widths& left, Widths& right)
{
    characters = CharacterWidths(value, linkageFlag);
    if (characters.empty()) {
        return false;
    }
    const std::int64_t c = Checksum(characters);
    // The check value 0 to 80 is read as two base-9 digits: 75 gives left finder 8 and right
    // finder 3.
    left = FinderPattern(c / 9);
    right = FinderPattern(c % 9);
    return left.size() == 5 && right.size() == 5;
}

void AppendForward(Widths& out, const Widths& characters, int character)
{
    out.insert(out.end(), characters.begin() + 8 * character, characters.begin() + 8 * character + 8);
}

void AppendReversed(Widths& out, const Widths& characters, int character)
{
    for (int i = 8 * character + 7; i >= 8 * character; --i) {
        out.push_back(characters[static_cast<std::size_t>(i)]);
    }
}

// Run lengths of a row of module colours (true = dark), the first run light.
Widths Runs(const std::vector<bool>& modules)
{
    Widths runs;
    // Starting in light gives a leading run of 0 when the first module is dark.
    bool colour = false;
    std::int64_t length = 0;
    for (bool m : modules) {
        if (m == colour) {
            ++length;
        } else {
            runs.push_back(length);
            colour = m;
            length = 1;
        }
    }
    runs.push_back(length);
    return runs;
}

} // namespace

std::int64_t Checksum(const Widths& widths)
{
    std::int64_t c = WeightedSum(widths, 79);
    // Skips 8 and 72, the finder pairs (0, 8) and (8, 0). The second test works on the value
    // already raised, so the order counts: 70 becomes 71 and stays, 71 becomes 72 and then 73. The
    // remainders 0 to 78 thus spread over 0 to 80.
    if (c > 7) ++c;
    if (c > 71) ++c;
    return c;
}

Widths FinderPattern(std::int64_t finderValue)
{
    if (finderValue < 0 || finderValue > 8) {
        return {};
    }
    return Widths(std::begin(kFinders[finderValue]), std::end(kFinders[finderValue]));
}

Widths CharacterWidths(const QString& value, bool linkageFlag)
{
    if (value.size() != 14) {
        return {};
    }
    bool ok = false;
    // Linkage is a digit in front of the 13 digits, so it adds 10000000000000. The largest value,
    // 19999999999999, is below 4537077 squared, which keeps both pairs under 4537077.
    std::int64_t v = (QLatin1String(linkageFlag ? "1" : "0") + value.left(13)).toLongLong(&ok);
    if (!ok || v < 0) {
        return {};
    }
    const std::int64_t leftPair = v / 4537077;
    const std::int64_t rightPair = v % 4537077;
    // A pair is outside * 1597 + inside, and 4537077 is 2841 * 1597. A v of 5000000 gives pairs 1
    // and 462923, and so the characters 0, 1, 289 and 1390.
    const std::array<std::int64_t, 4> data{leftPair / 1597, leftPair % 1597, rightPair / 1597, rightPair % 1597};

    Widths characters;
    characters.reserve(32);
    for (std::size_t i = 0; i < 4; ++i) {
        const Position& pos = kPositions[i];
        const std::int64_t d = data[i];
        const std::int64_t g = G_SUM(pos.modules, 4, d);
        std::int64_t oddValue = 0;
        std::int64_t evenValue = 0;
        // Quotient and remainder swap roles between outside and inside characters. If d - g were
        // 11 and t were 4, an outside character would take odd 2 and even 3, an inside one odd 3
        // and even 2. A zero t means the value is in no group.
        if (pos.outside) {
            const std::int64_t t = T_EVEN(pos.modules, 4, d);
            if (t == 0) return {};
            oddValue = (d - g) / t;
            evenValue = (d - g) % t;
        } else {
            const std::int64_t t = T_ODD(pos.modules, 4, d);
            if (t == 0) return {};
            oddValue = (d - g) % t;
            evenValue = (d - g) / t;
        }
        const Widths odd = getRSSwidths(oddValue, SubsetModules(pos.modules, 4, d, false), 4,
                                        WidestElements(pos.modules, 4, d, false), pos.noNarrowOdd);
        const Widths even = getRSSwidths(evenValue, SubsetModules(pos.modules, 4, d, true), 4,
                                         WidestElements(pos.modules, 4, d, true), pos.noNarrowEven);
        if (odd.size() != 4 || even.size() != 4) {
            return {};
        }
        for (std::size_t j = 0; j < 4; ++j) {
            characters.push_back(odd[j]);
            characters.push_back(even[j]);
        }
    }
    return characters;
}

namespace {

// The elements of the value: guard, left half, the row break (the ends of the
// two rows) when there is one, right half, guard; empty when it cannot be
// encoded.
Widths ElementWidths(const QString& value, bool linkageFlag, std::initializer_list<std::int64_t> rowBreak)
{
    Widths characters, left, right;
    if (!Characters(value, linkageFlag, characters, left, right)) {
        return {};
    }
    // The right half mirrors the left: character 3 stands inside, the finder is reversed and
    // character 2 ends the symbol. The row break supplies the closing guard of the upper row and
    // the opening guard of the lower one.
    Widths out{1, 1};
    AppendForward(out, characters, 0);
    out.insert(out.end(), left.begin(), left.end());
    AppendReversed(out, characters, 1);
    out.insert(out.end(), rowBreak);
    AppendForward(out, characters, 3);
    out.insert(out.end(), right.rbegin(), right.rend());
    AppendReversed(out, characters, 2);
    out.insert(out.end(), {1, 1});
    return out;
}

} // namespace

Widths LinearElementWidths(const QString& value, bool linkageFlag)
{
    Widths out = ElementWidths(value, linkageFlag, {});
    // Elements: 2 + 21 + 21 + 2 = 46. Modules: 2 + 46 + 46 + 2 = 96, each half being 16 + 15 + 15.
    if (out.size() != 46 || Sum(out.begin(), out.end()) != 96) {
        return {};
    }
    return out;
}

Widths TwoRowElementWidths(const QString& value, bool linkageFlag)
{
    Widths out = ElementWidths(value, linkageFlag, {1, 1, 1, 1});
    // Each row has 2 + 21 + 2 = 25 elements and 2 + 46 + 2 = 50 modules.
    if (out.size() != 50 || Sum(out.begin(), out.begin() + 25) != 50 || Sum(out.begin() + 25, out.end()) != 50) {
        return {};
    }
    return out;
}

Widths StackedSeparatorWidths(const Widths& elements)
{
    if (elements.size() != 50) {
        return {};
    }
    std::vector<bool> upper, lower;
    for (std::size_t i = 0; i < 50; ++i) {
        std::vector<bool>& row = i < 25 ? upper : lower;
        for (std::int64_t m = 0; m < elements[i]; ++m) {
            // Colour follows the index over both rows: element 0 is light, while the lower row
            // opens with element 25 and so in dark.
            row.push_back(i % 2 == 1);
        }
    }
    if (upper.size() != 50 || lower.size() != 50) {
        return {};
    }
    std::vector<bool> separator(50, false);
    for (std::size_t m = 4; m < 46; ++m) {
        // Where the rows agree the separator takes the opposite colour; where they differ it flips
        // its own previous module, so the loop must run left to right. The four modules at each
        // end stay light.
        separator[m] = upper[m] == lower[m] ? !upper[m] : !separator[m - 1];
    }
    return Runs(separator);
}

namespace {

// Complement of a row's modules, alternating (dark first) over the given light
// elements; returns the module list.
std::vector<bool> OuterSeparator(const Widths& elements, std::size_t first, std::size_t last,
                                 std::initializer_list<std::size_t> alternating, bool lowerException)
{
    std::vector<bool> modules;
    for (std::size_t i = first; i <= last; ++i) {
        const bool alternate = std::find(alternating.begin(), alternating.end(), i) != alternating.end();
        for (std::int64_t m = 0; m < elements[i]; ++m) {
            // Even-numbered elements are light, so their complement is dark.
            modules.push_back(alternate ? (m % 2 == 0) : (i % 2 == 0));
        }
        // Elements 35 to 39 are the lower row's finder. For the widths 1, 1, 9, 1, 3 the last four
        // modules belong to elements 38 and 39, and the dark module over element 38 moves one
        // place right, onto the start of element 39. The test waits for element 39 because both
        // modules must exist first.
        if (lowerException && i == 39 && elements[35] == 1 && elements[36] == 1 && elements[37] == 9 &&
            elements[38] == 1 && elements[39] == 3 && modules.size() >= 4) {
            const std::size_t lastIndex = modules.size() - 1;
            modules[lastIndex - 3] = false;
            modules[lastIndex - 2] = true;
        }
    }
    return modules;
}

void ClearEnds(std::vector<bool>& modules)
{
    for (std::size_t m = 0; m < 4; ++m) {
        // Needs exactly 50 modules, which both callers check first.
        modules[m] = false;
        modules[49 - m] = false;
    }
}

} // namespace

bool StackedOmniSeparatorWidths(const Widths& elements, Widths& upper, Widths& middle, Widths& lower)
{
    if (elements.size() != 50) {
        return false;
    }
    // Elements 10, 12 and 14 are the light ones of the upper finder. 14 is always one module wide,
    // so it needs no alternation.
    std::vector<bool> modules = OuterSeparator(elements, 0, 24, {10, 12}, false);
    if (modules.size() != 50) {
        return false;
    }
    ClearEnds(modules);
    upper = Runs(modules);

    middle.clear();
    // Five light modules, 41 single ones that start and end dark, then four light: 50 in all.
    middle.push_back(5);
    middle.insert(middle.end(), 41, 1);
    middle.push_back(4);

    // In the lower row the finder is reversed, so its one-module light element is 36 and 38 alone
    // can be wider. By now upper and middle are written, even if false is returned below.
    modules = OuterSeparator(elements, 25, 49, {38}, true);
    if (modules.size() != 50) {
        return false;
    }
    ClearEnds(modules);
    lower = Runs(modules);

    return Sum(upper.begin(), upper.end()) == 50 && Sum(middle.begin(), middle.end()) == 50 &&
           Sum(lower.begin(), lower.end()) == 50;
}

} // namespace DataBar::OmniEncoding
