#include "output/PNGEncoder.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace BarcodeOutput::PNG {

namespace {

// The distinct colours of a picture, up to 256: opaque grays looked up
// directly by their level, other colours in a list.
struct Colours {
    std::array<QRgb, 256> values{};
    int count = 0;
    bool opaque = true;
    bool many = false; // more than 256
    std::array<std::int16_t, 256> grayIndex;
    int otherCount = 0;

    Colours() { grayIndex.fill(-1); }

    static bool IsGray(QRgb c) { return qAlpha(c) == 255 && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); }

    int Find(QRgb colour) const
    {
        if (IsGray(colour)) return grayIndex[std::size_t(qBlue(colour))];
        for (int i = 0; i < count; ++i) {
            if (values[std::size_t(i)] == colour) return i;
        }
        return -1;
    }

    void Add(QRgb colour)
    {
        if (IsGray(colour)) {
            grayIndex[std::size_t(qBlue(colour))] = std::int16_t(count);
        } else {
            ++otherCount;
        }
        values[std::size_t(count++)] = colour;
    }
};

const QRgb* Line(const QImage& image, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

bool IsGrayImage(const QImage& image)
{
    return image.format() == QImage::Format_Grayscale8;
}

// A gray level as the opaque colour it stands for.
QRgb GrayColour(uchar level)
{
    return 0xFF000000u | (QRgb(level) * 0x010101u);
}

// Which lines equal the one above them.
std::vector<bool> RepeatedLines(const QImage& image)
{
    std::vector<bool> repeated(std::size_t(image.height()), false);
    const std::size_t lineBytes = std::size_t(image.width()) * (IsGrayImage(image) ? 1 : sizeof(QRgb));
    for (int y = 1; y < image.height(); ++y) {
        repeated[std::size_t(y)] = std::memcmp(Line(image, y), Line(image, y - 1), lineBytes) == 0;
    }
    return repeated;
}

// A repeated line brings no new colour: only the others are read, and there
// only where the colour changes. The first pixel not fully opaque ends the
// survey unless the colours of such a picture are counted too.
// An 8-bit gray picture is surveyed as the opaque colours its levels stand for.
Colours Survey(const QImage& image, const std::vector<bool>& repeated, bool countTransparent = false)
{
    Colours colours;
    const int width = image.width();
    const bool gray = IsGrayImage(image);
    bool started = false;
    QRgb last = 0;
    for (int y = 0; y < image.height(); ++y) {
        if (repeated[std::size_t(y)]) continue;
        const QRgb* line = Line(image, y);
        const uchar* levels = image.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const QRgb p = gray ? GrayColour(levels[x]) : line[x];
            if (started && p == last) continue;
            started = true;
            last = p;
            if (qAlpha(p) != 255) {
                colours.opaque = false;
                if (!countTransparent) return colours;
            }
            if (colours.many || colours.Find(p) >= 0) continue;
            if (colours.count == 256) {
                colours.many = true;
                continue;
            }
            colours.Add(p);
        }
    }
    return colours;
}

bool BlackAndWhiteOnly(const Colours& colours)
{
    if (colours.otherCount != 0) return false;
    for (int i = 0; i < colours.count; ++i) {
        const QRgb c = colours.values[std::size_t(i)] & 0xFFFFFF;
        if (c != 0 && c != 0xFFFFFF) return false;
    }
    return true;
}

enum class Samples { Gray1, Gray8, Palette, RGB, RGBA };

// How the file holds the pixels.
struct Form {
    Samples samples = Samples::Gray8;
    int colorType = PNG_COLOR_TYPE_GRAY;
    int bitDepth = 8;
    std::vector<png_color> palette;
    std::vector<png_byte> alphas; // of the palette's entries, when some are not opaque
    std::size_t stride = 0;       // bytes of one packed line
};

