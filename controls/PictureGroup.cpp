/*
 * Holds a light, a dark and a template picture together, derives the missing ones from whichever
 * the caller has, and recolours them on request. The From functions build their variants with
 * ImageWithTintColor or MakeTemplate and end in Create, which refuses a null picture. Tinting
 * turns darkness into opacity: the source is flattened on white, and ApplyMask uses the result to
 * cut the shape out of a plain colour. Current chooses light or dark at each call, so size and
 * ToPicture follow the appearance in force. WithTintColor prefers the template and remembers one
 * result, in a slot its two overloads share.
 */
#include "controls/PictureGroup.h"

#include "platform/Errors.h"
#include "platform/forms/Appearance.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace Controls {

using Platform::ColorValue;
using Platform::Picture;

namespace {

// The near-black tint makes shapes for light mode, the near-white one shapes for dark mode.
constexpr ColorValue kLightTint = Platform::MakeColorValue(0x20, 0x20, 0x20);
constexpr ColorValue kDarkTint = Platform::MakeColorValue(0xEE, 0xEE, 0xEE);

// Turns a null pointer into NilObjectException, so the callers can work with a reference.
const Picture& Require(const Picture* picture)
{
    if (!picture) {
        throw Platform::NilObjectException(QStringLiteral("No picture."));
    }
    return *picture;
}

// A new picture of the source's size filled with a colour, the source drawn
// over it when given.
PicturePtr Filled(const Picture& source, const QColor& fill, bool drawSource)
{
    // The fill has to precede the drawing: it shows through wherever the source is transparent.
    PicturePtr result = PictureGroup::MakePictureWithBestSize(&source);
    result->Image().fill(fill);
    if (drawSource) {
        QPainter painter(&result->Image());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRect(0, 0, result->Width(), result->Height()), source.Image());
    }
    return result;
}

// Applies a mask: black leaves a pixel opaque, white makes it transparent.
void ApplyMask(Picture& target, const QImage& mask)
{
    QImage& image = target.Image();
    // Works on unpremultiplied 32-bit pixels, so alpha can change without rescaling the colours.
    // The mask must also be 32-bit and at least as large as the target, since its rows are read by
    // the target's coordinates; callers build both from one source with Filled and convert the
    // mask.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* maskRow = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The existing alpha is scaled, not replaced. A mask grey of 64 gives opacity 191, so
            // a pixel with alpha 255 ends at 191 and one with alpha 100 at 74.
            const int opacity = 255 - qGray(maskRow[x]);
            row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), qAlpha(row[x]) * opacity / 255);
        }
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Grey levels (red = green = blue) from the colours.
void Desaturate(Picture& picture)
{
    // Unpremultiplied, so the grey comes from the true colour even where a pixel is translucent.
    // qGray weighs the channels: pure red (255, 0, 0) becomes 87.
    QImage image = picture.Image().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = qGray(row[x]);
            row[x] = qRgba(g, g, g, qAlpha(row[x]));
        }
    }
    picture.Image() = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Each channel through a curve, on an opaque picture.
template <class F>
void MapChannels(Picture& picture, F curve)
{
    QImage image = picture.Image().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The curve must return 0 to 255: qRgba keeps just the low eight bits of a channel, so
            // 256 would turn into 0. The curves used here end in Clamp255 for that reason.
            row[x] = qRgba(curve(qRed(row[x])), curve(qGreen(row[x])), curve(qBlue(row[x])), qAlpha(row[x]));
        }
    }
    picture.Image() = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Rounds to the nearest integer before limiting: 44.6 gives 45, -3.2 gives 0 and 260 gives 255.
int Clamp255(double v)
{
    return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
}

void ChangeContrast(Picture& picture, double contrast)
{
    // The upper limit of 254 keeps the divisor below at 5 or more times 255, away from zero at
    // 259. At the lower limit the factor is 0 and every channel becomes 128.
    const double c = std::clamp(contrast, -255.0, 254.0);
    const double factor = (259.0 * (c + 255.0)) / (255.0 * (259.0 - c));
    // Values move away from or toward the middle, 128. Contrast 0 gives factor 1 and no change;
    // contrast 128 gives about 2.97, so 100 becomes 45 and 128 stays.
    MapChannels(picture, [factor](int v) { return Clamp255((v - 128) * factor + 128); });
}

// Detaches the pixels from the source, so later drawing on one picture leaves the other alone, and
// carries both resolutions over.
PicturePtr Copy(const Picture& source)
{
    auto copy = std::make_shared<Picture>(source.Width(), source.Height());
    copy->Image() = source.Image().copy();
    copy->SetHorizontalResolution(source.HorizontalResolution());
    copy->SetVerticalResolution(source.VerticalResolution());
    return copy;
}

} // namespace

