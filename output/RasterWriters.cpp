#include "output/BarcodeOutput.h"

#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "output/OutputSupport.h"
#include "platform/Errors.h"
#include "platform/Picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include <tiffio.h>

#include <cstring>

namespace BarcodeOutput {

namespace {

const QString kCannotSave = QStringLiteral("Cannot save file\n\n");

// The picture with its resolution recorded for the file.
QImage WithResolution(const Platform::Picture& picture)
{
    QImage image = picture.Image();
    image.setDotsPerMeterX(Support::DotsPerMeter(picture.HorizontalResolution()));
    image.setDotsPerMeterY(Support::DotsPerMeter(picture.VerticalResolution()));
    return image;
}

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) return {};
    return bytes;
}

bool WrittenAndNotEmpty(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir() && info.size() > 0;
}

// libtiff working on a byte array in memory.
struct MemoryFile {
    QByteArray bytes;
    toff_t position = 0;
};

tsize_t MemoryRead(thandle_t handle, tdata_t data, tsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    const toff_t available = toff_t(file->bytes.size()) > file->position ? file->bytes.size() - file->position : 0;
    const tsize_t count = tsize_t(std::min<toff_t>(available, toff_t(size)));
    std::memcpy(data, file->bytes.constData() + file->position, size_t(count));
    file->position += toff_t(count);
    return count;
}

tsize_t MemoryWrite(thandle_t handle, tdata_t data, tsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    const toff_t end = file->position + toff_t(size);
    if (end > toff_t(file->bytes.size())) file->bytes.resize(qsizetype(end));
    std::memcpy(file->bytes.data() + file->position, data, size_t(size));
    file->position = end;
    return size;
}

toff_t MemorySeek(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR) base = file->position;
    if (whence == SEEK_END) base = toff_t(file->bytes.size());
    file->position = base + offset;
    return file->position;
}

int MemoryClose(thandle_t)
{
    return 0;
}

toff_t MemorySize(thandle_t handle)
{
    return toff_t(static_cast<MemoryFile*>(handle)->bytes.size());
}

int MemoryMap(thandle_t, tdata_t*, toff_t*)
{
    return 0;
}

void MemoryUnmap(thandle_t, tdata_t, toff_t)
{
}

// RGB, 8 bits per sample, uncompressed, resolution in dots per inch.
QByteArray EncodedTIFF(const QImage& picture, double dpi)
{
    const QImage rgb = Support::Flattened(picture).convertToFormat(QImage::Format_RGB888);
    MemoryFile memory;
    TIFF* tiff = TIFFClientOpen("barcode.tif", "w", &memory, MemoryRead, MemoryWrite, MemorySeek, MemoryClose,
                                MemorySize, MemoryMap, MemoryUnmap);
    if (!tiff) return {};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(rgb.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(rgb.height()));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(dpi));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(dpi));
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    bool ok = true;
    for (int row = 0; row < rgb.height() && ok; ++row) {
        ok = TIFFWriteScanline(tiff, const_cast<uchar*>(rgb.constScanLine(row)), uint32_t(row), 0) >= 0;
    }
    TIFFClose(tiff);
    return ok ? memory.bytes : QByteArray();
}

} // namespace

std::int64_t CheckAndGetDPI(const std::shared_ptr<ArtisticLayer>& layer)
{
    std::int64_t dpi = 0;
    try {
        if (layer) {
            if (const auto base = layer->GetBase()) dpi = base->DPI();
        }
    } catch (const Platform::RuntimeException&) {
        dpi = 0;
    }
    if (dpi > 0) return dpi;
    Support::ShowMessage(kCannotSave + QStringLiteral("The DPI must be set to a positive value to save to an image file."));
    return 0;
}

bool SavePNG(const std::shared_ptr<ArtisticLayer>& layer, const QString& suggestedName, const QString& folder)
{
    if (!layer) return false;
    const QString file = PromptToSave(QStringLiteral("PNG picture (*.png)"), QStringLiteral("png"), suggestedName,
                                      folder);
    if (file.isEmpty()) return false;
    if (CheckAndGetDPI(layer) < 1) return false;
    bool done = false;
    try {
        const auto picture = layer->GeneratePicture();
        if (picture) {
            const QByteArray bytes = Encoded(WithResolution(*picture), "PNG");
            if (!bytes.isEmpty()) {
                Support::WriteReplacing(file, bytes);
                done = WrittenAndNotEmpty(file);
            }
        }
    } catch (const Platform::RuntimeException&) {
        done = false;
    }
    if (done) {
        Support::AttachDocumentIcon(file, layer);
        return true;
    }
    Support::ShowMessage(kCannotSave + QStringLiteral("Unable to write to PNG file."));
    return false;
}

bool SaveBMP(const std::shared_ptr<ArtisticLayer>& layer, const QString& suggestedName, const QString& folder)
{
    if (!layer) return false;
    const QString file = PromptToSave(QStringLiteral("BMP picture (*.bmp)"), QStringLiteral("bmp"), suggestedName,
                                      folder);
    if (file.isEmpty()) return false;
    if (CheckAndGetDPI(layer) < 1) return false;
    const auto picture = layer->GeneratePicture();
    if (!picture) return false;
    bool done = false;
    try {
        const QByteArray bytes = Encoded(Support::Flattened(WithResolution(*picture)), "BMP");
        if (!bytes.isEmpty()) {
            Support::WriteReplacing(file, bytes);
            done = WrittenAndNotEmpty(file);
        }
    } catch (const Platform::IOException&) {
        done = false;
    }
    if (done) {
        Support::AttachDocumentIcon(file, layer);
        return true;
    }
    Support::ShowMessage(kCannotSave + QStringLiteral("Unable to write to BMP file."));
    return false;
}

bool SaveTIFF(const std::shared_ptr<ArtisticLayer>& layer, const QString& suggestedName, const QString& folder)
{
    if (!layer) return false;
    const QString file = PromptToSave(QStringLiteral("TIFF picture (*.tif *.tiff *.jfx)"), QStringLiteral("tif"),
                                      suggestedName, folder);
    if (file.isEmpty()) return false;
    const std::int64_t dpi = CheckAndGetDPI(layer);
    if (dpi < 1) return false;
    const auto picture = layer->GeneratePicture();
    if (!picture) return false;
    bool done = false;
    try {
        const QByteArray bytes = EncodedTIFF(picture->Image(), double(dpi));
        if (!bytes.isEmpty()) {
            Support::WriteReplacing(file, bytes);
            done = WrittenAndNotEmpty(file);
        }
    } catch (const Platform::IOException&) {
        done = false;
    }
    if (done) {
        Support::AttachDocumentIcon(file, layer);
        return true;
    }
    Support::ShowMessage(kCannotSave + QStringLiteral("Unable to write to TIFF file."));
    return false;
}

} // namespace BarcodeOutput
