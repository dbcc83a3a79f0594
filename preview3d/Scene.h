#pragma once
// Mock-up scenes: a product photograph among the application's resources
// ("Mockups" folder), where on it the barcode and its margin lie (two
// perspective quadrilaterals in the photograph's pixels; the barcode's
// physical size in metres), the colours the scene may impose on the barcode,
// and the symbologies it suits with a priority each ("*" for every one).
//
// The catalogue is read once from the built-in scene table (a JSON array of
// scene records, stored packed like the other data tables); a load that fails
// leaves it unloaded, and every later query tries again.

#include "platform/ColorValue.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {
class Picture;
}

namespace PhysicalPreview {

class PerspectiveQuadrilateral;

class SceneSymbology {
public:
    SceneSymbology(const QString& name, std::int64_t priority);

    QString Name;
    std::int64_t Priority() const { return mPriority; }
    // Above 999 stored as set; anything else divided by 1000 toward zero.
    void SetPriority(std::int64_t value);

    QVariantMap ToDictionary() const;
    // "Dictionary parse error." without a name or with a value that cannot be read.
    static std::shared_ptr<SceneSymbology> FromDictionary(const QVariantMap* dictionary);
    // Higher priority first, then by name ignoring letter case.
    static std::int64_t SortDelegate(const std::shared_ptr<SceneSymbology>& a,
                                     const std::shared_ptr<SceneSymbology>& b);

private:
    std::int64_t mPriority = 0;
};

class SceneBuilder;

class Scene {
public:
    using SymbologyList = std::vector<std::shared_ptr<SceneSymbology>>;

    // Copies on every read; NilObjectException for a scene without one.
    std::shared_ptr<PerspectiveQuadrilateral> Barcode() const;
    std::shared_ptr<PerspectiveQuadrilateral> Margin() const;
    QRectF MarginBounds() const;
    Platform::ColorValue BarcodeBackgroundColor() const { return mBarcodeBackgroundColor; }
    bool BarcodeBackgroundColorForced() const { return mBarcodeBackgroundColorForced; }
    Platform::ColorValue BarcodeColor() const { return mBarcodeColor; }
    bool BarcodeColorForced() const { return mBarcodeColorForced; }
    QString Name() const { return mName; }
    QString PhotoResourceName() const { return mPhotoResourceName; }
    std::int64_t PhotoWidth() const { return mPhotoWidth; }
    std::int64_t PhotoHeight() const { return mPhotoHeight; }
    // The photograph, from a one-entry cache shared by all scenes. IOException
    // "Missing photo resource name.", "Cannot find Mockups resources.", "Cannot
    // find mockup photo resource." or "Cannot open mockup photo resource.".
    std::shared_ptr<Platform::Picture> Photo() const;

    bool HasSymbology(const QString& name) const;
    bool HasSymbology(const QString& name, std::int64_t& priority) const;
    std::int64_t SortPriority(const QString& name) const;
    std::int64_t SortPriorityGroup(const QString& name) const;
    SymbologyList Symbologies() const { return mSymbologies; }

    QVariantMap ToDictionary() const;
    QString ToJSON() const;
    // "Dictionary parse error." / "JSON parse error." (InvalidArgumentException).
    static std::shared_ptr<Scene> FromDictionary(const QVariantMap* dictionary);
    static std::shared_ptr<Scene> FromJSON(const QString& text);
    static std::shared_ptr<Scene> Build(const SceneBuilder& builder);

    // ---- The catalogue ----
    static void LoadScenes();
    static std::vector<std::shared_ptr<Scene>> ForSymbology(const QString& name);
    static std::vector<std::shared_ptr<Scene>> Scenes();
    // OutOfBoundsException outside 0..LastIndex.
    static std::shared_ptr<Scene> SceneAt(std::int64_t index);
    static std::int64_t Count();
    static std::int64_t FirstIndex();
    static std::int64_t LastIndex();
    // Replaces the stored table the catalogue reads (nothing: the built-in one)
    // and marks the catalogue unloaded.
    static void UseSceneTable(const std::optional<QByteArray>& stored);
    // How often a record has been read since start (for the load-once rule).
    static std::int64_t RecordsRead();

    // Colour texts "#RRGGBBAA" (AA the opacity).
    static QString ColorToRGBA(Platform::ColorValue color);
    static Platform::ColorValue RGBAToColor(const QString& text);

    // A picture's size in pixels: JPEG files from their markers, else by
    // opening them. IOException when it cannot be read.
    static std::optional<QSizeF> PictureSize(const QString& path);
    // Raises InvalidArgumentException "File does not begin with JPEG
    // signature." or "File is malformed JPEG.", IOException when unreadable.
    static QSizeF PictureSizeFromJPEGMarker(const QString& path);

private:
    Scene() = default;
    static QString MockupResource(const QString& name);
    static std::optional<QSizeF> PictureSizeFromJPEGImporter(const QString& path);
    static std::optional<QSizeF> PictureSizeFromOpen(const QString& path);
    void ScaleScene();

    std::shared_ptr<PerspectiveQuadrilateral> mBarcode;
    Platform::ColorValue mBarcodeBackgroundColor = Platform::MakeColorValue(255, 255, 255);
    bool mBarcodeBackgroundColorForced = false;
    Platform::ColorValue mBarcodeColor = Platform::MakeColorValue(0, 0, 0);
    bool mBarcodeColorForced = false;
    std::shared_ptr<PerspectiveQuadrilateral> mMargin;
    QString mName;
    std::int64_t mPhotoHeight = 0;
    QString mPhotoResourceName;
    std::int64_t mPhotoWidth = 0;
    SymbologyList mSymbologies;
};

class SceneBuilder {
public:
    SceneBuilder& Background(Platform::ColorValue color, bool forced);
    SceneBuilder& Foreground(Platform::ColorValue color, bool forced);
    SceneBuilder& SetBarcode(const std::shared_ptr<PerspectiveQuadrilateral>& quadrilateral);
    SceneBuilder& SetMargin(const std::shared_ptr<PerspectiveQuadrilateral>& quadrilateral);
    SceneBuilder& SetName(const QString& name);
    SceneBuilder& Photo(const QString& resourceName, std::int64_t width, std::int64_t height);
    SceneBuilder& SetSymbologies(const Scene::SymbologyList& entries);
    SceneBuilder& SetSymbologies(const QStringList& names);
    std::shared_ptr<Scene> Build() const { return Scene::Build(*this); }

    std::shared_ptr<PerspectiveQuadrilateral> Barcode;
    Platform::ColorValue BarcodeBackgroundColor = Platform::MakeColorValue(255, 255, 255);
    bool BarcodeBackgroundColorForced = false;
    Platform::ColorValue BarcodeColor = Platform::MakeColorValue(0, 0, 0);
    bool BarcodeColorForced = false;
    std::shared_ptr<PerspectiveQuadrilateral> Margin;
    QString Name;
    std::int64_t PhotoHeight = 0;
    QString PhotoResourceName;
    std::int64_t PhotoWidth = 0;
    Scene::SymbologyList Symbologies;
};

// Start-up of the mock-up preview: loads the scene catalogue.
void Initialize();

} // namespace PhysicalPreview
