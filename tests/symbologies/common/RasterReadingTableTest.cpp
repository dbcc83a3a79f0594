// Pictures of every family at the menus' resolutions and at typed ones, at
// each editor's smallest and default X-dimension, with random values: each
// reads wherever libzint's own raster of the same value at the nearest of its
// half-pixel steps reads. Two-width symbols draw every narrow element alike
// and every wide one alike; no bar or space is lost under any adjustment the
// bar width menu offers; the ITF-14 frame keeps 10 X of light inside it; the
// square 2-D symbols are square in their dark area.
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/code128/ZephralEAN13PlusGS1128.h"
#include "symbologies/code128/ZephralGS1128.h"
#include "symbologies/databar/ZephralDataBarExpanded.h"
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/eanupc/ZephralEAN8.h"
#include "symbologies/eanupc/ZephralUPCA.h"
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twod/ZephralPDF417.h"
#include "symbologies/twod/ZephralQRCode.h"
#include "symbologies/twowidth/ZephralCodabar.h"
#include "symbologies/twowidth/ZephralCode39.h"
#include "symbologies/twowidth/ZephralITF14.h"
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

#include "../twod/TwoDChecks.h"
#include "LightMarginsOff.h"
#include "PixelRuns.h"
#include "engine/ArtisticLayer.h"
#include "gs1/GS1ElementString.h"
#include "platform/Picture.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"
#include "symbologies/common/LinearEncoder.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>

namespace {

using PixelRuns::Dark;
using PixelRuns::Runs;
using PixelRuns::ZintDrawsSamePixels;
using PixelRuns::ZintPixels;

// The menus' resolutions and resolutions typed into an editor or the tool.
const std::int64_t Resolutions[] = {150, 180, 200, 203, 240, 250, 254, 300, 406, 600};
// Values drawn for each pair of resolution and X-dimension. The reading table halves it to 4 for
// the ITF-14 rows, so a printed row counts either 8 cells or 4.
constexpr int ValuesPerCell = 8;

// Only the presence of the variable counts, not its value. Printing adds rows to the output and
// leaves every expectation as it is.
bool PrintTable()
{
    return std::getenv("TESSALY_GRID_TABLE") != nullptr;
}

// One row of the table that drives the tests. value() draws a raw value; make(), read() and
// zintData() each take that same raw value and turn it into the encoder, the text expected from
// the reader and libzint's input. The three must agree on what is added to it, such as a check
// digit or start and stop characters.
struct Symbol {
    const char* name;
    int zint;
    double smallestX;
    double defaultX;
    // Draws from the caller's generator, so the order of calls decides the values: one more draw
    // in a row changes all values that follow in the same test.
    std::function<QString(QRandomGenerator&)> value;
    // The encoder drawing the value at X and DPI, and what a reader reads of it.
    std::function<std::unique_ptr<BarcodeBase>(const QString&)> make;
    // The text the reader must return, not what the encoder was given. An EAN-13 encoder gets 12
    // digits, for example, and 13 are expected back.
    std::function<QString(const QString&)> read;
    std::function<QByteArray(const QString&)> zintData;
    TestSupport::DecodeOptions options;
    // Turns on the check that the bars and spaces have exactly two widths, and holds the symbol to
    // libzint's reading even where the two draw different pixels a module.
    bool twoWidth;
    // The rows are filled by position, so a row that sets twoD has to spell out this mode as well,
    // even when it is the default.
    int zintInputMode = DATA_MODE;
    // Chooses the 2-D reader instead of the linear one and takes the symbol out of the bar width
    // adjustment test.
    bool twoD = false;
};

// Each character is picked on its own, so repeats occur. The set must not be empty, since
// bounded(n) picks an index from 0 to n - 1.
QString Random(QRandomGenerator& random, const QString& set, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) text += set[random.bounded(int(set.size()))];
    return text;
}

const QString Digits = QStringLiteral("0123456789");

TestSupport::DecodeOptions Options(bool itfCheck, bool codabarStartStop)
{
    // The add-on is off for all rows, as none of them gives its encoder one. The two arguments
    // follow what the row expects back: ITF-14 its check digit, Codabar its start and stop
    // characters.
    TestSupport::DecodeOptions o;
    o.readAddOn = false;
    o.itfCheckDigit = itfCheck;
    o.codabarStartStop = codabarStartStop;
    return o;
}

// The table passes 0 for the framed row, 1 for top and bottom and 2 for the plain one. The value
// goes in with 13 digits; the fourteenth is expected only in the text read back.
std::unique_ptr<BarcodeBase> ITF14(const QString& v, std::int64_t bearer)
{
    auto e = std::make_unique<ZephralITF14>();
    e->SetValue(v);
    e->BearerBar = bearer;
    return e;
}

