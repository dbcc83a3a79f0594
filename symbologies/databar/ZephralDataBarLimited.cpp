#include "symbologies/databar/ZephralDataBarLimited.h"

#include "platform/MessageText.h"
#include "symbologies/databar/LimitedEncoding.h"

#include <algorithm>

namespace DataBar {

ZephralDataBarLimited::ZephralDataBarLimited() : DataBarEncoder(LimitedKind) {}

std::optional<QString> ZephralDataBarLimited::ValueFault(QStringView value)
{
    if (value.size() <= GTIN13Digits) return DigitValues::GS1Fault(value, GTIN13Digits);
    // A GTIN-14 of another indicator is named for it before its check digit,
    // which would not make it one.
    const bool digits = std::all_of(value.begin(), value.end(), DigitValues::IsDigit);
    if (digits && value.size() == GTIN13Digits + 1 && value.front() != u'0' && value.front() != u'1') {
        return QStringLiteral("%1 begins with %2, where a GTIN-14 begins with its indicator digit 0 or 1")
            .arg(Platform::QuotedInMessage(value), value.front());
    }
    return DataBarEncoder::ValueFault(value);
}

QString ZephralDataBarLimited::ValueOf(QStringView gtin13, QChar indicator)
{
    if ((gtin13.size() != GTIN13Digits - 1 && gtin13.size() != GTIN13Digits) ||
        !std::all_of(gtin13.begin(), gtin13.end(), DigitValues::IsDigit)) {
        return {};
    }
    const QString body = indicator + gtin13.first(GTIN13Digits - 1).toString();
    return body + DigitValues::GS1Check(body);
}

void ZephralDataBarLimited::SetWrittenValue(const QString& value)
{
    if (value.size() == GTIN13Digits - 1 || value.size() == GTIN13Digits) {
        SetValue(ValueOf(value));
        return;
    }
    SetValue(value);
}

bool ZephralDataBarLimited::FieldShows(const QString& text, const QString& written) const
{
    if (DataBarEncoder::FieldShows(text, written)) return true;
    const QString shown = LettersAndDigits(text), wanted = LettersAndDigits(written);
    return shown.size() == GTIN13Digits && wanted.size() == shown.size() + 1 &&
           (wanted.front() == u'0' || wanted.front() == u'1') && wanted.endsWith(shown);
}

Widths ZephralDataBarLimited::ElementWidths() const
{
    return LimitedEncoding::ElementWidths(Value(), LinkageFlag());
}

} // namespace DataBar
