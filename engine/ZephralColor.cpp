/*
 * Converts a colour between its RGB, CMYK and grey forms, reads and writes its settings text, and
 * does luminance, contrast and Lab arithmetic. A component setter stores its value and derives the
 * other forms from its own family, whatever the model says; the model decides which form Settings
 * writes and which one Clone recomputes from. Comparison, luminance and contrast go through the
 * packed ColorValue, built from the RGB bytes and opacity, so CMYK differences that round to the
 * same bytes do not count there. The Lab functions are static and touch no colour object.
 */
#include "engine/ZephralColor.h"

#include "engine/PostScriptNumbers.h"
#include "engine/SettingsText.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

double ClampFraction(double value)
{
    // NaN compares false with everything, so without this test the result would hang on the
    // argument order of min and max.
    if (std::isnan(value)) {
        return 0;
    }
    return std::min(1.0, std::max(0.0, value));
}

std::uint8_t RoundToByte(double value)
{
    // Halves round away from zero, so 127.5 gives 128. The clamp comes before the narrowing, which
    // would otherwise turn 256 into 0.
    return std::uint8_t(std::clamp<long long>(std::llround(value), 0, 255));
}

// A byte written as one or two hex digits, either case.
std::optional<std::uint8_t> ParseHexByte(QStringView text)
{
    if (text.isEmpty() || text.size() > 2) {
        return std::nullopt;
    }
    int value = 0;
    for (QChar c : text) {
        const int digit = (c >= u'0' && c <= u'9')   ? c.unicode() - u'0'
                          : (c >= u'a' && c <= u'f') ? c.unicode() - u'a' + 10
                          : (c >= u'A' && c <= u'F') ? c.unicode() - u'A' + 10
                                                     : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        // With two digits at most the value cannot pass 255: "1F" gives 1 * 16 + 15 = 31.
        value = value * 16 + digit;
    }
    return std::uint8_t(value);
}

std::uint8_t RequireHexByte(QStringView text)
{
    const auto byte = ParseHexByte(text);
    if (!byte) {
        throw Platform::InvalidArgumentException(
            QStringLiteral("%1 is not a hexadecimal byte.").arg(Platform::QuotedInMessage(text)));
    }
    return *byte;
}

QString HexByte(std::uint8_t value)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    const char16_t text[2] = {kDigits[value >> 4], kDigits[value & 15]};
    return QString(reinterpret_cast<const QChar*>(text), 2);
}

// A decimal number with a full stop; anything else reads as 0.
double ParseFraction(const QString& text)
{
    // The clamp also covers numbers that parse but lie outside the range: "1.5" reads as 1.
    return ClampFraction(ZephralColor::SettingsFraction(text).value_or(0));
}

// Undoes the sRGB transfer curve for a channel of 0 to 255: a straight line near black, a power
// curve above the threshold. With 0.04045, channel 10 (0.0392) is on the line and channel 11
// (0.0431) on the curve.
double LinearChannel(std::int64_t channel, double threshold)
{
    const double v = double(channel) / 255;
    return v <= threshold ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

} // namespace

ZephralColor::ZephralColor(ColorModels model) : mColorModel(model) {}

std::optional<double> ZephralColor::SettingsFraction(const QString& text)
{
    if (const std::optional<double> plain = SettingsText::PlainDecimal(text)) return plain;
    // The C locale's reading without its thousands separator: "0,001" is no
    // number, where QLocale::c() would read it as 1.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text, &ok);
    if (!ok) return std::nullopt;
    return value;
}

std::shared_ptr<ZephralColor> ZephralColor::Clone() const
{
    auto copy = std::make_shared<ZephralColor>(*this);
    // Recomputes the copy from the form its model names, so a clone can differ from its source
    // after SetColorModel. Red switched to Grayscale has brightness 85 and clones to the grey 85,
    // 85, 85.
    copy->Update(copy->mColorModel);
    return copy;
}

std::shared_ptr<ZephralColor> ZephralColor::FromRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    auto c = std::make_shared<ZephralColor>(ColorModels::RGB);
    c->SetRed(red);
    c->SetGreen(green);
    c->SetBlue(blue);
    return c;
}

std::shared_ptr<ZephralColor> ZephralColor::FromCMYK(double cyan, double magenta, double yellow, double black)
{
    auto c = std::make_shared<ZephralColor>(ColorModels::CMYK);
    // The order of the four calls is free: recomputing from CMYK writes only the RGB bytes and the
    // brightness, so no fraction already set is lost. FromRGB relies on the same for its bytes.
    c->SetCyan(cyan);
    c->SetMagenta(magenta);
    c->SetYellow(yellow);
    c->SetBlack(black);
    return c;
}

