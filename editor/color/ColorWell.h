#pragma once
// The framed colour well that the colour swatch and the colour picker's preview
// draw over the whole graphics context: an outline one pen wide along the edge
// in the frame colour, a one-pixel white ring inside it, and the colour filling
// the rest (a colour that is not opaque blends with the white beneath it).

#include "platform/ColorValue.h"

namespace Platform {
class Graphics;
}

namespace ZephralColorWell {

void Draw(Platform::Graphics& g, Platform::ColorValue fill, Platform::ColorValue frame);

} // namespace ZephralColorWell
