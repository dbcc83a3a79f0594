#pragma once
// UPC-E encoder: the zero-suppressed symbol of number system 0, six data
// digits whose parities carry the check digit, with small number-system and
// check digits in the light margins. No add-on.

#include "symbologies/common/TableSettings.h"
#include "symbologies/eanupc/EANUPCEncoder.h"

#include <QString>
#include <cstdint>

class ZephralUPCE : public SettingsText::TableSettings<ZephralUPCE, EANUPC::Encoder> {
public:
    static inline const QString SymbologyName = QStringLiteral("UPC-E");
    // Digits of the symbol, its check digit included.
    static constexpr qsizetype ValueDigits = 8;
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

private:
    friend SettingsText::TableSettings<ZephralUPCE, EANUPC::Encoder>;
    static const KeyTable& Keys();

    QString pValue;
};