std::shared_ptr<ZephralColor> ZephralColor::BlackColor()
{
    auto c = FromRGB(0, 0, 0);
    // K is already 1 here; writing it again recomputes the bytes from CMYK to the same 0, 0, 0,
    // and the model stays RGB.
    c->SetBlack(1);
    return c;
}

std::shared_ptr<ZephralColor> ZephralColor::WhiteColor()
{
    auto c = FromRGB(255, 255, 255);
    c->SetBlack(0);
    return c;
}

std::shared_ptr<ZephralColor> ZephralColor::RedColor()
{
    return FromRGB(255, 0, 0);
}

std::shared_ptr<ZephralColor> ZephralColor::GreenColor()
{
    return FromRGB(0, 255, 0);
}

std::shared_ptr<ZephralColor> ZephralColor::BlueColor()
{
    return FromRGB(0, 0, 255);
}

std::shared_ptr<ZephralColor> ZephralColor::CyanColor()
{
    // Made in the CMYK model, unlike red, green and blue, so Settings writes it as fractions. Its
    // bytes come to 0, 255, 255.
    return FromCMYK(1, 0, 0, 0);
}

std::shared_ptr<ZephralColor> ZephralColor::MagentaColor()
{
    return FromCMYK(0, 1, 0, 0);
}

std::shared_ptr<ZephralColor> ZephralColor::YellowColor()
{
    return FromCMYK(0, 0, 1, 0);
}

void ZephralColor::SetRed(std::uint8_t value)
{
    mRed = value;
    UpdateFromRGB();
}

void ZephralColor::SetGreen(std::uint8_t value)
{
    mGreen = value;
    UpdateFromRGB();
}

void ZephralColor::SetBlue(std::uint8_t value)
{
    mBlue = value;
    UpdateFromRGB();
}

void ZephralColor::SetCyan(double value)
{
    mCyan = ClampFraction(value);
    UpdateFromCMYK();
}

void ZephralColor::SetMagenta(double value)
{
    mMagenta = ClampFraction(value);
    UpdateFromCMYK();
}

void ZephralColor::SetYellow(double value)
{
    mYellow = ClampFraction(value);
    UpdateFromCMYK();
}

void ZephralColor::SetBlack(double value)
{
    mBlack = ClampFraction(value);
    UpdateFromCMYK();
}

// Turns the colour into a neutral grey: the three RGB bytes all take this value and any hue is
// lost.
void ZephralColor::SetBrightness(std::uint8_t value)
{
    mBrightness = value;
    UpdateFromGrayscale();
}

Platform::ColorValue ZephralColor::ColorValue() const
{
    // The packed value holds transparency, the reverse of mAlpha: opaque 255 is packed as 0.
    // SetColorValue reverses it with the same subtraction.
    return Platform::MakeColorValue(mRed, mGreen, mBlue, std::uint8_t(255 - mAlpha));
}

void ZephralColor::SetColorValue(Platform::ColorValue value)
{
    // The bytes are stored directly rather than through the setters, so the other forms are
    // derived once. The model is left as it is.
    mRed = Platform::ColorRed(value);
    mGreen = Platform::ColorGreen(value);
    mBlue = Platform::ColorBlue(value);
    mAlpha = std::uint8_t(255 - Platform::ColorTransparency(value));
    UpdateFromRGB();
}

QString ZephralColor::Settings() const
{
    switch (mColorModel) {
    case ColorModels::RGB: {
        QString text = QStringLiteral("#") + HexByte(mRed) + HexByte(mGreen) + HexByte(mBlue);
        if (mAlpha != 255) {
            text += HexByte(mAlpha);
        }
        return text;
    }
    case ColorModels::CMYK: {
        // Written in one buffer: the colours of every settings text pass here.
        const double channels[] = {mCyan, mMagenta, mYellow, mBlack, mAlpha / 255.0};
        const std::size_t count = mAlpha != 255 ? 5 : 4;
        // Room for five numbers of the greatest length, each with one character more for a
        // separating space.
        std::array<char, 5 * (PostScriptNumbers::MaxLength + 1)> text;
        char* at = text.data();
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) *at++ = ' ';
            // WriteFraction returns the position after what it wrote; the final length is taken
            // from that pointer, so no terminator is needed.
            at = SettingsText::WriteFraction(at, channels[i], 3);
        }
        return QString::fromLatin1(text.data(), at - text.data());
    }
    case ColorModels::Grayscale: {
        QString text = HexByte(mBrightness);
        if (mAlpha != 255) {
            text += u' ' + HexByte(mAlpha);
        }
        return text;
    }
    }
    return {};
}

