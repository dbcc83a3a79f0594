/*
 * Encodes GS1 element strings as one row of bar and space widths and draws that row with optional
 * display text beneath it. The size methods and Render work from ElementWidths(), which is
 * computed afresh on each call, so they follow the current value and linkage flag. Missing widths
 * count as zero modules in the width and make Render return no surface. Keys() ties the settings
 * names to the getters and setters.
 */
#include "symbologies/databar/ZephralDataBarExpanded.h"

#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "engine/ValueCalculations.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/databar/DataBarSupport.h"

#include <algorithm>

namespace DataBar {

namespace {

// Missing widths give 0, so the width methods need no check of their own.
std::int64_t Modules(const std::optional<Widths>& widths)
{
    std::int64_t sum = 0;
    if (widths) {
        for (std::int64_t w : *widths) sum += w;
    }
    return sum;
}

} // namespace

const QString ZephralDataBarExpanded::SymbologyName = QStringLiteral("DataBar Expanded");

// Moves a height into range rather than refusing it: 20 is stored as 34.
void ZephralDataBarExpanded::SetSymbolHeight(double height)
{
    // A height that is not a number counts as 0, that is the minimum.
    pSymbolHeight = height == height ? std::clamp(height, 34.0, kMaxHeightInX) : 34.0;
}

// The stacked symbol passes its segments per row as the last argument; 0 goes with the single row.
std::optional<Widths> ZephralDataBarExpanded::ElementWidths() const
{
    return ExpandedEncoding::ElementWidths(ElementStrings, mLinkageFlag, 0);
}

double ZephralDataBarExpanded::MillimeterWidth()
{
    const double bars = static_cast<double>(Modules(ElementWidths())) * XDimension();
    return HumanReadable() ? std::max(bars, TextWidth(ParseElementStringsToDisplayText())) : bars;
}

double ZephralDataBarExpanded::PictureMillimeterWidth()
{
    return DrawingWidth(DPI(), static_cast<double>(Modules(ElementWidths())), XDimension(),
                        HumanReadable() ? TextWidth(ParseElementStringsToDisplayText()) : 0);
}

double ZephralDataBarExpanded::MillimeterHeight()
{
    if (!XInRange() || pSymbolHeight < 34) {
        return 0;
    }
    const double bars = pSymbolHeight * XDimension();
    return HumanReadable() ? bars + TextBand(ParseElementStringsToDisplayText()) : bars;
}

std::shared_ptr<RenderSurface> ZephralDataBarExpanded::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) {
        return nullptr;
    }
    if (!XInRange() || pSymbolHeight < 34) {
        return nullptr;
    }
    // The capacity first: a value that makes no symbol is not measured as text.
    const std::optional<Widths> widths = ElementWidths();
    if (!widths || widths->empty()) {
        return nullptr;
    }
    const QString text = ParseElementStringsToDisplayText();
    const double x = XDimension();
    const double ascent = HumanReadable() ? TextAscent() : 0;
    const double width = type == RenderSurface::Raster ? PictureMillimeterWidth() : MillimeterWidth();
    const double height = MillimeterHeight();
    // Written as a negation so that a NaN size ends here too.
    if (!(width > 0) || !(height > 0)) {
        return nullptr;
    }
    // Coordinates grow upwards: the bars fill the top pSymbolHeight X, and bottom is what remains
    // for the text band, 0 without text.
    const double bottom = height - pSymbolHeight * x;
    const BarAdjustment adjustment = AdjustmentFor(WidthAdjustment(), DPI());

    auto surface = SymbolSurface::Painted(*this, type, width, height);
    if (HumanReadable()) {
        surface->SetFont(TextFont(), TextPoints(), TextMetricKerning());
    }
    const double modules = static_cast<double>(Modules(widths));
    const ModuleGrid grid = SymbolGrid(*surface, CentredRowLeft(type, width, modules, x), modules, x);
    // FillRow paints odd entries, so the row's first entry is a space.
    FillRow(*surface, *widths, 0, widths->size() - 1, grid.x0, bottom, pSymbolHeight * x, grid.module, adjustment);
    if (HumanReadable()) {
        // One X of gap under the bars, then the ascent down to the baseline.
        surface->DrawText((width - TextWidth(text)) / 2, bottom - x - ascent, text, 0);
    }
    return surface;
}

const ZephralDataBarExpanded::KeyTable& ZephralDataBarExpanded::Keys()
{
    using C = ZephralDataBarExpanded;
    // Built at the first call and shared by all objects, so its functions get the object as an
    // argument.
    static const KeyTable keys = {
        ElementKeys<C>(),
        KeyTable::Millimetres(QStringLiteral("X-Dimension"), &C::XDimension, &C::SetXDimension).Takes([](const C&) {
            return DataBar::XDimensionTakes();
        }),
        KeyTable::Number(QStringLiteral("Symbol Height"), &C::SymbolHeight, &C::SetSymbolHeight, HeightInX)
            .Takes([](const C&) { return QStringLiteral("34 to %1 X").arg(kMaxHeightInX); }),
        KeyTable::YesNo(QStringLiteral("Linkage Flag"), &C::LinkageFlag, &C::SetLinkageFlag).KeptAsWritten(),
    };
    return keys;
}

} // namespace DataBar
