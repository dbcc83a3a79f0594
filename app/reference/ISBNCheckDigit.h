#pragma once
// What the ISBN check digit calculator shows for the text of its field: a
// status (incomplete, invalid, wrong check digit, or valid with its length)
// and the check digit worked out from the text ("-" when there is none).

#include <QString>

namespace ISBNCheckDigit {

struct Outcome {
    QString Status;
    QString CheckDigit;
    bool operator==(const Outcome&) const = default;
};

// The field's text holds 0 to 13 characters of "0123456789Xx".
Outcome Validate(const QString& isbn);

} // namespace ISBNCheckDigit
