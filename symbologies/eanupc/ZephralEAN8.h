#pragma once
// EAN-8 encoder: seven data digits and their check digit, human-readable
// digits and the "<" and ">" light-margin indicators. No add-on.

#include "symbologies/common/TableSettings.h"

#include <QString>
#include <cstdint>

class ZephralEAN8 : public SettingsText::TableSettings<ZephralEAN8> {
public:
    ZephralEAN8();

    // Bar height in mm: 0 (automatic) or at least 19.999999 modules.
    double BarHeight() const override { return pBarHeight; }
    void SetBarHeight(double height) override;
    double MillimeterHeight() override;
    double MillimeterWidth() override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;
    // Module width in mm, 0.264 to 0.66; anything else stores 0.33.
    double XDimension() const override { return pXDimension; }
    void SetXDimension(double x) override;

    // Empty, or 7 digits and their check digit; a given check digit is
    // replaced by the computed one.
    virtual QString Value() const { return pValue; }
    virtual void SetValue(const QString& value);

    // "<" and ">" in the two light margins.
    bool LightMarginIndicators = false;

private:
    friend SettingsText::TableSettings<ZephralEAN8>;
    static const SettingsText::SettingsTable<ZephralEAN8>& Keys();
    static constexpr const char* NoSettings = "No settings to apply.";

    QString SetPattern(const QString& set) const;
    double ScaledTextSize() const;

    double pBarHeight = 0;
    QString pValue;
    double pXDimension = 0.33;
};
