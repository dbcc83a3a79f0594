/*
 * Turns the values, X-dimensions and positions an encoder is given into ones it can draw.
 * DrawingWidth gives a picture its width and SymbolGrid lays the modules on it; both take their
 * whole pixels from ModulePixels, and the symbol fits only while they agree. SymbolGrid alone
 * changes state, setting the surface's module origin.
 */
#include "symbologies/databar/DataBarSupport.h"

#include "engine/RenderSurface.h"
#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "platform/Picture.h"

#include <algorithm>
#include <cmath>

namespace DataBar {

QString NormalizedValue(const QString& text, bool indicatorZeroOrOne)
{
    QString digits = text;
    if (digits.size() == 14) {
        digits.truncate(13);
    }
    if (digits.size() != 13 || !StringParsing::IsDigits(digits)) {
        return {};
    }
    if (indicatorZeroOrOne && digits[0] != QLatin1Char('0') && digits[0] != QLatin1Char('1')) {
        return {};
    }
    const std::int64_t check = ValueCalculations::GS1CheckDigit(digits);
    if (check < 0) {
        return {};
    }
    return digits + QString::number(check);
}

double NormalizedXDimension(double x)
{
    // NaN fails both comparisons and so becomes 0.254 too.
    return (x >= 0.25 && x <= 1.016) ? x : 0.254;
}

QString XDimensionTakes()
{
    return QStringLiteral("0.25 to 1.016 mm");
}

QString HeightInX(double modules)
{
    return ValueCalculations::FormatPS(modules, 8) + QLatin1Char('X');
}

BarAdjustment AdjustmentFor(std::int64_t widthAdjustment, std::int64_t dpi)
{
    if (dpi < 1) {
        return {};
    }
    const double d = static_cast<double>(dpi);
    // The halving is in whole dots, so an odd adjustment leaves its extra dot on the right: 3 dots
    // widen a bar by 3 and shift it 1 to the left.
    return {static_cast<double>(widthAdjustment) / d * 25.4, static_cast<double>(-(widthAdjustment / 2)) / d * 25.4};
}

namespace {

ModuleGrid PlacedGrid(const RenderSurface& surface, double x0, double modules, double x)
{
    if (surface.GetType() != RenderSurface::Raster || !surface.Pict()) {
        return {x0, x};
    }
    const double p = surface.PictPixelsPerMillimeter();
    const double pixels = ModulePixels(x, p);
    const double start = RenderSurface::PixelEdge((x0 + modules * x / 2) * p - modules * pixels / 2);
    if (start >= 0 && start + modules * pixels <= static_cast<double>(surface.Pict()->Width())) {
        return {start / p, pixels / p};
    }
    return {RenderSurface::PixelEdge(x0 * p) / p, x};
}

} // namespace

double ModulePixels(double x, double pixelsPerMillimeter)
{
    return std::max(1.0, RenderSurface::PixelEdge(x * pixelsPerMillimeter));
}

double DrawingWidth(std::int64_t dpi, double modules, double x, double least)
{
    if (dpi < 1) {
        return std::max(modules * x, least);
    }
    const double p = static_cast<double>(dpi) / 25.4;
    // Without the tolerance, a width that is a whole number of pixels but for floating-point error
    // would gain a pixel.
    const double text = std::ceil(least * p - RenderSurface::EdgeTolerance);
    // At 300 dpi, 96 modules of 0.33 mm take 4 pixels each, so 384 pixels or 32.512 mm, not the
    // nominal 31.68.
    return std::max(modules * ModulePixels(x, p), text) / p;
}

ModuleGrid SymbolGrid(RenderSurface& surface, double x0, double modules, double x)
{
    const ModuleGrid grid = PlacedGrid(surface, x0, modules, x);
    surface.SetModuleOrigin(grid.x0);
    return grid;
}

double CentredRowLeft(std::int64_t surfaceType, double width, double modules, double moduleWidth)
{
    const double free = width - modules * moduleWidth;
    const double centred = free / 2;
    if (surfaceType != RenderSurface::PostScriptText || !(moduleWidth > 0) || !(centred > 0)) {
        return centred;
    }
    // With 53 modules of 0.25 mm across 20 mm, the centred 3.375 mm is 13.5 modules, which rounds
    // to 14 and gives 3.5.
    return std::clamp(std::round(centred / moduleWidth) * moduleWidth, 0.0, free);
}

} // namespace DataBar
