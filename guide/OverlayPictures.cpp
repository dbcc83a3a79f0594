/*
 * Builds tinted pictures, rounds sizes for fractional scale factors and resolves the menu's
 * colours, holding no state between calls. Tinting makes two pictures of the source's size, one as
 * a brightness mask and one as flat colour, and merges them pixel by pixel. The rounding functions
 * all take their step from PixelMultipleForScaleFactor, so integers, rectangles and sizes agree at
 * the same scale. The colour functions go through one helper that pairs a name with a fallback.
 */
#include "guide/OverlayPictures.h"

#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/forms/SystemColors.h"

#include <QPainter>
#include <cmath>
#include <exception>

namespace OverlayPictures {

double DrawingScale(const Platform::Picture& picture)
{
    // Only the horizontal resolution counts: 144 gives a scale of 2.
    return picture.HorizontalResolution() / 72.0;
}

std::shared_ptr<Platform::Picture> MakePictureWithSizeAndScale(const Platform::Picture& source)
{
    // The new picture copies the size and both resolutions but none of the source's pixels.
    auto picture = std::make_shared<Platform::Picture>(source.Width(), source.Height());
    picture->SetHorizontalResolution(source.HorizontalResolution());
    picture->SetVerticalResolution(source.VerticalResolution());
    return picture;
}

std::shared_ptr<Platform::Picture> ImageWithTintColor(const Platform::Picture* source, const QColor& background,
                                                      const QColor& tint)
{
    try {
        if (!source) {
            // Thrown inside the try, so a null source ends in the same null result as any other
            // standard exception; callers must test for it.
            throw Platform::NilObjectException(QStringLiteral("No picture to tint."));
        }
        auto mask = MakePictureWithSizeAndScale(*source);
        // White under the source makes its transparent areas read as white, which the loop below
        // turns into no opacity.
        mask->Image().fill(Qt::white);
        {
            // The block ends the painter before the loop reads the pixels.
            QPainter painter(&mask->Image());
            painter.drawImage(0, 0, source->Image());
        }
        auto result = MakePictureWithSizeAndScale(*source);
        {
            QPainter painter(&result->Image());
            painter.fillRect(result->Image().rect(), background);
            // The tint goes over the background, so a translucent tint lets some of the background
            // through.
            painter.fillRect(result->Image().rect(), tint);
        }
        // Each pixel keeps its colour and takes its opacity from the mask:
        // white transparent, black opaque.
        QImage& out = result->Image();
        const QImage& in = mask->Image();
        for (int y = 0; y < out.height(); ++y) {
            // The casts and the premultiply calls need both images to hold 32-bit premultiplied
            // pixels; both have the source's size, so one pair of indexes serves both.
            auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            const auto* maskRow = reinterpret_cast<const QRgb*>(in.constScanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                // A mask grey of 128 gives an opacity of 127.
                const int alpha = 255 - qGray(maskRow[x]);
                const QColor colour = QColor::fromRgba(qUnpremultiply(row[x]));
                row[x] = qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), alpha));
            }
        }
        return result;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::int64_t PixelMultipleForScaleFactor(double scale)
{
    // Written as a negation so that NaN also ends here with 1.
    if (!(scale >= 1 && scale <= 3.75)) {
        return 1;
    }
    for (int denominator : {2, 3, 4}) {
        for (int numerator = denominator; numerator <= 15; ++numerator) {
            // The comparison is exact: 1.25 matches 5/4 and gives 5, while 1.33 is not the double
            // 4/3 and gives 1.
            if (scale == double(numerator) / double(denominator)) {
                if (numerator % denominator == 0) {
                    return 1;
                }
                // Lowest terms: a quarter step that is a half is a half.
                int a = numerator, b = denominator;
                while (b) {
                    const int t = a % b;
                    a = b;
                    b = t;
                }
                return numerator / a;
            }
        }
    }
    return 1;
}

std::int64_t ScaleIntegerInPixels(std::int64_t pixels, double scale)
{
    const double m = double(PixelMultipleForScaleFactor(scale));
    // At scale 1.5 the multiple is 3, so 7 pixels become 9; negative values round towards zero, -7
    // to -6.
    return static_cast<std::int64_t>(std::ceil(double(pixels) / m) * m);
}

std::int64_t ScaleIntegerInPoints(std::int64_t points, double scale)
{
    const double m = double(PixelMultipleForScaleFactor(scale));
    // At 1.5, 5 points are 7.5 pixels, which go up to 9 and back to 6 points.
    return static_cast<std::int64_t>(std::round(std::ceil(double(points) * scale / m) * m / scale));
}

namespace {

double InPixels(double v, double scale)
{
    const double m = double(PixelMultipleForScaleFactor(scale));
    return std::ceil(v / m) * m;
}

double InPoints(double v, double scale)
{
    const double m = double(PixelMultipleForScaleFactor(scale));
    return std::round(std::ceil(v * scale / m) * m / scale);
}

} // namespace

QRectF ScaleRectInPixels(const QRectF& r, double s)
{
    // Position and size are rounded separately, so the right edge is not rounded itself: at 1.5,
    // left 1 and width 4 become 3 and 6, ending at 9.
    return QRectF(InPixels(r.left(), s), InPixels(r.top(), s), InPixels(r.width(), s), InPixels(r.height(), s));
}
QRectF ScaleRectInPoints(const QRectF& r, double s)
{
    return QRectF(InPoints(r.left(), s), InPoints(r.top(), s), InPoints(r.width(), s), InPoints(r.height(), s));
}
QSizeF ScaleSizeInPixels(const QSizeF& z, double s)
{
    return QSizeF(InPixels(z.width(), s), InPixels(z.height(), s));
}
QSizeF ScaleSizeInPoints(const QSizeF& z, double s)
{
    return QSizeF(InPoints(z.width(), s), InPoints(z.height(), s));
}

namespace {

Platform::ColorGroup Named(const char* name, const std::function<Platform::ColorGroup()>& fallback)
{
    // The fallback is passed as a function, so its colour is not worked out here.
    return Platform::SystemColors::NamedOr(QString::fromLatin1(name), fallback);
}

} // namespace

Platform::ColorGroup controlTextColor()
{
    return Named("controlTextColor", [] { return Platform::ColorGroup(Platform::SystemColors::TextColor()); });
}
Platform::ColorGroup selectedContentBackgroundColor()
{
    return Named("selectedContentBackgroundColor",
                 [] { return Platform::ColorGroup::FromPaletteRole(QPalette::Highlight); });
}
Platform::ColorGroup selectedMenuItemTextColor()
{
    return Named("selectedMenuItemTextColor", [] { return Platform::ColorGroup(QColor(Qt::white)); });
}
Platform::ColorGroup separatorColor()
{
    return Named("separatorColor", [] { return Platform::ColorGroup(Platform::SystemColors::FrameColor()); });
}
Platform::ColorGroup windowBackgroundColor()
{
    return Named("windowBackgroundColor", [] { return Platform::SystemColors::FillColor(); });
}

} // namespace OverlayPictures
