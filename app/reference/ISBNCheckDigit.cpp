#include "app/reference/ISBNCheckDigit.h"

#include "engine/ValueCalculations.h"

namespace ISBNCheckDigit {

namespace {

const QString kNoDigit = QStringLiteral("-");

} // namespace

Outcome Validate(const QString& isbn)
{
    const qsizetype length = isbn.size();
    if (length != 10 && length != 13) {
        return {QStringLiteral("ISBN is incomplete!"), kNoDigit};
    }
    if (length == 13 && !isbn.startsWith(QLatin1String("978")) && !isbn.startsWith(QLatin1String("979"))) {
        return {QStringLiteral("ISBN is invalid!"), kNoDigit};
    }
    QString digit;
    if (length == 13) {
        const std::int64_t c = ValueCalculations::GS1CheckDigit(isbn.left(12));
        digit = c >= 0 && c <= 9 ? QString::number(c) : kNoDigit;
    } else {
        digit = ValueCalculations::ISBN10CheckDigit(isbn.left(9));
        if (digit.isEmpty()) {
            digit = kNoDigit;
        }
    }
    if (digit.compare(isbn.right(1), Qt::CaseInsensitive) == 0) {
        return {QStringLiteral("Valid %1-Digit ISBN.").arg(length), digit};
    }
    return {QStringLiteral("Check digit incorrect."), digit};
}

} // namespace ISBNCheckDigit
