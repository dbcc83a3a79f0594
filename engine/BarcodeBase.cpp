/*
 * Supplies the default behaviour, measurements and common settings that a barcode is built on.
 * Picture and PostScript output both go through Render, whose version here returns null, and a
 * null surface turns into a null picture or an empty array. Pixel sizes are worked out from
 * millimetre measures and the current DPI through one shared conversion. The common settings are
 * rows of one table: BaseSettings writes from it, SetBaseSettings reads through it, and
 * HeldEntryFault judges an entry by the rule in the same row, so the three stay in step when a row
 * changes.
 */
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

#include <algorithm>
#include <cmath>

using SettingsText::IsYes;
using SettingsText::LeadingInteger;
using SettingsText::LeadingNumber;
using SettingsText::NumberForm;
using SettingsText::SameKey;
using SettingsText::YesNo;

namespace {

// Black runs from 0 to 1: the constructor passes 0 for a white background and 1 for a black
// foreground.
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
    // C++ leaves the order of evaluating arguments open, so a statement of its own makes sure the
    // width is measured before the height. PixelSize does the same.
    const double width = MillimeterWidth();
    return QSizeF(width, MillimeterHeight());
}

// Goes from millimetres to inches to pixels: 10 mm at 300 dpi is about 118.11 pixels before
// PixelCeiling settles the whole number.
std::int64_t BarcodeBase::PixelsOf(double millimetres, std::int64_t dpi)
{
    const double pixels = static_cast<double>(dpi) * (millimetres / 25.4);
    return ValueCalculations::TruncatedInteger(ValueCalculations::PixelCeiling(pixels, dpi));
}

// The largest adjustment in dots that still leaves one dot of the X-dimension: 4 dots allow 3
// steps, while 1 or 0 dots allow none.
std::int64_t BarcodeBase::WidthAdjustmentSteps(double xDimension, std::int64_t dpi)
{
    const auto dots = PixelsOf(xDimension, dpi);
    return dots > 1 ? dots - 1 : 0;
}

// Rescales an adjustment so that it keeps its physical size at another resolution, then holds it
// to what the X-dimension allows in either direction. 2 dots at 300 dpi become 4 at 600; if the
// X-dimension is 4 dots there, the limit brings them down to 3. Equal or non-positive resolutions
// skip the rescaling but not the limit.
std::int64_t BarcodeBase::FittedWidthAdjustment(std::int64_t dots, std::int64_t fromDPI, double xDimension,
                                                std::int64_t dpi)
{
    const std::int64_t most = WidthAdjustmentSteps(xDimension, dpi);
    double wanted = double(dots);
    if (fromDPI > 0 && dpi > 0 && fromDPI != dpi) {
        wanted = std::round(wanted * (double(dpi) / double(fromDPI)));
    }
    // most is never negative, so the bounds are in the order std::clamp requires. Clamping while
    // the value is still a double brings it into range before it becomes an integer.
    return ValueCalculations::TruncatedInteger(std::clamp(wanted, double(-most), double(most)));
}

// The measure comes in as a function so that it runs inside the try. A nil object or a failed cast
// while measuring counts as 0 pixels; other exceptions reach the caller.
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

double BarcodeBase::ModulesLight(double modules, double x, std::int64_t dpi, bool picture)
{
    if (!picture || dpi < 1 || !(modules > 0) || !(x > 0)) return modules * x;
    const double p = static_cast<double>(dpi) / 25.4;
    return std::ceil(modules * x * p - RenderSurface::EdgeTolerance) / p;
}

// The gap between the widened width and the whole pixels that fit in the exact one: 7.5 pixels at
// 254 dpi give 8 less 7, or 0.1 mm. The tolerance is added here and subtracted in ModulesLight, so
// a product next to a whole number rounds to the same pixel both ways and the gap is 0. The max
// keeps floating-point noise from giving a negative result.
double BarcodeBase::ModulesLightShort(double modules, double x, std::int64_t dpi, bool picture)
{
    if (!picture || dpi < 1 || !(modules > 0) || !(x > 0)) return 0;
    const double p = static_cast<double>(dpi) / 25.4;
    const double held = std::floor(modules * x * p + RenderSurface::EdgeTolerance);
    return std::max(0.0, ModulesLight(modules, x, dpi, picture) - held / p);
}

