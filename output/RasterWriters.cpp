#include "output/BarcodeOutput.h"

#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/RenderSurface.h"
#include "output/OutputSupport.h"
#include "output/PNGEncoder.h"
#include "output/TIFFEncoder.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/Picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include <cstring>
#include <functional>
#include <optional>

namespace BarcodeOutput {

namespace {

// Why a write of file failed: the words after the file's name in the
// writers' own message (a link not followed, a file that is no regular file),
// else the system's words for its error; empty when neither says.
QString ReasonOf(const Platform::IOException& e, const QString& file)
{
    const QString named = QStringLiteral("Cannot write %1: ").arg(Platform::NameInMessage(file));
    if (e.Message().startsWith(named)) {
        QString reason = e.Message().mid(named.size());
        if (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
        return reason;
    }
    if (e.ErrorNumber() != 0) return QString::fromLocal8Bit(std::strerror(int(e.ErrorNumber())));
    return {};
}

const QString kCannotSave = QStringLiteral("Cannot save file\n\n");

// The picture as held (8-bit gray where it was drawn so) with its resolution
// recorded for the file.
QImage WithResolution(const Platform::Picture& picture)
{
    QImage image = picture.Pixels();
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

// How a saver treats the picture it could not have.
enum class MissingPicture {
    // Making the picture is part of the write: no picture, or a runtime error
    // while making, encoding or writing it, is reported as a failed write.
    Reported,
    // The picture is made first: without one the saver gives false with no
    // message and its errors pass on; only I/O errors of the write are
    // reported.
    Quiet,
};

// What a picture file format adds to the common saving steps.
struct RasterFormat {
    QString name;      // in the failure message
    QString filter;    // of the save prompt
    QString extension; // without the dot
    MissingPicture missingPicture;
    // Whether the encoder writes a picture held in 8-bit gray as the same bytes
    // as its 32-bit form, so the picture may be drawn so.
    bool gray;
    // The file's bytes for the picture at the DPI; empty when it cannot be encoded.
    std::function<QByteArray(const Platform::Picture&, std::int64_t)> encode;
};

// Writes the bytes to the file in place of any earlier one; false for no
// bytes or when no file of some size came of it.
bool Write(const QString& file, const QByteArray& bytes)
{
    if (bytes.isEmpty()) return false;
    Support::WriteReplacing(file, bytes);
    return WrittenAndNotEmpty(file);
}

// Prompts, checks the DPI, makes the picture, encodes and writes it, then
// marks the file with its icon or reports the failure.
bool SaveRaster(const std::shared_ptr<ArtisticLayer>& layer, const QString& suggestedName, const QString& folder,
                const RasterFormat& format)
{
    if (!layer) return false;
    const QString file = PromptToSave(format.filter, format.extension, suggestedName, folder);
    if (file.isEmpty()) return false;
    const std::int64_t dpi = CheckAndGetDPI(layer);
    if (dpi < 1) return false;
    if (const auto fault = Platform::Picture::SizeFault(layer->PixelWidth(), layer->PixelHeight(), dpi)) {
        Support::ShowMessage(kCannotSave + QStringLiteral("Unable to write to %1 file: %2.").arg(format.name, *fault));
        return false;
    }
    bool done = false;
    // The system's reason for a write that failed, when it gave one.
    QString reason;
    const auto written = [&](const Platform::Picture& picture) {
        try {
            return Write(file, format.encode(picture, dpi));
        } catch (const Platform::IOException& e) {
            reason = ReasonOf(e, file);
            return false;
        }
    };
    std::optional<RenderSurface::GrayPictures> gray;
    if (format.gray) gray.emplace();
    if (format.missingPicture == MissingPicture::Reported) {
        try {
            const auto picture = layer->GeneratePicture();
            gray.reset();
            done = picture && written(*picture);
        } catch (const Platform::IOException& e) {
            // What kept the picture from being drawn: text whose face cannot be used.
            reason = e.Message();
            if (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
            done = false;
        } catch (const Platform::RuntimeException&) {
            done = false;
        }
    } else {
        const auto picture = layer->GeneratePicture();
        gray.reset();
        if (!picture) return false;
        done = written(*picture);
    }
    gray.reset();
    if (done) {
        Support::AttachDocumentIcon(file, layer);
        return true;
    }
    Support::ShowMessage(
        kCannotSave + (reason.isEmpty() ? QStringLiteral("Unable to write to %1 file.").arg(format.name)
                                        : QStringLiteral("Unable to write to %1 file: %2.").arg(format.name, reason)));
    return false;
}

} // namespace

std::optional<QString> PictureFault(ArtisticLayer& layer)
{
    const auto base = layer.GetBase();
    const std::int64_t dpi = base ? base->DPI() : 0;
    if (dpi < 1) return QStringLiteral("the DPI must be set to a positive value to save to an image file.");
    if (const auto fault = Platform::Picture::SizeFault(layer.PixelWidth(), layer.PixelHeight(), dpi)) {
        return *fault + QLatin1Char('.');
    }
    return std::nullopt;
}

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
    Support::ShowMessage(kCannotSave +
                         QStringLiteral("The DPI must be set to a positive value to save to an image file."));
    return 0;
}

bool SavePNG(const std::shared_ptr<ArtisticLayer>& layer, const QString& suggestedName, const QString& folder)
{
    static const RasterFormat png{
        QStringLiteral("PNG"),
        QStringLiteral("PNG picture (*.png)"),
        QStringLiteral("png"),
        MissingPicture::Reported,
        true,
        [](const Platform::Picture& picture, std::int64_t) { return PNG::Encoded(WithResolution(picture)); }};
    return SaveRaster(layer, suggestedName, folder, png);
}

bool SaveBMP(const std::shared_ptr<ArtisticLayer>& layer, const QString& suggestedName, const QString& folder)
{
    static const RasterFormat bmp{QStringLiteral("BMP"),
                                  QStringLiteral("BMP picture (*.bmp)"),
                                  QStringLiteral("bmp"),
                                  MissingPicture::Quiet,
                                  false,
                                  [](const Platform::Picture& picture, std::int64_t) {
                                      return Encoded(Support::Flattened(WithResolution(picture)), "BMP");
                                  }};
    return SaveRaster(layer, suggestedName, folder, bmp);
}

bool SaveTIFF(const std::shared_ptr<ArtisticLayer>& layer, const QString& suggestedName, const QString& folder)
{
    static const RasterFormat tiff{QStringLiteral("TIFF"),
                                   QStringLiteral("TIFF picture (*.tif *.tiff *.jfx)"),
                                   QStringLiteral("tif"),
                                   MissingPicture::Quiet,
                                   true,
                                   [](const Platform::Picture& picture, std::int64_t dpi) {
                                       return TIFFEncoder::Encoded(TIFFEncoder::Prepared(picture.Pixels()),
                                                                   double(dpi));
                                   }};
    return SaveRaster(layer, suggestedName, folder, tiff);
}

} // namespace BarcodeOutput
