// The generic generator's human-readable line, on every symbology it draws
// with text, at several resolutions, plain and inside zint's box with quiet
// zones: the text lies inside its picture and clear of the bars, the symbol
// reads as it does without it (zxing-cpp), and where zint sets digits beside
// guard bars (EAN and UPC), they stand as tall and as far below the bars as
// in libzint's own raster picture of the symbol; on every symbology, and over
// EAN's and UPC's add-ons, the digits stand as far from the bars as there.

#include "symbologies/twod/ZephralZint.h"

#include "platform/Picture.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"
#include "symbologies/twod/ZintGenerator.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <QImage>
#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Calls each(i) for every i below count, on threads side by side (the
// drawing and the text measurement are made for threads).
template <typename Each>
void SideBySide(std::size_t count, Each each)
{
    std::atomic<std::size_t> next{0};
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++) each(i);
        });
    }
    for (std::thread& worker : workers) worker.join();
}

// Opens the encoded zint symbol to the test.
class OpenZint : public ZephralZint {
public:
    using ZephralZint::Zint;
};

bool Dark(const QImage& grey, int x, int y)
{
    return x >= 0 && y >= 0 && x < grey.width() && y < grey.height() && grey.constScanLine(y)[x] < 128;
}

// The text's ink in a picture beside the same symbol drawn without text
// (both from the top-left corner), in pixels.
struct TextInk {
    int pixels = 0;
    int touchingBars = 0;     // text pixels beside or on a bar's
    bool atEdge = false;      // in the picture's first or last column or its last row
    int top = 0, bottom = 0;  // rows, the bottom one past the last
    int barsBottom = 0;       // the row past the shortest bar's
    bool guardsBelow = false; // some bars reach further down than others
};

TextInk InkOf(const QImage& withText, const QImage& withoutText)
{
    const QImage a = withText.convertToFormat(QImage::Format_Grayscale8);
    const QImage b = withoutText.convertToFormat(QImage::Format_Grayscale8);
    TextInk ink;
    int shortest = b.height();
    int longest = 0;
    for (int x = 0; x < b.width(); ++x) {
        for (int y = b.height() - 1; y >= 0; --y) {
            if (Dark(b, x, y)) {
                shortest = std::min(shortest, y + 1);
                longest = std::max(longest, y + 1);
                break;
            }
        }
    }
    ink.barsBottom = shortest;
    ink.guardsBelow = longest > shortest;
    ink.top = a.height();
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!Dark(a, x, y) || Dark(b, x, y)) continue;
            ++ink.pixels;
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y + 1);
            ink.atEdge = ink.atEdge || x == 0 || x == a.width() - 1 || y == a.height() - 1;
            bool touching = false;
            for (int dy = -1; dy <= 1 && !touching; ++dy) {
                for (int dx = -1; dx <= 1 && !touching; ++dx) touching = Dark(b, x + dx, y + dy);
            }
            ink.touchingBars += touching;
        }
    }
    return ink;
}

// Where the digits of a line stand against the bars, in modules: the text's
// glyphs (runs of columns holding text pixels) between the rows given, each
// glyph's top and bottom, and of these the middle ones, so that a bracket
// rising over the digits or a digit a pixel taller moves nothing.
struct Line {
    int glyphs = 0;
    double top = 0, bottom = 0; // rows, the bottom one past the last
    int left = 0, right = 0;    // columns, the right one past the last
};

Line LineOf(const QImage& withText, const QImage& withoutText, int fromRow, int toRow)
{
    const QImage a = withText.convertToFormat(QImage::Format_Grayscale8);
    const QImage b = withoutText.convertToFormat(QImage::Format_Grayscale8);
    std::vector<int> tops, bottoms;
    Line line;
    line.left = a.width();
    int glyphTop = -1, glyphBottom = -1;
    for (int x = 0; x <= a.width(); ++x) {
        int top = -1, bottom = -1;
        for (int y = std::max(0, fromRow); x < a.width() && y < std::min(toRow, a.height()); ++y) {
            if (!Dark(a, x, y) || Dark(b, x, y)) continue;
            if (top < 0) top = y;
            bottom = y + 1;
        }
        if (top >= 0) {
            glyphTop = glyphTop < 0 ? top : std::min(glyphTop, top);
            glyphBottom = std::max(glyphBottom, bottom);
            line.left = std::min(line.left, x);
            line.right = x + 1;
        } else if (glyphTop >= 0) {
            tops.push_back(glyphTop);
            bottoms.push_back(glyphBottom);
            glyphTop = glyphBottom = -1;
        }
    }
    line.glyphs = static_cast<int>(tops.size());
    if (tops.empty()) return line;
    std::sort(tops.begin(), tops.end());
    std::sort(bottoms.begin(), bottoms.end());
    line.top = tops[tops.size() / 2];
    line.bottom = bottoms[bottoms.size() / 2];
    return line;
}

