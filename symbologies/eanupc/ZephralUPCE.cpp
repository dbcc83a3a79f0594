/*
 * Turns a UPC-E value into its stored eight digits and draws them as bars and text. SetValue alone
 * fills pValue, with either an empty string or 0, six data digits and a computed check digit, and
 * Render reads its digits by those positions. The static functions judge or complete a text
 * without storing it, so callers can explain a refusal that SetValue makes silently. Render takes
 * its size from MillimeterWidth and MillimeterHeight, and its own offsets must stay in step with
 * both.
 */
#include "symbologies/eanupc/ZephralUPCE.h"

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

const QString Digits = QStringLiteral("0123456789");
// Text is measured at this fixed resolution rather than at DPI(), so the layout doesn't shift with
// the output resolution.
constexpr std::int64_t MeasuringDPI = 600;

} // namespace

ZephralUPCE::ZephralUPCE() = default;

QString ZephralUPCE::NumberSets(std::int64_t checkDigit)
{
    return EANUPC::UPCENumberSets(checkDigit);
}

QString ZephralUPCE::Takes()
{
    return QStringLiteral("6 digits, or 7 or 8 (with its check digit) beginning with 0");
}

std::optional<QString> ZephralUPCE::NumberSystemFault(QStringView value)
{
    // The length test must come first: it keeps front() off an empty view and the seven-character
    // scan within bounds. An eighth character is not looked at here.
    if ((value.size() != 7 && value.size() != 8) || value.front() == u'0' ||
        !std::all_of(value.begin(), value.begin() + 7, DigitValues::IsDigit)) {
        return std::nullopt;
    }
    return QStringLiteral("%1 begins with %2").arg(Platform::QuotedInMessage(value), value.front());
}

namespace {

// The check digit of "0" and six data digits: that of their UPC-A expansion.
QChar UPCECheck(QStringView body)
{
    // mid(1) drops the number system, because UPCECheckDigit is given the six data digits alone,
    // as in SetValue.
    return QChar(u'0' + int(ValueCalculations::UPCECheckDigit(body.mid(1).toString())));
}

} // namespace

std::optional<QString> ZephralUPCE::ValueFault(QStringView value)
{
    // Six digits are data even when the first is 0, so this test comes before any reading of a
    // number system.
    if (value.size() == 6 && std::all_of(value.begin(), value.end(), DigitValues::IsDigit)) return std::nullopt;
    if (auto fault = NumberSystemFault(value)) return fault;
    return DigitValues::CheckedFault(value, ValueDigits, UPCECheck);
}

std::optional<QString> ZephralUPCE::WithCheckDigit(QStringView value)
{
    if (value.size() == 6)
        return DigitValues::WithCheck(QString(QStringLiteral("0") + value.toString()), ValueDigits, UPCECheck);
    if (!value.startsWith(u'0')) return std::nullopt;
    return DigitValues::WithCheck(value, ValueDigits, UPCECheck);
}

std::optional<QString> ZephralUPCE::TypedFault(QStringView text)
{
    if (text.size() != ValueDigits - 1 && text.size() != ValueDigits) return std::nullopt;
    return ValueFault(text);
}

QString ZephralUPCE::TypedValue(const QString& text)
{
    // A whole value is the encoder's to take or refuse: its number system is
    // never replaced, nor a check digit that is not its own.
    if (text.size() == ValueDigits && ValueFault(text)) return {};
    return TakenValue(text);
}

QString ZephralUPCE::TakenValue(const QString& text)
{
    if (text.size() == 6 && StringParsing::IsDigits(text)) return QLatin1Char('0') + text;
    if (text.size() >= ValueDigits - 1) return text;
    // The padded text loses its first digit to the number system: "12" becomes "1200000", then
    // "0200000".
    return QLatin1Char('0') + StringParsing::ZeroPadRight(text, ValueDigits - 1).mid(1);
}

void ZephralUPCE::SetValue(const QString& value)
{
    // Clearing first means that a refused text leaves no value, not the previous one; Render then
    // returns null.
    pValue.clear();
    QString v = value;
    // An eighth character is dropped unread and the check digit computed afresh: "01234565" is cut
    // to "123456" and stored as "01234565" again.
    if (v.startsWith(QLatin1Char('0')) && (v.size() == 7 || v.size() == 8)) v = v.mid(1, 6);
    if (v.size() == 6 && StringParsing::IsDigits(v)) {
        const std::int64_t check = ValueCalculations::UPCECheckDigit(v);
        if (check >= 0) pValue = QStringLiteral("0") + v + QString::number(check);
    }
}

double ZephralUPCE::MillimeterWidth()
{
    // 67 modules are the light margins of 9 and 7 and 51 of bars: 3 for the start guard, 6 x 7 for
    // the characters and 6 for the end guard.
    return EANUPC::XInRange(pXDimension) ? 67 * pXDimension : 0;
}

