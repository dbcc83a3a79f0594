#pragma once
// Text measures of the EAN/UPC drawings: the line of digits under the bars
// and the ink of the letter in the strippable indicator.

#include "engine/ZephralFont.h"
#include "symbologies/eanupc/EANUPCDrawing.h"

#include <QString>

namespace EANUPC {

// The line set in font at size points, with the ascent and height of probe's
// ink at 600 DPI.
DigitLine MeasureDigitLine(const QString& probe, const ZephralFont::Ptr& font, double size);

// The ink of text set in font at size points, measured at 1200 DPI, in mm.
struct Ink {
    double left = 0;  // the padding before the ink
    double width = 0; // the ink's own width, without the paddings
    double height = 0;
    double ascent = 0;
};
Ink MeasureInk(const QString& text, const ZephralFont::Ptr& font, double size);

} // namespace EANUPC
