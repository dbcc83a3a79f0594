// The scene record, its builder and its symbology entries.
#include "preview3d/Scene.h"

#include "platform/Errors.h"
#include "preview3d/Quadrilateral.h"

namespace PhysicalPreview {

SceneSymbology::SceneSymbology(const QString& name, std::int64_t priority) : Name(name)
{
    SetPriority(priority);
}

void SceneSymbology::SetPriority(std::int64_t value)
{
    // Integer division turns 0 to 999 into 0 and -2500 into -2, while 1000 stays 1000. The
    // constructor comes through here too, so both ways of setting a priority agree.
    mPriority = value > 999 ? value : value / 1000;
}

// A negative result places a before b: priorities 3000 and 1000 give -2000. Null entries come
// first and equal each other.
std::int64_t SceneSymbology::SortDelegate(const std::shared_ptr<SceneSymbology>& a,
                                          const std::shared_ptr<SceneSymbology>& b)
{
    if (!a || !b) {
        return !a && !b ? 0 : (!a ? -1 : 1);
    }
    if (a->Priority() != b->Priority()) {
        return b->Priority() - a->Priority();
    }
    return a->Name.compare(b->Name, Qt::CaseInsensitive);
}

std::shared_ptr<PerspectiveQuadrilateral> Scene::Barcode() const
{
    if (!mBarcode) {
        throw Platform::NilObjectException();
    }
    // Handing out a clone keeps callers from moving the scene's own corners through the returned
    // object.
    return mBarcode->Clone();
}

std::shared_ptr<PerspectiveQuadrilateral> Scene::Margin() const
{
    if (!mMargin) {
        throw Platform::NilObjectException();
    }
    return mMargin->Clone();
}

QRectF Scene::MarginBounds() const
{
    return Margin()->Bounds();
}

bool Scene::HasSymbology(const QString& name) const
{
    std::int64_t priority = 0;
    return HasSymbology(name, priority);
}

// The first matching entry in list order wins and null entries are skipped. Without a match,
// priority is left untouched; SortPriority relies on this to return its initial 0 for an unknown
// name.
bool Scene::HasSymbology(const QString& name, std::int64_t& priority) const
{
    for (const auto& entry : mSymbologies) {
        if (entry && entry->Name.compare(name, Qt::CaseInsensitive) == 0) {
            priority = entry->Priority();
            return true;
        }
    }
    return false;
}

std::int64_t Scene::SortPriority(const QString& name) const
{
    std::int64_t priority = 0;
    HasSymbology(name, priority);
    return priority;
}

std::int64_t Scene::SortPriorityGroup(const QString& name) const
{
    // Thousands form the group: 2500 falls in group 2, and an unknown name in group 0.
    return SortPriority(name) / 1000;
}

// Raises NilObjectException unless the builder holds both quadrilaterals. They are cloned, so
// later changes through the builder do not reach the scene.
std::shared_ptr<Scene> Scene::Build(const SceneBuilder& builder)
{
    // The constructor is private, which std::make_shared could not call, hence the plain new.
    std::shared_ptr<Scene> scene(new Scene);
    if (!builder.Barcode) {
        throw Platform::NilObjectException();
    }
    scene->mBarcode = builder.Barcode->Clone();
    scene->mBarcodeBackgroundColor = builder.BarcodeBackgroundColor;
    scene->mBarcodeBackgroundColorForced = builder.BarcodeBackgroundColorForced;
    scene->mBarcodeColor = builder.BarcodeColor;
    scene->mBarcodeColorForced = builder.BarcodeColorForced;
    if (!builder.Margin) {
        throw Platform::NilObjectException();
    }
    scene->mMargin = builder.Margin->Clone();
    scene->mName = builder.Name;
    scene->mPhotoHeight = builder.PhotoHeight;
    scene->mPhotoResourceName = builder.PhotoResourceName;
    scene->mPhotoWidth = builder.PhotoWidth;
    for (const auto& entry : builder.Symbologies) {
        // Only the pointers are copied: a later change to an entry shows in the builder and in
        // every scene built from it.
        scene->mSymbologies.push_back(entry);
    }
    return scene;
}

SceneBuilder& SceneBuilder::Background(Platform::ColorValue color, bool forced)
{
    BarcodeBackgroundColor = color;
    BarcodeBackgroundColorForced = forced;
    return *this;
}

SceneBuilder& SceneBuilder::Foreground(Platform::ColorValue color, bool forced)
{
    BarcodeColor = color;
    BarcodeColorForced = forced;
    return *this;
}

// Keeps the caller's object without copying it, so changes made before Build still count. Null is
// accepted here and refused by Build.
SceneBuilder& SceneBuilder::SetBarcode(const std::shared_ptr<PerspectiveQuadrilateral>& quadrilateral)
{
    Barcode = quadrilateral;
    return *this;
}

SceneBuilder& SceneBuilder::SetMargin(const std::shared_ptr<PerspectiveQuadrilateral>& quadrilateral)
{
    Margin = quadrilateral;
    return *this;
}

SceneBuilder& SceneBuilder::SetName(const QString& name)
{
    Name = name;
    return *this;
}

SceneBuilder& SceneBuilder::Photo(const QString& resourceName, std::int64_t width, std::int64_t height)
{
    PhotoResourceName = resourceName;
    PhotoWidth = width;
    PhotoHeight = height;
    return *this;
}

SceneBuilder& SceneBuilder::SetSymbologies(const Scene::SymbologyList& entries)
{
    Symbologies = entries;
    return *this;
}

// Replaces the earlier list rather than adding to it. Each name gets priority 0, so SortDelegate
// orders these entries by name alone; repeated names are kept.
SceneBuilder& SceneBuilder::SetSymbologies(const QStringList& names)
{
    Symbologies.clear();
    for (const QString& name : names) {
        Symbologies.push_back(std::make_shared<SceneSymbology>(name, 0));
    }
    return *this;
}

} // namespace PhysicalPreview
