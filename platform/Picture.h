#pragma once
// A raster picture with an alpha channel and a resolution, transparent when
// made, with the graphics context that draws on it.

#include <QImage>
#include <cstdint>
#include <memory>

namespace Platform {

class Graphics;

class Picture {
public:
    static constexpr std::int64_t MaxSide = 32767;
    // Largest picture made, in pixels (1 GiB of pixel data).
    static constexpr std::int64_t MaxPixels = std::int64_t(1) << 28;

    // Raises OutOfBoundsException "Width/Height needs to be in the range
    // 1-32767" for a side outside 1..MaxSide, and OutOfMemoryException when the
    // area exceeds MaxPixels or the memory cannot be had.
    Picture(std::int64_t width, std::int64_t height);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Whether a picture of that size can be made (the checks of the constructor
    // except the allocation itself).
    static bool SizeAllowed(std::int64_t width, std::int64_t height);

    int Width() const { return mImage.width(); }
    int Height() const { return mImage.height(); }

    // Dots per inch; 72 when made.
    double HorizontalResolution() const { return mHorizontalResolution; }
    void SetHorizontalResolution(double dpi);
    double VerticalResolution() const { return mVerticalResolution; }
    void SetVerticalResolution(double dpi);

    // The graphics context; it keeps its colour, pen and font between calls.
    Platform::Graphics& Graphics();

    // The pixels (premultiplied ARGB, 32 bits).
    const QImage& Image() const { return mImage; }
    QImage& Image() { return mImage; }

private:
    QImage mImage;
    double mHorizontalResolution = 72;
    double mVerticalResolution = 72;
    std::unique_ptr<Platform::Graphics> mGraphics;
};

} // namespace Platform
