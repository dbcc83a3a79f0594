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
#include "symbologies/twowidth/TwoWidth.h"

#include <algorithm>
#include <cmath>

ZephralITF14::ZephralITF14() : TableSettings(Linear::Sizes{.defaultX = 1.016, .minimumBarHeight = 12.7}, 2.25, 2.5) {}

void ZephralITF14::SetValue(const QString& value)
{
    pValue.clear();
    QString digits = value;
    if (digits.size() == 14) digits.chop(1);
    if (digits.size() != 13 || !StringParsing::IsDigits(digits)) return;
    const QString v = digits + QString::number(ValueCalculations::GS1CheckDigit(digits));
    pDisplayValue = v.left(1) + QLatin1Char(' ') + v.mid(1, 2) + QLatin1Char(' ') + v.mid(3, 5) + QLatin1Char(' ') +
                    v.mid(8, 5) + QLatin1Char(' ') + v.right(1);
    pValue = v;
}

void ZephralITF14::SetDisplayValue(const QString& text)
{
    pDisplayValue = StringParsing::FilterCharset(text, QStringLiteral("0123456789 "));
}

QString ZephralITF14::BinaryBarValues() const
{
    if (pValue.size() != ValueDigits) return {};
    return TwoWidth::InterleavedElements(pValue);
}

double ZephralITF14::TextPoints() const
{
    return TextSize() * pXDimension / 1.016;
}

double ZephralITF14::MillimeterWidth()
{
    const double modules = 7 * (4 * pWNRatio + 6) + pWNRatio + 6 + 20;
    return modules * pXDimension + (Framed() ? 2 * BearerThickness : 0);
}

double ZephralITF14::MillimeterHeight()
{
    double height = pBarHeight > 0 ? pBarHeight : AutomaticBarHeight;
    if (HasBearers()) height += 2 * BearerThickness;
    if (HumanReadable()) {
        height += pXDimension +
                  PictureFunctions::TextHeightMeasurement(QStringLiteral("0123456789"), TextFont(), TextPoints(), 600);
    }
    return height;
}

std::shared_ptr<RenderSurface> ZephralITF14::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) return nullptr;
    if (pValue.size() != ValueDigits) return nullptr;
    const double x = pXDimension;
    const double t = BearerThickness;
    const auto font = TextFont();
    const double points = TextPoints();
    const double ascent =
        HumanReadable() ? PictureFunctions::TextAscentMeasurement(QStringLiteral("0123456789>"), font, points, 600) : 0;
    const double width = MillimeterWidth();
    const double height = MillimeterHeight();
    if (width <= 0 || height <= 0) return nullptr;
    const double barHeight = pBarHeight > 0 ? pBarHeight : AutomaticBarHeight;
    double barBottom, baseline;
    if (HasBearers()) {
        barBottom = height - t - barHeight;
        baseline = barBottom - t - x - ascent;
    } else {
        barBottom = height - barHeight;
        baseline = barBottom - x - ascent;
    }

    auto surface = SymbolSurface::Painted(*this, type, width, height);
    const TwoWidth::Extent bars =
        TwoWidth::DrawBars(*surface, BinaryBarValues(), 10 * x + (Framed() ? t : 0), barBottom, barHeight,
                           {x, pWNRatio, MinimumRatio()}, WidthAdjustment(), DPI());
    if (HumanReadable() && !pDisplayValue.isEmpty()) {
        surface->SetFont(font, points, TextMetricKerning());
        const double textWidth = PictureFunctions::StringWidthAsMeasurement(pDisplayValue, font, points, 600);
        surface->DrawText((width - textWidth) / 2, baseline, pDisplayValue, 0);
    }
    if (HasBearers()) {
        surface->FillRectangle(0, height - t, width, t, true);
        surface->FillRectangle(0, barBottom - t, width, t, true);
        if (Framed()) DrawSideBearers(*surface, bars, width, barBottom, barHeight);
    }
    return surface;
}

void ZephralITF14::DrawSideBearers(RenderSurface& surface, const TwoWidth::Extent& bars, double width, double barBottom,
                                   double barHeight) const
{
    const double t = BearerThickness;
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
        surface.FillRectangle(width - side, bottom, side, height, true);
        return;
    }
    if (surface.GetType() != RenderSurface::Raster || !surface.Pict()) return;
    // On a picture the bars lie on whole pixels of their own: each side
    // bearer's inner edge keeps at least 10 X of light, in the symbol's
    // X-dimension and in its narrow element as drawn, from the bars'
    // pixels, giving up what it must of its 4.8 mm.
    const double p = surface.PictPixelsPerMillimeter();
    const double margin = std::max(ValueCalculations::CeilingWithTolerance(10 * pXDimension * p, -8),
                                   RenderSurface::PixelEdge(10 * bars.narrow * p));
    const double first = RenderSurface::PixelEdge(bars.left * p), last = RenderSurface::PixelEdge(bars.right * p);
    const double leftInner = std::min(RenderSurface::PixelEdge(t * p), first - margin);
    const double rightInner = std::max(RenderSurface::PixelEdge((width - t) * p), last + margin);
    if (leftInner > 0) surface.FillRectangle(0, bottom, leftInner / p, height, false);
    surface.FillRectangle(rightInner / p, bottom, width - rightInner / p, height, true);
}

const ZephralITF14::KeyTable& ZephralITF14::Keys()
{
    using C = ZephralITF14;
    static const KeyTable keys = {
        KeyTable::Text(QStringLiteral("Value"), &C::Value, &C::SetValue),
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
                c.BearerBar = std::isfinite(n) ? static_cast<std::int64_t>(std::trunc(std::clamp(n, -1e18, 1e18))) : 0;
            })
            .Rule([](const C&, const QString& value) {
                return SettingsText::WholeNumberNotOneOf(
                    value, {0, 1, 2}, QStringLiteral("0 (a complete frame), 1 (top and bottom) or 2 (none)"));
            }),
    };
    return keys;
}
