#pragma once
// GS1 DataBar Limited: one row of 74 modules for a GTIN whose indicator digit is 0 or 1.

#include "symbologies/databar/DataBarEncoder.h"

namespace DataBar {

class ZephralDataBarLimited : public DataBarEncoder {
public:
    ZephralDataBarLimited();

    // What a value as written takes: its indicator digit is 0 or 1.
    static QString Takes() { return QStringLiteral("13 digits beginning with 0 or 1, or 14 with its check digit"); }

    // Symbol height in multiples of X; at least 10.
    using DataBarEncoder::SetSymbolHeight;
    using DataBarEncoder::SymbolHeight;

protected:
    Widths ElementWidths() const override;
};

} // namespace DataBar
