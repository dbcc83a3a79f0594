#pragma once
// The barcode generator of the application's own engine that redraws a scan
// result: a new encoder of the symbology read, in its default state, given the
// value read (and the add-on, the GS1 element strings, and light bars on dark
// for an inverted symbol).

#include <QString>
#include <memory>
#include <vector>

class BarcodeScannerResult;
class GS1ElementString;
class ZephralBarcodeGenerator;

namespace ScanGenerator {

using Elements = std::vector<std::shared_ptr<GS1ElementString>>;

// The generator for a result; none for no result, a symbology without an
// encoder, a Data Matrix with an add-on, and GS1 content that is no valid
// element string text. Failures other than invalid arguments pass on.
std::shared_ptr<ZephralBarcodeGenerator> FromResult(const BarcodeScannerResult* result);

// The 14 digits of a value that is one GTIN-14, bare or under "01" or
// "(01)"; the empty text otherwise.
QString DataBarGTIN14(const QString& value);

// The element strings of a scanned GS1 text, read raw (AIs without
// parentheses) or else formatted ("(AI)data"); a new list of new elements.
// InvalidArgumentException when neither reading passes every check.
Elements ValueToElementStrings(const QString& value);

} // namespace ScanGenerator
