#pragma once
// Sizes and drawing shared by the linear encoders whose symbol is one row of bars
// measured in modules, with an optional text band of human-readable text and light
// margin indicators under the bars (Code 128, GS1-128, Code 93).

#include "symbologies/common/LinearText.h"

#include <QString>
#include <cstdint>
#include <memory>

class BarcodeBase;
class RenderSurface;

namespace LinearSymbol {

struct Layout {
    QString widths;        // one digit per element, in modules
    double module = 0;     // X-dimension in mm
    double width = 0;      // whole symbol, light margins included
    double height = 0;     // bars, gap and text band
    double barsLeft = 0;   // left edge of the first bar
    LinearText::Band band; // text band (absent: bars fill the height)
    QString text;          // human-readable line, drawn when the encoder shows it
    bool indicators = false;
};

// Height of the symbol: the bar height, or when it is 0 the automatic height of
// factor × the width less the light margins (at least 5 mm), plus the gap of one module
// and the band.
double Height(double barHeight, double width, double module, bool quietZones, double factor,
              const LinearText::Band& band);

// A new surface of the type with the symbol drawn, or none for a type other than 1 and 2,
// a raster surface below 1 DPI, or a size that is not above 0.
std::shared_ptr<RenderSurface> Draw(const BarcodeBase& encoder, std::int64_t type, const Layout& layout);

} // namespace LinearSymbol
