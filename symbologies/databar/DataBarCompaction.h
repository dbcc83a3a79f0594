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

// Pad bits needed after bitsUsed bits: 0 to 36; with segmentsPerRow above 0
// one character more where the last row would hold a single one.
std::int64_t Padding(std::int64_t bitsUsed, std::int64_t segmentsPerRow);

// Groups of groupLength digits, each written in bitWidth bits.
QString DigitsToBin(const QString& digits, std::int64_t groupLength, std::int64_t bitWidth);

// True when every character of text occurs in set, letters compared ignoring case.
bool CharsInSet(const QString& set, const QString& text);

} // namespace DataBar
