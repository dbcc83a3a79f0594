#include "output/BarcodeOutput.h"

#include "engine/ArtisticLayer.h"
#include "output/OutputSupport.h"
#include "platform/Errors.h"
#include "platform/Picture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace BarcodeOutput {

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
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

bool CopyPicture(const std::shared_ptr<ArtisticLayer>& layer)
{
    if (!layer) return false;
    const auto picture = layer->GeneratePicture();
    if (!picture || picture->Image().isNull()) return false;
    QImage image = picture->Image();
    image.setDotsPerMeterX(Support::DotsPerMeter(picture->HorizontalResolution()));
    image.setDotsPerMeterY(Support::DotsPerMeter(picture->VerticalResolution()));
    QGuiApplication::clipboard()->setImage(image);
    return true;
}

} // namespace BarcodeOutput
