#pragma once
// Value forms of settings keys: key comparison, Yes/No switches, lengths and leading numbers.

#include <QString>
#include <cstdint>

namespace SettingsText {

// Keys and the switch text are compared without regard to letter case.
bool SameKey(const QString& key, const QString& expected);
bool IsYes(const QString& value);
QString YesNo(bool on);

// A number with the given decimals and no digit before the point when the
// whole part is 0 (".500", "-.25"), as the settings text writes fractions.
QString Fraction(double value, std::int64_t decimals);

// A length in mm with 8 decimals and " mm".
QString Millimetres(double value);

// The number at the start of the text ("0.254 mm" gives 0.254); 0 when there is none.
double LeadingNumber(const QString& text);
// Its whole part ("300 dpi" gives 300, "2.9" gives 2); 0 when there is none.
std::int64_t LeadingInteger(const QString& text);

} // namespace SettingsText
