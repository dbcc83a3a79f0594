#pragma once
// What the ISBN check digit calculator shows for the text of its field: a
// status (incomplete, invalid, wrong check digit, or valid with its length)
// and the check digit worked out from the text ("-" when there is none), by
// the ISBN encoder's prefixes and check characters.

#include <QString>

namespace ISBNCheckDigit {

struct Outcome {
    QString Status;
    QString CheckDigit;
    bool operator==(const Outcome&) const = default;
};

// The field's text holds 0 to 13 characters of ZephralISBN::NumberCharacters.
Outcome Validate(const QString& isbn);

} // namespace ISBNCheckDigit
