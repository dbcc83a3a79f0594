#include "symbologies/databar/ZephralDataBarLimited.h"

#include "symbologies/databar/LimitedEncoding.h"

namespace DataBar {

ZephralDataBarLimited::ZephralDataBarLimited() : DataBarEncoder(LimitedKind) {}

Widths ZephralDataBarLimited::ElementWidths() const
{
    return LimitedEncoding::ElementWidths(Value(), LinkageFlag());
}

} // namespace DataBar
