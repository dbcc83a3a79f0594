#pragma once
// GS1 DataBar Stacked: two rows of 50 modules (5 and 7 X tall) and a separator row.

#include "symbologies/databar/DataBarEncoder.h"

namespace DataBar {

class ZephralDataBarStacked : public DataBarEncoder {
public:
    ZephralDataBarStacked();

private:
    Widths ElementWidths() const;
};

} // namespace DataBar
