/*
 * Stores, measures and draws an EAN-13 symbol with an optional add-on. The setters normalise what
 * they are given, so Render finds either a full value or an empty one, which it refuses.
 * MillimeterWidth and MillimeterHeight fix the surface size, and Render repeats their geometry
 * when it fills in EAN13Run and AddOnPlace, so the module sums in these three methods must change
 * together. ElementWidths and ToleranceAdjustment also serve the shared DrawCharacter.
 */
#include "symbologies/eanupc/ZephralEAN13.h"

#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "engine/StringParsing.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "platform/Errors.h"
#include "symbologies/common/DigitValues.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/common/ValueCharacters.h"
#include "symbologies/eanupc/EANUPCDrawing.h"
#include "symbologies/eanupc/EANUPCMeasures.h"
#include "symbologies/eanupc/EANUPCSettings.h"
#include "symbologies/eanupc/EANUPCTables.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace {

// Measuring the ten digits and the indicator together keeps the text band the same height whatever
// the value is.
const QString TextSample = QStringLiteral("0123456789>");
constexpr std::int64_t MeasuringDPI = 600;

} // namespace

ZephralEAN13::ZephralEAN13() : TableSettings(7) {}

// Widths add up to 7 modules. Set C shares set A's widths with bars and spaces exchanged by
// SetPattern, while set B reads them backwards: digit 4 is "1132" in A and "2311" in B. A set
// letter other than A or C gets the B widths.
QString ZephralEAN13::ElementWidths(const QString& set, std::int64_t digit)
{
    if (digit < 0 || digit > 9) return {};
    static const std::array<QString, 10> setAC = {
        QStringLiteral("3211"), QStringLiteral("2221"), QStringLiteral("2122"), QStringLiteral("1411"),
        QStringLiteral("1132"), QStringLiteral("1231"), QStringLiteral("1114"), QStringLiteral("1312"),
        QStringLiteral("1213"), QStringLiteral("3112")};
    static const std::array<QString, 10> setB = [] {
        std::array<QString, 10> reversed;
        for (std::size_t i = 0; i < setAC.size(); ++i) {
            reversed[i] = setAC[i];
            std::reverse(reversed[i].begin(), reversed[i].end());
        }
        return reversed;
    }();
    const auto index = static_cast<std::size_t>(digit);
    return (EANUPC::IsSet(set, 'A') || EANUPC::IsSet(set, 'C')) ? setAC[index] : setB[index];
}

// Bars and spaces get opposite signs, and a character has two of each, so its total stays 7
// modules. For digit 1 at X = 0.33 mm, bars in set A lose 0.025 mm and those in B and C gain it.
double ZephralEAN13::ToleranceAdjustment(const QString& set, std::int64_t digit, bool bar)
{
    const bool a = EANUPC::IsSet(set, 'A');
    if (!a && !EANUPC::IsSet(set, 'B') && !EANUPC::IsSet(set, 'C')) return 0;
    double sign;
    if (digit == 1 || digit == 2) {
        sign = a ? -1 : 1;
    } else if (digit == 7 || digit == 8) {
        sign = a ? 1 : -1;
    } else {
        return 0;
    }
    if (!bar) sign = -sign;
    return sign / 13.0;
}

std::optional<QString> ZephralEAN13::TypedFault(QStringView text)
{
    // Text still short of the full length reports no fault, so TypedValue passes it on to be
    // completed.
    if (text.size() < ValueDigits) return std::nullopt;
    return ValueFault(text);
}

QString ZephralEAN13::TypedValue(const QString& text)
{
    if (TypedFault(text)) return {};
    return TakenValue(text);
}

QString ZephralEAN13::TakenValue(const QString& text)
{
    return DigitValues::Completed(text, ValueDigits);
}

void ZephralEAN13::SetValue(const QString& value)
{
    pValue = EANUPC::WithCheckDigit(value, ValueDigits);
}

// The plain symbol is 11 + 95 + 7 = 113 modules, and 106 marks the end of its right guard. A
// two-digit add-on after a gap of 9 gives 9 + 106 + 20 + 7 = 142 modules, or 46.86 mm at X = 0.33.
// A result of 0 makes Render give up.
double ZephralEAN13::MillimeterWidth()
{
    const double x = pXDimension;
    if (!EANUPC::XInRange(x)) return 0;
    const double s = pAddOnSpacing;
    if (pAddOn.size() == 2) return (s + 106 + 20 + 7) * x;
    if (pAddOn.size() == 5) return (s + 106 + 47 + 7) * x;
    return 113 * x;
}

