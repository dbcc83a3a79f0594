/*
 * Turns 12, 13 or 14 digits into the value of the symbol and tells why digits are refused, leaving
 * the drawing to the base class. The same 13 digits have two readings: ValueFault takes them as a
 * GTIN-14 without its check digit, FieldFault as a whole GTIN-13. ValueOf leads from the second
 * reading to the first, and SetWrittenValue and FieldShows rely on it.
 */
#include "symbologies/databar/ZephralDataBarLimited.h"

#include "platform/MessageText.h"
#include "symbologies/databar/LimitedEncoding.h"

#include <algorithm>

namespace DataBar {

ZephralDataBarLimited::ZephralDataBarLimited() : DataBarEncoder(LimitedKind) {}

namespace {

bool Digits(QStringView value)
{
    return std::all_of(value.begin(), value.end(), DigitValues::IsDigit);
}

bool IndicatorZeroOrOne(QStringView value)
{
    return !value.isEmpty() && (value.front() == u'0' || value.front() == u'1');
}

// A GTIN-14, or its first 13 digits, of another indicator than 0 or 1, named
// for it before its check digit, which would not make it one.
std::optional<QString> IndicatorFault(QStringView value)
{
    // Text with other characters is left to the later checks. The value must not be empty, as
    // front() is read below; ValueFault passes 13 or 14 characters only.
    if (!Digits(value) || IndicatorZeroOrOne(value)) return std::nullopt;
    return QStringLiteral("%1 begins with %2, where a GTIN-14 begins with its indicator digit 0 or 1")
        .arg(Platform::QuotedInMessage(value), value.front());
}

} // namespace

std::optional<QString> ZephralDataBarLimited::ValueFault(QStringView value)
{
    if (value.size() < GTIN13Digits) return DigitValues::GS1Fault(value, GTIN13Digits);
    if (value.size() <= GTIN13Digits + 1) {
        if (const auto fault = IndicatorFault(value)) return fault;
    }
    return DataBarEncoder::ValueFault(value);
}

std::optional<QString> ZephralDataBarLimited::FieldFault(QStringView value)
{
    if (value.size() <= GTIN13Digits) return DigitValues::GS1Fault(value, GTIN13Digits);
    return ValueFault(value);
}

QString ZephralDataBarLimited::ValueOf(QStringView gtin13, QChar indicator)
{
    if ((gtin13.size() != GTIN13Digits - 1 && gtin13.size() != GTIN13Digits) ||
        !std::all_of(gtin13.begin(), gtin13.end(), DigitValues::IsDigit)) {
        return {};
    }
    // A 13th digit is dropped, because the check digit depends on the indicator: 1234567890128
    // gives 01234567890128 under 0 and 11234567890125 under 1.
    const QString body = indicator + gtin13.first(GTIN13Digits - 1).toString();
    return body + DigitValues::GS1Check(body);
}

void ZephralDataBarLimited::SetWrittenValue(const QString& value)
{
    // 13 digits are not rebuilt, since in a written value they already begin with the indicator.
    SetValue(value.size() == GTIN13Digits - 1 ? ValueOf(value) : value);
}

bool ZephralDataBarLimited::FieldShows(const QString& text, const QString& written) const
{
    if (DataBarEncoder::FieldShows(text, written)) return true;
    const QString shown = LettersAndDigits(text), wanted = LettersAndDigits(written);
    if (shown.size() != GTIN13Digits || !IndicatorZeroOrOne(wanted)) return false;
    // Matches a field of 1234567890125 with the written 11234567890125.
    if (wanted.size() == shown.size() + 1 && wanted.endsWith(shown)) return true;
    // The GTIN-13 shown, under the written value's indicator, gives its value.
    if ((wanted.size() != GTIN13Digits && wanted.size() != ValueDigits) || FieldFault(shown) || ValueFault(wanted)) {
        return false;
    }
    // The written value is cut to 13 digits and its check digit computed, so a field of
    // 1234567890128 matches both 1123456789012 and 11234567890125.
    const QString first = wanted.first(GTIN13Digits);
    return ValueOf(shown, wanted.front()) == first + DigitValues::GS1Check(first);
}

Widths ZephralDataBarLimited::ElementWidths() const
{
    return LimitedEncoding::ElementWidths(Value(), LinkageFlag());
}

} // namespace DataBar
