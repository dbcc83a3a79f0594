// PNG files in the smallest colour form that holds their pixels: decoded, they
// equal the 32-bit picture pixel for pixel.
#include "OutputFixture.h"

#include "engine/BarcodeBase.h"
#include "engine/ZephralColor.h"
#include "output/PNGEncoder.h"
#include "platform/Picture.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QtEndian>
#include <functional>
#include <thread>
#include <vector>
#include <zlib.h>

namespace {

// The -1 defaults match no expected value, so data that is not a PNG fails the comparison in the
// tests.
struct Header {
    int bitDepth = -1;
    int colourType = -1;
};

// IHDR is the first chunk: bit depth and colour type follow width and height.
Header HeaderOf(const QByteArray& png)
{
    // 33 bytes are the signature (8), the chunk's length (4) and type (4), its data (13) and its
    // CRC (4). The type thus starts at 12 and the data at 16; after four bytes each of width and
    // height, the depth is at 24 and the colour type at 25.
    if (png.size() < 33 || !png.startsWith("\x89PNG\r\n\x1a\n") || png.mid(12, 4) != "IHDR") return {};
    return {static_cast<unsigned char>(png[24]), static_cast<unsigned char>(png[25])};
}

// Gives a null image if the data cannot be read. The format is fixed so that a picture read from a
// palette or gray file can be compared with its 32-bit source.
QImage Decoded(const QByteArray& png)
{
    QImage image;
    image.loadFromData(png, "PNG");
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A premultiplied picture with `count` distinct opaque colours in columns.
QImage Columns(int count, const std::function<QRgb(int)>& colour)
{
    // Three pixels for each colour: Columns(2, ...) is 6 by 5 pixels, with x 0 to 2 in the first
    // colour and 3 to 5 in the second.
    QImage image(count * 3, 5, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) image.setPixel(x, y, colour(x / 3));
    }
    // About 300 dpi across and 100 dpi down. They differ so that an encoder mixing up the two
    // directions is caught.
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(3937);
    return image;
}

QRgb Gray(int v)
{
    return qRgb(v, v, v);
}

// A premultiplied picture whose lines come in bands: line y repeats line
// `band(y)`, and each band's first line is drawn by colour(x, y).
QImage Banded(int width, int height, const std::function<int(int)>& band, const std::function<QRgb(int, int)>& colour)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        // The colour is asked for band(y), not y, so lines of the same band come out alike.
        for (int x = 0; x < width; ++x) image.setPixel(x, y, colour(x, band(y)));
    }
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    return image;
}

// One chunk as read back by ChunksOf(): its four-letter type, and its data without length and CRC.
struct Chunk {
    QByteArray type;
    QByteArray data;
};

// The chunks after the signature, each checked against its CRC by zlib.
std::vector<Chunk> ChunksOf(const QByteArray& png)
{
    std::vector<Chunk> chunks;
    qsizetype at = 8;
    // 12 bytes are the length, type and CRC around a chunk's data. IHDR at 8 with 13 bytes of data
    // has its type at 12, its CRC at 29, and the next chunk starts at 33.
    while (at + 12 <= png.size()) {
        const auto length = qFromBigEndian<quint32>(png.constData() + at);
        // A length that runs past the end stops the walk; "at" then falls short of the size and
        // the check after the loop fails.
        if (at + 12 + qsizetype(length) > png.size()) break;
        const QByteArray typeAndData = png.mid(at + 4, 4 + qsizetype(length));
        const auto crc = qFromBigEndian<quint32>(png.constData() + at + 8 + length);
        // The CRC covers the type and the data but not the length.
        EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()), uInt(typeAndData.size())), crc)
            << typeAndData.left(4).constData();
        chunks.push_back({typeAndData.left(4), typeAndData.mid(4)});
        at += 12 + qsizetype(length);
    }
    // Also catches stray bytes after the last whole chunk.
    EXPECT_EQ(at, png.size());
    return chunks;
}

} // namespace

