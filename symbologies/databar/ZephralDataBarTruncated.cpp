#include "symbologies/databar/ZephralDataBarTruncated.h"

#include "symbologies/databar/OmniEncoding.h"

namespace DataBar {

ZephralDataBarTruncated::ZephralDataBarTruncated() : DataBarEncoder(Kind{"DataBar Truncated", 96, true, 13.0, 33.0, 13.0, false}) {}

Widths ZephralDataBarTruncated::ElementWidths() const
{
    return OmniEncoding::LinearElementWidths(Value(), LinkageFlag());
}

} // namespace DataBar
