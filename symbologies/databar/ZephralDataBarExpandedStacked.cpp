/*
 * Cuts one run of element widths into rows of equal entry count, the last possibly shorter, and
 * draws them from the top down with three separator rows in each gap. Sizes are worked out without
 * drawing: the height from the count of segments, the width from the module sum capped at a full
 * row. The segments per row steer the encoding, the row cut and both sizes, so the setters keep
 * that number even and in range. Rows do not all begin with the same colour, which Render tracks
 * because FillRow paints odd entries.
 */
#include "symbologies/databar/ZephralDataBarExpandedStacked.h"

#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "platform/MessageText.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/common/WrittenEntries.h"
#include "symbologies/databar/DataBarSupport.h"

#include <algorithm>
#include <cmath>

namespace DataBar {

const QString ZephralDataBarExpandedStacked::SymbologyName = QStringLiteral("DataBar Expanded Stacked");

// Running the stored count through its setter again lifts 2 to 4 when the flag goes on. Switching
// the flag off leaves the 4 in place.
void ZephralDataBarExpandedStacked::SetLinkageFlag(bool on)
{
    pLinkageFlag = on;
    SetSegmentsPerRow(SegmentsPerRow());
}

// The comparison is false for NaN too, which therefore stores 0. There is no upper limit here;
// WrittenEntriesFault checks the resulting symbol height.
void ZephralDataBarExpandedStacked::SetRowHeight(double height)
{
    pRowHeight = height >= 34 ? height : 0;
}

// The check uses the unlinked minimum even with the flag on, so a linked 2 passes and is stored as
// 4, while 5 or 22 leaves the previous count untouched.
void ZephralDataBarExpandedStacked::SetSegmentsPerRow(std::int64_t segments)
{
    if (!SegmentsFrom(FewestSegments, segments)) {
        return;
    }
    pSegmentsPerRow = pLinkageFlag ? std::max(FewestLinkedSegments, segments) : segments;
}

std::optional<Widths> ZephralDataBarExpandedStacked::ElementWidths() const
{
    return ExpandedEncoding::ElementWidths(ElementStrings, pLinkageFlag, SegmentsPerRow());
}

// Each segment takes 17 modules, each pair shares a finder pattern of 15, and the guards add 4.
// Six segments give 102 + 45 + 4 = 151.
std::int64_t ZephralDataBarExpandedStacked::FullRowModules() const
{
    const std::int64_t s = SegmentsPerRow();
    return 17 * s + 15 * ((s + 1) / 2) + 4;
}

// Works back from the number of entries: a segment has 8, the finder pattern of a pair 5 and the
// guards of a row 4, so a pair takes 21 and a full row of six 67.
std::int64_t ZephralDataBarExpandedStacked::Segments() const
{
    const std::optional<Widths> widths = ElementWidths();
    const auto n = static_cast<std::int64_t>(widths ? widths->size() : 0);
    const std::int64_t s = SegmentsPerRow();
    const auto full = static_cast<std::int64_t>(static_cast<double>(s) * 10.5 + 4);
    std::int64_t segments = s * (n / full);
    const std::int64_t rest = n % full;
    // The guards come off first, then 21 entries count as a pair and a last 13 or fewer (8 + 5) as
    // one segment. With six per row, 105 entries are 67 + 38: 38 - 4 = 34 gives a pair, the 13
    // left give one more, 9 segments in all.
    if (rest >= 5) {
        for (std::int64_t b = rest - 4; b > 0;) {
            if (b <= 13) {
                segments += 1;
                b -= 13;
            } else {
                segments += 2;
                b -= 21;
            }
        }
    }
    return segments;
}

double ZephralDataBarExpandedStacked::RowsModules() const
{
    const std::optional<Widths> widths = ElementWidths();
    std::int64_t sum = 0;
    if (widths) {
        for (std::int64_t w : *widths) sum += w;
    }
    // A symbol that does not fill one row is as wide as its own sum; with more rows the sum
    // exceeds a full row and the cap applies.
    return static_cast<double>(std::min(sum, FullRowModules()));
}

double ZephralDataBarExpandedStacked::MillimeterWidth()
{
    const double bars = RowsModules() * XDimension();
    return HumanReadable() ? std::max(bars, TextWidth(ParseElementStringsToDisplayText())) : bars;
}

double ZephralDataBarExpandedStacked::PictureMillimeterWidth()
{
    return DrawingWidth(DPI(), RowsModules(), XDimension(),
                        HumanReadable() ? TextWidth(ParseElementStringsToDisplayText()) : 0);
}

double ZephralDataBarExpandedStacked::MillimeterHeight()
{
    if (!XInRange() || pRowHeight < 0) {
        return 0;
    }
    const std::int64_t s = SegmentsPerRow();
    // Rounds up, so a short last row counts in full: 9 segments at 6 per row make 2 rows, at the
    // minimum height 3 + 2 * 34 = 71 modules.
    const std::int64_t rows = (Segments() + s - 1) / s;
    // Without rows there is no separator band either.
    const double modules =
        rows > 0 ? static_cast<double>(3 * (rows - 1)) + static_cast<double>(rows) * RowModules() : 0;
    const double symbol = modules * XDimension();
    return HumanReadable() ? symbol + TextBand(ParseElementStringsToDisplayText()) : symbol;
}

std::shared_ptr<RenderSurface> ZephralDataBarExpandedStacked::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) {
        return nullptr;
    }
    const QString text = ParseElementStringsToDisplayText();
    const double x = XDimension();
    const double ascent = HumanReadable() ? TextAscent() : 0;
    const std::optional<Widths> widths = ElementWidths();
    if (!widths || widths->empty()) {
        return nullptr;
    }
    const auto n = static_cast<std::int64_t>(widths->size());
    const std::int64_t d = ExpandedEncoding::FullRowEntries(SegmentsPerRow());
    const std::int64_t rows = (n + d - 1) / d;
    const double width = type == RenderSurface::Raster ? PictureMillimeterWidth() : MillimeterWidth();
    const double height = MillimeterHeight();
    if (!(width > 0) || !(height > 0)) {
        return nullptr;
    }
    const double h = RowModules();
    const double textBaseline =
        HumanReadable()
            ? height - (3.0 * static_cast<double>(rows - 1) + static_cast<double>(rows) * h) * x - x - ascent
            : 0;
    const BarAdjustment adjustment = AdjustmentFor(WidthAdjustment(), DPI());

    auto surface = SymbolSurface::Painted(*this, type, width, height);
    if (HumanReadable()) {
        surface->SetFont(TextFont(), TextPoints(), TextMetricKerning());
    }
    const double modules = RowsModules();
    const ModuleGrid grid = SymbolGrid(*surface, CentredRowLeft(type, width, modules, x), modules, x);
    const bool quadruple = SegmentsPerRow() % 4 == 0;

    // Only the last row can be shorter than d; k must stay below rows, or the range would start
    // past the entries.
    const auto row = [&](std::int64_t k) {
        const auto first = widths->begin() + k * d;
        return Widths(first, first + std::min(d, n - k * d));
    };
    Widths upperSeparator, middleSeparator, lowerSeparator;
    for (std::int64_t k = 0; k < rows; ++k) {
        const Widths current = row(k);
        // Counted from 0, even rows begin with a space and odd ones with a bar, but a first width
        // of 2 makes an odd row begin with a space as well.
        const bool marked = current.front() == 2;
        const bool beginsWithBar = k % 2 == 1 && !marked;
        // Each row above takes h plus 3 separator modules: with h = 34, row 1 starts 37 X below
        // the top.
        const double top = height - (3.0 * static_cast<double>(k) + static_cast<double>(k) * h) * x;
        // FillRow paints odd entries: a row that begins with a bar is drawn one
        // entry later.
        Widths shifted;
        // The zero-width entry takes the unpainted index 0 and puts the first bar at index 1
        // without moving it sideways.
        if (beginsWithBar) shifted.push_back(0);
        shifted.insert(shifted.end(), current.begin(), current.end());
        FillRow(*surface, shifted, 0, shifted.size() - 1, grid.x0, top - h * x, h * x, grid.module, adjustment);

        if (k + 1 < rows) {
            const Widths next = row(k + 1);
            // The next row gets the same test the loop applies in its own turn, so the separators
            // agree with how that row is then painted.
            const bool nextMarked = next.front() == 2;
            const bool nextOdd = (k + 1) % 2 == 1;
            upperSeparator.clear();
            middleSeparator.clear();
            lowerSeparator.clear();
            // The reversed flags are raised only when the segments per row divide by four, and
            // then only for a row that begins with a bar.
            if (!SeparatorWidths(current, quadruple && beginsWithBar, beginsWithBar, next,
                                 quadruple && nextOdd && !nextMarked, nextOdd && !nextMarked, upperSeparator,
                                 middleSeparator, lowerSeparator)) {
                // Gives up the whole symbol, rows already painted included, rather than return a
                // part of it.
                return nullptr;
            }
            const double below = top - h * x;
            int j = 1;
            // Three rows of one X each fill the gap exactly, from directly under this row down to
            // the top of the next.
            for (const Widths* separator : {&upperSeparator, &middleSeparator, &lowerSeparator}) {
                FillRow(*surface, *separator, 0, separator->size() - 1, grid.x0, below - j * x, x, grid.module,
                        adjustment);
                ++j;
            }
        }
    }
    if (HumanReadable()) {
        surface->DrawText((width - TextWidth(text)) * 0.5, textBaseline, text, 0);
    }
    return surface;
}

