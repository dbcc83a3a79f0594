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

namespace {

// The header lines, with the bounding box's numbers as given.
QByteArray HeaderLines(const QByteArray& width, const QByteArray& height, const QByteArray& hiResWidth,
                       const QByteArray& hiResHeight)
{
    QByteArray text;
    text += "%!PS-Adobe-3.0 EPSF-3.0\n";
    text += "%%BoundingBox: 0 0 " + width + ' ' + height + '\n';
    text += "%%HiResBoundingBox: 0 0 " + hiResWidth + ' ' + hiResHeight + '\n';
    text += "%%Creator: (Tessaly " TESSALY_VERSION_TEXT ")\n";
    text += "%%Title: (Tessaly Barcode)\n";
    text += "%%CreationDate: " + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + '\n';
    text += "%%LanguageLevel: 2\n";
    text += "%%EndComments\n";
    return text;
}

// The header lines of the layer, whose size is measured.
QByteArray Header(ArtisticLayer& layer)
{
    const double width = layer.MillimeterWidth() * 72 / 25.4;
    const double height = layer.MillimeterHeight() * 72 / 25.4;
    if (!std::isfinite(width) || !std::isfinite(height)) {
        throw Platform::InvalidArgumentException(QStringLiteral("The artwork has no finite size."));
    }
    return HeaderLines(QByteArray::number(ValueCalculations::TruncatedInteger(std::ceil(width))),
                       QByteArray::number(ValueCalculations::TruncatedInteger(std::ceil(height))),
                       ValueCalculations::FormatPS(width, 5).toLatin1(),
                       ValueCalculations::FormatPS(height, 5).toLatin1());
}

// The settings block after the blank line that opens it, with the blank line
// that ends it; empty without settings.
QByteArray SettingsLines(ArtisticLayer& layer)
{
    const auto settings = layer.SavedSettings();
    if (!settings) return {};
    // The text form escapes the characters that end a comment line, so every
    // value is kept as it is and nothing of it can run.
    return '\n' + settings->ToString() + '\n';
}

// The header lines at their shortest, whatever the artwork's size.
qsizetype ShortestHeader()
{
    static const qsizetype shortest = HeaderLines("0", "0", "0", "0").size();
    return shortest;
}

} // namespace

QByteArray GeneratePostScript(const std::shared_ptr<ArtisticLayer>& layer, bool includeSettings)
{
    if (!layer) return {};
    // Settings that would end past what the readers scan are refused before
    // the artwork is measured or drawn, so that nothing is written that File
    // > Open or the render tool would refuse.
    const QByteArray settings = includeSettings ? SettingsLines(*layer) : QByteArray();
    if (const auto fault =
            SettingsBlock::WriteFault(ShortestHeader(), settings.size(), SettingsBlock::Before::AtLeast)) {
        throw Platform::IOException(*fault);
    }
    QByteArray text = Header(*layer);
    if (const auto fault = SettingsBlock::WriteFault(text.size(), settings.size())) {
        throw Platform::IOException(*fault);
    }
    text += settings;
    text += layer->GeneratePostScript();
    return WithLineFeeds(text);
}

std::optional<QString> SettingsFault(const std::shared_ptr<ArtisticLayer>& layer)
{
    if (!layer) return std::nullopt;
    const QByteArray settings = SettingsLines(*layer);
    // Measuring the artwork of a long text takes a while: settings too large
    // with the shortest header are refused without it.
    if (auto fault = SettingsBlock::WriteFault(ShortestHeader(), settings.size(), SettingsBlock::Before::AtLeast))
        return fault;
    return SettingsBlock::WriteFault(Header(*layer).size(), settings.size());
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
