#pragma once
// Bars of a linear symbol on a render surface, with the encoder's width adjustment.

#include <cstdint>

class RenderSurface;

namespace LinearBars {

// Every bar is widened by widen mm and moved by shift mm: a whole number of pixels at the
// encoder's resolution, growing or shrinking on both sides alike. Nothing below 1 DPI.
struct Adjustment {
    double widen = 0;
    double shift = 0;
};
Adjustment WidthAdjustment(std::int64_t pixels, std::int64_t dpi);

// Fills the bar from x to x + width (RenderSurface::FillBar). On a raster surface each edge
// lands on the pixel boundary the surface places that exact position on, so the bar and the
// space beside it share their edge and keep their widths within a pixel whatever the
// resolution, and each keeps at least a pixel; on a PostScript surface the bar is written as
// given.
void FillBar(RenderSurface& surface, double x, double y, double width, double height);

} // namespace LinearBars