Form FormOf(const Colours& colours, int width)
{
    Form form;
    if (!colours.opaque && (colours.many || colours.count == 0)) {
        form.samples = Samples::RGBA;
        form.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    } else if (colours.many) {
        form.samples = Samples::RGB;
        form.colorType = PNG_COLOR_TYPE_RGB;
    } else if (BlackAndWhiteOnly(colours)) {
        form.samples = Samples::Gray1;
        form.bitDepth = 1;
    } else if (colours.otherCount == 0 && colours.count > 16) {
        form.samples = Samples::Gray8;
    } else {
        form.samples = Samples::Palette;
        form.colorType = PNG_COLOR_TYPE_PALETTE;
        form.bitDepth = colours.count <= 2 ? 1 : colours.count <= 4 ? 2 : colours.count <= 16 ? 4 : 8;
        for (int i = 0; i < colours.count; ++i) {
            const QRgb c = colours.values[std::size_t(i)];
            form.palette.push_back(png_color{png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))});
            if (!colours.opaque) form.alphas.push_back(png_byte(qAlpha(c)));
        }
    }
    const std::size_t bits = std::size_t(width) * std::size_t(form.bitDepth) *
                             (form.samples == Samples::RGBA  ? 4
                              : form.samples == Samples::RGB ? 3
                                                             : 1);
    form.stride = (bits + 7) / 8;
    return form;
}

// One bit a pixel, eight to a byte from the high bit: set where white(x).
template <typename White>
void PackBits(int width, png_byte* out, White white)
{
    for (int x = 0; x < width; x += 8) {
        const int n = std::min(8, width - x);
        unsigned byte = 0;
        for (int i = 0; i < n; ++i) byte |= (white(x + i) ? 0x80u : 0u) >> i;
        out[x / 8] = png_byte(byte);
    }
}

// Packs one line of the picture (ARGB32 for RGBA, else opaque) into the
// form's samples; out holds form.stride bytes.
class Packer {
public:
    Packer(const Form& form, const Colours& colours) : mForm(form), mColours(colours) {}

    void Pack(const QRgb* line, int width, png_byte* out)
    {
        switch (mForm.samples) {
        case Samples::Gray1: PackBits(width, out, [line](int x) { return (line[x] & 0xFF) != 0; }); return;
        case Samples::Gray8:
            for (int x = 0; x < width; ++x) out[x] = png_byte(line[x]);
            return;
        case Samples::Palette: {
            const int depth = mForm.bitDepth, perByte = 8 / depth;
            if (depth == 8) {
                for (int x = 0; x < width; ++x) out[x] = png_byte(Index(line[x]));
                return;
            }
            std::memset(out, 0, mForm.stride);
            for (int x = 0; x < width; ++x) {
                const int shift = 8 - depth * (x % perByte + 1);
                out[x / perByte] = png_byte(out[x / perByte] | (Index(line[x]) << shift));
            }
            return;
        }
        case Samples::RGB:
        case Samples::RGBA: {
            const bool alpha = mForm.samples == Samples::RGBA;
            for (int x = 0; x < width; ++x) {
                const QRgb p = line[x];
                *out++ = png_byte(qRed(p));
                *out++ = png_byte(qGreen(p));
                *out++ = png_byte(qBlue(p));
                if (alpha) *out++ = png_byte(qAlpha(p));
            }
            return;
        }
        }
    }

    // One line of 8-bit gray, as the line of the colours its levels stand for.
    void Pack(const uchar* levels, int width, png_byte* out)
    {
        switch (mForm.samples) {
        case Samples::Gray1: PackBits(width, out, [levels](int x) { return levels[x] != 0; }); return;
        case Samples::Gray8: std::memcpy(out, levels, std::size_t(width)); return;
        default: break;
        }
        mWide.resize(std::size_t(width));
        for (int x = 0; x < width; ++x) mWide[std::size_t(x)] = GrayColour(levels[x]);
        Pack(mWide.data(), width, out);
    }

private:
    int Index(QRgb p)
    {
        if (p != mLast || mIndex < 0) {
            mLast = p;
            mIndex = mColours.Find(p);
        }
        return mIndex;
    }

