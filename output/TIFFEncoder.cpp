/*
 * Encodes a picture as an uncompressed RGB TIFF through libtiff, either into a TIFF the caller has
 * opened or into a byte array. Library loads libtiff's functions once, and Write and Encoded give
 * up early when that failed. Encoded opens a TIFF on a MemoryFile, whose Memory callbacks stand in
 * for file access, lets Write set the tags and rows, and closes it before taking the bytes.
 */
#include "output/TIFFEncoder.h"

#include "output/OutputSupport.h"
#include "platform/SharedLibrary.h"

#include <algorithm>
#include <cstring>

namespace BarcodeOutput::TIFFEncoder {

namespace {

// libtiff's functions, from its library opened when the first TIFF is written:
// no other format needs it or the decoders it loads.
struct Functions {
    // Taking the types from tiffio.h with decltype keeps each pointer's signature equal to the
    // declaration the calls are compiled against.
    decltype(&TIFFClientOpen) ClientOpen = nullptr;
    decltype(&TIFFClose) Close = nullptr;
    decltype(&TIFFSetField) SetField = nullptr;
    decltype(&TIFFDefaultStripSize) DefaultStripSize = nullptr;
    decltype(&TIFFWriteScanline) WriteScanline = nullptr;
    // Holds the result of resolving the functions; the pointers may be called when it is true.
    bool Usable = false;
};

const Functions& Library()
{
    // Initialised once, on the first call, even with several threads. A failed load is kept too:
    // later calls find Usable false and do not try again.
    static const Functions functions = [] {
        // Static, so that the library object outlives this lambda, whose resolved pointers stay in
        // use afterwards.
        static Platform::SharedLibrary library(TESSALY_TIFF_LIBRARY);
        Functions f;
        f.Usable = library.Resolve("TIFFClientOpen", f.ClientOpen, "TIFFClose", f.Close, "TIFFSetField", f.SetField,
                                   "TIFFDefaultStripSize", f.DefaultStripSize, "TIFFWriteScanline", f.WriteScanline);
        return f;
    }();
    return functions;
}

// libtiff working on a byte array in memory.
struct MemoryFile {
    QByteArray bytes;
    toff_t position = 0;
};

// Gives what is left when less than size remains: with 10 bytes, position 8 and a request for 4,
// it copies 2 and returns 2. At or past the end it returns 0.
tsize_t MemoryRead(thandle_t handle, tdata_t data, tsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    // The comparison comes first because toff_t is unsigned: subtracting a position past the end
    // would wrap to a huge count.
    const toff_t available = toff_t(file->bytes.size()) > file->position ? file->bytes.size() - file->position : 0;
    const tsize_t count = tsize_t(std::min<toff_t>(available, toff_t(size)));
    std::memcpy(data, file->bytes.constData() + file->position, size_t(count));
    file->position += toff_t(count);
    return count;
}

// Overwrites from the position and grows the array when needed: with 10 bytes and position 8,
// writing 4 replaces the last 2 and makes the size 12.
tsize_t MemoryWrite(thandle_t handle, tdata_t data, tsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    const toff_t end = file->position + toff_t(size);
    if (end > toff_t(file->bytes.size())) file->bytes.resize(qsizetype(end));
    std::memcpy(file->bytes.data() + file->position, data, size_t(size));
    file->position = end;
    return size;
}

// Any whence other than SEEK_CUR and SEEK_END counts from the start. The position is not held to
// the array's size; MemoryWrite grows the array when it writes there.
toff_t MemorySeek(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR) base = file->position;
    if (whence == SEEK_END) base = toff_t(file->bytes.size());
    file->position = base + offset;
    return file->position;
}

// Nothing to release: the MemoryFile belongs to Encoded, which reads its bytes after the close.
int MemoryClose(thandle_t)
{
    return 0;
}

toff_t MemorySize(thandle_t handle)
{
    return toff_t(static_cast<MemoryFile*>(handle)->bytes.size());
}

// Zero tells libtiff that the data cannot be mapped, so it goes through the read callback.
int MemoryMap(thandle_t, tdata_t*, toff_t*)
{
    return 0;
}

void MemoryUnmap(thandle_t, tdata_t, toff_t) {}

} // namespace

bool Write(TIFF* tiff, const QImage& picture, double dpi)
{
    const Functions& lib = Library();
    if (!lib.Usable) return false;
    const QImage rgb = Support::Flattened(picture).convertToFormat(QImage::Format_RGB888);
    // TIFFSetField takes variable arguments, so the compiler converts nothing to a tag's type. The
    // casts supply the width libtiff reads for each tag and must stay.
    lib.SetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(rgb.width()));
    lib.SetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(rgb.height()));
    lib.SetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    lib.SetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    lib.SetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    lib.SetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    lib.SetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
    lib.SetField(tiff, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
    lib.SetField(tiff, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    lib.SetField(tiff, TIFFTAG_XRESOLUTION, float(dpi));
    lib.SetField(tiff, TIFFTAG_YRESOLUTION, float(dpi));
    // Zero lets libtiff choose the rows per strip. It works from the size of a row, so width,
    // samples and bits must be set before.
    lib.SetField(tiff, TIFFTAG_ROWSPERSTRIP, lib.DefaultStripSize(tiff, 0));
    for (int row = 0; row < rgb.height(); ++row) {
        // Rows are passed one by one because QImage pads them to 4 bytes: 5 pixels fill 15 bytes
        // of a 16-byte row, and libtiff takes the 15.
        if (lib.WriteScanline(tiff, const_cast<uchar*>(rgb.constScanLine(row)), uint32_t(row), 0) < 0) return false;
    }
    return true;
}

QByteArray Encoded(const QImage& picture, double dpi)
{
    const Functions& lib = Library();
    if (!lib.Usable) return {};
    MemoryFile memory;
    TIFF* tiff = lib.ClientOpen("barcode.tif", "w", &memory, MemoryRead, MemoryWrite, MemorySeek, MemoryClose,
                                MemorySize, MemoryMap, MemoryUnmap);
    if (!tiff) return {};
    const bool ok = Write(tiff, picture, dpi);
    // Closing writes what libtiff still holds, the directory included, so the bytes are complete
    // after this call. It also frees the handle when Write failed.
    lib.Close(tiff);
    return ok ? memory.bytes : QByteArray();
}

QImage Prepared(const QImage& picture)
{
    if (picture.format() != QImage::Format_Grayscale8) return picture;
    QImage rgb(picture.size(), QImage::Format_RGB888);
    // Null for a picture without pixels or when memory runs out; the input is then returned
    // unchanged.
    if (rgb.isNull()) return picture;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* from = picture.constScanLine(y);
        uchar* to = rgb.scanLine(y);
        // Each gray level fills red, green and blue, so 128 becomes 128, 128, 128; the target
        // moves three bytes for each source byte.
        for (int x = 0; x < picture.width(); ++x, to += 3) to[0] = to[1] = to[2] = from[x];
    }
    return rgb;
}

} // namespace BarcodeOutput::TIFFEncoder