TEST(PNGEncoder, ChoosesTheSmallestFormThatKeepsEveryPixel)
{
    // PNG colour types: 0 gray, 2 RGB, 3 palette, 6 RGBA.
    const struct {
        // The bounds are what counts. Sixteen colours still fit 4 bits, so sixteen grays take a
        // palette at half the size of 8-bit gray; a seventeenth needs 8 bits, where plain gray
        // does without a palette. 256 colours fill a palette and 257 need RGB; the last one is (0,
        // 1, 0), so it does not repeat the first.
        const char* name;
        QImage image;
        int bitDepth, colourType;
    } cases[] = {
        {"black and white", Columns(2, [](int i) { return Gray(i * 255); }), 1, 0},
        {"white only", Columns(1, [](int) { return Gray(255); }), 1, 0},
        {"red and white", Columns(2, [](int i) { return i ? qRgb(255, 0, 0) : Gray(255); }), 1, 3},
        {"three colours", Columns(3, [](int i) { return qRgb(i * 100, 7, 9); }), 2, 3},
        {"sixteen grays", Columns(16, [](int i) { return Gray(i * 17); }), 4, 3},
        {"seventeen grays", Columns(17, [](int i) { return Gray(i * 15); }), 8, 0},
        {"two hundred colours", Columns(200, [](int i) { return qRgb(i, 255 - i, 3); }), 8, 3},
        {"256 colours", Columns(256, [](int i) { return qRgb(i, 0, 255 - i); }), 8, 3},
        {"257 colours", Columns(257, [](int i) { return qRgb(i % 256, i / 256, 0); }), 8, 2},
        {"one pixel half covered",
         [] {
             // A single pixel with alpha 128 turns the whole picture into RGBA. It is
             // premultiplied first because setPixel() stores the value as it is in a premultiplied
             // image.
             QImage image = Columns(2, [](int i) { return Gray(i * 255); });
             image.setPixel(4, 2, qPremultiply(qRgba(200, 40, 10, 128)));
             return image;
         }(),
         8, 6},
        {"transparent", Columns(2, [](int i) { return i ? qRgba(0, 0, 0, 0) : Gray(0); }), 8, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray png = BarcodeOutput::PNG::Encoded(c.image);
        const Header header = HeaderOf(png);
        EXPECT_EQ(header.bitDepth, c.bitDepth);
        EXPECT_EQ(header.colourType, c.colourType);
        const QImage decoded = Decoded(png);
        // Equality covers the alpha as well as the colours, so a form that lost either would fail.
        EXPECT_EQ(decoded, c.image.convertToFormat(QImage::Format_ARGB32));
        EXPECT_EQ(decoded.dotsPerMeterX(), 11811);
        EXPECT_EQ(decoded.dotsPerMeterY(), 3937);
    }
}

// Thumbnails ask for a palette where pixels are not all opaque: the colours
// with their alpha (a tRNS chunk of one entry per colour), else RGBA.
TEST(PNGEncoder, TransparentPicturesOfFewColoursTakeAPaletteWithAlphaOnRequest)
{
    // The two changed pixels lie in the first column, which keeps 13 others in its own colour. The
    // picture therefore has count + 2 colours: 254 makes 256, which just fills a palette, and 255
    // makes 257, which does not fit.
    const auto halfCovered = [](int count) {
        QImage image = Columns(count, [](int i) { return qRgb(i % 256, i / 256, 40); });
        image.setPixel(0, 0, qPremultiply(qRgba(200, 40, 10, 128)));
        image.setPixel(1, 4, qRgba(0, 0, 0, 0));
        return image;
    };
    const struct {
        const char* name;
        QImage image;
        int bitDepth, colourType, alphas;
    } cases[] = {
        {"transparent and black", Columns(2, [](int i) { return i ? qRgba(0, 0, 0, 0) : Gray(0); }), 1, 3, 2},
        {"two colours and two partly covered", halfCovered(2), 2, 3, 4},
        {"254 colours and two partly covered", halfCovered(254), 8, 3, 256},
        {"255 colours and two partly covered", halfCovered(255), 8, 6, 0},
        {"opaque", Columns(3, [](int i) { return Gray(i * 100); }), 2, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray png = BarcodeOutput::PNG::Encoded(c.image, {}, BarcodeOutput::PNG::Transparency::Palette);
        const Header header = HeaderOf(png);
        EXPECT_EQ(header.bitDepth, c.bitDepth);
        EXPECT_EQ(header.colourType, c.colourType);
        // Stays 0 without a tRNS chunk, as expected for the opaque palette and for RGBA.
        int alphas = 0;
        for (const Chunk& chunk : ChunksOf(png)) {
            // The chunk holds one byte for each palette entry, so its size is the number of
            // alphas.
            if (chunk.type == "tRNS") alphas = int(chunk.data.size());
        }
        EXPECT_EQ(alphas, c.alphas);
        EXPECT_EQ(Decoded(png), c.image.convertToFormat(QImage::Format_ARGB32));
    }
}

TEST(PNGEncoder, PicturesOfRepeatedAndChangingLinesDecodeToTheirPixels)
{
    // Widths that end inside a byte of packed samples; heights and line sizes
    // that take more than one group of lines and, for noise, more than one
    // IDAT chunk of compressed data.
    const auto bands = [](int y) { return y < 3 ? 0 : y < 40 ? 3 : y % 7 == 0 ? y : y - y % 7; };
    // Every third line repeats the one before it: 0, 1, 1, 3, 4, 4.
    const auto pairs = [](int y) { return y % 3 == 2 ? y - 1 : y; };
    // Unsigned arithmetic wraps, so the values are the same in every run. Both factors are odd,
    // which would make the lowest bit a plain chequerboard of x and y; the shift drops it and the
    // six bits above it.
    const auto noise = [](int x, int y) { return quint32(x * 2654435761u ^ y * 40503u) >> 7; };
    const struct {
        const char* name;
        QImage image;
        // The chunk count is a lower bound, not an exact number, as it depends on how well the
        // data compresses.
        int bitDepth, colourType, minimumImageChunks;
    } cases[] = {
        {"black and white, 13 wide",
         Banded(13, 90, bands, [&](int x, int y) { return Gray(noise(x, y) & 1 ? 255 : 0); }), 1, 0, 1},
        {"three colours, 7 wide", Banded(7, 50, bands, [&](int x, int y) { return qRgb(noise(x, y) % 3 * 100, 7, 9); }),
         2, 3, 1},
        {"eleven grays, 9 wide", Banded(9, 50, bands, [&](int x, int y) { return Gray(noise(x, y) % 11 * 20); }), 4, 3,
         1},
        {"smoothed grays, 3 groups of lines",
         Banded(700, 300, bands, [&](int x, int y) { return Gray(x / 50 % 2 ? 255 : int(noise(x, y) % 20) * 12); }), 8,
         0, 1},
        {"200 colours", Banded(333, 250, bands, [&](int x, int y) { return qRgb(int(noise(x, y) % 200), 0, 3); }), 8, 3,
         1},
        {"colour noise, several chunks",
         Banded(400, 200, pairs, [&](int x, int y) { return qRgb(noise(x, y) & 255, noise(y, x) & 255, x & 255); }), 8,
         2, 2},
        {"translucent noise",
         Banded(301, 120, pairs,
                [&](int x, int y) { return qPremultiply(qRgba(noise(x, y) & 255, 0, 90, int(noise(y, x) & 255))); }),
         8, 6, 2},
    };
    using BarcodeOutput::PNG::Compression;
    for (const auto& c : cases) {
        // The level may change the bytes but not the form or the pixels, so all checks are made
        // for both.
        for (const Compression compression : {Compression::Default, Compression::Fast}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(compression == Compression::Fast ? "fast" : "default level");
            const QByteArray png =
                BarcodeOutput::PNG::Encoded(c.image, {}, BarcodeOutput::PNG::Transparency::RGBA, compression);
            const Header header = HeaderOf(png);
            EXPECT_EQ(header.bitDepth, c.bitDepth);
            EXPECT_EQ(header.colourType, c.colourType);
            // zlib inflates the image data whole, checking its Adler-32; the
            // stream's header names the level used (RFC 1950: 0 fastest, 2 default).
            QByteArray data;
            int imageChunks = 0;
            for (const Chunk& chunk : ChunksOf(png)) {
                // The image data is one zlib stream cut into IDAT chunks at arbitrary places; the
                // pieces must be joined in file order before they can be inflated.
                if (chunk.type != "IDAT") continue;
                data += chunk.data;
                ++imageChunks;
            }
            EXPECT_GE(imageChunks, c.minimumImageChunks);
            ASSERT_GE(data.size(), 2);
            EXPECT_EQ(static_cast<unsigned char>(data[1]) >> 6, compression == Compression::Fast ? 0 : 2);
            // RGBA has four samples a pixel and RGB three; gray and palette pictures have one, a
            // shade or an index.
            const int channels = c.colourType == 6 ? 4 : c.colourType == 2 ? 3 : 1;
            // One filter byte, then the samples rounded up to whole bytes. 13 pixels of 1 bit take
            // (13 + 7) / 8 = 2 bytes, so a line has 3, and 90 lines have 270.
            const uLong lineSize = 1 + (uLong(c.image.width()) * uLong(channels * c.bitDepth) + 7) / 8;
            // One byte more than the lines need, so a stream that is a byte too long shows up in
            // the length below.
            std::vector<Bytef> lines(lineSize * uLong(c.image.height()) + 1);
            // Passed in as the room in the buffer, and set by uncompress() to the bytes written.
            uLongf length = uLongf(lines.size());
            EXPECT_EQ(
                uncompress(lines.data(), &length, reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size())),
                Z_OK);
            EXPECT_EQ(length, lineSize * uLong(c.image.height()));
            EXPECT_EQ(Decoded(png), c.image.convertToFormat(QImage::Format_ARGB32));
        }
    }
}

// Each thread keeps its compressors from one picture to the next: a picture's
// bytes do not depend on what was compressed before it, or on which thread.
TEST(PNGEncoder, APictureHasTheSameBytesWhateverWasEncodedBeforeItAndOnAnyThread)
{
    using BarcodeOutput::PNG::Compression;
    using BarcodeOutput::PNG::Transparency;
    const auto noise = [](int x, int y) { return quint32(x * 2654435761u ^ y * 40503u) >> 7; };
    // Forty grays in groups of five equal lines: 8-bit gray data with much repetition.
    const QImage grays = Banded(
        500, 200, [](int y) { return y - y % 5; }, [&](int x, int y) { return Gray(int(noise(x, y) % 40) * 6); });
    // No line repeats on purpose here, and the many colours lead to RGB, so this picture
    // compresses quite unlike the grays.
    const QImage colours = Banded(
        300, 90, [](int y) { return y; }, [&](int x, int y) { return qRgb(noise(x, y) & 255, noise(y, x) & 255, 9); });
    // The first 200 lines are the same and the left 20 columns are clear, which gives the palette
    // with alpha something to hold.
    const QImage icon = Banded(
        256, 256, [](int y) { return y < 200 ? 0 : y; },
        [&](int x, int y) { return x < 20 ? qRgba(0, 0, 0, 0) : Gray(int(noise(x / 3, y) % 30) * 8); });
    // Mixes pictures, forms and levels, so that a compressor used again meets data and settings
    // unlike those before. Cases 0 and 3 are the same picture at two levels.
    const auto encode = [&](int i) {
        switch (i % 4) {
        case 0: return BarcodeOutput::PNG::Encoded(grays);
        case 1: return BarcodeOutput::PNG::Encoded(colours);
        case 2: return BarcodeOutput::PNG::Encoded(icon, {}, Transparency::Palette, Compression::Fast);
        default: return BarcodeOutput::PNG::Encoded(grays, {}, Transparency::RGBA, Compression::Fast);
        }
    };
    // The bytes from the first round are the measure for all later ones.
    std::vector<QByteArray> first;
    for (int i = 0; i < 4; ++i) first.push_back(encode(i));
    for (const QByteArray& png : first) ASSERT_FALSE(png.isEmpty());
    // The two levels must give different bytes for the same picture, or the test would not notice
    // a compressor left at the wrong level; the pixels must still agree.
    EXPECT_NE(first[0], first[3]);
    EXPECT_EQ(Decoded(first[0]), Decoded(first[3]));
    // The same pictures again here, in another order, and on four threads at once.
    for (int i : {3, 1, 2, 0, 0, 2}) EXPECT_EQ(encode(i), first[std::size_t(i)]) << i;
    // Sized before the threads start, so each thread appends to its own inner vector and no lock
    // is needed.
    std::vector<std::vector<QByteArray>> made(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // "t" is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&, t] {
            // Thread t begins with picture t % 4, so the four threads set out on different
            // pictures.
            for (int i = 0; i < 12; ++i) made[std::size_t(t)].push_back(encode(i + t));
        });
    }
    // All threads must have ended before their results are read.
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 12; ++i) EXPECT_EQ(made[std::size_t(t)][std::size_t(i)], first[std::size_t((i + t) % 4)]);
    }
}

