/*
 * Answers the report title and the lookup of one entry from the settings a symbol writes.
 */
#include "engine/ZephralBarcodeGenerator.h"

#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"

QString ZephralBarcodeGenerator::ReportTitle()
{
    const auto settings = SymbSettings();
    const QString symbology = settings ? settings->Value(QStringLiteral("Symbology")) : QString();
    return (symbology + QStringLiteral(" Barcode Report")).trimmed();
}

std::optional<QString> ZephralBarcodeGenerator::WrittenEntry(const QString& key)
{
    const auto settings = SymbSettings();
    std::optional<QString> written;
    for (std::int64_t i = 0; settings && i < settings->Count(); ++i) {
        // The scan goes on after a hit, so a repeated key gives its last value.
        if (SettingsText::SameKey(settings->Key(i), key)) written = settings->Value(i);
    }
    return written;
}
