#pragma once
// Pieces shared by the two-width encoders: element strings of "0" (narrow) and
// "1" (wide) elements beginning with a bar, the interleaved digit pairs of
// Interleaved 2 of 5, the bar-width adjustment in output dots, the
// wide-to-narrow ratio and the settings rows of the bars' size.

#include "engine/ZephralFont.h"
#include "symbologies/common/LinearEncoder.h"
#include "symbologies/common/SettingsTable.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class BarcodeBase;
class RenderSurface;

namespace TwoWidth {

// Five elements of a digit, "0" to "9"; empty for anything else.
QString InterleavedDigitPattern(QChar digit);

// Start, the digits taken in pairs (first of each pair in the bars, second in
// the spaces), stop. An odd last digit is left out.
QString InterleavedElements(const QString& digits);

// Why a text is not the one printed under the bars of the value, the
// encoder printing held: the text under the bars is the symbol's own, its
// digits with any spaces between them, beginning with the text quoted;
// nullopt when it is, and for an encoder that holds no value (the value's
// own refusal says why).
std::optional<SettingsText::EntryFault> DisplayValueFault(const QString& text, const QString& value,
                                                          const QString& held);

// Width of an element string in modules: R for each "1", 1 for each other.
double Modules(const QString& elements, double ratio);

// The widest wide-to-narrow ratio the two-width symbols take.
inline constexpr double MostRatio = 3;

// The narrow and wide elements of a symbol: its X-dimension (mm), its
// wide-to-narrow ratio and the least ratio its symbology takes.
struct Widths {
    double x = 0;
    double ratio = 0;
    double minimumRatio = 2;
};

// Whole pixels of every narrow and every wide element at that many pixels a
// millimetre, as a printer of that resolution prints them: the narrow the
// whole number nearest the X-dimension (at least 1, a half the larger), the
// wide the whole number nearest the ratio times the narrow (a half the
// larger), held within the least ratio to MostRatio times the narrow and at
// least a pixel wider than it.
struct ElementPixels {
    double narrow = 0;
    double wide = 0;
};
ElementPixels WholeElements(const Widths& widths, double pixelsPerMillimeter);

// Where the elements' bars were laid, from the first bar's left edge to the
// last bar's right, and the narrow element's width, in mm, as filled.
struct Extent {
    double left = 0;
    double right = 0;
    double narrow = 0;
};

// What lies around a symbol's bars across its drawing: light margins of 10 X
// on both sides or none, a side bearer of that thickness (mm; 0 for none)
// outside each, and the least width of the drawing (its text's), over which
// the rest is centred.
struct Surround {
    bool quietZones = true;
    double bearer = 0;
    double least = 0;
};

// The light margin beside the bars in whole pixels on a picture at dpi: 10 X,
// or 10 narrow bars as filled (WholeElements, the width adjustment included)
// where that is more.
double LightMarginPixels(const Widths& widths, std::int64_t widthAdjustment, std::int64_t dpi);
// The same in mm; 10 X off a picture.
double LightMargin(const Widths& widths, std::int64_t widthAdjustment, std::int64_t dpi, bool picture);

// A bearer of that thickness (mm) as drawn: on a picture at dpi its whole
// pixels nearest it, at least one; elsewhere as given.
double BearerDrawn(double thickness, std::int64_t dpi, bool picture);

// Where a symbol's bars lie across its drawing, in mm.
struct Placement {
    double width = 0;  // the drawing's
    double left = 0;   // the first bar's left edge, before the width adjustment
    double bearer = 0; // each side bearer, as drawn
    Extent bars;       // the bars as DrawBars fills them
};
// Off a picture, the exact elements with light margins of 10 X. On a picture
// at dpi the elements are WholeElements, and everything is laid out around
// them on whole pixels: light margins of 10 X of the X-dimension or of the
// narrow bar as filled, whichever is more, from the bars as filled, the width
// adjustment included in both; the bearers as drawn outside them; the drawing as wide
// as that needs.
Placement Place(const QString& elements, const Widths& widths, const Surround& around, std::int64_t widthAdjustment,
                std::int64_t dpi, bool picture);

// Fills the bars of the elements from x (Placement::left), height high on y0,
// each with the width adjustment of whole dots at the DPI. On a picture every
// narrow element is the same whole pixels and every wide one too
// (WholeElements), laid from the pixel boundary nearest x; every bar and every
// space keeps at least a pixel under the adjustment. Elsewhere each element
// from its exact place.
Extent DrawBars(RenderSurface& surface, const QString& elements, double x, double y0, double height,
                const Widths& widths, std::int64_t widthAdjustment, std::int64_t dpi);

// Probe text of the ascent of the Code 39 and Codabar text row.
inline const QString CharacterProbe = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.$/+%");

// A symbol of bars over an optional text row: a gap of one module, then the
// text centred under the bars as filled, with the light-margin indicators on
// the same baseline at the drawing's edges.
struct Symbol {
    QString elements;
    double left = 0; // x of the first bar
    double width = 0;
    double height = 0;
    double x = 0; // X-dimension
    double ratio = 0;
    double minimumRatio = 2;
    bool textRow = false;
    double rowHeight = 0; // the text row less the gap
    double ascent = 0;
    ZephralFont::Ptr font;
    double points = 0;
    bool showText = false;
    QString text;
    bool indicators = false;
};

// The text row of Code 39 and Codabar: its ascent from CharacterProbe, its
// height from the text with "<>" before it when the indicators are drawn, in
// the symbol's font and size.
void MeasureCharacterRow(Symbol& symbol, const QString& text);

// A new surface of the type, painted with the encoder's colours, with the
// symbol drawn.
std::shared_ptr<RenderSurface> Draw(const BarcodeBase& encoder, std::int64_t type, const Symbol& symbol);

// The wide-to-narrow ratio on an encoder of the module width and bar height.
template <class Base>
class Encoder : public Base {
public:
    double WNRatio() const { return pWNRatio; }
    // The encoder's minimum to MostRatio; anything else is ignored.
    void SetWNRatio(double ratio)
    {
        if (ratio >= mMinimumRatio && ratio <= MostRatio) pWNRatio = ratio;
    }
    double MinimumRatio() const { return mMinimumRatio; }
    double LightMargin(bool picture) const override
    {
        return TwoWidth::LightMargin({this->XDimension(), pWNRatio, mMinimumRatio}, this->WidthAdjustment(),
                                     this->DPI(), picture);
    }
    // The drawing holds LightMargin itself (Place).
    double LightMarginShort(bool) const override { return 0; }
    // That range in words.
    QString WNRatioTakes() const { return QStringLiteral("%1 to %2").arg(mMinimumRatio).arg(MostRatio); }

protected:
    Encoder(const Linear::Sizes& sizes, double minimumRatio, double ratio)
        : Base(sizes), pWNRatio(ratio), mMinimumRatio(minimumRatio)
    {
    }

