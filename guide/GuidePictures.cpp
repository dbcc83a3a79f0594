/*
 * Hands out pictures by name, asking a replaceable source on the first request and sharing the
 * kept copy afterwards. A failed load throws and is not kept, so the next request asks the source
 * again.
 */
#include "guide/GuidePictures.h"

#include "platform/Errors.h"

#include <QHash>

namespace GuidePictures {

namespace {

struct Store {
    std::function<QImage(const QString&)> source;
    QHash<QString, std::shared_ptr<Platform::Picture>> kept;
};

Store& TheStore()
{
    static Store store;
    return store;
}

} // namespace

std::shared_ptr<Platform::Picture> Picture(const QString& name)
{
    Store& store = TheStore();
    if (const auto found = store.kept.constFind(name); found != store.kept.constEnd()) {
        return found.value();
    }
    const QImage image = store.source ? store.source(name) : QImage();
    if (image.isNull()) {
        throw Platform::IOException(QStringLiteral("The picture \"%1\" cannot be opened.").arg(name));
    }
    auto picture = std::make_shared<Platform::Picture>(image.width(), image.height());
    picture->Image() = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    store.kept.insert(name, picture);
    return picture;
}

void SetPictureSource(std::function<QImage(const QString& name)> source)
{
    TheStore().source = std::move(source);
    // Names are looked up in the new source from here on; pictures already handed out live on
    // through their shared pointers.
    TheStore().kept.clear();
}

} // namespace GuidePictures
