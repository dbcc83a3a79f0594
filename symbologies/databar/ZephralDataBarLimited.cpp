#include "symbologies/databar/ZephralDataBarLimited.h"

#include "symbologies/databar/LimitedEncoding.h"

namespace DataBar {

ZephralDataBarLimited::ZephralDataBarLimited() : DataBarEncoder(Kind{"DataBar Limited", 74, true, 10.0, kNoLimit, 10.0, true}) {}

Widths ZephralDataBarLimited::ElementWidths() const
{
    return LimitedEncoding::ElementWidths(Value(), LinkageFlag());
}

} // namespace DataBar
