#pragma once
// State and operations shared by the two variable-length DataBar encoders
// (Expanded and Expanded Stacked): the element strings, the X-dimension, the
// display text, the input checks, the element-string settings entries and the
// text measurements.

#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/databar/ExpandedEncoding.h"

#include <QString>

#include <optional>

namespace DataBar {

class ExpandedEncoder : public BarcodeBase {
public:
    using Elements = ExpandedEncoding::Elements;

    // The symbol's content in encodation order; missing entries are passed
    // over by the display text and the settings, and make the encodation
    // raise NilObjectException.
    Elements ElementStrings;

    // The height follows from the symbol height or the row height.
    double BarHeight() const override { return 0; }
    void SetBarHeight(double) override {}

    // Module width in mm, 0.25 to 1.016; anything else stores 0.254.
    double XDimension() const override { return pXDimension; }
    void SetXDimension(double x) override;

    // True when the element widths cannot be built, unless the input is too short.
    virtual bool InputTooLong();
    // True when the display text has fewer than 4 characters.
    virtual bool InputTooShort() const;

    // Element strings GS1 does not validate or that would not reach the
    // symbol whole, then element strings too short to draw.
    std::optional<ValueRefusal> WrittenEntriesFault(const BarcodeSettings& given) override;
    // Element strings too short or too long to draw.
    std::optional<ValueRefusal> ValueSizeFault() override;
    // Element strings, in the words of a symbol without them.
    QString ValueTakes() const override;
    QStringList ValueTakesKeys() const override;

    // The display texts of the element strings as encoded run together.
    QString ParseElementStringsToDisplayText() const;

    // The element strings as the symbol carries them: a leading (01) of 13
    // digits, or of 14 characters whose first 13 are digits, is encoded as
    // those 13 digits and their GS1 check digit, so that element holds them
    // (with the display text of the typed digits dropped); the others are the
    // same objects.
    Elements EncodedElementStrings() const;

    // The element widths of the whole symbol; none when the content cannot be encoded.
    virtual std::optional<Widths> ElementWidths() const = 0;

    // The encodation's tables and check value.
    static std::optional<Widths> FinderPattern(const QString& name) { return ExpandedEncoding::FinderPattern(name); }
    static std::optional<QStringList> FinderPatternSequence(std::int64_t count)
    {
        return ExpandedEncoding::FinderPatternSequence(count);
    }
    static std::int64_t Checksum(const Widths& widths) { return ExpandedEncoding::Checksum(widths); }

protected:
    // What no settings do in these encoders' SetSymbSettings.
    static constexpr const char* NoSettings = "No settings to apply.";

    double AutomaticTextSize() const override { return 6; }

    // The first row of a kind's settings table after "Symbology": the element
    // strings as encoded, so that the settings give back the same symbol; the
    // elements read are added to the symbol's.
    template <class Kind>
    static typename SettingsText::SettingsTable<Kind>::Row ElementKeys()
    {
        using Keys = SettingsText::SettingsTable<Kind>;
        return Keys::Elements([](const Kind& kind) { return kind.EncodedElementStrings(); },
                              [](Kind& kind, Elements read) {
                                  for (const auto& element : read) kind.ElementStrings.push_back(element);
                              });
    }

    bool XInRange() const { return pXDimension >= 0.25 && pXDimension <= 1.016; }

    // Text size in points: TextSize at X = 0.254 mm, scaled with X.
    double TextPoints() const;
    // Width of the display text measured at 600 DPI.
    double TextWidth(const QString& text) const;
    // Ink ascent of digits and parentheses.
    double TextAscent() const;
    // One X, then the line height less the blank below the display text's ink.
    double TextBand(const QString& text) const;

private:
    double pXDimension = 0.254;
};

} // namespace DataBar
