#pragma once
// ITF-14: thirteen digits and their GS1 check digit as Interleaved 2 of 5,
// with light margins of 10 X and a bearer bar framing the symbol, running
// above and below it only, or left out.

#include "symbologies/common/DigitValues.h"
#include "symbologies/common/TableSettings.h"
#include "symbologies/twowidth/TwoWidth.h"

#include <QString>
#include <QStringView>
#include <optional>

class ZephralITF14 : public SettingsText::TableSettings<ZephralITF14, TwoWidth::Encoder<Linear::Encoder>> {
public:
    static inline const QString SymbologyName = QStringLiteral("ITF-14");
    // The value text's first character the symbol does not draw, in words.
    std::optional<QString> ValueCharacterFault(const QString& text) const override;
    // Digits of the symbol, its check digit included.
    static constexpr qsizetype ValueDigits = 14;
    // What a value as written takes ("13 digits, or 14 with its check digit"), and why
    // one is not taken as written (no digits or too many, another check
    // digit than its own), nullopt when it is: fewer than 13 digits are
    // completed with zeros, as the editor's field and its batch rows complete
    // them (DigitValues::CompletedGS1Value, the settings' "Value" read so).
    // SetValue replaces a check digit; the batch rows and the render tool ask
    // this first.
    static QString Takes() { return DigitValues::CheckedTakes(ValueDigits); }
    static std::optional<QString> ValueFault(QStringView value)
    {
        return DigitValues::CompletedGS1Fault(value, ValueDigits);
    }
    // Bearer bar thickness in mm, whatever the X-dimension.
    static constexpr double BearerThickness = 4.8;
    static constexpr double AutomaticBarHeight = 32;

    ZephralITF14();

    // X-dimension 0.25 to 1.016 mm, else 1.016; bar height 0 (automatic,
    // 32 mm) or at least 12.7 mm; W/N ratio 2.25 to 3, at first 2.5.

    QString Value() const { return pValue; }
    // 13 digits, or 14 whose last is replaced: stores them with their GS1
    // check digit and the grouped display text; anything else leaves the
    // value empty.
    void SetValue(const QString& value);
    QString DisplayValue() const { return pDisplayValue; }
    void SetDisplayValue(const QString& text);
    // 0 complete frame, 1 top and bottom, any other value none.
    std::int64_t BearerBar = 0;
    // The editor's "Format Digits" choice and typed text, kept for the settings.
    bool srFormatDigits = false;
    QString srValueInput;
    // A value that its "Value Input" does not give, as the editor's field
    // reads the text (DigitValues::CompletedGS1, after a leading "(01)").
    std::optional<ValueRefusal> ValueEntriesFault() const override;
    // A written "Value" is held to ValueFault.
    std::optional<ValueRule> WrittenValueRule() const override { return RuleOf<ZephralITF14>(); }

    // The 77 elements of a valid value; empty otherwise.
    QString BinaryBarValues() const;

    double MillimeterWidth() override;
    double MillimeterHeight() override;
    double PictureMillimeterWidth() override;
    double PictureMillimeterHeight() override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

protected:
    double AutomaticTextSize() const override { return 20.5; }

private:
    friend SettingsText::TableSettings<ZephralITF14, TwoWidth::Encoder<Linear::Encoder>>;
    static const KeyTable& Keys();

    double TextPoints() const;
    bool Framed() const { return BearerBar == 0; }
    bool HasBearers() const { return BearerBar == 0 || BearerBar == 1; }
    // The bars across the drawing, on a picture or not.
    TwoWidth::Placement Placed(bool picture) const;
    // The bars' height as drawn (mm): on a picture its whole pixels, the
    // fraction of a pixel rounded up, so that with the bearers' whole pixels
    // the symbol ends on a pixel boundary and its last row is drawn whole.
    double DrawnBarHeight(bool picture) const;
    // The symbol's height with bearers that thick (mm) and the bars as drawn.
    double Height(double bearer, bool picture) const;
    // The frame's left and right bearers beside the bars placed so, on a
    // symbol width mm wide, its top and bottom bearers t mm thick.
    void DrawSideBearers(RenderSurface& surface, const TwoWidth::Placement& place, double width, double barBottom,
                         double barHeight, double t) const;

    QString pValue;
    QString pDisplayValue;
};