    // What no settings do in these encoders' SetSymbSettings.
    static constexpr const char* NoSettings = "No settings given.";

    double pWNRatio;

private:
    double mMinimumRatio;
};

// With light margins (Codabar, Code 39, Interleaved 2 of 5).
using MarginEncoder = Encoder<Linear::MarginEncoder>;

// What only Code 39 or Codabar knows of its symbol.
struct Characters {
    QString elements; // the bar widths
    QString measured; // the text the row's height is measured from
    QString shown;    // the text drawn under the bars
    double points = 0;
    bool textRow = false;
};

// The Code 39 or Codabar symbol on a new surface of the type: its text row
// measured, from the light margin when there is one. Null without a size or
// without bars.
std::shared_ptr<RenderSurface> DrawCharacters(MarginEncoder& encoder, std::int64_t type, const Characters& characters);
// The width (mm) of that symbol of the elements on a picture at the encoder's
// DPI (Place); 0 without a size.
double CharactersPictureWidth(MarginEncoder& encoder, const QString& elements);

// "X-Dimension", "W/N Ratio" and, when there is one, "Bar Height".
template <class C>
Linear::KeyRows<C> SizeKeys()
{
    Linear::KeyRows<C> rows = Linear::SizeKeys<C>();
    rows.insert(rows.begin() + 1,
                SettingsText::SettingsTable<C>::Number(QStringLiteral("W/N Ratio"), &C::WNRatio, &C::SetWNRatio)
                    .Takes([](const C& c) { return c.WNRatioTakes(); }));
    return rows;
}

} // namespace TwoWidth
