#pragma once
// Numbers of PostScript text written straight into a buffer: fixed notation
// with a full stop and exactly `decimals` fractional digits (none below 1),
// rounded to nearest from the exact binary value (an exact tie to even), a
// minus sign only for a value that stays negative when rounded, "0" for a
// value that is not finite. Most numbers come out of one multiplication and
// an integer's digits; those whose product lands on a half of the last
// decimal, and very large ones, go through std::to_chars.

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace PostScriptNumbers {

// Room enough for any number's text.
inline constexpr std::size_t MaxLength = 512;
// Writes the number's text at `at`, which has MaxLength bytes of room, and
// returns its end.
char* Write(char* at, double value, std::int64_t decimals);
// Appends the number's text to out.
void Append(QByteArray& out, double value, std::int64_t decimals);
// The number's text alone.
QByteArray Text(double value, std::int64_t decimals);

} // namespace PostScriptNumbers