    const Form& mForm;
    const Colours& mColours;
    QRgb mLast = 0;
    int mIndex = -1;
    std::vector<QRgb> mWide; // a gray line as colours
};

void AppendChunk(QByteArray& bytes, const char (&type)[5], const png_byte* data, std::size_t length)
{
    png_byte head[8];
    png_save_uint_32(head, png_uint_32(length));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (length > 0) crc = crc32(crc, data, uInt(length));
    png_byte tail[4];
    png_save_uint_32(tail, png_uint_32(crc));
    bytes.append(reinterpret_cast<const char*>(head), 8);
    bytes.append(reinterpret_cast<const char*>(data), qsizetype(length));
    bytes.append(reinterpret_cast<const char*>(tail), 4);
}

// The compressed stream cut into IDAT chunks of one buffer each.
class ChunkedStream {
public:
    explicit ChunkedStream(QByteArray& file) : mFile(file), mBuffer(1 << 16) {}

    png_byte* Space() { return mBuffer.data() + mUsed; }
    std::size_t SpaceLeft() const { return mBuffer.size() - mUsed; }
    // n bytes were written at Space(); a full buffer becomes a chunk.
    void Used(std::size_t n)
    {
        mUsed += n;
        if (mUsed == mBuffer.size()) Finish();
    }
    void Put(const png_byte* data, std::size_t n)
    {
        while (n > 0) {
            const std::size_t part = std::min(n, SpaceLeft());
            std::memcpy(Space(), data, part);
            Used(part);
            data += part;
            n -= part;
        }
    }
    void Finish()
    {
        if (mUsed > 0) AppendChunk(mFile, "IDAT", mBuffer.data(), mUsed);
        mUsed = 0;
    }

private:
    QByteArray& mFile;
    std::vector<png_byte> mBuffer;
    std::size_t mUsed = 0;
};

// Raw deflate with a 32 KiB window, one compressor a strategy and level for
// each thread, kept from one picture to the next: its state (some 270 KB,
// which a new stream allocates and clears) is made once. A reset stream
// compresses exactly as a new one. Null when zlib cannot make one.
z_stream* ThreadDeflater(int strategy, Compression compression)
{
    struct Streams {
        // The default strategy and Z_RLE, each at the default level and the fastest.
        std::array<z_stream, 4> streams{};
        std::array<bool, 4> live{};
        Streams() = default;
        Streams(const Streams&) = delete;
        Streams& operator=(const Streams&) = delete;
        ~Streams()
        {
            for (std::size_t i = 0; i < streams.size(); ++i) {
                if (live[i]) deflateEnd(&streams[i]);
            }
        }
    };
    thread_local Streams kept;
    const bool fast = compression == Compression::Fast;
    const std::size_t i = (strategy == Z_RLE ? 1 : 0) + (fast ? 2 : 0);
    z_stream& z = kept.streams[i];
    if (kept.live[i]) return deflateReset(&z) == Z_OK ? &z : nullptr;
    z = z_stream{};
    const int level = fast ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION;
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy) != Z_OK) return nullptr;
    kept.live[i] = true;
    return &z;
}

void Pack(Packer& packer, const QImage& image, int y, png_byte* out)
{
    if (IsGrayImage(image)) {
        packer.Pack(image.constScanLine(y), image.width(), out);
    } else {
        packer.Pack(Line(image, y), image.width(), out);
    }
}

