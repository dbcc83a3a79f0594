/*
 * Converts currency amounts between doubles, decimal text and a whole count of ten-thousandths.
 * The text conversions use integer arithmetic throughout, so they add no binary rounding;
 * FromDouble is where rounding takes place.
 */
#include "settings/Currency.h"

#include "platform/Errors.h"
#include "platform/MessageText.h"

#include <QRegularExpression>

#include <cmath>

namespace Defaults {

using Platform::InvalidArgumentException;
using Platform::TypeMismatchException;

Currency Currency::FromDouble(double amount)
{
    // Rounds to the nearest ten-thousandth, halves away from zero: 1.23456 becomes 12346, which is
    // 1.2346.
    const double scaled = std::round(amount * 10000.0);
    // Not-a-number passes any comparison of size as false, hence the separate test. The bound lies
    // a little under 2^63, so the cast below stays in range.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) {
        throw TypeMismatchException(QStringLiteral("The number is out of the range of a currency amount."));
    }
    return Currency{static_cast<std::int64_t>(scaled)};
}

QString Currency::ToString() const
{
    const bool negative = tenThousandths < 0;
    // Magnitude as unsigned, so that the smallest amount has one too.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(tenThousandths) : static_cast<std::uint64_t>(tenThousandths);
    QString text = QString::number(magnitude / 10000);
    // Padding to four digits keeps leading zeros: a count of 1 gives "0001" and so "0.0001".
    // Trailing zeros then go, so -125000 becomes "-12.5" and 30000 becomes "3" without a point.
    QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0'))) {
        fraction.chop(1);
    }
    if (!fraction.isEmpty()) {
        text += QLatin1Char('.') + fraction;
    }
    return negative ? QLatin1Char('-') + text : text;
}

Currency Currency::FromString(const QString& text)
{
    // Digits are required before the point but not after it: "5." is read, while ".5" and
    // "1.23456" are refused.
    static const QRegularExpression form(QStringLiteral("^([+-]?)(\\d+)(?:\\.(\\d{0,4}))?$"));
    const auto match = form.match(text.trimmed());
    if (!match.hasMatch()) {
        throw InvalidArgumentException(Platform::QuotedInMessage(text) + QStringLiteral(" is not a currency amount."));
    }
    bool ok = false;
    const std::uint64_t whole = match.captured(2).toULongLong(&ok);
    // Filling up on the right turns the fraction into ten-thousandths: "5" becomes "5000", so
    // "12.5" gives 120000 + 5000 = 125000.
    const QString fraction = match.captured(3).leftJustified(4, QLatin1Char('0'));
    const std::uint64_t limit = 922337203685477ull;
    if (!ok || whole > limit) {
        throw InvalidArgumentException(Platform::QuotedInMessage(text) +
                                       QStringLiteral(" is out of the range of a currency amount."));
    }
    const std::int64_t magnitude = static_cast<std::int64_t>(whole * 10000 + fraction.toULongLong());
    return Currency{match.captured(1) == QLatin1String("-") ? -magnitude : magnitude};
}

} // namespace Defaults
