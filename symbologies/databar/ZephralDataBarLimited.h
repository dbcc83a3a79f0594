#pragma once
// GS1 DataBar Limited: one row of 74 modules for a GTIN whose indicator digit is 0 or 1.

#include "symbologies/databar/DataBarEncoder.h"

namespace DataBar {

class ZephralDataBarLimited : public DataBarEncoder {
public:
    ZephralDataBarLimited();

    // Digits of a GTIN-13, its check digit included.
    static constexpr qsizetype GTIN13Digits = 13;

    // What a value as written takes: the first 13 digits of a GTIN-14 whose
    // indicator digit is 0 or 1, and their check digit appended, or the 14
    // with it; 12 digits are a GTIN-13 without its check digit, under
    // indicator 0.
    static QString Takes()
    {
        return QStringLiteral("12 digits, or 13 beginning with 0 or 1, or 14 beginning with 0 or 1 with their check "
                              "digit");
    }
    // Why a value is not taken as written: 13 or 14 digits beginning with
    // another digit than 0 or 1, a GTIN-14 of another check digit than its
    // own, too few or too many digits; nullopt when it is.
    static std::optional<QString> ValueFault(QStringView value);
    // What the editor's field and its batch rows take: a GTIN-13 (12 digits,
    // or 13 with its own check digit) put under the indicator chosen, or a
    // GTIN-14 as ValueFault takes it.
    static QString FieldTakes()
    {
        return QStringLiteral("a GTIN-13 of 12 digits, or 13 with its check digit, or 14 digits beginning with 0 or "
                              "1 with their check digit");
    }
    // Why the field's or a batch row's digits are not taken (FieldTakes):
    // a GTIN-13 of another check digit than its own, a GTIN-14 as ValueFault
    // refuses it; nullopt when they are.
    static std::optional<QString> FieldFault(QStringView value);
    // A written "Value" is held to ValueFault.
    std::optional<ValueRule> WrittenValueRule() const override { return RuleOf<ZephralDataBarLimited>(); }
    // The symbol's value of a GTIN-13 (12 digits, or 13 with a check digit,
    // which is not checked here) under the indicator digit: the indicator,
    // the first 12 digits and the check digit of the 13; empty for other text.
    static QString ValueOf(QStringView gtin13, QChar indicator = QLatin1Char('0'));

    // A settings text's "Value": 13 or 14 digits as SetValue takes them, 12
    // a GTIN-13 under indicator 0.
    void SetWrittenValue(const QString& value) override;
    // The field shows a value as written, or a GTIN-14's 13 digits after its
    // indicator digit, 0 or 1.
    bool FieldShows(const QString& text, const QString& written) const override;

    // Symbol height in multiples of X; at least 10.
    using DataBarEncoder::SetSymbolHeight;
    using DataBarEncoder::SymbolHeight;

protected:
    Widths ElementWidths() const override;
};

} // namespace DataBar
