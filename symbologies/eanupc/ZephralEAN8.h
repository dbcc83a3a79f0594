#pragma once
// EAN-8 encoder: seven data digits and their check digit, human-readable
// digits and the "<" and ">" light-margin indicators. No add-on.

#include "symbologies/common/DigitValues.h"
#include "symbologies/common/TableSettings.h"
#include "symbologies/eanupc/EANUPCEncoder.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

class ZephralEAN8 : public SettingsText::TableSettings<ZephralEAN8, EANUPC::Encoder> {
public:
    static inline const QString SymbologyName = QStringLiteral("EAN-8");
    // The value text's first character the symbol does not draw, in words.
    std::optional<QString> ValueCharacterFault(const QString& text) const override;
    // Digits of the symbol, its check digit included.
    static constexpr qsizetype ValueDigits = 8;
    // What a value as written takes ("7 digits, or 8 with its check digit"), and why
    // one is not taken as written (too few or too many digits, another check
    // digit than its own), nullopt when it is. SetValue replaces a check
    // digit; the batch rows and the render tool ask this first.
    static QString Takes() { return DigitValues::CheckedTakes(ValueDigits); }
    static std::optional<QString> ValueFault(QStringView value) { return DigitValues::GS1Fault(value, ValueDigits); }
    // A written "Value" is held to ValueFault.
    std::optional<ValueRule> WrittenValueRule() const override { return RuleOf<ZephralEAN8>(); }
    // A text of digits typed into the editor's field or given as a batch
    // row, as both read it: fewer than all the symbol's digits completed
    // with zeros to all but one, then their check digit; all of them (or
    // more) only as ValueFault takes them, TypedFault saying why not, which
    // gives no value.
    static std::optional<QString> TypedFault(QStringView text);
    static QString TypedValue(const QString& text);
    // TypedValue of a text TypedFault takes, not judged again.
    static QString TakenValue(const QString& text);
    ZephralEAN8();

    double MillimeterHeight() override;
    double MillimeterWidth() override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

    // Empty, or 7 digits and their check digit; a given check digit is
    // replaced by the computed one.
    virtual QString Value() const { return pValue; }
    virtual void SetValue(const QString& value);

    // "<" and ">" in the two light margins.
    bool LightMarginIndicators = false;

protected:
    std::pair<double, double> SymbolLightMargins() const override { return {7, 7}; }

private:
    friend SettingsText::TableSettings<ZephralEAN8, EANUPC::Encoder>;
    static const KeyTable& Keys();

    QString pValue;
};
