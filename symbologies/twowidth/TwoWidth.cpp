/*
 * Lays out and draws bar codes whose elements have two widths. A symbol is a string of elements in
 * which 1 is wide and anything else narrow, with bars at the even places and spaces at the odd
 * ones. Place works out the drawing's width and where the bars lie, and DrawBars fills them; on a
 * picture both count in whole pixels through WholeElements and AdjustmentPixels, elsewhere in
 * exact millimetres. The two must go on rounding alike, or the bars would not lie where Place made
 * room for them. DrawCharacters measures the text row, calls Place and hands the filled Symbol to
 * Draw.
 */
#include "symbologies/twowidth/TwoWidth.h"

#include "engine/BarcodeBase.h"
#include "engine/RenderSurface.h"
#include "engine/TextMeasurement.h"
#include "platform/MessageText.h"
#include "platform/Picture.h"
#include "symbologies/common/LinearBars.h"
#include "symbologies/common/LinearText.h"
#include "symbologies/common/SymbolSurface.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace TwoWidth {

std::optional<SettingsText::EntryFault> DisplayValueFault(const QString& text, const QString& value,
                                                          const QString& held)
{
    // Without a value there is nothing to compare the text with, so no fault is reported.
    if (value.isEmpty()) return std::nullopt;
    QString digits = text;
    // Spaces alone are ignored: for the value 1234 the text \"12 34\" passes and \"12-34\" is a
    // fault.
    digits.remove(QLatin1Char(' '));
    if (digits != value) {
        return QStringLiteral("%1 is not the text under the bars of %2: it takes the value's digits, with spaces "
                              "between them if any")
            .arg(Platform::QuotedInMessage(text), Platform::QuotedInMessage(value));
    }
    // The digits are right by now; what remains is whether the text held in the end is this one,
    // spaces included.
    if (held == text) return std::nullopt;
    return SettingsText::EntryFault{
        QStringLiteral("%1 is not printed: the \"Value\" entry after it prints %2, its own text")
            .arg(Platform::QuotedInMessage(text), Platform::QuotedInMessage(held)),
        {QStringLiteral("Value")}};
}

// Gives five elements, two of them wide. Anything but 0 to 9 gives an empty string, which
// InterleavedElements takes as a sign to skip the pair.
QString InterleavedDigitPattern(QChar digit)
{
    static const char* const patterns[10] = {"00110", "10001", "01001", "11000", "00101",
                                             "10100", "01100", "00011", "10010", "01010"};
    if (digit < QLatin1Char('0') || digit > QLatin1Char('9')) return {};
    return QString::fromLatin1(patterns[digit.unicode() - '0']);
}

// The first digit of a pair goes into the bars and the second into the spaces. For 12 the patterns
// 10001 and 01001 interleave to 1001000011, between the start 0000 and the stop 100. Start and
// pairs have even lengths, so every pair and the stop begin with a bar. A last digit without a
// partner is left out, as is a pair with a character that is not a digit.
QString InterleavedElements(const QString& digits)
{
    QString elements = QStringLiteral("0000");
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        const QString bars = InterleavedDigitPattern(digits[i]);
        const QString spaces = InterleavedDigitPattern(digits[i + 1]);
        if (bars.isEmpty() || spaces.isEmpty()) continue;
        for (int j = 0; j < 5; ++j) {
            elements += bars[j];
            elements += spaces[j];
        }
    }
    return elements + QStringLiteral("100");
}

// The elements for the digits 12 are 12 narrow and 5 wide ones, 27 modules at a ratio of 3.
double Modules(const QString& elements, double ratio)
{
    double modules = 0;
    for (const QChar c : elements) modules += c == QLatin1Char('1') ? ratio : 1.0;
    return modules;
}

