#pragma once
// Check digits, UPC-E expansion and number formatting shared by the engine.
// Bad input never raises: it gives -1, the empty text or the argument back.

#include <QString>
#include <cstdint>

namespace ValueCalculations {

// GS1 modulo-10 check digit of digits given without it: 0 to 9, or -1 when a
// character is not one of 0 to 9. The empty text gives 0.
std::int64_t GS1CheckDigit(const QString& digits);

// digits followed by their GS1 check digit, or digits unchanged when invalid.
QString AddGS1CheckDigit(const QString& digits);

// ISBN-10 check character ("0" to "9" or "X") of a 9-character body; a tenth
// character is ignored. Empty for a wrong length or a non-digit.
QString ISBN10CheckDigit(const QString& body);

// ISSN check character of a 7-character body; an eighth character is ignored.
QString ISSNCheckDigit(const QString& body);

// The 11 digits (manufacturer, item, check digit) of the UPC-A equivalent of a
// UPC-E value of 6 digits, or of 7 or 8 beginning with 0; empty otherwise. Not
// the UPC-A itself: that is its number system 0 and these 11 digits, whose
// check digit the leading 0 does not change. UPCECheckDigit is its last.
QString UPCEtoUPCA(const QString& upce);

// Check digit of a UPC-E value, or -1 when it cannot be expanded.
std::int64_t UPCECheckDigit(const QString& upce);

// A number for PostScript text: a full stop as decimal separator whatever the
// locale, exactly `decimals` fractional digits (a whole number below 1), no
// grouping, a minus sign only for a value that stays negative when rounded.
// A value that is not finite gives "0".
QString FormatPS(double value, std::int64_t decimals);

// Ceiling of value - 10^exponent: a tiny excess over a whole number is
// forgiven (pixel sizes use exponent -8).
double CeilingWithTolerance(double value, std::int64_t exponent);

// Whole pixels covering a length of that many pixels at dpi: its ceiling,
// forgiving 1e-8 pixel, or what a length written to the settings' eight
// decimals of a millimetre may gain in being read back (half a unit of the
// last decimal for each of four lengths summed, 2e-8 mm), whichever is more.
// A length read back from what was written covers the same pixels.
double PixelCeiling(double pixels, std::int64_t dpi);

// The whole part of value as an integer: NaN gives 0, values beyond the
// integer range give its ends.
std::int64_t TruncatedInteger(double value);

} // namespace ValueCalculations
