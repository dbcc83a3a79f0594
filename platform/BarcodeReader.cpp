/*
 * Reads the symbols in a picture with zxing-cpp, in one pass over the grayscale picture and, when
 * asked, a second over its negative. Within a pass linear symbols are read one at a time, each
 * painted white before the next read, and two-dimensional ones together from the unpainted pixels.
 * Both passes add to one list, which drops repeats and keeps to the limit on the number of
 * symbols.
 */
#include "platform/BarcodeReader.h"

#include <ZXing/ReadBarcode.h>

#include <QPainter>
#include <QPolygonF>
#include <QVector2D>
#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

constexpr std::int64_t kTwoDimensional = ReaderResult::Aztec | ReaderResult::DataMatrix | ReaderResult::MaxiCode |
                                         ReaderResult::PDF417 | ReaderResult::QRCode | ReaderResult::MicroQRCode;
constexpr std::int64_t kLinear = ReaderResult::Codabar | ReaderResult::Code39 | ReaderResult::Code93 |
                                 ReaderResult::Code128 | ReaderResult::DataBar | ReaderResult::DataBarExpanded |
                                 ReaderResult::EAN8 | ReaderResult::EAN13 | ReaderResult::ITF | ReaderResult::UPCA |
                                 ReaderResult::UPCE;

ZXing::DecodeHints Hints(const ReaderOptions& o, std::int64_t formats, int maxSymbols)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormats(static_cast<ZXing::BarcodeFormat>(formats)));
    hints.setBinarizer(ZXing::Binarizer::LocalAverage);
    hints.setEanAddOnSymbol(o.readEanAddOn ? ZXing::EanAddOnSymbol::Read : ZXing::EanAddOnSymbol::Ignore);
    hints.setIsPure(o.isPure);
    // The setter takes eight bits: unclamped, 256 would arrive as 0.
    hints.setMaxNumberOfSymbols(static_cast<uint8_t>(std::clamp(maxSymbols, 1, 255)));
    hints.setMinLineCount(static_cast<uint8_t>(std::clamp<std::int64_t>(o.minLineCount, 1, 255)));
    hints.setReturnCodabarStartEnd(o.returnCodabarStartEnd);
    hints.setTryCode39ExtendedMode(o.tryCode39ExtendedMode);
    hints.setTryDownscale(o.tryDownscale);
    hints.setTryHarder(o.tryHarder);
    hints.setTryRotate(o.tryRotate);
    hints.setValidateCode39CheckSum(o.validateCode39CheckSum);
    hints.setValidateITFCheckSum(o.validateITFCheckSum);
    hints.setReturnErrors(false);
    return hints;
}

QPoint ToQt(const ZXing::PointI& p)
{
    return QPoint(p.x, p.y);
}

ReadSymbol ToSymbol(const ZXing::Result& r, bool inverted)
{
    ReadSymbol s;
    s.result.format = static_cast<std::int64_t>(r.format());
    s.result.text = QString::fromStdString(r.text());
    const ZXing::Position& p = r.position();
    s.result.topLeft = ToQt(p.topLeft());
    s.result.topRight = ToQt(p.topRight());
    s.result.bottomRight = ToQt(p.bottomRight());
    s.result.bottomLeft = ToQt(p.bottomLeft());
    s.result.inverted = inverted;
    s.result.gs1 = r.contentType() == ZXing::ContentType::GS1;
    const std::string id = r.symbologyIdentifier();
    // In an identifier such as ]A4 the third character is the modifier, here '4'. A shorter
    // identifier gives 0.
    s.identifierModifier = id.size() >= 3 ? id[2] : 0;
    return s;
}

// Position is not compared, so two labels with the same format and text are reported once, as is a
// symbol found in both passes.
bool SameSymbol(const ReadSymbol& a, const ReadSymbol& b)
{
    return a.result.format == b.result.format && a.result.text == b.result.text;
}

// Counts the changes between dark and light along a line, sampled about once per pixel: light,
// dark, light gives 2. Points outside the image are skipped, so a line wholly outside gives 0.
int DarkLightChanges(const QImage& gray, QPointF from, QPointF to)
{
    const double length = QLineF(from, to).length();
    const int steps = std::max(2, static_cast<int>(length));
    int changes = 0;
    int last = -1;
    for (int i = 0; i <= steps; ++i) {
        const QPointF p = from + (to - from) * (static_cast<double>(i) / steps);
        const int x = static_cast<int>(p.x());
        const int y = static_cast<int>(p.y());
        if (x < 0 || y < 0 || x >= gray.width() || y >= gray.height()) continue;
        const int dark = gray.constScanLine(y)[x] < 128 ? 1 : 0;
        if (last >= 0 && dark != last) ++changes;
        last = dark;
    }
    return changes;
}

