/*
 * Adds up the digits of a widths string, skipping any character that is no digit.
 */
#include "symbologies/common/WidthsString.h"

namespace WidthsString {

std::int64_t ModuleCount(const QString& widths)
{
    std::int64_t sum = 0;
    for (const QChar c : widths) {
        if (c.isDigit()) {
            sum += c.digitValue();
        }
    }
    return sum;
}

} // namespace WidthsString
