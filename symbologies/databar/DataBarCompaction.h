#pragma once
// General-purpose data compaction of DataBar Expanded data. Bits are text, one
// "0" or "1" per bit, most significant bit first. QChar(0) in the data marks FNC1.

#include <QString>

#include <cstdint>

namespace DataBar {

// Most bits a DataBar Expanded symbol carries: 21 data characters of 12 bits.
inline constexpr std::int64_t kMaxSymbolBits = 21 * 12;

// The general-purpose field of data followed by the pad bits that complete the
// symbol's data; bitsBefore bits precede it, segmentsPerRow is 0 for the
// single-row symbol. A field that does not fit in kMaxSymbolBits is cut as
// soon as it overflows, then padded: such a symbol cannot be made.
QString EncodeCompactionField(const QString& data, std::int64_t bitsBefore, std::int64_t segmentsPerRow);

// The modes a part of the general-purpose field may begin in.
enum StartModes { kStartsNumeric = 1, kStartsAlphanumeric = 2, kStartsIso646 = 4 };

// The fewest half bits text (QChar(0) for FNC1) can take as one part of a
// longer general-purpose field, over every path of modes and latches the
// compaction could take through it from the modes given: a lower bound on
// the bits the compaction gives it there. A digit or FNC1 at either end of
// the part may pair in the numeric mode with the character beside it (half
// a pair each); characters the compaction leaves out take none.
std::int64_t LeastHalfBits(const QString& text, int startModes);

// Pad bits needed after bitsUsed bits: 0 to 36; with segmentsPerRow above 0
// one character more where the last row would hold a single one.
std::int64_t Padding(std::int64_t bitsUsed, std::int64_t segmentsPerRow);

// Groups of groupLength digits, each written in bitWidth bits.
QString DigitsToBin(const QString& digits, std::int64_t groupLength, std::int64_t bitWidth);

// True when every character of text occurs in set, letters compared ignoring case.
bool CharsInSet(const QString& set, const QString& text);

} // namespace DataBar
