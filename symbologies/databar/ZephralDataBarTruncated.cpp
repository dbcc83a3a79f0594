#include "symbologies/databar/ZephralDataBarTruncated.h"

#include "engine/RenderSurface.h"
#include "symbologies/databar/OmniEncoding.h"

namespace DataBar {

ZephralDataBarTruncated::ZephralDataBarTruncated() : DataBarEncoder(Kind{"DataBar Truncated", 96, true, 13.0, 33.0, 13.0, false}) {}

Widths ZephralDataBarTruncated::ElementWidths() const
{
    return OmniEncoding::LinearElementWidths(Value(), LinkageFlag());
}

bool ZephralDataBarTruncated::DrawSymbol(RenderSurface& surface, double x0, double bottom, const BarAdjustment& adjustment)
{
    const Widths elements = ElementWidths();
    if (elements.empty()) {
        return false;
    }
    FillRow(surface, elements, 0, elements.size() - 1, x0, bottom, SymbolHeightInX() * XDimension(), XDimension(),
            adjustment);
    return true;
}

} // namespace DataBar
