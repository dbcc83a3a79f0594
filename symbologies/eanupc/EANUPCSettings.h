#pragma once
// Number forms of the EAN/UPC settings entries: eight decimals with no digit
// before the point when the whole part is 0 (".33000000 mm"), followed by the unit.

#include <QString>

namespace EANUPC {

// A plain number, "<number>".
QString Number(double value);
// A length, "<number> mm".
QString Millimetres(double value);
// A count of modules, "<number> X".
QString Modules(double value);

} // namespace EANUPC
