/*
 * Draws the EAN-13 part that book, music and serial symbols share, with an optional add-on and
 * title, and turns title fonts into settings text and back. DrawTitled measures the digit line,
 * paints a surface, draws the title, derives band and top, then hands over to DrawEAN13. Lengths
 * are in millimetres with y growing upwards from the bottom edge; text sizes are in points stated
 * at an X-dimension of 0.33 mm. Nothing is kept between calls, so callers pass in the measured
 * digits.
 */
#include "symbologies/books/BookSymbol.h"

#include "engine/BarcodeBase.h"
#include "engine/RenderSurface.h"
#include "engine/TextMeasurement.h"
#include "platform/Errors.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/eanupc/EANUPCDrawing.h"

#include <algorithm>
#include <cmath>

namespace Books {

namespace {

// Ascent and height are both measured at this resolution, not the encoder's own, so the layout
// does not change with the output DPI.
constexpr std::int64_t MeasuringDPI = 600;

} // namespace

Digits MeasureDigits(const BarcodeBase& encoder, double x)
{
    Digits d;
    d.font = encoder.TextFont();
    d.size = encoder.TextSize() * Scale(x);
    d.ascent = PictureFunctions::TextAscentMeasurement(DigitProbe, d.font, d.size, MeasuringDPI);
    d.height = PictureFunctions::TextHeightMeasurement(DigitProbe, d.font, d.size, MeasuringDPI);
    return d;
}

std::shared_ptr<RenderSurface> DrawTitled(const BarcodeBase& encoder, std::int64_t type, double width, double height,
                                          double titleBand, const Title& title, Main main)
{
    if (main.code.size() != 13 || width <= 0 || height <= 0) return nullptr;
    const Digits digits = MeasureDigits(encoder, main.x);
    auto surface = SymbolSurface::Painted(encoder, type, width, height);
    if (!title.line.isEmpty()) {
        DrawTitle(*surface, encoder, title.font, title.size, main.left, main.x, height, title.line);
    }
    // Band and top are overwritten in this function's own copy of main; height must therefore
    // already include the title band.
    main.band = Band(digits, main.x);
    main.top = height - titleBand;
    if (!DrawEAN13(*surface, encoder, digits, main)) return nullptr;
    return surface;
}

double GuardHeight(double barHeight, double x)
{
    // At X 0.264 an automatic height is 24.5 * 0.8 = 19.6 mm; a height that was set is returned
    // unscaled.
    return barHeight == 0 ? 24.5 * Scale(x) : barHeight;
}

double Band(const Digits& digits, double x)
{
    // The 5X floor keeps the guard bars' lower end, band - 5X, from falling below 0.
    return std::max(5 * x, digits.height + x);
}

ZephralFont::Ptr TitleFont(std::int64_t option, const ZephralFont::Ptr& chosen, ZephralFont::Ptr (*standard)())
{
    switch (option) {
    case 1: return standard();
    case 2: return ZephralFont::OCRA();
    case 3: return ZephralFont::OCRB();
    default: return chosen ? chosen : standard();
    }
}

double TitleSize(bool automatic, double chosen)
{
    return automatic || chosen <= 0 ? 7.0 : chosen;
}

bool CanDraw(const BarcodeBase& encoder, std::int64_t type)
{
    if (!SymbolSurface::Drawable(encoder, type)) return false;
    // A bar height of 0 passes because GuardHeight reads it as automatic.
    return EANUPC::XInRange(encoder.XDimension()) && encoder.BarHeight() >= 0;
}

double TitleBand(int lines, const ZephralFont::Ptr& font, double size, double x)
{
    if (lines == 0) return 0;
    // The gap of X is added once, not per line: two lines of 3 mm at X 0.33 take 6.33 mm.
    return lines * PictureFunctions::TextHeightAsMeasurement(font, size, 4800) + x;
}

void DrawTitle(RenderSurface& surface, const BarcodeBase& encoder, const ZephralFont::Ptr& font, double size,
               double left, double x, double top, const QString& line)
{
    EANUPC::TextPen text(surface);
    text.SetFont(font, size, encoder.TextMetricKerning());
    const double ascent = PictureFunctions::TextAscentAsMeasurement(font, size, 4800);
    const double width = PictureFunctions::StringWidthAsMeasurement(line, font, size, 600);
    text.Draw(left + 47.5 * x - 0.5 * width, top - ascent, line);
}

bool DrawEAN13(RenderSurface& surface, const BarcodeBase& encoder, const Digits& digits, const Main& main)
{
    const double X = main.x;
    const qsizetype n = main.addOn.size();

    EANUPC::BarPen pen(surface, encoder.DPI(), encoder.WidthAdjustment());
    EANUPC::TextPen text(surface);
    const bool human = encoder.HumanReadable();
    // The indicator is drawn with the same pen, so it needs the font even when the digits are
    // switched off.
    if (human || main.lightMarginIndicator) text.SetFont(digits.font, digits.size, encoder.TextMetricKerning());

    EANUPC::EAN13Run run;
    run.code = main.code;
    run.x = X;
    run.origin = main.left;
    run.band = main.band;
    run.top = main.top;
    // Guard bars reach 5X below the data bars, which end at main.band.
    run.guardHeight = main.top - (main.band - 5 * X);
    const std::optional<double> end = EANUPC::DrawEAN13Run(pen, text, digits, run, human);
    if (!end) return false;
    const double baseline = main.band - X - digits.ascent;
    const double guardY = main.band - 5 * X;

    // An add-on of another length is passed over and the symbol is finished without one.
    if (n != 2 && n != 5) {
        if (main.lightMarginIndicator) EANUPC::DrawLightMarginIndicator(text, digits, *end + 7 * X, baseline);
        return true;
    }
    EANUPC::AddOnPlace place;
    place.digits = main.addOn;
    place.x = X;
    place.left = *end + main.spacing * X;
    place.bottom = guardY;
    place.top = main.top;
    place.cellOffset = n == 2 ? 2 : main.fiveDigitCellOffset;
    const std::optional<double> addOnEnd = EANUPC::DrawAddOn(pen, text, digits, place, human);
    if (!addOnEnd) return false;
    if (main.lightMarginIndicator) {
        // Beside an add-on the indicator moves from the digit line up to the top of the bars.
        EANUPC::DrawLightMarginIndicator(text, digits, *addOnEnd + 7 * X, main.top - digits.ascent);
    }
    return true;
}

QString FontText(const ZephralFont::Ptr& font)
{
    return font ? font->SettingsName() : QString();
}

void ReadFont(const QString& value, ZephralFont::Ptr& chosen)
{
    try {
        chosen = ZephralFont::FromSettingsName(value);
    } catch (const Platform::InvalidArgumentException&) {
        // Not installed here: the chosen font stays.
    }
}

} // namespace Books
