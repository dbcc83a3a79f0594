#pragma once
// Interleaved 2 of 5: an even number of digits, coded in pairs. The editor
// adds any check digit and a leading zero; the encoder only encodes.

#include "symbologies/common/TableSettings.h"

#include <QString>

class ZephralInterleaved2of5 : public SettingsText::TableSettings<ZephralInterleaved2of5> {
public:
    ZephralInterleaved2of5();

    double BarHeight() const override { return pBarHeight; }
    // 0 (automatic) or at least 5 mm; anything else becomes 0.
    void SetBarHeight(double height) override;
    double XDimension() const override { return pXDimension; }
    // 0.25 to 1.016 mm; anything else gives 0.254.
    void SetXDimension(double x) override;

    QString Value() const { return pValue; }
    // Accepts an even number (2 to LinearLimits::ValueCharacters) of digits and
    // makes it the display value too; anything else leaves the value empty.
    void SetValue(const QString& value);
    QString DisplayValue() const { return pDisplayValue; }
    // Keeps only digits and spaces.
    void SetDisplayValue(const QString& text);
    double WNRatio() const { return pWNRatio; }
    // 2 to 3; anything else is ignored.
    void SetWNRatio(double ratio);

    bool QuietZones() const { return mQuietZones; }
    void SetQuietZones(bool on) { mQuietZones = on; }
    bool LightMarginIndicators() const { return mLightMarginIndicators; }
    void SetLightMarginIndicators(bool on) { mLightMarginIndicators = on; }
    // The editor's check-digit choice and typed text, kept for the settings.
    bool srCheckDigit = false;
    QString srValueInput;

    // The element string: start, interleaved pairs, stop.
    QString BinaryBarValues() const;

    double MillimeterWidth() override;
    double MillimeterHeight() override;
    // No surface without a value: a value that was refused leaves nothing to draw.
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

protected:
    double AutomaticTextSize() const override { return 8; }

private:
    friend SettingsText::TableSettings<ZephralInterleaved2of5>;
    static const SettingsText::SettingsTable<ZephralInterleaved2of5>& Keys();
    static constexpr const char* NoSettings = "No settings given.";

    double TextPoints() const;
    bool HasTextRow() const;
    bool Indicators() const { return mLightMarginIndicators && mQuietZones; }

    QString pValue;
    QString pDisplayValue;
    double pXDimension = 0.254;
    double pWNRatio = 3.0;
    double pBarHeight = 0;
    bool mQuietZones = true;
    bool mLightMarginIndicators = false;
};