const ZephralDataBarExpandedStacked::KeyTable& ZephralDataBarExpandedStacked::Keys()
{
    using C = ZephralDataBarExpandedStacked;
    static const KeyTable keys = {
        ElementKeys<C>(),
        KeyTable::Millimetres(QStringLiteral("X-Dimension"), &C::XDimension, &C::SetXDimension).Takes([](const C&) {
            return DataBar::XDimensionTakes();
        }),
        KeyTable::YesNo(QStringLiteral("Linkage Flag"), &C::LinkageFlag, &C::SetLinkageFlag).KeptAsWritten(),
        KeyTable::Custom(
            QStringLiteral("Segments Per Row"), [](const C& c) { return QString::number(c.SegmentsPerRow()); },
            [](C& c, const QString& value) {
                // A fraction is cut off, so 4.7 becomes 4. The limit below also keeps the cast
                // defined: a huge number or NaN fails the comparison and becomes 0, which the
                // setter ignores.
                const double segments = std::trunc(SettingsText::LeadingNumber(value));
                // Anything far outside the rows' range is ignored like any other bad count.
                c.SetSegmentsPerRow(std::abs(segments) < 1000 ? static_cast<std::int64_t>(segments) : 0);
            })
            .Rule([](const C& c, const QString& value) {
                const std::int64_t fewest = c.LinkageFlag() ? FewestLinkedSegments : FewestSegments;
                return SettingsText::WholeNumberNotTaken(
                    value, [fewest](std::int64_t n) { return SegmentsFrom(fewest, n); },
                    QStringLiteral("an even number of segments from %1 to %2%3")
                        .arg(fewest)
                        .arg(MostSegments)
                        .arg(c.LinkageFlag() ? QStringLiteral(" with the linkage flag") : QString()));
            }),
        // A file without it keeps the automatic height.
        KeyTable::Number(QStringLiteral("Row Height"), &C::RowHeight, &C::SetRowHeight, HeightInX).Takes([](const C&) {
            return QStringLiteral("0 (automatic), or 34 X or more");
        }),
    };
    return keys;
}

