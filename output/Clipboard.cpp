/*
 * Puts a barcode on the system clipboard, either as PDF data or as a bitmap that carries its
 * resolution. Both routes build and test their content before they touch the clipboard, so a false
 * result leaves what was there. Some refusals are explained in a message; a null layer or an empty
 * picture in CopyPicture just gives false.
 */
#include "output/BarcodeOutput.h"

#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "output/OutputSupport.h"
#include "platform/Errors.h"
#include "platform/Picture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace BarcodeOutput {

// An IOException becomes an empty array, which CopyPDF tests for; other exceptions pass on to the
// caller.
QByteArray GetPDFData(const std::shared_ptr<ArtisticLayer>& layer)
{
    try {
        return GeneratePDFData(layer);
    } catch (const Platform::IOException&) {
        return {};
    }
}

bool CopyPDF(const std::shared_ptr<ArtisticLayer>& layer)
{
    if (!CheckPostScriptToolAvailability(QStringLiteral("Copying vector graphics"))) return false;
    const QByteArray pdf = GetPDFData(layer);
    if (pdf.isEmpty()) {
        Support::ShowMessage(
            QStringLiteral("Unknown Error\n\nAn unknown error occurred while generating vector graphics."));
        return false;
    }
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/pdf"), pdf);
    // The clipboard takes ownership of the QMimeData, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

bool CopyPicture(const std::shared_ptr<ArtisticLayer>& layer)
{
    if (!layer) return false;
    // A picture that cannot be made is refused in words, as a save refuses it.
    const auto base = layer->GetBase();
    // A layer without a base counts as 0 DPI and is refused below.
    const std::int64_t dpi = base ? base->DPI() : 0;
    const QString cannotCopy = QStringLiteral("Cannot copy picture\n\n");
    if (dpi < 1) {
        Support::ShowMessage(cannotCopy + QStringLiteral("The DPI must be set to a positive value to copy a picture."));
        return false;
    }
    if (const auto fault = Platform::Picture::SizeFault(layer->PixelWidth(), layer->PixelHeight(), dpi)) {
        Support::ShowMessage(cannotCopy + QStringLiteral("Unable to copy the picture: %1.").arg(*fault));
        return false;
    }
    const auto picture = layer->GeneratePicture();
    if (!picture || picture->Image().isNull()) return false;
    QImage image = picture->Image();
    // QImage holds its resolution in dots per meter. Setting it detaches this copy, so the
    // picture's own image keeps its values.
    image.setDotsPerMeterX(Support::DotsPerMeter(picture->HorizontalResolution()));
    image.setDotsPerMeterY(Support::DotsPerMeter(picture->VerticalResolution()));
    QGuiApplication::clipboard()->setImage(image);
    return true;
}

} // namespace BarcodeOutput
