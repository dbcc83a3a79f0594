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
} // namespace

bool Picture::SizeAllowed(std::int64_t width, std::int64_t height)
{
    return width >= 1 && width <= MaxSide && height >= 1 && height <= MaxSide && width * height <= MaxPixels;
}

Picture::Picture(std::int64_t width, std::int64_t height)
{
    if (width < 1 || width > MaxSide || height < 1 || height > MaxSide) {
        throw OutOfBoundsException(QStringLiteral("Width/Height needs to be in the range 1-32767"));
    }
    if (width * height > MaxPixels) {
        throw OutOfMemoryException(QStringLiteral("Picture of %1 x %2 pixels is too large").arg(width).arg(height));
    }
    mImage = QImage(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (mImage.isNull()) {
        throw OutOfMemoryException(QStringLiteral("No memory for a picture of %1 x %2 pixels").arg(width).arg(height));
    }
    mImage.fill(Qt::transparent);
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
    if (!mGraphics) {
        mGraphics = std::make_unique<Platform::Graphics>(&mImage);
    }
    return *mGraphics;
}

} // namespace Platform
