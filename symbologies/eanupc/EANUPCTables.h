#pragma once
// Symbol character tables of the EAN/UPC family: the number set (A, B or C) of
// every character of a symbol or add-on, and which of a character's four
// elements are bars. The element widths and their width correction are
// ZephralEAN13::ElementWidths and ZephralEAN13::ToleranceAdjustment.
// Set letters are compared ignoring letter case.

#include <QString>
#include <cstdint>

namespace EANUPC {

// The 12 sets of an EAN-13 symbol's characters for its leading digit; empty
// for a digit outside 0..9.
QString NumberSets(std::int64_t leadingDigit);

// The 2 sets of a 2-digit add-on, chosen by its value modulo 4; empty for a
// value outside 0..99.
QString NumberSetsAddOn2(const QString& addOn);

// The 5 sets of a 5-digit add-on, chosen by its checksum.
QString NumberSetsAddOn5(const QString& addOn);

// The six sets of a UPC-E symbol's data digits for its check digit; empty for
// a digit outside 0..9.
QString UPCENumberSets(std::int64_t checkDigit);

// "SBSB" for sets A and B, "BSBS" for set C (bar B, space S), else empty.
QString SetPattern(const QString& set);

// Whether a set letter is the given one, ignoring case.
bool IsSet(const QString& set, char letter);

} // namespace EANUPC
