#pragma once
// Rules shared by the DataBar encoder classes: value and X-dimension
// normalisation and the bar drawing loop.

#include "symbologies/databar/DataBarCharacters.h"

#include <QString>

class RenderSurface;

namespace DataBar {

// The 13 digits of text (a 14th character is dropped unread) followed by their
// GS1 check digit; empty when text is not 13 or 14 characters, not 13 digits,
// or (with indicatorZeroOrOne) does not begin with 0 or 1.
QString NormalizedValue(const QString& text, bool indicatorZeroOrOne = false);

// x when 0.25 <= x <= 1.016, else 0.254.
double NormalizedXDimension(double x);
// That range in words.
QString XDimensionTakes();

// A symbol height in multiples of X as the settings write it, "<8 decimals>X".
QString HeightInX(double modules);

// Tallest symbol height, in X: at the widest X still about a metre, so every
// size the symbol gives stays an ordinary finite number.
inline constexpr double kMaxHeightInX = 1000;

// Growth and shift in mm of every dark rectangle for a width adjustment given
// in dots at dpi; both 0 when dpi is below 1.
struct BarAdjustment {
    double grow = 0;
    double shift = 0;
};
BarAdjustment AdjustmentFor(std::int64_t widthAdjustment, std::int64_t dpi);

// Where a symbol of the given width in modules of x mm, drawn from x0 (mm),
// lays its modules on the surface. On a picture every module takes the same
// whole number of pixels (the nearest to x) from a pixel boundary, centred on
// the nominal symbol, so its bars and spaces read as they do drawn at a whole
// scale; when that symbol would leave the picture the module stays x and only
// the start moves to the nearest pixel boundary. Elsewhere x0 and x as given.
// The grid's x0 becomes the surface's module origin.
struct ModuleGrid {
    double x0 = 0;
    double module = 0;
};
ModuleGrid SymbolGrid(RenderSurface& surface, double x0, double modules, double x);

// The whole pixels of a module of x mm on a picture of that many pixels a
// millimetre: the nearest, at least one.
double ModulePixels(double x, double pixelsPerMillimeter);

// The width in mm of the drawing of a symbol `modules` wide at x mm over a
// least width (its text's, 0 for none): on a picture at dpi whole pixels,
// enough for every module at its ModulePixels and for the least width, so the
// symbol's grid always fits it; without a resolution the larger of the
// symbol's modules times x and the least width.
double DrawingWidth(std::int64_t dpi, double modules, double x, double least);

// Left edge of a row of `modules` modules centred across width mm. On a
// PostScript surface the offset is rounded to a whole number of modules from
// the drawing's left edge, so that wherever X is a whole number of device
// pixels every bar edge lies on the device's pixel grid: a RIP inks every
// pixel a fill touches, and an edge inside a pixel widens the bar beside it.
// A picture keeps the centred place. Never below 0 nor past the right edge.
double CentredRowLeft(std::int64_t surfaceType, double width, double modules, double moduleWidth);

// Fills the dark elements (odd index, counted over the whole array) of
// widths[first..last], laid from x0 at moduleWidth mm per module, from y up by
// height; the cursor advances by nominal widths only. On a picture every edge
// lands on the nearest pixel boundary rather than every width being rounded
// up, so bars and spaces keep their module counts and stacked rows meet; under
// a width adjustment each keeps at least a pixel (RenderSurface::FillBar).
template <class Surface>
void FillRow(Surface& surface, const Widths& widths, std::size_t first, std::size_t last, double x0, double y,
             double height, double moduleWidth, const BarAdjustment& adjustment)
{
    double x = x0;
    for (std::size_t i = first; i <= last && i < widths.size(); ++i) {
        const double width = static_cast<double>(widths[i]) * moduleWidth;
        if (i % 2 == 1) {
            surface.FillBar(x + adjustment.shift, y, width + adjustment.grow, height);
        }
        x += width;
    }
}

} // namespace DataBar
