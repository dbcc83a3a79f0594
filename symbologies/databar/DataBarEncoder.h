#pragma once
// State, settings and sizes shared by the DataBar encoders that carry one GTIN
// (omnidirectional, truncated, stacked, stacked omnidirectional, limited).

#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "symbologies/common/DigitValues.h"
#include "symbologies/common/TableSettings.h"
#include "symbologies/databar/DataBarCharacters.h"
#include "symbologies/databar/DataBarSupport.h"

#include <QString>
#include <QStringView>

#include <limits>
#include <optional>

namespace DataBar {

class DataBarEncoder : public SettingsText::TableSettings<DataBarEncoder> {
public:
    // These symbols take their height from the symbol height alone.
    double BarHeight() const override { return 0; }
    void SetBarHeight(double) override {}

    // Module width in mm, 0.25 to 1.016; anything else stores 0.254.
    double XDimension() const override { return pXDimension; }
    void SetXDimension(double x) override;

    // The larger of the symbol's modules times X and the human-readable text.
    double MillimeterWidth() override;
    // On a picture: as wide as its modules of whole pixels and the text.
    double PictureMillimeterWidth() override;
    // Symbol height plus the text band; 0 when X or the height is out of range.
    double MillimeterHeight() override;

    // Draws background, bars and the human-readable text on a new surface of
    // type 1 (raster at DPI) or 2 (PostScript); none when nothing can be drawn.
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

    // Digits of the symbol, its check digit included.
    static constexpr qsizetype ValueDigits = 14;
    // What a value as written takes ("13 digits, or 14 with its check
    // digit"), and why one is not taken as written (no digits or too many,
    // another check digit than its own), nullopt when it is: fewer than 13
    // digits are completed with zeros (CompletedValue), as the editor's field
    // and its batch rows complete them. SetValue replaces a check digit; the
    // render tool asks this first.
    static QString Takes() { return DigitValues::CheckedTakes(ValueDigits); }
    static std::optional<QString> ValueFault(QStringView value);
    // A written "Value" is held to ValueFault.
    std::optional<ValueRule> WrittenValueRule() const override { return RuleOf<DataBarEncoder>(); }
    // Fewer than 13 digits with zeros after them up to 13, then their GS1
    // check digit; any other text as it is.
    static QString CompletedValue(const QString& value);

    // Empty, or 13 digits and their GS1 check digit; see NormalizedValue.
    virtual QString Value() const { return pValue; }
    virtual void SetValue(const QString& value);
    // The value text's first character the symbol does not draw, in words.
    std::optional<QString> ValueCharacterFault(const QString& text) const override;
    // The "Value" entry of a settings text as the encoder reads it: SetValue
    // here; a kind whose editor's field reads a value otherwise reads it so.
    virtual void SetWrittenValue(const QString& value) { SetValue(CompletedValue(value)); }

    // The linkage flag (a composite component goes with the symbol).
    bool LinkageFlag() const { return mLinkageFlag; }
    void SetLinkageFlag(bool on) { mLinkageFlag = on; }

    // The "Symbology" entry and the encoder's own entries after the common ones.
    void AppendOwnSettings(BarcodeSettings& settings) const;
    // Applies "Value", "X-Dimension", "Symbol Height" and "Linkage Flag" in list
    // order; other keys are ignored.
    void ApplyOwnSettings(const BarcodeSettings& settings);

    // "(01)" followed by the value.
    QString HumanReadableText() const { return QStringLiteral("(01)") + Value(); }

protected:
    struct Kind {
        const char* symbology;
        std::int64_t modules;
        bool hasSymbolHeight;
        double minimumHeight;
        double maximumHeight;
        double defaultHeight;
        bool indicatorZeroOrOne;
    };
    static const Kind OmnidirectionalKind;
    static const Kind TruncatedKind;
    static const Kind StackedKind;
    static const Kind StackedOmnidirectionalKind;
    static const Kind LimitedKind;
    explicit DataBarEncoder(const Kind& kind);

    double AutomaticTextSize() const override { return 6; }

    // The symbol's elements, left to right and row after row; empty when the
    // value cannot be encoded.
    virtual Widths ElementWidths() const = 0;
    // Draws the symbol with its left edge and module width across from the grid
    // and its bottom at bottom (the symbol reaches the top of the surface);
    // false when it cannot be encoded. Here: the elements as one row of the
    // symbol height; the stacked kinds draw their rows and separators.
    virtual bool DrawSymbol(RenderSurface& surface, const ModuleGrid& grid, double bottom,
                            const BarAdjustment& adjustment);
    // Resolution at which the text is measured to centre it.
    virtual std::int64_t TextCentringDpi() const { return 600; }

    // Symbol height in multiples of X, kept within the kind's range; a kind
    // without a height of its own ignores a new one. Public in the kinds with
    // a height.
    virtual double SymbolHeight() const { return pSymbolHeight; }
    virtual void SetSymbolHeight(double height);
    double SymbolHeightInX() const { return pSymbolHeight; }

    bool XInRange() const { return pXDimension >= 0.25 && pXDimension <= 1.016; }
    bool HeightInRange() const { return pSymbolHeight >= mKind.minimumHeight && pSymbolHeight <= mKind.maximumHeight; }
    std::int64_t Modules() const { return mKind.modules; }

    // Text size in points: TextSize at X = 0.254 mm, scaled with X.
    double TextPoints() const;
    // Gap of one X, the line height, less the blank below the digits' ink.
    double TextBand() const;
    // Ink ascent of digits and parentheses.
    double TextAscent() const;
    // Width of the human-readable text measured at dpi.
    double TextWidth(std::int64_t dpi) const;

    static constexpr double kNoLimit = std::numeric_limits<double>::infinity();

private:
    // The keys of the settings, AppendOwnSettings and ApplyOwnSettings.
    friend SettingsText::TableSettings<DataBarEncoder>;
    static const SettingsText::SettingsTable<DataBarEncoder>& Keys();
    static constexpr const char* NoSettings = "No settings to apply.";

    Kind mKind;
    bool mLinkageFlag = false;
    double pSymbolHeight;
    QString pValue;
    double pXDimension = 0.254;
};

} // namespace DataBar
