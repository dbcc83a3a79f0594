#pragma once
// GS1 DataBar Truncated: the omnidirectional row, 13 to 33 X tall.

#include "symbologies/databar/DataBarEncoder.h"

namespace DataBar {

class ZephralDataBarTruncated : public DataBarEncoder {
public:
    ZephralDataBarTruncated();

    // Symbol height in multiples of X; 13 to 33.
    virtual double SymbolHeight() const { return SymbolHeightInX(); }
    virtual void SetSymbolHeight(double height) { StoreSymbolHeight(height); }

protected:
    void ApplySymbolHeight(double height) override { SetSymbolHeight(height); }

protected:
    bool DrawSymbol(RenderSurface& surface, const ModuleGrid& grid, double bottom,
                    const BarAdjustment& adjustment) override;

private:
    Widths ElementWidths() const;
};

} // namespace DataBar
