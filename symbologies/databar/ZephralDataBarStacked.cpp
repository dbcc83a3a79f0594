/*
 * Draws the two-row symbol from one array of 50 widths, with a separator row derived from that
 * same array between the rows.
 */
#include "symbologies/databar/ZephralDataBarStacked.h"

#include "engine/RenderSurface.h"
#include "symbologies/databar/OmniEncoding.h"

namespace DataBar {

ZephralDataBarStacked::ZephralDataBarStacked() : DataBarEncoder(StackedKind) {}

Widths ZephralDataBarStacked::ElementWidths() const
{
    return OmniEncoding::TwoRowElementWidths(Value(), LinkageFlag());
}

Widths ZephralDataBarStacked::SeparatorWidths(const Widths& elements) const
{
    return OmniEncoding::StackedSeparatorWidths(elements);
}

bool ZephralDataBarStacked::DrawSymbol(RenderSurface& surface, const ModuleGrid& grid, double bottom,
                                       const BarAdjustment& adjustment)
{
    const Widths elements = ElementWidths();
    if (elements.size() != 50) {
        return false;
    }
    const Widths separator = SeparatorWidths(elements);
    if (separator.empty()) {
        return false;
    }
    const double x = XDimension();
    // From the base up: lower row 7 X, separator 1 X, upper row 5 X, 13 X in all. The lower row
    // starts at the odd index 25 and so with a bar, as FillRow paints odd entries.
    FillRow(surface, elements, 0, 24, grid.x0, bottom + 8 * x, 5 * x, grid.module, adjustment);
    FillRow(surface, separator, 0, separator.size() - 1, grid.x0, bottom + 7 * x, x, grid.module, adjustment);
    FillRow(surface, elements, 25, 49, grid.x0, bottom, 7 * x, grid.module, adjustment);
    return true;
}

} // namespace DataBar
