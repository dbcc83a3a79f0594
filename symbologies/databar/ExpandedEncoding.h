#pragma once
// Encodation of the variable-length DataBar symbols (Expanded and Expanded
// Stacked) as plain functions: encodation method and bit string, 12-bit data
// characters, (17,4) symbol characters with the mod-211 check character, finder
// patterns, the one-row and the stacked element widths, and the separator rows
// between stacked rows. std::nullopt stands for "no array".

#include "gs1/GS1ElementString.h"
#include "symbologies/databar/DataBarCharacters.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace DataBar::ExpandedEncoding {

using Elements = std::vector<std::shared_ptr<GS1ElementString>>;
using Values = std::vector<std::int64_t>;

// The five widths of finder pattern "A1" to "F2"; none for any other name.
std::optional<Widths> FinderPattern(const QString& name);

// The finder names, left to right, of a symbol of count symbol characters (the
// check character counted), 4 to 22; none for any other count.
std::optional<QStringList> FinderPatternSequence(std::int64_t count);

// Mod-211 checksum of the data characters' widths (8 each, odd and even
// widths alternating, odd first); 0 for a malformed array.
std::int64_t Checksum(const Widths& widths);

struct Encodation {
    QString method; // the encodation method field, e.g. "1", "00", "0100"
    QString bits;   // the whole bit string, linkage bit first
};

// The encodation method and bit string of the element strings; none when the
// first element is (01) with 13 characters that are not all digits. The
// general-purpose field is padded for segmentsPerRow (0 for a single row).
// A missing element raises NilObjectException.
std::optional<Encodation> Encode(const Elements& elements, bool linkageFlag, std::int64_t segmentsPerRow);

// The bit string cut into 12-bit values; none unless it holds 3 to 21 whole values.
std::optional<Values> DataCharacterValues(const QString& bits);

// The 8 widths of the (17,4) symbol character of value (0 to 4191): odd and
// even widths alternating, odd first; none outside the table.
std::optional<Widths> SymbolCharacter(std::int64_t value);

// The check character followed by the data characters, 8 widths each; none
// unless there are 3 to 21 values.
std::optional<Widths> SymbolCharacterWidths(const Values& values);

// One row from guard to guard of the symbol characters (check character first).
std::optional<Widths> OneRowWidths(const Widths& characters);

// Entries of a full stacked row of segmentsPerRow segments, guards included.
std::int64_t FullRowEntries(std::int64_t segmentsPerRow);

// The rows of segmentsPerRow symbol characters, top row first, one after the
// other; every other row read right to left when segmentsPerRow is a multiple
// of 4, a short last row with an odd number of finders kept left to right
// behind the widened left guard (2, 1).
std::optional<Widths> StackedWidths(const Widths& characters, std::int64_t segmentsPerRow);

// The upper, middle and lower separator rows between two stacked rows, as run
// lengths starting with a light run; false (outputs unchanged) when either row
// has fewer than 8 elements or the lower row has more elements than the upper,
// and false when the lower row is wider in modules than the upper one.
bool SeparatorWidths(const Widths& upper, bool upperReversed, bool upperBeginsWithBar, const Widths& lower,
                     bool lowerReversed, bool lowerBeginsWithBar, Widths& upperSeparator, Widths& middleSeparator,
                     Widths& lowerSeparator);

// Whole element-width arrays: one row, or stacked rows when segmentsPerRow > 0.
std::optional<Widths> ElementWidths(const Elements& elements, bool linkageFlag, std::int64_t segmentsPerRow);

} // namespace DataBar::ExpandedEncoding
