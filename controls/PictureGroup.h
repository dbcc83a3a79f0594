#pragma once
// One icon in the forms the light and dark appearance need: a light picture, a
// dark picture and a template (a black shape whose opacity carries the icon)
// that can be tinted in any colour. Current follows the appearance in force at
// each access. Also the picture operations behind it: the largest variant of a
// picture with several resolutions, flattening onto white, templates, tints.

#include "platform/ColorValue.h"
#include "platform/Picture.h"

#include <QSize>
#include <memory>
#include <vector>

namespace Controls {

using PicturePtr = std::shared_ptr<Platform::Picture>;

// A picture held at several pixel sizes, reported at its size in points.
class MultiRepresentationPicture {
public:
    MultiRepresentationPicture(int width, int height, std::vector<PicturePtr> representations)
        : mWidth(width), mHeight(height), mRepresentations(std::move(representations))
    {
    }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    std::int64_t ImageCount() const { return std::int64_t(mRepresentations.size()); }
    PicturePtr ImageAt(std::int64_t index) const { return mRepresentations.at(std::size_t(index)); }

private:
    int mWidth;
    int mHeight;
    std::vector<PicturePtr> mRepresentations;
};

class PictureGroup {
public:
    static std::shared_ptr<PictureGroup> Create(PicturePtr light, PicturePtr dark);
    static std::shared_ptr<PictureGroup> Create(PicturePtr light, PicturePtr dark, PicturePtr templatePicture);
    static std::shared_ptr<PictureGroup> FromLightMode(PicturePtr picture);
    static std::shared_ptr<PictureGroup> FromDarkMode(PicturePtr picture);
    static std::shared_ptr<PictureGroup> FromTemplate(PicturePtr picture);
    static std::shared_ptr<PictureGroup> FromGrayTemplate(PicturePtr picture, double contrast);

    // The best representation: the picture itself for a plain picture; for one
    // with several representations the index of the chosen one, or -1 when the
    // picture itself stays best.
    static const Platform::Picture& BestRepresentation(const Platform::Picture& picture) { return picture; }
    static std::int64_t BestRepresentation(const MultiRepresentationPicture& picture);
    static QSize BestRepresentationSize(const Platform::Picture* picture);
    static QSize BestRepresentationSize(const MultiRepresentationPicture& picture);
    // The representation drawn for a picture with several: the best one.
    static PicturePtr BestPicture(const MultiRepresentationPicture& picture);

    // The picture operations, each giving a new picture at the source's size.
    static PicturePtr MakePictureWithBestSize(const Platform::Picture* picture);
    static PicturePtr FlattenAlpha(const Platform::Picture* picture);
    static PicturePtr MakeTemplate(const Platform::Picture* picture);
    // Null when the tint fails.
    static PicturePtr ImageWithTintColor(const Platform::Picture* picture, Platform::ColorValue tint);
    static PicturePtr ImageWithTintColor(const Platform::Picture* picture, Platform::ColorValue background,
                                         Platform::ColorValue tint);
    // The background colour of controls in the appearance in force.
    static Platform::ColorValue ControlBackgroundColor();

    std::shared_ptr<PictureGroup> Clone() const;
    // A copy of Current.
    PicturePtr ToPicture() const;
    // The template (or Current) tinted; the same picture object while the tint
    // (and background) stays the same.
    PicturePtr WithTintColor(Platform::ColorValue tint);
    PicturePtr WithTintColor(Platform::ColorValue background, Platform::ColorValue tint);

    PicturePtr Current() const;
    PicturePtr Light() const { return mLightPicture; }
    PicturePtr Dark() const { return mDarkPicture; }
    PicturePtr Template() const { return mTemplatePicture; }
    bool CreatedWithLightMode() const { return mCreatedWithLightMode; }
    bool CreatedWithDarkMode() const { return mCreatedWithDarkMode; }
    bool CreatedWithTemplate() const { return mCreatedWithTemplate; }
    std::int64_t Width() const;
    std::int64_t Height() const;

    std::int64_t Resolution() const;
    void SetResolution(std::int64_t dpi);
    std::int64_t HorizontalResolution() const;
    void SetHorizontalResolution(std::int64_t dpi);
    std::int64_t VerticalResolution() const;
    void SetVerticalResolution(std::int64_t dpi);

private:
    PictureGroup(PicturePtr light, PicturePtr dark, PicturePtr templatePicture);
    void RequireLightAndDark() const;

    Platform::ColorValue mCacheBackgroundColor = 0;
    bool mCacheBackgroundColorValid = false;
    PicturePtr mCacheResult;
    Platform::ColorValue mCacheTintColor = 0;
    bool mCreatedWithDarkMode = false;
    bool mCreatedWithLightMode = false;
    bool mCreatedWithTemplate = false;
    PicturePtr mDarkPicture;
    PicturePtr mLightPicture;
    PicturePtr mTemplatePicture;
};

} // namespace Controls
