#pragma once
// Numbers shown in and read from controls, the same in every locale.

#include <QString>

namespace Platform {

// Formats value by a pattern: "#" a digit shown when significant, "0" a digit
// always shown, "." the decimal point, "," digit grouping, "-" a minus sign
// when negative, "+" the sign always, "%" the value in per cent, "\" takes the
// next character literally, any other character shows itself. Sections for
// positive;negative;zero values are separated by ";". Examples: 0.984 with
// "#.000" gives ".984", 0.66 with "0.0##" gives "0.66".
QString Format(double value, const QString& pattern);

// The number at the start of text, after leading blanks: an optional sign,
// digits with an optional decimal point and exponent, or "&h", "&o", "&b"
// followed by hexadecimal, octal or binary digits. Anything after it is
// ignored; text that starts with no number gives 0 ("600 dpi" gives 600).
double Val(const QString& text);

} // namespace Platform
