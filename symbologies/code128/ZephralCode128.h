#pragma once
// Code 128 encoder: value, code set (automatic or forced A/B/C) and the symbol it makes.

#include "symbologies/code128/Code128Symbols.h"
#include "symbologies/common/LinearEncoder.h"
#include "symbologies/common/TableSettings.h"

#include <QString>
#include <cstdint>
#include <vector>

class ZephralCode128 : public SettingsText::TableSettings<ZephralCode128, Linear::MarginEncoder> {
public:
    // The value of the "Symbology" settings key.
    static const QString SymbologyName;

    ZephralCode128();

    double MillimeterHeight() override;
    double MillimeterWidth() override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

    // 0 automatic, 1 A, 2 B, 3 C; other numbers are ignored.
    std::int64_t CodeSet() const { return pCodeSet; }
    void SetCodeSet(std::int64_t codeSet);

    // The value keeps what the code set in force when it is set can carry
    // (CodeSetKept); more than LinearLimits::ValueCharacters carried
    // characters, an odd last digit of C counted, are refused
    // (InvalidArgumentException).
    virtual QString Value() const { return pValue; }
    virtual void SetValue(const QString& value);

    // The code sets' rule, which the value, the editor's field and batch rows
    // and the render tool ask. A code set is 0 Auto, 1 A, 2 B or 3 C; other
    // numbers read as Auto. Auto carries codes 0 to 127, A 0 to 95, B 32 to
    // 127, C the digits, in pairs.
    //
    // Whether the code set carries every character of the text, for C an even
    // number of digits; the characters of the text it carries, in order, for C
    // without an odd last digit; and what it carries, in words ("digits only,
    // an even number of them").
    static bool CodeSetCarries(std::int64_t codeSet, const QString& text);
    // Whether the code set carries the character (a code point).
    static bool CodeSetCarriesCharacter(std::int64_t codeSet, char32_t character);
    static QString CodeSetKept(std::int64_t codeSet, const QString& text);
    static QString CodeSetTakes(std::int64_t codeSet);
    // The refusal of a value the code set cannot carry, the set named ("Code
    // Set C takes digits only, an even number of them"); other numbers than
    // 0 to 3 read as Auto.
    static QString CodeSetRefusal(std::int64_t codeSet);

    // A character the chosen code set does not carry; an odd digit of C is
    // the value's to judge whole.
    std::optional<QString> ValueCharacterFault(const QString& text) const override;
    std::optional<ValueRefusal> WrittenEntriesFault(const BarcodeSettings& given) override;

    static QString ElementPattern(std::int64_t value) { return Code128Symbols::ElementPattern(value); }
    static std::int64_t SymbolCharValue(std::int64_t codeSet, std::int64_t code)
    {
        return Code128Symbols::SymbolCharValue(codeSet, code);
    }
    std::int64_t Checksum() const;
    QString ElementWidths() const;

    // Append the start value and the data values (SHIFT and code-set characters
    // included) of the current value.
    void SymbolRepresentation(std::vector<std::int64_t>& values) const;
    void SymbolRepresentationAuto(std::vector<std::int64_t>& values) const;
    void SymbolRepresentationCodeSet(std::vector<std::int64_t>& values) const;

protected:
    double AutomaticTextSize() const override { return 8; }

private:
    friend SettingsText::TableSettings<ZephralCode128, Linear::MarginEncoder>;
    static const KeyTable& Keys();

    std::int64_t pCodeSet = Code128Symbols::Automatic;
    QString pValue;
};