double ZephralUPCE::MillimeterHeight()
{
    const double x = pXDimension;
    if (!EANUPC::XInRange(x) || pBarHeight < 0) return 0;
    const double hL = PictureFunctions::TextHeightMeasurement(Digits, TextFont(), ScaledTextSize(), MeasuringDPI);
    const double g = pBarHeight == 0 ? 24.5 * x / 0.33 : pBarHeight;
    // The digits may reach 4 modules into the guard bars' length before the symbol grows. With x
    // 0.33, g 24.5 and digits 2.5 high, the height is 25.68.
    return std::max(g, hL + g - 4 * x);
}

std::shared_ptr<RenderSurface> ZephralUPCE::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) return nullptr;
    const double X = pXDimension;
    if (pValue.size() != ValueDigits || !EANUPC::XInRange(X) || pBarHeight < 0) return nullptr;

    const EANUPC::DigitLine large = EANUPC::MeasureDigitLine(Digits, TextFont(), ScaledTextSize());
    // The number system and the check digit: at most 4 modules wide.
    const EANUPC::DigitLine small = EANUPC::MeasureDigitLine(
        Digits, large.font, PictureFunctions::TextSizeForMaxCharWidth(Digits, large.font, 4 * X));

    const double W = MillimeterWidth();
    const double H = MillimeterHeight();
    if (W <= 0 || H <= 0) return nullptr;
    // Z is where the characters' bars start, one module clear of the digits, with the guard bars
    // starting 5 modules before it. In the example of MillimeterHeight, Z is 2.83, guardY 1.18 and
    // guardH 24.5, so the guard bars keep the full bar height.
    const double Z = std::max(5 * X, large.height + X);
    const double guardY = Z - 5 * X;
    const double guardH = H - guardY;

    auto surface = SymbolSurface::Painted(*this, type, W, H);

    const double yL = Z - X - large.ascent;
    // Lines up the small digits with the large ones at the edge away from the bars.
    const double yS = small.height + (Z - X - large.height) - small.ascent;
    EANUPC::BarPen pen(*surface, DPI(), WidthAdjustment());
    EANUPC::TextPen text(*surface);
    if (HumanReadable()) {
        const QString system = pValue.left(1);
        text.SetFont(small.font, small.size, TextMetricKerning());
        // Subtracting the glyph's left padding puts its visible edge at 0.
        text.Draw(
            -PictureFunctions::TextPaddingMeasurement(system, small.font, small.size, PaddingSides::Left, MeasuringDPI),
            yS, system);
        text.SetFont(large.font, large.size, TextMetricKerning());
    }

    // The check digit has no bars of its own; it only selects the number sets of the six data
    // digits.
    const QString sets = NumberSets(EANUPC::DigitAt(pValue, 7));
    if (sets.size() != 6) return nullptr;

    pen.Bar(9 * X, guardY, X, guardH);
    pen.Bar(11 * X, guardY, X, guardH);
    // The start guard ends in a bar, so each character opens with a space ("SBSB"), and p moves on
    // to where the next one starts.
    double p = 12 * X;
    for (qsizetype i = 1; i <= 6; ++i) {
        const QString set = sets.mid(i - 1, 1);
        if (HumanReadable()) {
            const QString d = pValue.mid(i, 1);
            text.Draw(
                p + (7 * X - PictureFunctions::StringWidthAsMeasurement(d, large.font, large.size, MeasuringDPI)) / 2,
                yL, d);
        }
        p = EANUPC::DrawCharacter(pen, QStringLiteral("SBSB"), set, EANUPC::DigitAt(pValue, i), p, X, Z, H - Z);
    }
    // The last character ends in a bar, so the end guard opens with a space. Here p is 54 modules,
    // and the last bar ends at 60, leaving the right margin of 7.
    pen.Bar(p + X, guardY, X, guardH);
    pen.Bar(p + 3 * X, guardY, X, guardH);
    pen.Bar(p + 5 * X, guardY, X, guardH);

    if (HumanReadable()) {
        const QString check = pValue.right(1);
        text.SetFont(small.font, small.size, TextMetricKerning());
        const double c = PictureFunctions::StringWidthAsMeasurement(check, small.font, small.size, MeasuringDPI);
        const double r =
            PictureFunctions::TextPaddingMeasurement(check, small.font, small.size, PaddingSides::Right, MeasuringDPI);
        // Adding the right padding brings the digit's visible edge to the symbol's right edge.
        text.Draw(W - c + r, yS, check);
    }
    return surface;
}

const ZephralUPCE::KeyTable& ZephralUPCE::Keys()
{
    using C = ZephralUPCE;
    static const KeyTable keys = {
        KeyTable::Text(QStringLiteral("Value"), &C::Value, &C::SetValue),
        EANUPC::SizeKeys<C>(),
    };
    return keys;
}

std::optional<QString> ZephralUPCE::ValueCharacterFault(const QString& text) const
{
    return ValueCharacters::Fault(
        SymbologyName, text, [](const QString& c) { return DigitValues::Carries(c, 1); }, Takes());
}