// The IDAT chunks: every line filtered, the lines compressed in groups. A
// repeated line is filtered by the one above (all zeros, which compress to
// almost nothing); any other line is kept as it is, except lines of 8-bit
// colour samples, which are filtered by the line above. A line that repeats
// in the picture repeats in the samples: the image may have been converted
// since the lines were compared, but pixel by pixel.
//
// The zlib stream is written here around raw deflate data: each group is
// compressed afresh and ends on a byte boundary, so the compressor's window
// never has to slide, and the checksum of a zero line is added without
// reading it. Throws std::bad_alloc.
bool AppendImageData(const QImage& image, const std::vector<bool>& repeated, const Form& form, const Colours& colours,
                     Compression compression, QByteArray& bytes)
{
    constexpr png_byte None = PNG_FILTER_VALUE_NONE, Up = PNG_FILTER_VALUE_UP;
    // Below twice the 32 KiB window less the longest match: no slide.
    constexpr std::size_t GroupBytes = 65000;
    const bool colourUp = form.samples == Samples::RGB || form.samples == Samples::RGBA;
    // Runs of one byte are what filtered 8-bit samples are mostly made of;
    // indices and bits of few colours repeat in longer patterns.
    const int strategy = form.samples == Samples::Gray8 || colourUp ? Z_RLE : Z_DEFAULT_STRATEGY;
    z_stream* const compressor = ThreadDeflater(strategy, compression);
    if (!compressor) return false;
    z_stream& z = *compressor;

    const int height = image.height();
    const std::size_t stride = form.stride, lineSize = stride + 1;
    const std::size_t groupLines = std::max<std::size_t>(1, GroupBytes / lineSize);
    std::vector<png_byte> group(groupLines * lineSize);
    // The samples of the last line that was not repeated, for the colour filter.
    std::vector<png_byte> previous(colourUp ? stride : 0), current(colourUp ? stride : 0);
    Packer packer(form, colours);
    ChunkedStream stream(bytes);
    // Deflate with a 32 KiB window, no dictionary, at the level in use.
    const png_byte header[2] = {0x78, png_byte(compression == Compression::Fast ? 0x01 : 0x9C)};
    stream.Put(header, 2);
    uLong adler = adler32(0, nullptr, 0);
    uLong zeroLineAdler = 0;
    bool zeroLineKnown = false;

    std::size_t filled = 0;
    for (int y = 0; y < height; ++y) {
        png_byte* filter = group.data() + filled * lineSize;
        png_byte* samples = filter + 1;
        if (repeated[std::size_t(y)]) {
            *filter = Up;
            std::memset(samples, 0, stride);
            if (!zeroLineKnown) {
                zeroLineAdler = adler32(adler32(0, nullptr, 0), filter, uInt(lineSize));
                zeroLineKnown = true;
            }
            adler = adler32_combine(adler, zeroLineAdler, z_off_t(lineSize));
        } else {
            if (colourUp && y > 0) {
                *filter = Up;
                Pack(packer, image, y, current.data());
                for (std::size_t i = 0; i < stride; ++i) samples[i] = png_byte(current[i] - previous[i]);
                previous.swap(current);
            } else {
                *filter = None;
                Pack(packer, image, y, samples);
                if (colourUp) std::memcpy(previous.data(), samples, stride);
            }
            adler = adler32(adler, filter, uInt(lineSize));
        }
        ++filled;
        const bool last = y + 1 == height;
        if (filled < groupLines && !last) continue;
        z.next_in = group.data();
        z.avail_in = uInt(filled * lineSize);
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            const std::size_t space = stream.SpaceLeft();
            z.next_out = stream.Space();
            z.avail_out = uInt(space);
            const int result = deflate(&z, flush);
            if (result != Z_OK && result != Z_STREAM_END) return false;
            const bool more = z.avail_out == 0;
            stream.Used(space - z.avail_out);
            if (flush == Z_FINISH ? result == Z_STREAM_END : !more) break;
        }
        if (!last && deflateReset(&z) != Z_OK) return false;
        filled = 0;
    }
    png_byte trailer[4];
    png_save_uint_32(trailer, png_uint_32(adler));
    stream.Put(trailer, 4);
    stream.Finish();
    return true;
}

struct Sink {
    QByteArray bytes;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        sink->bytes.append(reinterpret_cast<const char*>(data), qsizetype(length));
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    if (!appended) png_error(png, "out of memory");
}

void Flush(png_structp) {}

void Warning(png_structp, png_const_charp) {}

