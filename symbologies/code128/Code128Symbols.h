#pragma once
// Symbol characters shared by Code 128, GS1-128 and the coupons' GS1-128 part: the
// bar/space pattern of each symbol value, the value of a character in a code set, the
// modulo-103 check value and the widths string of a whole symbol.

#include <QString>
#include <cstdint>
#include <vector>

namespace Code128Symbols {

using SymbolValues = std::vector<std::int64_t>;

// Code set numbers; 0 is the automatic choice and has no character values.
enum CodeSets : std::int64_t { Automatic = 0, SetA = 1, SetB = 2, SetC = 3 };

// Function and start characters.
enum Specials : std::int64_t {
    Shift = 98,
    CodeC = 99,
    CodeB = 100,
    CodeA = 101,
    FNC1 = 102,
    StartA = 103,
    StartB = 104,
    StartC = 105
};

// Stop character with its termination bar.
inline const QString StopPattern = QStringLiteral("2331112");

// Six element widths of a symbol value 0..105; empty for any other value.
QString ElementPattern(std::int64_t value);

// The symbol value of a character code (set A/B) or digit pair (set C) in a code set,
// or -1 when the set cannot carry it.
std::int64_t SymbolCharValue(std::int64_t codeSet, std::int64_t code);

// Weighted modulo-103 check value of a start value followed by data values.
std::int64_t Checksum(const SymbolValues& values);

// Patterns of every value, of the check value and the stop pattern.
QString ElementWidths(const SymbolValues& values);

// For every position of a code sequence (and one past its end): the length of the
// digit run beginning there and the first A-only (control) and B-only (lower-range)
// positions at or after it (-1 for none). Built in one backward pass, so the
// automatic choice of code sets stays linear.
struct Lookahead {
    std::vector<std::int64_t> digits, nextA, nextB;

    explicit Lookahead(const std::vector<std::int64_t>& codes)
        : digits(codes.size() + 1, 0), nextA(codes.size() + 1, -1), nextB(codes.size() + 1, -1)
    {
        for (std::size_t i = codes.size(); i-- > 0;) {
            const std::int64_t code = codes[i];
            digits[i] = code >= '0' && code <= '9' ? digits[i + 1] + 1 : 0;
            nextA[i] = code >= 0 && code <= 31 ? static_cast<std::int64_t>(i) : nextA[i + 1];
            nextB[i] = code >= 96 && code <= 127 ? static_cast<std::int64_t>(i) : nextB[i + 1];
        }
    }

    // Whether an A-only code comes at or after from, with no B-only code before it.
    bool AOnlyComesFirst(std::int64_t from) const
    {
        const std::int64_t a = nextA[static_cast<std::size_t>(from)];
        if (a < 0) return false;
        const std::int64_t b = nextB[static_cast<std::size_t>(from)];
        return b < 0 || b > a;
    }
    // Whether a B-only code comes at or after from, with no A-only code before it.
    bool BOnlyComesFirst(std::int64_t from) const
    {
        const std::int64_t b = nextB[static_cast<std::size_t>(from)];
        if (b < 0) return false;
        const std::int64_t a = nextA[static_cast<std::size_t>(from)];
        return a < 0 || a > b;
    }
};

// The set an automatic encodation starts in, its start code appended to values:
// C when inC holds, else A when an A-only code comes first, else B.
std::int64_t StartSet(bool inC, const Lookahead& ahead, std::vector<std::int64_t>& values);

} // namespace Code128Symbols
