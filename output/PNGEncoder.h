#pragma once
// PNG bytes of a picture in the smallest colour form that decodes to exactly
// the picture's pixels (the chunks before the image data written by libpng, the
// image data filtered and compressed here with zlib):
//   - every pixel opaque, black and white only: 1-bit gray;
//   - opaque, up to 16 colours: a 1-, 2- or 4-bit palette;
//   - opaque, gray only: 8-bit gray;
//   - opaque, up to 256 colours: an 8-bit palette;
//   - opaque, more colours: 24-bit RGB;
//   - any pixel not fully opaque: 32-bit RGBA (not premultiplied), or on
//     request, with up to 256 colours (alpha included), a palette of those
//     colours with their alpha in a transparency table.
// The resolution is kept (pHYs in dots per metre, when the image has one). An
// 8-bit gray image is written as the opaque picture of its grays.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace BarcodeOutput::PNG {

// A text chunk: Latin-1 text as tEXt, any other as UTF-8 iTXt.
struct Text {
    QString key;
    QString text;
};

// How a picture not fully opaque is held.
enum class Transparency { RGBA, Palette };

// How hard the image data is compressed: zlib's default level, or its fastest
// (some 4x faster on barcode pictures, a few percent larger), for files that
// are a cache.
enum class Compression { Default, Fast };

// The file's bytes; empty for a null image or when libpng fails.
QByteArray Encoded(const QImage& image, const QList<Text>& texts = {});
QByteArray Encoded(const QImage& image, const QList<Text>& texts, Transparency transparency,
                   Compression compression = Compression::Default);

} // namespace BarcodeOutput::PNG
