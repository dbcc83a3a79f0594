/*
 * Draws a two-row symbol with three separator rows between the data rows, working from one list of
 * 50 element widths. DrawSymbol fetches the widths, derives the separators from them, and checks
 * both before it paints, so a false result leaves the surface untouched. The pieces are placed by
 * height above bottom, with the first 25 elements in the upper row.
 */
#include "symbologies/databar/ZephralDataBarStackedOmnidirectional.h"

#include "engine/RenderSurface.h"
#include "symbologies/databar/OmniEncoding.h"

namespace DataBar {

ZephralDataBarStackedOmnidirectional::ZephralDataBarStackedOmnidirectional()
    : DataBarEncoder(StackedOmnidirectionalKind)
{
}

Widths ZephralDataBarStackedOmnidirectional::ElementWidths() const
{
    return OmniEncoding::TwoRowElementWidths(Value(), LinkageFlag());
}

bool ZephralDataBarStackedOmnidirectional::SeparatorWidths(const Widths& elements, Widths& upper, Widths& middle,
                                                           Widths& lower) const
{
    return OmniEncoding::StackedOmniSeparatorWidths(elements, upper, middle, lower);
}

bool ZephralDataBarStackedOmnidirectional::DrawSymbol(RenderSurface& surface, const ModuleGrid& grid, double bottom,
                                                      const BarAdjustment& adjustment)
{
    const Widths elements = ElementWidths();
    // The fixed ranges 0..24 and 25..49 below need exactly 50 entries.
    if (elements.size() != 50) {
        return false;
    }
    Widths upper, middle, lower;
    if (!SeparatorWidths(elements, upper, middle, lower) || upper.empty() || middle.empty() || lower.empty()) {
        return false;
    }
    const double x = XDimension();
    // The separators take 3 X and the two data rows share the rest: a height of 69 gives rows of
    // 33 X.
    const double row = x * (SymbolHeightInX() - 3) / 2;
    FillRow(surface, elements, 0, 24, grid.x0, bottom + row + 3 * x, row, grid.module, adjustment);
    FillRow(surface, upper, 0, upper.size() - 1, grid.x0, bottom + row + 2 * x, x, grid.module, adjustment);
    FillRow(surface, middle, 0, middle.size() - 1, grid.x0, bottom + row + x, x, grid.module, adjustment);
    FillRow(surface, lower, 0, lower.size() - 1, grid.x0, bottom + row, x, grid.module, adjustment);
    FillRow(surface, elements, 25, 49, grid.x0, bottom, row, grid.module, adjustment);
    return true;
}

} // namespace DataBar