TEST(PNGEncoder, KeepsTextChunksAndRefusesANullImage)
{
    // The title has an arrow and a Cyrillic letter, which Latin-1 cannot hold, so the text must be
    // stored as Unicode to come back whole. The URI's "%20" must come back without being decoded.
    const QByteArray png =
        BarcodeOutput::PNG::Encoded(Columns(2, [](int i) { return Gray(i * 255); }),
                                    {{QStringLiteral("Thumb::URI"), QStringLiteral("file:///tmp/a%20b.eps")},
                                     {QStringLiteral("Title"), QStringLiteral("Gr\u00fc\u00dfe \u2192 \u0416")}});
    QImage image;
    ASSERT_TRUE(image.loadFromData(png, "PNG"));
    EXPECT_EQ(image.text(QStringLiteral("Thumb::URI")), QStringLiteral("file:///tmp/a%20b.eps"));
    EXPECT_EQ(image.text(QStringLiteral("Title")), QStringLiteral("Gr\u00fc\u00dfe \u2192 \u0416"));
    // A null image gives an empty array, not a PNG without pixels.
    EXPECT_TRUE(BarcodeOutput::PNG::Encoded(QImage()).isEmpty());
}

TEST_F(OutputTest, SavedSymbolsDecodeToTheirPicturesPixelForPixel)
{
    // A null colour leaves the symbol's own front colour in place.
    const auto qr = [](std::shared_ptr<ZephralColor> front, bool transparent) {
        auto symbol = std::make_shared<ZephralQRCode>();
        symbol->SetValue(QStringLiteral("https://example.com/tessaly"));
        symbol->SetDPI(300); // 0.762 mm modules: 9 pixels each
        if (front) symbol->SetColorFront(std::move(front));
        symbol->SetTransparent(transparent);
        return std::make_shared<ArtisticLayer>(symbol);
    };
    const auto ean = [] {
        auto symbol = std::make_shared<ZephralEAN13>();
        symbol->SetValue(QStringLiteral("4006381333931"));
        symbol->SetDPI(300);
        return std::make_shared<ArtisticLayer>(symbol);
    };
    // The expected forms follow from the drawing: sharp modules in two colours need 1 bit,
    // smoothed digits add grays and need 8, and a transparent ground needs RGBA.
    const struct {
        const char* name;
        std::shared_ptr<ArtisticLayer> layer;
        int bitDepth, colourType;
    } cases[] = {
        {"QR Code, black on white", qr(nullptr, false), 1, 0},
        {"QR Code, red on white", qr(ZephralColor::RedColor(), false), 1, 3},
        {"QR Code, transparent", qr(nullptr, true), 8, 6},
        {"EAN-13 with its digits smoothed", ean(), 8, 0},
        {"Code 128 with margins",
         [this] {
             auto layer = Layer(QStringLiteral("PNG-DEPTH"));
             layer->SetMargins(true);
             return layer;
         }(),
         8, 0},
    };
    // Collects any message the saves would show, so that the check at the end can tell that there
    // was none.
    ScriptedDialogsInUse scripted;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(BarcodeOutput::SavePNG(c.layer, QStringLiteral("depth"), mDir.path()));
        const QString file = Path(QStringLiteral("depth.png"));
        const QByteArray png = Read(file);
        // The cases share the name depth.png. The file and its icon are removed once the bytes are
        // read, so the next save does not meet them.
        QFile::remove(BarcodeOutput::DocumentIconFile(file));
        QFile::remove(file);
        const Header header = HeaderOf(png);
        EXPECT_EQ(header.bitDepth, c.bitDepth);
        EXPECT_EQ(header.colourType, c.colourType);
        // The picture is generated anew from the same layer; it must equal what the save wrote.
        const auto picture = c.layer->GeneratePicture();
        // Stops before the pointer is used if no picture was made.
        ASSERT_TRUE(picture);
        const QImage decoded = Decoded(png);
        EXPECT_EQ(decoded, picture->Image().convertToFormat(QImage::Format_ARGB32));
        // 300 dpi in dots per metre: 300 / 0.0254 is 11811, rounded.
        EXPECT_EQ(decoded.dotsPerMeterX(), 11811);
        EXPECT_EQ(decoded.dotsPerMeterY(), 11811);
    }
    EXPECT_TRUE(scripted.dialogs->Messages().empty());
}
