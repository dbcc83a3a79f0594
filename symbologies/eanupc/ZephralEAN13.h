#pragma once
// EAN-13 encoder: 12 data digits and their check digit, an optional 2- or
// 5-digit add-on, human-readable digits and the ">" light-margin indicator.
// The element width tables here serve every encoder of the EAN/UPC family.

#include "symbologies/common/DigitValues.h"
#include "symbologies/common/TableSettings.h"
#include "symbologies/eanupc/EANUPCEncoder.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

class ZephralEAN13 : public SettingsText::TableSettings<ZephralEAN13, EANUPC::AddOnEncoder> {
public:
    static inline const QString SymbologyName = QStringLiteral("EAN-13");
    // The value text's first character the symbol does not draw, in words.
    std::optional<QString> ValueCharacterFault(const QString& text) const override;
    // Digits of the symbol, its check digit included.
    static constexpr qsizetype ValueDigits = 13;
    // What a value as written takes ("12 digits, or 13 with its check digit"), and why
    // one is not taken as written (too few or too many digits, another check
    // digit than its own), nullopt when it is. SetValue replaces a check
    // digit; the batch rows and the render tool ask this first.
    static QString Takes() { return DigitValues::CheckedTakes(ValueDigits); }
    static std::optional<QString> ValueFault(QStringView value) { return DigitValues::GS1Fault(value, ValueDigits); }
    // A written "Value" is held to ValueFault.
    std::optional<ValueRule> WrittenValueRule() const override { return RuleOf<ZephralEAN13>(); }
    // A text of digits typed into the editor's field or given as a batch
    // row, as both read it: fewer than all the symbol's digits completed
    // with zeros to all but one, then their check digit; all of them (or
    // more) only as ValueFault takes them, TypedFault saying why not, which
    // gives no value.
    static std::optional<QString> TypedFault(QStringView text);
    static QString TypedValue(const QString& text);
    // TypedValue of a text TypedFault takes, not judged again.
    static QString TakenValue(const QString& text);
    ZephralEAN13();

    // Element widths ("3211" ...) of a digit in set A/C or, for any other set,
    // B; empty for a digit outside 0..9.
    static QString ElementWidths(const QString& set, std::int64_t digit);
    // The width correction in modules of one element of the digits 1, 2, 7
    // and 8 (a thirteenth of a module), 0 for every other digit and set.
    static double ToleranceAdjustment(const QString& set, std::int64_t digit, bool bar);

    double MillimeterHeight() override;
    double MillimeterWidth() override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

    // The gap before the add-on is 7 to 12 modules, at first 7.
    // Empty, or 12 digits and their check digit; a given check digit is
    // replaced by the computed one.
    virtual QString Value() const { return pValue; }
    virtual void SetValue(const QString& value);

    // ">" at the right edge of the symbol or the add-on.
    bool LightMarginIndicator = false;

private:
    friend SettingsText::TableSettings<ZephralEAN13, EANUPC::AddOnEncoder>;
    static const KeyTable& Keys();

    QString pValue;
};
