#pragma once
// The engine's colour: held at once as 8-bit RGB, CMYK fractions and an 8-bit
// grey level, with an 8-bit opacity and a model saying which form is primary.
// Writing any component recomputes the other forms. Colours are shared by
// reference (std::shared_ptr); a holder that must not see changes keeps a Clone.

#include "platform/ColorValue.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class ZephralColor {
public:
    enum class ColorModels : std::int64_t { RGB = 0, CMYK = 1, Grayscale = 2 };

    // Opaque black in every form, in the given model.
    explicit ZephralColor(ColorModels model);

    std::shared_ptr<ZephralColor> Clone() const;

    // The channels set one after the other, in the model named.
    static std::shared_ptr<ZephralColor> FromRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    static std::shared_ptr<ZephralColor> FromCMYK(double cyan, double magenta, double yellow, double black);

    static std::shared_ptr<ZephralColor> BlackColor();
    static std::shared_ptr<ZephralColor> WhiteColor();
    static std::shared_ptr<ZephralColor> RedColor();
    static std::shared_ptr<ZephralColor> GreenColor();
    static std::shared_ptr<ZephralColor> BlueColor();
    static std::shared_ptr<ZephralColor> CyanColor();
    static std::shared_ptr<ZephralColor> MagentaColor();
    static std::shared_ptr<ZephralColor> YellowColor();

    std::uint8_t Red() const { return mRed; }
    std::uint8_t Green() const { return mGreen; }
    std::uint8_t Blue() const { return mBlue; }
    void SetRed(std::uint8_t value);
    void SetGreen(std::uint8_t value);
    void SetBlue(std::uint8_t value);

    // Fractions 0 to 1; writers clamp (NaN counts as 0).
    double Cyan() const { return mCyan; }
    double Magenta() const { return mMagenta; }
    double Yellow() const { return mYellow; }
    double Black() const { return mBlack; }
    void SetCyan(double value);
    void SetMagenta(double value);
    void SetYellow(double value);
    void SetBlack(double value);

    std::uint8_t Brightness() const { return mBrightness; }
    void SetBrightness(std::uint8_t value);

    // Opacity: 255 opaque, 0 fully clear. Written without recomputation.
    std::uint8_t Alpha() const { return mAlpha; }
    void SetAlpha(std::uint8_t value) { mAlpha = value; }

    // Written without recomputation or any change of component.
    ColorModels ColorModel() const { return mColorModel; }
    void SetColorModel(ColorModels model) { mColorModel = model; }

    Platform::ColorValue ColorValue() const;
    void SetColorValue(Platform::ColorValue value);

    // One-line text form stored in barcode settings:
    //   RGB        "#RRGGBB", or "#RRGGBBAA" when not opaque
    //   CMYK       "c m y k", or "c m y k a" when not opaque (3 decimals, no
    //              0 before the point: ".000 .500 .000 1.000"; both forms are read)
    //   Grayscale  "GG", or "GG AA" when not opaque
    // Reading a text of another shape (3 or 6+ fields, or empty) keeps the
    // components. A malformed hex field raises Platform::InvalidArgumentException
    // and leaves the colour untouched.
    QString Settings() const;
    void SetSettings(const QString& text);
    // A CMYK component or opacity of a settings text as written: a decimal
    // number with a full stop (no thousands separator); nullopt for any other
    // text, which SetSettings reads as 0.
    static std::optional<double> SettingsFraction(const QString& text);

    bool IsClear() const { return mAlpha == 0; }
    bool IsWhite() const { return mRed == 255 && mGreen == 255 && mBlue == 255; }
    bool IsOpaqueWhite() const { return IsWhite() && mAlpha == 255; }

    // Orders colours by red, green, blue and opacity; 1 against no colour.
    std::int64_t Operator_Compare(const std::shared_ptr<const ZephralColor>& other) const;
    std::int64_t Operator_Compare(const ZephralColor& other) const;
    friend bool operator==(const ZephralColor& a, const ZephralColor& b) { return a.Operator_Compare(b) == 0; }

    // Relative luminance 0 to 1 (transparency ignored). The colour forms raise
    // Platform::NilObjectException for a missing colour.
    static double Luminance(Platform::ColorValue value);
    static double Luminance(const std::shared_ptr<const ZephralColor>& color);
    // Contrast ratio 1 to 21.
    static double Contrast(Platform::ColorValue first, Platform::ColorValue second);
    static double Contrast(const std::shared_ptr<const ZephralColor>& first,
                           const std::shared_ptr<const ZephralColor>& second);

    // sRGB (D65) on a 0 to 1 scale, white Y = 1; CIE L*a*b*. XYZToRGB does not
    // clamp: colours outside the gamut give channels below 0 or above 255.
    static void RGBToXYZ(std::int64_t red, std::int64_t green, std::int64_t blue, double& x, double& y, double& z);
    static void XYZToLab(double x, double y, double z, double& l, double& a, double& b);
    static void LabToXYZ(double l, double a, double b, double& x, double& y, double& z);
    static void XYZToRGB(double x, double y, double z, std::int64_t& red, std::int64_t& green, std::int64_t& blue);
    static void RGBToLab(std::int64_t red, std::int64_t green, std::int64_t blue, double& l, double& a, double& b);
    static void LabToRGB(double l, double a, double b, std::int64_t& red, std::int64_t& green, std::int64_t& blue);

private:
    void Update(ColorModels model);
    void UpdateFromRGB();
    void UpdateFromCMYK();
    void UpdateFromGrayscale();
    // K and C, M, Y of the present RGB bytes.
    void DeriveCMYKFromRGB();

    std::uint8_t mAlpha = 255;
    double mBlack = 1;
    std::uint8_t mBlue = 0;
    std::uint8_t mBrightness = 0;
    ColorModels mColorModel;
    double mCyan = 0;
    std::uint8_t mGreen = 0;
    double mMagenta = 0;
    std::uint8_t mRed = 0;
    double mYellow = 0;
};