std::int64_t BarcodeBase::PixelWidth()
{
    return MeasuredPixels([this] { return PictureMillimeterWidth(); }, DPI());
}

std::int64_t BarcodeBase::PixelHeight()
{
    return MeasuredPixels([this] { return PictureMillimeterHeight(); }, DPI());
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

// Options 1 to 3 override the chosen font without clearing it, so it comes back into use when the
// option returns to 0. Numbers outside 1 to 3 all act like 0, with OCR-B standing in when no font
// was chosen.
std::shared_ptr<ZephralFont> BarcodeBase::TextFont() const
{
    switch (mTextFontAutomaticOption) {
    case 1:
    case 3: return ZephralFont::OCRB();
    case 2: return ZephralFont::OCRA();
    default: return pTextFont ? pTextFont : ZephralFont::OCRB();
    }
}

// A chosen size counts only while the automatic one is off and the size is above 0. The limit is
// applied here, on reading, because the "Text Size" row stores the number unlimited.
double BarcodeBase::TextSize() const
{
    if (!mTextSizeAutomatic && pTextSize > 0) return Limits::TextSize(pTextSize);
    return AutomaticTextSize();
}

// Transparent drops only a white background; any other colour is still painted unless it is clear.
bool BarcodeBase::HasBackground() const
{
    if (!mColorBack) throw Platform::NilObjectException(QStringLiteral("The background colour is not set."));
    if (mColorBack->IsClear()) return false;
    if (!mTransparent) return true;
    return !mColorBack->IsWhite();
}

// A row starts with its key, writer, condition for writing, and reader, and may end with a rule
// that explains why an entry is not held. An empty condition means the key is written each time.
// The table is built on the first call and then kept, and its order is the order in which
// BaseSettings adds the keys.
const std::vector<BarcodeBase::CommonKey>& BarcodeBase::CommonKeys()
{
    using B = BarcodeBase;
    const auto color = [](const std::shared_ptr<ZephralColor>& target) -> ZephralColor& {
        if (!target) throw Platform::NilObjectException(QStringLiteral("The barcode colours are not set."));
        return *target;
    };
    // The rows outlive this call, so their functions must capture helpers such as this by value; a
    // reference would dangle.
    const NumberForm whole{true, {}};
    const auto wholeText = [](double v) { return QString::number(ValueCalculations::TruncatedInteger(v)); };
    const auto yesNo = [](const char* key, auto get, auto set) {
        // Held as a literal is: every thread writing settings copies it.
        return CommonKey{SettingsText::Lasting(QLatin1String(key)),
                         [get](const B& o) { return YesNo(get(o)); },
                         {},
                         [set](B& o, const QString& v) { set(o, IsYes(v)); },
                         {},
                         {},
                         true,
                         [](const B&, const QString& v) { return SettingsText::YesNoNotWritten(v); }};
    };
    static const std::vector<CommonKey> keys = {
        {QStringLiteral("Color"),
         [](const B& o) { return OutputColorModelText(o.mColorModel); },
         [](const B& o) { return !OutputColorModelText(o.mColorModel).isEmpty(); },
         [](B& o, const QString& v) { ReadOutputColorModel(v, o.mColorModel); },
         {},
         {},
         true,
         [](const B&, const QString& value) -> std::optional<QString> {
             // A scratch value: the rule only asks whether the text can be read and leaves the
             // barcode's own model alone.
             OutputColorModels model = OutputColorModels::RGB;
             if (ReadOutputColorModel(value, model)) return std::nullopt;
             return QStringLiteral("%1 is not one the editor gives: it takes RGB, CMYK or Grayscale")
                 .arg(Platform::QuotedInMessage(value));
         }},
        {QStringLiteral("Background"),
         [](const B& o) { return o.mColorBack->Settings(); },
         {},
         [color](B& o, const QString& v) { color(o.mColorBack).SetSettings(v); }},
        {QStringLiteral("Foreground"),
         [](const B& o) { return o.mColorFront->Settings(); },
         {},
         [color](B& o, const QString& v) { color(o.mColorFront).SetSettings(v); }},
        yesNo(
            "Human Readable", [](const B& o) { return o.mHumanReadable; },
            [](B& o, bool on) { o.mHumanReadable = on; }),
        // Written by QString::number; a resolution beyond what the writers
        // draw is the render tool's to refuse. A negative one is passed over.
        // 0 is what an editor writes while its Custom resolution field is
        // empty: EPS and PDF are drawn without one, and a picture asks for a
        // positive resolution where it is made.
        {QStringLiteral("Output DPI"),
         [](const B& o) { return QString::number(o.DPI()); },
         {},
         [](B& o, const QString& v) { o.SetDPI(LeadingInteger(v)); },
         whole,
         wholeText,
         false,
         [whole](const B&, const QString& value) -> std::optional<QString> {
             const std::optional<double> dpi = SettingsText::WrittenNumber(value, whole);
             if (!dpi) return SettingsText::NumberNotWritten(value, whole);
             // SetDPI drops a negative number silently, so this rule is where the user hears of
             // it.
             if (*dpi < 0) {
                 return QStringLiteral("%1 is negative: a resolution is a positive number of dots per inch")
                     .arg(Platform::QuotedInMessage(value));
             }
             return std::nullopt;
         }},
        {QStringLiteral("Text Font"),
         [](const B& o) { return o.TextFont()->SettingsName(); },
         [](const B& o) { return o.TextFont() != nullptr; },
         [](B& o, const QString& v) { o.ReadTextFont(v); },
         {},
         {},
         false,
         [](const B& o, const QString& value) {
             return ZephralFont::SettingsNameFault(value, o.TextFont(), QStringLiteral("Text Font Automatic Option"),
                                                   o.mTextFontAutomaticOption);
         }},
        {QStringLiteral("Text Font Automatic Option"),
         [](const B& o) { return QString::number(o.mTextFontAutomaticOption); },
         {},
         [](B& o, const QString& v) { o.mTextFontAutomaticOption = LeadingInteger(v); },
         whole,
         wholeText,
         false,
         [](const B&, const QString& value) {
             // The reader stores whatever number it gets, so the range of 0 to 3 is checked only
             // here.
             return SettingsText::WholeNumberNotTaken(
                 value, [](std::int64_t option) { return option >= 0 && option <= 3; },
                 SettingsText::FontOptionWords());
         }},
        // The size in force is written: the automatic one while "Text Size
        // Automatic" is on; a size chosen is more than 0, and is held to
        // Limits::MaxTextSize.
        {QStringLiteral("Text Size"),
         [](const B& o) { return ValueCalculations::FormatPS(o.TextSize(), 8); },
         {},
         [](B& o, const QString& v) { o.pTextSize = LeadingNumber(v); },
         NumberForm{false, {}},
         [](double v) { return ValueCalculations::FormatPS(v, 8); },
         false,
         [](const B& o, const QString& value) -> std::optional<SettingsText::EntryFault> {
             const NumberForm form{false, {}};
             const std::optional<double> size = SettingsText::WrittenNumber(value, form);
             if (!size) return SettingsText::NumberNotWritten(value, form);
             const QString quoted = Platform::QuotedInMessage(value);
             if (!(*size > 0 && *size <= Limits::MaxTextSize)) {
                 return QStringLiteral("%1 is not one the editor gives: it takes more than 0 to %2 points")
                     .arg(quoted)
                     .arg(Limits::MaxTextSize);
             }
             // The entry is compared with the size o gives now, so the settings have to be read
             // into o before this rule is asked. Comparing the formatted texts lets a size written
             // by this table match itself despite digits lost in writing. With an automatic size
             // of 8 in force, an entry of 8 passes and 12 is reported.
             const QString drawn = ValueCalculations::FormatPS(o.TextSize(), 8);
             if (ValueCalculations::FormatPS(*size, 8) == drawn) return std::nullopt;
             return SettingsText::EntryFault{
                 QStringLiteral("%1 is not drawn: \"Text Size Automatic\" Yes draws the automatic size, %2 points")
                     .arg(quoted, drawn),
                 {QStringLiteral("Text Size Automatic")}};
         }},
        yesNo(
            "Text Size Automatic", [](const B& o) { return o.mTextSizeAutomatic; },
            [](B& o, bool on) { o.mTextSizeAutomatic = on; }),
        yesNo(
            "Text Metric Kerning", [](const B& o) { return o.mTextMetricKerning; },
            [](B& o, bool on) { o.mTextMetricKerning = on; }),
        yesNo(
            "Transparent", [](const B& o) { return o.mTransparent; }, [](B& o, bool on) { o.mTransparent = on; }),
        // Judged in the render tool against the X-dimension and resolution.
        {QStringLiteral("Width Adjustment"), [](const B& o) { return QString::number(o.mWidthAdjustment); },
         [](const B& o) { return o.mWidthAdjustment != 0; },
         [](B& o, const QString& v) { o.mWidthAdjustment = LeadingInteger(v); }, whole, wholeText},
    };
    return keys;
}

// The pointer stays valid after the call because the table is static and constant. Null means that
// the key is not a common one, and callers must test for it.
const BarcodeBase::CommonKey* BarcodeBase::CommonKeyOf(const QString& key)
{
    for (const CommonKey& row : CommonKeys()) {
        if (SameKey(key, row.key)) return &row;
    }
    return nullptr;
}

std::shared_ptr<BarcodeSettings> BarcodeBase::BaseSettings()
{
    // The Background and Foreground writers use their colours without a test, so both are checked
    // before any row runs.
    if (!mColorBack || !mColorFront) {
        throw Platform::NilObjectException(QStringLiteral("The barcode colours are not set."));
    }
    auto settings = std::make_shared<BarcodeSettings>();
    for (const CommonKey& row : CommonKeys()) {
        // A condition can leave a key out: a Width Adjustment of 0 is not written.
        if (!row.when || row.when(*this)) settings->Add(row.key, row.write(*this));
    }
    return settings;
}

void BarcodeBase::SetBaseSettings(const std::shared_ptr<BarcodeSettings>& settings)
{
    if (!settings) return;
    // Settings that lack the kerning key must leave kerning off, so it is cleared before the
    // entries are read. The other fields keep their present values when their key is missing. A
    // null settings pointer changes nothing, kerning included.
    mTextMetricKerning = false;
    for (std::int64_t i = 0; i < settings->Count(); ++i) {
        // Entries are applied in the order they are held, so the last of two with the same key is
        // read last. Keys that are not in the table are passed over.
        if (const CommonKey* row = CommonKeyOf(settings->Key(i))) row->read(*this, settings->Value(i));
    }
}

QString BarcodeBase::LettersAndDigits(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        // Tests single UTF-16 units, so letters of any script in the basic plane are kept, while a
        // character stored as two surrogates is dropped.
        if (c.isLetterOrNumber()) kept += c;
    }
    return kept;
}

