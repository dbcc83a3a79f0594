#pragma once
// Element sequences of the GTIN-carrying DataBar symbols (omnidirectional,
// truncated, stacked, stacked omnidirectional), as plain functions of the value.
// An empty result means the input cannot be encoded.

#include "symbologies/databar/DataBarCharacters.h"

#include <QString>

namespace DataBar::OmniEncoding {

// Mod-79 check value over character widths, raised past 8 and 72: 0 to 80.
std::int64_t Checksum(const Widths& widths);

// The five widths of finder pattern 0 to 8; empty for any other value.
Widths FinderPattern(std::int64_t finderValue);

// The 32 widths of the four data characters (odd and even subsets interleaved)
// of a 14-character value; empty when the value is not 14 digits long.
Widths CharacterWidths(const QString& value, bool linkageFlag);

// The single row: 46 elements, 96 modules, the first a space.
Widths LinearElementWidths(const QString& value, bool linkageFlag);

// The two rows in one array: elements 0-24 upper row, 25-49 lower row, parity
// counted over the whole array (odd index = bar).
Widths TwoRowElementWidths(const QString& value, bool linkageFlag);

// The stacked separator row as run lengths, the first light; empty when the
// element array is malformed.
Widths StackedSeparatorWidths(const Widths& elements);

// The three separator rows of the stacked omnidirectional symbol. Each output is
// emptied and refilled; true when all three were built.
bool StackedOmniSeparatorWidths(const Widths& elements, Widths& upper, Widths& middle, Widths& lower);

} // namespace DataBar::OmniEncoding
