#include "symbologies/eanupc/ZephralUPCA.h"

#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/StringParsing.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "platform/Errors.h"
#include "engine/SettingsText.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/eanupc/EANUPCDrawing.h"
#include "symbologies/eanupc/EANUPCSettings.h"
#include "symbologies/eanupc/EANUPCTables.h"

#include <QPointF>
#include <algorithm>
#include <cmath>
#include <vector>

using PictureFunctions::PaddingSides;

namespace {

const QString TextSample = QStringLiteral("0123456789>");
const QString Digits = QStringLiteral("0123456789");
const QString CharacterSets = QStringLiteral("AAAAAACCCCCC");
constexpr std::int64_t MeasuringDPI = 600;

// The strippable indicator, in mm: an equilateral triangle of 0.3 inch
// outlined 1/64 inch wide, an "S" 0.1 inch high inside it and the word "UPC"
// 3/16 inch high set upward above it.
const double TriangleSide = 0.3 * 25.4;
const double TriangleHalfSide = TriangleSide / 2;
const double TriangleHeight = std::sqrt(3.0) / 2 * TriangleSide;
constexpr double OutlineWidth = 0.396875;
constexpr double LetterSHeight = 2.54;
constexpr double WordHeight = 4.7625;
const QString Word = QStringLiteral("UPC");

double WordSize(const ZephralFont::Ptr& ocrb)
{
    return PictureFunctions::TextSizeForMaxHeight(Word, ocrb, WordHeight, 1200);
}

} // namespace

ZephralUPCA::ZephralUPCA() = default;

QString ZephralUPCA::SetPattern(const QString& set) const
{
    return EANUPC::SetPattern(set);
}

QString ZephralUPCA::NumberSetsAddOn2(const QString& addOn) const
{
    return EANUPC::NumberSetsAddOn2(addOn);
}

QString ZephralUPCA::NumberSetsAddOn5(const QString& addOn) const
{
    return EANUPC::NumberSetsAddOn5(addOn);
}

void ZephralUPCA::SetValue(const QString& value)
{
    pValue.clear();
    QString v = value;
    if (v.size() == 12) v.truncate(11);
    if (v.size() == 11 && StringParsing::IsDigits(v)) {
        const std::int64_t check = ValueCalculations::GS1CheckDigit(v);
        if (check >= 0) {
            pDisplayValue.clear();
            pValue = v + QString::number(check);
        }
    }
}

void ZephralUPCA::SetDisplayValue(const QString& value)
{
    QString v = StringParsing::FilterCharset(value, QStringLiteral("0123456789 -"));
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    while (!v.isEmpty() && !isDigit(v.front())) v.remove(0, 1);
    while (!v.isEmpty() && !isDigit(v.back())) v.chop(1);
    pDisplayValue = v.size() > 1 ? v : QString();
}

void ZephralUPCA::SetAddOn(const QString& value)
{
    pAddOn.clear();
    if ((value.size() == 2 || value.size() == 5) && StringParsing::IsDigits(value)) pAddOn = value;
}

void ZephralUPCA::SetAddOnSpacing(double modules)
{
    pAddOnSpacing = (modules >= 9 && modules <= 12) ? modules : 9.0;
}

void ZephralUPCA::SetXDimension(double x)
{
    pXDimension = EANUPC::XDimensionOrDefault(x);
}

void ZephralUPCA::SetBarHeight(double height)
{
    pBarHeight = EANUPC::BarHeightOrAutomatic(height, pXDimension);
}

double ZephralUPCA::ScaledTextSize() const
{
    return TextSize() * pXDimension / 0.33;
}

qsizetype ZephralUPCA::AddOnCount() const
{
    return (pAddOn.size() == 2 || pAddOn.size() == 5) ? pAddOn.size() : 0;
}

double ZephralUPCA::MillimeterWidth()
{
    const double x = pXDimension;
    if (!EANUPC::XInRange(x)) return 0;
    double modules = 113;
    if (AddOnCount() == 2) modules = 104 + pAddOnSpacing + 20 + 7;
    if (AddOnCount() == 5) modules = 104 + pAddOnSpacing + 47 + 7;
    double width = modules * x;
    if (StrippableIndicator) width += (0.3 + std::sqrt(3.0) / 64) * 25.4;
    return width;
}

