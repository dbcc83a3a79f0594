/*
 * Maps characters to Code 128 symbol values and symbol values to one string of alternating bar and
 * space widths. A caller starts with StartSet on an empty vector and appends the data values;
 * ElementWidths then adds the check and stop patterns itself. The start code must stand at index
 * 0, because Checksum takes its weights from the positions.
 */
#include "symbologies/code128/Code128Symbols.h"

#include <array>

namespace Code128Symbols {

namespace {

// The index is the symbol value, so the order of the entries is the encoding itself.
constexpr std::array<const char*, 106> Patterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};

} // namespace

QString ElementPattern(std::int64_t value)
{
    if (value < 0 || value >= static_cast<std::int64_t>(Patterns.size())) {
        return {};
    }
    return QString::fromLatin1(Patterns[static_cast<std::size_t>(value)]);
}

std::int64_t SymbolCharValue(std::int64_t codeSet, std::int64_t code)
{
    switch (codeSet) {
    case SetC: return (code >= 0 && code <= 99) ? code : -1;
    case SetB: return (code >= 32 && code <= 127) ? code - 32 : -1;
    // Set A puts the control codes after the printable ones: 65 gives 33, while 13 gives 77.
    case SetA:
        if (code >= 32 && code <= 95) return code - 32;
        if (code >= 0 && code <= 31) return code + 64;
        return -1;
    default: return -1;
    }
}

std::int64_t Checksum(const SymbolValues& values)
{
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The start code and the first data value both weigh 1: for 104, 33, 34 the sum is 104 +
        // 33 + 2 * 34 = 205, and the check value 102.
        const std::int64_t weight = i == 0 ? 1 : static_cast<std::int64_t>(i);
        sum += values[i] * weight;
    }
    return sum % 103;
}

QString ElementWidths(const SymbolValues& values)
{
    QString widths;
    // Six widths for each value, then six for the check value and seven for the stop pattern.
    widths.reserve(static_cast<qsizetype>(values.size() * 6 + 13));
    for (const std::int64_t v : values) {
        widths += ElementPattern(v);
    }
    widths += ElementPattern(Checksum(values));
    widths += StopPattern;
    return widths;
}

std::int64_t StartSet(bool inC, const Lookahead& ahead, std::vector<std::int64_t>& values)
{
    if (inC) {
        values.push_back(StartC);
        return SetC;
    }
    // An empty sequence is fine here: Lookahead keeps one entry past the end, which answers no,
    // and set B is chosen.
    if (ahead.AOnlyComesFirst(0)) {
        values.push_back(StartA);
        return SetA;
    }
    values.push_back(StartB);
    return SetB;
}

} // namespace Code128Symbols
