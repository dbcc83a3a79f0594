#pragma once
// Pieces shared by the two-width encoders: element strings of "0" (narrow) and
// "1" (wide) elements beginning with a bar, the interleaved digit pairs of
// Interleaved 2 of 5, and the bar-width adjustment in output dots.

#include <QString>
#include <cstdint>

class RenderSurface;

namespace TwoWidth {

// Five elements of a digit, "0" to "9"; empty for anything else.
QString InterleavedDigitPattern(QChar digit);

// Start, the digits taken in pairs (first of each pair in the bars, second in
// the spaces), stop. An odd last digit is left out.
QString InterleavedElements(const QString& digits);

// Width of an element string in modules: R for each "1", 1 for each other.
double Modules(const QString& elements, double ratio);

// Fills the bars of the elements from x, height high on y0, each with the
// width adjustment of whole dots at the DPI; returns the x after the last
// element. On a picture narrow and wide elements are whole pixels in the
// ratio (see the definition).
double DrawBars(RenderSurface& surface, const QString& elements, double x, double y0, double height,
                double xDimension, double ratio, std::int64_t widthAdjustment, std::int64_t dpi);

} // namespace TwoWidth
