#pragma once
// A raster picture with an alpha channel and a resolution, transparent when
// made, with the graphics context that draws on it.
//
// A picture made gray holds 8-bit gray pixels instead of 32-bit ones for as
// long as its drawing code keeps it so: it starts clear (transparent, holding
// no pixel yet), turns gray when every pixel is filled with one opaque gray,
// and turns 32-bit (premultiplied ARGB) for good when asked, or when its
// 32-bit pixels or graphics are asked for. Its 32-bit form is exactly what it
// holds: clear is transparent, gray level g the opaque colour (g, g, g).
//
// A large picture takes the pixel memory a picture of the same size left, once
// no image holds it any more (a few tens of megabytes are kept in all).

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace Platform {

class Graphics;

class Picture {
public:
    static constexpr std::int64_t MaxSide = 32767;
    // Largest picture made, in pixels (1 GiB of pixel data).
    static constexpr std::int64_t MaxPixels = std::int64_t(1) << 28;

    enum class Depth { Colour, Gray };
    // What a picture holds.
    enum class Held { Colour, Clear, Gray };

    // Raises OutOfBoundsException "Width/Height needs to be in the range
    // 1-32767" for a side outside 1..MaxSide, and OutOfMemoryException when the
    // area exceeds MaxPixels or the memory cannot be had.
    Picture(std::int64_t width, std::int64_t height, Depth depth = Depth::Colour);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Whether a picture of that size can be made (the checks of the constructor
    // except the allocation itself).
    static bool SizeAllowed(std::int64_t width, std::int64_t height);
    // Why a picture of that size at dpi is not made: "the picture of W x H
    // pixels at D dpi is too large (at most ... pixels a side and ... pixels in
    // all)", without a full stop; nullopt when SizeAllowed and for a side
    // below one pixel (no picture, which is not a matter of its size).
    static std::optional<QString> SizeFault(std::int64_t width, std::int64_t height, std::int64_t dpi);

    int Width() const { return mImage.width(); }
    int Height() const { return mImage.height(); }

    // Dots per inch; 72 when made.
    double HorizontalResolution() const { return mHorizontalResolution; }
    void SetHorizontalResolution(double dpi);
    double VerticalResolution() const { return mVerticalResolution; }
    void SetVerticalResolution(double dpi);

    // The graphics context on the 32-bit pixels; it keeps its colour, pen and
    // font between calls.
    Platform::Graphics& Graphics();

    // The pixels (premultiplied ARGB, 32 bits).
    const QImage& Image() const;
    QImage& Image();

    Held Holds() const { return mHeld; }
    // The pixels as held: 8-bit gray for a gray picture, else 32 bits (a clear
    // picture turns 32-bit first).
    const QImage& Pixels() const;
    // For drawing code that keeps a gray picture exact: the pixels as held,
    // and the graphics context on them (its colour, pen and font are those of
    // Graphics(); it draws on gray pixels only while the picture is gray).
    QImage& HeldPixels() { return mImage; }
    Platform::Graphics& HeldGraphics();
    // Every pixel of a clear or gray picture set to the opaque gray level; the
    // picture is gray from then on.
    void FillGray(std::uint8_t level);
    // Turns a clear or gray picture into its 32-bit form; nothing for a 32-bit
    // one. Raises OutOfMemoryException when the memory cannot be had.
    void MakeColour() const;

private:
    mutable QImage mImage;
    mutable Held mHeld = Held::Colour;
    double mHorizontalResolution = 72;
    double mVerticalResolution = 72;
    std::unique_ptr<Platform::Graphics> mGraphics;
};

} // namespace Platform
