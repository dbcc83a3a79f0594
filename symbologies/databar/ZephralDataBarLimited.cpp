#include "symbologies/databar/ZephralDataBarLimited.h"

#include "symbologies/databar/LimitedEncoding.h"

namespace DataBar {

ZephralDataBarLimited::ZephralDataBarLimited()
    : DataBarEncoder(Kind{.symbology = "DataBar Limited",
                          .modules = 74,
                          .hasSymbolHeight = true,
                          .minimumHeight = 10.0,
                          .maximumHeight = kNoLimit,
                          .defaultHeight = 10.0,
                          .indicatorZeroOrOne = true})
{
}

Widths ZephralDataBarLimited::ElementWidths() const
{
    return LimitedEncoding::ElementWidths(Value(), LinkageFlag());
}

} // namespace DataBar