double ZephralUPCA::MillimeterHeight()
{
    const double x = pXDimension;
    if (!EANUPC::XInRange(x) || pBarHeight < 0) return 0;
    const double t = PictureFunctions::TextHeightMeasurement(TextSample, TextFont(), ScaledTextSize(), MeasuringDPI);
    const double g = pBarHeight == 0 ? 24.5 * x / 0.33 : pBarHeight;
    double height = TextUnderGuardBars ? g + x + t : std::max(g, g - 4 * x + t);
    if (StrippableIndicator) {
        const double b = TextUnderGuardBars ? t + 6 * x : std::max(5 * x, t + x);
        const ZephralFont::Ptr ocrb = ZephralFont::OCRB();
        const double u = PictureFunctions::StringWidthAsMeasurement(Word, ocrb, WordSize(ocrb), MeasuringDPI);
        height = std::max(height, b + 1.4 * TriangleHeight + u);
    }
    return height;
}

std::shared_ptr<RenderSurface> ZephralUPCA::Render(std::int64_t type)
{
    if (type != RenderSurface::Raster && type != RenderSurface::PostScriptText) return nullptr;
    if (type == RenderSurface::Raster && DPI() < 1) return nullptr;
    const double X = pXDimension;
    if (pValue.size() != 12 || !EANUPC::XInRange(X) || pBarHeight < 0) return nullptr;

    const bool displayMode = TextUnderGuardBars && !pDisplayValue.isEmpty();
    const QString source = displayMode ? pDisplayValue : pValue;

    const ZephralFont::Ptr font = TextFont();
    const double s = ScaledTextSize();
    const double a = PictureFunctions::TextAscentMeasurement(TextSample, font, s, MeasuringDPI);
    const double t = PictureFunctions::TextHeightMeasurement(TextSample, font, s, MeasuringDPI);
    const double s1 = PictureFunctions::TextSizeForMaxCharWidth(Digits, font, 4 * X);
    const double a1 = PictureFunctions::TextAscentMeasurement(Digits, font, s1, MeasuringDPI);
    const double t1 = PictureFunctions::TextHeightMeasurement(Digits, font, s1, MeasuringDPI);

    const double W = MillimeterWidth();
    const double H = MillimeterHeight();
    if (W <= 0 || H <= 0) return nullptr;
    const double N = TextUnderGuardBars ? H - t - 6 * X : H - std::max(5 * X, t + X);
    const double yN = H - N;
    const double G = N + 5 * X;
    const double yG = H - G;
    const double yT = (TextUnderGuardBars ? t : yN - X) - a;
    const double yS = (TextUnderGuardBars ? t1 : yN - X - t + t1) - a1;
    const qsizetype count = AddOnCount();

    auto surface = std::make_shared<RenderSurface>(type, ColorModel(), W, H, DPI());
    if (HasBackground()) {
        surface->SetDrawingColor(ColorBack());
        surface->FillRectangle(0, 0, W, H, true);
    }
    surface->SetDrawingColor(ColorFront());

    EANUPC::BarPen pen(*surface, DPI(), WidthAdjustment());
    EANUPC::TextPen text(*surface);
    const auto width = [&](const QString& str, double size) {
        return PictureFunctions::StringWidthAsMeasurement(str, font, size, MeasuringDPI);
    };
    const auto padding = [&](const QString& str, double size, PaddingSides side) {
        return PictureFunctions::TextPaddingMeasurement(str, font, size, side, MeasuringDPI);
    };

    const QString first = source.left(1);
    const QString last = source.right(1);
    if (HumanReadable()) {
        text.SetFont(font, s1, TextMetricKerning());
        text.Draw(-padding(first, s1, PaddingSides::Left), yS, first);
    }

    if (NDC) {
        const double y0 = yS + t1 + X;
        const std::int64_t option = TextFontAutomaticOption();
        if (option >= 1 && option <= 3) {
            const double f = 4 * X / 3.1886782;
            const double g = 1.1886782 * f;
            const double h = 5.5283018 * f;
            const double d = g / std::tan(M_PI / 2 - std::atan(h / g) + std::asin(f / std::sqrt(g * g + h * h)));
            surface->DrawMiteredPolygon({{0, y0}, {0, y0 + h}, {f, y0 + h}, {f + g, y0 + h - d}, {f + g, y0 + h},
                                            {2 * f + g, y0 + h}, {2 * f + g, y0}, {f + g, y0}, {f, y0 + d}, {f, y0}},
                true);
        } else {
            if (!HumanReadable()) text.SetFont(font, s1, TextMetricKerning());
            const QString mark = QStringLiteral("N");
            text.Draw(-padding(mark, s1, PaddingSides::Left), y0, mark);
        }
    }

    if (HumanReadable() || (count != 0 && LightMarginIndicator)) text.SetFont(font, s, TextMetricKerning());

    pen.Bar(9 * X, yG, X, G);
    pen.Bar(11 * X, yG, X, G);
    double p = 12 * X;
    for (qsizetype i = 1; i <= 12; ++i) {
        const QString set = CharacterSets.mid(i - 1, 1);
        const std::int64_t digit = EANUPC::DigitAt(pValue, i - 1);
        if (!displayMode && HumanReadable() && i != 1 && i != 12) {
            const QString d = source.mid(i - 1, 1);
            text.Draw(p + (7 * X - width(d, s)) / 2, yT, d);
        }
        const bool outer = i == 1 || i == 12;
        p = EANUPC::DrawCharacter(pen, SetPattern(set), set, digit, p, X, outer ? yG : yN, outer ? G : N);
        if (i == 6) {
            pen.Bar(p + X, yG, X, G);
            pen.Bar(p + 3 * X, yG, X, G);
            p += 5 * X;
        }
    }
    pen.Bar(p, yG, X, G);
    pen.Bar(p + 2 * X, yG, X, G);

    if (displayMode && HumanReadable()) {
        const QString middle = source.mid(1, source.size() - 2);
        text.Draw(56.5 * X - width(middle, s) / 2, yT, middle);
    }

    if (HumanReadable()) {
        text.SetFont(font, s1, TextMetricKerning());
        if (count != 0) {
            text.Draw(106 * X - padding(last, s1, PaddingSides::Left), yS, last);
        } else {
            text.Draw(113 * X - width(last, s1) + padding(last, s1, PaddingSides::Right), yS, last);
        }
    }

    if (count != 0) {
        if (HumanReadable() || LightMarginIndicator) text.SetFont(font, s, TextMetricKerning());
        const QString parities = count == 2 ? NumberSetsAddOn2(pAddOn) : NumberSetsAddOn5(pAddOn);
        if (parities.size() != count) return nullptr;
        const double xA = (104 + pAddOnSpacing) * X;
        const double addOnH = H - t - X - yG;
        pen.Bar(xA, yG, X, addOnH);
        pen.Bar(xA + 2 * X, yG, 2 * X, addOnH);
        double q = xA + 4 * X;
        const double c = count == 2 ? 2 * X : 3.5 * X;
        for (qsizetype j = 1; j <= count; ++j) {
            const QString set = parities.mid(j - 1, 1);
            const std::int64_t digit = EANUPC::DigitAt(pAddOn, j - 1);
            if (HumanReadable()) {
                const QString d = pAddOn.mid(j - 1, 1);
                text.Draw(xA + c + 8 * X * static_cast<double>(j - 1) + (8 * X - width(d, s)) / 2, H - a, d);
            }
            q = EANUPC::DrawCharacter(pen, SetPattern(set), set, digit, q, X, yG, addOnH);
            if (j < count) {
                pen.Bar(q + X, yG, X, addOnH);
                q += 2 * X;
            }
        }
    }

    if (count != 0 && LightMarginIndicator && !StrippableIndicator) {
        const QString indicator = QStringLiteral(">");
        text.Draw(W - width(indicator, s) + padding(indicator, s, PaddingSides::Right), H - a, indicator);
    }

    if (StrippableIndicator) {
        double modules = 111;
        if (count == 2) modules = 104 + pAddOnSpacing + 20 + 7;
        if (count == 5) modules = 104 + pAddOnSpacing + 47 + 7;
        const double xI = modules * X;
        const double yB = yN;
        const double T = TriangleHeight;
        surface->SetLineWidth(OutlineWidth);
        const double x0 = xI + std::sqrt(3.0) / 2 * OutlineWidth;
        surface->DrawMiteredPolygon({{x0, yB}, {x0 + TriangleSide, yB}, {x0 + TriangleSide - TriangleHalfSide, yB + T}},
            false);

        const ZephralFont::Ptr ocrb = ZephralFont::OCRB();
        if (Strippable) {
            const QString letter = QStringLiteral("S");
            const double sS = PictureFunctions::TextSizeForMaxHeight(letter, ocrb, LetterSHeight, 4800);
            text.SetFont(ocrb, sS, false);
            const double wS = PictureFunctions::StringWidthAsMeasurement(letter, ocrb, sS, 1200);
            const double pL = PictureFunctions::TextPaddingMeasurement(letter, ocrb, sS, PaddingSides::Left, 1200);
            const double pR = PictureFunctions::TextPaddingMeasurement(letter, ocrb, sS, PaddingSides::Right, 1200);
            const double hS = PictureFunctions::TextHeightMeasurement(letter, ocrb, sS, 1200);
            const double aS = PictureFunctions::TextAscentMeasurement(letter, ocrb, sS, 1200);
            const double iS = wS - pL - pR;
            const double x = x0 + (TriangleSide - iS) / 2 - pL;
            const double inkBottom = yB + ((T - hS) * TriangleSide - T * iS) * std::sqrt(3.0) /
                                              (4 * T + std::sqrt(3.0) * TriangleSide);
            text.Draw(x, inkBottom + hS - aS, letter);
        }

        const double sU = WordSize(ocrb);
        text.SetFont(ocrb, sU, false);
        if (StrippableIndicatorLiteral) {
            const double A = PictureFunctions::TextAscentAsMeasurement(ocrb, sU, 4800);
            const double pT = PictureFunctions::TextPaddingMeasurement(Word, ocrb, sU, PaddingSides::Top, 1200);
            const double hU = PictureFunctions::TextHeightMeasurement(Word, ocrb, sU, 1200);
            const auto left = [&](const QString& l) {
                return PictureFunctions::TextPaddingMeasurement(l, ocrb, sU, PaddingSides::Left, MeasuringDPI);
            };
            const auto right = [&](const QString& l) {
                return PictureFunctions::TextPaddingMeasurement(l, ocrb, sU, PaddingSides::Right, MeasuringDPI);
            };
            double gap = 0;
            for (qsizetype k = 0; k < Word.size(); ++k) {
                const QString l = Word.mid(k, 1);
                const double blank = left(l) + right(l);
                gap = k == 0 ? blank : std::min(gap, blank);
            }
            const double x = x0 + TriangleHalfSide + A - pT - hU / 2;
            double y = yB + 1.4 * T;
            for (qsizetype k = 0; k < Word.size(); ++k) {
                const QString l = Word.mid(k, 1);
                text.Draw(x, y + gap / 2 - left(l), l, 90);
                const double ink =
                    PictureFunctions::StringWidthAsMeasurement(l, ocrb, sU, MeasuringDPI) - left(l) - right(l);
                y += gap + ink;
            }
        }
    }
    return surface;
}

