#include "platform/Picture.h"

#include "platform/Errors.h"
#include "platform/Graphics.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
int DotsPerMeter(double dpi)
{
    return int(std::lround(std::min(dpi / 0.0254, 2147483647.0)));
}

QImage Allocated(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    if (image.isNull()) {
        throw OutOfMemoryException(QStringLiteral("No memory for a picture of %1 x %2 pixels").arg(width).arg(height));
    }
    return image;
}
} // namespace

bool Picture::SizeAllowed(std::int64_t width, std::int64_t height)
{
    return width >= 1 && width <= MaxSide && height >= 1 && height <= MaxSide && width * height <= MaxPixels;
}

Picture::Picture(std::int64_t width, std::int64_t height, Depth depth)
{
    if (width < 1 || width > MaxSide || height < 1 || height > MaxSide) {
        throw OutOfBoundsException(QStringLiteral("Width/Height needs to be in the range 1-32767"));
    }
    if (width * height > MaxPixels) {
        throw OutOfMemoryException(QStringLiteral("Picture of %1 x %2 pixels is too large").arg(width).arg(height));
    }
    if (depth == Depth::Gray) {
        mImage = Allocated(int(width), int(height), QImage::Format_Grayscale8);
        mHeld = Held::Clear;
    } else {
        mImage = Allocated(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
        mImage.fill(Qt::transparent);
    }
    SetHorizontalResolution(72);
    SetVerticalResolution(72);
}

Picture::~Picture() = default;

void Picture::SetHorizontalResolution(double dpi)
{
    if (!(dpi > 0) || !std::isfinite(dpi)) {
        return;
    }
    mHorizontalResolution = dpi;
    mImage.setDotsPerMeterX(DotsPerMeter(dpi));
}

void Picture::SetVerticalResolution(double dpi)
{
    if (!(dpi > 0) || !std::isfinite(dpi)) {
        return;
    }
    mVerticalResolution = dpi;
    mImage.setDotsPerMeterY(DotsPerMeter(dpi));
}

Platform::Graphics& Picture::Graphics()
{
    MakeColour();
    return HeldGraphics();
}

Platform::Graphics& Picture::HeldGraphics()
{
    // The context paints on whatever mImage holds when it draws.
    if (!mGraphics) {
        mGraphics = std::make_unique<Platform::Graphics>(&mImage);
    }
    return *mGraphics;
}

const QImage& Picture::Image() const
{
    MakeColour();
    return mImage;
}

QImage& Picture::Image()
{
    MakeColour();
    return mImage;
}

const QImage& Picture::Pixels() const
{
    if (mHeld == Held::Clear) MakeColour();
    return mImage;
}

void Picture::FillGray(std::uint8_t level)
{
    if (mHeld == Held::Colour) return;
    mImage.fill(uint(level));
    mHeld = Held::Gray;
}

void Picture::MakeColour() const
{
    if (mHeld == Held::Colour) return;
    const int width = mImage.width(), height = mImage.height();
    const int dotsX = mImage.dotsPerMeterX(), dotsY = mImage.dotsPerMeterY();
    if (mHeld == Held::Clear) {
        mImage = QImage(); // the gray pixels mean nothing yet
        mImage = Allocated(width, height, QImage::Format_ARGB32_Premultiplied);
        mImage.fill(Qt::transparent);
    } else {
        QImage colour = Allocated(width, height, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < height; ++y) {
            const uchar* from = mImage.constScanLine(y);
            auto* to = reinterpret_cast<QRgb*>(colour.scanLine(y));
            for (int x = 0; x < width; ++x) to[x] = 0xFF000000u | (QRgb(from[x]) * 0x010101u);
        }
        mImage = std::move(colour);
    }
    mImage.setDotsPerMeterX(dotsX);
    mImage.setDotsPerMeterY(dotsY);
    mHeld = Held::Colour;
}

} // namespace Platform
