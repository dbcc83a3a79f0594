#pragma once
// UPC-E encoder: the zero-suppressed symbol of number system 0, six data
// digits whose parities carry the check digit, with small number-system and
// check digits in the light margins. No add-on.

#include "symbologies/common/TableSettings.h"
#include "symbologies/eanupc/EANUPCEncoder.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

class ZephralUPCE : public SettingsText::TableSettings<ZephralUPCE, EANUPC::Encoder> {
public:
    static inline const QString SymbologyName = QStringLiteral("UPC-E");
    // The value text's first character the symbol does not draw, in words.
    std::optional<QString> ValueCharacterFault(const QString& text) const override;
    // Digits of the symbol, its check digit included.
    static constexpr qsizetype ValueDigits = 8;
    // What a value as written takes ("6 digits, or 7 or 8 (with its check
    // digit) beginning with 0"), and why one is not taken as written (too few
    // or too many digits, another number system than 0, another check digit
    // than its own), nullopt when it is. The batch rows, the editor's preview
    // and the render tool ask this.
    static QString Takes();
    static std::optional<QString> ValueFault(QStringView value);
    // A written "Value" is held to ValueFault.
    std::optional<ValueRule> WrittenValueRule() const override { return RuleOf<ZephralUPCE>(); }
    // A text of digits typed into the editor's field or given as a batch
    // row, as both read it: 6 digits the number system 0 and its digits,
    // fewer completed with zeros after the number system 0 (which takes the
    // first digit's place), 7 or 8 only as ValueFault takes them, TypedFault
    // saying why not, which gives no value.
    static std::optional<QString> TypedFault(QStringView text);
    static QString TypedValue(const QString& text);
    // TypedValue of a text TypedFault takes, not judged again.
    static QString TakenValue(const QString& text);
    // The part of ValueFault about the number system: 7 or 8 characters, the
    // first seven digits, of which the first is not 0.
    static std::optional<QString> NumberSystemFault(QStringView value);
    // A value as written without its check digit (6 digits, or 7 beginning
    // with 0) as written whole: "0", the six data digits and the check digit
    // of their UPC-A expansion, which ValueFault takes; nullopt for any
    // other text.
    static std::optional<QString> WithCheckDigit(QStringView value);
    ZephralUPCE();

    // The parities of the six data digits for a check digit; empty outside 0..9.
    static QString NumberSets(std::int64_t checkDigit);

    double MillimeterHeight() override;
    double MillimeterWidth() override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

    // Empty, or "0", six digits and the check digit. Six digits are always the
    // data digits; 7 or 8 characters must begin with the number system 0 (a
    // given check digit is replaced by the computed one).
    virtual QString Value() const { return pValue; }
    virtual void SetValue(const QString& value);

protected:
    std::pair<double, double> SymbolLightMargins() const override { return {9, 7}; }

private:
    friend SettingsText::TableSettings<ZephralUPCE, EANUPC::Encoder>;
    static const KeyTable& Keys();

    QString pValue;
};
