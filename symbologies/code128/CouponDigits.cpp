/*
 * Reads one digit of a coupon's text, with -1 wherever no digit stands.
 */
#include "symbologies/code128/CouponDigits.h"

namespace CouponDigits {

std::int64_t DigitAt(const QString& text, qsizetype index)
{
    if (index < 0 || index >= text.size() || !text[index].isDigit()) return -1;
    return text[index].digitValue();
}

} // namespace CouponDigits
