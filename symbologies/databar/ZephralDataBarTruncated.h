#pragma once
// GS1 DataBar Truncated: the omnidirectional row, 13 to 33 X tall.

#include "symbologies/databar/DataBarEncoder.h"

namespace DataBar {

class ZephralDataBarTruncated : public DataBarEncoder {
public:
    ZephralDataBarTruncated();

    // Symbol height in multiples of X; 13 to 33.
    using DataBarEncoder::SetSymbolHeight;
    using DataBarEncoder::SymbolHeight;

protected:
    Widths ElementWidths() const override;
};

} // namespace DataBar