// The shape of the text picks the model: a leading # means RGB, otherwise one or two fields mean
// grey and four or five mean CMYK.
void ZephralColor::SetSettings(const QString& text)
{
    // Everything is parsed first, so a bad field leaves the colour as it was.
    ZephralColor parsed = *this;
    if (text.startsWith(u'#')) {
        const QStringView view(text);
        parsed.mColorModel = ColorModels::RGB;
        // A slice past the end is empty and raises, so "#FFF" is refused: red takes "FF", green
        // "F", and blue nothing.
        parsed.mRed = RequireHexByte(view.mid(1, 2));
        parsed.mGreen = RequireHexByte(view.mid(3, 2));
        parsed.mBlue = RequireHexByte(view.mid(5, 2));
        // Opacity is read from nine characters on: "#FF0000" is opaque and "#FF000080" has opacity
        // 128.
        parsed.mAlpha = text.size() < 9 ? 255 : RequireHexByte(view.mid(7, 2));
    } else {
        // Splitting an empty text would give one empty field, which would be taken for a grey
        // level and raise. Doubled spaces also make empty fields, and these count towards the
        // shape.
        const QStringList fields = text.isEmpty() ? QStringList() : text.split(u' ');
        if (fields.size() == 1 || fields.size() == 2) {
            parsed.mColorModel = ColorModels::Grayscale;
            parsed.mBrightness = RequireHexByte(fields[0]);
            parsed.mAlpha = fields.size() == 2 ? RequireHexByte(fields[1]) : 255;
        } else if (fields.size() == 4 || fields.size() == 5) {
            parsed.mColorModel = ColorModels::CMYK;
            parsed.mCyan = ParseFraction(fields[0]);
            parsed.mMagenta = ParseFraction(fields[1]);
            parsed.mYellow = ParseFraction(fields[2]);
            parsed.mBlack = ParseFraction(fields[3]);
            parsed.mAlpha = fields.size() == 5 ? RoundToByte(ParseFraction(fields[4]) * 255) : 255;
        }
    }
    *this = parsed;
    // Derives the remaining forms from the one just read. A text of unknown shape arrives here
    // too, with the old model and components.
    Update(mColorModel);
}

std::int64_t ZephralColor::Operator_Compare(const std::shared_ptr<const ZephralColor>& other) const
{
    return other ? Operator_Compare(*other) : 1;
}

// Equality rests on this as well, so colours of different models are equal when their RGB bytes
// and opacity agree.
std::int64_t ZephralColor::Operator_Compare(const ZephralColor& other) const
{
    // Comparing the fixed-width hex texts of the colour values ignoring case
    // orders them as the numbers themselves.
    const Platform::ColorValue a = ColorValue();
    const Platform::ColorValue b = other.ColorValue();
    return a < b ? -1 : (a > b ? 1 : 0);
}

double ZephralColor::Luminance(Platform::ColorValue value)
{
    return Platform::RelativeLuminance(value);
}

double ZephralColor::Luminance(const std::shared_ptr<const ZephralColor>& color)
{
    if (!color) {
        // Raised before the dereference; Contrast does the same when either colour is missing.
        throw Platform::NilObjectException(QStringLiteral("No colour given."));
    }
    return Luminance(color->ColorValue());
}

double ZephralColor::Contrast(Platform::ColorValue first, Platform::ColorValue second)
{
    return Platform::ContrastRatio(first, second);
}

double ZephralColor::Contrast(const std::shared_ptr<const ZephralColor>& first,
                              const std::shared_ptr<const ZephralColor>& second)
{
    if (!first || !second) {
        throw Platform::NilObjectException(QStringLiteral("No colour given."));
    }
    return Contrast(first->ColorValue(), second->ColorValue());
}

void ZephralColor::RGBToXYZ(std::int64_t red, std::int64_t green, std::int64_t blue, double& x, double& y, double& z)
{
    constexpr double threshold = 0.04045;
    const double r = LinearChannel(red, threshold);
    const double g = LinearChannel(green, threshold);
    const double b = LinearChannel(blue, threshold);
    // The rows sum to 0.9505, 1.0000 and 1.0890, so white falls almost exactly on the white point
    // that XYZToLab divides by and gets a and b near 0.
    x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
}

void ZephralColor::XYZToLab(double x, double y, double z, double& l, double& a, double& b)
{
    // A cube root, replaced near zero by a straight line that meets it at 0.008856, where both
    // give about 0.2069. For y = 0 the line gives 16/116, which makes l exactly the black end, 0.
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    l = 116 * f(y) - 16;
    a = 500 * (f(x / 0.95047) - f(y));
    b = 200 * (f(y) - f(z / 1.08883));
}

