#include "symbologies/code128/CouponDigits.h"

#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"

namespace CouponDigits {

QString WithCheckDigit(const QString& text, qsizetype length)
{
    QString digits = text;
    if (digits.size() == length + 1) digits.truncate(length);
    if (digits.size() != length || !StringParsing::IsDigits(digits)) return {};
    return digits + QString::number(ValueCalculations::GS1CheckDigit(digits));
}

std::int64_t DigitAt(const QString& text, qsizetype index)
{
    if (index < 0 || index >= text.size() || !text[index].isDigit()) return -1;
    return text[index].digitValue();
}

QString SetPattern(const QString& set)
{
    if (set == QLatin1String("A") || set == QLatin1String("B")) return QStringLiteral("SBSB");
    if (set == QLatin1String("C")) return QStringLiteral("BSBS");
    return {};
}

} // namespace CouponDigits
