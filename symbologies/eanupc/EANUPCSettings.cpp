#include "symbologies/eanupc/EANUPCSettings.h"

#include "engine/ValueCalculations.h"

namespace EANUPC {

QString Number(double value)
{
    QString text = ValueCalculations::FormatPS(value, 8);
    if (text.startsWith(QLatin1String("0."))) {
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1String("-0."))) {
        text.remove(1, 1);
    }
    return text;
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
