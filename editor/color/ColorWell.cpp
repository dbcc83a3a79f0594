/*
 * Paints white, then the colour one pixel further in, then the outline: in a 20 by 10 context the
 * fills are 18 by 8 and 16 by 6.
 */
#include "editor/color/ColorWell.h"

#include "platform/Graphics.h"

namespace ZephralColorWell {

void Draw(Platform::Graphics& g, Platform::ColorValue fill, Platform::ColorValue frame)
{
    const double w = g.Width();
    const double h = g.Height();
    g.SetDrawingColor(Platform::MakeColorValue(255, 255, 255));
    g.FillRectangle(1, 1, w - 2, h - 2);
    g.SetDrawingColor(fill);
    g.FillRectangle(2, 2, w - 4, h - 4);
    g.SetDrawingColor(frame);
    g.DrawRectangle(0, 0, w, h);
}

} // namespace ZephralColorWell
