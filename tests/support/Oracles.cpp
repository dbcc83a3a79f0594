/*
 * Checks the project's barcode output against independent software: zxing-cpp reads pictures,
 * libzint encodes reference symbols, and Ghostscript, several printf programs and python3 run as
 * child processes. A PostScript body passes through the most steps: it is framed as EPS, written
 * to a temporary folder, rendered by Ghostscript, flattened onto white and handed to zxing. No
 * state is kept between calls, since each one makes its own zint symbol, folder and process.
 * Ghostscript and printf trouble is recorded as a failure of the running test, whereas zint and
 * python3 errors come back as text through a pointer, for the caller to judge.
 */
#include "support/Oracles.h"

#include <ZXing/ReadBarcode.h>
#include <zint.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace TestSupport {

namespace {

// Besides replacing transparency, this gives the pixels the one layout DecodeOneWith describes to
// zxing: three bytes each, in the order red, green, blue.
QImage Flatten(const QImage& picture)
{
    QImage flat(picture.size(), QImage::Format_RGB888);
    // A QImage made from a size has uninitialised pixels, and drawImage blends over what is there,
    // so the white has to come first.
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, picture);
    p.end();
    return flat;
}

} // namespace

Decoded DecodeOneWith(const QImage& picture, const DecodeOptions& options)
{
    Decoded out;
    // A failed rendering arrives here as a null picture. It gives a Decoded whose valid is false,
    // so callers need no check of their own in between.
    if (picture.isNull()) {
        return out;
    }
    // The view below only points into these pixels, so flat has to live until ReadBarcode has
    // returned.
    const QImage flat = Flatten(picture);
    // The row stride is passed because QImage pads each row to a multiple of four bytes: 5 pixels
    // take 15 bytes but the row takes 16. Without it each row would be read shifted against the
    // one before.
    ZXing::ImageView view(flat.constBits(), flat.width(), flat.height(), ZXing::ImageFormat::RGB,
                          static_cast<int>(flat.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(options.tryHarder);
    hints.setTryRotate(true);
    hints.setMaxNumberOfSymbols(1);
    hints.setEanAddOnSymbol(options.readAddOn ? ZXing::EanAddOnSymbol::Read : ZXing::EanAddOnSymbol::Ignore);
    hints.setTryCode39ExtendedMode(options.code39Extended);
    hints.setValidateCode39CheckSum(options.code39CheckDigit);
    hints.setValidateITFCheckSum(options.itfCheckDigit);
    hints.setReturnCodabarStartEnd(options.codabarStartStop);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    // The fields are filled whether or not a symbol was read, so valid has to be looked at before
    // the others.
    out.valid = result.isValid();
    out.text = QString::fromStdString(result.text());
    out.format = QString::fromStdString(ZXing::ToString(result.format()));
    out.symbologyIdentifier = QString::fromStdString(result.symbologyIdentifier());
    out.ecLevel = QString::fromStdString(result.ecLevel());
    // Copied by length, so zero bytes in the content survive, and as a deep copy, because result
    // and its buffer end with this function.
    out.bytes = QByteArray(reinterpret_cast<const char*>(result.bytes().data()), qsizetype(result.bytes().size()));
    return out;
}

// The Code 39, ITF and Codabar switches keep the defaults of DecodeOptions, which are off; a test
// that needs them calls DecodeOneWith.
Decoded DecodeOne(const QImage& picture, bool readAddOn, bool tryHarder)
{
    DecodeOptions options;
    options.readAddOn = readAddOn;
    options.tryHarder = tryHarder;
    return DecodeOneWith(picture, options);
}

QStringList ZintModules(int symbology, const QByteArray& data, int option1, int option2, int option3, int inputMode,
                        QString* error)
{
    QStringList rows;
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = symbology;
    symbol->input_mode = inputMode;
    if (option1 != -1) symbol->option_1 = option1;
    if (option2 != -1) symbol->option_2 = option2;
    if (option3 != -1) symbol->option_3 = option3;
    // The size goes along so that zero bytes inside data are encoded instead of ending it.
    const int rc = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(data.constData()),
                                   static_cast<int>(data.size()));
    // Codes below ZINT_ERROR are success or a warning, and zint has made a symbol in both cases. A
    // warning therefore still gives rows and leaves error untouched.
    if (rc >= ZINT_ERROR) {
        if (error) *error = QString::fromLatin1(symbol->errtxt);
    } else {
        for (int r = 0; r < symbol->rows; ++r) {
            QString row;
            row.reserve(symbol->width);
            for (int c = 0; c < symbol->width; ++c) {
                // Zint packs eight modules into a byte, the leftmost in the lowest bit: column 10
                // is bit 2 of byte 1.
                const int byte = symbol->encoded_data[r][c / 8];
                row.append(((byte >> (c % 8)) & 1) ? QLatin1Char('1') : QLatin1Char('0'));
            }
            rows.append(row);
        }
    }
    // Both outcomes come through here. errtxt is part of the symbol, so its text had to be copied
    // before this.
    ZBarcode_Delete(symbol);
    return rows;
}

// Runs the same encoding as ZintModules but keeps only the outcome. A zint warning counts as
// encoded and writes nothing to error.
bool ZintEncodes(int symbology, const QByteArray& data, const ZintOptions& options, QString* error)
{
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = symbology;
    symbol->input_mode = options.inputMode;
    symbol->eci = options.eci;
    if (options.option1 != -1) symbol->option_1 = options.option1;
    if (options.option2 != -1) symbol->option_2 = options.option2;
    if (options.option3 != -1) symbol->option_3 = options.option3;
    const int rc = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(data.constData()),
                                   static_cast<int>(data.size()));
    if (rc >= ZINT_ERROR && error) *error = QString::fromLatin1(symbol->errtxt);
    ZBarcode_Delete(symbol);
    return rc < ZINT_ERROR;
}

