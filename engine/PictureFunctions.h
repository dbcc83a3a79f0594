#pragma once
// Raster pictures and previews of an artwork layer or a bare encoder: drawn by
// the encoder itself at the requested resolution, its bar width adjustment
// scaled to keep its physical width, and both put back afterwards.

#include "engine/ZephralBarcodeGenerator.h"

#include <cstdint>
#include <memory>
#include <optional>

class ArtisticLayer;
namespace Platform {
class Picture;
}

namespace PictureFunctions {

// Resolution of previews before their factor.
inline constexpr std::int64_t PreviewDPI = 262;

// The whole artwork at dpi; none for no layer, a layer without a BarcodeBase
// encoder, and as below.
std::shared_ptr<Platform::Picture> BarcodePicture(const std::shared_ptr<ArtisticLayer>& layer, std::int64_t dpi);

// The symbol at dpi; none for no generator, one that is not a BarcodeBase, a
// dpi below 1, a picture larger than Platform::Picture allows, or an encoder
// that draws nothing. Failures of the drawing pass on; the encoder's DPI and
// width adjustment are put back in every case.
std::shared_ptr<Platform::Picture> BarcodePicture(const std::shared_ptr<ZephralBarcodeGenerator>& generator,
                                                  std::int64_t dpi);

// The artwork or the symbol at PreviewDPI, scaled by factor / 2.
std::shared_ptr<Platform::Picture> BarcodePreview(const std::shared_ptr<ArtisticLayer>& layer, double factor);
std::shared_ptr<Platform::Picture> BarcodePreview(const std::shared_ptr<ZephralBarcodeGenerator>& generator,
                                                  double factor);

// The same pictures, telling besides whether the encoder drew its symbol on
// them: set when the encoder has drawn it or given no surface, left as it
// was when the drawing ends before asking the encoder (nothing to draw with,
// a picture beyond the limit, a layer without a size) or the encoder fails.
std::shared_ptr<Platform::Picture> BarcodePicture(const std::shared_ptr<ArtisticLayer>& layer, std::int64_t dpi,
                                                  std::optional<bool>& symbolDrawn);
std::shared_ptr<Platform::Picture> BarcodePicture(const std::shared_ptr<ZephralBarcodeGenerator>& generator,
                                                  std::int64_t dpi, std::optional<bool>& symbolDrawn);
std::shared_ptr<Platform::Picture> BarcodePreview(const std::shared_ptr<ArtisticLayer>& layer, double factor,
                                                  std::optional<bool>& symbolDrawn);
std::shared_ptr<Platform::Picture> BarcodePreview(const std::shared_ptr<ZephralBarcodeGenerator>& generator,
                                                  double factor, std::optional<bool>& symbolDrawn);

// The picture scaled by factor / 2 (sides rounded half away from zero); the
// same picture when the size would not change, none when it cannot be scaled.
std::shared_ptr<Platform::Picture> BarcodePreview(const std::shared_ptr<Platform::Picture>& picture, double factor);

} // namespace PictureFunctions
