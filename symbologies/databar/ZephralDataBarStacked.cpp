#include "symbologies/databar/ZephralDataBarStacked.h"

#include "symbologies/databar/OmniEncoding.h"

namespace DataBar {

ZephralDataBarStacked::ZephralDataBarStacked() : DataBarEncoder(Kind{"DataBar Stacked", 50, false, 13.0, 13.0, 13.0, false}) {}

Widths ZephralDataBarStacked::ElementWidths() const
{
    return OmniEncoding::TwoRowElementWidths(Value(), LinkageFlag());
}

} // namespace DataBar
