#include "symbologies/databar/ZephralDataBarLimited.h"

#include "engine/RenderSurface.h"
#include "symbologies/databar/LimitedEncoding.h"

namespace DataBar {

ZephralDataBarLimited::ZephralDataBarLimited()
    : DataBarEncoder(Kind{.symbology = "DataBar Limited",
                           .modules = 74,
                           .hasSymbolHeight = true,
                           .minimumHeight = 10.0,
                           .maximumHeight = kNoLimit,
                           .defaultHeight = 10.0,
                           .indicatorZeroOrOne = true})
{
}

Widths ZephralDataBarLimited::ElementWidths() const
{
    return LimitedEncoding::ElementWidths(Value(), LinkageFlag());
}

bool ZephralDataBarLimited::DrawSymbol(RenderSurface& surface, const ModuleGrid& grid, double bottom,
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
