#pragma once
// Drawing pieces shared by the EAN/UPC encoders: bars with the output's width
// adjustment, symbol characters walked element by element, text that is
// drawn only in a font that was actually chosen on the surface, and the one
// drawing of the 2- and 5-digit add-on and of the ">" indicator.

#include "engine/Limits.h"
#include "engine/ZephralFont.h"

#include <QString>
#include <cstdint>
#include <optional>

class RenderSurface;

namespace EANUPC {

class BarPen {
public:
    // With a DPI of 1 or more every bar gains widthAdjustment dots and moves
    // left by half of them (truncated toward zero); spaces keep their places.
    BarPen(RenderSurface& surface, std::int64_t dpi, std::int64_t widthAdjustment);

    // The bar whose nominal left edge is x and width w, from y up, h high,
    // its edges moved by the width corrections (mm) of its character. On a
    // raster surface both vertical edges land on the pixel grid as the
    // surface places them, from the first bar the pen draws as the symbol's
    // module origin, so bars and spaces keep their ratio at any resolution; in
    // PostScript the device rounds the corrections to its own pixels.
    void Bar(double x, double y, double w, double h, double correctLeft = 0, double correctRight = 0);

    // Bar width gain and shift in mm.
    double Gain() const { return mGain; }
    double Shift() const { return mShift; }

private:
    RenderSurface& mSurface;
    double mGain = 0;
    double mShift = 0;
    double mPixelsPerMillimeter = 0; // raster only
};

// The four elements of a digit in a number set, in the element order of the
// pattern ("SBSB" or "BSBS"), starting at p (mm) with modules x wide, bars from
// y up, h high; returns the position after the character (7 modules on).
double DrawCharacter(BarPen& pen, const QString& pattern, const QString& set, std::int64_t digit, double p, double x,
                     double y, double h);

class TextPen {
public:
    explicit TextPen(RenderSurface& surface) : mSurface(surface) {}

    // Chooses the font; with a size of 0 or less no text is drawn until a
    // usable font is chosen again. No font is passed on to the surface, whose
    // DrawText then draws in the default face or fails.
    void SetFont(const ZephralFont::Ptr& font, double size, bool kerning);
    bool Ready() const { return mReady; }
    // Left end of the baseline at (x, y), turned by angle degrees.
    void Draw(double x, double y, const QString& text, double angle = 0);

private:
    RenderSurface& mSurface;
    bool mReady = false;
};

// The font of a line of digits and the ink measures of its probe text at
// 600 DPI.
struct DigitLine {
    ZephralFont::Ptr font;
    double size = 0;   // points
    double ascent = 0; // mm
    double height = 0; // mm
};

// Where an add-on goes, in mm: its left edge, the foot of its bars and the
// top of the symbol, with its digits set under that top.
struct AddOnPlace {
    QString digits; // 2 or 5 digits
    double x = 0;   // module width
    double left = 0;
    double bottom = 0;
    double top = 0;
    double cellOffset = 2; // first digit cell after the left edge, modules
};

// Draws the add-on: the start pattern, the characters and their separators
// up to a module below the digit line, and with human its digits centred in
// cells of 8 modules, the baseline the line's ascent below the top, in the
// font already chosen on text. Gives the position after the last character;
// none, with nothing drawn, when the digits' number sets cannot be formed.
std::optional<double> DrawAddOn(BarPen& pen, TextPen& text, const DigitLine& line, const AddOnPlace& place, bool human);

// Where the 13 characters of an EAN-13 symbol go, in mm: the left guard bar
// margin modules right of origin (every edge is origin + modules * x), the
// data bars from band up to top, the digits' baseline a module and the
// line's ascent below band, and the guard bars from 5 modules below band,
// guardHeight high (the caller's sum: EAN-13 and the book symbols round it
// each their own way).
struct EAN13Run {
    QString code; // the 13 digits
    double x = 0; // module width
    double origin = 0;
    double margin = 0;
    double band = 0;
    double top = 0;
    double guardHeight = 0;
};

// Draws the first digit in the left light margin, the guard bars and the 12
// characters, with human their digits centred under them, in the font
// already chosen on text. Gives the position after the right guard bar;
// none, with nothing drawn, when the first digit gives no number sets.
std::optional<double> DrawEAN13Run(BarPen& pen, TextPen& text, const DigitLine& line, const EAN13Run& run, bool human);

// The ">" light-margin indicator with its ink ending at right, in the font
// already chosen on text.
void DrawLightMarginIndicator(TextPen& text, const DigitLine& line, double right, double baseline);

// The digit character at a position read as a number; -1 when it is none.
std::int64_t DigitAt(const QString& text, qsizetype index);

// Whether a number lies in the X-dimension range of the family, 0.264..0.66 mm.
inline bool XInRange(double x)
{
    return x >= 0.264 && x <= 0.66;
}
// That range in words.
inline QString XDimensionTakes()
{
    return QStringLiteral("0.264 to 0.66 mm");
}
// x when in range, else 0.33 (not-a-number included).
inline double XDimensionOrDefault(double x)
{
    return XInRange(x) ? x : 0.33;
}
// 0, or a height of at least 19.999999 modules of x; anything else is 0.
inline double BarHeightOrAutomatic(double height, double x)
{
    height = Limits::Length(height);
    return (height == 0 || height >= 19.999999 * x) ? height : 0;
}
// The value when DigitValues::AddOnFault takes it (2 or 5 digits), else empty.
QString AddOnOrEmpty(const QString& value);
// Empty, or the first length - 1 digits of a value of length - 1 or length
// digits followed by their GS1 check digit (a given one is replaced).
QString WithCheckDigit(const QString& value, qsizetype length);
// The gap before an add-on in modules: minimum to 12, else minimum.
inline double AddOnSpacingOrMinimum(double modules, double minimum)
{
    return (modules >= minimum && modules <= 12) ? modules : minimum;
}

} // namespace EANUPC
