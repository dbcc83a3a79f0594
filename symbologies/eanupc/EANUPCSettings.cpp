/*
 * Formats settings values as text; the unit forms build on Number, so precision is set in one
 * place.
 */
#include "symbologies/eanupc/EANUPCSettings.h"

#include "engine/SettingsText.h"

namespace EANUPC {

QString Number(double value)
{
    return SettingsText::Fraction(value, 8);
}

QString Millimetres(double value)
{
    return Number(value) + QStringLiteral(" mm");
}

QString Modules(double value)
{
    return Number(value) + QStringLiteral(" X");
}

} // namespace EANUPC
