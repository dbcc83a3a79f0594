/*
 * Turns EAN/UPC digits into bars and text on a RenderSurface. DrawEAN13Run and DrawAddOn look up
 * the number sets first, then walk a running position p in millimetres from character to character
 * through DrawCharacter. Bars go through BarPen, which applies the output's width adjustment, and
 * text goes through TextPen, which stays silent until SetFont has accepted a font. Callers
 * therefore measure a DigitLine and set the same font on the TextPen before drawing, or the
 * centring would not match the text. The vertical axis grows upward, so text baselines are found
 * by subtracting the ascent from a top edge.
 */
#include "symbologies/eanupc/EANUPCDrawing.h"

#include "engine/RenderSurface.h"
#include "engine/StringParsing.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "symbologies/common/DigitValues.h"
#include "symbologies/eanupc/EANUPCMeasures.h"
#include "symbologies/eanupc/EANUPCTables.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <cmath>

using PictureFunctions::PaddingSides;

namespace EANUPC {

namespace {

// Digit lines and the widths used to centre them share this resolution, so both round alike;
// MeasureInk works at 1200 instead.
constexpr std::int64_t MeasuringDPI = 600;

double TextWidth(const DigitLine& line, const QString& text)
{
    return PictureFunctions::StringWidthAsMeasurement(text, line.font, line.size, MeasuringDPI);
}

} // namespace

DigitLine MeasureDigitLine(const QString& probe, const ZephralFont::Ptr& font, double size)
{
    DigitLine line{font, size, 0, 0};
    line.ascent = PictureFunctions::TextAscentMeasurement(probe, font, size, MeasuringDPI);
    line.height = PictureFunctions::TextHeightMeasurement(probe, font, size, MeasuringDPI);
    return line;
}

// The measured string width includes the paddings on both sides, so they are subtracted to leave
// the ink alone.
Ink MeasureInk(const QString& text, const ZephralFont::Ptr& font, double size)
{
    const double width = PictureFunctions::StringWidthAsMeasurement(text, font, size, 1200);
    Ink ink;
    ink.left = PictureFunctions::TextPaddingMeasurement(text, font, size, PaddingSides::Left, 1200);
    const double right = PictureFunctions::TextPaddingMeasurement(text, font, size, PaddingSides::Right, 1200);
    ink.width = width - ink.left - right;
    ink.height = PictureFunctions::TextHeightMeasurement(text, font, size, 1200);
    ink.ascent = PictureFunctions::TextAscentMeasurement(text, font, size, 1200);
    return ink;
}

// The shift is half the adjustment by integer division, so an odd dot falls on the right edge.
// With 600 DPI and an adjustment of 3, a dot is 0.0423 mm: the gain is 0.127 mm, the left edge
// moves one dot left and the right edge two dots right. A DPI below 1 leaves both at zero.
BarPen::BarPen(RenderSurface& surface, std::int64_t dpi, std::int64_t widthAdjustment) : mSurface(surface)
{
    if (dpi >= 1) {
        const double dot = 25.4 / static_cast<double>(dpi);
        mGain = static_cast<double>(widthAdjustment) * dot;
        mShift = static_cast<double>(-(widthAdjustment / 2)) * dot;
    }
    // The scale stays 0 for other surfaces, and Bar uses that as its test for pixel placement.
    if (surface.GetType() == RenderSurface::Raster && surface.Pict()) {
        mPixelsPerMillimeter = surface.PictPixelsPerMillimeter();
    }
}

void BarPen::Bar(double x, double y, double w, double h, double correctLeft, double correctRight)
{
    // The right edge is built from the already shifted left edge, so it moves by shift plus gain.
    double left = x + mShift;
    double right = left + w + mGain;
    if (mPixelsPerMillimeter > 0) {
        // The symbol's modules start at its first bar. Nominal edges and their
        // corrections each to whole pixels: a correction below half a pixel
        // cannot move an edge off the module grid.
        mSurface.SetModuleOrigin(x);
        const double p = mPixelsPerMillimeter;
        // At X = 0.33 mm a correction of X/13 is 0.025 mm: 0.3 pixel at 11.8 pixels per mm, which
        // rounds away, but 1.2 pixels at 47.2, which moves the edge by one.
        mSurface.FillBarColumns(mSurface.EdgeColumn(left) + RenderSurface::PixelEdge(correctLeft * p),
                                mSurface.EdgeColumn(right) + RenderSurface::PixelEdge(correctRight * p), y, h);
        return;
    } else if (mSurface.GetType() == RenderSurface::PostScriptText && (correctLeft != 0 || correctRight != 0)) {
        // A raster processor that darkens every pixel a fill touches misreads
        // corrections below a pixel: the device rounds them as a picture does.
        mSurface.FillRectangleWithDeviceCorrections(left, y, right - left, h, correctLeft, correctRight);
        return;
    }
    mSurface.FillRectangle(left, y, right - left, h, false);
}

// Without four pattern letters and four widths, as for a digit of -1, nothing is drawn but the
// position still advances 7 modules, so later characters keep their places.
double DrawCharacter(BarPen& pen, const QString& pattern, const QString& set, std::int64_t digit, double p, double x,
                     double y, double h)
{
    const QString widths = ZephralEAN13::ElementWidths(set, digit);
    if (pattern.size() != 4 || widths.size() != 4) return p + 7 * x;
    // Nominal edges from the module counts, and the width corrections summed
    // along the character, which come back to zero at its end.
    double correction = 0;
    for (qsizetype j = 0; j < 4; ++j) {
        const bool bar = pattern.at(j) == QLatin1Char('B');
        const double w = (widths.at(j).unicode() - u'0') * x;
        // For digit 1 in set A the corrections run +1/13, -1/13, +1/13, -1/13 of a module, so each
        // bar has its left edge moved right by 1/13 and its right edge left in place.
        const double k = ZephralEAN13::ToleranceAdjustment(set, digit, bar) * x;
        if (bar) pen.Bar(p, y, w, h, correction, correction + k);
        correction += k;
        p += w;
    }
    return p + correction;
}

void TextPen::SetFont(const ZephralFont::Ptr& font, double size, bool kerning)
{
    // Without a face the text still reaches the surface, which does not leave it out unsaid.
    mReady = !font || size > 0;
    if (mReady) mSurface.SetFont(font, size, kerning);
}

// Before SetFont, or after it refused a size, the call does nothing and reports nothing.
void TextPen::Draw(double x, double y, const QString& text, double angle)
{
    if (mReady) mSurface.DrawText(x, y, text, angle);
}

// Widths add up to 4 modules for the start pattern, 7 per character and 2 per separator: 20
// modules for two digits (4 + 14 + 2) and 47 for five (4 + 35 + 8). Callers that reserve room for
// the add-on rely on these sums.
std::optional<double> DrawAddOn(BarPen& pen, TextPen& text, const DigitLine& line, const AddOnPlace& place, bool human)
{
    const qsizetype n = place.digits.size();
    QString sets;
    if (n == 2) sets = NumberSetsAddOn2(place.digits);
    if (n == 5) sets = NumberSetsAddOn5(place.digits);
    if ((n != 2 && n != 5) || sets.size() != n) return std::nullopt;

    const double X = place.x;
    const double left = place.left;
    const double y = place.bottom;
    // The bars stop one module below the digit line, so a taller font shortens them rather than
    // raising the top.
    const double h = place.top - line.height - X - y;
    const double offset = place.cellOffset * X;
    const double baseline = place.top - line.ascent;
    pen.Bar(left, y, X, h);
    pen.Bar(left + 2 * X, y, 2 * X, h);
    double p = left + 4 * X;
    for (qsizetype m = 0; m < n; ++m) {
        const QString set = sets.mid(m, 1);
        if (human) {
            const QString d = place.digits.mid(m, 1);
            // Digit cells are 8 modules wide while characters repeat every 9, so the text position
            // comes from the cell index and not from p.
            text.Draw(left + offset + 8 * X * static_cast<double>(m) + (8 * X - TextWidth(line, d)) * 0.5, baseline, d);
        }
        p = DrawCharacter(pen, SetPattern(set), set, DigitAt(place.digits, m), p, X, y, h);
        // The separator is a space and a bar of one module each, placed between characters and
        // left out after the last.
        if (m < n - 1) {
            pen.Bar(p + X, y, X, h);
            p += 2 * X;
        }
    }
    return p;
}

// The symbol spans 95 modules: 3 for the left guard, 42 for six characters, 5 for the centre
// guard, 42 for six more and 3 for the right guard. The first digit has no bars of its own; it
// selects the number sets of the other twelve.
std::optional<double> DrawEAN13Run(BarPen& pen, TextPen& text, const DigitLine& line, const EAN13Run& run, bool human)
{
    const QString sets = NumberSets(DigitAt(run.code, 0));
    if (sets.size() != 12) return std::nullopt;
    const double X = run.x;
    // Modules count from the left guard, so negative values reach into the light margin: with a
    // margin of 11, at(-9) lies 2 modules right of origin.
    const auto at = [&](double modules) { return run.origin + (run.margin + modules) * X; };

    const double baseline = run.band - X - line.ascent;
    if (human) {
        const QString first = run.code.left(1);
        // Taking off the left padding puts the ink of the first digit, not its text box, at that
        // position.
        text.Draw(at(-9) - PictureFunctions::TextPaddingMeasurement(first, line.font, line.size, PaddingSides::Left,
                                                                    MeasuringDPI),
                  baseline, first);
    }
    const double guardY = run.band - 5 * X;
    pen.Bar(at(0), guardY, X, run.guardHeight);
    pen.Bar(at(2), guardY, X, run.guardHeight);
    double p = at(3);
    for (qsizetype i = 1; i <= 12; ++i) {
        const QString set = sets.mid(i - 1, 1);
        if (human) {
            const QString d = run.code.mid(i, 1);
            text.Draw(p + (7 * X - TextWidth(line, d)) * 0.5, baseline, d);
        }
        p = DrawCharacter(pen, SetPattern(set), set, DigitAt(run.code, i), p, X, run.band, run.top - run.band);
        // The centre guard is space, bar, space, bar, space, one module each, hence bars at 1 and
        // 3 and an advance of 5.
        if (i == 6) {
            pen.Bar(p + X, guardY, X, run.guardHeight);
            pen.Bar(p + 3 * X, guardY, X, run.guardHeight);
            p += 5 * X;
        }
    }
    pen.Bar(p, guardY, X, run.guardHeight);
    pen.Bar(p + 2 * X, guardY, X, run.guardHeight);
    return p + 3 * X;
}

void DrawLightMarginIndicator(TextPen& text, const DigitLine& line, double right, double baseline)
{
    const QString indicator = QStringLiteral(">");
    const double padding =
        PictureFunctions::TextPaddingMeasurement(indicator, line.font, line.size, PaddingSides::Right, MeasuringDPI);
    // Adding the right padding pushes the empty part of the text box past right, so the ink itself
    // ends there.
    text.Draw(right - TextWidth(line, indicator) + padding, baseline, indicator);
}

// The -1 is passed on deliberately by the callers here: NumberSets and ElementWidths both answer
// it with an empty string.
std::int64_t DigitAt(const QString& text, qsizetype index)
{
    if (index < 0 || index >= text.size()) return -1;
    const QChar c = text.at(index);
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : -1;
}

QString AddOnOrEmpty(const QString& value)
{
    return DigitValues::AddOnFault(value) ? QString() : value;
}

// For length 13, "123456789012" gives 26 + 3 * 22 = 92 and so check digit 8. "1234567890120" gives
// the same result, because its last character is dropped before the digit test and is not
// compared. Another length or a non-digit among the rest gives an empty string.
QString WithCheckDigit(const QString& value, qsizetype length)
{
    QString v = value;
    if (v.size() == length) v.truncate(length - 1);
    if (v.size() != length - 1 || !StringParsing::IsDigits(v)) return {};
    const std::int64_t check = ValueCalculations::GS1CheckDigit(v);
    return check >= 0 ? v + QString::number(check) : QString();
}

} // namespace EANUPC
