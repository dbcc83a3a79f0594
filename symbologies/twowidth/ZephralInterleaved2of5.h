#pragma once
// Interleaved 2 of 5: an even number of digits, coded in pairs. The editor
// adds any check digit and a leading zero; the encoder only encodes.

#include "symbologies/common/LinearLimits.h"
#include "symbologies/common/TableSettings.h"
#include "symbologies/twowidth/TwoWidth.h"

#include <QString>

#include <optional>

class ZephralInterleaved2of5 : public SettingsText::TableSettings<ZephralInterleaved2of5, TwoWidth::MarginEncoder> {
public:
    static inline const QString SymbologyName = QStringLiteral("Interleaved 2 of 5");
    // The value text's first character the symbol does not draw, in words.
    std::optional<QString> ValueCharacterFault(const QString& text) const override;
    ZephralInterleaved2of5();

    // X-dimension 0.25 to 1.016 mm, else 0.254; bar height 0 (automatic) or
    // at least 5 mm; W/N ratio 2 to 3, at first 3.

    QString Value() const { return pValue; }
    // Accepts an even number (2 to LinearLimits::ValueCharacters) of digits and
    // makes it the display value too; anything else leaves the value empty.
    void SetValue(const QString& value);
    // What SetValue takes, in words: "an even number of digits, 2 to 256".
    static QString Takes()
    {
        return QStringLiteral("an even number of digits, 2 to %1").arg(LinearLimits::ValueCharacters);
    }
    QString DisplayValue() const { return pDisplayValue; }
    // Keeps only digits and spaces.
    void SetDisplayValue(const QString& text);
    // The editor's check-digit choice and typed text, kept for the settings.
    bool srCheckDigit = false;
    QString srValueInput;

    // The value a typed text gives: its digits, then their GS1 check digit
    // when checkDigit, behind a "0" when their count is odd.
    static QString ValueOf(const QString& text, bool checkDigit);
    // Why the value held is not the one the settings beside it say: with a
    // "Value Input", a value that text does not give; with "Check Digit: Yes",
    // a value whose last digit is not the check digit of the others. The
    // editor, its batch and the render tool all ask it; nullopt without a
    // value or for one that stands.
    std::optional<SettingsText::EntryFault> HeldValueFault() const;
    std::optional<ValueRefusal> ValueEntriesFault() const override;
    QString ValueTakes() const override { return Takes(); }

    // The element string: start, interleaved pairs, stop.
    QString BinaryBarValues() const;

    double MillimeterWidth() override;
    double PictureMillimeterWidth() override;
    double MillimeterHeight() override;
    // No surface without a value: a value that was refused leaves nothing to draw.
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

protected:
    double AutomaticTextSize() const override { return 8; }

private:
    friend SettingsText::TableSettings<ZephralInterleaved2of5, TwoWidth::MarginEncoder>;
    static const KeyTable& Keys();

    double TextPoints() const;
    bool HasTextRow() const;
    // The bars across the drawing, on a picture or not: centred under a
    // wider text.
    TwoWidth::Placement Placed(bool picture) const;

    QString pValue;
    QString pDisplayValue;
};