namespace {

// Takes up floating-point error, so that a product a hair off a whole number or a half is not
// rounded to the wrong side.
constexpr double Tolerance = 1e-9;

// The whole number nearest, a half the larger.
double Nearest(double v)
{
    return std::floor(v + 0.5 + Tolerance);
}

double Pixels(const QString& elements, const ElementPixels& pixels)
{
    double total = 0;
    for (const QChar c : elements) total += c == QLatin1Char('1') ? pixels.wide : pixels.narrow;
    return total;
}

// The adjustment's pixels on a picture: how far the bars' left edges move and
// how far their right edges move.
struct Moves {
    double left = 0, right = 0;
};
// Each edge goes to pixels on its own, rather than the shift and the widening, and the widening in
// pixels is the difference of the two.
Moves AdjustmentPixels(std::int64_t widthAdjustment, std::int64_t dpi, double p)
{
    const LinearBars::Adjustment adjustment = LinearBars::WidthAdjustment(widthAdjustment, dpi);
    const double left = RenderSurface::PixelEdge(adjustment.shift * p);
    return {left, RenderSurface::PixelEdge((adjustment.shift + adjustment.widen) * p)};
}

} // namespace

ElementPixels WholeElements(const Widths& widths, double pixelsPerMillimeter)
{
    const double narrow = std::max(1.0, Nearest(widths.x * pixelsPerMillimeter));
    // A wide element is at least one pixel wider than a narrow one and not below the minimum
    // ratio. With 3 pixels narrow, a ratio of 2.1 and a minimum of 2.05, the nearest is 6, but
    // 6.15 rounds up to 7, so wide is 7.
    const double least = std::max(narrow + 1, std::ceil(widths.minimumRatio * narrow - Tolerance));
    // Raised to least where the greatest ratio allows less, since std::clamp needs its bounds in
    // order.
    const double most = std::max(least, std::floor(MostRatio * narrow + Tolerance));
    return {narrow, std::clamp(Nearest(widths.ratio * narrow), least, most)};
}

double LightMarginPixels(const Widths& widths, std::int64_t widthAdjustment, std::int64_t dpi)
{
    const double p = static_cast<double>(dpi) / 25.4;
    const ElementPixels pixels = WholeElements(widths, p);
    const Moves moves = AdjustmentPixels(widthAdjustment, dpi, p);
    // A reader takes the module from the bars as filled: a widened narrow bar
    // asks for more light.
    const double narrow = pixels.narrow + std::max(0.0, moves.right - moves.left);
    // Ten modules, by the nominal or the drawn width, whichever is more. Without adjustment at 254
    // dpi, 0.37 mm is drawn as 4 pixels and gets 40, not 37. The tolerance keeps rounding error
    // from adding a pixel.
    return std::ceil(std::max(10 * widths.x * p, 10 * narrow) - RenderSurface::EdgeTolerance);
}

double LightMargin(const Widths& widths, std::int64_t widthAdjustment, std::int64_t dpi, bool picture)
{
    if (!picture || dpi < 1) return 10 * widths.x;
    return LightMarginPixels(widths, widthAdjustment, dpi) / (static_cast<double>(dpi) / 25.4);
}

double BearerDrawn(double thickness, std::int64_t dpi, bool picture)
{
    if (!picture || dpi < 1 || !(thickness > 0)) return thickness;
    const double p = static_cast<double>(dpi) / 25.4;
    // A bearer thinner than a pixel is still drawn one pixel thick; a thickness of 0 or less was
    // returned unchanged above.
    return std::max(1.0, RenderSurface::PixelEdge(thickness * p)) / p;
}