double ZephralEAN13::MillimeterHeight()
{
    const double x = pXDimension;
    if (!EANUPC::XInRange(x) || pBarHeight < 0) return 0;
    const double th = PictureFunctions::TextHeightMeasurement(TextSample, TextFont(), ScaledTextSize(), MeasuringDPI);
    const double bh = pBarHeight == 0 ? 24.5 * x / 0.33 : pBarHeight;
    // Text taller than 4 modules extends the symbol: with X = 0.33, bars of 24.5 and text of 3 mm
    // the height is 3 - 1.65 + 24.5 + 0.33 = 26.18 mm.
    return std::max(bh, th + (-5 * x + bh + x));
}

std::shared_ptr<RenderSurface> ZephralEAN13::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) return nullptr;
    const double X = pXDimension;
    if (pValue.size() != ValueDigits || !EANUPC::XInRange(X) || pBarHeight < 0) return nullptr;

    const EANUPC::DigitLine line = EANUPC::MeasureDigitLine(TextSample, TextFont(), ScaledTextSize());
    const double W = MillimeterWidth();
    const double H = MillimeterHeight();
    if (W <= 0 || H <= 0) return nullptr;
    // The band under the data bars, holding the digits.
    const double z = std::max(5 * X, line.height + X);

    auto surface = SymbolSurface::Painted(*this, type, W, H);

    EANUPC::BarPen pen(*surface, DPI(), WidthAdjustment());
    EANUPC::TextPen text(*surface);
    // The font is chosen only when some text will be drawn; otherwise the pen stays silent.
    if (HumanReadable() || LightMarginIndicator) text.SetFont(line.font, line.size, TextMetricKerning());
    EANUPC::EAN13Run run;
    run.code = pValue;
    run.x = X;
    run.margin = 11;
    run.band = z;
    run.top = H;
    // This comes back to the bar height chosen in MillimeterHeight, whichever side of each maximum
    // applies: 26.18 - 3.33 + 1.65 = 24.5 mm in the example there.
    run.guardHeight = H - z + 5 * X;
    if (!EANUPC::DrawEAN13Run(pen, text, line, run, HumanReadable())) return nullptr;

    const qsizetype n = pAddOn.size();
    if (n != 2 && n != 5) {
        // Without an add-on the indicator shares the baseline of the digits under the bars; with
        // one it moves up to the add-on's digit line.
        if (LightMarginIndicator) EANUPC::DrawLightMarginIndicator(text, line, W, z - X - line.ascent);
        return surface;
    }
    EANUPC::AddOnPlace place;
    place.digits = pAddOn;
    place.x = X;
    place.left = (pAddOnSpacing + 106) * X;
    // The add-on's bars reach down to the foot of the guard bars.
    place.bottom = z - 5 * X;
    place.top = H;
    // These offsets centre the 8-module cells: 16 of 20 modules leaves 2 on each side, and 40 of
    // 47 leaves 3.5.
    place.cellOffset = n == 2 ? 2 : 3.5;
    if (!EANUPC::DrawAddOn(pen, text, line, place, HumanReadable())) return nullptr;
    if (LightMarginIndicator) EANUPC::DrawLightMarginIndicator(text, line, W, H - line.ascent);
    return surface;
}

const ZephralEAN13::KeyTable& ZephralEAN13::Keys()
{
    using C = ZephralEAN13;
    // Built once and shared by the instances, which works because the rows hold member pointers
    // and not values. SizeKeys lists X-Dimension ahead of Bar Height, and SetBarHeight tests a
    // height against the module width stored at that moment.
    static const KeyTable keys = {
        KeyTable::Text(QStringLiteral("Value"), &C::Value, &C::SetValue),
        KeyTable::Text(QStringLiteral("Add-On"), &C::AddOn, &C::SetAddOn),
        EANUPC::SizeKeys<C>(),
        KeyTable::Number(QStringLiteral("Add-On Spacing"), &C::AddOnSpacing, &C::SetAddOnSpacing, EANUPC::Modules)
            .Takes([](const C& c) { return c.AddOnSpacingTakes(); }),
        KeyTable::YesNo(QStringLiteral("Light Margin Indicator"), &C::LightMarginIndicator),
    };
    return keys;
}

std::optional<QString> ZephralEAN13::ValueCharacterFault(const QString& text) const
{
    // The test passed here sees one character at a time, so length plays no part in it.
    return ValueCharacters::Fault(
        SymbologyName, text, [](const QString& c) { return DigitValues::Carries(c, 1); }, Takes());
}
