/*
 * Keeps a coupon's element strings and draws its GS1-128 part, along with the twelve characters of
 * the EAN/UPC symbol beside it. The element strings become character codes, then symbol values,
 * then a widths string, and both the coupon's width and its bars come from that string. MakeFrame
 * works out the vertical layout, measured upwards from the bottom edge; the drawing methods share
 * that frame, which keeps both symbols' bars and text on common lines. Nothing is cached, so a
 * change of element strings or size shows in the next call.
 */
#include "symbologies/code128/GS1128CouponBase.h"

#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "engine/StringParsing.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "symbologies/code128/Code128Symbols.h"
#include "symbologies/code128/CouponDigits.h"
#include "symbologies/code128/GS1128Encodation.h"
#include "symbologies/common/ElementStringSettings.h"
#include "symbologies/common/LinearEncoder.h"
#include "symbologies/common/LinearText.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/common/WidthsString.h"
#include "symbologies/common/WrittenEntries.h"
#include "symbologies/eanupc/EANUPCDrawing.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <algorithm>

namespace {
const QString DigitsAndBrackets = QStringLiteral("0123456789()");
const QString DigitsAndIndicator = QStringLiteral("0123456789>");
// One pixel of the ink measurements is 25.4 / 600, about 0.042 mm, which is the tolerance
// FittedText works with.
constexpr std::int64_t InkDPI = 600;
} // namespace

GS1128CouponBase::GS1128CouponBase() : TableSettings(10) {}

namespace {

// The coupon's GS1-128 part carries what a GS1-128 symbol carries, each data
// field within its AI's length.
void RequireCarried(const GS1128CouponBase::Elements& elements)
{
    // Both calls refuse by throwing, so callers run them before they change the coupon.
    GS1128Encodation::RequireFieldLengths(elements);
    GS1128Encodation::RequireCarried(elements);
}

} // namespace

void GS1128CouponBase::SetGS1128Value(const Elements& elements)
{
    // A refused value leaves the coupon's element strings as they were.
    RequireCarried(elements);
    ElementStrings.clear();
    for (const auto& element : elements) {
        if (!element) throw Platform::NilObjectException(QStringLiteral("Missing element string."));
        ElementStrings.push_back(element->Clone(true));
    }
}

qsizetype GS1128CouponBase::OfferCodeDigits(const QString& applicationIdentifier)
{
    // GS1's N6, N10 and N2; its syntax dictionary no longer holds these AIs.
    if (applicationIdentifier == QLatin1String("8100")) return 6;
    if (applicationIdentifier == QLatin1String("8101")) return 10;
    if (applicationIdentifier == QLatin1String("8102")) return 2;
    return 0;
}

std::optional<GS1ElementStringMessages::ElementFault> GS1128CouponBase::CouponElementFault(
    const QString& applicationIdentifier, const QString& dataField)
{
    // A length of 0 means the AI is none of the three offer codes and the checks below decide. For
    // 8100, the data field 12345 is refused, having five digits where six are needed.
    if (const qsizetype digits = OfferCodeDigits(applicationIdentifier)) {
        if (dataField.size() == digits && StringParsing::IsDigits(dataField)) return std::nullopt;
        return GS1ElementStringMessages::ElementFault{
            false, QStringLiteral("takes %1 digits: %2.").arg(digits).arg(Platform::QuotedInMessage(dataField))};
    }
    if (applicationIdentifier != QLatin1String("8110") && applicationIdentifier != QLatin1String("21")) {
        // The flag is true here because the AI itself is at fault; above it is false because the
        // data field is.
        return GS1ElementStringMessages::ElementFault{
            true, QStringLiteral("is no AI of the coupon: it takes 8100, 8101, 8102, 8110 and 21.")};
    }
    return GS1ElementStringMessages::ElementStringFault(applicationIdentifier, dataField);
}

std::int64_t GS1128CouponBase::GS1Checksum() const
{
    std::vector<std::int64_t> values;
    // The values are appended, and Checksum weighs them by position, so the vector has to start
    // out empty.
    GS1SymbolRepresentation(values);
    return Code128Symbols::Checksum(values);
}

QString GS1128CouponBase::GS1ElementWidths() const
{
    std::vector<std::int64_t> values;
    GS1SymbolRepresentation(values);
    return Code128Symbols::ElementWidths(values);
}

