#pragma once
// Independent oracles for barcode tests: zxing-cpp reads pictures, libzint encodes
// reference module patterns.

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace TestSupport {

struct Decoded {
    bool valid = false;
    QString text;   // UTF-8 text; EAN/UPC with add-on read as "<digits> <add-on>"
    QString format; // zxing format name, e.g. "EAN-13"
    QString symbologyIdentifier; // e.g. "]e0"
};

// Reads exactly one symbol from the picture (transparent pixels count as white).
// Linear symbols must be read one at a time with zxing-cpp 1.4.
Decoded DecodeOne(const QImage& picture, bool readAddOn = true, bool tryHarder = true);

// Reader switches for the symbologies that need them.
struct DecodeOptions {
    bool code39Extended = false;
    bool code39CheckDigit = false;
    bool itfCheckDigit = false;
    bool codabarStartStop = false;
};

// DecodeOne with those switches.
Decoded DecodeOneWith(const QImage& picture, const DecodeOptions& options);

// Reads the picture after flattening it onto white, with the symbol turned by a
// quarter turn when rotate is set.
Decoded DecodeFile(const QString& pngPath, bool readAddOn = true);

// Encodes with libzint and returns the module rows as strings of '1' (dark) and
// '0' (light), without quiet zones. option1..3 are zint's option_1..option_3
// (-1 leaves the default). Empty on a zint error; error receives zint's text.
QStringList ZintModules(int symbology, const QByteArray& data, int option1 = -1, int option2 = -1,
                        int option3 = -1, int inputMode = 0, QString* error = nullptr);

// Widths of the alternating bar/space runs of a module row, starting with a bar.
std::vector<int> RunLengths(const QString& modules);

// Renders an EPS/PS file to a PNG with Ghostscript at dpi; returns the PNG path or
// an empty text on failure (stderr goes to *log).
QString RenderWithGhostscript(const QString& epsPath, int dpi, QString* log = nullptr);

} // namespace TestSupport