// Compares letters and digits alone, so "12-34 5" shows "12345"; case still counts.
bool BarcodeBase::FieldShows(const QString& text, const QString& written) const
{
    const QString wanted = LettersAndDigits(written);
    // Without this, "--" would reduce to nothing and match any text that has no letters or digits,
    // so such a value is compared exactly.
    if (wanted.isEmpty()) return text == written;
    return LettersAndDigits(text) == wanted;
}

std::optional<QString> BarcodeBase::EntryNotHeld(const QString& key, const QString& value) const
{
    auto fault = HeldEntryFault(key, value);
    if (!fault) return std::nullopt;
    return std::move(fault->reason);
}

// nullopt means either that the entry is held or that nothing here judges it: an unknown key, or a
// row without a rule, such as Background or Width Adjustment.
std::optional<SettingsText::EntryFault> BarcodeBase::HeldEntryFault(const QString& key, const QString& value) const
{
    const CommonKey* row = CommonKeyOf(key);
    if (!row || !row->rule) return std::nullopt;
    return row->rule(*this, value);
}

QStringList BarcodeBase::ReadKeys() const
{
    QStringList keys;
    for (const CommonKey& row : CommonKeys()) {
        if (row.read) keys << row.key;
    }
    return keys;
}

void BarcodeBase::ReadTextFont(const QString& value)
{
    try {
        // pTextFont is assigned only after the lookup returns, so a lookup that throws leaves it
        // as it was.
        pTextFont = ZephralFont::FromSettingsName(value);
    } catch (const Platform::InvalidArgumentException&) {
        // No such font here: keep the previous one.
    }
}
