#pragma once
// Independent oracles for barcode tests: zxing-cpp reads pictures, libzint encodes
// reference module patterns.

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

struct Decoded {
    bool valid = false;
    QString text;                // UTF-8 text; EAN/UPC with add-on read as "<digits> <add-on>"
    QString format;              // zxing format name, e.g. "EAN-13"
    QString symbologyIdentifier; // e.g. "]e0"
    QString ecLevel;             // the error-correction level read: "L".."H" for QR Code, "0".."8" for PDF417
    QByteArray bytes;            // the content as the symbol carries it, before a character set reads it
};

// Reader switches; the defaults read EAN/UPC add-ons and try harder.
struct DecodeOptions {
    bool readAddOn = true;
    bool tryHarder = true;
    bool code39Extended = false;
    bool code39CheckDigit = false;
    bool itfCheckDigit = false;
    bool codabarStartStop = false;
};

// Reads exactly one symbol from the picture (transparent pixels count as white).
// Linear symbols must be read one at a time with zxing-cpp 1.4.
Decoded DecodeOneWith(const QImage& picture, const DecodeOptions& options);
Decoded DecodeOne(const QImage& picture, bool readAddOn = true, bool tryHarder = true);

// Encodes with libzint and returns the module rows as strings of '1' (dark) and
// '0' (light), without quiet zones. option1..3 are zint's option_1..option_3
// (-1 leaves the default). Empty on a zint error; error receives zint's text.
QStringList ZintModules(int symbology, const QByteArray& data, int option1 = -1, int option2 = -1, int option3 = -1,
                        int inputMode = 0, QString* error = nullptr);

// Whether libzint encodes the data with the options (-1 leaves zint's
// default) at its input mode and ECI; error receives zint's text when not.
struct ZintOptions {
    int option1 = -1, option2 = -1, option3 = -1;
    int inputMode = 0;
    int eci = 0;
};
bool ZintEncodes(int symbology, const QByteArray& data, const ZintOptions& options, QString* error = nullptr);

// libzint's own raster of the data at the given pixels a module (its scale, to
// the quarter it takes: pixels a module in halves), black on white, with its
// default quiet zones and no human-readable text. A null picture on a zint error.
QImage ZintRaster(int symbology, const QByteArray& data, double pixelsPerModule, int option1 = -1, int option2 = -1,
                  int inputMode = 0);

// Widths of the alternating bar/space runs of a module row, starting with a bar.
std::vector<int> RunLengths(const QString& modules);

// How a PostScript body is framed as EPS: the bounding box is the drawing's size
// in whole points (rounded up), widened by a light margin on every side, and
// optionally followed by the exact %%HiResBoundingBox.
struct EpsFrame {
    int marginPoints = 0;
    bool hiResBox = false;
};

// The body as an EPS document of a widthMm x heightMm drawing.
QByteArray EpsDocument(const QByteArray& body, double widthMm, double heightMm, const EpsFrame& frame = {});

// A program an oracle starts (Ghostscript's gs), found on PATH as the
// oracles start it; empty where PATH has none.
QString OracleProgram(const QString& name);
// Empty where PATH has the program; else the reason a test that needs it
// skips, naming it.
std::string WithoutOracleProgram(const QString& name);

// Skips the current test, saying why, where PATH lacks the program: every
// test that runs Ghostscript (gs), through an oracle or the PDF converter,
// asks this first.
#define TESSALY_SKIP_WITHOUT_PROGRAM(name) \
    if (const std::string tessalyWithout = ::TestSupport::WithoutOracleProgram(QStringLiteral(name)); \
        !tessalyWithout.empty()) \
    GTEST_SKIP() << tessalyWithout

// Ghostscript's rendering of an EPS, PostScript or PDF file at dpi (the EPS
// cropped to its bounding box). A null picture, and a test failure with
// Ghostscript's messages, when it fails or reports an error.
QImage GhostscriptPicture(const QString& path, int dpi);

// The same in grey without anti-aliasing, as a printer's raster processor
// renders: every pixel a fill touches turns dark.
QImage GhostscriptPictureUnsmoothed(const QString& path, int dpi);

// The text Ghostscript's text extraction reads from an EPS, PostScript or PDF
// file, its white space simplified.
QString GhostscriptText(const QString& path);

// A picture of C, M, Y and K samples (0 to 255 each), rows from the top.
struct CmykPicture {
    int width = 0;
    int height = 0;
    QByteArray samples;
    bool isNull() const { return width == 0; }
    // {-1, -1, -1, -1} outside the picture.
    std::array<int, 4> Pixel(int x, int y) const;
};

// Ghostscript's rendering of an EPS file at dpi on a CMYK device, which takes
// CMYK fills as they are set. A null picture, and a test failure, when it fails.
CmykPicture GhostscriptCMYK(const QString& path, int dpi);

// Ghostscript's renderings of several EPS files at dpi in one run, one picture
// per file in their order (each cropped to its own bounding box, as the single
// rendering does). Empty, and a test failure, when it fails. Smoothed by
// default; unsmoothed is a raster processor's rendering (png16m, no
// anti-aliasing: every pixel a fill touches is dark).
enum class Smoothing { On, Off };
std::vector<QImage> GhostscriptPictures(const QStringList& paths, int dpi, Smoothing smoothing = Smoothing::On);

// The body wrapped as EPS and rendered by Ghostscript at dpi.
QImage GhostscriptPicture(const QByteArray& body, double widthMm, double heightMm, int dpi, const EpsFrame& frame = {});

// The body wrapped as EPS, rendered by Ghostscript at dpi and read by zxing-cpp.
Decoded DecodeThroughGhostscript(const QByteArray& body, double widthMm, double heightMm, int dpi,
                                 const DecodeOptions& options = {}, const EpsFrame& frame = {});

// What printf's %b gives back for the argument, in each printf a shell line
// may run: bash's own, dash's own (/bin/sh) and the standalone one
// (/usr/bin/printf).
struct PrintfReading {
    const char* printf;
    QByteArray bytes;
};
std::vector<PrintfReading> PrintfReadings(const QString& argument);

// The paths a message names in double quotes, each read back by printf's %b
// from what stands between its quotes (a backslash escapes the character
// after it): the bytes of each file it names, where it names them without
// loss. Each is read by every printf of PrintfReadings, a failure where they
// differ.
std::vector<QByteArray> QuotedInMessageAsPrintfReadsThem(const QString& message);

// A JSON document as Python's json module reads it (UTF-8, no key twice in
// one object, no NaN or Infinity): the members of its object "values", and
// the other members of the document beside "format", "values" and
// "version", each as its key and its value written again by Python
// compactly, in the document's order. With keysTwiceWithin, a key may stand
// twice in an object inside a member (the last one read, as JSON readers
// do), and twice names the members that hold such an object.
struct PythonJsonStore {
    std::vector<std::pair<QString, QByteArray>> values;
    std::vector<std::pair<QString, QByteArray>> head;
    QSet<QString> twice;
};
// Each document so read, in one run of python3: nullopt for one that does not
// read or has no object "values". Nullopt for the whole, with why, when
// python3 cannot be run or fails.
std::optional<std::vector<std::optional<PythonJsonStore>>> PythonJsonStores(const std::vector<QByteArray>& documents,
                                                                            QString* why, bool keysTwiceWithin = false);

} // namespace TestSupport
