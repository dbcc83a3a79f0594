#pragma once
// Reading every barcode in a picture with zxing-cpp. zxing-cpp 1.4 aborts when
// asked for more than one linear symbol at once, so linear symbols are read one
// at a time, each masked out before the next read; two-dimensional symbols are
// read together. The library has no inverted-image option: a second pass over
// the inverted picture reads light-on-dark symbols, marked inverted.

#include "platform/BarcodeReadings.h"

#include <QImage>
#include <cstdint>
#include <vector>

namespace Platform {

struct ReaderOptions {
    // Format bits (ReaderResult::Format) to look for; 0 for every format.
    std::int64_t formats = 0;
    bool readEanAddOn = true;
    bool isPure = false;
    std::int64_t maxNumberOfSymbols = 255;
    std::int64_t minLineCount = 3;
    bool returnCodabarStartEnd = true;
    bool tryCode39ExtendedMode = true;
    bool tryDownscale = true;
    bool tryHarder = true;
    bool tryInvert = true;
    bool tryRotate = true;
    bool validateCode39CheckSum = false;
    bool validateITFCheckSum = false;
};

// One symbol as the reader decoded it, with what the detector needs besides.
struct ReadSymbol {
    ReaderResult result;
    // The modifier of its symbology identifier ("]A4" gives '4').
    char identifierModifier = 0;
};

// Every valid symbol found, linear ones first in the order read, at most
// maxNumberOfSymbols. GS1 content keeps the reader's raw text (element
// strings run together, FNC1 as the group separator 0x1D), flagged gs1.
std::vector<ReadSymbol> ReadBarcodes(const QImage& picture, const ReaderOptions& options);

} // namespace Platform