// The GS1 check digit by its weights, 3 and 1 from the right.
QString WithGS1Check(const QString& digits)
{
    // For 1540014128876 the weighted sum from the right is 18 + 7 + 24 + 8 + 6 + 1 + 12 + 1 + 0 +
    // 0 + 12 + 5 + 3 = 97, so the check digit is 3.
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Counting from the last digit gives it weight 3 whatever the length, so one function
        // serves the 7, 11, 12 and 13 digits of the different symbols. The input must be decimal
        // digits only.
        const int d = digits[digits.size() - 1 - i].unicode() - '0';
        sum += i % 2 == 0 ? 3 * d : d;
    }
    // The outer remainder matters when the sum is a multiple of 10: 10 - 0 is 10, which has to
    // become 0 and not the character after 9.
    return digits + QChar('0' + (10 - sum % 10) % 10);
}

// The suites use a row's position as their parameter and add it to their seed, so a row inserted
// in the middle gives every row after it other values. New rows at the end leave the existing
// values alone.
const std::vector<Symbol>& Symbols()
{
    const auto same = [](const QString& v) { return v; };
    const auto latin = [](const QString& v) { return v.toLatin1(); };
    static const std::vector<Symbol> table = {
        {"Code39", BARCODE_CODE39, 0.25, 0.254,
         [](QRandomGenerator& r) {
             // The 43 data characters of Code 39. The asterisk is left out because it is the start
             // and stop character.
             return Random(r, QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"), 13);
         },
         [](const QString& v) {
             auto e = std::make_unique<ZephralCode39>();
             e->SetValue(v);
             return e;
         },
         same, latin, Options(false, false), true},
        {"Codabar", BARCODE_CODABAR, 0.191, 0.254,
         [](QRandomGenerator& r) { return Random(r, QStringLiteral("0123456789-$:/.+"), 8); },
         [](const QString& v) {
             auto e = std::make_unique<ZephralCodabar>();
             e->SetValue(v);
             // Start A and stop B are repeated in the expected text and in libzint's data below; a
             // change here has to be made in all three places.
             e->SetStartChar("A");
             e->SetEndChar("B");
             e->SetShowStartStop(true);
             return e;
         },
         [](const QString& v) { return "A" + v + "B"; }, [](const QString& v) { return ("A" + v + "B").toLatin1(); },
         Options(false, true), true},
        {"Interleaved2of5", BARCODE_C25INTER, 0.25, 0.254, [](QRandomGenerator& r) { return Random(r, Digits, 10); },
         [](const QString& v) {
             // The value has ten digits because the symbology interleaves them in pairs, one digit
             // in the bars and the next in the spaces; an odd count would leave the last pair
             // unfilled.
             auto e = std::make_unique<ZephralInterleaved2of5>();
             e->SetValue(v);
             return e;
         },
         same, latin, Options(false, false), true},
        {"ITF14Framed", BARCODE_ITF14, 0.25, 1.016, [](QRandomGenerator& r) { return Random(r, Digits, 13); },
         [](const QString& v) { return ITF14(v, 0); }, WithGS1Check, latin, Options(true, false), true},
        {"ITF14TopAndBottom", BARCODE_ITF14, 0.25, 1.016, [](QRandomGenerator& r) { return Random(r, Digits, 13); },
         [](const QString& v) { return ITF14(v, 1); }, WithGS1Check, latin, Options(true, false), true},
        {"ITF14Plain", BARCODE_ITF14, 0.25, 1.016, [](QRandomGenerator& r) { return Random(r, Digits, 13); },
         [](const QString& v) { return ITF14(v, 2); }, WithGS1Check, latin, Options(true, false), true},
        {"Code128", BARCODE_CODE128, 0.25, 0.254,
         [](QRandomGenerator& r) { return Random(r, QStringLiteral("0123456789ABCDEFGHIJabcdefghij -+/"), 12); },
         [](const QString& v) {
             auto e = std::make_unique<ZephralCode128>();
             e->SetValue(v);
             return e;
         },
         same, latin, Options(false, false), false},
        {"Code93", BARCODE_CODE93, 0.25, 0.254,
         [](QRandomGenerator& r) {
             // Each of these characters has a Code 93 symbol of its own, so none of the values
             // needs the shift characters.
             return Random(r, QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"), 12);
         },
         [](const QString& v) {
             auto e = std::make_unique<ZephralCode93>();
             e->SetValue(v);
             return e;
         },
         same, latin, Options(false, false), false},
        // A leading 0 would be read as UPC-A.
        {"EAN13", BARCODE_EANX, 0.264, 0.33,
         [](QRandomGenerator& r) { return Random(r, QStringLiteral("123456789"), 1) + Random(r, Digits, 11); },
         [](const QString& v) {
             auto e = std::make_unique<ZephralEAN13>();
             e->SetValue(v);
             return e;
         },
         WithGS1Check, latin, Options(false, false), false},
        {"DataBarOmnidirectional", BARCODE_DBAR_OMN, 0.254, 0.33,
         [](QRandomGenerator& r) { return "0" + Random(r, Digits, 12); },
         [](const QString& v) {
             // The value is a 0 and 12 random digits. The encoder gets these 13, and the reader is
             // expected to return them with the check digit as the fourteenth.
             auto e = std::make_unique<DataBar::ZephralDataBarOmnidirectional>();
             e->SetValue(v);
             return e;
         },
         WithGS1Check, latin, Options(false, false), false},
        {"EAN8", BARCODE_EANX, 0.264, 0.33, [](QRandomGenerator& r) { return Random(r, Digits, 7); },
         [](const QString& v) {
             // EAN-8 and EAN-13 share one libzint symbology number; the length of the data, 7 or
             // 12 digits here, tells libzint which of them to draw.
             auto e = std::make_unique<ZephralEAN8>();
             e->SetValue(v);
             return e;
         },
         WithGS1Check, latin, Options(false, false), false},
        {"UPCA", BARCODE_UPCA, 0.264, 0.33, [](QRandomGenerator& r) { return Random(r, Digits, 11); },
         [](const QString& v) {
             auto e = std::make_unique<ZephralUPCA>();
             e->SetValue(v);
             return e;
         },
         WithGS1Check, latin, Options(false, false), false},
        {"GS1128", BARCODE_GS1_128, 0.25, 0.254, [](QRandomGenerator& r) { return Random(r, Digits, 13); },
         [](const QString& v) {
             auto e = std::make_unique<ZephralGS1128>();
             // The element needs the full 14 digits, so the check digit is added here and not left
             // to the encoder. The reader returns the identifier without brackets, while libzint's
             // GS1 mode takes it with square ones.
             e->SetValue(ZephralGS1128::Elements{std::make_shared<GS1ElementString>("01", WithGS1Check(v), QString())});
             return e;
         },
         [](const QString& v) { return "01" + WithGS1Check(v); },
         [](const QString& v) { return ("[01]" + WithGS1Check(v)).toLatin1(); }, Options(false, false), false,
         GS1_MODE},
        // 13 digits and a lot number: (01) alone is not read.
        {"DataBarExpanded", BARCODE_DBAR_EXP, 0.254, 0.33,
         [](QRandomGenerator& r) { return Random(r, Digits, 13) + Random(r, QStringLiteral("ABCDEFGH0123"), 5); },
         [](const QString& v) {
             auto e = std::make_unique<DataBar::ZephralDataBarExpanded>();
             // The raw value is 18 characters long: left(13) is the item number without its check
             // digit and mid(13) the 5 characters of the lot. The expected text and libzint's data
             // split it at the same place, so the lengths must change together.
             e->ElementStrings = {std::make_shared<GS1ElementString>("01", WithGS1Check(v.left(13)), QString()),
                                  std::make_shared<GS1ElementString>("10", v.mid(13), QString())};
             return e;
         },
         [](const QString& v) { return "(01)" + WithGS1Check(v.left(13)) + "(10)" + v.mid(13); },
         [](const QString& v) { return ("[01]" + WithGS1Check(v.left(13)) + "[10]" + v.mid(13)).toLatin1(); },
         Options(false, false), false, GS1_MODE},
        {"QRCode", BARCODE_QRCODE, 0.254, 0.762,
         [](QRandomGenerator& r) { return Random(r, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 abc"), 24); },
         [](const QString& v) {
             // The value may hold lower case letters, which QR Code's alphanumeric mode lacks, so
             // the random values call for different encoding modes.
             auto e = std::make_unique<ZephralQRCode>();
             e->SetValue(v);
             return e;
         },
         same, latin, Options(false, false), false, DATA_MODE, true},
        {"DataMatrix", BARCODE_DATAMATRIX, 0.254, 0.508,
         [](QRandomGenerator& r) { return Random(r, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 abc"), 24); },
         [](const QString& v) {
             auto e = std::make_unique<ZephralDataMatrix>();
             e->SetValue(v);
             return e;
         },
         same, latin, Options(false, false), false, DATA_MODE, true},
        {"PDF417", BARCODE_PDF417, 0.254, 0.508,
         [](QRandomGenerator& r) { return Random(r, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 abc"), 24); },
         [](const QString& v) {
             auto e = std::make_unique<ZephralPDF417>();
             e->SetValue(v);
             return e;
         },
         same, latin, Options(false, false), false, DATA_MODE, true},
    };
    return table;
}

// What Draw finds out about one value. The defaults stand for a picture that could not be drawn: a
// null image and nothing read.
struct Cell {
    bool read = false;
    bool zintRead = false;
    QImage image;
    // Pixels a module of the encoder's picture, before any rounding to libzint's half-pixel steps.
    double pixels = 0;
};

// Draws the value with the encoder and with libzint and passes both pictures through the same
// reader and options, so a difference in the results comes from the drawing and not from the
// reading.
Cell Draw(const Symbol& symbol, const QString& value, double x, std::int64_t dpi)
{
    Cell cell;
    auto e = symbol.make(value);
    e->SetXDimension(x);
    e->SetDPI(dpi);
    const auto picture = e->GeneratePicture();
    // The image stays null, and the caller asserts on that before it uses the rest of the cell.
    if (!picture) return cell;
    cell.image = picture->Image();
    // X is asked back from the encoder, so the raster is compared at the X-dimension the encoder
    // holds. For example 0.25 mm at 300 DPI gives 2.953 pixels a module.
    cell.pixels = e->XDimension() * double(dpi) / 25.4;
    const QString expected = symbol.read(value);
    const auto text = [&symbol](const QImage& image) {
        // Linear pictures are put on white before they are read; 2-D pictures go to their own
        // reader as they are.
        return symbol.twoD ? TwoDChecks::Read(image).text
                           : TestSupport::DecodeOneWith(TestSupport::OnWhite(image, 20), symbol.options).text;
    };
    cell.read = text(cell.image) == expected;
    // The scale is the nearest half-pixel step: 0.33 mm at 203 DPI is 2.637 pixels, so libzint
    // draws at 2.5.
    const QImage zint = TestSupport::ZintRaster(symbol.zint, symbol.zintData(value), ZintPixels(cell.pixels), -1, -1,
                                                symbol.zintInputMode);
    // A raster that libzint could not make counts as not read, and then asks nothing of the
    // encoder's picture.
    cell.zintRead = !zint.isNull() && text(zint) == expected;
    return cell;
}

// The row through the middle of the bars.
int BarRow(const QImage& image)
{
    // A third of the way down and not half: text under the bars takes up part of the picture's
    // height, so the middle of the bars lies above the middle of the picture.
    return image.height() / 3;
}

class ReadingTable : public ::testing::TestWithParam<std::size_t> {
protected:
    // Runs once before the first test of the suite, because the pictures may contain
    // human-readable text that is drawn with these fonts.
    static void SetUpTestSuite() { TestSupport::LoadApplicationFonts(); }
};

TEST_P(ReadingTable, ReadsWhereZintsRasterReads)
{
    const Symbol& symbol = Symbols()[GetParam()];
    // A fixed seed for each symbol makes every run draw the same values, so a failure comes back
    // when the test is repeated. The row's index keeps the symbols from sharing a sequence.
    QRandomGenerator random(0x5c5u + quint32(GetParam()));
    for (const std::int64_t dpi : Resolutions) {
        for (const double x : {symbol.smallestX, symbol.defaultX}) {
            int cells = 0, read = 0, zintRead = 0;
            // ITF-14's default X draws large pictures, slow to read: fewer values.
            const int values = symbol.zint == BARCODE_ITF14 ? ValuesPerCell / 2 : ValuesPerCell;
            for (int i = 0; i < values; ++i) {
                const QString value = symbol.value(random);
                const Cell cell = Draw(symbol, value, x, dpi);
                const std::string where = std::string(symbol.name) + " at " + std::to_string(dpi) + " DPI, X " +
                                          std::to_string(x) + " mm, value " + value.toStdString();
                // The runs below need a picture. A failed assertion leaves the test function, so
                // the symbol's remaining cells are not drawn.
                ASSERT_FALSE(cell.image.isNull()) << where;
                ++cells;
                read += cell.read ? 1 : 0;
                zintRead += cell.zintRead ? 1 : 0;
                // Two-width symbols are drawn in whole pixels as zint's are, so
                // its nearest step is the measure; the others are compared
                // where zint draws the same pixels a module.
                if (cell.zintRead && (symbol.twoWidth || ZintDrawsSamePixels(cell.pixels))) {
                    // Code 128 at 0.254 mm and 300 DPI has 3 pixels a module, a step of libzint's,
                    // and must read if libzint's does. At 0.25 mm it has 2.953, so its result is
                    // only counted. Code 39 is held to libzint's reading in both cases.
                    EXPECT_TRUE(cell.read) << where;
                }
                if (symbol.twoWidth) {
                    // Every bar and space, narrow or wide, is one of two widths.
                    std::vector<int> runs = Runs(cell.image, BarRow(cell.image));
                    // The row also crosses the side bearers. The first two runs are the left
                    // bearer and its light margin, the last two the right margin and bearer; their
                    // widths are no element widths and would fail the count below.
                    if (std::string(symbol.name) == "ITF14Framed") {
                        runs.erase(runs.begin(), runs.begin() + 2);
                        runs.resize(runs.size() - 2);
                    }
                    const std::set<int> widths(runs.begin(), runs.end());
                    // Runs of 2, 5, 2, 2 and 5 pixels leave the set {2, 5}. If rounding made one
                    // narrow bar 3 pixels wide there would be three widths, and if wide and narrow
                    // elements came out alike there would be one.
                    EXPECT_EQ(widths.size(), 2u) << where;
                }
            }
            // Printed after the values of a cell are done, so the table has one line for each
            // resolution and X-dimension.
            if (PrintTable()) {
                std::cout << symbol.name << '\t' << dpi << '\t' << x << '\t' << cells << "\tread " << read
                          << "\tzint read " << zintRead << '\n';
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Symbols, ReadingTable, ::testing::Range<std::size_t>(0, Symbols().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             // The symbol's name becomes part of the test's name, so names in the
                             // table have to be unique and hold only letters, digits and
                             // underscores.
                             return std::string(Symbols()[info.param].name);
                         });

// The finishing the artwork layer gives a symbol, and its light margins off
// where it has them.
struct Finishing {
    // The rows below and the border test fill the fields by position, so a new flag belongs at the
    // end; flags a row leaves out are false.
    const char* name;
    bool textOff = false;
    bool margins = false;
    bool border = false;
    bool trimMarks = false;
    bool lightMarginsOff = false;
};
// Each finishing appears alone, and the border also without light margins. The row that combines
// margins, border and trim marks shows whether their sizes add up.
const Finishing Finishings[] = {
    {"text off", true},
    {"margins", false, true},
    {"border", false, false, true},
    {"border, light margins off", false, false, true, false, true},
    {"margins, border and trim marks, text off", true, true, true, true},
    {"trim marks", false, false, false, true},
    {"light margins off", false, false, false, false, true},
};

// The text and the light margins are switched off on the encoder itself, which the caller shares.
// An encoder used for one finishing therefore must not be used for the next.
std::unique_ptr<ArtisticLayer> Finished(std::shared_ptr<BarcodeBase> encoder, const Finishing& f)
{
    if (f.textOff) encoder->SetHumanReadable(false);
    if (f.lightMarginsOff) LightMarginsOff(*encoder);
    auto layer = std::make_unique<ArtisticLayer>(encoder);
    layer->SetMargins(f.margins);
    // The sizes are set for every finishing, so only the flag above differs. All four are
    // different and fall between pixels: at 300 DPI they are 16.18, 10.75, 13.35 and 9.09 pixels,
    // which puts the rounding of the reported size to the test.
    layer->SetMarginLeft(1.37);
    layer->SetMarginRight(0.91);
    layer->SetMarginTop(1.13);
    layer->SetMarginBottom(0.77);
    layer->SetBorder(f.border);
    layer->SetBorderWeight(0.5);
    layer->SetTrimMarks(f.trimMarks);
    return layer;
}

class ArtworkTable : public ::testing::TestWithParam<std::size_t> {
protected:
    static void SetUpTestSuite() { TestSupport::LoadApplicationFonts(); }
};

// Every finishing of every symbol at every resolution: the picture is the
// size the layer reports, and it reads wherever the symbol's own picture
// (text on, light margins as set) reads.
TEST_P(ArtworkTable, ThePictureIsTheReportedSizeAndReadsAsTheSymbolsOwn)
{
    const Symbol& symbol = Symbols()[GetParam()];
    // Another base than in the reading table, so the two suites draw different values for the same
    // symbol.
    QRandomGenerator random(0xa27u + quint32(GetParam()));
    const auto text = [&symbol](const QImage& image) {
        return symbol.twoD ? TwoDChecks::Read(image).text
                           : TestSupport::DecodeOneWith(TestSupport::OnWhite(image, 20), symbol.options).text;
    };
    // One value serves all finishings at a resolution, so they are compared with the same plain
    // picture. No X-dimension is set here: the encoder keeps the one it is created with.
    for (const std::int64_t dpi : {72, 96, 100, 150, 200, 203, 250, 300, 406, 600}) {
        const QString value = symbol.value(random);
        const QString expected = symbol.read(value);
        std::shared_ptr<BarcodeBase> plain = symbol.make(value);
        plain->SetDPI(dpi);
        const auto own = plain->GeneratePicture();
        ASSERT_TRUE(own);
        // At the low resolutions the plain picture itself may not read. The finished ones are then
        // checked for their size only.
        const bool ownReads = text(own->Image()) == expected;
        for (const Finishing& f : Finishings) {
            // A new encoder each time, because Finished may switch off its text and light margins
            // for good.
            std::shared_ptr<BarcodeBase> encoder = symbol.make(value);
            encoder->SetDPI(dpi);
            const auto layer = Finished(encoder, f);
            const std::string where = std::string(symbol.name) + " at " + std::to_string(dpi) + " DPI, " + f.name +
                                      ", value " + value.toStdString();
            const auto picture = layer->GeneratePicture();
            ASSERT_TRUE(picture) << where;
            const bool sized =
                picture->Image().width() == layer->PixelWidth() && picture->Image().height() == layer->PixelHeight();
            // A failure here does not end the test, so the reading below is still checked and the
            // table still gets its line.
            EXPECT_TRUE(sized) << where << ": " << picture->Image().width() << " x " << picture->Image().height()
                               << " drawn, " << layer->PixelWidth() << " x " << layer->PixelHeight() << " reported";
            const bool reads = text(picture->Image()) == expected;
            if (ownReads) {
                EXPECT_TRUE(reads) << where;
            }
            if (PrintTable()) {
                std::cout << symbol.name << '\t' << dpi << '\t' << f.name << "\tsized " << sized << "\tread " << reads
                          << "\town read " << ownReads << '\n';
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Symbols, ArtworkTable, ::testing::Range<std::size_t>(0, Symbols().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(Symbols()[info.param].name);
                         });

// A symbol without light margins of its own keeps its quiet zone inside a
// border, picture and EPS alike: 1 module for Data Matrix, 2 for PDF417, 4
// for QR Code, 10 for the linear symbols.
TEST(ArtworkBorder, KeepsTheSymbolsQuietZoneInside)
{
    // Ghostscript turns the EPS into a picture further down.
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    TestSupport::LoadApplicationFonts();
    struct Case {
        const char* symbol;
        double modules;
    };
    const Case cases[] = {{"DataMatrix", 1}, {"PDF417", 2}, {"QRCode", 4}, {"Code128", 10}, {"Code39", 10}};
    QRandomGenerator random(0xb0u);
    for (const Case& c : cases) {
        // The result is used without a check for the end of the table, so each name in the cases
        // must be a name in Symbols(). The comparison with a std::string compares the text and not
        // the pointers.
        const Symbol& symbol = *std::find_if(Symbols().begin(), Symbols().end(),
                                             [&](const Symbol& s) { return s.name == std::string(c.symbol); });
        for (const std::int64_t dpi : {150, 300, 600}) {
            const QString value = symbol.value(random);
            std::shared_ptr<BarcodeBase> encoder = symbol.make(value);
            encoder->SetDPI(dpi);
            // With margins and light margins off, the light between the border and the symbol can
            // only be the quiet zone the layer keeps.
            const auto layer = Finished(encoder, {"border", false, false, true, false, true});
            const std::string where = std::string(c.symbol) + " at " + std::to_string(dpi) + " DPI";
            const auto picture = layer->GeneratePicture();
            ASSERT_TRUE(picture) << where;
            const QImage image = picture->Image();
            // Along the middle row: the border, then light of the quiet zone.
            const int row = image.height() / 2;
            const std::vector<int> runs = Runs(image, row);
            // Border, quiet zone, at least one bar, quiet zone and border make five runs. The
            // checks below rely on this to find the quiet zones second from each end.
            ASSERT_GT(runs.size(), 4u) << where;
            const double quiet = c.modules * encoder->XDimension() * double(dpi) / 25.4;
            // Runs are whole pixels, so a quiet zone may lose the fraction: 10 modules of 0.25 mm
            // at 150 DPI are 14.76 pixels, and 14 are enough.
            EXPECT_GE(runs[1], std::floor(quiet)) << where;
            EXPECT_GE(runs[runs.size() - 2], std::floor(quiet)) << where;
            const QString expected = symbol.read(value);
            const auto read = [&](const QImage& i) {
                return symbol.twoD ? TwoDChecks::Read(i).text
                                   : TestSupport::DecodeOneWith(TestSupport::OnWhite(i, 20), symbol.options).text;
            };
            EXPECT_EQ(read(image), expected) << where;
            // The EPS is drawn and read at 300 and 600 DPI only; at 150 DPI the picture alone is
            // checked.
            if (dpi < 300) continue;
            // The page has the layer's size in millimetres and the picture's resolution, so the
            // EPS is read at the same scale as the picture.
            const QImage eps = TestSupport::GhostscriptPicture(layer->GeneratePostScript(), layer->MillimeterWidth(),
                                                               layer->MillimeterHeight(), static_cast<int>(dpi));
            EXPECT_EQ(read(eps), expected) << where << ", EPS";
        }
    }
}

// Every bar and space of the unadjusted symbol is still there under each
// adjustment the bar width menu offers at the resolution and X-dimension.
TEST(WidthAdjustment, NoBarOrSpaceIsLost)
{
    TestSupport::LoadApplicationFonts();
    QRandomGenerator random(0xad);
    int cells = 0;
    for (const Symbol& symbol : Symbols()) {
        // The frame's sides join the runs; the 2-D symbols have no bar width adjustment.
        if (std::string(symbol.name) == "ITF14Framed" || symbol.twoD) continue;
        for (const std::int64_t dpi : {150, 157, 203, 300}) {
            // The 0.3 mm in the middle gives fractional modules: at 157 DPI it is 1.854 pixels, at
            // 300 DPI 3.54.
            for (const double x : {symbol.smallestX, 0.3, symbol.defaultX}) {
                const QString value = symbol.value(random);
                auto e = symbol.make(value);
                e->SetXDimension(x);
                e->SetDPI(dpi);
                const auto plain = e->GeneratePicture();
                ASSERT_TRUE(plain) << symbol.name;
                // The reference comes from the picture before any adjustment is set on this
                // encoder, so it has to be counted ahead of the loop.
                const std::size_t count = Runs(plain->Image(), BarRow(plain->Image())).size();
                // The limit depends on X and DPI, so it is asked for after both are set. Where it
                // is 0, the loop below runs once, for no adjustment.
                const std::int64_t most = BarcodeBase::WidthAdjustmentSteps(e->XDimension(), dpi);
                for (std::int64_t a = -most; a <= most; ++a) {
                    e->SetWidthAdjustment(a);
                    const auto picture = e->GeneratePicture();
                    ASSERT_TRUE(picture) << symbol.name;
                    const std::vector<int> runs = Runs(picture->Image(), BarRow(picture->Image()));
                    ++cells;
                    // A lost element lowers the count by two, since its neighbours merge: a bar of
                    // 2, a space of 1 and a bar of 2 pixels become one bar of 5.
                    EXPECT_EQ(runs.size(), count) << symbol.name << " at " << dpi << " DPI, X " << x << " mm, " << a
                                                  << " dots, value " << value.toStdString();
                    EXPECT_GE(*std::min_element(runs.begin(), runs.end()), 1);
                }
            }
        }
    }
    // Keeps the test from passing when the loops above have drawn nothing.
    EXPECT_GT(cells, 0);
}

TEST(WidthAdjustment, AReducedNarrowBarKeepsAPixel)
{
    // 0.300 mm at 157 DPI is 1.854 pixels a module: a narrow bar less one dot
    // is 0.854 pixel. Every bar and space of libzint's module row is drawn.
    TestSupport::LoadApplicationFonts();
    const QStringList rows = TestSupport::ZintModules(BARCODE_CODE128, "Hello 123");
    ASSERT_EQ(rows.size(), 1);
    // The expected count comes from libzint's modules and not from the encoder's own picture, so
    // an element missing at every adjustment, 0 included, is noticed too.
    const std::size_t elements = TestSupport::RunLengths(rows[0]).size();
    ZephralCode128 e;
    e.SetValue("Hello 123");
    e.SetXDimension(0.3);
    e.SetDPI(157);
    // One encoder is used for all three, with 0 first, so the plain picture is checked against
    // libzint before a dot is taken away or added.
    for (const std::int64_t adjustment : {0, -1, 1}) {
        e.SetWidthAdjustment(adjustment);
        const auto picture = e.GeneratePicture();
        ASSERT_TRUE(picture);
        EXPECT_EQ(Runs(picture->Image(), BarRow(picture->Image())).size(), elements) << adjustment;
    }
}

// The light between each side bearer of the frame and the bars, along the
// middle of the bars, is at least 10 X.
TEST(ITF14Frame, InnerLightMarginsAreAtLeastTenX)
{
    TestSupport::LoadApplicationFonts();
    struct Case {
        std::int64_t dpi;
        double x, ratio;
        // Set for the first three cases only. The grid added below is measured, but its pictures
        // need not read.
        bool mustRead;
    };
    // The three cases to be read have 4.5, 7.09 and 2.88 pixels a module.
    std::vector<Case> cases = {{300, 0.381, 3, true}, {720, 0.25, 2.5, true}, {72, 1.016, 2.5, true}};
    for (const std::int64_t dpi : Resolutions) {
        for (const double x : {0.25, 0.381, 0.5, 1.016}) {
            for (const double ratio : {2.25, 2.5, 3.0}) cases.push_back({dpi, x, ratio, false});
        }
    }
    for (const Case& c : cases) {
        // No bearer is chosen here: the test relies on the encoder drawing the full frame by
        // default, which is what makes the second run from each end a light margin.
        ZephralITF14 e;
        e.SetValue("1540014128876");
        e.SetXDimension(c.x);
        e.SetWNRatio(c.ratio);
        e.SetDPI(c.dpi);
        const auto picture = e.GeneratePicture();
        ASSERT_TRUE(picture);
        const QImage image = picture->Image();
        const std::vector<int> runs = Runs(image, BarRow(image));
        ASSERT_GT(runs.size(), 4u);
        // Other than in the border test, the fraction is not dropped: 10 X of 0.25 mm at 150 DPI
        // is 14.76 pixels, so the whole-pixel run must be at least 15. The 1e-9 only forgives
        // floating-point error where 10 X is a whole number, such as 45 pixels for 0.381 mm at 300
        // DPI.
        const double tenX = 10 * c.x * double(c.dpi) / 25.4;
        const std::string where =
            std::to_string(c.dpi) + " DPI, X " + std::to_string(c.x) + " mm, ratio " + std::to_string(c.ratio);
        // Bearer, margin, bars ..., margin, bearer.
        EXPECT_GE(runs[1], tenX - 1e-9) << where;
        EXPECT_GE(runs[runs.size() - 2], tenX - 1e-9) << where;
        if (c.mustRead) {
            // The encoder was given 13 digits; the 3 at the end is the check digit, which the
            // options ask the reader to return.
            EXPECT_EQ(TestSupport::DecodeOneWith(TestSupport::OnWhite(image, 20), Options(true, false)).text,
                      QStringLiteral("15400141288763"))
                << where;
        }
    }
}

// The bounding box of the dark pixels.
QRect DarkArea(const QImage& image)
{
    // The start values lie outside the picture on the opposite side, so the first dark pixel sets
    // all four. If there is none, right stays at -1, which is how the empty case is told below.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!Dark(image.pixel(x, y))) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // A QRect made from two points includes both corners: dark pixels from column 3 to column 12
    // give a width of 10. Without dark pixels the rectangle is empty.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The box of the dark pixels is the whole symbol: QR Code's finder patterns reach all four sides,
// and so do the solid and alternating edges of a Data Matrix.
TEST(SquareSymbols, AreSquareInTheirDarkArea)
{
    TestSupport::LoadApplicationFonts();
    // A short and a long value, so that both a small and a larger symbol of each kind are
    // measured.
    const QString values[] = {QStringLiteral("A"), QStringLiteral("https://example.org/p?id=0123456789&lot=AB-77")};
    for (const std::int64_t dpi : Resolutions) {
        for (int factor = 1; factor <= 6; ++factor) {
            // X runs from 0.254 to 0.889 mm in steps of 0.127. At 150 DPI a step is 0.75 pixel, so
            // many sizes have fractional modules, such as 2.25 pixels at 0.381 mm, where rounding
            // could make width and height differ.
            const double x = 0.127 * factor + 0.127;
            for (const QString& value : values) {
                ZephralQRCode qr;
                qr.SetValue(value);
                qr.SetXDimension(x);
                qr.SetDPI(dpi);
                ZephralDataMatrix dm;
                dm.SetValue(value);
                dm.SetXDimension(x);
                dm.SetDPI(dpi);
                for (BarcodeBase* e : {static_cast<BarcodeBase*>(&qr), static_cast<BarcodeBase*>(&dm)}) {
                    const auto picture = e->GeneratePicture();
                    ASSERT_TRUE(picture);
                    const QRect area = DarkArea(picture->Image());
                    EXPECT_EQ(area.width(), area.height())
                        << (e == &qr ? "QR Code" : "Data Matrix") << " at " << dpi << " DPI, X " << x << " mm";
                }
            }
        }
    }
}

TEST(SquareSymbols, AVersion1QRCodeReadsAt2Point4PixelsAModule)
{
    TestSupport::LoadApplicationFonts();
    // Two alphanumeric values and a numeric one. At level M version 1 holds 20 alphanumeric
    // characters or 34 digits, so all three fit into it.
    for (const QString& value : {QStringLiteral("A"), QStringLiteral("TESSALY"), QStringLiteral("12345")}) {
        ZephralQRCode qr;
        qr.SetValue(value);
        qr.SetErrorCorrection(ZephralQRCode::QRecLevel::LevelM);
        // 0.254 mm at 240 DPI is 2.4 pixels a module, which lies between libzint's steps of 2 and
        // 2.5. So this picture is required to read by itself and not measured against libzint's.
        qr.SetXDimension(0.254);
        qr.SetDPI(240);
        const auto picture = qr.GeneratePicture();
        ASSERT_TRUE(picture);
        EXPECT_EQ(TwoDChecks::Read(picture->Image()).text, value);
    }
}

} // namespace
