#include "guide/grid/TileSample.h"

#include "catalogue/Generators.h"
#include "catalogue/Symbology.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/PictureFunctions.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "platform/Picture.h"

#include <cmath>
#include <optional>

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
        const auto dpiOf = [x](int k) { return static_cast<std::int64_t>(std::llround(k * 25.4 / x)); };
        // The light margin goes round the sample, in whole modules of k pixels.
        const QSizeF zone = Zephral::Symbology::QuietZoneModules(symbology.Generator(), *generator);
        int modulePixels = 1;
        const auto margin = [&] {
            return QSize(int(std::ceil(zone.width())) * modulePixels, int(std::ceil(zone.height())) * modulePixels);
        };
        const auto fits = [&](bool withText) {
            encoder->SetHumanReadable(withText);
            const QSize around = margin() * 2;
            return encoder->PixelWidth() + around.width() <= pixels.width() &&
                   encoder->PixelHeight() + around.height() <= pixels.height();
        };
        // How the sample is drawn at k pixels per module: with its text where
        // that is legible and fits, else without where that fits; none where
        // neither fits. A sample too wide even at one pixel per module is left
        // to the record's own picture, resampled to the area.
        const auto variant = [&](int k) -> std::optional<bool> {
            modulePixels = k;
            const std::int64_t dpi = dpiOf(k);
            encoder->SetDPI(dpi);
            if (text && encoder->TextSize() * double(dpi) / 72.0 >= LegibleTextPixels && fits(true)) {
                return true;
            }
            if (fits(false)) {
                return false;
            }
            return std::nullopt;
        };
        // The largest k from 1 to 64 that has a variant. A sample only grows
        // with k, so the ks that have one run from the least up to that k,
        // which halving the range finds.
        int least = 1;
        while (least <= 64 && dpiOf(least) < 1) {
            ++least;
        }
        if (least > 64 || !variant(least)) {
            return nullptr;
        }
        int found = least;
        int above = 65;
        while (above - found > 1) {
            const int k = (found + above) / 2;
            (variant(k) ? found : above) = k;
        }
        const bool withText = *variant(found);
        encoder->SetDPI(dpiOf(found));
        encoder->SetHumanReadable(withText);
        modulePixels = found;
        return Zephral::Symbology::WithQuietZone(PictureFunctions::BarcodePicture(generator, dpiOf(found)), *generator,
                                                 margin());
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace TileSample
