/*
 * Judges the text in steps, length first, then prefix, then check character, and returns at the
 * first that fails.
 */
#include "app/reference/ISBNCheckDigit.h"

#include "symbologies/books/ZephralISBN.h"

#include <optional>

namespace ISBNCheckDigit {

namespace {

const QString kNoDigit = QStringLiteral("-");

} // namespace

Outcome Validate(const QString& isbn)
{
    const qsizetype length = isbn.size();
    if (length != ZephralISBN::ISBN10Digits && length != ZephralISBN::ValueDigits) {
        return {QStringLiteral("ISBN is incomplete!"), kNoDigit};
    }
    // The length test above guarantees that first(3) and first(length - 1) stay inside the text.
    if (length == ZephralISBN::ValueDigits && !ZephralISBN::IsPrefix(QStringView(isbn).first(3))) {
        return {QStringLiteral("ISBN is invalid!"), kNoDigit};
    }
    const std::optional<QChar> check = ZephralISBN::CheckCharacter(QStringView(isbn).first(length - 1));
    const QString digit = check ? QString(*check) : kNoDigit;
    // Ignoring case lets a typed "x" match "X". For 9780306406157 the first twelve digits give 7,
    // equal to the last, so the ISBN is valid.
    if (digit.compare(isbn.right(1), Qt::CaseInsensitive) == 0) {
        return {QStringLiteral("Valid %1-Digit ISBN.").arg(length), digit};
    }
    return {QStringLiteral("Check digit incorrect."), digit};
}

} // namespace ISBNCheckDigit
