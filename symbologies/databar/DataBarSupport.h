#pragma once
// Rules shared by the DataBar encoder classes: value and X-dimension
// normalisation and the bar drawing loop.

#include "symbologies/databar/DataBarCharacters.h"

#include <QString>

namespace DataBar {

// The 13 digits of text (a 14th character is dropped unread) followed by their
// GS1 check digit; empty when text is not 13 or 14 characters, not 13 digits,
// or (with indicatorZeroOrOne) does not begin with 0 or 1.
QString NormalizedValue(const QString& text, bool indicatorZeroOrOne = false);

// x when 0.25 <= x <= 1.016, else 0.254.
double NormalizedXDimension(double x);

// Growth and shift in mm of every dark rectangle for a width adjustment given
// in dots at dpi; both 0 when dpi is below 1.
struct BarAdjustment {
    double grow = 0;
    double shift = 0;
};
BarAdjustment AdjustmentFor(std::int64_t widthAdjustment, std::int64_t dpi);

// Left edge of a row of `modules` modules centred across width mm. On a
// PostScript surface the offset is rounded to a whole number of modules from
// the drawing's left edge, so that wherever X is a whole number of device
// pixels every bar edge lies on the device's pixel grid: a RIP inks every
// pixel a fill touches, and an edge inside a pixel widens the bar beside it.
// A picture keeps the centred place. Never below 0 nor past the right edge.
double CentredRowLeft(std::int64_t surfaceType, double width, double modules, double moduleWidth);

// Fills the dark elements (odd index, counted over the whole array) of
// widths[first..last], laid from x0 at moduleWidth mm per module, from y up by
// height; the cursor advances by nominal widths only.
template <class Surface>
void FillRow(Surface& surface, const Widths& widths, std::size_t first, std::size_t last, double x0, double y,
             double height, double moduleWidth, const BarAdjustment& adjustment)
{
    double x = x0;
    for (std::size_t i = first; i <= last && i < widths.size(); ++i) {
        const double width = static_cast<double>(widths[i]) * moduleWidth;
        if (i % 2 == 1) {
            surface.FillRectangle(x + adjustment.shift, y, width + adjustment.grow, height, true);
        }
        x += width;
    }
}

} // namespace DataBar
