#pragma once
// A symbology's sample drawn for a tile: its modules whole device pixels, as
// large as fits the area, and its human-readable text kept only where it is
// legible at that size.

#include <QSize>
#include <memory>

namespace Platform {
class Picture;
}
namespace Zephral {
class Symbology;
}

namespace TileSample {

// The least em of a legible text, in device pixels.
inline constexpr double LegibleTextPixels = 9;

// The sample fitting an area of that many device pixels; none when the
// record has no sample or it cannot be drawn.
std::shared_ptr<Platform::Picture> Draw(const Zephral::Symbology& symbology, const QSize& pixels);

} // namespace TileSample
