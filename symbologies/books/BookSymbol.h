#pragma once
// Pieces shared by the book, music and serial encoders: the EAN-13 bars with
// their digits, an add-on and the ">" indicator drawn from a given left edge
// under a title band, and the title font as a settings text.

#include "engine/ZephralFont.h"
#include "symbologies/eanupc/EANUPCDrawing.h"

#include <QString>
#include <cstdint>
#include <memory>

class BarcodeBase;
class RenderSurface;

namespace Books {

// Probe text of the digit line under the bars.
inline const QString DigitProbe = QStringLiteral("0123456789>");

// Metrics of the digit line, scaled with the X-dimension.
using Digits = EANUPC::DigitLine;
Digits MeasureDigits(const BarcodeBase& encoder, double x);

// Where and what the EAN-13 part is drawn.
struct Main {
    double x = 0;       // module width, mm
    double left = 0;    // left edge of the left guard bar
    double band = 0;    // c: band under the data bars, max(5X, digit height + X)
    double top = 0;     // top of every bar (the height less the title band)
    QString code;       // the 13 digits
    QString addOn;      // empty, or 2 or 5 digits
    double spacing = 7; // gap before the add-on, in modules
    // Offset of the first add-on digit cell from the add-on's left edge, in
    // modules, for the 5-digit add-on (the 2-digit add-on always uses 2).
    double fiveDigitCellOffset = 3.5;
    bool lightMarginIndicator = false;
};

// Whether the encoder draws on the type: raster at 1 DPI or more, or
// PostScript, with the X-dimension in range and a bar height not below 0.
bool CanDraw(const BarcodeBase& encoder, std::int64_t type);

// The band above the bars that the title lines take, with a gap of X under
// them; 0 without a line.
double TitleBand(int lines, const ZephralFont::Ptr& font, double size, double x);
// One title line centred over the 95 modules from left, its ascent under top.
void DrawTitle(RenderSurface& surface, const BarcodeBase& encoder, const ZephralFont::Ptr& font, double size,
               double left, double x, double top, const QString& line);

// Draws the first digit, the bars and digits of the 13 characters, the
// add-on and the light-margin indicator with the encoder's colours already
// set on the surface. False (the surface is to be dropped) when the code's
// or the add-on's number sets cannot be formed.
bool DrawEAN13(RenderSurface& surface, const BarcodeBase& encoder, const Digits& digits, const Main& main);

// One title line over the bars, drawn by DrawTitled; an empty line draws none.
struct Title {
    ZephralFont::Ptr font;
    double size = 0; // points
    QString line;
};

// A symbol of one title line over the EAN-13 part, on a surface of width by
// height painted in the encoder's colours. Sets main's band from the digit
// line and its top under the title band. Null when the code is not 13 digits,
// the symbol has no size or DrawEAN13 fails.
std::shared_ptr<RenderSurface> DrawTitled(const BarcodeBase& encoder, std::int64_t type, double width, double height,
                                          double titleBand, const Title& title, Main main);

// Guard-bar height in mm: the bar height, or when it is 0 (automatic) 24.5 mm
// at 0.33 mm scaled with X.
double GuardHeight(double barHeight, double x);
// c: the band under the data bars that holds the digits, max(5X, digit height + X).
double Band(const Digits& digits, double x);

// The title face an option gives: 1 the symbol's standard face, 2 OCR-A,
// 3 OCR-B, anything else the chosen font or, without one, the standard face.
ZephralFont::Ptr TitleFont(std::int64_t option, const ZephralFont::Ptr& chosen, ZephralFont::Ptr (*standard)());
// Title size in points at 0.33 mm: 7 when automatic or when no size above 0
// is chosen.
double TitleSize(bool automatic, double chosen);

// "OCR-A", "OCR-B" or "<full name> (PostScript: <PostScript name>)"; empty
// for no font.
QString FontText(const ZephralFont::Ptr& font);

// The font a settings text names: the OCR faces by their names, any other by
// the PostScript name in the text, then the full name before it. A face that
// is not installed leaves chosen unchanged; other failures pass on.
void ReadFont(const QString& value, ZephralFont::Ptr& chosen);

// 0.33 mm is the X-dimension at which the text sizes are stated.
inline double Scale(double x)
{
    return x / 0.33;
}

} // namespace Books
