#pragma once
// GS1 DataBar Limited: one row of 74 modules for a GTIN whose indicator digit is 0 or 1.

#include "symbologies/databar/DataBarEncoder.h"

namespace DataBar {

class ZephralDataBarLimited : public DataBarEncoder {
public:
    ZephralDataBarLimited();

    // Symbol height in multiples of X; at least 10.
    using DataBarEncoder::SetSymbolHeight;
    using DataBarEncoder::SymbolHeight;

protected:
    Widths ElementWidths() const override;
};

} // namespace DataBar
