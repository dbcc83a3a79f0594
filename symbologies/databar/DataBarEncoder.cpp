#include "symbologies/databar/DataBarEncoder.h"

#include "engine/RenderSurface.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "platform/Errors.h"
#include "engine/SettingsText.h"
#include "symbologies/databar/DataBarSupport.h"

#include <algorithm>

namespace DataBar {

DataBarEncoder::DataBarEncoder(const Kind& kind) : mKind(kind), pSymbolHeight(kind.defaultHeight) {}

void DataBarEncoder::SetValue(const QString& value)
{
    pValue = NormalizedValue(value, mKind.indicatorZeroOrOne);
}

void DataBarEncoder::SetXDimension(double x)
{
    pXDimension = NormalizedXDimension(x);
}

void DataBarEncoder::StoreSymbolHeight(double height)
{
    if (!mKind.hasSymbolHeight) {
        return;
    }
    // A height that is not a number counts as 0, that is the minimum.
    const double h = height == height ? height : 0;
    pSymbolHeight = std::min(std::max(mKind.minimumHeight, h), mKind.maximumHeight);
}

double DataBarEncoder::TextPoints() const
{
    return TextSize() * XDimension() / 0.254;
}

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

double DataBarEncoder::MillimeterWidth()
{
    const double symbol = static_cast<double>(mKind.modules) * XDimension();
    return HumanReadable() ? std::max(symbol, TextWidth(600)) : symbol;
}

double DataBarEncoder::MillimeterHeight()
{
    if (!XInRange() || !HeightInRange()) {
        return 0;
    }
    const double symbol = pSymbolHeight * XDimension();
    return HumanReadable() ? symbol + TextBand() : symbol;
}

std::shared_ptr<RenderSurface> DataBarEncoder::Render(std::int64_t type)
{
    if (!(type == RenderSurface::PostScriptText || (type == RenderSurface::Raster && DPI() >= 1))) {
        return nullptr;
    }
    if (!XInRange() || !HeightInRange() || Value().size() != 14) {
        return nullptr;
    }
    const double x = XDimension();
    const double ascent = HumanReadable() ? TextAscent() : 0;
    const double width = MillimeterWidth();
    const double height = MillimeterHeight();
    if (!(width > 0) || !(height > 0)) {
        return nullptr;
    }
    const BarAdjustment adjustment = AdjustmentFor(WidthAdjustment(), DPI());

    auto surface = std::make_shared<RenderSurface>(type, ColorModel(), width, height, DPI());
    if (HasBackground()) {
        surface->SetDrawingColor(ColorBack());
        surface->FillRectangle(0, 0, width, height, true);
    }
    surface->SetDrawingColor(ColorFront());
    if (HumanReadable()) {
        surface->SetFont(TextFont(), TextPoints(), TextMetricKerning());
    }
    const double bottom = height - pSymbolHeight * x;
    const double x0 = CentredRowLeft(type, width, static_cast<double>(mKind.modules), x);
    if (!DrawSymbol(*surface, x0, bottom, adjustment)) {
        return nullptr;
    }
    if (HumanReadable()) {
        const double textWidth = TextWidth(TextCentringDpi());
        surface->DrawText((width - textWidth) / 2, bottom - x - ascent, HumanReadableText(), 0);
    }
    return surface;
}

std::shared_ptr<BarcodeSettings> DataBarEncoder::SymbSettings()
{
    std::shared_ptr<BarcodeSettings> settings = BaseSettings();
    if (!settings) {
        settings = std::make_shared<BarcodeSettings>();
    }
    AppendOwnSettings(*settings);
    return settings;
}

void DataBarEncoder::SetSymbSettings(const std::shared_ptr<BarcodeSettings>& settings)
{
    SetBaseSettings(settings);
    if (!settings) {
        throw Platform::NilObjectException(QStringLiteral("No settings to apply."));
    }
    ApplyOwnSettings(*settings);
}

void DataBarEncoder::AppendOwnSettings(BarcodeSettings& settings) const
{
    settings.Add(QStringLiteral("Symbology"), QString::fromLatin1(mKind.symbology));
    settings.Add(QStringLiteral("Value"), Value());
    settings.Add(QStringLiteral("X-Dimension"), SettingsText::Millimetres(XDimension()));
    if (mKind.hasSymbolHeight) {
        settings.Add(QStringLiteral("Symbol Height"), ValueCalculations::FormatPS(pSymbolHeight, 8) + QLatin1Char('X'));
    }
    settings.Add(QStringLiteral("Linkage Flag"), SettingsText::YesNo(mLinkageFlag));
}

void DataBarEncoder::ApplyOwnSettings(const BarcodeSettings& settings)
{
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        const QString key = settings.Key(i);
        const QString value = settings.Value(i);
        if (SettingsText::SameKey(key, QStringLiteral("Value"))) {
            SetValue(value);
        } else if (SettingsText::SameKey(key, QStringLiteral("X-Dimension"))) {
            SetXDimension(SettingsText::LeadingNumber(value));
        } else if (SettingsText::SameKey(key, QStringLiteral("Symbol Height"))) {
            ApplySymbolHeight(SettingsText::LeadingNumber(value));
        } else if (SettingsText::SameKey(key, QStringLiteral("Linkage Flag"))) {
            mLinkageFlag = SettingsText::IsYes(value);
        }
    }
}

} // namespace DataBar
