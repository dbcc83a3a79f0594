#pragma once
// A batch row its symbol cannot carry as written (characters it does not
// take, more digits than it has) is refused whole, never written as another
// value: the row fails as an entry, and the editor's batch message gives the
// reason after naming the row.

#include "platform/Errors.h"
#include "symbologies/common/DigitValues.h"

#include <QString>
#include <QStringView>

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

// The add-on column of an EAN/UPC row: digits only, at most digits of them.
inline void RequireAddOn(QStringView addOn, qsizetype digits)
{
    Require(DigitValues::Carries(addOn, digits),
            [&] { return QStringLiteral("The add-on takes %1.").arg(DigitValues::Takes(digits)); });
}

} // namespace EditorPanel::BatchRows
