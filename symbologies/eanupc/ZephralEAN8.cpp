/*
 * Encodes eight digits as an EAN-8 picture, placed in millimetres from the lower-left corner.
 * Typed text is judged first and then completed, while SetValue stores a value with its check
 * digit for Render to read. Render takes the surface size from MillimeterWidth and
 * MillimeterHeight, so their module counts and text measurements must agree with the drawing
 * steps. A running position carries the drawing from the left guard through both halves to the
 * right guard.
 */
#include "symbologies/eanupc/ZephralEAN8.h"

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

#include <algorithm>

using PictureFunctions::PaddingSides;

namespace {

const QString TextSample = QStringLiteral("0123456789<>");
const QString CharacterSets = QStringLiteral("AAAACCCC");
constexpr std::int64_t MeasuringDPI = 600;

} // namespace

ZephralEAN8::ZephralEAN8() = default;

std::optional<QString> ZephralEAN8::TypedFault(QStringView text)
{
    // A text shorter than eight digits, even an empty one, is no fault here because TakenValue
    // completes it. From eight digits on nothing is left to complete, so the check digit given
    // must be right.
    if (text.size() < ValueDigits) return std::nullopt;
    return ValueFault(text);
}

QString ZephralEAN8::TypedValue(const QString& text)
{
    if (TypedFault(text)) return {};
    return TakenValue(text);
}

QString ZephralEAN8::TakenValue(const QString& text)
{
    return DigitValues::Completed(text, ValueDigits);
}

void ZephralEAN8::SetValue(const QString& value)
{
    pValue = EANUPC::WithCheckDigit(value, ValueDigits);
}

double ZephralEAN8::MillimeterWidth()
{
    // The modules are 7 light margin, 3 guard, 28 digits, 5 centre, 28 digits, 3 guard and 7 light
    // margin. With X at 0.33 mm the 81 modules are 26.73 mm.
    return 81 * pXDimension;
}

double ZephralEAN8::MillimeterHeight()
{
    const double x = pXDimension;
    const double t = PictureFunctions::TextHeightMeasurement(TextSample, TextFont(), ScaledTextSize(), MeasuringDPI);
    const double g = pBarHeight == 0 ? 19.9 * x / 0.33 : pBarHeight;
    // Text higher than four modules adds its excess, so that the guard bars in Render still come
    // out g high. With X 0.33, g 19.9 and t 2.75 the height is 21.33, Z is 3.08 and guardH is
    // 21.33 - 3.08 + 1.65 = 19.9.
    return std::max(g, g - 4 * x + t);
}

std::shared_ptr<RenderSurface> ZephralEAN8::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) return nullptr;
    if (pValue.size() != ValueDigits) return nullptr;

    const double X = pXDimension;
    const EANUPC::DigitLine line = EANUPC::MeasureDigitLine(TextSample, TextFont(), ScaledTextSize());
    const double W = MillimeterWidth();
    const double H = MillimeterHeight();
    if (W <= 0 || H <= 0) return nullptr;
    const double Z = std::max(5 * X, line.height + X);

    auto surface = SymbolSurface::Painted(*this, type, W, H);

    const double guardH = H - Z + 5 * X;
    const double guardY = H - guardH;
    const double baseline = Z - X - line.ascent;

    EANUPC::BarPen pen(*surface, DPI(), WidthAdjustment());
    EANUPC::TextPen text(*surface);
    if (HumanReadable() || LightMarginIndicators) text.SetFont(line.font, line.size, TextMetricKerning());
    const auto width = [&](const QString& str) {
        return PictureFunctions::StringWidthAsMeasurement(str, line.font, line.size, MeasuringDPI);
    };
    const auto padding = [&](const QString& str, PaddingSides side) {
        return PictureFunctions::TextPaddingMeasurement(str, line.font, line.size, side, MeasuringDPI);
    };

    if (LightMarginIndicators) {
        text.Draw(-padding(QStringLiteral("<"), PaddingSides::Left), baseline, QStringLiteral("<"));
    }
    pen.Bar(7 * X, guardY, X, guardH);
    pen.Bar(9 * X, guardY, X, guardH);
    double c = 10 * X;
    for (qsizetype i = 0; i < 8; ++i) {
        const QString set = CharacterSets.mid(i, 1);
        if (HumanReadable()) {
            const QString d = pValue.mid(i, 1);
            text.Draw(c + (7 * X - width(d)) * 0.5, baseline, d);
        }
        c = EANUPC::DrawCharacter(pen, SetPattern(set), set, EANUPC::DigitAt(pValue, i), c, X, Z, H - Z);
        // After the fourth digit, at module 38, comes the centre pattern: bars at 39 and 41 with a
        // blank module before, between and after them. The second half starts at 43.
        if (i == 3) {
            pen.Bar(c + X, guardY, X, guardH);
            pen.Bar(c + 3 * X, guardY, X, guardH);
            c += 5 * X;
        }
    }
    pen.Bar(c, guardY, X, guardH);
    pen.Bar(c + 2 * X, guardY, X, guardH);
    if (LightMarginIndicators) {
        const QString right = QStringLiteral(">");
        // Adding the blank at the glyph's right side puts its ink, not its advance width, against
        // the right edge.
        text.Draw(W - width(right) + padding(right, PaddingSides::Right), baseline, right);
    }
    return surface;
}

const ZephralEAN8::KeyTable& ZephralEAN8::Keys()
{
    using C = ZephralEAN8;
    static const KeyTable keys = {
        KeyTable::Text(QStringLiteral("Value"), &C::Value, &C::SetValue),
        EANUPC::SizeKeys<C>(),
        KeyTable::YesNo(QStringLiteral("Light Margin Indicators"), &C::LightMarginIndicators),
    };
    return keys;
}

std::optional<QString> ZephralEAN8::ValueCharacterFault(const QString& text) const
{
    return ValueCharacters::Fault(
        SymbologyName, text, [](const QString& c) { return DigitValues::Carries(c, 1); }, Takes());
}
