#pragma once
// GS1 check digits for the batch value list: a plain value gets the check
// character its own symbol gives where the editor has a rule (each symbol
// with a check digit completes only its own values short of it), else its
// mod-10 digit appended; an element string, "(AI)data…", gets the digit of
// each element that lacks one appended and a wrong one replaced.

#include "editor/EditorBatch.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace BarcodeVantrel {

// The element string completed; Platform::InvalidArgumentException "Could
// not add check digit to element string." when it cannot be.
QString AddElementStringCheckDigit(const QString& value);

// Gives every value its check digit in place; a value that cannot have one
// stays as it was and adds 1 to failures, the index of the first of them put
// in firstFailure when given. A value is given what rule gives, or without a
// rule its GS1 digit; one beginning with "(" that the rule does not complete
// is an element string when elementStrings is set and a failure otherwise.
void CheckDigitsCompute(QStringList& values, bool elementStrings, std::int64_t& failures,
                        const EditorBatch::CheckDigitRule& rule = nullptr, qsizetype* firstFailure = nullptr);

// What the command tells of the values left as they stand: how many of how
// many, and the first, named as a message names an entry, with its reason:
// "2 of 5 values are left as they stand. The first is the value \"123\" at
// line 3: <reason>"
QString CheckDigitsLeftText(std::int64_t left, std::int64_t values, const EditorBatch::Entry& first,
                            const QString& reason);

} // namespace BarcodeVantrel
