// The scene photograph drawn over its background, keeping the pixels of its
// place between paints.

#include "editor/preview/ScenePhotoDrawing.h"

#include <QPainter>
#include <cmath>
#include <utility>

namespace ZephralPreview {

// The pixels of the place are the background's and the photograph's alone: they
// are drawn once into a picture at the device's own pixels, with the device's
// transform (so that every sample and every edge's coverage is the one the
// device gets), and copied while the photograph, the place, the background and
// the transform stay.
void ScenePhotoDrawing::Draw(QPainter& painter, const QImage& photo, const QRectF& destination, const QRectF& source,
                             const Background& background)
{
    const QTransform device = painter.deviceTransform();
    const QTransform world = painter.worldTransform();
    const auto whole = [](double v) { return v == std::floor(v); };
    const QRectF mapped = device.mapRect(destination);
    const QRect place = mapped.toAlignedRect();
    const QRectF covered = device.mapRect(background.Covered);
    if (background.Key.isEmpty() || !background.Draw || device.type() > QTransform::TxTranslate ||
        world.type() > QTransform::TxTranslate || !whole(device.dx()) || !whole(device.dy()) ||
        painter.opacity() != 1 || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        !(mapped.width() > 0 && mapped.height() > 0) || place.left() < 0 || place.top() < 0 || place.right() > 32766 ||
        place.bottom() > 32766 || !covered.contains(QRectF(place))) {
        painter.drawImage(destination, photo, source);
        return;
    }
    Kept& kept = mKept;
    if (kept.Pixels.isNull() || kept.PhotoKey != photo.cacheKey() || kept.BackgroundKey != background.Key ||
        kept.Destination != destination || kept.Source != source || kept.Device != device ||
        kept.Hints != int(painter.renderHints()) || kept.Place != place) {
        kept = Kept();
        QImage pixels(place.right() + 1, place.bottom() + 1, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&pixels);
        p.setRenderHints(painter.renderHints());
        p.setTransform(device);
        p.setClipRect(place.translated(-int(device.dx()), -int(device.dy())));
        background.Draw(p);
        p.drawImage(destination, photo, source);
        p.end();
        kept.PhotoKey = photo.cacheKey();
        kept.BackgroundKey = background.Key;
        kept.Destination = destination;
        kept.Source = source;
        kept.Device = device;
        kept.Hints = int(painter.renderHints());
        kept.Place = place;
        kept.Pixels = std::move(pixels);
    }
    // Opaque, the background's and so the photograph's pixels: copied as they are.
    painter.save();
    painter.setWorldTransform(QTransform::fromTranslate(world.dx() - device.dx(), world.dy() - device.dy()));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(place.topLeft(), kept.Pixels, place);
    painter.restore();
}

} // namespace ZephralPreview