QImage ZintRaster(int symbology, const QByteArray& data, double pixelsPerModule, int option1, int option2,
                  int inputMode)
{
    QImage picture;
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = symbology;
    symbol->input_mode = inputMode;
    symbol->show_hrt = 0;
    // At scale 1 zint draws a module 2 pixels wide, hence the half: 3 pixels a module need scale
    // 1.5.
    symbol->scale = static_cast<float>(pixelsPerModule / 2);
    if (option1 != -1) symbol->option_1 = option1;
    if (option2 != -1) symbol->option_2 = option2;
    // The closing 0 is the rotation angle, so the rows come out upright.
    const int rc = ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(data.constData()),
                                              static_cast<int>(data.size()), 0);
    if (rc < ZINT_ERROR && symbol->bitmap) {
        // RGB triplets, rows from the top.
        picture = QImage(symbol->bitmap, symbol->bitmap_width, symbol->bitmap_height, 3 * symbol->bitmap_width,
                         QImage::Format_RGB888)
                      .copy();
    }
    ZBarcode_Delete(symbol);
    return picture;
}

// Even positions in the result are always bars, odd ones spaces. A row that starts light keeps
// this by a first bar of width 0: "0110" gives 0, 1, 2, 1.
std::vector<int> RunLengths(const QString& modules)
{
    std::vector<int> runs;
    QChar current = QLatin1Char('1');
    int length = 0;
    for (const QChar c : modules) {
        if (c == current) {
            ++length;
        } else {
            runs.push_back(length);
            current = c;
            length = 1;
        }
    }
    // The length is 0 here only for an empty row, which gives no runs at all.
    if (length > 0) runs.push_back(length);
    return runs;
}

QByteArray EpsDocument(const QByteArray& body, double widthMm, double heightMm, const EpsFrame& frame)
{
    // A size a rounding error above whole points is that many points.
    const auto points = [](double mm) { return mm * 72 / 25.4; };
    // 25.4 mm is 72 points: 72.0000000001 stays 72, while 72.2 becomes 73, so the box never cuts
    // into the drawing by more than the tolerance.
    const auto whole = [](double pt) { return static_cast<int>(std::ceil(pt - 1e-9)); };
    const double w = points(widthMm), h = points(heightMm);
    const int m = frame.marginPoints;
    // The body is not moved: its origin stays at 0, 0 and the margin reaches into negative
    // coordinates. A 25.4 x 12.7 mm drawing with a margin of 10 gets the box -10 -10 82 46.
    QByteArray eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: " + QByteArray::number(-m) + ' ' +
                     QByteArray::number(-m) + ' ' + QByteArray::number(whole(w) + m) + ' ' +
                     QByteArray::number(whole(h) + m) + '\n';
    if (frame.hiResBox) {
        eps += "%%HiResBoundingBox: " + QByteArray::number(-m) + ' ' + QByteArray::number(-m) + ' ' +
               QByteArray::number(w + m, 'f', 6) + ' ' + QByteArray::number(h + m, 'f', 6) + '\n';
    }
    // Nothing is added after the body, so whatever closing operators it needs must be part of it.
    return eps + body;
}

