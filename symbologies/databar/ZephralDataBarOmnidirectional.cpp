#include "symbologies/databar/ZephralDataBarOmnidirectional.h"

#include "symbologies/databar/OmniEncoding.h"

namespace DataBar {

ZephralDataBarOmnidirectional::ZephralDataBarOmnidirectional()
    : DataBarEncoder(Kind{.symbology = "DataBar Omnidirectional",
                          .modules = 96,
                          .hasSymbolHeight = true,
                          .minimumHeight = 33.0,
                          .maximumHeight = kNoLimit,
                          .defaultHeight = 33.0,
                          .indicatorZeroOrOne = false})
{
}

Widths ZephralDataBarOmnidirectional::ElementWidths() const
{
    return OmniEncoding::LinearElementWidths(Value(), LinkageFlag());
}

} // namespace DataBar
