/*
 * Turns a colour model into its settings text or PostScript operator, and settings text back into
 * a model by comparing it with the texts written here, so both directions share one spelling.
 */
#include "engine/OutputColorModels.h"

QString OutputColorModelText(OutputColorModels model)
{
    switch (model) {
    case OutputColorModels::RGB: return QStringLiteral("RGB");
    case OutputColorModels::CMYK: return QStringLiteral("CMYK");
    case OutputColorModels::Grayscale: return QStringLiteral("Grayscale");
    }
    // Reached by a number outside the enumerators, which the fixed underlying type can hold.
    return {};
}

bool ReadOutputColorModel(const QString& text, OutputColorModels& model)
{
    // A model missing from this list is written but not read back.
    for (OutputColorModels candidate :
         {OutputColorModels::RGB, OutputColorModels::CMYK, OutputColorModels::Grayscale}) {
        if (QString::compare(text, OutputColorModelText(candidate), Qt::CaseInsensitive) == 0) {
            model = candidate;
            return true;
        }
    }
    return false;
}

QByteArray OutputColorOperator(OutputColorModels model)
{
    switch (model) {
    case OutputColorModels::RGB: return QByteArrayLiteral("setrgbcolor");
    case OutputColorModels::CMYK: return QByteArrayLiteral("setcmykcolor");
    case OutputColorModels::Grayscale: return QByteArrayLiteral("setgray");
    }
    return {};
}
