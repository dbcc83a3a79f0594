#pragma once
// State and settings shared by the DataBar encoders that carry one GTIN
// (omnidirectional, truncated, stacked, stacked omnidirectional, limited).

#include "engine/BarcodeSettings.h"
#include "symbologies/databar/DataBarCharacters.h"

#include <QString>

#include <limits>

namespace DataBar {

class DataBarEncoder {
public:
    virtual ~DataBarEncoder() = default;

    // These symbols take their height from the symbol height alone.
    virtual double BarHeight() const { return 0; }
    virtual void SetBarHeight(double) {}

    // Empty, or 13 digits and their GS1 check digit; see NormalizedValue.
    virtual QString Value() const { return pValue; }
    virtual void SetValue(const QString& value);

    // Module width in mm, 0.25 to 1.016; anything else stores 0.254.
    virtual double XDimension() const { return pXDimension; }
    virtual void SetXDimension(double x);

    // The linkage flag (a composite component goes with the symbol).
    bool LinkageFlag() const { return mLinkageFlag; }
    void SetLinkageFlag(bool on) { mLinkageFlag = on; }

    // The "Symbology" entry and the encoder's own entries after the common ones.
    void AppendOwnSettings(BarcodeSettings& settings) const;
    // Applies "Value", "X-Dimension", "Symbol Height" and "Linkage Flag" in list
    // order; other keys are ignored.
    void ApplyOwnSettings(const BarcodeSettings& settings);

protected:
    struct Kind {
        const char* symbology;
        bool hasSymbolHeight;
        double minimumHeight;
        double maximumHeight;
        double defaultHeight;
        bool indicatorZeroOrOne;
    };
    explicit DataBarEncoder(const Kind& kind);

    // Symbol height in X, kept within the kind's range.
    double SymbolHeightInX() const { return pSymbolHeight; }
    // "Symbol Height" read from settings; ignored unless a class has the height.
    virtual void ApplySymbolHeight(double height) { (void)height; }
    void StoreSymbolHeight(double height);
    bool HeightInRange(double height) const { return height >= mKind.minimumHeight && height <= mKind.maximumHeight; }
    bool XInRange() const { return pXDimension >= 0.25 && pXDimension <= 1.016; }

    static constexpr double kNoLimit = std::numeric_limits<double>::infinity();

private:
    Kind mKind;
    bool mLinkageFlag = false;
    double pSymbolHeight;
    QString pValue;
    double pXDimension = 0.254;
};

} // namespace DataBar