// The first dark row from the row given of the picture without text, in the columns given.
int BarsTop(const QImage& withoutText, int left, int right, int fromRow)
{
    const QImage b = withoutText.convertToFormat(QImage::Format_Grayscale8);
    int top = b.height();
    for (int x = left; x < right; ++x) {
        for (int y = fromRow; y < top; ++y) {
            if (Dark(b, x, y)) top = y;
        }
    }
    return top;
}

// The gaps of a symbol's text, in modules: from the bars (the shortest one,
// or the box under them) to the top of the digits of the line under them,
// and from the digits of an add-on over its bars to their top; -1 for none.
struct Gaps {
    double under = -1;
    double addOn = -1;
};

Gaps GapsOf(const QImage& withText, const QImage& withoutText, double pixelsPerModule)
{
    const TextInk ink = InkOf(withText, withoutText);
    Gaps gaps;
    const Line under = LineOf(withText, withoutText, ink.barsBottom, withText.height());
    if (under.glyphs > 0) gaps.under = (under.top - ink.barsBottom) / pixelsPerModule;
    const Line over = LineOf(withText, withoutText, 0, ink.barsBottom);
    if (over.glyphs > 0) {
        gaps.addOn = (BarsTop(withoutText, over.left, over.right, static_cast<int>(over.bottom)) - over.bottom) /
                     pixelsPerModule;
    }
    return gaps;
}

// libzint's own raster picture of the symbol, with or without its text, at
// 8 pixels a module.
QImage ZintRaster(int symbology, const QByteArray& data, bool text, bool box = false)
{
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> zint(ZBarcode_Create(), ZBarcode_Delete);
    zint->symbology = symbology;
    zint->scale = 4;
    zint->show_hrt = text ? 1 : 0;
    if (box) {
        zint->border_width = 2;
        zint->output_options = BARCODE_BOX | BARCODE_QUIET_ZONES;
    }
    if (ZBarcode_Encode_and_Buffer(zint.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                   static_cast<int>(data.size()), 0) >= ZINT_ERROR) {
        return {};
    }
    QImage image(zint->bitmap_width, zint->bitmap_height, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        std::copy_n(zint->bitmap + std::size_t(y) * zint->bitmap_width * 3, zint->bitmap_width * 3, image.scanLine(y));
    }
    return image;
}

std::shared_ptr<Platform::Picture> Drawn(int symbology, const QString& value, std::int64_t dpi, bool text, bool box)
{
    ZephralZint z;
    z.SetSymbology(symbology);
    z.SetValue(value);
    z.SetHumanReadable(text);
    if (box) {
        z.SetBorderWidth(2);
        z.SetOutputOptions(BARCODE_BOX);
        z.SetLightMargins(true);
    }
    z.SetDPI(dpi);
    return z.GeneratePicture();
}

} // namespace

TEST(ZephralZintText, TheHumanReadableLineStandsInsideItsPictureClearOfTheBarsAtZintsProportions)
{
    // The first of these each symbology draws with text.
    const QByteArray values[] = {"123456", "01234567890", "0123456", "590123412345", "A123B", "ABC123"};
    std::vector<int> symbologies;
    for (int symbology = 1; symbology < 256; ++symbology) {
        if (ZephralZint::HasSymbology(symbology)) symbologies.push_back(symbology);
    }
    std::atomic<int> symbols = 0;
    std::atomic<int> guarded = 0;
    SideBySide(symbologies.size(), [&](std::size_t i) {
        const int symbology = symbologies[i];
        QByteArray value;
        for (const QByteArray& candidate : values) {
            OpenZint z;
            z.SetSymbology(symbology);
            z.SetValue(QString::fromLatin1(candidate));
            if (!z.HasError() && z.GeneratePicture() && z.Zint() && z.Zint()->Vector() &&
                !z.Zint()->Vector()->Strings.empty()) {
                value = candidate;
                break;
            }
        }
        if (value.isEmpty()) return;
        ++symbols;
        const double module = ZephralZint().XDimension();
        const TextInk own = InkOf(ZintRaster(symbology, value, true), ZintRaster(symbology, value, false));
        for (const std::int64_t dpi : {72, 300, 600, 2400}) {
            for (const bool box : {false, true}) {
                if (box && (dpi == 72 || dpi == 600)) continue;
                SCOPED_TRACE(std::to_string(symbology) + " \"" + value.toStdString() + "\" at " + std::to_string(dpi) +
                             (box ? " in a box" : ""));
                const auto text = Drawn(symbology, QString::fromLatin1(value), dpi, true, box);
                const auto bare = Drawn(symbology, QString::fromLatin1(value), dpi, false, box);
                ASSERT_TRUE(text && bare);
                const TextInk ink = InkOf(text->Image(), bare->Image());
                EXPECT_GT(ink.pixels, 0);
                EXPECT_EQ(ink.touchingBars, 0);
                EXPECT_FALSE(ink.atEdge);
                const TestSupport::Decoded plain = TestSupport::DecodeOne(TestSupport::OnWhite(bare->Image(), 20));
                if (plain.valid) {
                    const TestSupport::Decoded read = TestSupport::DecodeOne(TestSupport::OnWhite(text->Image(), 20));
                    EXPECT_TRUE(read.valid);
                    EXPECT_EQ(read.text.toStdString(), plain.text.toStdString());
                }
                if (!own.guardsBelow || box) continue;
                // Against zint's picture, within half a module and the
                // edges' two pixels of smoothing.
                ++guarded;
                const double pixels = module * static_cast<double>(dpi) / 25.4;
                const double tolerance = 0.5 + 2 / pixels;
                EXPECT_NEAR((ink.bottom - ink.top) / pixels, (own.bottom - own.top) / 8.0, tolerance) << "text height";
                EXPECT_NEAR((ink.top - ink.barsBottom) / pixels, (own.top - own.barsBottom) / 8.0, tolerance)
                    << "below the bars";
            }
        }
    });
    EXPECT_GT(symbols.load(), 20);
    EXPECT_GT(guarded.load(), 0);
}

