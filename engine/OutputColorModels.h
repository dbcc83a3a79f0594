#pragma once
// Colour models in which a barcode is output. The encoder base names this
// type BarcodeBase::ColorModels. The stored number is not limited to the
// three members: a number outside them has no settings text and no
// PostScript colour operator.

#include <QByteArray>
#include <QString>
#include <cstdint>

enum class OutputColorModels : std::int64_t { RGB = 0, CMYK = 1, Grayscale = 2 };

// "RGB", "CMYK" or "Grayscale"; empty for any other number.
QString OutputColorModelText(OutputColorModels model);

// Reads a settings text ignoring letter case. Any other text leaves model
// unchanged and gives false.
bool ReadOutputColorModel(const QString& text, OutputColorModels& model);

// "setrgbcolor", "setcmykcolor" or "setgray"; empty for any other number.
QByteArray OutputColorOperator(OutputColorModels model);
