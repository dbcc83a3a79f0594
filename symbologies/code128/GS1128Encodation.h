#pragma once
// Encodation of GS1 element strings as Code 128 symbol values: FNC1 in first position,
// FNC1 separators where asked for, code sets A, B and C chosen automatically.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class GS1ElementString;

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

using ElementStrings = std::vector<std::shared_ptr<GS1ElementString>>;

// Refuses, with InvalidArgumentException giving the limit, element strings
// of more characters of AIs and data than one GS1-128 symbol carries
// (LinearLimits::GS1128DataCharacters); missing elements count nothing.
void RequireCarried(const ElementStrings& elements);

// Refuses, in the same way, an element whose data field is longer than its
// AI's longest; an AI whose longest is not known is not limited here.
void RequireFieldLengths(const ElementStrings& elements);

} // namespace GS1128Encodation
