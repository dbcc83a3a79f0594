#pragma once
// TIFF files of a picture: RGB, 8 bits per sample, uncompressed, top-left
// orientation, the resolution in dots per inch. Transparent pixels are laid on
// white first, as in every opaque format; an 8-bit gray picture is opaque.

#include <QByteArray>
#include <QImage>

#include <tiffio.h>

namespace BarcodeOutput::TIFFEncoder {

// Writes the picture's tags and rows into an open TIFF; false when libtiff
// refuses a row. The caller flushes and closes it.
bool Write(TIFF* tiff, const QImage& picture, double dpi);

// The whole file's bytes; empty when libtiff fails.
QByteArray Encoded(const QImage& picture, double dpi);

} // namespace BarcodeOutput::TIFFEncoder
