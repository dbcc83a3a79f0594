#pragma once
// GS1 DataBar Stacked: two rows of 50 modules (5 and 7 X tall) and a separator row.

#include "symbologies/databar/DataBarEncoder.h"

namespace DataBar {

class ZephralDataBarStacked : public DataBarEncoder {
public:
    ZephralDataBarStacked();

protected:
    Widths ElementWidths() const override;
    bool DrawSymbol(RenderSurface& surface, const ModuleGrid& grid, double bottom,
                    const BarAdjustment& adjustment) override;
    std::int64_t TextCentringDpi() const override { return 2400; }

private:
    Widths SeparatorWidths(const Widths& elements) const;
};

} // namespace DataBar
