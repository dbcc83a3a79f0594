/*
 * Turns thirteen digits and a computed check digit into an ITF-14 symbol, with optional bearer
 * bars around it and grouped digits below. SetValue stores the digits and the printed text
 * together; BinaryBarValues derives the elements from the digits on each call, and an empty value
 * yields no elements and no drawing. Placed, DrawnBarHeight and Height supply the measurements
 * that both the size methods and Render use, so reported and drawn sizes agree. A picture follows
 * whole device pixels, other output the nominal millimetres. Keys connects the same state to the
 * named settings.
 */
#include "symbologies/twowidth/ZephralITF14.h"

#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "engine/StringParsing.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "platform/Errors.h"
#include "symbologies/common/LinearText.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/common/ValueCharacters.h"
#include "symbologies/twowidth/TwoWidth.h"

#include <algorithm>
#include <cmath>

// After the sizes come the smallest W/N ratio, 2.25, and the starting one, 2.5.
ZephralITF14::ZephralITF14() : TableSettings(Linear::Sizes{.defaultX = 1.016, .minimumBarHeight = 12.7}, 2.25, 2.5) {}

std::optional<BarcodeBase::ValueRefusal> ZephralITF14::ValueEntriesFault() const
{
    // The two entries can contradict each other only when both are present.
    if (pValue.isEmpty() || srValueInput.isEmpty()) return std::nullopt;
    QString typed = srValueInput.trimmed();
    // The typed text may carry the GS1 application identifier: "(01) 1234567890123" is compared as
    // "1234567890123". The second trim removes the space left behind the bracket.
    if (typed.startsWith(QLatin1String("(01)"))) typed = typed.mid(4).trimmed();
    const auto gives = DigitValues::CompletedGS1(typed, ValueDigits, u" ");
    if (auto fault = DigitValues::TypedTextFault(pValue, QStringLiteral("Value Input"), srValueInput, gives))
        return ValueRefusal{QStringLiteral("Value"), fault->reason, fault->names};
    return std::nullopt;
}

void ZephralITF14::SetValue(const QString& value)
{
    // Clearing first means that every early return below leaves the value empty, which Render
    // takes as nothing to draw.
    pValue.clear();
    if (value.size() != 13 && value.size() != 14) return;
    // The first thirteen digits and their check digit, grouped 1 2 5 5 1 for
    // the printed text; each text built in one allocation, as a batch sets
    // a row's value every row.
    const QStringView digits = QStringView(value).first(13);
    // GS1 weights run 3, 1, 3 and so on from the left here, because thirteen digits put weight 3
    // on both ends. For 1234567890123 the sum is 109, so the check digit is 1.
    int sum = 0;
    for (qsizetype i = 0; i < 13; ++i) {
        const QChar c = digits[i];
        if (c < u'0' || c > u'9') return;
        sum += (c.unicode() - u'0') * (i % 2 == 0 ? 3 : 1);
    }
    QString v(14, Qt::Uninitialized);
    std::copy(digits.begin(), digits.end(), v.data());
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten. A fourteenth
    // digit in the input is never read; this one takes its place.
    v[13] = QChar(char16_t(u'0' + (10 - sum % 10) % 10));
    QString shown(18, Qt::Uninitialized);
    QChar* out = shown.data();
    for (qsizetype i = 0; i < 14; ++i) {
        // Spaces go in before positions 1, 3, 8 and 13, so 12345678901231 prints as "1 23 45678
        // 90123 1". Fourteen digits and four spaces fill the 18 characters exactly; changing the
        // grouping means changing that size too, since the buffer starts uninitialized.
        if (i == 1 || i == 3 || i == 8 || i == 13) *out++ = QLatin1Char(' ');
        *out++ = v[i];
    }
    pDisplayValue = std::move(shown);
    pValue = std::move(v);
}

void ZephralITF14::SetDisplayValue(const QString& text)
{
    // SetValue overwrites this text whenever it accepts a value, so a text of one's own must be
    // set after the value.
    pDisplayValue = StringParsing::FilterCharset(text, QStringLiteral("0123456789 "));
}

QString ZephralITF14::BinaryBarValues() const
{
    if (pValue.size() != ValueDigits) return {};
    return TwoWidth::InterleavedElements(pValue);
}

double ZephralITF14::TextPoints() const
{
    // The text size applies at X = 1.016 mm and scales with X: at 0.508 mm the points are halved.
    return TextSize() * pXDimension / 1.016;
}

