// The vector output of a Data Matrix and a PDF417, which the generator lays
// out itself, against libzint's own for the same symbol: every rectangle in
// zint's order, with its place, size and colour, the texts and the picture's
// size, for values from one character to the largest symbols, square,
// rectangular and fixed sizes (PDF417: columns, rows, error correction,
// compact, bar heights), element strings, and every border, whitespace and
// quiet zone zint draws around it. A symbology the generator leaves to zint
// (QR Code, dots) is compared too.

#include "symbologies/twod/ZintGenerator.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <QString>
#include <memory>
#include <string>

namespace {

// One set of options, applied alike to the generator and to a plain zint symbol. The Data Matrix
// test fills it by position (symbology, input mode, option 2, option 3), so the order of the first
// four fields must stay; the rest are set by name.
struct Options {
    int symbology = BARCODE_DATAMATRIX;
    int inputMode = DATA_MODE;
    int option2 = 0;
    int option3 = 0;
    int border = 0;
    int output = 0;
    int whitespace = 0;
    int whitespaceHeight = 0;
    // -1 leaves the choice to zint, which for PDF417 means the error correction level; 0 would be
    // a level of its own.
    int option1 = -1;
    int height = 0;
};

ZintVector OwnVector(const zint_symbol& symbol)
{
    ZintVector vector;
    vector.Width = symbol.vector->width;
    vector.Height = symbol.vector->height;
    for (const zint_vector_rect* r = symbol.vector->rectangles; r; r = r->next)
        vector.Rectangles.push_back({r->x, r->y, r->width, r->height, r->colour});
    for (const zint_vector_string* s = symbol.vector->strings; s; s = s->next) {
        ZintVectorString string;
        string.X = s->x;
        string.Y = s->y;
        string.Width = s->width;
        // zint holds the text as zero-terminated UTF-8 in unsigned bytes, hence the cast.
        string.Text = QString::fromUtf8(reinterpret_cast<const char*>(s->text));
        vector.Strings.push_back(string);
    }
    for (const zint_vector_circle* c = symbol.vector->circles; c; c = c->next)
        vector.Circles.push_back({c->x, c->y, c->diameter, c->width, c->colour});
    return vector;
}

// Encodes the same bytes twice, through the generator and straight through libzint, then compares
// the two vectors. A failed ASSERT leaves only this function and the caller's loops go on, so
// callers set a SCOPED_TRACE to tell which combination failed.
void ExpectSameVector(const QByteArray& data, const Options& o)
{
    ZintGenerator generator;
    generator.SetSymbology(o.symbology);
    // Both sides need the same scale, because coordinates are compared exactly and not within a
    // tolerance.
    generator.SetScale(0.5f);
    generator.SetInputMode(o.inputMode);
    generator.SetOption1(o.option1);
    generator.SetHeight(o.height);
    generator.SetOption2(o.option2);
    generator.SetOption3(o.option3);
    generator.SetBorderWidth(o.border);
    generator.SetOutputOptions(o.output);
    generator.SetWhitespaceWidth(o.whitespace);
    generator.SetWhitespaceHeight(o.whitespaceHeight);
    generator.SetShowText(false);
    generator.Encode(QString::fromUtf8(data));

    // The deleter frees the symbol on every way out, including the early returns of the ASSERT
    // lines below.
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> zint(ZBarcode_Create(), ZBarcode_Delete);
    zint->symbology = o.symbology;
    zint->scale = 0.5f;
    zint->input_mode = o.inputMode;
    zint->option_1 = o.option1;
    zint->height = float(o.height);
    zint->option_2 = o.option2;
    zint->option_3 = o.option3;
    zint->border_width = o.border;
    zint->output_options = o.output;
    zint->whitespace_width = o.whitespace;
    zint->whitespace_height = o.whitespaceHeight;
    zint->show_hrt = 0;
    // zint returns 0 for success, warnings below ZINT_ERROR and errors from there up. A symbol
    // with a warning is still drawn, so it is compared like any other.
    const int encoded =
        ZBarcode_Encode(zint.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    ASSERT_LT(encoded, ZINT_ERROR) << zint->errtxt;
    const int drawn = ZBarcode_Buffer_Vector(zint.get(), 0);
    ASSERT_LT(drawn, ZINT_ERROR) << zint->errtxt;
    // The generator must report the worse of the two steps: if encoding gives warning 2 and
    // drawing gives 0, LastError has to be 2, not the 0 of the last call.
    EXPECT_EQ(generator.LastError(), std::max(encoded, drawn));

    const ZintVector* own = generator.Vector();
    ASSERT_NE(own, nullptr);
    const ZintVector expected = OwnVector(*zint);
    EXPECT_EQ(own->Width, expected.Width);
    EXPECT_EQ(own->Height, expected.Height);
    // The sizes have to agree before the loop, which uses one index for both lists.
    ASSERT_EQ(own->Rectangles.size(), expected.Rectangles.size());
    for (std::size_t i = 0; i < expected.Rectangles.size(); ++i) {
        const ZintVectorRect& a = own->Rectangles[i];
        const ZintVectorRect& b = expected.Rectangles[i];
        // The first difference ends the comparison, since one missing or extra rectangle shifts
        // all that follow. The message leaves out the colour, so two rectangles that print alike
        // differ in colour or in digits beyond those printed.
        ASSERT_TRUE(a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height &&
                    a.ColorNumber == b.ColorNumber)
            << "rectangle " << i << ": " << a.X << "," << a.Y << " " << a.Width << "x" << a.Height << " against " << b.X
            << "," << b.Y << " " << b.Width << "x" << b.Height;
    }
    ASSERT_EQ(own->Strings.size(), expected.Strings.size());
    for (std::size_t i = 0; i < expected.Strings.size(); ++i) {
        EXPECT_EQ(own->Strings[i].Text, expected.Strings[i].Text);
        EXPECT_EQ(own->Strings[i].X, expected.Strings[i].X);
        EXPECT_EQ(own->Strings[i].Y, expected.Strings[i].Y);
    }
    EXPECT_EQ(own->Circles.size(), expected.Circles.size());
}

// Appends whole units until count is reached, then cuts to exactly count bytes. The count is in
// bytes, not characters: 600 bytes of the two-byte UTF-8 unit used below are 300 characters, and
// an odd count would split the last one. The unit must not be empty, or the loop would not end.
QByteArray Repeated(const QByteArray& unit, int count)
{
    QByteArray text;
    while (text.size() < count) text += unit;
    return text.left(count);
}

TEST(ZintVector, ADataMatrixIsLaidOutRectangleForRectangleAsLibzintLaysItOut)
{
    const QByteArray label = "Lot 4711 of the quick brown fox, packed 2026-12-27; best before 2027. ";
    // 3116 digits is the most a Data Matrix can hold, which forces the largest symbol, 144 x 144.
    const QByteArray values[] = {
        "A",
        "Tessaly 1",
        Repeated("0123456789", 40),
        Repeated(label, 1500),
        Repeated("0123456789", 3116),
        Repeated("\xC3\xA9", 600),
    };
    const Options sizes[] = {
        {},
        {BARCODE_DATAMATRIX, DATA_MODE, 0, DM_SQUARE},
        {BARCODE_DATAMATRIX, DATA_MODE, 0, DM_DMRE},
        {BARCODE_DATAMATRIX, DATA_MODE, 28}, // 8 x 18, fixed
    };
    // Each pair is the border width and the output options that go with it. The last pair gives a
    // width with no option that draws a border.
    const int borders[][2] = {{0, 0},
                              {0, BARCODE_QUIET_ZONES},
                              {2, BARCODE_BIND},
                              {2, BARCODE_BOX},
                              {1, BARCODE_BIND | BARCODE_QUIET_ZONES},
                              {3, BARCODE_BOX | BARCODE_QUIET_ZONES},
                              {2, 0}};
    int compared = 0;
    for (const QByteArray& value : values) {
        for (const Options& size : sizes) {
            // A fixed size cannot grow with its value, so only "A" and the nine bytes of "Tessaly
            // 1" are tried in it.
            if (size.option2 == 28 && value.size() > 9) continue;
            for (const auto& border : borders) {
                for (const int whitespace : {0, 3}) {
                    Options o = size;
                    o.border = border[0];
                    o.output = border[1];
                    o.whitespace = whitespace;
                    // Width 3 and height 2 differ on purpose, so that mixing up the two directions
                    // would show.
                    o.whitespaceHeight = whitespace == 0 ? 0 : 2;
                    SCOPED_TRACE(value.left(20).toStdString() + " (" + std::to_string(value.size()) + "), option 2 " +
                                 std::to_string(o.option2) + ", option 3 " + std::to_string(o.option3) + ", border " +
                                 std::to_string(o.border) + ", output " + std::to_string(o.output) + ", whitespace " +
                                 std::to_string(whitespace));
                    ExpectSameVector(value, o);
                    ++compared;
                }
            }
        }
    }
    // Guards against a skip that quietly empties the test. Two short values in four sizes and four
    // long ones in three make 20 pairs, times 7 borders and 2 whitespaces: 280 comparisons.
    // Leaving out three more pairs would give 238 and fail.
    EXPECT_GT(compared, 250);
    // Element strings, with their separators.
    Options gs1;
    gs1.inputMode = GS1_MODE;
    // The batch number under [10] has no fixed length, so a separator must stand before [21]. The
    // date under [17] in the second string has a fixed length and needs none.
    ExpectSameVector("[01]09501101530003[10]ABC123[21]" + Repeated("X7", 18), gs1);
    gs1.output = BARCODE_BIND;
    gs1.border = 1;
    ExpectSameVector("[01]09501101530003[17]250101", gs1);
}

TEST(ZintVector, APDF417IsLaidOutRectangleForRectangleAsLibzintLaysItOut)
{
    const QByteArray label = "Lot 4711 of the quick brown fox, packed 2026-12-27; best before 2027. ";
    const QByteArray values[] = {"A", "Tessaly 1", Repeated("0123456789", 400), Repeated(label, 1000),
                                 Repeated("\xC3\xA9", 300)};
    // Symbology, columns, rows, error correction level, height in modules.
    const int shapes[][5] = {
        {BARCODE_PDF417, 0, 0, -1, 0},  {BARCODE_PDF417, 5, 0, -1, 0},     {BARCODE_PDF417, 30, 0, 2, 0},
        {BARCODE_PDF417, 0, 40, -1, 0}, {BARCODE_PDF417, 0, 0, 5, 0},      {BARCODE_PDF417, 0, 0, -1, 100},
        {BARCODE_PDF417, 4, 0, -1, 41}, {BARCODE_PDF417COMP, 0, 0, -1, 0}, {BARCODE_PDF417COMP, 8, 0, 3, 77},
    };
    const int borders[][2] = {
        {0, 0}, {0, BARCODE_QUIET_ZONES}, {2, BARCODE_BIND}, {3, BARCODE_BOX | BARCODE_QUIET_ZONES}, {2, 0}};
    int compared = 0;
    for (const QByteArray& value : values) {
        for (const auto& shape : shapes) {
            for (const auto& border : borders) {
                for (const int whitespace : {0, 3}) {
                    Options o;
                    o.symbology = shape[0];
                    // The shape's columns do not follow the numbering of the options: columns go
                    // to option 2, rows to option 3 and the level to option 1. A 0 for columns,
                    // rows or height leaves that choice to zint.
                    o.option2 = shape[1];
                    o.option3 = shape[2];
                    o.option1 = shape[3];
                    o.height = shape[4];
                    o.border = border[0];
                    o.output = border[1];
                    o.whitespace = whitespace;
                    o.whitespaceHeight = whitespace == 0 ? 0 : 2;
                    // Rows zint cannot fill with the value are refused by it, and not compared.
                    if (o.option3 != 0 && value.size() > 600) continue;
                    SCOPED_TRACE(value.left(20).toStdString() + " (" + std::to_string(value.size()) + "), symbology " +
                                 std::to_string(o.symbology) + ", columns " + std::to_string(o.option2) + ", rows " +
                                 std::to_string(o.option3) + ", level " + std::to_string(o.option1) + ", height " +
                                 std::to_string(o.height) + ", border " + std::to_string(o.border) + ", output " +
                                 std::to_string(o.output) + ", whitespace " + std::to_string(whitespace));
                    ExpectSameVector(value, o);
                    ++compared;
                }
            }
        }
    }
    // Five values in nine shapes make 45 pairs. One is skipped, the 1000 byte value with 40 fixed
    // rows, so 44 pairs times 5 borders and 2 whitespaces give 440 comparisons.
    EXPECT_GT(compared, 300);
}

TEST(ZintVector, TheSymbolsLeftToLibzintAreItsOwn)
{
    Options qr;
    qr.symbology = BARCODE_QRCODE;
    ExpectSameVector("Tessaly 1", qr);
    qr.output = BARCODE_QUIET_ZONES | BARCODE_BOX;
    qr.border = 2;
    ExpectSameVector(Repeated("0123456789", 300), qr);
    Options dots;
    // The symbology stays at its default, so this is a Data Matrix drawn in dots: its modules
    // arrive as circles, not as rectangles.
    dots.output = BARCODE_DOTTY_MODE;
    ExpectSameVector("Tessaly 1", dots);
}

} // namespace
