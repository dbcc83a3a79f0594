#include "engine/BarcodeBase.h"

#include "engine/BarcodeSettings.h"
#include "engine/Limits.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "engine/ValueCalculations.h"
#include "engine/ZephralColor.h"
#include "engine/ZephralFont.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"

#include <QLocale>

using SettingsText::IsYes;
using SettingsText::LeadingInteger;
using SettingsText::LeadingNumber;
using SettingsText::NumberForm;
using SettingsText::SameKey;
using SettingsText::YesNo;

namespace {

std::shared_ptr<ZephralColor> CmykColor(double black)
{
    auto color = std::make_shared<ZephralColor>(ZephralColor::ColorModels::CMYK);
    color->SetCyan(0);
    color->SetMagenta(0);
    color->SetYellow(0);
    color->SetBlack(black);
    return color;
}

} // namespace

BarcodeBase::BarcodeBase() : mColorBack(CmykColor(0)), mColorFront(CmykColor(1)) {}

BarcodeBase::~BarcodeBase() = default;

std::shared_ptr<Platform::Picture> BarcodeBase::GeneratePicture()
{
    const auto surface = Render(RenderSurface::Raster);
    return surface ? surface->Pict() : nullptr;
}

QByteArray BarcodeBase::GeneratePostScript()
{
    const auto surface = Render(RenderSurface::PostScriptText);
    return surface ? surface->PostScript(false) : QByteArray();
}

std::shared_ptr<RenderSurface> BarcodeBase::Render(std::int64_t)
{
    return nullptr;
}

std::shared_ptr<BarcodeSettings> BarcodeBase::SymbSettings()
{
    return nullptr;
}

void BarcodeBase::SetSymbSettings(const std::shared_ptr<BarcodeSettings>&) {}

QSizeF BarcodeBase::MillimeterSize()
{
    const double width = MillimeterWidth();
    return QSizeF(width, MillimeterHeight());
}

std::int64_t BarcodeBase::PixelsOf(double millimetres, std::int64_t dpi)
{
    const double pixels = static_cast<double>(dpi) * (millimetres / 25.4);
    return ValueCalculations::TruncatedInteger(ValueCalculations::CeilingWithTolerance(pixels, -8));
}

std::int64_t BarcodeBase::WidthAdjustmentSteps(double xDimension, std::int64_t dpi)
{
    const auto dots = PixelsOf(xDimension, dpi);
    return dots > 1 ? dots - 1 : 0;
}

std::int64_t BarcodeBase::MeasuredPixels(const std::function<double()>& measure, std::int64_t dpi)
{
    try {
        return PixelsOf(measure(), dpi);
    } catch (const Platform::NilObjectException&) {
        return 0;
    } catch (const Platform::IllegalCastException&) {
        return 0;
    }
}

std::int64_t BarcodeBase::PixelWidth()
{
    return MeasuredPixels([this] { return MillimeterWidth(); }, DPI());
}

std::int64_t BarcodeBase::PixelHeight()
{
    return MeasuredPixels([this] { return MillimeterHeight(); }, DPI());
}

QSizeF BarcodeBase::PixelSize()
{
    const double width = static_cast<double>(PixelWidth());
    return QSizeF(width, static_cast<double>(PixelHeight()));
}

void BarcodeBase::SetDPI(std::int64_t value)
{
    if (value >= 0) pDPI = value;
}

std::shared_ptr<ZephralFont> BarcodeBase::TextFont() const
{
    switch (mTextFontAutomaticOption) {
    case 1:
    case 3: return ZephralFont::OCRB();
    case 2: return ZephralFont::OCRA();
    default: return pTextFont ? pTextFont : ZephralFont::OCRB();
    }
}

double BarcodeBase::TextSize() const
{
    if (!mTextSizeAutomatic && pTextSize > 0) return Limits::TextSize(pTextSize);
    return AutomaticTextSize();
}

bool BarcodeBase::HasBackground() const
{
    if (!mColorBack) throw Platform::NilObjectException(QStringLiteral("The background colour is not set."));
    if (mColorBack->IsClear()) return false;
    if (!mTransparent) return true;
    return !mColorBack->IsWhite();
}

std::shared_ptr<BarcodeSettings> BarcodeBase::BaseSettings()
{
    if (!mColorBack || !mColorFront) {
        throw Platform::NilObjectException(QStringLiteral("The barcode colours are not set."));
    }
    auto settings = std::make_shared<BarcodeSettings>();
    const QString model = OutputColorModelText(mColorModel);
    if (!model.isEmpty()) settings->Add(QStringLiteral("Color"), model);
    settings->Add(QStringLiteral("Background"), mColorBack->Settings());
    settings->Add(QStringLiteral("Foreground"), mColorFront->Settings());
    settings->Add(QStringLiteral("Human Readable"), YesNo(mHumanReadable));
    settings->Add(QStringLiteral("Output DPI"), QString::number(DPI()));
    if (const auto font = TextFont()) {
        settings->Add(QStringLiteral("Text Font"), font->SettingsName());
    }
    settings->Add(QStringLiteral("Text Font Automatic Option"), QString::number(mTextFontAutomaticOption));
    settings->Add(QStringLiteral("Text Size"), ValueCalculations::FormatPS(TextSize(), 8));
    settings->Add(QStringLiteral("Text Size Automatic"), YesNo(mTextSizeAutomatic));
    settings->Add(QStringLiteral("Text Metric Kerning"), YesNo(mTextMetricKerning));
    settings->Add(QStringLiteral("Transparent"), YesNo(mTransparent));
    if (mWidthAdjustment != 0) {
        settings->Add(QStringLiteral("Width Adjustment"), QString::number(mWidthAdjustment));
    }
    return settings;
}

