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

std::optional<QString> DisplayValueFault(const QString& text, const QString& value, const QString& held)
{
    if (value.isEmpty()) return std::nullopt;
    QString digits = text;
    digits.remove(QLatin1Char(' '));
    if (digits != value) {
        return QStringLiteral("%1 is not the text under the bars of %2: it takes the value's digits, with spaces "
                              "between them if any")
            .arg(Platform::QuotedInMessage(text), Platform::QuotedInMessage(value));
    }
    if (held == text) return std::nullopt;
    return QStringLiteral("%1 is not printed: the \"Value\" entry after it prints %2, its own text")
        .arg(Platform::QuotedInMessage(text), Platform::QuotedInMessage(held));
}

QString InterleavedDigitPattern(QChar digit)
{
    static const char* const patterns[10] = {"00110", "10001", "01001", "11000", "00101",
                                             "10100", "01100", "00011", "10010", "01010"};
    if (digit < QLatin1Char('0') || digit > QLatin1Char('9')) return {};
    return QString::fromLatin1(patterns[digit.unicode() - '0']);
}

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

double Modules(const QString& elements, double ratio)
{
    double modules = 0;
    for (const QChar c : elements) modules += c == QLatin1Char('1') ? ratio : 1.0;
    return modules;
}

ElementPixels WholeElements(const QString& elements, const Widths& widths, double pixelsPerMillimeter, double room)
{
    double narrowCount = 0, wideCount = 0;
    for (const QChar c : elements) (c == QLatin1Char('1') ? wideCount : narrowCount) += 1;
    const double exact = widths.x * pixelsPerMillimeter;
    const double wideExact = widths.ratio * exact;
    const double target = narrowCount * exact + wideCount * wideExact;
    constexpr double tolerance = 1e-9;
    // Candidates in order of preference: fitting first, then the smaller
    // worse of the two elements' departures from their exact widths, then the
    // symbol's, then the ratio's.
    struct Choice {
        bool fits;
        double departure, symbol, ratio;
        ElementPixels pixels;
        bool operator<(const Choice& o) const
        {
            if (fits != o.fits) return fits;
            if (std::abs(departure - o.departure) > tolerance) return departure < o.departure;
            if (std::abs(symbol - o.symbol) > tolerance) return symbol < o.symbol;
            return ratio < o.ratio - tolerance;
        }
    };
    std::optional<Choice> best;
    const double lowest = std::max(1.0, std::floor(exact + tolerance));
    for (double narrow = lowest; narrow <= lowest + 1; ++narrow) {
        const double least = std::max(narrow + 1, std::ceil(widths.minimumRatio * narrow - tolerance));
        const double most = std::floor(MostRatio * narrow + tolerance);
        for (double wide = least; wide <= most; ++wide) {
            const double total = narrowCount * narrow + wideCount * wide;
            const Choice c{total <= target + std::min(narrow, room) + tolerance,
                           std::max(std::abs(narrow / exact - 1), std::abs(wide / wideExact - 1)),
                           std::abs(total - target),
                           std::abs(wide / narrow - widths.ratio),
                           {narrow, wide}};
            if (!best || c < *best) best = c;
        }
    }
    return best ? best->pixels : ElementPixels{};
}

