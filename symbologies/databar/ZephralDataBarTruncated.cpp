/*
 * Supplies the linear element widths for the current value and linkage flag; DataBarEncoder's
 * drawing is not overridden.
 */
#include "symbologies/databar/ZephralDataBarTruncated.h"

#include "symbologies/databar/OmniEncoding.h"

namespace DataBar {

ZephralDataBarTruncated::ZephralDataBarTruncated() : DataBarEncoder(TruncatedKind) {}

Widths ZephralDataBarTruncated::ElementWidths() const
{
    return OmniEncoding::LinearElementWidths(Value(), LinkageFlag());
}

} // namespace DataBar