TwoWidth::Placement ZephralITF14::Placed(bool picture) const
{
    // The light margins are always on, and only a complete frame takes up width beside them;
    // bearers above and below add none.
    return TwoWidth::Place(BinaryBarValues(), {pXDimension, pWNRatio, MinimumRatio()},
                           {true, Framed() ? BearerThickness : 0, 0}, WidthAdjustment(), DPI(), picture);
}

double ZephralITF14::MillimeterWidth()
{
    // Each of the seven digit pairs has 4 wide and 6 narrow elements; start and stop together add
    // 1 wide and 6 narrow, the margins 20 X. At ratio 2.5 that is 112 + 8.5 + 20 = 140.5 modules,
    // or 142.748 mm at X = 1.016 mm, and 152.348 mm with the frame.
    const double modules = 7 * (4 * pWNRatio + 6) + pWNRatio + 6 + 20;
    return modules * pXDimension + (Framed() ? 2 * BearerThickness : 0);
}

double ZephralITF14::PictureMillimeterWidth()
{
    return DPI() >= 1 ? Placed(true).width : MillimeterWidth();
}

double ZephralITF14::DrawnBarHeight(bool picture) const
{
    const double height = pBarHeight > 0 ? pBarHeight : AutomaticBarHeight;
    if (!picture || DPI() < 1) return height;
    const double p = static_cast<double>(DPI()) / 25.4;
    // At 254 DPI there are 10 pixels to the millimetre, so 12.75 mm becomes 128 pixels, or 12.8
    // mm. The tolerance keeps floating-point noise just above a whole pixel from adding another
    // one, and the bars keep at least one pixel.
    return std::max(1.0, std::ceil(height * p - RenderSurface::EdgeTolerance)) / p;
}

double ZephralITF14::Height(double bearer, bool picture) const
{
    double height = DrawnBarHeight(picture);
    if (HasBearers()) height += 2 * bearer;
    if (HumanReadable()) {
        // The text row is one X of gap plus the height of the digits. Render subtracts the same
        // gap when it places the baseline, so the two must change together.
        height += pXDimension +
                  PictureFunctions::TextHeightMeasurement(QStringLiteral("0123456789"), TextFont(), TextPoints(), 600);
    }
    return height;
}

double ZephralITF14::MillimeterHeight()
{
    return Height(BearerThickness, false);
}

double ZephralITF14::PictureMillimeterHeight()
{
    // Uses the bearer thickness that Render draws on a picture; without a resolution it falls back
    // to nominal sizes.
    return Height(TwoWidth::BearerDrawn(BearerThickness, DPI(), DPI() >= 1), DPI() >= 1);
}

std::shared_ptr<RenderSurface> ZephralITF14::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) return nullptr;
    if (pValue.size() != ValueDigits) return nullptr;
    const bool picture = type == RenderSurface::Raster;
    const double x = pXDimension;
    // On a picture every bearer is the same whole pixels, the frame's sides
    // as its top and bottom.
    const double t = TwoWidth::BearerDrawn(BearerThickness, DPI(), picture);
    const auto font = TextFont();
    const double points = TextPoints();
    const double ascent =
        HumanReadable() ? PictureFunctions::TextAscentMeasurement(QStringLiteral("0123456789>"), font, points, 600) : 0;
    const TwoWidth::Placement place = Placed(picture);
    const double width = picture ? place.width : MillimeterWidth();
    const double height = Height(t, picture);
    if (width <= 0 || height <= 0) return nullptr;
    const double barHeight = DrawnBarHeight(picture);
    // Heights are measured upward from the lower edge of the drawing: text row, gap, lower bearer,
    // bars, upper bearer. Working down from the top, the baseline ends up one ascent below the
    // gap.
    double barBottom, baseline;
    if (HasBearers()) {
        barBottom = height - t - barHeight;
        baseline = barBottom - t - x - ascent;
    } else {
        barBottom = height - barHeight;
        baseline = barBottom - x - ascent;
    }

    auto surface = SymbolSurface::Painted(*this, type, width, height);
    const TwoWidth::Extent bars = TwoWidth::DrawBars(*surface, BinaryBarValues(), place.left, barBottom, barHeight,
                                                     {x, pWNRatio, MinimumRatio()}, WidthAdjustment(), DPI());
    if (HumanReadable() && !pDisplayValue.isEmpty()) {
        surface->SetFont(font, points, TextMetricKerning());
        // The text is centred on the bars as they were actually drawn, hence after DrawBars has
        // returned their extent.
        const double textWidth = PictureFunctions::StringWidthAsMeasurement(pDisplayValue, font, points, 600);
        surface->DrawText((bars.left + bars.right - textWidth) / 2, baseline, pDisplayValue, 0);
    }
    if (HasBearers()) {
        // Whole pixels on a picture: no rounding up past them.
        surface->FillRectangle(0, height - t, width, t, !picture);
        surface->FillRectangle(0, barBottom - t, width, t, !picture);
        if (Framed()) DrawSideBearers(*surface, place, width, barBottom, barHeight, t);
    }
    return surface;
}