namespace {

using UPCAKeys = SettingsText::SettingsTable<ZephralUPCA>;

const UPCAKeys& Keys()
{
    using C = ZephralUPCA;
    static const UPCAKeys keys = {
        UPCAKeys::Fixed(QStringLiteral("Symbology"), QStringLiteral("UPC-A")),
        UPCAKeys::Text(QStringLiteral("Value"), &C::Value, &C::SetValue),
        UPCAKeys::Text(QStringLiteral("Display Value"), &C::DisplayValue, &C::SetDisplayValue)
            .When([](const C& c) { return !c.DisplayValue().isEmpty(); }),
        UPCAKeys::Text(QStringLiteral("Add-On"), &C::AddOn, &C::SetAddOn),
        UPCAKeys::Number(QStringLiteral("X-Dimension"), &C::XDimension, &C::SetXDimension, EANUPC::Millimetres),
        UPCAKeys::Number(QStringLiteral("Bar Height"), &C::BarHeight, &C::SetBarHeight, EANUPC::Millimetres)
            .When([](const C& c) { return c.BarHeight() > 0; }),
        UPCAKeys::Number(QStringLiteral("Add-On Spacing"), &C::AddOnSpacing, &C::SetAddOnSpacing, EANUPC::Modules),
        UPCAKeys::YesNo(QStringLiteral("Light Margin Indicator"), &C::LightMarginIndicator),
        UPCAKeys::YesNo(QStringLiteral("BIPAD"), &C::BIPAD).When(&C::BIPAD),
        UPCAKeys::YesNo(QStringLiteral("NDC"), &C::NDC).When(&C::NDC),
        UPCAKeys::YesNo(QStringLiteral("Text Under Guard Bars"), &C::TextUnderGuardBars).When(&C::TextUnderGuardBars),
        UPCAKeys::YesNo(QStringLiteral("Strippable Indicator"), &C::StrippableIndicator).When(&C::StrippableIndicator),
        // Written when either is on.
        UPCAKeys::YesNo(QStringLiteral("Strippable"), &C::Strippable)
            .When([](const C& c) { return c.Strippable || c.StrippableIndicator; }),
        UPCAKeys::YesNo(QStringLiteral("Strippable Indicator Literal"), &C::StrippableIndicatorLiteral),
    };
    return keys;
}

} // namespace

std::shared_ptr<BarcodeSettings> ZephralUPCA::SymbSettings()
{
    return Keys().Written(BaseSettings(), *this);
}

void ZephralUPCA::SetSymbSettings(const std::shared_ptr<BarcodeSettings>& settings)
{
    SetBaseSettings(settings);
    if (!settings) throw Platform::NilObjectException(QStringLiteral("No settings to apply."));
    Keys().ReadAll(*settings, *this);
}
