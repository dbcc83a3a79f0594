#pragma once
// Code 93 encoder: Full ASCII value, check characters C and K, and the symbol it makes.

#include "symbologies/common/LinearEncoder.h"
#include "symbologies/common/LinearText.h"
#include "symbologies/common/TableSettings.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class ZephralCode93 : public SettingsText::TableSettings<ZephralCode93, Linear::MarginEncoder> {
public:
    // The value of the "Symbology" settings key.
    static const QString SymbologyName;
    // The value text's first character the symbol does not draw, in words.
    std::optional<QString> ValueCharacterFault(const QString& text) const override;
    std::optional<ValueRefusal> WrittenEntriesFault(const BarcodeSettings& given) override;

    ZephralCode93();

    double MillimeterHeight() override;
    double MillimeterWidth() override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

    // The value keeps the characters that have a Full ASCII encoding; more than
    // LinearLimits::ValueCharacters of them are refused (InvalidArgumentException).
    virtual QString Value() const { return pValue; }
    virtual void SetValue(const QString& value);
    // Whether SetValue keeps every character of the text (codes 0 to 127);
    // and what it keeps, in words (LinearLimits::ASCIITakes).
    static bool Carries(const QString& text);
    static QString Takes();

    // Full ASCII text of one character ("A", "(+)A", ...); empty when it has none.
    static QString EncodeChar(const QString& character);
    // Symbol value 0..46 of a symbol name, or -1.
    static std::int64_t CodeToIndex(const QString& name);
    // Symbol name of a value 0..46, or empty.
    static QString IndexToCode(std::int64_t index);
    // Six element widths of a named symbol, or empty.
    static QString CodeToBarWidths(const QString& name);
    // Name of the check symbol of a name list for a weight cycle (20 for C, 15 for K).
    static QString ChecksumCode(const QStringList& names, std::int64_t weightCycle);

    // Start, data symbols, C, K, stop and termination bar; never empty.
    QString BarWidths() const;

private:
    friend SettingsText::TableSettings<ZephralCode93, Linear::MarginEncoder>;
    static const KeyTable& Keys();

    bool InRange() const { return XInRange() && pBarHeight >= 0; }
    LinearText::Band TextBand() const;

    QString pValue;
};
