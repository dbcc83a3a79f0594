#include "symbologies/common/LinearBars.h"

#include "engine/RenderSurface.h"

#include <cmath>

namespace LinearBars {

Adjustment WidthAdjustment(std::int64_t pixels, std::int64_t dpi)
{
    if (dpi < 1) return {};
    const double mmPerPixel = 25.4 / static_cast<double>(dpi);
    return {static_cast<double>(pixels) * mmPerPixel, static_cast<double>(-(pixels / 2)) * mmPerPixel};
}

void FillBar(RenderSurface& surface, std::int64_t dpi, double x, double y, double width, double height)
{
    if (surface.GetType() == 1 && dpi >= 1) {
        const double perMm = static_cast<double>(dpi) / 25.4;
        const double left = std::round(x * perMm);
        const double right = std::round((x + width) * perMm);
        if (right <= left) return;
        surface.FillRectangle(left / perMm, y, (right - left) / perMm, height, false);
    } else {
        surface.FillRectangle(x, y, width, height, true);
    }
}

} // namespace LinearBars