QString OracleProgram(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

std::string WithoutOracleProgram(const QString& name)
{
    if (!OracleProgram(name).isEmpty()) return {};
    const QString what = name == QStringLiteral("gs") ? QStringLiteral(" (Ghostscript)") : QString();
    return "no " + name.toStdString() + what.toStdString() + " on PATH, which this test runs";
}

namespace {

// Runs Ghostscript on the file with the output device at dpi (an EPS cropped to
// its bounding box) and returns what it wrote; empty, with a test failure, when
// it fails or reports an error.
QByteArray GhostscriptOutput(const QString& path, const QString& device, int dpi, const QStringList& extra = {})
{
    const QString program = OracleProgram(QStringLiteral("gs"));
    // A missing program fails the test here. Tests that should skip instead have to ask
    // WithoutOracleProgram beforehand.
    if (program.isEmpty()) {
        ADD_FAILURE() << WithoutOracleProgram(QStringLiteral("gs"));
        return {};
    }
    // The folder and the rendering in it are removed on return, so the output is read whole before
    // that.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("rendering"));
    QProcess gs;
    // The options stand before the file because Ghostscript applies them to the files that follow.
    // -dBATCH and -dNOPAUSE make it exit by itself; otherwise it would wait for input until the
    // timeout.
    gs.start(program,
             QStringList{QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                         QStringLiteral("-dNOPAUSE"), QStringLiteral("-dEPSCrop"), QStringLiteral("-sDEVICE=") + device,
                         QStringLiteral("-r%1").arg(dpi), QStringLiteral("-sOutputFile=") + out} +
                 extra + QStringList{path});
    // This is also false when the process never started, so the condition below covers that case
    // too.
    const bool finished = gs.waitForFinished(60000);
    const QString log = QString::fromLocal8Bit(gs.readAllStandardError() + gs.readAllStandardOutput());
    QFile file(out);
    // The file is opened last, once Ghostscript has ended normally. A run that exits with 0 but
    // leaves no output file counts as a failure as well.
    if (!finished || gs.exitStatus() != QProcess::NormalExit || gs.exitCode() != 0 || !file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "Ghostscript did not render " << path.toStdString() << ": " << log.toStdString();
        return {};
    }
    // Ghostscript can print an error and still exit with 0, so the log is searched too. This marks
    // the test as failed but does not stop it, and the bytes written are still returned.
    EXPECT_FALSE(log.contains(QStringLiteral("Error"))) << path.toStdString() << ": " << log.toStdString();
    return file.readAll();
}

} // namespace

QImage GhostscriptPicture(const QString& path, int dpi)
{
    // pngalpha leaves unpainted areas transparent, so a test that looks at pixels directly must
    // allow for alpha; DecodeOneWith flattens it.
    const QByteArray png = GhostscriptOutput(path, QStringLiteral("pngalpha"), dpi);
    return png.isEmpty() ? QImage() : QImage::fromData(png, "PNG");
}

QString GhostscriptText(const QString& path)
{
    return QString::fromUtf8(GhostscriptOutput(path, QStringLiteral("txtwrite"), 72)).simplified();
}

QImage GhostscriptPictureUnsmoothed(const QString& path, int dpi)
{
    const QByteArray png =
        GhostscriptOutput(path, QStringLiteral("pnggray"), dpi,
                          {QStringLiteral("-dTextAlphaBits=1"), QStringLiteral("-dGraphicsAlphaBits=1")});
    return png.isEmpty() ? QImage() : QImage::fromData(png, "PNG");
}

std::array<int, 4> CmykPicture::Pixel(int x, int y) const
{
    // Widened before multiplying, so a large picture does not overflow int. In a picture 10 wide,
    // pixel (3, 2) starts at (2 * 10 + 3) * 4 = 92. The offset is used only after the range check
    // below.
    const qsizetype at = (static_cast<qsizetype>(y) * width + x) * 4;
    if (x < 0 || y < 0 || x >= width || y >= height || at + 4 > samples.size()) {
        return {-1, -1, -1, -1};
    }
    // Plain char may be signed, and a full sample of 255 would then read as -1, the value that
    // marks a pixel outside the picture.
    const auto byte = [&](qsizetype i) { return static_cast<int>(static_cast<unsigned char>(samples[at + i])); };
    return {byte(0), byte(1), byte(2), byte(3)};
}

CmykPicture GhostscriptCMYK(const QString& path, int dpi)
{
    // A PAM file: text header lines up to ENDHDR, then C, M, Y, K bytes per pixel.
    const QByteArray pam = GhostscriptOutput(path, QStringLiteral("pamcmyk32"), dpi);
    CmykPicture picture;
    const qsizetype end = pam.indexOf("ENDHDR\n");
    if (!pam.startsWith("P7\n") || end < 0) {
        // An empty output is passed over, because GhostscriptOutput reports its own failures.
        if (!pam.isEmpty()) ADD_FAILURE() << "Ghostscript wrote no CMYK picture for " << path.toStdString();
        return picture;
    }
    int width = 0, height = 0, depth = 0;
    // Only the part before ENDHDR is split into lines, since the samples behind it are binary and
    // may hold line breaks and blanks.
    for (const QByteArray& line : pam.left(end).split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 2) continue;
        if (words[0] == "WIDTH") width = words[1].toInt();
        if (words[0] == "HEIGHT") height = words[1].toInt();
        if (words[0] == "DEPTH") depth = words[1].toInt();
    }
    // 7 is the length of "ENDHDR" with its line break; the samples start right behind it.
    const QByteArray samples = pam.mid(end + 7);
    // A missing or unreadable header number is 0 and is refused here. The picture's fields are set
    // only after this check, so a refused one keeps width 0 and isNull() holds.
    if (depth != 4 || width <= 0 || height <= 0 || samples.size() < qsizetype(width) * height * 4) {
        ADD_FAILURE() << "unreadable CMYK picture for " << path.toStdString();
        return picture;
    }
    picture.width = width;
    picture.height = height;
    picture.samples = samples;
    return picture;
}

