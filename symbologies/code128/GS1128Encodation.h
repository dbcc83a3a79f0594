#pragma once
// Encodation of GS1 element strings as Code 128 symbol values: FNC1 in first position,
// FNC1 separators where asked for, code sets A, B and C chosen automatically.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace GS1128Encodation {

// Stands for FNC1 in a code sequence; outside every character class.
inline constexpr std::int64_t FNC1Marker = 256;

struct Element {
    QString applicationIdentifier;
    QString dataField;
};

// Whether the data field of an element with this AI must be ended by a separator when
// another element follows.
using SeparatorRule = std::function<bool(const QString& applicationIdentifier)>;

// Appends the marker, then for each element the codes (0..127) of its AI and data field
// and, unless it is the last, a marker when the rule asks for one.
void AppendCodeSequence(std::vector<std::int64_t>& codes, const std::vector<Element>& elements,
                        const SeparatorRule& needsSeparator);

// Length of the run of entries within low..high beginning at start.
std::int64_t ParseContinuousChars(const std::vector<std::int64_t>& codes, std::int64_t start, std::int64_t low,
                                  std::int64_t high);

// Index of the first entry within low..high at or after start, or -1.
std::int64_t ParseNextPos(const std::vector<std::int64_t>& codes, std::int64_t start, std::int64_t low,
                          std::int64_t high);

// Appends the start value and the data values of a code sequence.
void AppendSymbolValues(std::vector<std::int64_t>& values, const std::vector<std::int64_t>& codes);

} // namespace GS1128Encodation
