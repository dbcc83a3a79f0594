#include "symbologies/databar/ZephralDataBarTruncated.h"

#include "engine/RenderSurface.h"
#include "symbologies/databar/OmniEncoding.h"

namespace DataBar {

ZephralDataBarTruncated::ZephralDataBarTruncated()
    : DataBarEncoder(Kind{.symbology = "DataBar Truncated",
                           .modules = 96,
                           .hasSymbolHeight = true,
                           .minimumHeight = 13.0,
                           .maximumHeight = 33.0,
                           .defaultHeight = 13.0,
                           .indicatorZeroOrOne = false})
{
}

Widths ZephralDataBarTruncated::ElementWidths() const
{
    return OmniEncoding::LinearElementWidths(Value(), LinkageFlag());
}

bool ZephralDataBarTruncated::DrawSymbol(RenderSurface& surface, const ModuleGrid& grid, double bottom,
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