Extent DrawBars(RenderSurface& surface, const QString& elements, double x, double y0, double height,
                const Widths& widths, std::int64_t widthAdjustment, std::int64_t dpi)
{
    const LinearBars::Adjustment adjustment = LinearBars::WidthAdjustment(widthAdjustment, dpi);
    const double nominal = Modules(elements, widths.ratio) * widths.x;
    if (surface.GetType() == RenderSurface::Raster && surface.Pict()) {
        // A reader tells each element narrow or wide: every narrow element is
        // the same whole pixels and every wide one too, laid pixel to pixel and
        // centred on the symbol's place.
        const double p = surface.PictPixelsPerMillimeter();
        // The light on either side of the symbol's place that it may grow into.
        const double side = std::min(x, surface.Pict()->Width() / p - (x + nominal));
        const ElementPixels pixels = WholeElements(elements, widths, p, std::max(0.0, 2 * side * p));
        double total = 0;
        for (const QChar c : elements) total += c == QLatin1Char('1') ? pixels.wide : pixels.narrow;
        const double shift = RenderSurface::PixelEdge(adjustment.shift * p);
        const double widen = RenderSurface::PixelEdge((adjustment.shift + adjustment.widen) * p) - shift;
        double column = RenderSurface::PixelEdge((x + nominal / 2) * p - total / 2);
        const double first = column + shift;
        double last = first;
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const double width = elements[i] == QLatin1Char('1') ? pixels.wide : pixels.narrow;
            if (i % 2 == 0) {
                last = std::max(column + width + shift + widen, column + shift + 1);
                surface.FillBarColumns(column + shift, last, y0, height);
            }
            column += width;
        }
        return {first / p, last / p, pixels.narrow / p};
    }
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const double width = elements[i] == QLatin1Char('1') ? widths.ratio * widths.x : widths.x;
        if (i % 2 == 0) LinearBars::FillBar(surface, x + adjustment.shift, y0, width + adjustment.widen, height);
        x += width;
    }
    return {x - nominal, x, widths.x};
}

void MeasureCharacterRow(Symbol& symbol, const QString& text)
{
    symbol.ascent = PictureFunctions::TextAscentMeasurement(CharacterProbe, symbol.font, symbol.points, 600);
    const QString sample = symbol.indicators ? QStringLiteral("<>") + text : text;
    symbol.rowHeight = LinearText::Height(sample, symbol.font, symbol.points);
}

std::shared_ptr<RenderSurface> Draw(const BarcodeBase& encoder, std::int64_t type, const Symbol& symbol)
{
    const Symbol& s = symbol;
    double barHeight = s.height, barBottom = 0, baseline = 0;
    if (s.textRow) {
        barHeight = s.height - s.x - s.rowHeight;
        barBottom = s.height - barHeight;
        baseline = barBottom - s.x - s.ascent;
    }

    auto surface = SymbolSurface::Painted(encoder, type, s.width, s.height);
    if (s.textRow) surface->SetFont(s.font, s.points, encoder.TextMetricKerning());
    if (s.indicators) LinearText::DrawLeftIndicator(*surface, s.font, s.points, baseline);
    DrawBars(*surface, s.elements, s.left, barBottom, barHeight, {s.x, s.ratio, s.minimumRatio},
             encoder.WidthAdjustment(), encoder.DPI());
    if (s.showText) {
        const double textWidth = PictureFunctions::StringWidthAsMeasurement(s.text, s.font, s.points, 600);
        surface->DrawText((s.width - textWidth) * 0.5, baseline, s.text, 0);
    }
    if (s.indicators) LinearText::DrawRightIndicator(*surface, s.font, s.points, baseline, s.width);
    return surface;
}

std::shared_ptr<RenderSurface> DrawCharacters(MarginEncoder& encoder, std::int64_t type, const Characters& characters)
{
    Symbol symbol;
    symbol.x = encoder.XDimension();
    symbol.ratio = encoder.WNRatio();
    symbol.minimumRatio = encoder.MinimumRatio();
    symbol.font = encoder.TextFont();
    symbol.points = characters.points;
    symbol.indicators = encoder.LightMarginIndicators() && encoder.QuietZones();
    symbol.textRow = characters.textRow;
    if (symbol.textRow) MeasureCharacterRow(symbol, characters.measured);
    symbol.width = encoder.MillimeterWidth();
    symbol.height = encoder.MillimeterHeight();
    if (symbol.width <= 0 || symbol.height <= 0) return nullptr;
    symbol.elements = characters.elements;
    if (symbol.elements.isEmpty()) return nullptr;
    symbol.left = encoder.QuietZones() ? 10 * symbol.x : 0;
    symbol.showText = encoder.HumanReadable();
    symbol.text = characters.shown;
    return Draw(encoder, type, symbol);
}

} // namespace TwoWidth
