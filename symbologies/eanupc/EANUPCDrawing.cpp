#include "symbologies/eanupc/EANUPCDrawing.h"

#include "engine/RenderSurface.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <cmath>

namespace EANUPC {

BarPen::BarPen(RenderSurface& surface, std::int64_t dpi, std::int64_t widthAdjustment)
    : mSurface(surface)
{
    if (dpi >= 1) {
        const double dot = 25.4 / static_cast<double>(dpi);
        mGain = static_cast<double>(widthAdjustment) * dot;
        mShift = static_cast<double>(-(widthAdjustment / 2)) * dot;
    }
    if (surface.GetType() == RenderSurface::Raster && surface.Pict()) {
        mPixelsPerMillimeter = surface.PictPixelsPerMillimeter();
    }
}

void BarPen::Bar(double x, double y, double w, double h, double correctLeft, double correctRight)
{
    double left = x + mShift;
    double right = left + w + mGain;
    if (mPixelsPerMillimeter > 0) {
        // Nominal edges and their corrections each to whole pixels: a correction
        // below half a pixel cannot move an edge off the module grid.
        const double p = mPixelsPerMillimeter;
        left = (std::round(left * p) + std::round(correctLeft * p)) / p;
        right = (std::round(right * p) + std::round(correctRight * p)) / p;
    } else {
        left += correctLeft;
        right += correctRight;
    }
    mSurface.FillRectangle(left, y, right - left, h, false);
}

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
        const double k = ZephralEAN13::ToleranceAdjustment(set, digit, bar) * x;
        if (bar) pen.Bar(p, y, w, h, correction, correction + k);
        correction += k;
        p += w;
    }
    return p + correction;
}

void TextPen::SetFont(const ZephralFont::Ptr& font, double size, bool kerning)
{
    mReady = font && size > 0;
    if (mReady) mSurface.SetFont(font, size, kerning);
}

void TextPen::Draw(double x, double y, const QString& text, double angle)
{
    if (mReady) mSurface.DrawText(x, y, text, angle);
}

std::int64_t DigitAt(const QString& text, qsizetype index)
{
    if (index < 0 || index >= text.size()) return -1;
    const QChar c = text.at(index);
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : -1;
}

} // namespace EANUPC
