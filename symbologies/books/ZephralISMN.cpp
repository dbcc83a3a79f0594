#include "symbologies/books/ZephralISMN.h"

#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/StringParsing.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "platform/Errors.h"
#include "symbologies/books/BookSymbol.h"
#include "engine/SettingsText.h"
#include "symbologies/eanupc/EANUPCDrawing.h"
#include "symbologies/eanupc/EANUPCSettings.h"

#include <algorithm>

ZephralISMN::ZephralISMN() = default;

void ZephralISMN::SetValue(const QString& value)
{
    pValue.clear();
    QString v = value;
    if (v.startsWith(QLatin1Char('M'), Qt::CaseInsensitive)) v.remove(0, 1);
    if (v.size() == 9) v.truncate(8);
    if (v.size() == 8 && StringParsing::IsDigits(v)) pValue = v;
}

void ZephralISMN::SetXDimension(double x)
{
    pXDimension = EANUPC::XDimensionOrDefault(x);
}

void ZephralISMN::SetBarHeight(double height)
{
    pBarHeight = EANUPC::BarHeightOrAutomatic(height, pXDimension);
}

ZephralFont::Ptr ZephralISMN::ISMNTextFont() const
{
    switch (ISMNTextFontAutomaticOption) {
    case 1:
    case 3:
        return ZephralFont::OCRB();
    case 2:
        return ZephralFont::OCRA();
    default:
        return pISMNTextFont ? pISMNTextFont : ZephralFont::OCRB();
    }
}

double ZephralISMN::ISMNTextSize() const
{
    if (ISMNTextSizeAutomatic || pISMNTextSize <= 0) return 7.0;
    return pISMNTextSize;
}

QString ZephralISMN::Code() const
{
    if (pValue.size() != 8) return {};
    return ValueCalculations::AddGS1CheckDigit(QStringLiteral("9790") + pValue);
}

double ZephralISMN::TitleSize() const
{
    return ISMNTextSize() * Books::Scale(pXDimension);
}

double ZephralISMN::TitleWidth() const
{
    return PictureFunctions::StringWidthAsMeasurement(ISMNValue, ISMNTextFont(), TitleSize(), 600);
}

double ZephralISMN::MillimeterWidth()
{
    const double X = pXDimension;
    if (!EANUPC::XInRange(X)) return 0;
    if (ISMNValue.isEmpty()) return 113 * X;
    const double e = (TitleWidth() - 95 * X) / 2;
    return std::max(113 * X, std::max(11 * X, e) + 95 * X + std::max(7 * X, e));
}

double ZephralISMN::MillimeterHeight()
{
    const double X = pXDimension;
    if (!EANUPC::XInRange(X) || pBarHeight < 0) return 0;
    const double title = ISMNValue.isEmpty()
        ? 0
        : PictureFunctions::TextHeightAsMeasurement(ISMNTextFont(), TitleSize(), 4800) + X;
    const double guards = pBarHeight == 0 ? 24.5 * Books::Scale(X) : pBarHeight;
    const Books::Digits digits = Books::MeasureDigits(*this, X);
    return title + std::max(guards, guards + digits.height - 4 * X);
}

std::shared_ptr<RenderSurface> ZephralISMN::Render(std::int64_t type)
{
    if (type != RenderSurface::Raster && type != RenderSurface::PostScriptText) return nullptr;
    if (type == RenderSurface::Raster && DPI() < 1) return nullptr;
    const double X = pXDimension;
    if (pValue.size() != 8 || !EANUPC::XInRange(X) || pBarHeight < 0) return nullptr;
    const QString code = Code();
    if (code.size() != 13) return nullptr;

    const ZephralFont::Ptr titleFont = ISMNTextFont();
    const double titleSize = TitleSize();
    const double titleAscent = PictureFunctions::TextAscentAsMeasurement(titleFont, titleSize, 4800);
    const double title = ISMNValue.isEmpty()
        ? 0
        : PictureFunctions::TextHeightAsMeasurement(titleFont, titleSize, 4800) + X;
    const Books::Digits digits = Books::MeasureDigits(*this, X);
    const double W = MillimeterWidth();
    const double H = MillimeterHeight();
    if (W <= 0 || H <= 0) return nullptr;

    auto surface = std::make_shared<RenderSurface>(type, ColorModel(), W, H, DPI());
    if (HasBackground()) {
        surface->SetDrawingColor(ColorBack());
        surface->FillRectangle(0, 0, W, H, true);
    }
    surface->SetDrawingColor(ColorFront());

    const double L = std::max(11 * X, (W - 95 * X) / 2);
    if (!ISMNValue.isEmpty()) {
        EANUPC::TextPen text(*surface);
        text.SetFont(titleFont, titleSize, TextMetricKerning());
        text.Draw(L + 47.5 * X - TitleWidth() / 2, H - titleAscent, ISMNValue);
    }

    Books::Main main;
    main.x = X;
    main.left = L;
    main.band = std::max(5 * X, digits.height + X);
    main.top = H - title;
    main.code = code;
    main.lightMarginIndicator = LightMarginIndicator;
    if (!Books::DrawEAN13(*surface, *this, digits, main)) return nullptr;
    return surface;
}