std::vector<QImage> GhostscriptPictures(const QStringList& paths, int dpi, Smoothing smoothing)
{
    // With nothing to render there is neither a run nor a test failure.
    if (paths.isEmpty()) return {};
    const QString program = OracleProgram(QStringLiteral("gs"));
    if (program.isEmpty()) {
        ADD_FAILURE() << WithoutOracleProgram(QStringLiteral("gs"));
        return {};
    }
    QTemporaryDir dir;
    // Ghostscript replaces %d with a page number that starts at 1 and runs on across the files.
    // Pictures match their paths only while each file makes exactly one page; a file of two pages
    // would shift those after it.
    const QString pattern = dir.filePath(QStringLiteral("page%d.png"));
    QProcess gs;
    gs.start(program, QStringList{QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                                  QStringLiteral("-dNOPAUSE"), QStringLiteral("-dEPSCrop"),
                                  smoothing == Smoothing::On ? QStringLiteral("-sDEVICE=pngalpha")
                                                             : QStringLiteral("-sDEVICE=png16m"),
                                  QStringLiteral("-r%1").arg(dpi), QStringLiteral("-sOutputFile=") + pattern} +
                          paths);
    // The limit covers the whole batch, so it is longer than that of a single rendering.
    const bool finished = gs.waitForFinished(180000);
    const QString log = QString::fromLocal8Bit(gs.readAllStandardError() + gs.readAllStandardOutput());
    if (!finished || gs.exitStatus() != QProcess::NormalExit || gs.exitCode() != 0) {
        ADD_FAILURE() << "Ghostscript did not render " << paths.size() << " files: " << log.toStdString();
        return {};
    }
    EXPECT_FALSE(log.contains(QStringLiteral("Error"))) << log.toStdString();
    std::vector<QImage> pictures;
    // Counts from 1 as the page names do, hence paths[i - 1]. One missing page empties the whole
    // result, so a result that is not empty has a picture for every path.
    for (qsizetype i = 1; i <= paths.size(); ++i) {
        const QImage page(dir.filePath(QStringLiteral("page%1.png").arg(i)));
        if (page.isNull()) {
            ADD_FAILURE() << "Ghostscript made no page for " << paths[i - 1].toStdString();
            return {};
        }
        pictures.push_back(page);
    }
    return pictures;
}

