// The scene photograph drawn into its place over the preview's background, as
// QPainter::drawImage draws it there, with the pixels of the place kept from the
// last paint.

#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QTransform>
#include <functional>

class QPainter;

namespace ZephralPreview {

class ScenePhotoDrawing {
public:
    // The opaque background already drawn under the photograph: what tells it
    // (empty when it cannot be told, or is not opaque), the area it covers and
    // how it is drawn.
    struct Background {
        QByteArray Key;
        QRectF Covered;
        std::function<void(QPainter&)> Draw;
    };

    // Draws source of photo into destination over background, pixel for pixel
    // as painter.drawImage(destination, photo, source) does there.
    void Draw(QPainter& painter, const QImage& photo, const QRectF& destination, const QRectF& source,
              const Background& background);

private:
    // The kept pixels, in the device's pixels (only Place is drawn).
    struct Kept {
        qint64 PhotoKey = 0;
        QByteArray BackgroundKey;
        QRectF Destination;
        QRectF Source;
        QTransform Device;
        int Hints = 0;
        QRect Place;
        QImage Pixels;
    };
    Kept mKept;
};

} // namespace ZephralPreview