QString GS1128CouponBase::GS1ParseElementStringsToDisplayText() const
{
    QString text;
    for (const auto& element : ElementStrings) {
        if (element) text += element->DisplayText();
    }
    return text;
}

void GS1128CouponBase::GS1ParseElementStringsToInts(std::vector<std::int64_t>& codes) const
{
    // Missing entries are skipped before the separators are placed, so the last element
    // present never gets one.
    std::vector<GS1128Encodation::Element> elements;
    for (const auto& element : ElementStrings) {
        if (element) elements.push_back({element->ApplicationIdentifier(), element->DataField()});
    }
    // Separators depend on which element comes last, so the whole list is handed over at once and
    // not element by element.
    GS1128Encodation::AppendCodeSequence(codes, elements, nullptr);
}

void GS1128CouponBase::GS1SymbolRepresentation(std::vector<std::int64_t>& values) const
{
    std::vector<std::int64_t> codes;
    GS1ParseElementStringsToInts(codes);
    GS1128Encodation::AppendSymbolValues(values, codes);
}

double GS1128CouponBase::MillimeterWidth()
{
    if (!EANUPC::XInRange(pXDimension)) return 0;
    const auto modules = static_cast<double>(WidthsString::ModuleCount(GS1ElementWidths()));
    // From left to right: the room before the gap, the gap, the GS1-128 bars and 10 modules of
    // right margin. Ten symbol values, the start code among them, make 10 * 11 + 11 + 13 = 134
    // modules of bars with check and stop.
    return (LeadingModules() + pAddOnSpacing + modules + 10) * pXDimension;
}

double GS1128CouponBase::MillimeterHeight()
{
    if (!InRange()) return 0;
    // A bar height of 0 means automatic, 24.5 mm at an X of 0.33 mm and in proportion otherwise:
    // 19.6 mm at 0.264 mm.
    const double bars = pBarHeight != 0 ? pBarHeight : 24.5 * pXDimension / 0.33;
    const double size = TextSize() * pXDimension / 0.33;
    const double ink = PictureFunctions::TextHeightMeasurement(DigitsAndIndicator, TextFont(), size, InkDPI);
    // The text overlaps the bars' height by 4 modules, so small text adds nothing.
    return std::max(bars, bars - 4 * pXDimension + ink);
}

GS1128CouponBase::Frame GS1128CouponBase::MakeFrame()
{
    Frame f;
    f.x = pXDimension;
    f.size = TextSize() * f.x / 0.33;
    f.ascent = PictureFunctions::TextAscentMeasurement(DigitsAndBrackets, TextFont(), f.size, InkDPI);
    f.inkHeight = PictureFunctions::TextHeightMeasurement(DigitsAndBrackets, TextFont(), f.size, InkDPI);
    f.width = MillimeterWidth();
    f.height = MillimeterHeight();
    // The band is the strip below the ordinary bars. It holds the text and one module of space
    // above it, but is at least the 5 modules that the long bars reach down. At X 0.33 with ink
    // 2.5 mm high, it is 2.83 mm, not 1.65.
    f.band = std::max(5 * f.x, f.inkHeight + f.x);
    f.normalBottom = f.band;
    f.normalHeight = f.height - f.band;
    // The long bars start 5 modules lower and are 5 modules taller, so both kinds end at the same
    // top edge.
    f.longBottom = f.band - 5 * f.x;
    f.longHeight = f.height - f.band + 5 * f.x;
    // Puts the top of the digits' ink one module below the ordinary bars.
    f.baseline = f.band - f.x - f.ascent;
    return f;
}

void GS1128CouponBase::FillBar(RenderSurface& surface, const Frame& frame, double x, double width, bool longBar) const
{
    EANUPC::BarPen pen(surface, DPI(), WidthAdjustment());
    pen.Bar(x, longBar ? frame.longBottom : frame.normalBottom, width, longBar ? frame.longHeight : frame.normalHeight);
}

