#pragma once
// The "Symbology ID" texts an encoder of a symbology of its own on zint (Data
// Matrix, PDF417) is tried with, by zint's own numbers: its own, a linear
// symbology's, another two-dimensional one's, a number zint does not know,
// and a text that is no number.

#include <QByteArray>
#include <QString>
#include <zint.h>

#include <vector>

namespace TestSupport {

struct ZintSymbologyNumber {
    QByteArray written; // the entry's text
    int zint = 0;       // the zint symbology it names; 0 for none
    const char* what;   // for the test's trace
};

// The texts for an encoder of zint's symbology own.
inline std::vector<ZintSymbologyNumber> ZintSymbologyNumbers(int own)
{
    int unknown = 1;
    while (ZBarcode_ValidID(unknown)) ++unknown;
    const int other2D = own == BARCODE_DATAMATRIX ? BARCODE_PDF417 : BARCODE_DATAMATRIX;
    return {
        {QByteArray::number(own), own, "its own"},
        {QByteArray::number(BARCODE_CODE128), BARCODE_CODE128, "a linear symbology"},
        {QByteArray::number(BARCODE_CODE11), BARCODE_CODE11, "a linear symbology"},
        {QByteArray::number(BARCODE_QRCODE), BARCODE_QRCODE, "another two-dimensional symbology"},
        {QByteArray::number(other2D), other2D, "the other encoder's"},
        {QByteArray::number(unknown), 0, "a number zint does not know"},
        {"seventy-one", 0, "no number"},
    };
}

} // namespace TestSupport