QImage GhostscriptPicture(const QByteArray& body, double widthMm, double heightMm, int dpi, const EpsFrame& frame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawing.eps"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(EpsDocument(body, widthMm, heightMm, frame)) < 0) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return {};
    }
    // Closing flushes the buffered bytes to disk; Ghostscript, a separate process, could otherwise
    // read a shortened file.
    file.close();
    return GhostscriptPicture(path, dpi);
}

Decoded DecodeThroughGhostscript(const QByteArray& body, double widthMm, double heightMm, int dpi,
                                 const DecodeOptions& options, const EpsFrame& frame)
{
    return DecodeOneWith(GhostscriptPicture(body, widthMm, heightMm, dpi, frame), options);
}

std::vector<PrintfReading> PrintfReadings(const QString& argument)
{
    // The argument travels as a parameter of its own and not inside the script, so the shell does
    // not expand or split it. After -c and the script, the next word becomes $0, which is why the
    // shell's name stands before the argument to make it $1.
    const QString line = QStringLiteral("printf %b \"$1\"");
    const struct {
        const char* name;
        QString program;
        QStringList arguments;
    } printfs[] = {
        {"bash", QStringLiteral("bash"), {QStringLiteral("-c"), line, QStringLiteral("bash"), argument}},
        {"dash", QStringLiteral("dash"), {QStringLiteral("-c"), line, QStringLiteral("dash"), argument}},
        {"/usr/bin/printf", QStringLiteral("/usr/bin/printf"), {QStringLiteral("%b"), argument}},
    };
    std::vector<PrintfReading> read;
    for (const auto& p : printfs) {
        QProcess printf;
        printf.start(p.program, p.arguments);
        // These checks do not stop the loop, so a printf that fails still gets its entry, and the
        // result always has three readings with /usr/bin/printf last.
        EXPECT_TRUE(printf.waitForFinished()) << p.name;
        EXPECT_EQ(printf.exitCode(), 0) << p.name << ": " << printf.readAllStandardError().toStdString();
        read.push_back({p.name, printf.readAllStandardOutput()});
    }
    return read;
}

std::vector<QByteArray> QuotedInMessageAsPrintfReadsThem(const QString& message)
{
    std::vector<QByteArray> read;
    for (qsizetype at = message.indexOf(u'"'); at >= 0; at = message.indexOf(u'"', at + 1)) {
        // The search for the closing quote steps over a backslash together with the character
        // after it, so in "a\"b" the middle quote does not end the name.
        qsizetype end = at + 1;
        while (end < message.size() && message[end] != u'"') end += message[end] == u'\\' ? 2 : 1;
        // A quote without a partner ends the search, as does a backslash that is the last
        // character and carries end past the message.
        if (end >= message.size()) break;
        const std::vector<PrintfReading> readings = PrintfReadings(message.mid(at + 1, end - at - 1));
        for (const PrintfReading& reading : readings) {
            EXPECT_EQ(reading.bytes, readings.back().bytes)
                << reading.printf << " and " << readings.back().printf << " read " << message.toStdString();
        }
        read.push_back(readings.back().bytes);
        // Continues behind the closing quote, which would otherwise be taken for the opening quote
        // of the next name.
        at = end;
    }
    return read;
}

