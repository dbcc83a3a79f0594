#include "symbologies/databar/ZephralDataBarStackedOmnidirectional.h"

#include "symbologies/databar/OmniEncoding.h"

namespace DataBar {

ZephralDataBarStackedOmnidirectional::ZephralDataBarStackedOmnidirectional() : DataBarEncoder(Kind{"DataBar Stacked Omnidirectional", 50, true, 69.0, kNoLimit, 69.0, false}) {}

Widths ZephralDataBarStackedOmnidirectional::ElementWidths() const
{
    return OmniEncoding::TwoRowElementWidths(Value(), LinkageFlag());
}

} // namespace DataBar
