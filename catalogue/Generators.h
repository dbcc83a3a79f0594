#pragma once
// The generator kinds of the engine and their settings names.

#include <QString>
#include <cstdint>

namespace Zephral {

enum class Generators : std::int64_t {
    None = 0,
    Codabar = 1,
    Code39 = 2,
    Code93 = 3,
    Code128 = 4,
    EAN8 = 5,
    EAN13 = 6,
    GS1128 = 7,
    UPCAPlusGS1128 = 8,
    EAN13PlusGS1128 = 9,
    Interleaved2of5 = 10,
    ISBN = 11,
    ISMN = 12,
    ISSN = 13,
    ITF14 = 14,
    QRCode = 15,
    UPCA = 16,
    UPCE = 17,
    DataBarExpanded = 18,
    DataBarExpandedStacked = 19,
    DataBarLimited = 20,
    DataBarOmnidirectional = 21,
    DataBarStacked = 22,
    DataBarStackedOmnidirectional = 23,
    DataBarTruncated = 24,
    Zint = 25,
    DataMatrix = 26,
    PDF417 = 27,
};

// The settings name of a kind; empty text for None and any value outside the kinds.
QString StringValue(Generators kind);
// The kind whose settings name equals text, ignoring letter case; None when none does.
void StringValue(Generators& kind, const QString& text);

} // namespace Zephral
