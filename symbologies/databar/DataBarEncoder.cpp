/*
 * Holds what the DataBar kinds have in common: the value, the sizes, the text under the symbol,
 * the drawing and the settings entries. A constant Kind gives each its width in modules and its
 * height limits, and the shared methods read those instead of asking which kind they serve. The
 * setters bring their input into range before storing it. Render checks the state, measures,
 * paints the surface and then has DrawSymbol place the bars, with the text last. One table of keys
 * serves writing and reading the settings.
 */
#include "symbologies/databar/DataBarEncoder.h"

#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "platform/Errors.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/common/ValueCharacters.h"
#include "symbologies/databar/DataBarSupport.h"

#include <algorithm>

namespace DataBar {

// The kinds, side by side.
const DataBarEncoder::Kind DataBarEncoder::OmnidirectionalKind{.symbology = "DataBar Omnidirectional",
                                                               .modules = 96,
                                                               .hasSymbolHeight = true,
                                                               .minimumHeight = 33.0,
                                                               .maximumHeight = kNoLimit,
                                                               .defaultHeight = 33.0,
                                                               .indicatorZeroOrOne = false};
// Has the same 96 modules as the omnidirectional kind, but its height is bounded on both sides, so
// SetSymbolHeight turns 50 into 33 and 5 into 13.
const DataBarEncoder::Kind DataBarEncoder::TruncatedKind{.symbology = "DataBar Truncated",
                                                         .modules = 96,
                                                         .hasSymbolHeight = true,
                                                         .minimumHeight = 13.0,
                                                         .maximumHeight = 33.0,
                                                         .defaultHeight = 13.0,
                                                         .indicatorZeroOrOne = false};
// Minimum, maximum and default are equal and hasSymbolHeight is false: the height is fixed at 13
// X, and the setter leaves it alone.
const DataBarEncoder::Kind DataBarEncoder::StackedKind{.symbology = "DataBar Stacked",
                                                       .modules = 50,
                                                       .hasSymbolHeight = false,
                                                       .minimumHeight = 13.0,
                                                       .maximumHeight = 13.0,
                                                       .defaultHeight = 13.0,
                                                       .indicatorZeroOrOne = false};
// As narrow as the stacked kind, but with a height that can be set from 69 X upwards.
const DataBarEncoder::Kind DataBarEncoder::StackedOmnidirectionalKind{.symbology = "DataBar Stacked Omnidirectional",
                                                                      .modules = 50,
                                                                      .hasSymbolHeight = true,
                                                                      .minimumHeight = 69.0,
                                                                      .maximumHeight = kNoLimit,
                                                                      .defaultHeight = 69.0,
                                                                      .indicatorZeroOrOne = false};
// The one kind with indicatorZeroOrOne set, which SetValue hands on to NormalizedValue.
const DataBarEncoder::Kind DataBarEncoder::LimitedKind{.symbology = "DataBar Limited",
                                                       .modules = 74,
                                                       .hasSymbolHeight = true,
                                                       .minimumHeight = 10.0,
                                                       .maximumHeight = kNoLimit,
                                                       .defaultHeight = 10.0,
                                                       .indicatorZeroOrOne = true};

// The height starts at the kind's default, which for a kind without a settable height is also its
// final value.
DataBarEncoder::DataBarEncoder(const Kind& kind) : mKind(kind), pSymbolHeight(kind.defaultHeight) {}

std::optional<QString> DataBarEncoder::ValueFault(QStringView value)
{
    return DigitValues::CompletedGS1Fault(value, ValueDigits);
}

QString DataBarEncoder::CompletedValue(const QString& value)
{
    return DigitValues::CompletedGS1Value(value, ValueDigits);
}

// Stores the normalised form, so Value() can differ from what was given. Render later insists on
// 14 characters.
void DataBarEncoder::SetValue(const QString& value)
{
    pValue = NormalizedValue(value, mKind.indicatorZeroOrOne);
}

void DataBarEncoder::SetXDimension(double x)
{
    pXDimension = NormalizedXDimension(x);
}

void DataBarEncoder::SetSymbolHeight(double height)
{
    if (!mKind.hasSymbolHeight) {
        return;
    }
    // A height that is not a number counts as 0, that is the minimum.
    const double h = height == height ? height : 0;
    // The minimum is applied first and the upper limits last. kMaxHeightInX also bounds the kinds
    // whose own maximum is kNoLimit.
    pSymbolHeight = std::min({std::max(mKind.minimumHeight, h), mKind.maximumHeight, kMaxHeightInX});
}

// TextSize() holds for an X-dimension of 0.254 mm, and the text grows with the symbol: size 8 at
// 0.508 mm is drawn at 16 points.
double DataBarEncoder::TextPoints() const
{
    return TextSize() * XDimension() / 0.254;
}

// Height added below the bars: a gap of one X and the text height, less the padding under the
// glyphs. Measuring a fixed set of digits and parentheses makes the band independent of the value.
double DataBarEncoder::TextBand() const
{
    const auto font = TextFont();
    const double points = TextPoints();
    return XDimension() + PictureFunctions::TextHeightAsMeasurement(font, points, 4800) -
           PictureFunctions::TextPaddingMeasurement(QStringLiteral("0123456789()"), font, points,
                                                    PictureFunctions::PaddingSides::Bottom, 600);
}

double DataBarEncoder::TextAscent() const
{
    return PictureFunctions::TextAscentMeasurement(QStringLiteral("()0123456789"), TextFont(), TextPoints(), 600);
}

double DataBarEncoder::TextWidth(std::int64_t dpi) const
{
    return PictureFunctions::StringWidthAsMeasurement(HumanReadableText(), TextFont(), TextPoints(), dpi);
}

// The wider of symbol and text, so that a long text over a narrow symbol still fits.
double DataBarEncoder::MillimeterWidth()
{
    const double symbol = static_cast<double>(mKind.modules) * XDimension();
    return HumanReadable() ? std::max(symbol, TextWidth(600)) : symbol;
}

// Raster pictures take their width from DrawingWidth, which is given the resolution; a text width
// of 0 stands for no text.
double DataBarEncoder::PictureMillimeterWidth()
{
    return DrawingWidth(DPI(), static_cast<double>(mKind.modules), XDimension(), HumanReadable() ? TextWidth(600) : 0);
}

// Gives 0 when the X-dimension or the height is out of range, so a caller has to expect 0 as a
// result.
double DataBarEncoder::MillimeterHeight()
{
    if (!XInRange() || !HeightInRange()) {
        return 0;
    }
    const double symbol = pSymbolHeight * XDimension();
    return HumanReadable() ? symbol + TextBand() : symbol;
}

// Yields null whenever the symbol cannot be drawn as it stands. The cheap checks of state come
// before the measuring, and no surface is made until the sizes are known to be positive.
std::shared_ptr<RenderSurface> DataBarEncoder::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) {
        return nullptr;
    }
    if (!XInRange() || !HeightInRange() || Value().size() != 14) {
        return nullptr;
    }
    const double x = XDimension();
    const double ascent = HumanReadable() ? TextAscent() : 0;
    // A raster surface needs the width fitted to its resolution; the other types use the plain
    // measured width.
    const double width = type == RenderSurface::Raster ? PictureMillimeterWidth() : MillimeterWidth();
    const double height = MillimeterHeight();
    // Written as a negated comparison so that a size that is not a number is refused as well.
    if (!(width > 0) || !(height > 0)) {
        return nullptr;
    }
    const BarAdjustment adjustment = AdjustmentFor(WidthAdjustment(), DPI());

    auto surface = SymbolSurface::Painted(*this, type, width, height);
    if (HumanReadable()) {
        surface->SetFont(TextFont(), TextPoints(), TextMetricKerning());
    }
    // What is left of the height below the bars: the text band when there is text, otherwise 0.
    const double bottom = height - pSymbolHeight * x;
    const double modules = static_cast<double>(mKind.modules);
    const double x0 = CentredRowLeft(type, width, modules, x);
    const ModuleGrid grid = SymbolGrid(*surface, x0, modules, x);
    // A failed drawing gives up the surface already painted, so the caller never gets one without
    // its bars.
    if (!DrawSymbol(*surface, grid, bottom, adjustment)) {
        return nullptr;
    }
    if (HumanReadable()) {
        // The text is measured again at the resolution used for centring, which may differ from
        // the 600 dpi behind the total width.
        const double textWidth = TextWidth(TextCentringDpi());
        // Going down from the bars by one X and the ascent uses the same gap that TextBand()
        // counted into the height; the two must change together.
        surface->DrawText((width - textWidth) / 2, bottom - x - ascent, HumanReadableText(), 0);
    }
    return surface;
}