std::shared_ptr<BarcodeSettings> ZephralISMN::SymbSettings()
{
    using SettingsText::YesNo;
    auto settings = BaseSettings();
    if (!settings) settings = std::make_shared<BarcodeSettings>();
    settings->Add(QStringLiteral("Symbology"), QStringLiteral("ISMN"));
    settings->Add(QStringLiteral("Value"), pValue);
    if (!srValueInput.isEmpty()) settings->Add(QStringLiteral("Value Input"), srValueInput);
    settings->Add(QStringLiteral("X-Dimension"), EANUPC::Millimetres(pXDimension));
    if (pBarHeight > 0) settings->Add(QStringLiteral("Bar Height"), EANUPC::Millimetres(pBarHeight));
    settings->Add(QStringLiteral("ISMN Value"), ISMNValue);
    if (const auto font = ISMNTextFont()) settings->Add(QStringLiteral("ISMN Text Font"), Books::FontText(font));
    settings->Add(QStringLiteral("ISMN Text Font Automatic Option"), QString::number(ISMNTextFontAutomaticOption));
    settings->Add(QStringLiteral("ISMN Text Size"), EANUPC::Number(ISMNTextSize()));
    settings->Add(QStringLiteral("ISMN Text Size Automatic"), YesNo(ISMNTextSizeAutomatic));
    settings->Add(QStringLiteral("Light Margin Indicator"), YesNo(LightMarginIndicator));
    return settings;
}

void ZephralISMN::SetSymbSettings(const std::shared_ptr<BarcodeSettings>& settings)
{
    SetBaseSettings(settings);
    if (!settings) throw Platform::NilObjectException(QStringLiteral("No settings to apply."));
    using SettingsText::IsYes;
    using SettingsText::LeadingNumber;
    using SettingsText::SameKey;
    const std::int64_t count = settings->Count();
    for (std::int64_t i = 0; i < count; ++i) {
        const QString key = settings->Key(i);
        const QString value = settings->Value(i);
        if (SameKey(key, QStringLiteral("Value"))) {
            SetValue(value);
        } else if (SameKey(key, QStringLiteral("Value Input"))) {
            srValueInput = value;
        } else if (SameKey(key, QStringLiteral("X-Dimension"))) {
            SetXDimension(LeadingNumber(value));
        } else if (SameKey(key, QStringLiteral("Bar Height"))) {
            SetBarHeight(LeadingNumber(value));
        } else if (SameKey(key, QStringLiteral("ISMN Value"))) {
            ISMNValue = value;
        } else if (SameKey(key, QStringLiteral("ISMN Text Font"))) {
            Books::ReadFont(value, pISMNTextFont);
        } else if (SameKey(key, QStringLiteral("ISMN Text Font Automatic Option"))) {
            ISMNTextFontAutomaticOption = SettingsText::LeadingInteger(value);
        } else if (SameKey(key, QStringLiteral("ISMN Text Size"))) {
            SetISMNTextSize(LeadingNumber(value));
        } else if (SameKey(key, QStringLiteral("ISMN Text Size Automatic"))) {
            ISMNTextSizeAutomatic = IsYes(value);
        } else if (SameKey(key, QStringLiteral("Light Margin Indicator"))) {
            LightMarginIndicator = IsYes(value);
        }
    }
}
