#pragma once
// The module width and bar height that the EAN/UPC encoders, the book
// symbols and the coupons share, with their settings rows.

#include "engine/BarcodeBase.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/eanupc/EANUPCDrawing.h"
#include "symbologies/eanupc/EANUPCSettings.h"
#include "symbologies/eanupc/EANUPCTables.h"

#include <QString>
#include <utility>
#include <vector>

namespace EANUPC {

class Encoder : public BarcodeBase {
public:
    // In mm: 0 (automatic), or at least 19.999999 modules of the X-dimension
    // stored when it is set; anything else stores 0.
    double BarHeight() const override { return pBarHeight; }
    void SetBarHeight(double height) override { pBarHeight = BarHeightOrAutomatic(height, pXDimension); }
    // Module width in mm, 0.264 to 0.66; anything else stores 0.33.
    double XDimension() const override { return pXDimension; }
    void SetXDimension(double x) override { pXDimension = XDimensionOrDefault(x); }
    // What the two setters hold, in words.
    static QString XDimensionTakes() { return EANUPC::XDimensionTakes(); }
    QString BarHeightTakes() const
    {
        return QStringLiteral("0 (automatic), or %1 to %2 mm: at least 20 modules of the X-dimension")
            .arg(20 * pXDimension, 0, 'g', 6)
            .arg(Limits::MaxLength);
    }
    // The element order of a digit in a number set: "SBSB" for A and B,
    // "BSBS" for C, else empty (letter case ignored).
    QString SetPattern(const QString& set) const { return EANUPC::SetPattern(set); }
    // The drawing holds its light margins (LightMargins): on a picture, what
    // they leave short of their whole pixels.
    Light LightOutside(bool picture) override
    {
        const std::pair<double, double> modules = LightMargins();
        return {ModulesLightShort(modules.first, pXDimension, DPI(), picture),
                ModulesLightShort(modules.second, pXDimension, DPI(), picture), 0, 0};
    }

protected:
    // The light margins left and right of the symbol's drawing, in modules:
    // the symbol's own, unless a second symbol after it asks otherwise.
    virtual std::pair<double, double> SymbolLightMargins() const { return {11, 7}; }
    virtual std::pair<double, double> LightMargins() const { return SymbolLightMargins(); }
    // The text size in points scaled from X = 0.33 mm to the module width.
    double ScaledTextSize() const { return TextSize() * pXDimension / 0.33; }

    // What no settings do in these encoders' SetSymbSettings.
    static constexpr const char* NoSettings = "No settings to apply.";

    double pBarHeight = 0;
    double pXDimension = 0.33;
};

// An encoder with a second symbol after a gap: the add-on, the issue of an
// ISSN or the coupons' GS1-128 part.
class GapEncoder : public Encoder {
public:
    // The gap before the second symbol in modules, the encoder's minimum to
    // 12; anything else stores the minimum.
    virtual double AddOnSpacing() const { return pAddOnSpacing; }
    virtual void SetAddOnSpacing(double modules) { pAddOnSpacing = AddOnSpacingOrMinimum(modules, mMinimumSpacing); }
    // That range in words.
    QString AddOnSpacingTakes() const { return QStringLiteral("%1 to 12 modules").arg(mMinimumSpacing); }

protected:
    explicit GapEncoder(double minimumSpacing) : pAddOnSpacing(minimumSpacing), mMinimumSpacing(minimumSpacing) {}

    double pAddOnSpacing;

private:
    double mMinimumSpacing;
};

// An encoder with an add-on of 2 or 5 digits after the gap (EAN-13, UPC-A,
// ISBN).
class AddOnEncoder : public GapEncoder {
public:
    // Most digits of the add-on.
    static constexpr qsizetype AddOnDigits = 5;

    // Empty, or 2 or 5 digits.
    virtual QString AddOn() const { return pAddOn; }
    virtual void SetAddOn(const QString& value) { pAddOn = AddOnOrEmpty(value); }
    QString AddOnKey() const override { return QStringLiteral("Add-On"); }

protected:
    using GapEncoder::GapEncoder;

    // An add-on asks 5 modules after it.
    std::pair<double, double> LightMargins() const override
    {
        const std::pair<double, double> symbol = SymbolLightMargins();
        return {symbol.first, pAddOn.isEmpty() ? symbol.second : 5};
    }

    QString pAddOn;
};

// "X-Dimension" and, when there is one, "Bar Height".
template <class C>
std::vector<typename SettingsText::SettingsTable<C>::Row> SizeKeys()
{
    using Keys = SettingsText::SettingsTable<C>;
    return {
        Keys::Number(QStringLiteral("X-Dimension"), &C::XDimension, &C::SetXDimension, Millimetres).Takes([](const C&) {
            return C::XDimensionTakes();
        }),
        Keys::Number(QStringLiteral("Bar Height"), &C::BarHeight, &C::SetBarHeight, Millimetres)
            .When([](const C& c) { return c.BarHeight() > 0; })
            .Takes([](const C& c) { return c.BarHeightTakes(); })};
}

} // namespace EANUPC
