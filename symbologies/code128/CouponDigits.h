#pragma once
// Digit values of the coupons' UPC-A and EAN-13 values.

#include <QString>
#include <cstdint>

namespace CouponDigits {

// The digit at a position as a number, or -1.
std::int64_t DigitAt(const QString& text, qsizetype index);

} // namespace CouponDigits
