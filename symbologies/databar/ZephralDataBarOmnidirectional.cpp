#include "symbologies/databar/ZephralDataBarOmnidirectional.h"

#include "engine/RenderSurface.h"
#include "symbologies/databar/OmniEncoding.h"

namespace DataBar {

ZephralDataBarOmnidirectional::ZephralDataBarOmnidirectional()
    : DataBarEncoder(Kind{.symbology = "DataBar Omnidirectional",
                           .modules = 96,
                           .hasSymbolHeight = true,
                           .minimumHeight = 33.0,
                           .maximumHeight = kNoLimit,
                           .defaultHeight = 33.0,
                           .indicatorZeroOrOne = false})
{
}

Widths ZephralDataBarOmnidirectional::ElementWidths() const
{
    return OmniEncoding::LinearElementWidths(Value(), LinkageFlag());
}

bool ZephralDataBarOmnidirectional::DrawSymbol(RenderSurface& surface, const ModuleGrid& grid, double bottom,
        const BarAdjustment& adjustment)
{
    const Widths elements = ElementWidths();
    if (elements.empty()) {
        return false;
    }
    FillRow(surface, elements, 0, elements.size() - 1, grid.x0, bottom, SymbolHeightInX() * XDimension(), grid.module,
            adjustment);
    return true;
}

} // namespace DataBar