// Draws the element widths as a single row over the full symbol height.
bool DataBarEncoder::DrawSymbol(RenderSurface& surface, const ModuleGrid& grid, double bottom,
                                const BarAdjustment& adjustment)
{
    const Widths elements = ElementWidths();
    // Besides reporting the failure, this keeps size() - 1 below from wrapping around on an empty
    // list.
    if (elements.empty()) {
        return false;
    }
    FillRow(surface, elements, 0, elements.size() - 1, grid.x0, bottom, SymbolHeightInX() * XDimension(), grid.module,
            adjustment);
    return true;
}

// The table is built on the first call and shared by all objects from then on, so its functions
// take the encoder as an argument and capture nothing.
const SettingsText::SettingsTable<DataBarEncoder>& DataBarEncoder::Keys()
{
    using C = DataBarEncoder;
    using DataBarKeys = SettingsText::SettingsTable<C>;
    static const DataBarKeys keys = {
        DataBarKeys::Custom(QStringLiteral("Symbology"),
                            [](const C& e) { return QString::fromLatin1(e.mKind.symbology); }, {}),
        DataBarKeys::Text(QStringLiteral("Value"), &C::Value, &C::SetWrittenValue),
        DataBarKeys::Millimetres(QStringLiteral("X-Dimension"), &C::XDimension, &C::SetXDimension).Takes([](const C&) {
            return XDimensionTakes();
        }),
        // Written by the kinds that have the height; read by the classes that
        // take it. A kind without one takes its one height only and writes
        // none; its editor shows none, and carries a refused entry as written.
        DataBarKeys::Number(QStringLiteral("Symbol Height"), &C::SymbolHeightInX, &C::SetSymbolHeight, HeightInX)
            .When([](const C& e) { return e.mKind.hasSymbolHeight; })
            .Takes([](const C& e) {
                // Applies the same two upper limits as SetSymbolHeight, so the range named in a
                // message is the one the setter keeps to.
                const double most = std::min(e.mKind.maximumHeight, kMaxHeightInX);
                // The stacked kind reads "13 X only", while the truncated one gets "13 to 33 X"
                // from the line below.
                if (!e.mKind.hasSymbolHeight || e.mKind.minimumHeight == most)
                    return QStringLiteral("%1 X only").arg(e.mKind.minimumHeight);
                return QStringLiteral("%1 to %2 X").arg(e.mKind.minimumHeight).arg(most);
            })
            .KeptAsWrittenWhen([](const C& e) { return !e.mKind.hasSymbolHeight; }),
        DataBarKeys::YesNo(QStringLiteral("Linkage Flag"), &C::LinkageFlag, &C::SetLinkageFlag).KeptAsWritten(),
    };
    return keys;
}

// Writing and ApplyOwnSettings use the same table, so a key added there is covered in both
// directions.
void DataBarEncoder::AppendOwnSettings(BarcodeSettings& settings) const
{
    Keys().Write(settings, *this);
}

void DataBarEncoder::ApplyOwnSettings(const BarcodeSettings& settings)
{
    Keys().ReadAll(settings, *this);
}

// Judges one character at a time, which is why Carries is asked about a length of 1; the number of
// digits plays no part here.
std::optional<QString> DataBarEncoder::ValueCharacterFault(const QString& text) const
{
    return ValueCharacters::Fault(
        QString::fromLatin1(mKind.symbology), text, [](const QString& c) { return DigitValues::Carries(c, 1); },
        QStringLiteral("digits only"));
}

} // namespace DataBar
