/*
 * Draws a layer's artwork or an encoder's symbol as a raster picture, and shrinks or enlarges such
 * pictures into previews. The picture overloads taking a layer or generator find the BarcodeBase
 * behind their argument and hand RenderAt two callables, one giving the pixel size and one
 * drawing. RenderAt changes the encoder's resolution and width adjustment, asks for the size,
 * draws, and restores both settings on leaving. The encoder is thus altered while a call runs, so
 * nothing else may use it meanwhile. Previews take a picture at PreviewDPI and pass it to the
 * scaling overload at the end.
 */
#include "engine/PictureFunctions.h"

#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/RenderSurface.h"
#include "engine/ValueCalculations.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <cmath>

namespace PictureFunctions {

namespace {

// Puts an encoder's resolution and width adjustment back when it leaves scope.
class KeepOutputState {
public:
    explicit KeepOutputState(BarcodeBase& encoder)
        : mEncoder(encoder), mDPI(encoder.DPI()), mWidthAdjustment(encoder.WidthAdjustment())
    {
    }
    // Runs on an early return and on an exception alike, which is how a failed drawing still
    // leaves the encoder as it was found.
    ~KeepOutputState()
    {
        mEncoder.SetDPI(mDPI);
        mEncoder.SetWidthAdjustment(mWidthAdjustment);
    }
    // A copy would restore the encoder a second time, possibly over settings made since.
    KeepOutputState(const KeepOutputState&) = delete;
    KeepOutputState& operator=(const KeepOutputState&) = delete;