// The tallest symbol drawn, in points: 200 inches, the largest page of PDF 1.x
// (its implementation limits give a page at most 14,400 units of user space a
// side, one point each), which the PDF writer makes of the artwork. Ghostscript,
// which writes the PDF and draws the EPS, takes no page above 524,288 points.
std::optional<BarcodeBase::ValueRefusal> ZephralDataBarExpandedStacked::WrittenEntriesFault(
    const BarcodeSettings& given)
{
    constexpr double kMaximumSymbolPoints = 14400;
    // The encoder's own faults come first. The height below is that of this object as it stands,
    // so the settings must already have been applied to it.
    if (auto fault = ExpandedEncoder::WrittenEntriesFault(given)) return fault;
    // Millimetres become points by 72 / 25.4, which puts the limit at 5080 mm. The negated test
    // lets a NaN height through.
    if (!(MillimeterHeight() * 72 / 25.4 > kMaximumSymbolPoints)) return std::nullopt;
    return ValueRefusal{
        QStringLiteral("Row Height"),
        QStringLiteral("%1 makes the symbol taller than 14,400 points (200 inches), the largest page of PDF 1.x")
            .arg(Platform::ShortMessageText(WrittenEntries::LastValue(given, QStringLiteral("Row Height"))))};
}

} // namespace DataBar