void GS1128CouponBase::DrawCharacters(RenderSurface& surface, const Frame& f, double p, const QString& sets,
                                      const QString& digits, bool upcEnds) const
{
    const ZephralFont::Ptr font = TextFont();
    const double x = f.x;
    // The EAN/UPC symbol's own bars, width corrections and all.
    EANUPC::BarPen pen(surface, DPI(), WidthAdjustment());
    // p must come in at the first character, since no start guard is drawn here. Six characters,
    // the centre guard, six more and the end guard follow.
    for (qsizetype i = 0; i < 12; ++i) {
        const QString set = sets.mid(i, 1);
        // With upcEnds the outer two characters get long bars, which run down into the text band,
        // so their digits are not drawn between them here.
        const bool longBars = upcEnds && (i == 0 || i == 11);
        if (HumanReadable() && !longBars) {
            LinearText::DrawCentred(surface, digits.mid(i, 1), font, f.size, p, 7 * x, f.baseline);
        }
        // The digit above is centred on the 7 modules from p, so it has to be drawn before p moves
        // on to the next character.
        p = EANUPC::DrawCharacter(pen, SetPattern(set), set, CouponDigits::DigitAt(digits, i), p, x,
                                  longBars ? f.longBottom : f.normalBottom, longBars ? f.longHeight : f.normalHeight);
        if (i == 5) {
            // The centre guard is five modules wide, with bars on its second and fourth.
            FillBar(surface, f, p + x, x, true);
            FillBar(surface, f, p + 3 * x, x, true);
            p += 5 * x;
        }
    }
    // The end guard is bar, space, bar, one module each.
    FillBar(surface, f, p, x, true);
    FillBar(surface, f, p + 2 * x, x, true);
}

std::shared_ptr<RenderSurface> GS1128CouponBase::NewSurface(std::int64_t type, const Frame& frame) const
{
    return SymbolSurface::Painted(*this, type, frame.width, frame.height);
}

std::pair<double, double> GS1128CouponBase::InkExtent(const QString& text, const ZephralFont::Ptr& font,
                                                      const Frame& frame)
{
    double ascent = 0, depth = 0;
    QString measured;
    for (const QChar character : text) {
        // A repeated character cannot change the maximum, so each is measured once.
        if (measured.contains(character)) continue;
        measured += character;
        if (DigitsAndBrackets.contains(character)) {
            // One digit or bracket counts with the ink of the whole set, already measured for the
            // frame, so that texts with different digits get the same extent.
            ascent = std::max(ascent, frame.ascent);
            depth = std::max(depth, frame.inkHeight - frame.ascent);
            continue;
        }
        const QString alone(character);
        const double above = PictureFunctions::TextAscentMeasurement(alone, font, frame.size, InkDPI);
        ascent = std::max(ascent, above);
        // Ink that ends above the baseline gives a negative depth here, which the starting value
        // of 0 absorbs.
        depth = std::max(depth, PictureFunctions::TextHeightMeasurement(alone, font, frame.size, InkDPI) - above);
    }
    return {ascent, depth};
}

GS1128CouponBase::TextFit GS1128CouponBase::FittedText(const QString& text, const ZephralFont::Ptr& font,
                                                       const Frame& frame, double room)
{
    // The ink is measured at the frame's size, on whole pixels, and taken to
    // grow with the size: within a pixel of the room the text fits.
    const double pixel = 25.4 / static_cast<double>(InkDPI);
    // The highest place the ink may reach, one module below the ordinary bars.
    const double top = frame.band - frame.x;
    const auto [ascent, depth] = InkExtent(text, font, frame);
    double scale = 1;
    // Text is only ever made smaller: 50 mm of text in 40 mm of room gives 0.8, and the ink's
    // height can lower that further.
    if (const double width = LinearText::Width(text, font, frame.size); width > room) scale = room / width;
    if (ascent + depth > top + pixel) scale = std::min(scale, top / (ascent + depth));
    // Written as a negation so that a scale that is not a number is caught along with zero and
    // below; the frame's own size then stands.
    if (!(scale > 0)) return {frame.size, frame.baseline};
    double size = frame.size * scale;
    // Widths grow with the size but for their rounding: a little more off
    // where that leaves the line past the room.
    for (int attempt = 0; scale < 1 && attempt < 16 && LinearText::Width(text, font, size) > room; ++attempt) {
        // Sixteen steps take off at most about 8 percent, after which the size is used as it is.
        size *= 0.995;
    }
    // On the digits' baseline unless the ink reaches below the bottom edge or
    // above the digits' ink.
    const double above = ascent * size / frame.size, below = depth * size / frame.size;
    double baseline = frame.baseline;
    // First lifted until the deepest ink rests on the bottom edge, then lowered if the top is
    // passed; where both apply, the upper limit wins.
    if (below > baseline + pixel) baseline = below;
    if (baseline + above > top + pixel) baseline = top - above;
    return {size, baseline};
}

