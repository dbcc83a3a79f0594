/*
 * Sizes a linear symbol and paints it from a string of digits, each the width in modules of a bar
 * or a space in turn. Height and Draw share one vertical split, bars, a gap of one module, then
 * the text band, so a change to it has to be made in both.
 */
#include "symbologies/common/LinearSymbol.h"

#include "engine/BarcodeBase.h"
#include "engine/RenderSurface.h"
#include "symbologies/common/LinearBars.h"
#include "symbologies/common/SymbolSurface.h"

#include <algorithm>

namespace LinearSymbol {

double Height(double barHeight, double width, double module, bool quietZones, double factor,
              const LinearText::Band& band)
{
    double bars = barHeight;
    if (bars == 0) {
        // Automatic height, at least 5: with width 50, module 0.25, quiet zones and factor 0.2, it
        // is 0.2 * (50 - 5) = 9.
        bars = std::max(5.0, factor * (quietZones ? width - 20 * module : width));
    }
    return band.present ? bars + module + band.height : bars;
}

std::shared_ptr<RenderSurface> Draw(const BarcodeBase& encoder, std::int64_t type, const Layout& layout)
{
    const std::int64_t dpi = encoder.DPI();
    if (!SymbolSurface::Drawable(encoder, type)) return nullptr;
    // Written as negated comparisons so that not-a-number is refused too.
    if (!(layout.width > 0) || !(layout.height > 0) || layout.widths.isEmpty()) return nullptr;

    const LinearText::Band& band = layout.band;
    const double barBottom = band.present ? layout.module + band.height : 0;
    const double barHeight = layout.height - barBottom;
    const double baseline = band.present ? band.height - band.ascent : 0;
    const LinearBars::Adjustment adjust = LinearBars::WidthAdjustment(encoder.WidthAdjustment(), dpi);

    auto surface = SymbolSurface::Painted(encoder, type, layout.width, layout.height);
    const ZephralFont::Ptr font = encoder.TextFont();
    if (band.present) {
        surface->SetFont(font, band.size, encoder.TextMetricKerning());
    }
    if (layout.indicators) {
        LinearText::DrawLeftIndicator(*surface, font, band.size, baseline);
    }

    double x = layout.barsLeft;
    for (qsizetype i = 0; i < layout.widths.size(); ++i) {
        const double w = layout.widths[i].digitValue() * layout.module;
        if (i % 2 == 0) {
            LinearBars::FillBar(*surface, x + adjust.shift, barBottom, w + adjust.widen, barHeight);
        }
        // Advances by the unadjusted width, so widening never accumulates along the symbol. "212"
        // at module 0.25 puts the second bar 0.75 after the first.
        x += w;
    }

    if (encoder.HumanReadable()) {
        LinearText::DrawCentred(*surface, layout.text, font, band.size, 0, layout.width, baseline);
    }
    if (layout.indicators) {
        LinearText::DrawRightIndicator(*surface, font, band.size, baseline, layout.width);
    }
    return surface;
}

} // namespace LinearSymbol
