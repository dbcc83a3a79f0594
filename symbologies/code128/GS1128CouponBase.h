#pragma once
// What the two coupon symbols share: a UPC-A or EAN-13 symbol with a GS1-128 symbol to
// its right on one baseline, one X-dimension, one bar height and one text band. The
// GS1-128 part puts an FNC1 separator after every element string but the last.

#include "engine/ZephralFont.h"
#include "gs1/GS1ElementString.h"
#include "gs1/ValidatorErrorDescription.h"
#include "symbologies/common/TableSettings.h"
#include "symbologies/eanupc/EANUPCEncoder.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class GS1128CouponBase : public SettingsText::TableSettings<GS1128CouponBase, EANUPC::GapEncoder> {
public:
    using Elements = std::vector<std::shared_ptr<GS1ElementString>>;

    double MillimeterHeight() override;
    double MillimeterWidth() override;

    // The gap between the two symbols is 10 to 12 modules, at first 10.
    // Copies of the element strings, display texts included; a missing element raises
    // NilObjectException after the ones before it are stored. Element strings beyond
    // what a GS1-128 symbol carries (LinearLimits::GS1128DataCharacters characters of AIs
    // and data), or with a data field longer than its AI's, raise InvalidArgumentException
    // and keep the elements the coupon had.
    virtual void SetGS1128Value(const Elements& elements);

    // What keeps an element string, given as its AI and data field, out of a
    // coupon's GS1-128 part: an AI other than the coupon's (8100, 8101, 8102,
    // 8110 and 21), an offer code 8100 to 8102 of other than its digits, or
    // data GS1 validation refuses (8110 and 21, as in GS1-128). The reason
    // follows the AI in a message; nullopt for an element the part takes.
    // Drawing and reading settings leave this to their callers.
    static std::optional<GS1ElementStringMessages::ElementFault> CouponElementFault(
        const QString& applicationIdentifier, const QString& dataField);
    // How many digits an offer code takes (8100: 6, 8101: 10, 8102: 2); 0 for another AI.
    static qsizetype OfferCodeDigits(const QString& applicationIdentifier);

    // Element strings the coupon's part does not take (CouponElementFault) or
    // that would not reach the symbol whole, then a coupon whose value draws
    // without element strings: a GS1-128 symbol of its start, FNC1, check
    // and stop characters only.
    std::optional<ValueRefusal> WrittenEntriesFault(const BarcodeSettings& given) override;
    // A coupon's value and element strings are no one rule.
    QString ValueTakes() const override { return {}; }

    // The coupon data, in symbol order.
    Elements ElementStrings;
    // ">" flush with the right edge.
    bool LightMarginIndicator = false;

    // The GS1-128 part's encodation.
    std::int64_t GS1Checksum() const;
    QString GS1ElementWidths() const;
    QString GS1ParseElementStringsToDisplayText() const;
    void GS1ParseElementStringsToInts(std::vector<std::int64_t>& codes) const;
    void GS1SymbolRepresentation(std::vector<std::int64_t>& values) const;

protected:
    // The leading symbol's light margin before it, 10 modules after the GS1-128 symbol.
    std::pair<double, double> LightMargins() const override { return {LeadingModules() - 95, 10}; }

    GS1128CouponBase();

    // Modules before the GS1-128 part's gap: the left light margin and the 95 modules of
    // the UPC-A or EAN-13 symbol.
    virtual double LeadingModules() const = 0;
    virtual QString SymbologyName() const = 0;
    virtual QString StoredValue() const = 0;
    virtual void ApplyValue(const QString& value) = 0;

    bool InRange() const { return EANUPC::XInRange(pXDimension) && pBarHeight >= 0; }

    // The measurements and vertical layout of a drawing.
    struct Frame {
        double x = 0;         // X-dimension
        double size = 0;      // text size K
        double ascent = 0;    // ink ascent of "0123456789()"
        double inkHeight = 0; // ink height of "0123456789()"
        double band = 0;      // text band height
        double width = 0;     // W
        double height = 0;    // H
        double normalBottom = 0, normalHeight = 0;
        double longBottom = 0, longHeight = 0;
        double baseline = 0;
    };
    Frame MakeFrame();

    // A bar of the given width at x, normal or long, with the width adjustment.
    void FillBar(RenderSurface& surface, const Frame& frame, double x, double width, bool longBar) const;

    // From p, the twelve symbol characters of the digits in their number sets with the
    // centre guard after the sixth, then the right guard; each digit centred under its
    // character when the text is shown. With upcEnds the first and the last character
    // have long bars and no digit under them.
    void DrawCharacters(RenderSurface& surface, const Frame& frame, double p, const QString& sets,
                        const QString& digits, bool upcEnds) const;

    // A new surface of the type with the background painted and the bar colour chosen.
    std::shared_ptr<RenderSurface> NewSurface(std::int64_t type, const Frame& frame) const;

    // The GS1-128 part from x with its text centred under it and the indicator; false
    // when it has no bars.
    bool DrawCouponPart(RenderSurface& surface, const Frame& frame, double x) const;

    // The size, the frame's or less, and the baseline at which the text's ink stays
    // in the room under the GS1-128 part: no wider than its bars (room), from the
    // bottom edge to one module under the bars. The text stands on the digits'
    // baseline unless its ink would reach past the room there.
    struct TextFit {
        double size = 0;
        double baseline = 0;
    };
    static TextFit FittedText(const QString& text, const ZephralFont::Ptr& font, const Frame& frame, double room);
    // The ink of a line of the text at the frame's size above and below its
    // baseline: that of its highest and of its lowest character, each measured
    // alone, so that texts of the same characters are not drawn again to be
    // measured. Digits and brackets reach no further than the frame's
    // measurement of them.
    static std::pair<double, double> InkExtent(const QString& text, const ZephralFont::Ptr& font, const Frame& frame);

private:
    friend SettingsText::TableSettings<GS1128CouponBase, EANUPC::GapEncoder>;
    static const SettingsText::SettingsTable<GS1128CouponBase>& Keys();
    static constexpr const char* NoSettings = "No settings to read.";
};