// --- representations --------------------------------------------------------

std::int64_t PictureGroup::BestRepresentation(const MultiRepresentationPicture& picture)
{
    std::int64_t best = -1;
    int bestWidth = picture.Width();
    int bestHeight = picture.Height();
    for (std::int64_t i = picture.ImageCount() - 1; i >= 0; --i) {
        const PicturePtr representation = picture.ImageAt(i);
        if (!representation) {
            continue;
        }
        if (representation->Width() > bestWidth || representation->Height() > bestHeight) {
            best = i;
            bestWidth = representation->Width();
            bestHeight = representation->Height();
        }
    }
    return best;
}

QSize PictureGroup::BestRepresentationSize(const Picture* picture)
{
    const Picture& p = Require(picture);
    return {p.Width(), p.Height()};
}

QSize PictureGroup::BestRepresentationSize(const MultiRepresentationPicture& picture)
{
    const std::int64_t best = BestRepresentation(picture);
    if (best < 0) {
        return {picture.Width(), picture.Height()};
    }
    // BestRepresentation skips null entries, so an index it returns stands for a picture.
    const PicturePtr chosen = picture.ImageAt(best);
    return {chosen->Width(), chosen->Height()};
}

// Hands out the larger representation itself, shared with the source, but a newly drawn picture
// when there is none. A caller that wants to modify the result has to allow for both cases.
PicturePtr PictureGroup::BestPicture(const MultiRepresentationPicture& picture)
{
    const std::int64_t best = BestRepresentation(picture);
    if (best >= 0) {
        return picture.ImageAt(best);
    }
    // Nothing larger to draw: the largest representation drawn at the reported size.
    auto result = std::make_shared<Picture>(picture.Width(), picture.Height());
    PicturePtr largest;
    for (std::int64_t i = 0; i < picture.ImageCount(); ++i) {
        const PicturePtr p = picture.ImageAt(i);
        // Compares areas strictly, so the first of several equally large representations is drawn.
        // With no representation, the new picture is returned with nothing drawn on it.
        if (p && (!largest || p->Width() * p->Height() > largest->Width() * largest->Height())) {
            largest = p;
        }
    }
    if (largest) {
        QPainter painter(&result->Image());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRect(0, 0, result->Width(), result->Height()), largest->Image());
    }
    return result;
}

// --- picture operations -------------------------------------------------------

PicturePtr PictureGroup::MakePictureWithBestSize(const Picture* picture)
{
    // Takes just the size from the source, neither pixels nor resolution. A null source throws
    // here.
    const QSize size = BestRepresentationSize(picture);
    return std::make_shared<Picture>(size.width(), size.height());
}

PicturePtr PictureGroup::FlattenAlpha(const Picture* picture)
{
    return Filled(Require(picture), Qt::white, true);
}

// Builds a black picture whose opacity is the source's darkness on white. A black pixel stays
// opaque, a white or fully transparent one becomes transparent, and black with alpha 128 flattens
// to grey 127 and so comes back as alpha 128.
PicturePtr PictureGroup::MakeTemplate(const Picture* picture)
{
    const Picture& source = Require(picture);
    PicturePtr grey = Filled(source, Qt::white, true);
    Desaturate(*grey);
    PicturePtr result = Filled(source, Qt::black, false);
    ApplyMask(*result, grey->Image().convertToFormat(QImage::Format_ARGB32));
    return result;
}

// Paints the tint over the background, then cuts the source's shape out of it. The background
// therefore shows just through a translucent tint and never around the shape, which stays
// transparent. A standard exception gives a null result instead of reaching the caller, so results
// need a null check.
PicturePtr PictureGroup::ImageWithTintColor(const Picture* picture, ColorValue background, ColorValue tint)
{
    try {
        const Picture& source = Require(picture);
        PicturePtr mask = Filled(source, Qt::white, true);
        PicturePtr result = Filled(source, Platform::ToQColor(background), false);
        {
            // The block ends the painter before ApplyMask replaces the image it draws on.
            QPainter painter(&result->Image());
            painter.fillRect(result->Image().rect(), Platform::ToQColor(tint));
        }
        ApplyMask(*result, mask->Image().convertToFormat(QImage::Format_ARGB32));
        return result;
    } catch (const std::exception&) {
        return nullptr;
    }
}

PicturePtr PictureGroup::ImageWithTintColor(const Picture* picture, ColorValue tint)
{
    return ImageWithTintColor(picture, ControlBackgroundColor(), tint);
}

// Reads the application palette at each call, so a changed palette counts from the next tint on.
// The window colour stands in when the base colour is invalid.
ColorValue PictureGroup::ControlBackgroundColor()
{
    const QPalette palette = QApplication::palette();
    const QColor base = palette.color(QPalette::Base);
    return Platform::FromQColor(base.isValid() ? base : palette.color(QPalette::Window));
}