    std::int64_t DPI() const { return mDPI; }
    std::int64_t WidthAdjustment() const { return mWidthAdjustment; }

private:
    // Held by reference, so the encoder must outlive this object.
    BarcodeBase& mEncoder;
    std::int64_t mDPI;
    std::int64_t mWidthAdjustment;
};

// The adjustment in dots at the new resolution, keeping its physical width.
// Without a resolution of its own it has no width to keep and stays as it is.
std::int64_t ScaledAdjustment(std::int64_t adjustment, std::int64_t oldDPI, std::int64_t dpi)
{
    if (oldDPI <= 0) {
        return adjustment;
    }
    // Rounded to whole dots, halves away from zero: 10 dots at 600 dpi become 10 * 262 / 600 =
    // 4.37, so 4 dots at 262 dpi.
    return ValueCalculations::TruncatedInteger(std::round(double(adjustment) * (double(dpi) / double(oldDPI))));
}

// Renders at dpi with the adjustment scaled, after checking that the picture
// (of width by height pixels at dpi) can be made; the encoder is put back.
template <typename Pixels, typename Draw>
std::shared_ptr<Platform::Picture> RenderAt(BarcodeBase& encoder, std::int64_t dpi, Pixels pixels, Draw draw)
{
    if (dpi < 1) {
        return nullptr;
    }
    // Must be made before the two setters below, as it records the values to restore. The old
    // resolution is also read from it afterwards, when the encoder already holds the new one.
    const KeepOutputState kept(encoder);
    encoder.SetDPI(dpi);
    encoder.SetWidthAdjustment(ScaledAdjustment(kept.WidthAdjustment(), kept.DPI(), dpi));

    // A resolution from a damaged file must not ask for a picture beyond the limit.
    const auto [width, height] = pixels();
    // The size is asked only after the new settings are in place, since it depends on them. A
    // width or height of zero or less is not refused here but left to the drawing.
    if (width > 0 && height > 0 && !Platform::Picture::SizeAllowed(width, height)) {
        return nullptr;
    }
    const std::shared_ptr<RenderSurface> surface = draw();
    return surface ? surface->Pict() : nullptr;
}

// RenderAt for the layer's whole artwork, drawn by draw.
template <typename Draw>
std::shared_ptr<Platform::Picture> LayerPicture(const std::shared_ptr<ArtisticLayer>& layer, std::int64_t dpi,
                                                Draw draw)
{
    if (!layer) {
        return nullptr;
    }
    const std::shared_ptr<BarcodeBase> encoder = layer->GetBase();
    if (!encoder) {
        return nullptr;
    }
    // The size goes in as a callable, not as numbers, because it has to be read after RenderAt has
    // set the resolution.
    return RenderAt(
        *encoder, dpi, [&] { return std::pair(layer->PixelWidth(), layer->PixelHeight()); }, draw);
}

} // namespace

std::shared_ptr<Platform::Picture> BarcodePicture(const std::shared_ptr<ArtisticLayer>& layer, std::int64_t dpi)
{
    return LayerPicture(layer, dpi, [&] { return layer->Render(RenderSurface::Raster); });
}

std::shared_ptr<Platform::Picture> BarcodePicture(const std::shared_ptr<ArtisticLayer>& layer, std::int64_t dpi,
                                                  std::optional<bool>& symbolDrawn)
{
    return LayerPicture(layer, dpi, [&] { return layer->Render(RenderSurface::Raster, symbolDrawn); });
}

std::shared_ptr<Platform::Picture> BarcodePicture(const std::shared_ptr<ZephralBarcodeGenerator>& generator,
                                                  std::int64_t dpi)
{
    // Required by the overload that does the work; its answer is dropped here.
    std::optional<bool> symbolDrawn;
    return BarcodePicture(generator, dpi, symbolDrawn);
}

std::shared_ptr<Platform::Picture> BarcodePicture(const std::shared_ptr<ZephralBarcodeGenerator>& generator,
                                                  std::int64_t dpi, std::optional<bool>& symbolDrawn)
{
    // The cast gives null for an empty generator as well as for one of another type, so one test
    // covers both.
    auto* encoder = dynamic_cast<BarcodeBase*>(generator.get());
    if (!encoder) {
        return nullptr;
    }
    return RenderAt(
        *encoder, dpi, [&] { return std::pair(encoder->PixelWidth(), encoder->PixelHeight()); },
        [&] {
            std::shared_ptr<RenderSurface> symbol = generator->Render(RenderSurface::Raster);
            // Assigned only once Render has returned, so an exception from it, or a refusal
            // earlier in RenderAt, leaves the caller's value alone.
            symbolDrawn = symbol != nullptr;
            return symbol;
        });
}

std::shared_ptr<Platform::Picture> BarcodePreview(const std::shared_ptr<ArtisticLayer>& layer, double factor)
{
    // The picture is made before the scaling overload is entered, so a drawing failure passes to
    // the caller and is not caught there.
    return BarcodePreview(BarcodePicture(layer, PreviewDPI), factor);
}

std::shared_ptr<Platform::Picture> BarcodePreview(const std::shared_ptr<ArtisticLayer>& layer, double factor,
                                                  std::optional<bool>& symbolDrawn)
{
    return BarcodePreview(BarcodePicture(layer, PreviewDPI, symbolDrawn), factor);
}

std::shared_ptr<Platform::Picture> BarcodePreview(const std::shared_ptr<ZephralBarcodeGenerator>& generator,
                                                  double factor)
{
    return BarcodePreview(BarcodePicture(generator, PreviewDPI), factor);
}

std::shared_ptr<Platform::Picture> BarcodePreview(const std::shared_ptr<ZephralBarcodeGenerator>& generator,
                                                  double factor, std::optional<bool>& symbolDrawn)
{
    return BarcodePreview(BarcodePicture(generator, PreviewDPI, symbolDrawn), factor);
}

std::shared_ptr<Platform::Picture> BarcodePreview(const std::shared_ptr<Platform::Picture>& picture, double factor)
{
    if (!picture) {
        return nullptr;
    }
    try {
        // A factor of 2 keeps the size; with factor 1, a width of 301 gives 150.5, rounded to 151.
        const double width = std::round(picture->Width() * factor * 0.5);
        const double height = std::round(picture->Height() * factor * 0.5);
        if (width == picture->Width() && height == picture->Height()) {
            // This is the caller's own object, not a copy, so a change to the result would show in
            // the source too.
            return picture;
        }
        // Put as a negation so that a NaN side, which fails every comparison, is refused before
        // the conversion to integer. A side that rounds to 0 is refused as well.
        if (!(width >= 1 && height >= 1) ||
            !Platform::Picture::SizeAllowed(std::int64_t(width), std::int64_t(height))) {
            return nullptr;
        }
        auto scaled = std::make_shared<Platform::Picture>(std::int64_t(width), std::int64_t(height));
        scaled->Graphics().DrawPicture(*picture, 0, 0, width, height, 0, 0, picture->Width(), picture->Height());
        return scaled;
    } catch (...) {
        // Failures while making or filling the scaled picture end as no preview.
        return nullptr;
    }
}

} // namespace PictureFunctions
