#include "app/ProjectResources.h"

#include "platform/Errors.h"
#include "platform/ResourceLocator.h"

#include <QHash>

namespace ProjectResources {

QImage Picture(const QString& name)
{
    static QHash<QString, QImage> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd()) {
        return *it;
    }
    const QString path = Platform::ResourceLocator::Item(QStringLiteral("Pictures/") + name + QStringLiteral(".png"));
    QImage picture;
    if (!path.isEmpty()) {
        picture.load(path);
    }
    if (!picture.isNull()) {
        cache.insert(name, picture);
    }
    return picture;
}

void TrashFile(const QVariantList&) {}

void InDesignInsert(const QVariantList&)
{
    throw Platform::ShellNotAvailableException(QStringLiteral("InDesign is not available on this system."));
}

} // namespace ProjectResources
