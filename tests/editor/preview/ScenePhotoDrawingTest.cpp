// The scene photograph's drawing against QPainter::drawImage itself, on the
// first paint and on the paints that reuse its kept pixels.

#include "editor/preview/ScenePhotoDrawing.h"

#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// The generator is seeded, so equal arguments give equal pixels and a failing case can be
// repeated. Neighbouring pixels are unrelated, so sampling even a fraction of a pixel off changes
// the result.
QImage Noise(int width, int height, quint32 seed, bool opaque)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb c = random.generate();
            // Premultiplied pixels must have no colour channel above their alpha, and raw random
            // values would break that. With opaque set the alpha is 255, which leaves the colour
            // as it is.
            line[x] = qPremultiply(qRgba(qRed(c), qGreen(c), qBlue(c), opaque ? 255 : qAlpha(c)));
        }
    }
    return image;
}

struct Case {
    const char* name;
    QPointF translation;
    QRectF destination;
    QRectF source;
};

// The preview's own hints: antialiased, with smooth scaling.
void Prepare(QPainter& painter, const QPointF& translation)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.translate(translation);
}

// The background as the preview's is drawn: opaque, over the whole device.
ZephralPreview::ScenePhotoDrawing::Background Under(const QImage& pixels, const QPointF& translation)
{
    // The painter is already translated when this runs, so drawing at minus the translation lands
    // on the device's origin: with {7, 3} the image goes to (-7, -3) and covers the device from
    // (0, 0). The cache key differs between two images made separately, which lets the backgrounds
    // be told apart. The function holds its own QImage, so the pixels live as long as it does.
    return {QByteArray::number(pixels.cacheKey()), QRectF(-translation, QSizeF(pixels.size())),
            [pixels, translation](QPainter& painter) { painter.drawImage(-translation, pixels); }};
}

QImage Reference(const QImage& background, const QImage& photo, const Case& c)
{
    QImage target(background.size(), QImage::Format_ARGB32_Premultiplied);
    // Red here and green in Drawn: a pixel left uncovered would differ between the two images and
    // fail the comparison.
    target.fill(Qt::red);
    QPainter painter(&target);
    Prepare(painter, c.translation);
    Under(background, c.translation).Draw(painter);
    painter.drawImage(c.destination, photo, c.source);
    return target;
}

QImage Drawn(ZephralPreview::ScenePhotoDrawing& drawing, const QImage& background, const QImage& photo, const Case& c)
{
    QImage target(background.size(), QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::green);
    QPainter painter(&target);
    Prepare(painter, c.translation);
    const auto under = Under(background, c.translation);
    under.Draw(painter);
    drawing.Draw(painter, photo, c.destination, c.source, under);
    return target;
}

TEST(ScenePhotoDrawing, DrawsAsDrawImageDoesOnEveryPaint)
{
    const QImage background = Noise(520, 440, 1, true);
    // Same size as the first, other seed: only the content, and with it the cache key, changes.
    const QImage other = Noise(520, 440, 3, true);
    const Case cases[] = {
        {"fractional place", {0, 0}, {11.37, 20.81, 477.25, 397.6}, {120.5, 40.25, 1100.8, 917.3}},
        {"whole place", {0, 0}, {10, 12, 400, 300}, {0, 0, 1200, 1000}},
        {"moved by whole pixels", {7, 3}, {0.5, 0.5, 300.4, 250.7}, {33.3, 10, 900, 760}},
        {"moved by part of a pixel", {7.5, 3.25}, {0.5, 0.5, 300.4, 250.7}, {33.3, 10, 900, 760}},
        {"narrower than a pixel", {0, 0}, {40.2, 50.1, 0.6, 200.3}, {0, 0, 10, 1000}},
        {"beyond the device", {0, 0}, {-20.4, 300.3, 600.2, 250.9}, {0, 0, 1200, 500}},
        {"at the device's end", {0, 0}, {100.5, 200.5, 419.5, 239.5}, {0, 0, 1200, 1000}},
        {"enlarged", {0, 0}, {3.3, 4.4, 500.1, 420.2}, {600.1, 500.2, 100.3, 80.4}},
    };
    for (const bool opaque : {true, false}) {
        const QImage photo = Noise(1200, 1000, 2, opaque);
        ZephralPreview::ScenePhotoDrawing kept; // one drawing over every case, as the preview keeps one
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (opaque ? ", opaque" : ", translucent"));
            // Made anew for the case, so its first paint finds nothing kept and its second repeats
            // the very same arguments.
            ZephralPreview::ScenePhotoDrawing fresh;
            const QImage expected = Reference(background, photo, c);
            EXPECT_EQ(Drawn(fresh, background, photo, c), expected) << "first paint";
            EXPECT_EQ(Drawn(fresh, background, photo, c), expected) << "kept pixels";
            EXPECT_EQ(Drawn(kept, background, photo, c), expected) << "after another place";
            // Another background is drawn under the photograph again.
            EXPECT_EQ(Drawn(fresh, other, photo, c), Reference(other, photo, c)) << "another background";
        }
    }
}

} // namespace