// Paints a linear symbol light: its found line, widened across the bars for
// as long as the lines beside it still cross about as many bars.
void MaskLinear(QImage& gray, const ReaderResult& r)
{
    const QPointF left = (QPointF(r.topLeft) + QPointF(r.bottomLeft)) / 2;
    const QPointF right = (QPointF(r.topRight) + QPointF(r.bottomRight)) / 2;
    QVector2D axis(right - left);
    const float length = axis.length();
    // Coinciding ends give no direction and would mean dividing by about zero, so a horizontal
    // line is assumed.
    if (length < 1) {
        axis = QVector2D(1, 0);
    } else {
        axis /= length;
    }
    const QVector2D across(-axis.y(), axis.x());
    // The mask runs past both ends by 8 % of the length, but by at least 8 pixels: 24 for a length
    // of 300, 8 for 50.
    const QPointF margin = (axis * std::max(8.0f, length * 0.08f)).toPointF();
    const QPointF a = left - margin;
    const QPointF b = right + margin;
    // With the floor of 4, lines with 0 or 1 change count as misses below. With 0 no line could
    // miss, and reach would run on to limit.
    const int centre = std::max(4, DarkLightChanges(gray, left, right));
    const int limit = static_cast<int>(std::max(gray.width(), gray.height()));
    // Steps away from the found line until three lines in a row have under a third of its changes:
    // with 60, fewer than 20. Misses at 10, 11 and 12 end the loop at 13, and 4 more pixels give
    // 17.
    auto reach = [&](float sign) {
        int d = 0;
        for (int gap = 0; d < limit && gap < 3; ++d) {
            const QPointF off = (across * (sign * d)).toPointF();
            gap = DarkLightChanges(gray, left + off, right + off) * 3 < centre ? gap + 1 : 0;
        }
        return static_cast<float>(d + 4);
    };
    // Both distances are measured before painting, which would erase the bars they count.
    const QPointF up = (across * -reach(-1)).toPointF();
    const QPointF down = (across * reach(1)).toPointF();
    QPainter painter(&gray);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({a + up, b + up, b + down, a + down}));
}

void ReadPass(const QImage& source, const ReaderOptions& options, bool inverted, std::vector<ReadSymbol>& found)
{
    // Painting detaches this copy from source, whose pixels stay whole for the two-dimensional
    // read below and for the caller's inverted pass.
    QImage gray = source;
    const std::int64_t wanted = options.formats == 0 ? (kLinear | kTwoDimensional) : options.formats;
    auto full = [&] { return static_cast<std::int64_t>(found.size()) >= options.maxNumberOfSymbols; };
    auto add = [&](const ZXing::Result& r) {
        if (!r.isValid()) return false;
        ReadSymbol s = ToSymbol(r, inverted);
        if (std::any_of(found.begin(), found.end(), [&](const ReadSymbol& f) { return SameSymbol(f, s); })) {
            return false;
        }
        found.push_back(std::move(s));
        return true;
    };
    if (const std::int64_t linear = wanted & kLinear) {
        // One at a time: each symbol found is painted out before the next read.
        int repeats = 0;
        for (int guard = 0; guard < 255 && !full(); ++guard) {
            // The view is rebuilt each round because painting can move the pixels to a new buffer.
            // QImage pads rows to four bytes, so the stride is passed along: 10 pixels take 12
            // bytes.
            const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                        static_cast<int>(gray.bytesPerLine()));
            const ZXing::Result r = ZXing::ReadBarcode(view, Hints(options, linear, 1));
            if (!r.isValid()) break;
            // A repeat is masked too, as it may be another label with the same text. The second
            // repeat in a pass, consecutive or not, ends the linear reading.
            const bool added = add(r);
            MaskLinear(gray, ToSymbol(r, inverted).result);
            // A symbol read again was not masked out well enough: stop rather than spin.
            if (!added && ++repeats > 1) break;
        }
    }
    if (const std::int64_t twoD = wanted & kTwoDimensional; twoD && !full()) {
        const ZXing::ImageView view(source.constBits(), source.width(), source.height(), ZXing::ImageFormat::Lum,
                                    static_cast<int>(source.bytesPerLine()));
        const int room = static_cast<int>(options.maxNumberOfSymbols - static_cast<std::int64_t>(found.size()));
        for (const ZXing::Result& r : ZXing::ReadBarcodes(view, Hints(options, twoD, room))) {
            if (full()) break;
            add(r);
        }
    }
}

} // namespace

std::vector<ReadSymbol> ReadBarcodes(const QImage& picture, const ReaderOptions& options)
{
    std::vector<ReadSymbol> found;
    if (picture.isNull() || options.maxNumberOfSymbols < 1) {
        return found;
    }
    QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    ReadPass(gray, options, false, found);
    if (options.tryInvert) {
        gray.invertPixels();
        // The list is carried over: if the first pass has reached the limit, this one reads
        // nothing.
        ReadPass(gray, options, true, found);
    }
    return found;
}

} // namespace Platform