bool GS1128CouponBase::DrawCouponPart(RenderSurface& surface, const Frame& frame, double x) const
{
    const QString widths = GS1ElementWidths();
    if (widths.isEmpty()) return false;
    // The GS1-128 symbol's edges are measured from its own first bar.
    surface.BeginSymbol();
    // x moves along with the bars, and the text is centred from the place where they began.
    const double start = x;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const double w = widths[i].digitValue() * frame.x;
        // Widths alternate from a bar at index 0. Their count, six for each value and 13 more, is
        // odd, so the last one is a bar too.
        if (i % 2 == 0) FillBar(surface, frame, x, w, false);
        x += w;
    }
    const ZephralFont::Ptr font = TextFont();
    if (HumanReadable()) {
        const QString text = GS1ParseElementStringsToDisplayText();
        // The text may be as wide as the GS1-128 bars and no wider, which keeps it clear of the
        // digits under the symbol beside it.
        const double room = static_cast<double>(WidthsString::ModuleCount(widths)) * frame.x;
        const TextFit fit = FittedText(text, font, frame, room);
        surface.SetFont(font, fit.size, TextMetricKerning());
        LinearText::DrawCentred(surface, text, font, fit.size, start, room, fit.baseline);
        // The indicator stands at the band's own size.
        if (fit.size != frame.size && LightMarginIndicator) surface.SetFont(font, frame.size, TextMetricKerning());
    }
    if (LightMarginIndicator) {
        LinearText::DrawRightIndicator(surface, font, frame.size, frame.baseline, frame.width);
    }
    return true;
}

// Element strings read are added to the coupon's, within what its GS1-128 part carries.
const SettingsText::SettingsTable<GS1128CouponBase>& GS1128CouponBase::Keys()
{
    using C = GS1128CouponBase;
    // A table of its own: the name is the kind's.
    using Table = SettingsText::SettingsTable<C>;
    static const Table keys = {
        Table::Custom(QStringLiteral("Symbology"), [](const C& c) { return c.SymbologyName(); }, {}),
        Table::Custom(
            QStringLiteral("Value"), [](const C& c) { return c.StoredValue(); },
            [](C& c, const QString& value) { c.ApplyValue(value); }),
        Table::Elements([](const C& c) { return c.ElementStrings; },
                        [](C& c, Elements elements) {
                            // The strings read are joined to those present in a copy and checked
                            // together, as they will share one symbol. A refusal throws before the
                            // assignment and leaves the coupon as it was.
                            Elements read = c.ElementStrings;
                            for (const auto& element : elements) read.push_back(element);
                            RequireCarried(read);
                            c.ElementStrings = std::move(read);
                        }),
        Linear::SizeKeys<C>(),
        // The editor sets no gap: it travels in the settings only.
        Table::Number(QStringLiteral("Add-On Spacing"), &C::AddOnSpacing, &C::SetAddOnSpacing,
                      [](double modules) { return SettingsText::EightDecimals(modules) + QStringLiteral(" X"); })
            .Takes([](const C& c) { return c.AddOnSpacingTakes(); })
            .KeptAsWritten(),
        Table::YesNo(QStringLiteral("Light Margin Indicator"), &C::LightMarginIndicator),
    };
    return keys;
}

std::optional<BarcodeBase::ValueRefusal> GS1128CouponBase::WrittenEntriesFault(const BarcodeSettings& given)
{
    // Faults in the written entries come first, since they can name the entry that is wrong.
    if (auto fault = WrittenEntries::ElementStringsFault(given, &CouponElementFault)) return fault;
    // Without element strings the coupon is refused only if its own settings hold a value; one
    // that is still blank in both parts passes.
    if (!ElementStrings.empty()) return std::nullopt;
    const auto own = SymbSettings();
    if (!own || WrittenEntries::LastValue(*own, QStringLiteral("Value")).isEmpty()) return std::nullopt;
    return ValueRefusal{QStringLiteral("Element Application Identifier"),
                        QStringLiteral("the coupon's GS1-128 part has no element string: it takes 8100, 8101, 8102, "
                                       "8110 and 21.")};
}
