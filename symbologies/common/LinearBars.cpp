/*
 * Converts a pixel width adjustment to millimetres and hands bars to the render surface.
 */
#include "symbologies/common/LinearBars.h"

#include "engine/RenderSurface.h"

namespace LinearBars {

Adjustment WidthAdjustment(std::int64_t pixels, std::int64_t dpi)
{
    if (dpi < 1) return {};
    const double mmPerPixel = 25.4 / static_cast<double>(dpi);
    // Integer halving: 3 pixels at 254 DPI widen by 0.3 mm, shift by -0.1.
    return {static_cast<double>(pixels) * mmPerPixel, static_cast<double>(-(pixels / 2)) * mmPerPixel};
}

void FillBar(RenderSurface& surface, double x, double y, double width, double height)
{
    surface.FillBar(x, y, width, height);
}

} // namespace LinearBars