Placement Place(const QString& elements, const Widths& widths, const Surround& around, std::int64_t widthAdjustment,
                std::int64_t dpi, bool picture)
{
    Placement place;
    if (!picture || dpi < 1) {
        // Widths here are nominal and the adjustment is left out, as in the extent DrawBars
        // returns off a picture. With 27 modules of 0.5 mm, quiet zones and no bearer, the bars
        // run from 5 to 18.5 in a width of 23.5.
        const double modules = Modules(elements, widths.ratio);
        const double bars = modules * widths.x;
        place.bearer = std::max(0.0, around.bearer);
        place.left = place.bearer + (around.quietZones ? 10 * widths.x : 0);
        place.width = (modules + (around.quietZones ? 20 : 0)) * widths.x + 2 * place.bearer;
        // A drawing below the least width is widened with the bars centred: a least of 30 in that
        // example puts them at 8.25.
        if (around.least > place.width) {
            place.width = around.least;
            place.left = std::max(place.left, (place.width - bars) / 2);
        }
        place.bars = {place.left, place.left + bars, widths.x};
        return place;
    }
    // In pixels, then back to millimetres: every place below is whole.
    const double p = static_cast<double>(dpi) / 25.4;
    const ElementPixels pixels = WholeElements(widths, p);
    const double bars = Pixels(elements, pixels);
    const Moves moves = AdjustmentPixels(widthAdjustment, dpi, p);
    const double quiet = around.quietZones ? LightMarginPixels(widths, widthAdjustment, dpi) : 0;
    const double bearer = around.bearer > 0 ? BearerDrawn(around.bearer, dpi, true) * p : 0;
    // Bars that move outward get extra pixels, so the light margin stays whole beside the bars as
    // drawn. A left move of -1 adds one pixel here, and the first bar then begins right at the
    // margin's end.
    double left = bearer + quiet + std::max(0.0, -moves.left);
    double width = left + bars + std::max(0.0, moves.right) + quiet + bearer;
    const double least = std::ceil(around.least * p - RenderSurface::EdgeTolerance);
    if (least > width) {
        // An odd pixel goes to the right: 5 spare ones give 2 on the left and 3 on the right.
        left += std::floor((least - width) / 2);
        width = least;
    }
    place.width = width / p;
    // The start before adjustment, since DrawBars applies the move itself; place.bars holds the
    // edges after it.
    place.left = left / p;
    place.bearer = bearer / p;
    place.bars = {(left + moves.left) / p, (left + bars + moves.right) / p, pixels.narrow / p};
    return place;
}

// Returns the bars' extent in millimetres, by which Draw centres the text. On a picture the scale
// comes from the surface, while Place takes it from dpi, so their pixels agree where the two
// scales are the same.
Extent DrawBars(RenderSurface& surface, const QString& elements, double x, double y0, double height,
                const Widths& widths, std::int64_t widthAdjustment, std::int64_t dpi)
{
    if (surface.GetType() == RenderSurface::Raster && surface.Pict()) {
        // A reader tells each element narrow or wide: every narrow element is
        // the same whole pixels and every wide one too, laid pixel to pixel.
        const double p = surface.PictPixelsPerMillimeter();
        const ElementPixels pixels = WholeElements(widths, p);
        const Moves moves = AdjustmentPixels(widthAdjustment, dpi, p);
        const double shift = moves.left, widen = moves.right - moves.left;
        double column = RenderSurface::PixelEdge(x * p);
        const double first = column + shift;
        double last = first;
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const double width = elements[i] == QLatin1Char('1') ? pixels.wide : pixels.narrow;
            if (i % 2 == 0) {
                // A bar keeps at least one pixel however much the adjustment narrows it: 2 pixels
                // narrowed by 2 are still filled as 1.
                last = std::max(column + width + shift + widen, column + shift + 1);
                surface.FillBarColumns(column + shift, last, y0, height);
            }
            // Advances by the width without adjustment, so the adjustment does not add up along
            // the symbol.
            column += width;
        }
        return {first / p, last / p, pixels.narrow / p};
    }
    const LinearBars::Adjustment adjustment = LinearBars::WidthAdjustment(widthAdjustment, dpi);
    const double nominal = Modules(elements, widths.ratio) * widths.x;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const double width = elements[i] == QLatin1Char('1') ? widths.ratio * widths.x : widths.x;
        if (i % 2 == 0) LinearBars::FillBar(surface, x + adjustment.shift, y0, width + adjustment.widen, height);
        x += width;
    }
    // x has moved to the end of the last element by now, so the start is found by taking the
    // nominal width off again.
    return {x - nominal, x, widths.x};
}

// Reads the symbol's font, points and indicators, so these must be set before the call.
void MeasureCharacterRow(Symbol& symbol, const QString& text)
{
    symbol.ascent = PictureFunctions::TextAscentMeasurement(CharacterProbe, symbol.font, symbol.points, 600);
    // The indicators stand in the same row as the text, so their characters count in its height.
    const QString sample = symbol.indicators ? QStringLiteral("<>") + text : text;
    symbol.rowHeight = LinearText::RowHeight(sample, symbol.font, symbol.points);
}

