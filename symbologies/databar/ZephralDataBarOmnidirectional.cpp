#include "symbologies/databar/ZephralDataBarOmnidirectional.h"

#include "symbologies/databar/OmniEncoding.h"

namespace DataBar {

ZephralDataBarOmnidirectional::ZephralDataBarOmnidirectional() : DataBarEncoder(Kind{"DataBar Omnidirectional", 96, true, 33.0, kNoLimit, 33.0, false}) {}

Widths ZephralDataBarOmnidirectional::ElementWidths() const
{
    return OmniEncoding::LinearElementWidths(Value(), LinkageFlag());
}

} // namespace DataBar
