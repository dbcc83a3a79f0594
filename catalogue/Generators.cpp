#include "catalogue/Generators.h"

#include <array>

namespace Zephral {

namespace {
const std::array<const char*, 28> kNames = {
    "", "Codabar", "Code 39", "Code 93", "Code 128", "EAN-8", "EAN-13", "GS1-128",
    "UPC-A Plus GS1-128", "EAN-13 Plus GS1-128", "Interleaved 2 of 5", "ISBN", "ISMN", "ISSN",
    "ITF-14", "QR Code", "UPC-A", "UPC-E", "DataBar Expanded", "DataBar Expanded Stacked",
    "DataBar Limited", "DataBar Omnidirectional", "DataBar Stacked",
    "DataBar Stacked Omnidirectional", "DataBar Truncated", "Barcode Generator", "Data Matrix",
    "PDF417",
};
}

QString StringValue(Generators kind)
{
    const auto value = static_cast<std::int64_t>(kind);
    if (value < 1 || value >= static_cast<std::int64_t>(kNames.size())) {
        return {};
    }
    return QString::fromLatin1(kNames[static_cast<std::size_t>(value)]);
}

void StringValue(Generators& kind, const QString& text)
{
    for (std::size_t value = 1; value < kNames.size(); ++value) {
        if (text.compare(QLatin1String(kNames[value]), Qt::CaseInsensitive) == 0) {
            kind = static_cast<Generators>(value);
            return;
        }
    }
    kind = Generators::None;
}

} // namespace Zephral