// One python3 process reads all documents and its answers are matched by position. The script's
// pairs hook sees an object's members before they become a dict, so it can refuse a repeated key
// or mark the object as Twice, which holds_twice finds at any depth. A repeated key in the
// document's top object or in "values" itself gives null even with keysTwiceWithin. why is written
// on failure without a check, so it must point to a string.
std::optional<std::vector<std::optional<PythonJsonStore>>> PythonJsonStores(const std::vector<QByteArray>& documents,
                                                                            QString* why, bool keysTwiceWithin)
{
    // Each document on stdin as its size on a line and its bytes; a list on
    // stdout, of null or the two lists of members.
    static const char* const script = R"(import json, sys
within = sys.argv[1] == "1"
class Twice(dict):
    pass
def pairs(p):
    if len({k for k, _ in p}) != len(p):
        if not within:
            raise ValueError("a key twice")
        return Twice(p)
    return dict(p)
def holds_twice(v):
    if isinstance(v, dict):
        return isinstance(v, Twice) or any(holds_twice(x) for x in v.values())
    return isinstance(v, list) and any(holds_twice(x) for x in v)
def constant(c):
    raise ValueError(c)
def written(v):
    return json.dumps(v, ensure_ascii=True, separators=(",", ":"))
out = []
stream = sys.stdin.buffer
while True:
    line = stream.readline()
    if not line:
        break
    doc = stream.read(int(line))
    try:
        top = json.loads(doc.decode("utf-8"), object_pairs_hook=pairs, parse_constant=constant)
    except (ValueError, RecursionError):
        out.append(None)
        continue
    if not isinstance(top, dict) or not isinstance(top.get("values"), dict) or isinstance(top, Twice) or \
            isinstance(top["values"], Twice):
        out.append(None)
        continue
    out.append({"values": [[k, written(v)] for k, v in top["values"].items()],
                "head": [[k, written(v)] for k, v in top.items() if k not in ("format", "values", "version")],
                "twice": [k for k, v in list(top["values"].items()) +
                          [(k, v) for k, v in top.items() if k not in ("format", "values", "version")]
                          if holds_twice(v)]})
sys.stdout.write(json.dumps(out))
)";
    QByteArray input;
    for (const QByteArray& document : documents) {
        // The size in front lets a document hold line breaks or be malformed without disturbing
        // the next one: {"a":1} is sent as 7, a line break and those seven bytes.
        input += QByteArray::number(document.size()) + '\n' + document;
    }
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script),
                                             keysTwiceWithin ? QStringLiteral("1") : QStringLiteral("0")});
    if (!python.waitForStarted(20000)) {
        *why = QStringLiteral("python3 does not start: ") + python.errorString();
        return std::nullopt;
    }
    python.write(input);
    // The script reads until its input ends; with the channel left open it would wait for more
    // until the timeout.
    python.closeWriteChannel();
    const bool finished = python.waitForFinished(120000);
    const QByteArray output = python.readAllStandardOutput();
    if (!finished || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        *why = QStringLiteral("python3 failed: ") + QString::fromLocal8Bit(python.readAllStandardError());
        return std::nullopt;
    }
    const QJsonArray read = QJsonDocument::fromJson(output).array();
    // Output that is no JSON array turns into an empty array, so it is caught here too whenever
    // documents were asked for.
    if (read.size() != qsizetype(documents.size())) {
        *why = QStringLiteral("python3 answered %1 documents of %2").arg(read.size()).arg(documents.size());
        return std::nullopt;
    }
    std::vector<std::optional<PythonJsonStore>> stores;
    for (const QJsonValue& one : read) {
        // A null still takes its place as an empty entry, so stores[i] belongs to documents[i].
        if (!one.isObject()) {
            stores.emplace_back();
            continue;
        }
        PythonJsonStore store;
        // Members come as arrays of key and value because a QJsonObject would not keep the
        // document's order. The value is a string of JSON text, so 1.0 stays 1.0 instead of
        // passing through Qt's number type.
        for (const auto& [name, list] :
             {std::pair{QStringLiteral("values"), &store.values}, std::pair{QStringLiteral("head"), &store.head}}) {
            for (const QJsonValue& member : one.toObject().value(name).toArray()) {
                list->emplace_back(member.toArray().at(0).toString(), member.toArray().at(1).toString().toUtf8());
            }
        }
        for (const QJsonValue& name : one.toObject().value(QStringLiteral("twice")).toArray()) {
            store.twice.insert(name.toString());
        }
        stores.push_back(std::move(store));
    }
    return stores;
}

} // namespace TestSupport
