/*
 * Writes a layer as a temporary EPS, PDF or PNG file and returns its path, or an empty string when
 * there is no file to use. EPS and PDF go to the folder asked for when it exists, PNG to the
 * private temporary folder. The PNG is rendered at a resolution of the caller's choice, which
 * ResolutionSwap sets on the layer's shared encoder and takes back afterwards.
 */
#include "output/BarcodeOutput.h"

#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "output/OutputSupport.h"
#include "output/PNGEncoder.h"
#include "platform/Errors.h"
#include "platform/Picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace BarcodeOutput {

namespace {

QString TargetFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return (!folder.isEmpty() && info.exists() && info.isDir()) ? folder : PrivateTemporaryFolder();
}

// Puts an encoder's resolution and width adjustment back however the
// rendering ends.
class ResolutionSwap {
public:
    // The width adjustment counts in dots, so it is scaled with the resolution: 10 at 600 DPI
    // becomes 5 at 300. Halves round away from zero, and an old resolution of zero or less gives 0
    // instead of a division by zero.
    ResolutionSwap(BarcodeBase& base, std::int64_t dpi)
        : mBase(base), mDPI(base.DPI()), mWidthAdjustment(base.WidthAdjustment())
    {
        mBase.SetDPI(dpi);
        const double scaled = mDPI > 0 ? double(mWidthAdjustment) * (double(dpi) / double(mDPI)) : 0.0;
        mBase.SetWidthAdjustment(std::int64_t(std::round(scaled)));
    }
    ~ResolutionSwap()
    {
        // Puts back the saved numbers instead of scaling again, so rounding costs nothing: 3 that
        // became 2 returns as 3.
        mBase.SetDPI(mDPI);
        mBase.SetWidthAdjustment(mWidthAdjustment);
    }
    ResolutionSwap(const ResolutionSwap&) = delete;
    ResolutionSwap& operator=(const ResolutionSwap&) = delete;

private:
    // A reference, so the encoder must outlive the swap; SaveTempPNG holds it by shared pointer
    // around the block.
    BarcodeBase& mBase;
    std::int64_t mDPI;
    std::int64_t mWidthAdjustment;
};

} // namespace

QString SaveTempEPS(const std::shared_ptr<ArtisticLayer>& layer, const QString& folder)
{
    if (!layer) return {};
    return Support::WriteNewFree(QStringLiteral("barcode"), QStringLiteral("eps"), TargetFolder(folder),
                                 GeneratePostScript(layer, false));
}

QString SaveTempPDF(const std::shared_ptr<ArtisticLayer>& layer, const QString& folder)
{
    if (!layer) return {};
    // Asks for a name first, to skip the rendering when none can be had. The name itself is not
    // used: WriteNewFree gets stem and folder again.
    if (GetTempFile(QStringLiteral("barcode"), QStringLiteral("pdf"), TargetFolder(folder)).isEmpty()) return {};
    const QByteArray pdf = GeneratePDFData(layer);
    if (pdf.isEmpty()) return {};
    return Support::WriteNewFree(QStringLiteral("barcode"), QStringLiteral("pdf"), TargetFolder(folder), pdf);
}

QString SaveTempPNG(const std::shared_ptr<ArtisticLayer>& layer, std::int64_t dpi)
{
    if (!layer || dpi < 1) return {};
    const auto base = layer->GetBase();
    if (!base) return {};
    if (GetTempFile(QStringLiteral("barcode"), QStringLiteral("png"), PrivateTemporaryFolder()).isEmpty()) return {};
    QString file;
    bool good = false;
    try {
        QByteArray bytes;
        {
            // The inner block ends the swap before the file is written, and an exception while
            // rendering ends it too.
            ResolutionSwap swap(*base, dpi);
            const auto picture = layer->GeneratePicture();
            if (picture) {
                QImage image = picture->Image();
                // QImage keeps resolution per metre: 300 DPI is about 11811.
                image.setDotsPerMeterX(Support::DotsPerMeter(picture->HorizontalResolution()));
                image.setDotsPerMeterY(Support::DotsPerMeter(picture->VerticalResolution()));
                bytes = PNG::Encoded(image);
            }
        }
        if (!bytes.isEmpty()) {
            file = Support::WriteNewFree(QStringLiteral("barcode"), QStringLiteral("png"), PrivateTemporaryFolder(),
                                         bytes);
            good = !file.isEmpty() && QFileInfo(file).size() > 0;
        }
    } catch (const Platform::RuntimeException&) {
        good = false;
    }
    return good ? file : QString();
}

} // namespace BarcodeOutput
