#include "guide/grid/TileSample.h"

#include "catalogue/Generators.h"
#include "catalogue/Symbology.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/PictureFunctions.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "platform/Picture.h"

#include <cmath>

namespace TileSample {

namespace {

// The sample's encoder with the record's settings, personalised; null when it cannot be made.
std::shared_ptr<ZephralBarcodeGenerator> SampleEncoder(const Zephral::Symbology& symbology)
{
    const std::shared_ptr<ZephralBarcodeGenerator> generator = Zephral::BarcodeGenerator(symbology.Generator());
    const std::shared_ptr<BarcodeSettings> settings =
        BarcodeSettings::FromString(symbology.PreviewSettings().toLatin1());
    if (!generator || !settings) {
        return nullptr;
    }
    generator->SetSymbSettings(settings);
    Zephral::Symbology::Personalize(generator);
    return generator;
}

// The module width, in millimetres, at which a picture drawn at 400 DPI
// shows its modules; zero when the encoder gives none.
double ModuleMillimetres(BarcodeBase& encoder)
{
    const double x = encoder.XDimension();
    return std::isfinite(x) && x > 0 ? x : 0;
}

} // namespace

std::shared_ptr<Platform::Picture> Draw(const Zephral::Symbology& symbology, const QSize& pixels)
{
    if (symbology.PreviewSettings().isEmpty() || pixels.isEmpty()) {
        return nullptr;
    }
    try {
        const std::shared_ptr<ZephralBarcodeGenerator> generator = SampleEncoder(symbology);
        auto* encoder = dynamic_cast<BarcodeBase*>(generator.get());
        if (!encoder) {
            return nullptr;
        }
        const double x = ModuleMillimetres(*encoder);
        if (!(x > 0)) {
            return nullptr;
        }
        const bool text = encoder->HumanReadable();
        // The largest whole number of pixels per module at which the sample
        // fits, with its text where that is legible and fits, else without.
        for (int k = 64; k >= 1; --k) {
            const auto dpi = static_cast<std::int64_t>(std::llround(k * 25.4 / x));
            if (dpi < 1) {
                continue;
            }
            encoder->SetDPI(dpi);
            const bool legible = text && encoder->TextSize() * double(dpi) / 72.0 >= LegibleTextPixels;
            for (const bool withText : {legible, false}) {
                encoder->SetHumanReadable(withText);
                const bool fits = encoder->PixelWidth() <= pixels.width() && encoder->PixelHeight() <= pixels.height();
                if (fits || (k == 1 && !withText)) {
                    return PictureFunctions::BarcodePicture(generator, dpi);
                }
            }
        }
        return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace TileSample
