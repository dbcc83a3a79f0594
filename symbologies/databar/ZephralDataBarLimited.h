#pragma once
// GS1 DataBar Limited: one row of 74 modules for a GTIN whose indicator digit is 0 or 1.

#include "symbologies/databar/DataBarEncoder.h"

namespace DataBar {

class ZephralDataBarLimited : public DataBarEncoder {
public:
    ZephralDataBarLimited();

    // Symbol height in multiples of X; at least 10.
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
