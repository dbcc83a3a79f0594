#pragma once
// GS1 DataBar Stacked Omnidirectional: two rows of 50 modules and three separator rows, at least 69 X tall.

#include "symbologies/databar/DataBarEncoder.h"

namespace DataBar {

class ZephralDataBarStackedOmnidirectional : public DataBarEncoder {
public:
    ZephralDataBarStackedOmnidirectional();

    // Symbol height in multiples of X; at least 69.
    using DataBarEncoder::SetSymbolHeight;
    using DataBarEncoder::SymbolHeight;

protected:
    Widths ElementWidths() const override;
    bool DrawSymbol(RenderSurface& surface, const ModuleGrid& grid, double bottom,
                    const BarAdjustment& adjustment) override;
    std::int64_t TextCentringDpi() const override { return 2400; }

private:
    bool SeparatorWidths(const Widths& elements, Widths& upper, Widths& middle, Widths& lower) const;
};

} // namespace DataBar
