#pragma once
// Reading the two-dimensional encoders back: their pictures and PostScript
// decoded by zxing-cpp with the error-correction level and the symbology
// identifier, module sampling, and settings as (key, value) pairs.

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class BarcodeBase;
class BarcodeSettings;

namespace TwoDChecks {

struct Reading {
    bool valid = false;
    QString text;
    QString format;              // zxing's name: "DataMatrix", "PDF417", "QRCode"
    QString ecLevel;             // "L".."H" for QR Code, the level number for PDF417
    QString symbologyIdentifier; // "]d2" for GS1 Data Matrix
};

// Reads one symbol from a picture laid on white with a margin (the encoders
// may draw no quiet zone of their own). zxing-cpp 1.4 reads no symbol made of
// separate dots; as readers of dot-peened marks do, a closeDots above 0 first
// grows every dark pixel by that many pixels so that neighbouring dots join.
Reading Read(const QImage& picture, int closeDots = 0);

// The encoder's raster picture at dpi, read.
Reading ReadPicture(BarcodeBase& encoder, std::int64_t dpi, int closeDots = 0);

// The encoder's PostScript as an EPS file rendered by Ghostscript at dpi, read.
Reading ReadPostScript(BarcodeBase& encoder, std::int64_t dpi, int closeDots = 0);

// Dark ('1') and light ('0') of each module of a picture whose symbol starts
// at the pixel offset and has modules of the given size in pixels, sampled
// at the module centres.
QStringList SampleModules(const QImage& picture, int rows, int columns, double modulePixels, double offset = 0);

using Pairs = QList<QPair<QString, QString>>;
std::shared_ptr<BarcodeSettings> SettingsOf(const Pairs& pairs);
// The entries the encoder writes after the common ones.
Pairs OwnSettings(BarcodeBase& encoder);

// Body lines of a PostScript document that contain the fragment.
QStringList LinesWith(const QByteArray& postScript, const QByteArray& fragment);

// libqrencode's own modules of a text in 8-bit mode at the level (0 L .. 3 H),
// row by row as '1'/'0'; empty when it refuses the text.
QStringList QRCodeLibraryModules(const QByteArray& text, int level);

} // namespace TwoDChecks