// The signature and the chunks before the image data, written by libpng.
// libpng reports errors by a long jump back here; nothing with a destructor
// lives between setjmp and the calls that may jump.
bool WriteHeader(const Form& form, png_uint_32 width, png_uint_32 height, png_uint_32 dotsPerMeterX,
                 png_uint_32 dotsPerMeterY, const std::vector<png_text>& texts, Sink& sink)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, WriteBytes, Flush);
    png_set_IHDR(png, info, width, height, form.bitDepth, form.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!form.palette.empty()) {
        png_set_PLTE(png, info, form.palette.data(), int(form.palette.size()));
    }
    if (!form.alphas.empty()) {
        png_set_tRNS(png, info, form.alphas.data(), int(form.alphas.size()), nullptr);
    }
    if (dotsPerMeterX > 0 || dotsPerMeterY > 0) {
        png_set_pHYs(png, info, dotsPerMeterX, dotsPerMeterY, PNG_RESOLUTION_METER);
    }
    if (!texts.empty()) {
        png_set_text(png, info, texts.data(), int(texts.size()));
    }
    png_write_info(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool IsLatin1(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) return false;
    }
    return true;
}

} // namespace

QByteArray Encoded(const QImage& source, const QList<Text>& texts)
{
    return Encoded(source, texts, Transparency::RGBA);
}

QByteArray Encoded(const QImage& source, const QList<Text>& texts, Transparency transparency, Compression compression)
{
    if (source.isNull()) return {};
    QImage image = source;
    const QImage::Format format = image.format();
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32 &&
        format != QImage::Format_RGB32 && format != QImage::Format_Grayscale8) {
        image = image.convertToFormat(QImage::Format_ARGB32);
    }
    const std::vector<bool> repeated = RepeatedLines(image);
    Colours colours = Survey(image, repeated);
    // Not premultiplied in the file: Qt's own conversion, as its writer does.
    if (!colours.opaque && image.format() == QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32);
    }
    // The colours as the file holds them, alpha straight.
    if (!colours.opaque && transparency == Transparency::Palette) colours = Survey(image, repeated, true);
    if (!colours.opaque && transparency == Transparency::RGBA) colours.many = true;
    const Form form = FormOf(colours, image.width());

    // The chunk texts live here until the file is written.
    std::vector<QByteArray> storage;
    storage.reserve(std::size_t(texts.size()) * 2);
    std::vector<png_text> chunks;
    for (const Text& t : texts) {
        png_text chunk;
        std::memset(&chunk, 0, sizeof chunk);
        const bool latin1 = IsLatin1(t.text);
        storage.push_back(t.key.toLatin1().left(79));
        chunk.key = storage.back().data();
        storage.push_back(latin1 ? t.text.toLatin1() : t.text.toUtf8());
        chunk.text = storage.back().data();
        chunk.compression = latin1 ? PNG_TEXT_COMPRESSION_NONE : PNG_ITXT_COMPRESSION_NONE;
        if (latin1) {
            chunk.text_length = std::size_t(storage.back().size());
        } else {
            chunk.itxt_length = std::size_t(storage.back().size());
        }
        chunks.push_back(chunk);
    }
    Sink sink;
    try {
        const std::size_t expected = form.stride * std::size_t(image.height()) / 8;
        sink.bytes.reserve(qsizetype(std::min<std::size_t>(expected, std::size_t(1) << 20) + 1024));
        if (!WriteHeader(form, png_uint_32(image.width()), png_uint_32(image.height()),
                         png_uint_32(std::max(0, image.dotsPerMeterX())),
                         png_uint_32(std::max(0, image.dotsPerMeterY())), chunks, sink)) {
            return {};
        }
        if (!AppendImageData(image, repeated, form, colours, compression, sink.bytes)) return {};
        AppendChunk(sink.bytes, "IEND", nullptr, 0);
    } catch (const std::bad_alloc&) {
        return {};
    }
    return sink.bytes;
}

} // namespace BarcodeOutput::PNG
