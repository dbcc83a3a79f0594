#pragma once
// TIFF files of a picture: RGB, 8 bits per sample, uncompressed, top-left
// orientation, the resolution in dots per inch. Transparent pixels are laid on
// white first, as in every opaque format.

#include <QByteArray>
#include <QImage>

#include <tiffio.h>

namespace BarcodeOutput::TIFFEncoder {

// Writes the picture's tags and rows into an open TIFF; false when libtiff
// refuses a row or cannot be loaded (its library is opened on first use). The caller flushes and closes it.
bool Write(TIFF* tiff, const QImage& picture, double dpi);

// The whole file's bytes; empty when libtiff fails.
QByteArray Encoded(const QImage& picture, double dpi);

// The picture as Write and Encoded take it: an 8-bit gray picture as the
// 24-bit RGB of its levels (opaque, laid on white as it is), any other as it
// is.
QImage Prepared(const QImage& picture);

} // namespace BarcodeOutput::TIFFEncoder
