#pragma once
// The picture and colour services of the search field's result menu: a
// picture recoloured in a tint (the rows are drawn once in black and tinted
// for each state), the whole-pixel rules for fractional scale factors, and the
// five desktop colours the menu draws with.

#include "platform/forms/Appearance.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <memory>

namespace Platform {
class Picture;
}

namespace OverlayPictures {

// A new picture of the source's pixel size and resolution in which the
// source's ink shows in the tint colour (composited over the background),
// opaque where the source drawn over white is black and transparent where it
// is white; none when it cannot be made.
std::shared_ptr<Platform::Picture> ImageWithTintColor(const Platform::Picture* source, const QColor& background,
                                                      const QColor& tint);
// A transparent picture of the source's pixel size and resolution.
std::shared_ptr<Platform::Picture> MakePictureWithSizeAndScale(const Platform::Picture& source);
// The drawing scale of a picture: its resolution over 72.
double DrawingScale(const Platform::Picture& picture);

// The fewest pixels that are also whole points at that scale (a/b in lowest
// terms, b of 2, 3 or 4, from 1 to 3.75, gives a); 1 for any other scale.
std::int64_t PixelMultipleForScaleFactor(double scale);
// Rounded up to a multiple of the pixel multiple, in pixels.
std::int64_t ScaleIntegerInPixels(std::int64_t pixels, double scale);
// Points to pixels, rounded up to a multiple, and back to whole points.
std::int64_t ScaleIntegerInPoints(std::int64_t points, double scale);
QRectF ScaleRectInPixels(const QRectF& rect, double scale);
QRectF ScaleRectInPoints(const QRectF& rect, double scale);
QSizeF ScaleSizeInPixels(const QSizeF& size, double scale);
QSizeF ScaleSizeInPoints(const QSizeF& size, double scale);

// The menu's colours, each the desktop's named colour or, where the desktop
// has none of that name, the fixed fallback.
Platform::ColorGroup controlTextColor();
Platform::ColorGroup selectedContentBackgroundColor();
Platform::ColorGroup selectedMenuItemTextColor();
Platform::ColorGroup separatorColor();
Platform::ColorGroup windowBackgroundColor();

} // namespace OverlayPictures
