#pragma once
// The module width and bar height of the linear encoders (Code 128 family,
// Code 93, two-width), the light margins of those that have them, and their
// settings rows.

#include "engine/BarcodeBase.h"
#include "engine/Limits.h"
#include "symbologies/common/LinearLimits.h"
#include "symbologies/common/SettingsTable.h"

#include <QString>
#include <vector>

namespace Linear {

// An encoder's ranges, in mm.
struct Sizes {
    // The X-dimension in minimumX..maximumX, else defaultX.
    double minimumX = 0.25;
    double maximumX = 1.016;
    double defaultX = LinearLimits::DefaultXDimension;
    // The bar height 0 (automatic) or at least this.
    double minimumBarHeight = 5;
};

class Encoder : public BarcodeBase {
public:
    double BarHeight() const override { return pBarHeight; }
    // 0 (automatic) or the encoder's minimum to Limits::MaxLength (a larger
    // height is held to it); anything else becomes 0.
    void SetBarHeight(double height) override
    {
        height = Limits::Length(height);
        pBarHeight = (height == 0 || height >= mSizes.minimumBarHeight) ? height : 0;
    }
    double XDimension() const override { return pXDimension; }
    // In the encoder's range; anything else (not-a-number included) gives its default.
    void SetXDimension(double x) override
    {
        pXDimension = (x >= mSizes.minimumX && x <= mSizes.maximumX) ? x : mSizes.defaultX;
    }
    // What the two setters hold, in words.
    QString XDimensionTakes() const { return QStringLiteral("%1 to %2 mm").arg(mSizes.minimumX).arg(mSizes.maximumX); }
    QString BarHeightTakes() const
    {
        return QStringLiteral("0 (automatic), or %1 to %2 mm").arg(mSizes.minimumBarHeight).arg(Limits::MaxLength);
    }

protected:
    explicit Encoder(const Sizes& sizes = {}) : pXDimension(sizes.defaultX), mSizes(sizes) {}

    bool XInRange() const { return pXDimension >= mSizes.minimumX && pXDimension <= mSizes.maximumX; }
    // The light margin a reader needs on each side, mm: 10 modules, on a
    // picture at the output resolution in its whole pixels (ModulesLight).
    virtual double LightMargin(bool picture) const { return ModulesLight(10, pXDimension, DPI(), picture); }
    // What the light margins the drawing holds leave short of LightMargin.
    virtual double LightMarginShort(bool picture) const { return ModulesLightShort(10, pXDimension, DPI(), picture); }
    // The text size in points scaled from the default X-dimension to the module width.
    double ScaledTextSize() const { return TextSize() * pXDimension / LinearLimits::DefaultXDimension; }

    double pBarHeight = 0;
    double pXDimension;

private:
    Sizes mSizes;
};

// An encoder with light margins of 10 modules on each side.
class MarginEncoder : public Encoder {
public:
    bool QuietZones() const { return mQuietZones; }
    void SetQuietZones(bool on) { mQuietZones = on; }
    // "<" and ">" in the light margins, drawn only with the light margins.
    bool LightMarginIndicators() const { return mLightMarginIndicators; }
    void SetLightMarginIndicators(bool on) { mLightMarginIndicators = on; }
    // Without them, the light margins beside the drawing; with them, what
    // the drawing's own leave short.
    Light LightOutside(bool picture) override
    {
        const double q = mQuietZones ? LightMarginShort(picture) : LightMargin(picture);
        return {q, q, 0, 0};
    }

protected:
    using Encoder::Encoder;

    // What no settings do in these encoders' SetSymbSettings.
    static constexpr const char* NoSettings = "No settings to read.";

    bool IndicatorsDrawn() const { return mLightMarginIndicators && mQuietZones; }

    bool mQuietZones = true;
    bool mLightMarginIndicators = false;
};

template <class C>
using KeyRows = std::vector<typename SettingsText::SettingsTable<C>::Row>;

// "X-Dimension" and, when there is one, "Bar Height".
template <class C>
KeyRows<C> SizeKeys()
{
    using Keys = SettingsText::SettingsTable<C>;
    return {Keys::Millimetres(QStringLiteral("X-Dimension"), &C::XDimension, &C::SetXDimension).Takes([](const C& c) {
                return c.XDimensionTakes();
            }),
            Keys::Millimetres(QStringLiteral("Bar Height"), &C::BarHeight, &C::SetBarHeight)
                .When([](const C& c) { return c.BarHeight() > 0; })
                .Takes([](const C& c) { return c.BarHeightTakes(); })};
}

// "Light Margins" and "Light Margin Indicators".
template <class C>
KeyRows<C> MarginKeys()
{
    using Keys = SettingsText::SettingsTable<C>;
    return {Keys::YesNo(QStringLiteral("Light Margins"), &C::QuietZones, &C::SetQuietZones),
            Keys::YesNo(QStringLiteral("Light Margin Indicators"), &C::LightMarginIndicators,
                        &C::SetLightMarginIndicators)};
}

} // namespace Linear