std::shared_ptr<RenderSurface> Draw(const BarcodeBase& encoder, std::int64_t type, const Symbol& symbol)
{
    const Symbol& s = symbol;
    double barHeight = s.height, barBottom = 0, baseline = 0;
    if (s.textRow) {
        // Heights run up from the bottom edge: text row, a gap of one module, then bars to the
        // top. With height 20, module 0.5, row 3 and ascent 2.5, the bars are 16.5 high from 3.5
        // and the baseline lies at 0.5.
        barHeight = s.height - s.x - s.rowHeight;
        barBottom = s.height - barHeight;
        baseline = barBottom - s.x - s.ascent;
    }

    auto surface = SymbolSurface::Painted(encoder, type, s.width, s.height);
    if (s.textRow) surface->SetFont(s.font, s.points, encoder.TextMetricKerning());
    if (s.indicators) LinearText::DrawLeftIndicator(*surface, s.font, s.points, baseline);
    const Extent bars = DrawBars(*surface, s.elements, s.left, barBottom, barHeight, {s.x, s.ratio, s.minimumRatio},
                                 encoder.WidthAdjustment(), encoder.DPI());
    if (s.showText) {
        // Centred on the bars as drawn rather than on the whole drawing.
        const double textWidth = PictureFunctions::StringWidthAsMeasurement(s.text, s.font, s.points, 600);
        surface->DrawText((bars.left + bars.right - textWidth) * 0.5, baseline, s.text, 0);
    }
    if (s.indicators) LinearText::DrawRightIndicator(*surface, s.font, s.points, baseline, s.width);
    return surface;
}

namespace {

// The Code 39 or Codabar bars across their drawing, light margins as chosen.
Placement CharactersPlace(const MarginEncoder& encoder, const QString& elements, bool picture)
{
    // Just the first member of Surround is given; the others keep their defaults.
    return Place(elements, {encoder.XDimension(), encoder.WNRatio(), encoder.MinimumRatio()}, {encoder.QuietZones()},
                 encoder.WidthAdjustment(), encoder.DPI(), picture);
}

} // namespace

std::shared_ptr<RenderSurface> DrawCharacters(MarginEncoder& encoder, std::int64_t type, const Characters& characters)
{
    Symbol symbol;
    symbol.x = encoder.XDimension();
    symbol.ratio = encoder.WNRatio();
    symbol.minimumRatio = encoder.MinimumRatio();
    symbol.font = encoder.TextFont();
    symbol.points = characters.points;
    // The indicators mark the light margins, so they are left out when there are none.
    symbol.indicators = encoder.LightMarginIndicators() && encoder.QuietZones();
    symbol.textRow = characters.textRow;
    if (symbol.textRow) MeasureCharacterRow(symbol, characters.measured);
    symbol.height = encoder.MillimeterHeight();
    // Null tells the caller that there is nothing to draw: no width or height, or below, no
    // elements.
    if (encoder.MillimeterWidth() <= 0 || symbol.height <= 0) return nullptr;
    symbol.elements = characters.elements;
    if (symbol.elements.isEmpty()) return nullptr;
    const Placement place = CharactersPlace(encoder, symbol.elements, type == RenderSurface::Raster);
    // A picture takes the width of its whole pixels, which can differ from the nominal one that
    // other surfaces use.
    symbol.width = type == RenderSurface::Raster ? place.width : encoder.MillimeterWidth();
    symbol.left = place.left;
    symbol.showText = encoder.HumanReadable();
    symbol.text = characters.shown;
    return Draw(encoder, type, symbol);
}

// The width in millimetres that DrawCharacters gives a picture, since both go through
// CharactersPlace. Without a width or elements it is 0; with a DPI below 1 it is the nominal
// width.
double CharactersPictureWidth(MarginEncoder& encoder, const QString& elements)
{
    if (encoder.MillimeterWidth() <= 0 || elements.isEmpty()) return 0;
    return CharactersPlace(encoder, elements, encoder.DPI() >= 1).width;
}

} // namespace TwoWidth
