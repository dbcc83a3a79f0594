#include "output/BarcodeOutput.h"

#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsBlock.h"
#include "engine/ValueCalculations.h"
#include "output/OutputSupport.h"
#include "platform/Errors.h"

#include <QDate>
#include <cmath>

#ifndef TESSALY_VERSION_TEXT
#define TESSALY_VERSION_TEXT "26.2"
#endif

namespace BarcodeOutput {

namespace {

QByteArray WithLineFeeds(QByteArray text)
{
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text;
}

} // namespace

QByteArray GeneratePostScript(const std::shared_ptr<ArtisticLayer>& layer, bool includeSettings)
{
    if (!layer) return {};
    const double width = layer->MillimeterWidth() * 72 / 25.4;
    const double height = layer->MillimeterHeight() * 72 / 25.4;
    if (!std::isfinite(width) || !std::isfinite(height)) {
        throw Platform::InvalidArgumentException(QStringLiteral("The artwork has no finite size."));
    }
    QByteArray text;
    text += "%!PS-Adobe-3.0 EPSF-3.0\n";
    text += "%%BoundingBox: 0 0 " + QByteArray::number(ValueCalculations::TruncatedInteger(std::ceil(width))) + ' ' +
            QByteArray::number(ValueCalculations::TruncatedInteger(std::ceil(height))) + '\n';
    text += "%%HiResBoundingBox: 0 0 " + ValueCalculations::FormatPS(width, 5).toLatin1() + ' ' +
            ValueCalculations::FormatPS(height, 5).toLatin1() + '\n';
    text += "%%Creator: (Tessaly " TESSALY_VERSION_TEXT ")\n";
    text += "%%Title: (Tessaly Barcode)\n";
    text += "%%CreationDate: " + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + '\n';
    text += "%%LanguageLevel: 2\n";
    text += "%%EndComments\n";
    if (includeSettings) {
        if (const auto settings = layer->SavedSettings()) {
            text += '\n';
            // The text form escapes the characters that end a comment line, so
            // every value is kept as it is and nothing of it can run.
            text += settings->ToString();
            text += '\n';
            // Refused before the drawing is made, so that nothing is written
            // that File > Open or the render tool would refuse.
            if (const auto fault = SettingsBlock::WriteFault(text.size())) {
                throw Platform::IOException(*fault);
            }
        }
    }
    text += layer->GeneratePostScript();
    return WithLineFeeds(text);
}

QByteArray GetEPSData(const std::shared_ptr<ArtisticLayer>& layer)
{
    return GeneratePostScript(layer, true);
}

bool SaveEPS(const std::shared_ptr<ArtisticLayer>& layer, const QString& suggestedName, const QString& folder)
{
    if (!layer) return false;
    const QString file =
        PromptToSave(QStringLiteral("EPS document (*.eps *.epsf)"), QStringLiteral("eps"), suggestedName, folder);
    if (file.isEmpty()) return false;
    // Built before the file is touched, so a failure leaves any old file as it was.
    const QByteArray document = GeneratePostScript(layer, true);
    Support::WriteReplacing(file, document);
    Support::AttachDocumentIcon(file, layer);
    return true;
}

} // namespace BarcodeOutput
