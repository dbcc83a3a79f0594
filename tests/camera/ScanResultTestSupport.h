/*
 * Each builder fills one input record and passes it to the BarcodeScannerResult constructor with a
 * null second argument, so tests get a result without running a reader.
 */
#pragma once
// Scan results made by hand from the readers' input records.

#include "camera/BarcodeScannerResult.h"

#include <memory>
#include <ostream>

// Stays outside ScanTests because GoogleTest finds PrintTo by argument-dependent lookup, and
// QString belongs to the global namespace.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace ScanTests {

using Symbologies = BarcodeScannerResult::Symbologies;
using Result = std::shared_ptr<BarcodeScannerResult>;

inline Result FromReader(std::int64_t format, const QString& text, bool inverted = false, bool gs1 = false)
{
    ReaderResult r;
    r.format = format;
    r.text = text;
    r.inverted = inverted;
    r.gs1 = gs1;
    // The same upright rectangle for every result, 100 wide (110 - 10) and 50 high (70 - 20), with
    // y growing downwards.
    r.topLeft = QPoint(10, 20);
    r.topRight = QPoint(110, 20);
    r.bottomLeft = QPoint(10, 70);
    r.bottomRight = QPoint(110, 70);
    return std::make_shared<BarcodeScannerResult>(r, nullptr);
}

inline Result FromDetector(DetectorObservation::Symbology symbology, const QString& payload,
                           const QString& supplemental = {}, double confidence = 1.0)
{
    DetectorObservation o;
    o.symbology = symbology;
    o.payload = payload;
    o.supplementalPayload = supplemental;
    o.confidence = confidence;
    return std::make_shared<BarcodeScannerResult>(o, nullptr);
}

} // namespace ScanTests
