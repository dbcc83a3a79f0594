/*
 * Gives the writers their file creation, message box, icon and picture helpers. An icon goes from
 * the layer's size in millimetres to a DPI, then to a picture, which is attached at once or drawn
 * later from a closure that holds the layer.
 */
#include "output/OutputSupport.h"

#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/PictureFunctions.h"
#include "output/BarcodeOutput.h"
#include "output/OutputDialogs.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/Picture.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace BarcodeOutput::Support {

namespace {

// The exception for a call that failed with the error number, the system's words in the message.
Platform::IOException SystemFailure(const char* message, const QString& path, int error)
{
    // Both texts go in with one arg call, so a "%2" inside the path is not taken for a place
    // marker. The error number travels along because callers such as SavePDF tell a refused write
    // by it.
    return Platform::IOException(
        QString::fromLatin1(message).arg(Platform::NameInMessage(path), QString::fromLocal8Bit(std::strerror(error))),
        error);
}

} // namespace

QString WriteNewFree(const QString& name, const QString& extension, const QString& folder, const QByteArray& bytes)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = GetTempFile(name, extension, folder);
        if (path.isEmpty()) return {};
        const QByteArray name8 = QFile::encodeName(path);
        // O_EXCL makes the creation fail if the name exists, so a file made by someone else since
        // GetTempFile is never overwritten.
        const int fd = ::open(name8.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw SystemFailure("Cannot create %1: %2", path, errno);
        }
        int error = WriteAll(fd, bytes);
        // Closing can report a write error that came late. An earlier error is kept, and an
        // interrupted close is not counted as a failure.
        if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
        if (error != 0) {
            ::unlink(name8.constData());
            // The error was saved before the unlink, which may change errno.
            throw SystemFailure("Cannot write %1: %2", path, error);
        }
        return path;
    }
    // After 100 names lost to others the result is the same as when no name is free.
    return {};
}

void ShowMessage(const QString& text)
{
    Platform::MessageDialogRequest request;
    request.Message = text;
    OutputDialogs::Current().ShowMessage(request);
}

namespace {

std::int64_t FittingDPI(double longestMillimetres, std::int64_t iconSide, std::int64_t most)
{
    // The negated comparison also catches NaN, which a plain "<= 0" would let through.
    if (!(longestMillimetres > 0) || !std::isfinite(longestMillimetres)) return most;
    // A raster grows by a pixel for its edge, and the measure rounds up.
    const std::int64_t side = iconSide - 1;
    // For 50 mm, 127 * 25.4 / 50 is 64.5, giving 64 DPI; for 10 mm it is 322, which is capped at
    // 200.
    const double fitting = std::floor(double(side) * 25.4 / longestMillimetres);
    // Compared as doubles before the conversion, since the quotient for a tiny length may not fit
    // an integer.
    std::int64_t dpi = fitting >= double(most) ? most : std::max<std::int64_t>(1, std::int64_t(fitting));
    while (dpi > 1 && BarcodeBase::PixelsOf(longestMillimetres, dpi) > side) --dpi;
    return dpi;
}

} // namespace

std::int64_t DocumentIconDPI(double longestMillimetres)
{
    return FittingDPI(longestMillimetres, DocumentIconSide, 200);
}

std::shared_ptr<Platform::Picture> DocumentIconPicture(const std::shared_ptr<ArtisticLayer>& layer)
{
    if (!layer) return nullptr;
    double longest = 0;
    try {
        longest = std::max(layer->MillimeterWidth(), layer->MillimeterHeight());
    } catch (const Platform::RuntimeException&) {
        // An artwork that cannot be measured counts as having no size and is tried at 200 DPI.
        longest = 0;
    }
    return PictureFunctions::BarcodePicture(layer, DocumentIconDPI(longest));
}

void AttachDocumentIcon(const QString& file, const std::shared_ptr<ArtisticLayer>& layer)
{
    if (!DocumentIconsWritten()) return;
    try {
        SetDocumentIcon(file, DocumentIconPicture(layer));
    } catch (const Platform::RuntimeException&) {
        // The file is written; only its icon is missing.
    }
}

void AttachDocumentIconDrawnLater(const QString& file, std::shared_ptr<ArtisticLayer> layer)
{
    if (!DocumentIconsWritten() || !layer) return;
    // The closure owns the layer, keeping it alive until the drawing is done.
    SetDocumentIconDrawn(file, [layer = std::move(layer)] { return DocumentIconPicture(layer); });
}

int DotsPerMeter(double dpi)
{
    // An inch is 0.0254 m: 300 DPI gives 11811.02, rounded to 11811.
    return int(std::lround(dpi / 0.0254));
}

QImage Flattened(const QImage& picture)
{
    QImage flat(picture.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the white must be there before the picture is
    // blended over it.
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
    }
    // The new image does not take over the resolution by itself.
    flat.setDotsPerMeterX(picture.dotsPerMeterX());
    flat.setDotsPerMeterY(picture.dotsPerMeterY());
    return flat;
}

} // namespace BarcodeOutput::Support
