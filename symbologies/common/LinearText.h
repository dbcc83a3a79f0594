#pragma once
// The human-readable line and the light margin indicators "<" and ">" that the linear
// encoders (Code 128 family, Code 93, two-width) draw under their bars. Every length is
// measured at 600 or 4800 DPI whatever the output resolution, so raster and PostScript
// output share one geometry.

#include "engine/ZephralFont.h"

#include <QString>

class RenderSurface;

namespace LinearText {

// The strip under the bars that holds the text and the indicators.
struct Band {
    bool present = false;
    double size = 0;   // text size in points
    double ascent = 0; // font ascent
    double height = 0; // line height less the blank rows under the ink of the measured text
};

// While one lives on its thread, a band is as tall as its text's line, the
// most the text's ink leaves it, and the ink is not measured: a picture's
// size within a limit with it is within the limit with the text measured.
class InkBound {
public:
    InkBound();
    ~InkBound();
    InkBound(const InkBound&) = delete;
    InkBound& operator=(const InkBound&) = delete;
    // Whether a band of a text has been bounded on this thread since it was made.
    bool Taken() const;

private:
    InkBound* mOuter;
    bool mTaken = false;
    friend double RowHeight(const QString&, const ZephralFont::Ptr&, double);
};

// While one lives on its thread, a band is as short as any text's can be:
// that of a text without ink, or of the indicators alone where they are
// drawn. A picture past a limit with it is past it whatever the text.
class LeastBand {
public:
    LeastBand();
    ~LeastBand();
    LeastBand(const LeastBand&) = delete;
    LeastBand& operator=(const LeastBand&) = delete;

private:
    LeastBand* mOuter;
};

// Measures the band for the text (and "<>" when the indicators are drawn). Absent when
// neither the text nor the indicators are shown.
Band Measure(bool humanReadable, bool indicators, const ZephralFont::Ptr& font, double size, const QString& text);

// Line height less the blank rows under the ink of the text.
double Height(const QString& text, const ZephralFont::Ptr& font, double size);

// The height of a band of the text: Height's, or the line's while an
// InkBound lives on this thread.
double RowHeight(const QString& text, const ZephralFont::Ptr& font, double size);

// Advance width of the text at 600 DPI.
double Width(const QString& text, const ZephralFont::Ptr& font, double size);

// "<" with its ink starting at x = 0 on the baseline.
void DrawLeftIndicator(RenderSurface& surface, const ZephralFont::Ptr& font, double size, double baseline);

// ">" with its ink ending at x = right on the baseline.
void DrawRightIndicator(RenderSurface& surface, const ZephralFont::Ptr& font, double size, double baseline,
                        double right);

// The text centred between left and left + width on the baseline.
void DrawCentred(RenderSurface& surface, const QString& text, const ZephralFont::Ptr& font, double size, double left,
                 double width, double baseline);

} // namespace LinearText