// --- the group ------------------------------------------------------------------

PictureGroup::PictureGroup(PicturePtr light, PicturePtr dark, PicturePtr templatePicture)
    : mDarkPicture(std::move(dark)), mLightPicture(std::move(light)), mTemplatePicture(std::move(templatePicture))
{
}

// Derives the template from the light picture and, unlike the overload that is given one, leaves
// mCreatedWithTemplate unset.
std::shared_ptr<PictureGroup> PictureGroup::Create(PicturePtr light, PicturePtr dark)
{
    if (!light) {
        throw Platform::InvalidArgumentException(QStringLiteral("Light mode picture must be specified."));
    }
    if (!dark) {
        throw Platform::InvalidArgumentException(QStringLiteral("Dark mode picture must be specified."));
    }
    PicturePtr templatePicture;
    try {
        templatePicture = MakeTemplate(light.get());
    } catch (const Platform::InvalidArgumentException&) {
        // Passes an argument error on with its own message; the handler below turns other standard
        // exceptions into a plain InvalidArgumentException, so callers have one type to catch.
        throw;
    } catch (const std::exception&) {
        throw Platform::InvalidArgumentException();
    }
    std::shared_ptr<PictureGroup> group(new PictureGroup(light, dark, templatePicture));
    group->mCreatedWithLightMode = true;
    group->mCreatedWithDarkMode = true;
    return group;
}

std::shared_ptr<PictureGroup> PictureGroup::Create(PicturePtr light, PicturePtr dark, PicturePtr templatePicture)
{
    if (!light) {
        throw Platform::InvalidArgumentException(QStringLiteral("Light mode picture must be specified."));
    }
    if (!dark) {
        throw Platform::InvalidArgumentException(QStringLiteral("Dark mode picture must be specified."));
    }
    if (!templatePicture) {
        throw Platform::InvalidArgumentException(QStringLiteral("Template picture must be specified."));
    }
    // The group shares the pictures with the caller and does not copy them, so setting a
    // resolution on the group also changes the caller's light and dark pictures. Clone gives
    // independent ones.
    std::shared_ptr<PictureGroup> group(new PictureGroup(light, dark, templatePicture));
    group->mCreatedWithLightMode = true;
    group->mCreatedWithDarkMode = true;
    group->mCreatedWithTemplate = true;
    return group;
}

std::shared_ptr<PictureGroup> PictureGroup::FromLightMode(PicturePtr picture)
{
    // The given picture is kept as it is for light mode. If tinting fails, the null dark picture
    // is refused by Create.
    return Create(picture, ImageWithTintColor(picture.get(), kDarkTint));
}

std::shared_ptr<PictureGroup> PictureGroup::FromDarkMode(PicturePtr picture)
{
    return Create(ImageWithTintColor(picture.get(), kLightTint), picture);
}

std::shared_ptr<PictureGroup> PictureGroup::FromTemplate(PicturePtr picture)
{
    // Background and tint are the same colour, so the palette has no influence on the two derived
    // pictures.
    return Create(ImageWithTintColor(picture.get(), kLightTint, kLightTint),
                  ImageWithTintColor(picture.get(), kDarkTint, kDarkTint), picture);
}

// Makes light and dark from the untouched picture; contrast and grey stretch affect the template
// alone. Flattening comes first because the channel curves expect an opaque picture.
std::shared_ptr<PictureGroup> PictureGroup::FromGrayTemplate(PicturePtr picture, double contrast)
{
    PicturePtr light = ImageWithTintColor(picture.get(), kLightTint);
    PicturePtr dark = ImageWithTintColor(picture.get(), kDarkTint);
    PicturePtr grey = FlattenAlpha(picture.get());
    if (contrast != 0) {
        ChangeContrast(*grey, contrast);
    }
    Desaturate(*grey);
    // Bring the darkest grey toward black, keeping white.
    int minRed = 255;
    const QImage image = grey->Image().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Red alone is enough, since Desaturate has made the three channels equal.
            minRed = std::min(minRed, qRed(row[x]));
        }
    }
    // The line a * v + b maps 255 to 255 and the darkest grey m to m * m / 255. With m = 51, a is
    // 1.2 and b is -51: 51 becomes 10, 153 becomes 133 and 255 stays. With m = 0 nothing changes.
    const double a = (minRed + 255) / 255.0;
    const double b = -minRed;
    MapChannels(*grey, [a, b](int v) { return Clamp255(a * v + b); });
    return Create(light, dark, MakeTemplate(grey.get()));
}

