#include "output/PNGEncoder.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace BarcodeOutput::PNG {

namespace {

// What goes into the file: the packed rows and how to read them.
struct Layout {
    int width = 0;
    int height = 0;
    int colorType = PNG_COLOR_TYPE_GRAY;
    int bitDepth = 8;
    std::vector<png_color> palette;
    std::size_t stride = 0;
    std::vector<png_byte> rows;
    png_uint_32 dotsPerMeterX = 0;
    png_uint_32 dotsPerMeterY = 0;
};

// The distinct colours of an opaque picture, up to 256: grays looked up
// directly by their level, other colours in a list.
struct Colours {
    std::array<QRgb, 256> values{};
    int count = 0;
    bool opaque = true;
    bool many = false; // more than 256
    std::array<std::int16_t, 256> grayIndex;
    int otherCount = 0;

    Colours() { grayIndex.fill(-1); }

    static bool IsGray(QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); }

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

Colours Survey(const QImage& image)
{
    Colours colours;
    const int width = image.width();
    bool started = false;
    QRgb last = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            if (started && p == last) continue;
            started = true;
            last = p;
            if (qAlpha(p) != 255) {
                colours.opaque = false;
                return colours;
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

bool AllGray(const Colours& colours)
{
    return colours.otherCount == 0;
}

bool BlackAndWhiteOnly(const Colours& colours)
{
    for (int i = 0; i < colours.count; ++i) {
        const QRgb c = colours.values[std::size_t(i)] & 0xFFFFFF;
        if (c != 0 && c != 0xFFFFFF) return false;
    }
    return true;
}

// Rows of samples of bitDepth bits each, given by sample(x, line).
template <typename Sample>
void Pack(const QImage& image, Layout& layout, Sample sample)
{
    const int perByte = 8 / layout.bitDepth;
    layout.stride = (std::size_t(layout.width) + std::size_t(perByte) - 1) / std::size_t(perByte);
    layout.rows.assign(layout.stride * std::size_t(layout.height), 0);
    for (int y = 0; y < layout.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        png_byte* out = layout.rows.data() + layout.stride * std::size_t(y);
        if (layout.bitDepth == 8) {
            for (int x = 0; x < layout.width; ++x) out[x] = png_byte(sample(line[x]));
            continue;
        }
        for (int x = 0; x < layout.width; ++x) {
            const int shift = 8 - layout.bitDepth * (x % perByte + 1);
            out[x / perByte] = png_byte(out[x / perByte] | (sample(line[x]) << shift));
        }
    }
}

// An opaque picture of few colours: gray or palette indices.
void PackOpaque(const QImage& image, const Colours& colours, Layout& layout)
{
    if (AllGray(colours) && BlackAndWhiteOnly(colours)) {
        layout.colorType = PNG_COLOR_TYPE_GRAY;
        layout.bitDepth = 1;
        Pack(image, layout, [](QRgb p) { return (p & 0xFF) != 0 ? 1 : 0; });
        return;
    }
    if (AllGray(colours) && colours.count > 16) {
        layout.colorType = PNG_COLOR_TYPE_GRAY;
        layout.bitDepth = 8;
        Pack(image, layout, [](QRgb p) { return int(p & 0xFF); });
        return;
    }
    layout.colorType = PNG_COLOR_TYPE_PALETTE;
    layout.bitDepth = colours.count <= 2 ? 1 : colours.count <= 4 ? 2 : colours.count <= 16 ? 4 : 8;
    for (int i = 0; i < colours.count; ++i) {
        const QRgb c = colours.values[std::size_t(i)];
        layout.palette.push_back(png_color{png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))});
    }
    QRgb last = colours.values[0];
    int index = 0;
    Pack(image, layout, [&](QRgb p) {
        if (p != last) {
            last = p;
            index = colours.Find(p);
        }
        return index;
    });
}

// Eight bits per sample in R, G, B (and A) order; image is ARGB32 or RGB32.
void PackTrueColour(const QImage& image, bool alpha, Layout& layout)
{
    layout.colorType = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    layout.bitDepth = 8;
    const std::size_t channels = alpha ? 4 : 3;
    layout.stride = std::size_t(layout.width) * channels;
    layout.rows.resize(layout.stride * std::size_t(layout.height));
    for (int y = 0; y < layout.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        png_byte* out = layout.rows.data() + layout.stride * std::size_t(y);
        for (int x = 0; x < layout.width; ++x) {
            const QRgb p = line[x];
            *out++ = png_byte(qRed(p));
            *out++ = png_byte(qGreen(p));
            *out++ = png_byte(qBlue(p));
            if (alpha) *out++ = png_byte(qAlpha(p));
        }
    }
}

Layout LayoutOf(const QImage& source)
{
    QImage image = source;
    const QImage::Format format = image.format();
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32 &&
        format != QImage::Format_RGB32) {
        image = image.convertToFormat(QImage::Format_ARGB32);
    }
    Layout layout;
    layout.width = image.width();
    layout.height = image.height();
    layout.dotsPerMeterX = png_uint_32(std::max(0, image.dotsPerMeterX()));
    layout.dotsPerMeterY = png_uint_32(std::max(0, image.dotsPerMeterY()));
    const Colours colours = Survey(image);
    if (!colours.opaque) {
        // Not premultiplied in the file: Qt's own conversion, as its writer does.
        if (image.format() == QImage::Format_ARGB32_Premultiplied) image = image.convertToFormat(QImage::Format_ARGB32);
        PackTrueColour(image, true, layout);
    } else if (colours.many) {
        PackTrueColour(image, false, layout);
    } else {
        PackOpaque(image, colours, layout);
    }
    return layout;
}

