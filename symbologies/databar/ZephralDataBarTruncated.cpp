#include "symbologies/databar/ZephralDataBarTruncated.h"

#include "symbologies/databar/OmniEncoding.h"

namespace DataBar {

ZephralDataBarTruncated::ZephralDataBarTruncated()
    : DataBarEncoder(Kind{.symbology = "DataBar Truncated",
                          .modules = 96,
                          .hasSymbolHeight = true,
                          .minimumHeight = 13.0,
                          .maximumHeight = 33.0,
                          .defaultHeight = 13.0,
                          .indicatorZeroOrOne = false})
{
}

Widths ZephralDataBarTruncated::ElementWidths() const
{
    return OmniEncoding::LinearElementWidths(Value(), LinkageFlag());
}

} // namespace DataBar