// Copies the three pictures and the creation flags, but not the remembered tint result, which the
// copy draws anew when asked. One missing picture makes the whole call throw before anything is
// copied.
std::shared_ptr<PictureGroup> PictureGroup::Clone() const
{
    if (!mLightPicture || !mDarkPicture || !mTemplatePicture) {
        throw Platform::NilObjectException(QStringLiteral("No picture."));
    }
    std::shared_ptr<PictureGroup> group(
        new PictureGroup(Copy(*mLightPicture), Copy(*mDarkPicture), Copy(*mTemplatePicture)));
    group->mCreatedWithLightMode = mCreatedWithLightMode;
    group->mCreatedWithDarkMode = mCreatedWithDarkMode;
    group->mCreatedWithTemplate = mCreatedWithTemplate;
    return group;
}

PicturePtr PictureGroup::Current() const
{
    return Platform::Appearance::IsDarkMode() ? mDarkPicture : mLightPicture;
}

// A copy, so the caller can draw on it without altering the group.
PicturePtr PictureGroup::ToPicture() const
{
    return Copy(Require(Current().get()));
}

std::int64_t PictureGroup::Width() const
{
    return Require(Current().get()).Width();
}

std::int64_t PictureGroup::Height() const
{
    return Require(Current().get()).Height();
}

// Returns the remembered picture itself when the last result came from this overload with the same
// tint, so callers share it. mCacheBackgroundColorValid tells the overloads' results apart: false
// here, true for the one with an explicit background. Calls that alternate between the overloads
// redraw each time. A null result is never a hit, so a failed tint is tried again.
PicturePtr PictureGroup::WithTintColor(ColorValue tint)
{
    if (mCacheResult && !mCacheBackgroundColorValid && mCacheTintColor == tint) {
        return mCacheResult;
    }
    const PicturePtr source = mTemplatePicture ? mTemplatePicture : Current();
    PicturePtr result = ImageWithTintColor(source.get(), tint);
    mCacheBackgroundColorValid = false;
    mCacheTintColor = tint;
    mCacheResult = result;
    return result;
}

PicturePtr PictureGroup::WithTintColor(ColorValue background, ColorValue tint)
{
    // Both colours have to match as well as the flag, because mCacheBackgroundColor keeps its old
    // value when the other overload fills the slot.
    if (mCacheResult && mCacheBackgroundColorValid && mCacheBackgroundColor == background && mCacheTintColor == tint) {
        return mCacheResult;
    }
    const PicturePtr source = mTemplatePicture ? mTemplatePicture : Current();
    PicturePtr result = ImageWithTintColor(source.get(), background, tint);
    mCacheBackgroundColor = background;
    mCacheTintColor = tint;
    mCacheBackgroundColorValid = true;
    mCacheResult = result;
    return result;
}

// Runs before the resolution getters and setters touch a picture, so a setter never changes one
// picture and then throws over the other.
void PictureGroup::RequireLightAndDark() const
{
    Require(mLightPicture.get());
    Require(mDarkPicture.get());
}

std::int64_t PictureGroup::HorizontalResolution() const
{
    RequireLightAndDark();
    // The lower of the two counts, and the cast drops the fraction: 72 and 144 give 72, 71.9 gives
    // 71.
    return static_cast<std::int64_t>(
        std::min(mLightPicture->HorizontalResolution(), mDarkPicture->HorizontalResolution()));
}

std::int64_t PictureGroup::VerticalResolution() const
{
    RequireLightAndDark();
    return static_cast<std::int64_t>(std::min(mLightPicture->VerticalResolution(), mDarkPicture->VerticalResolution()));
}

// The lowest of the four values, so one low axis in either picture decides the result.
std::int64_t PictureGroup::Resolution() const
{
    RequireLightAndDark();
    return static_cast<std::int64_t>(
        std::min({mLightPicture->HorizontalResolution(), mLightPicture->VerticalResolution(),
                  mDarkPicture->HorizontalResolution(), mDarkPicture->VerticalResolution()}));
}

// Applies to light and dark but not to the template, which keeps its resolution; the other two
// setters do the same.
void PictureGroup::SetHorizontalResolution(std::int64_t dpi)
{
    RequireLightAndDark();
    mLightPicture->SetHorizontalResolution(double(dpi));
    mDarkPicture->SetHorizontalResolution(double(dpi));
}

void PictureGroup::SetVerticalResolution(std::int64_t dpi)
{
    RequireLightAndDark();
    mLightPicture->SetVerticalResolution(double(dpi));
    mDarkPicture->SetVerticalResolution(double(dpi));
}

void PictureGroup::SetResolution(std::int64_t dpi)
{
    RequireLightAndDark();
    mDarkPicture->SetHorizontalResolution(double(dpi));
    mDarkPicture->SetVerticalResolution(double(dpi));
    mLightPicture->SetHorizontalResolution(double(dpi));
    mLightPicture->SetVerticalResolution(double(dpi));
}

} // namespace Controls
