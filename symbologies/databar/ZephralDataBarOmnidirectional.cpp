/*
 * Supplies the widths of the one-row symbol from the value and linkage flag, and leaves the rest
 * to DataBarEncoder.
 */
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"

#include "symbologies/databar/OmniEncoding.h"

namespace DataBar {

ZephralDataBarOmnidirectional::ZephralDataBarOmnidirectional() : DataBarEncoder(OmnidirectionalKind) {}

Widths ZephralDataBarOmnidirectional::ElementWidths() const
{
    return OmniEncoding::LinearElementWidths(Value(), LinkageFlag());
}

} // namespace DataBar