void ZephralColor::LabToXYZ(double l, double a, double b, double& x, double& y, double& z)
{
    // Solves the equations of XYZToLab backwards; fy comes first because the other two are offsets
    // from it. For l = 100 it is 1.
    const double fy = (l + 16) / 116;
    const double fx = fy + a / 500;
    const double fz = fy - b / 200;
    const auto g = [](double t) {
        const double cube = t * t * t;
        // The threshold applies to the value before the cube root, so it is the cube that is
        // tested, not t.
        return cube > 0.008856 ? cube : (t - 16.0 / 116.0) / 7.787;
    };
    x = 0.95047 * g(fx);
    y = g(fy);
    z = 1.08883 * g(fz);
}

void ZephralColor::XYZToRGB(double x, double y, double z, std::int64_t& red, std::int64_t& green, std::int64_t& blue)
{
    const auto compand = [](double v) {
        // Negative input, which colours outside the gamut produce, takes the straight branch; pow
        // would give NaN for it.
        const double c = v > 0.0031308 ? 1.055 * std::pow(v, 1 / 2.4) - 0.055 : 12.92 * v;
        return std::int64_t(std::llround(c * 255));
    };
    red = compand(3.2406 * x - 1.5372 * y - 0.4986 * z);
    green = compand(-0.9689 * x + 1.8758 * y + 0.0415 * z);
    blue = compand(0.0557 * x - 0.2040 * y + 1.0570 * z);
}

void ZephralColor::RGBToLab(std::int64_t red, std::int64_t green, std::int64_t blue, double& l, double& a, double& b)
{
    double x = 0, y = 0, z = 0;
    RGBToXYZ(red, green, blue, x, y, z);
    XYZToLab(x, y, z, l, a, b);
}

// Goes through XYZ, as RGBToLab does in the other direction. A caller must limit the channels to 0
// to 255 before storing them as bytes.
void ZephralColor::LabToRGB(double l, double a, double b, std::int64_t& red, std::int64_t& green, std::int64_t& blue)
{
    double x = 0, y = 0, z = 0;
    LabToXYZ(l, a, b, x, y, z);
    XYZToRGB(x, y, z, red, green, blue);
}

void ZephralColor::Update(ColorModels model)
{
    switch (model) {
    case ColorModels::RGB: UpdateFromRGB(); break;
    case ColorModels::CMYK: UpdateFromCMYK(); break;
    case ColorModels::Grayscale: UpdateFromGrayscale(); break;
    }
}

void ZephralColor::UpdateFromCMYK()
{
    // Equals (1 - fraction) * (1 - K): cyan 0.5 with K 0.2 leaves 0.4, a red byte of 102.
    const auto channel = [this](double fraction) { return RoundToByte((1 - fraction * (1 - mBlack) - mBlack) * 255); };
    mRed = channel(mCyan);
    mGreen = channel(mMagenta);
    mBlue = channel(mYellow);
    // A plain average, not a luminance: pure red gives 85. The bytes are added as int, so the sum
    // does not wrap.
    mBrightness = RoundToByte((mRed + mGreen + mBlue) / 3.0);
}

void ZephralColor::UpdateFromRGB()
{
    // Black is set as K alone; the derivation below would give C, M and Y the value 1 as well.
    if (mRed == 0 && mGreen == 0 && mBlue == 0) {
        mCyan = mMagenta = mYellow = 0;
        mBlack = 1;
    } else {
        DeriveCMYKFromRGB();
    }
    mBrightness = RoundToByte((mRed + mGreen + mBlue) / 3.0);
}

void ZephralColor::UpdateFromGrayscale()
{
    mRed = mGreen = mBlue = mBrightness;
    DeriveCMYKFromRGB();
}

void ZephralColor::DeriveCMYKFromRGB()
{
    const double fc = 1 - mRed / 255.0;
    const double fm = 1 - mGreen / 255.0;
    const double fy = 1 - mBlue / 255.0;
    // K is the part common to all three complements, and C, M and Y are what remains, scaled by 1
    // - K. RGB 51, 102, 153 has complements 0.8, 0.6 and 0.4, hence K 0.4, C 0.667, M 0.333 and Y
    // 0.
    mBlack = std::min({fc, fm, fy});
    // With K at 1 the scaling would divide zero by zero.
    if (mBlack == 1) {
        mCyan = fc;
        mMagenta = fm;
        mYellow = fy;
    } else {
        mCyan = (fc - mBlack) / (1 - mBlack);
        mMagenta = (fm - mBlack) / (1 - mBlack);
        mYellow = (fy - mBlack) / (1 - mBlack);
    }
}
