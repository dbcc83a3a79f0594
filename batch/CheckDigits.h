#pragma once
// GS1 check digits for the batch value list: a plain value gets its mod-10
// digit appended, or the check character its own symbol gives where the
// editor has a rule of its own (UPC-E, ISBN, ISMN, ISSN, UPC-A NDC); an
// element string, "(AI)data…", gets the digit of each element that lacks one
// appended and a wrong one replaced.

#include "editor/EditorBatch.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace BarcodeVantrel {

// The element string completed; Platform::InvalidArgumentException "Could
// not add check digit to element string." when it cannot be.
QString AddElementStringCheckDigit(const QString& value);

// Gives every value its check digit in place; a value that cannot have one
// stays as it was and adds 1 to failures. Values beginning with "(" are
// element strings when elementStrings is set and failures otherwise; any
// other value is given what rule gives, or without a rule its GS1 digit.
void CheckDigitsCompute(QStringList& values, bool elementStrings, std::int64_t& failures,
                        const EditorBatch::CheckDigitRule& rule = nullptr);

// The message for that many failed values.
QString CheckDigitsErrorText(std::int64_t failures);

} // namespace BarcodeVantrel
