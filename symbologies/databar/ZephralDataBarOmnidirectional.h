#pragma once
// GS1 DataBar Omnidirectional: one row of 96 modules, at least 33 X tall.

#include "symbologies/databar/DataBarEncoder.h"

namespace DataBar {

class ZephralDataBarOmnidirectional : public DataBarEncoder {
public:
    ZephralDataBarOmnidirectional();

    // Symbol height in multiples of X; at least 33.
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
