#pragma once
// GS1 DataBar Omnidirectional: one row of 96 modules, at least 33 X tall.

#include "symbologies/databar/DataBarEncoder.h"

namespace DataBar {

class ZephralDataBarOmnidirectional : public DataBarEncoder {
public:
    ZephralDataBarOmnidirectional();

    // Symbol height in multiples of X; at least 33.
    using DataBarEncoder::SetSymbolHeight;
    using DataBarEncoder::SymbolHeight;

protected:
    Widths ElementWidths() const override;
};

} // namespace DataBar
