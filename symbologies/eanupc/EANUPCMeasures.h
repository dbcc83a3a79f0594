#pragma once
// The measures of the line of digits under EAN/UPC bars.

#include "engine/ZephralFont.h"
#include "symbologies/eanupc/EANUPCDrawing.h"

#include <QString>

namespace EANUPC {

// The line set in font at size points, with the ascent and height of probe's
// ink at 600 DPI.
DigitLine MeasureDigitLine(const QString& probe, const ZephralFont::Ptr& font, double size);

} // namespace EANUPC
