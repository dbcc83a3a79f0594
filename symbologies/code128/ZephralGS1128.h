#pragma once
// GS1-128 encoder: GS1 element strings as a Code 128 symbol with FNC1 in first position
// and FNC1 separators where the AI table asks for them; also draws SSCC-18 symbols.

#include "gs1/GS1ElementString.h"
#include "symbologies/common/DigitValues.h"
#include "symbologies/common/LinearEncoder.h"
#include "symbologies/common/LinearText.h"
#include "symbologies/common/TableSettings.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class ZephralGS1128 : public SettingsText::TableSettings<ZephralGS1128, Linear::MarginEncoder> {
public:
    using Elements = std::vector<std::shared_ptr<GS1ElementString>>;

    // The value of the "Symbology" settings key.
    static const QString SymbologyName;

    ZephralGS1128();

    double MillimeterHeight() override;
    double MillimeterWidth() override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

    // Copies of the element strings, display texts included; a missing element raises
    // NilObjectException. More than LinearLimits::GS1128DataCharacters characters of
    // AIs and data fields together raise InvalidArgumentException and keep the elements
    // the symbol had.
    virtual Elements Value() const;
    virtual void SetValue(const Elements& elements);

    // The element strings in symbol order; read directly by the editors.
    Elements ElementStrings;

    // An SSCC-18 symbol: smaller automatic text, taller automatic bars.
    bool SSCC18() const { return mSSCC18; }
    void SetSSCC18(bool on) { mSSCC18 = on; }
    // Digits of an SSCC after its AI (00), its check digit included.
    static constexpr qsizetype SSCC18Digits = 18;
    // What an SSCC as written takes ("17 digits, or 18 with its check
    // digit"), and why one is not taken as written (too few or too many
    // digits, another check digit than its own), nullopt when it is.
    static QString SSCC18Takes() { return DigitValues::CheckedTakes(SSCC18Digits); }
    // An SSCC-18 symbol whose first element is not an SSCC (00), named by
    // the first element's data, an SSCC (00) taken in its place.
    std::optional<ValueRefusal> ValueEntriesFault() const override;
    // Element strings GS1 does not validate or that would not reach the
    // symbol whole.
    std::optional<ValueRefusal> WrittenEntriesFault(const BarcodeSettings& given) override;
    static std::optional<QString> SSCC18Fault(QStringView digits)
    {
        return DigitValues::GS1Fault(digits, SSCC18Digits);
    }

    // Encodation (the symbol values of the element strings and what follows from them).
    std::int64_t Checksum() const;
    static QString ElementPattern(std::int64_t value);
    QString ElementWidths() const;
    static std::int64_t ParseContinuousChars(const std::vector<std::int64_t>& codes, std::int64_t start,
                                             std::int64_t low, std::int64_t high);
    QString ParseElementStringsToDisplayText() const;
    void ParseElementStringsToInts(std::vector<std::int64_t>& codes) const;
    static std::int64_t ParseNextPos(const std::vector<std::int64_t>& codes, std::int64_t start, std::int64_t low,
                                     std::int64_t high);
    static std::int64_t SymbolCharValue(std::int64_t codeSet, std::int64_t code);
    void SymbolRepresentation(std::vector<std::int64_t>& values) const;

protected:
    double AutomaticTextSize() const override { return mSSCC18 ? 6 : 7; }

private:
    friend SettingsText::TableSettings<ZephralGS1128, Linear::MarginEncoder>;
    static const KeyTable& Keys();

    LinearText::Band TextBand(const QString& text) const;

    bool mSSCC18 = false;
};
