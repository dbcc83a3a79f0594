#pragma once
// A batch row its symbol cannot carry as written (characters it does not
// take, more digits than it has) or would write as another value (fewer
// digits than its own, a number system or check digit of another value) is
// refused whole: the row fails as an entry, and the editor's batch message
// gives the reason after naming the row.

#include "engine/StringParsing.h"
#include "platform/Errors.h"
#include "symbologies/common/DigitValues.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace EditorPanel::BatchRows {

// Fails the row unless carried, with the reason that reason() builds: an
// accepted row does not build its refusal.
template <class Reason>
void Require(bool carried, const Reason& reason)
{
    if (!carried) throw Platform::InvalidArgumentException(reason());
}

// The row of a symbol of digits: digits, and the separators its field takes
// (its whole charset may be given), at most digits of them (fewer are
// completed as the field completes them).
inline void RequireDigits(const QString& symbology, QStringView row, qsizetype digits, QStringView separators = {})
{
    Require(DigitValues::Carries(row, digits, separators),
            [&] { return QStringLiteral("%1 takes %2.").arg(symbology, DigitValues::Takes(digits, separators)); });
}

// Fails the row of a fault, "<symbology> takes <takes()>: <fault>.", the
// symbol's own words; nullopt passes it.
template <class Takes>
void RequireTaken(const QString& symbology, const std::optional<QString>& fault, const Takes& takes)
{
    if (fault)
        throw Platform::InvalidArgumentException(QStringLiteral("%1 takes %2: %3.").arg(symbology, takes(), *fault));
}
// That refusal as text, for a rule that tells rather than fails.
template <class Takes>
std::optional<QString> TakenRefusal(const QString& symbology, const std::optional<QString>& fault, const Takes& takes)
{
    if (!fault) return std::nullopt;
    return QStringLiteral("%1 takes %2: %3.").arg(symbology, takes(), *fault);
}

// The row as the encoder's value as written, by the encoder's own rule
// (ValueFault and Takes).
template <class Encoder>
void RequireValue(const QString& symbology, QStringView value)
{
    RequireTaken(symbology, Encoder::ValueFault(value), [] { return Encoder::Takes(); });
}

// The add-on column of a row, the cell named ("The add-on", "The issue"):
// none, or the 2 or 5 digits its symbol carries as written
// (DigitValues::AddOnFault), never cut: "The add-on takes 2 or 5 digits:
// \"123\" has 3 digits."
inline void RequireAddOn(QStringView addOn, const QString& cell = QStringLiteral("The add-on"))
{
    RequireTaken(cell, DigitValues::AddOnFault(addOn), &DigitValues::AddOnTakes);
}

// Add GS1 Check Digits for a row as the batch reads it: number is the row's
// number as the symbol's rule takes it (its separators left out), completed
// what the rule makes of it, a prefix (a number system) and the check
// character added. The row as written with the same prefix and character;
// nullopt where the rule gives none.
inline std::optional<QString> CheckedAsWritten(const QString& row, const QString& number,
                                               const std::optional<QString>& completed)
{
    const qsizetype prefix = completed ? completed->size() - number.size() - 1 : -1;
    if (prefix < 0 || QStringView(*completed).mid(prefix, number.size()) != number) return std::nullopt;
    return completed->left(prefix) + row + completed->back();
}

// That of a symbol of digits digits ending in their GS1 check digit, whose
// rows RequireDigits takes with the separators given: a row of digits - 1
// digits gets its check digit appended; any other row none.
inline std::optional<QString> GS1RowWithCheck(const QString& row, qsizetype digits, QStringView separators = {})
{
    if (!DigitValues::Carries(row, digits, separators)) return std::nullopt;
    const QString number = StringParsing::FilterDigits(row);
    return CheckedAsWritten(row, number, DigitValues::WithGS1Check(number, digits));
}

} // namespace EditorPanel::BatchRows
