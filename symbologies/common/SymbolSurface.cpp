/*
 * Decides whether a surface can be drawn on and prepares one; Painted does not consult Drawable
 * itself.
 */
#include "symbologies/common/SymbolSurface.h"

#include "engine/BarcodeBase.h"
#include "engine/RenderSurface.h"

namespace SymbolSurface {

bool Drawable(const BarcodeBase& encoder, std::int64_t type)
{
    // The resolution matters to raster only, so PostScript passes even at 0 DPI.
    return type == RenderSurface::PostScriptText || (type == RenderSurface::Raster && encoder.DPI() >= 1);
}

std::shared_ptr<RenderSurface> Painted(const BarcodeBase& encoder, std::int64_t type, double width, double height)
{
    auto surface = std::make_shared<RenderSurface>(type, encoder.ColorModel(), width, height, encoder.DPI());
    if (encoder.HasBackground()) {
        surface->SetDrawingColor(encoder.ColorBack());
        surface->FillRectangle(0, 0, width, height, true);
    }
    // Must follow the fill, which leaves the background colour selected.
    surface->SetDrawingColor(encoder.ColorFront());
    return surface;
}

} // namespace SymbolSurface