void ZephralITF14::DrawSideBearers(RenderSurface& surface, const TwoWidth::Placement& place, double width,
                                   double barBottom, double barHeight, double t) const
{
    // The side bearers span the bars and both horizontal bearers, which closes the corners of the
    // frame.
    const double bottom = barBottom - t, height = barHeight + 2 * t;
    if (surface.GetType() == RenderSurface::PostScriptText) {
        // A raster processor without anti-aliasing darkens every pixel a fill
        // touches: the light margins inside the frame lose up to a pixel on
        // each side, and the widened stop bar makes a reader expect a wider
        // margin still. The side bearers give up three pixels of a 300 dpi
        // device (0.254 mm) at their inner edges, so the margins still read as
        // 10 X; the frame keeps its outer size.
        const double side = t - 25.4 / 100;
        surface.FillRectangle(0, bottom, side, height, false);
        // Starting at width - side keeps the outer edge in place, so the narrowing shows only on
        // the inside.
        surface.FillRectangle(width - side, bottom, side, height, true);
        return;
    }
    // On a picture the light margins inside the frame were laid out from the
    // bars as filled (TwoWidth::Place).
    surface.FillRectangle(0, bottom, place.bearer, height, false);
    surface.FillRectangle(width - place.bearer, bottom, place.bearer, height, false);
}

const ZephralITF14::KeyTable& ZephralITF14::Keys()
{
    using C = ZephralITF14;
    // "Value" is completed to full length before SetValue sees it, because SetValue itself takes
    // nothing but 13 or 14 characters. The table is built once, on first use, and shared by all
    // encoders of this type.
    static const KeyTable keys = {
        KeyTable::Text(
            QStringLiteral("Value"), &C::Value,
            [](C& c, const QString& value) { c.SetValue(DigitValues::CompletedGS1Value(value, ValueDigits)); }),
        KeyTable::Text(QStringLiteral("Display Value"), &C::DisplayValue, &C::SetDisplayValue)
            .When([](const C& c) { return !c.DisplayValue().isEmpty(); })
            .Rule([](const C& c, const QString& text) {
                return TwoWidth::DisplayValueFault(text, c.Value(), c.DisplayValue());
            }),
        KeyTable::Text(QStringLiteral("Value Input"), &C::srValueInput, &C::srValueInput).When([](const C& c) {
            return !c.srValueInput.isEmpty();
        }),
        KeyTable::YesNo(QStringLiteral("Format Digits"), &C::srFormatDigits).When(&C::srFormatDigits),
        TwoWidth::SizeKeys<C>(),
        // A count beyond the range of whole numbers, or none at all, reads as 0.
        KeyTable::Custom(
            QStringLiteral("Bearer Bar"), [](const C& c) { return QString::number(c.BearerBar); },
            [](C& c, const QString& value) {
                const double n = SettingsText::LeadingNumber(value);
                // Clamping comes before the cast because converting a double outside the 64-bit
                // range is undefined. Fractions are cut, so 1.9 gives 1, and a non-finite number
                // gives 0, the complete frame.
                c.BearerBar = std::isfinite(n) ? static_cast<std::int64_t>(std::trunc(std::clamp(n, -1e18, 1e18))) : 0;
            })
            .Rule([](const C&, const QString& value) {
                return SettingsText::WholeNumberNotOneOf(
                    value, {0, 1, 2}, QStringLiteral("0 (a complete frame), 1 (top and bottom) or 2 (none)"));
            }),
    };
    return keys;
}

// Digits, and the spaces of the text under the bars; at most the value's digits.
std::optional<QString> ZephralITF14::ValueCharacterFault(const QString& text) const
{
    if (auto fault = ValueCharacters::Fault(
            SymbologyName, text, [](const QString& c) { return DigitValues::Carries(c, 1, u" "); },
            DigitValues::Takes(ValueDigits, u" "))) {
        return fault;
    }
    // The digits are counted only once no character is at fault, so a wrong character is reported
    // ahead of a wrong count.
    return ValueCharacters::DigitCountFault(SymbologyName, text, ValueDigits, Takes());
}