struct Sink {
    QByteArray bytes;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    try {
        sink->bytes.append(reinterpret_cast<const char*>(data), qsizetype(length));
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void Flush(png_structp) {}

void Warning(png_structp, png_const_charp) {}

// libpng reports errors by a long jump back here; nothing with a destructor
// lives between setjmp and the calls that may jump.
bool Write(const Layout& layout, const std::vector<png_text>& texts, std::vector<png_bytep>& rowPointers, Sink& sink)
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
    png_set_IHDR(png, info, png_uint_32(layout.width), png_uint_32(layout.height), layout.bitDepth, layout.colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty()) {
        png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
    }
    if (layout.dotsPerMeterX > 0 || layout.dotsPerMeterY > 0) {
        png_set_pHYs(png, info, layout.dotsPerMeterX, layout.dotsPerMeterY, PNG_RESOLUTION_METER);
    }
    if (!texts.empty()) {
        png_set_text(png, info, texts.data(), int(texts.size()));
    }
    // Filters pay off for 8-bit samples only.
    png_set_filter(png, PNG_FILTER_TYPE_BASE,
                   layout.bitDepth < 8 || layout.colorType == PNG_COLOR_TYPE_PALETTE ? PNG_FILTER_NONE
                                                                                      : PNG_FILTER_UP);
    // Rows of 8-bit samples filtered by the row above are mostly runs of
    // zeros: run-length matching finds them at a fraction of the cost.
    if (layout.bitDepth == 8 && layout.colorType != PNG_COLOR_TYPE_PALETTE) {
        png_set_compression_strategy(png, Z_RLE);
    }
    png_set_rows(png, info, rowPointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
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

QByteArray Encoded(const QImage& image, const QList<Text>& texts)
{
    if (image.isNull()) return {};
    const Layout layout = LayoutOf(image);
    std::vector<png_bytep> rowPointers(std::size_t(layout.height));
    for (int y = 0; y < layout.height; ++y) {
        rowPointers[std::size_t(y)] = const_cast<png_bytep>(layout.rows.data() + layout.stride * std::size_t(y));
    }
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
    sink.bytes.reserve(qsizetype(layout.rows.size() / 8 + 1024));
    if (!Write(layout, chunks, rowPointers, sink)) return {};
    return sink.bytes;
}

} // namespace BarcodeOutput::PNG