TEST(ZephralZintText, TheLineAndTheAddOnDigitsStandAtZintsGapsFromTheBars)
{
    // Each symbology drawn with text by the first value of these it takes,
    // then EAN and UPC with their add-ons.
    const QByteArray values[] = {"123456", "01234567890", "0123456", "590123412345", "A123B", "ABC123"};
    std::vector<std::pair<int, QByteArray>> symbols;
    for (int symbology = 1; symbology < 256; ++symbology) {
        if (!ZephralZint::HasSymbology(symbology)) continue;
        for (const QByteArray& candidate : values) {
            OpenZint z;
            z.SetSymbology(symbology);
            z.SetValue(QString::fromLatin1(candidate));
            if (!z.HasError() && z.GeneratePicture() && z.Zint() && z.Zint()->Vector() &&
                !z.Zint()->Vector()->Strings.empty()) {
                symbols.emplace_back(symbology, candidate);
                break;
            }
        }
    }
    symbols.insert(symbols.end(), {{BARCODE_EANX, "590123412345+12"},
                                   {BARCODE_EANX, "590123412345+12345"},
                                   {BARCODE_EANX, "0123456+12"},
                                   {BARCODE_UPCA, "01234567890+12345"},
                                   {BARCODE_UPCE, "0123456+12"}});
    const double module = ZephralZint().XDimension();
    SideBySide(symbols.size(), [&](std::size_t i) {
        const auto& [symbology, value] = symbols[i];
        for (const bool box : {false, true}) {
            // zint's own gaps, at 8 pixels a module.
            const QImage ownText = ZintRaster(symbology, value, true, box);
            const QImage ownBare = ZintRaster(symbology, value, false, box);
            const Gaps own = GapsOf(ownText, ownBare, 8.0);
            // The digits beside guard bars are set a module from the bars,
            // told apart from a little more at 12 pixels a module.
            const bool guarded = InkOf(ownText, ownBare).guardsBelow;
            for (const std::int64_t dpi : {72, 300, 1200}) {
                SCOPED_TRACE(std::to_string(symbology) + " \"" + value.toStdString() + "\" at " + std::to_string(dpi) +
                             (box ? " in a box" : ""));
                // A module under 3 pixels has no room to tell the gaps
                // apart; the add-ons are read there too (the symbols
                // without are read by the test above).
                const bool addOn = value.contains('+');
                if ((dpi == 72 && !addOn) || (dpi == 1200 && (box || !guarded))) continue;
                const auto text = Drawn(symbology, QString::fromLatin1(value), dpi, true, box);
                const auto bare = Drawn(symbology, QString::fromLatin1(value), dpi, false, box);
                ASSERT_TRUE(text && bare);
                const TestSupport::Decoded plain =
                    addOn ? TestSupport::DecodeOne(TestSupport::OnWhite(bare->Image(), 20)) : TestSupport::Decoded{};
                if (plain.valid) {
                    const TestSupport::Decoded read = TestSupport::DecodeOne(TestSupport::OnWhite(text->Image(), 20));
                    EXPECT_EQ(read.text.toStdString(), plain.text.toStdString());
                }
                if (dpi == 72) continue;
                const double pixels = module * static_cast<double>(dpi) / 25.4;
                const Gaps drawn = GapsOf(text->Image(), bare->Image(), pixels);
                // A quarter of a module and the smoothing of either edge.
                const double tolerance = 0.25 + 1.5 / pixels;
                EXPECT_EQ(drawn.under < 0, own.under < 0);
                EXPECT_EQ(drawn.addOn < 0, own.addOn < 0);
                if (own.under >= 0) {
                    EXPECT_NEAR(drawn.under, own.under, tolerance) << "under the bars";
                }
                if (own.addOn >= 0) {
                    EXPECT_NEAR(drawn.addOn, own.addOn, tolerance) << "over the add-on's bars";
                }
            }
        }
    });
}