void BarcodeBase::SetBaseSettings(const std::shared_ptr<BarcodeSettings>& settings)
{
    if (!settings) return;
    mTextMetricKerning = false;
    const auto is = [](const QString& key, const char* name) {
        const QLatin1String expected(name);
        // Folding case keeps each UTF-16 unit one unit: texts of two lengths differ.
        return key.size() == expected.size() && key.compare(expected, Qt::CaseInsensitive) == 0;
    };
    const auto color = [](const std::shared_ptr<ZephralColor>& target) -> ZephralColor& {
        if (!target) throw Platform::NilObjectException(QStringLiteral("The barcode colours are not set."));
        return *target;
    };
    for (std::int64_t i = 0; i < settings->Count(); ++i) {
        const QString key = settings->Key(i);
        const QString value = settings->Value(i);
        if (is(key, "Color")) {
            ReadOutputColorModel(value, mColorModel);
        } else if (is(key, "Background")) {
            color(mColorBack).SetSettings(value);
        } else if (is(key, "Foreground")) {
            color(mColorFront).SetSettings(value);
        } else if (is(key, "Human Readable")) {
            mHumanReadable = IsYes(value);
        } else if (is(key, "Output DPI")) {
            SetDPI(LeadingInteger(value));
        } else if (is(key, "Text Font")) {
            ReadTextFont(value);
        } else if (is(key, "Text Font Automatic Option")) {
            mTextFontAutomaticOption = LeadingInteger(value);
        } else if (is(key, "Text Size")) {
            pTextSize = LeadingNumber(value);
        } else if (is(key, "Text Size Automatic")) {
            mTextSizeAutomatic = IsYes(value);
        } else if (is(key, "Text Metric Kerning")) {
            mTextMetricKerning = IsYes(value);
        } else if (is(key, "Transparent")) {
            mTransparent = IsYes(value);
        } else if (is(key, "Width Adjustment")) {
            mWidthAdjustment = LeadingInteger(value);
        }
    }
}

std::optional<QString> BarcodeBase::EntryNotHeld(const QString& key, const QString& value) const
{
    if (SameKey(key, QStringLiteral("Color"))) {
        OutputColorModels model = OutputColorModels::RGB;
        if (ReadOutputColorModel(value, model) && OutputColorModelText(model) == value) return std::nullopt;
        return QStringLiteral("%1 is not one the editor gives: it takes RGB, CMYK or Grayscale")
            .arg(Platform::QuotedInMessage(value));
    }
    for (const char* yesNo : {"Human Readable", "Text Size Automatic", "Text Metric Kerning", "Transparent"}) {
        if (SameKey(key, QLatin1String(yesNo))) return SettingsText::YesNoNotWritten(value);
    }
    if (SameKey(key, QStringLiteral("Text Font"))) {
        return ZephralFont::SettingsNameFault(value, TextFont(), QStringLiteral("Text Font Automatic Option"),
                                              mTextFontAutomaticOption);
    }
    if (SameKey(key, QStringLiteral("Text Font Automatic Option"))) {
        return SettingsText::WholeNumberNotTaken(
            value, [](std::int64_t option) { return option >= 0 && option <= 3; }, SettingsText::FontOptionWords());
    }
    // The settings write the size in force: the automatic one while "Text
    // Size Automatic" is on; a size chosen is more than 0, and is held to
    // Limits::MaxTextSize.
    if (SameKey(key, QStringLiteral("Text Size"))) {
        const NumberForm form{false, {}};
        const std::optional<double> size = SettingsText::WrittenNumber(value, form);
        if (!size) return SettingsText::NumberNotWritten(value, form);
        const QString quoted = Platform::QuotedInMessage(value);
        if (!(*size > 0 && *size <= Limits::MaxTextSize)) {
            return QStringLiteral("%1 is not one the editor gives: it takes more than 0 to %2 points")
                .arg(quoted)
                .arg(Limits::MaxTextSize);
        }
        const QString drawn = ValueCalculations::FormatPS(TextSize(), 8);
        if (ValueCalculations::FormatPS(*size, 8) == drawn) return std::nullopt;
        return QStringLiteral("%1 is not drawn: \"Text Size Automatic\" Yes draws the automatic size, %2 points")
            .arg(quoted, drawn);
    }
    // Output DPI is written by QString::number; a resolution beyond what the
    // writers draw is the render tool's to refuse, and the width adjustment
    // has its own rule there.
    if (!SameKey(key, QStringLiteral("Output DPI"))) return std::nullopt;
    const NumberForm whole{true, {}};
    const std::optional<double> dpi = SettingsText::WrittenNumber(value, whole);
    if (!dpi) return SettingsText::NumberNotWritten(value, whole);
    // A negative one is passed over. 0 is what an editor writes while its
    // Custom resolution field is empty: EPS and PDF are drawn without one,
    // and a picture asks for a positive resolution where it is made.
    if (*dpi < 0) {
        return QStringLiteral("%1 is negative: a resolution is a positive number of dots per inch")
            .arg(Platform::QuotedInMessage(value));
    }
    return std::nullopt;
}

void BarcodeBase::ReadTextFont(const QString& value)
{
    try {
        pTextFont = ZephralFont::FromSettingsName(value);
    } catch (const Platform::InvalidArgumentException&) {
        // No such font here: keep the previous one.
    }
}
