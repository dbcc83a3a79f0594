#include "engine/ZephralBarcodeGenerator.h"

#include "engine/BarcodeSettings.h"

QString ZephralBarcodeGenerator::ReportTitle()
{
    const auto settings = SymbSettings();
    const QString symbology = settings ? settings->Value(QStringLiteral("Symbology")) : QString();
    return (symbology + QStringLiteral(" Barcode Report")).trimmed();
}
