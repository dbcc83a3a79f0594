#pragma once
// Digit values and check digits of the coupons' UPC-A and EAN-13 values.

#include <QString>
#include <cstdint>

namespace CouponDigits {

// The first length digits of a text of length or length + 1 characters followed by
// their GS1 check digit; empty otherwise.
QString WithCheckDigit(const QString& text, qsizetype length);

// The digit at a position as a number, or -1.
std::int64_t DigitAt(const QString& text, qsizetype index);

// "SBSB" for sets A and B, "BSBS" for set C, else empty.
QString SetPattern(const QString& set);

} // namespace CouponDigits
