/*
 * Drives an encoder through its public interface and returns plain values that a test can compare.
 * An anonymous-namespace constant registers the font environment during static initialisation,
 * before any test body asks an encoder to draw text.
 */
#include "EncoderChecks.h"

#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"
#include "platform/Picture.h"
#include "platform/ResourceLocator.h"
#include "support/ApplicationFonts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace EncoderChecks {

namespace {

// The encoders draw their text in the application's own OCR-B face.
[[maybe_unused]] const ::testing::Environment* const Fonts =
    ::testing::AddGlobalTestEnvironment(new TestSupport::ApplicationFontsEnvironment);

} // namespace

Pairs OwnSettings(BarcodeBase& encoder)
{
    const std::shared_ptr<BarcodeSettings> all = encoder.SymbSettings();
    const std::int64_t common = encoder.BaseSettings()->Count();
    Pairs own;
    // Relies on the common entries standing first in SymbSettings, so their count is the index of
    // the encoder's first own entry. Repeated keys stay separate and in order.
    for (std::int64_t i = common; i < all->Count(); ++i) own.append({all->Key(i), all->Value(i)});
    return own;
}

std::shared_ptr<BarcodeSettings> SettingsOf(const Pairs& pairs)
{
    auto settings = std::make_shared<BarcodeSettings>();
    for (const auto& [key, value] : pairs) settings->Add(key, value);
    return settings;
}

TestSupport::Decoded ReadPicture(BarcodeBase& encoder, std::int64_t dpi)
{
    // The resolution stays set on the caller's encoder afterwards.
    encoder.SetDPI(dpi);
    const std::shared_ptr<Platform::Picture> picture = encoder.GeneratePicture();
    // An encoder with nothing to draw yields a default Decoded.
    if (!picture) return {};
    return TestSupport::DecodeOne(picture->Image());
}

QStringList FillLines(BarcodeBase& encoder)
{
    QStringList fills;
    for (const QString& line : QString::fromLatin1(encoder.GeneratePostScript()).split(QLatin1Char('\n'))) {
        // The leading space makes the match cover the whole closing operator pair.
        if (line.endsWith(QStringLiteral(" c f"))) fills << line;
    }
    return fills;
}

} // namespace EncoderChecks
