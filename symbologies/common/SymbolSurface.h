#pragma once
// The surface every encoder draws its symbol on.

#include <cstdint>
#include <memory>

class BarcodeBase;
class RenderSurface;

namespace SymbolSurface {

// Whether the encoder draws on a surface of the type: raster at 1 DPI or
// more, or PostScript.
bool Drawable(const BarcodeBase& encoder, std::int64_t type);

// A new surface of the type (raster at the encoder's DPI, or PostScript) of
// width by height mm, filled with the encoder's background when it has one,
// and with the bar colour chosen for drawing.
std::shared_ptr<RenderSurface> Painted(const BarcodeBase& encoder, std::int64_t type, double width, double height);

} // namespace SymbolSurface
