#pragma once
// What the two barcode readers of the camera hand over for one symbol, in
// plain values: the barcode detector's observation and the fallback reader's
// result. The capture fills them from the detector and reader it uses; tests
// fill them by hand.

#include <QPoint>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <optional>

// One symbol found by the barcode detector.
struct DetectorObservation {
    // The detector's symbology identifiers.
    enum class Symbology : std::int64_t {
        Other = 0,
        Aztec,
        Codabar,
        Code128,
        Code39,
        Code39Checksum,
        Code39FullASCII,
        Code39FullASCIIChecksum,
        Code93,
        Code93i,
        DataMatrix,
        EAN13,
        EAN8,
        GS1DataBar,
        GS1DataBarExpanded,
        GS1DataBarLimited,
        I2of5,
        I2of5Checksum,
        ITF14,
        MicroPDF417,
        MicroQR,
        PDF417,
        QR,
        UPCE,
    };

    Symbology symbology = Symbology::Other;
    // The decoded text, without the add-on.
    QString payload;
    // The decoded add-on text; empty when none was read.
    QString supplementalPayload;
    // Corners in fractions of the frame, origin at its lower left; absent when
    // the detector gives none.
    std::optional<QPointF> bottomLeft, bottomRight, topLeft, topRight;
    // The detector's confidence; clamped to 0 to 1 by the result.
    double confidence = 0;
    bool colorInverted = false;
    bool gs1DataCarrier = false;
    // The payload of a Full ASCII Code 39 has already had its character pairs
    // ("+A") turned into the characters they stand for ("a").
    bool fullASCIIDecoded = false;
};

// One symbol read by the fallback reader.
struct ReaderResult {
    // The reader's format bits.
    enum Format : std::int64_t {
        None = 0,
        Aztec = 1,
        Codabar = 2,
        Code39 = 4,
        Code93 = 8,
        Code128 = 16,
        DataBar = 32,
        DataBarExpanded = 64,
        DataMatrix = 128,
        EAN8 = 256,
        EAN13 = 512,
        ITF = 1024,
        MaxiCode = 2048,
        PDF417 = 4096,
        QRCode = 8192,
        UPCA = 16384,
        UPCE = 32768,
        MicroQRCode = 65536,
        RMQRCode = 131072,
        DXFilmEdge = 262144,
        DataBarLimited = 524288,
    };

    // One format bit; a combination or any other value is no known format.
    std::int64_t format = None;
    // The decoded text; an EAN/UPC read with its add-on is "<digits> <add-on>".
    QString text;
    // Corners in whole pixels of the picture read, origin at its top left.
    QPoint bottomLeft, bottomRight, topLeft, topRight;
    bool inverted = false;
    // The symbol carried GS1 data (an FNC1 in first position).
    bool gs1 = false;
};
