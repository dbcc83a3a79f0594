#include "engine/TextMeasurement.h"

#include "engine/OCRFonts.h"
#include "engine/StringParsing.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QScopeGuard>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

namespace PictureFunctions {

namespace {

// What a measurement depends on, compared in full: a cached answer is only
// ever given for the same text, face, size and resolution. Sizes compare by
// their bits; fields a measurement does not use stay at 0.
struct Key {
    QString Text;
    QString Font;
    std::uint64_t Size = 0;
    std::int64_t Side = 0;
    std::int64_t Dpi = 0;

    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& key, size_t seed = 0)
{
    return qHashMulti(seed, key.Text, key.Font, key.Size, key.Side, key.Dpi);
}

Key KeyOf(const QString& text, const ZephralFont& font, double size = 0, std::int64_t dpi = 0, std::int64_t side = 0)
{
    return {text, font.FontName(), std::bit_cast<std::uint64_t>(size), side, dpi};
}

using Cache = QHash<Key, double>;

// What the measurements read from one ink drawing: the line box's metrics and
// the blank rows or columns at each side (WhitePadding of the picture; 0 for
// none when no picture was drawn).
struct Ink {
    double Ascent = 0;
    double LineHeight = 0;
    std::int64_t Padding[4] = {0, 0, 0, 0};
};

enum CacheIndex {
    StringWidthAsMeasurementDict,
    TextAscentAsMeasurementDict,
    TextAscentMeasurementDict,
    TextHeightAsMeasurementDict,
    TextHeightMeasurementDict,
    TextPaddingMeasurementDict,
    TextSizeForMaxCharWidthDict,
    TextSizeForMaxHeightDict,
    TextSizeForMaxWidthDict,
    CacheCount
};

// The measuring operations, each with a measuring picture of its own.
enum Operation { StringWidth, FontAscent, FontHeight, InkAscent, InkHeight, InkPadding, OperationCount };

// Largest ink picture drawn; a larger line box is not drawn and counts as blank-free.
constexpr std::int64_t kMaximumSide = 32767;
constexpr std::int64_t kMaximumPixels = std::int64_t(1) << 28;

// A glyph placed on a line of its face and size: what its ink depends on
// besides the line box, which the face, size and resolution fix.
struct GlyphKey {
    QString Font;
    std::uint64_t Size = 0;
    std::int64_t Dpi = 0;
    std::uint64_t X = 0;
    char16_t Character = 0;

    bool operator==(const GlyphKey&) const = default;
};

size_t qHash(const GlyphKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.Font, key.Size, key.Dpi, key.X, key.Character);
}

// One placed glyph's ink in its line box: the inked columns of each of its rows.
struct GlyphInk {
    struct Span {
        int Row = 0;
        int First = 0;
        int Last = 0;
    };
    std::vector<Span> Spans;
};

using GlyphInkPtr = std::shared_ptr<const GlyphInk>;

// Placed glyphs kept at most, whatever the caches' limit.
constexpr std::int64_t kGlyphLimit = 10000;

struct State {
    bool Initialized = false;
    std::unique_ptr<Cache> Caches[CacheCount];
    std::unique_ptr<QImage> Contexts[OperationCount];
    // Ink drawings by text, face, size and resolution: the ascent, height and
    // padding of one text share one drawing.
    QHash<Key, Ink> Drawings;
    // The ink of glyphs by their place on a line (PlacedInk).
    QHash<GlyphKey, GlyphInkPtr> Glyphs;
    // Counted up whenever the drawings are let go of for a new rule, so that
    // one drawn under the old rule is not kept.
    std::uint64_t DrawingRule = 0;
    std::int64_t Limit = 100000;
    std::int64_t Measurements = 0;
};

State& Module()
{
    static State state;
    return state;
}

// Held by every operation for its whole measurement, so threads share the
// caches and measuring pictures one at a time; operations call each other.
std::recursive_mutex& ModuleLock()
{
    static std::recursive_mutex lock;
    return lock;
}

using Locked = std::lock_guard<std::recursive_mutex>;

Cache& CacheOf(CacheIndex index)
{
    return *Module().Caches[index];
}

// Counted up whenever a cache is let go of, so that the copies threads keep
// of the measurements that need no text (ThreadsOwn) go with it.
std::atomic<std::uint64_t> gCachesLetGo{0};

void Store(CacheIndex index, const Key& key, double value)
{
    Cache& cache = CacheOf(index);
    if (std::int64_t(cache.size()) >= Module().Limit) {
        cache.clear();
        ++gCachesLetGo;
    }
    cache.insert(key, value);
}

const QImage& Context(Operation operation)
{
    auto& context = Module().Contexts[operation];
    if (!context) {
        context = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    }
    return *context;
}

// Qt loads faces at whole pixel sizes only. Metrics are therefore read at one
// reference size and scaled, so that they grow exactly in proportion to the
// size, and ink is drawn at the nearest whole size scaled to the exact one.
constexpr int kReferencePixels = 2048;

// Pixel size of size points at dpi, in single precision.
double PixelSize(double size, std::int64_t dpi)
{
    return double(static_cast<float>(size * double(dpi) / 72.0));
}

QFont FontAtPixels(const ZephralFont& font, int pixels)
{
    QFont qfont = font.DrawingFont();
    qfont.setPixelSize(std::max(1, pixels));
    qfont.setBold(font.Bold());
    qfont.setItalic(font.Italic());
    return qfont;
}

// Metrics of the font at a pixel size, read on a measuring picture.
// A built-in face whose line of characters below 256 is as wide as the sum
// of their own advances at the reference size: it has no table that kerns or
// replaces glyphs, and each character's advance alone is the advance Qt lays
// it out with (those laid out otherwise have none here).
struct PlainFace {
    bool Plain = false;
    // By character code; 0 for a character the face has no glyph for.
    std::array<double, 256> Advances{};
};

PlainFace PlainFaceFrom(const QFont& font, const QFontMetricsF& reader)
{
    PlainFace face;
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) return face;
    for (const char* table : {"GPOS", "GSUB", "kern", "kerx", "morx", "mort"}) {
        if (!raw.fontTable(table).isEmpty()) return face;
    }
    for (char16_t code = 0x20; code < 256; ++code) {
        const QChar ch(code);
        if (ch.isMark() || ch.category() == QChar::Other_Control || !reader.inFont(ch)) continue;
        // A character laid out otherwise than alone (a soft hyphen) is left
        // to the layout.
        const double own = reader.horizontalAdvance(ch);
        if (own > 0 && reader.horizontalAdvance(QString(ch)) == own) face.Advances[code] = own;
    }
    face.Plain = true;
    return face;
}

// The plain face of font at the reference size, or none: made once for the
// run, then read by each thread from a copy of its own.
const PlainFace* PlainFaceOf(const ZephralFont& font, const QFont& drawing, const QFontMetricsF& reader)
{
    if (font.Bold() || font.Italic() || !(font.IsOCRA() || font.IsOCRB())) return nullptr;
    thread_local QHash<QString, std::shared_ptr<const PlainFace>> own;
    const QString name = font.FontName();
    auto it = own.constFind(name);
    if (it == own.constEnd()) {
        // Never destroyed, so that a thread measuring as the process ends
        // still finds its faces.
        static auto* const lock = new std::mutex;
        static auto* const made = new QHash<QString, std::shared_ptr<const PlainFace>>;
        std::shared_ptr<const PlainFace> face;
        {
            const std::lock_guard guard(*lock);
            face = made->value(name);
            if (!face) {
                face = std::make_shared<const PlainFace>(PlainFaceFrom(drawing, reader));
                made->insert(name, face);
            }
        }
        it = own.insert(name, face);
    }
    return (*it)->Plain ? it->get() : nullptr;
}

struct Metrics {
    Metrics(Operation operation, const ZephralFont& font, double pixels)
        : Scale(pixels / kReferencePixels), Font(FontAtPixels(font, kReferencePixels)),
          Reader(Font, &Context(operation)), Plain(PlainFaceOf(font, Font, Reader))
    {
    }
    double Width(const QString& text) const;
    double Ascent() const { return Reader.ascent() * Scale; }
    double LineHeight() const { return Reader.lineSpacing() * Scale; }

    double Scale;
    QFont Font;
    QFontMetricsF Reader;
    const PlainFace* Plain;
};

// The sum of the characters' own advances where the face is plain and has
// every character of the text, which is what Qt's layout of the line gives.
std::optional<double> PlainWidth(const PlainFace* face, const QString& text)
{
    if (!face) return std::nullopt;
    double width = 0;
    for (const QChar ch : text) {
        if (ch.unicode() >= 256) return std::nullopt;
        const double advance = face->Advances[ch.unicode()];
        if (advance == 0) return std::nullopt;
        width += advance;
    }
    return width;
}

// Lines of plain faces added up without the caches, which take the lock.
std::atomic<std::int64_t> gPlainMeasurements{0};

// Qt adds a line's advances in 26.6 fixed point of 32 bits, which wraps past
// 2^25 pixels: at the reference size, a line of some twenty thousand
// characters. A longer text is measured in pieces of whole graphemes, short
// enough that none wraps, and summed here. Each piece is measured with the
// grapheme after it, less that grapheme alone, so that kerning and shaping
// across a cut count once.
constexpr qsizetype kPieceCharacters = 1024;

double Metrics::Width(const QString& text) const
{
    if (text.size() <= kPieceCharacters) {
        if (const std::optional<double> plain = PlainWidth(Plain, text)) return *plain * Scale;
        return Reader.horizontalAdvance(text) * Scale;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    const auto boundaryFrom = [&](qsizetype position) {
        if (position >= text.size()) return text.size();
        graphemes.setPosition(position);
        if (graphemes.isAtBoundary()) return position;
        const qsizetype next = graphemes.toNextBoundary();
        return next < 0 ? text.size() : next;
    };
    double width = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = boundaryFrom(start + kPieceCharacters);
        if (end >= text.size()) {
            width += Reader.horizontalAdvance(text.sliced(start));
            break;
        }
        const qsizetype joint = boundaryFrom(end + 1);
        width += Reader.horizontalAdvance(text.sliced(start, joint - start)) -
                 Reader.horizontalAdvance(text.sliced(end, joint - end));
        start = end;
    }
    return width * Scale;
}

double ToMillimetres(double pixels, std::int64_t dpi)
{
    return pixels / double(dpi) * 25.4;
}

// Arguments no measurement can answer: no font, or a size or resolution that
// is not positive.
bool Unmeasurable(const ZephralFont::Ptr& font, double size, std::int64_t dpi)
{
    return !font || !(size > 0) || dpi <= 0;
}

// The width of a line of a plain built-in face in millimetres, its
// advances added up without the caches or their lock, which take longer;
// none for another face or line.
std::optional<double> PlainStringWidth(const QString& text, const ZephralFont& font, double size, std::int64_t dpi)
{
    if (text.size() > kPieceCharacters || font.Bold() || font.Italic() || !(font.IsOCRA() || font.IsOCRB())) {
        return std::nullopt;
    }
    thread_local QHash<QString, const PlainFace*> known;
    const QString name = font.FontName();
    auto it = known.constFind(name);
    if (it == known.constEnd()) {
        std::unique_lock lock(ModuleLock());
        Initialize();
        it = known.insert(name, Metrics(StringWidth, font, kReferencePixels).Plain);
    }
    const std::optional<double> width = PlainWidth(*it, text);
    if (!width) return std::nullopt;
    ++gPlainMeasurements;
    return ToMillimetres(*width * (PixelSize(size, dpi) / kReferencePixels), dpi);
}

struct InkPicture {
    QImage Picture;
    double Ascent = 0;
    double LineHeight = 0;
};

std::atomic<bool> gGlyphByGlyph{true};
std::atomic<std::int64_t> gGlyphByGlyphDrawn{0};
std::atomic<std::int64_t> gGlyphsDrawn{0};

// A glyph drawn on its own for a line: its character and where the line's
// layout puts its origin, in the painter's units.
struct PlacedGlyph {
    QChar Character;
    double X = 0;
    // The device columns its ink lies within.
    int Left = 0;
    int Right = 0;
};

// Large glyphs are filled from their outlines, and Qt's rasteriser takes
// several times longer for one fill of a line of glyphs than for one fill a
// glyph (its cell pool overflows, and the outline is decomposed again for each
// smaller band). Where no two glyphs reach into one pixel column, each pixel's
// coverage comes from one glyph alone, so drawing glyph by glyph gives the
// same pixels. Done only for a built-in face, whose tables bound every
// glyph's outline, and only where the line is laid out glyph for character at the
// sum of the characters' own advances. The glyphs to draw (spaces draw
// nothing), or none where t is to be drawn in one piece.
std::optional<std::vector<PlacedGlyph>> GlyphPlaces(const QFont& drawing, QPaintDevice* device, const QString& t,
                                                    const ZephralFont& font, int whole, double scale)
{
    if (!gGlyphByGlyph || t.size() < 2 || font.Bold() || font.Italic() || !(font.IsOCRA() || font.IsOCRB())) {
        return std::nullopt;
    }
    // Below this size glyphs come from the glyph cache, not from outlines.
    if (whole * scale < 66) return std::nullopt;
    const OCRFonts::Face face = font.IsOCRA() ? OCRFonts::Face::A : OCRFonts::Face::B;
    if (QFontInfo(drawing).family() != OCRFonts::FamilyName(face)) return std::nullopt;

    QTextLayout layout(t, drawing, device);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = line.isValid() ? line.glyphRuns() : QList<QGlyphRun>();
    if (runs.size() != 1) return std::nullopt;
    const QList<quint32> glyphs = runs.front().glyphIndexes();
    const QList<QPointF> positions = runs.front().positions();
    const QRawFont raw = runs.front().rawFont();
    if (glyphs.size() != t.size() || positions.size() != t.size()) return std::nullopt;

    const QFontMetricsF metrics(drawing, device);
    // Device pixels a glyph unit spans, and a margin for the rounding of the
    // outline (to 1/64 pixel) and a little more.
    const double unit = scale * whole / 1000.0;
    const double margin = 0.01 * unit + scale / 32 + 0.01;
    double x = 0;
    double lastRight = -1e9;
    std::vector<PlacedGlyph> placed;
    placed.reserve(std::size_t(t.size()));
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t.at(i);
        if (ch.isSurrogate() || positions[i].x() != x || positions[i].y() != positions.front().y()) {
            return std::nullopt;
        }
        const QList<quint32> own = raw.glyphIndexesForString(QString(ch));
        if (own.size() != 1 || own.front() != glyphs[i]) return std::nullopt;
        if (ch != u' ') {
            const std::optional<OCRFonts::Extent> extent = OCRFonts::HorizontalExtent(face, ch.unicode());
            if (!extent) return std::nullopt;
            const double left = std::floor(scale * x + unit * extent->Left - margin);
            const double right = std::floor(scale * x + unit * extent->Right + margin);
            if (left <= lastRight) return std::nullopt;
            lastRight = right;
            placed.push_back({ch, positions[i].x(), int(left), int(right)});
        }
        x += metrics.horizontalAdvance(ch);
    }
    return placed;
}

// Draws t glyph by glyph where that gives the pixels of the whole line; true
// when it did.
bool DrawGlyphByGlyph(QPainter& painter, const QString& t, const ZephralFont& font, int whole, double scale,
                      double baseline)
{
    const std::optional<std::vector<PlacedGlyph>> placed =
        GlyphPlaces(painter.font(), painter.device(), t, font, whole, scale);
    if (!placed) return false;
    for (const PlacedGlyph& glyph : *placed) {
        Platform::DrawTextLine(painter, QPointF(glyph.X, baseline), QString(glyph.Character));
        ++gGlyphsDrawn;
    }
    ++gGlyphByGlyphDrawn;
    return true;
}

// The line box t is drawn in for its ink: its size in pixels (0 where it is
// too large to draw), its metrics, and the nearest whole pixel size with the
// painter's scale from it to the exact one.
struct LineBox {
    double Ascent = 0;
    double LineHeight = 0;
    int Width = 0;
    int Height = 0;
    int Whole = 1;
    double Scale = 1;

    bool Drawn() const { return Width > 0 && Height > 0; }
    double Baseline() const { return Ascent / Scale; }
};

LineBox BoxOf(Operation operation, const QString& t, const ZephralFont& font, double size, std::int64_t dpi)
{
    const double pixels = PixelSize(size, dpi);
    const Metrics metrics(operation, font, pixels);
    const double width = std::trunc(metrics.Width(t));
    const double height = std::trunc(metrics.LineHeight());

    LineBox box;
    box.Ascent = metrics.Ascent();
    box.LineHeight = metrics.LineHeight();
    box.Whole = std::max(1, int(std::lround(pixels)));
    box.Scale = pixels / box.Whole;
    if (width < 1 || height < 1 || width > kMaximumSide || height > kMaximumSide ||
        std::int64_t(width) * std::int64_t(height) > kMaximumPixels) {
        return box;
    }
    box.Width = int(width);
    box.Height = int(height);
    return box;
}

// A painter on picture drawing the box's text black, in the box's scale.
void BeginInk(QPainter& painter, QImage& picture, const ZephralFont& font, const LineBox& box)
{
    painter.begin(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(FontAtPixels(font, box.Whole));
    painter.setPen(Qt::black);
    painter.scale(box.Scale, box.Scale);
}

// One line box of t, black on white, its baseline Ascent pixels down.
InkPicture DrawInk(Operation operation, const QString& t, const ZephralFont& font, double size, std::int64_t dpi)
{
    const LineBox box = BoxOf(operation, t, font, size, dpi);
    InkPicture ink;
    ink.Ascent = box.Ascent;
    ink.LineHeight = box.LineHeight;
    if (!box.Drawn()) return ink;
    ink.Picture = QImage(box.Width, box.Height, QImage::Format_RGB32);
    ink.Picture.fill(Qt::white);
    QPainter painter;
    BeginInk(painter, ink.Picture, font, box);
    if (!DrawGlyphByGlyph(painter, t, font, box.Whole, box.Scale, box.Baseline())) {
        Platform::DrawTextLine(painter, QPointF(0, box.Baseline()), t);
    }
    painter.end();
    return ink;
}

// The blank rows and columns of a picture of width x height whose ink lies
// from row top to bottom and column left to right (top -1 for no ink).
void SetPadding(Ink& ink, int width, int height, int top, int bottom, int left, int right)
{
    if (top < 0) {
        ink.Padding[int(PaddingSides::Left)] = ink.Padding[int(PaddingSides::Right)] = width;
        ink.Padding[int(PaddingSides::Top)] = ink.Padding[int(PaddingSides::Bottom)] = height;
        return;
    }
    ink.Padding[int(PaddingSides::Left)] = left;
    ink.Padding[int(PaddingSides::Right)] = width - 1 - right;
    ink.Padding[int(PaddingSides::Top)] = top;
    ink.Padding[int(PaddingSides::Bottom)] = height - 1 - bottom;
}

Ink InkOf(const InkPicture& drawn)
{
    Ink ink;
    ink.Ascent = drawn.Ascent;
    ink.LineHeight = drawn.LineHeight;
    const QImage& picture = drawn.Picture;
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
        return ink;
    }
    // One pass over the rows: the first and last row with ink, and the
    // leftmost and rightmost ink of any row.
    const int width = picture.width(), height = picture.height();
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        int first = 0;
        while (first < width && (line[first] & 0xFFFFFF) == 0xFFFFFF) ++first;
        if (first == width) {
            continue;
        }
        int last = width - 1;
        while ((line[last] & 0xFFFFFF) == 0xFFFFFF) --last;
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    SetPadding(ink, width, height, top, bottom, left, right);
    return ink;
}

// The glyphs of placed at the indexes missing drawn together in the box, as
// the whole line draws them, their ink taken apart by their columns; false
// where some ink lies in no glyph's columns.
bool DrawGlyphInks(const LineBox& box, const ZephralFont& font, const std::vector<PlacedGlyph>& placed,
                   const std::vector<std::size_t>& missing, std::vector<GlyphInkPtr>& inks)
{
    int right = 0;
    for (const std::size_t m : missing) right = std::max(right, placed[m].Right);
    // Wide enough for every glyph's ink, however far past the line box it reaches.
    const int width = right + 8;
    if (width < 1 || width > 2 * kMaximumSide || std::int64_t(width) * box.Height > kMaximumPixels) return false;
    QImage picture(width, box.Height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter;
        BeginInk(painter, picture, font, box);
        for (const std::size_t m : missing) {
            Platform::DrawTextLine(painter, QPointF(placed[m].X, box.Baseline()), QString(placed[m].Character));
            ++gGlyphsDrawn;
        }
    }
    std::vector<GlyphInk> drawn(missing.size());
    for (int y = 0; y < box.Height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        std::size_t g = 0;
        for (int x = 0; x < width; ++x) {
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF) continue;
            while (g < missing.size() && placed[missing[g]].Right < x) ++g;
            if (g == missing.size() || placed[missing[g]].Left > x) return false;
            std::vector<GlyphInk::Span>& spans = drawn[g].Spans;
            if (!spans.empty() && spans.back().Row == y && spans.back().Last == x - 1) {
                spans.back().Last = x;
            } else {
                spans.push_back({y, x, x});
            }
        }
    }
    for (std::size_t g = 0; g < missing.size(); ++g) {
        inks[missing[g]] = std::make_shared<const GlyphInk>(std::move(drawn[g]));
    }
    return true;
}

// What measure() gives, measured with the module's lock let go of (held once by
// the caller), so that threads measuring other texts measure at once; a
// caller holding it more than once measures under it. The operation's
// measuring picture is made first, while locked, and read alike by every thread.
template <typename Measure>
auto Unlocked(std::unique_lock<std::recursive_mutex>& lock, Operation operation, Measure measure)
{
    Context(operation);
    lock.unlock();
    const auto relock = qScopeGuard([&] { lock.lock(); });
    return measure();
}

// The ink of t where it is drawn glyph by glyph: each glyph's ink drawn once
// for its place on a line of its face and size, and read from there for every
// later text placing it alike; none where t is drawn in one piece. Measured
// with the module's lock let go of (held once by the caller) but for the
// glyphs' cache.
std::optional<Ink> PlacedInk(Operation operation, const QString& t, const ZephralFont& font, double size,
                             std::int64_t dpi, std::unique_lock<std::recursive_mutex>& lock)
{
    // What GlyphPlaces turns down by the face and size alone is turned down
    // before the line box is measured and a painter begun for it.
    if (!gGlyphByGlyph || t.size() < 2 || font.Bold() || font.Italic() || !(font.IsOCRA() || font.IsOCRB())) {
        return std::nullopt;
    }
    const double pixels = PixelSize(size, dpi);
    const int whole = std::max(1, int(std::lround(pixels)));
    if (whole * (pixels / whole) < 66) return std::nullopt;
    Context(operation);
    const std::uint64_t rule = Module().DrawingRule;
    lock.unlock();
    const auto relock = qScopeGuard([&] { lock.lock(); });
    const LineBox box = BoxOf(operation, t, font, size, dpi);
    if (!box.Drawn()) return std::nullopt;
    std::optional<std::vector<PlacedGlyph>> placed;
    {
        // The device the line box's picture would be: a 32-bit picture.
        static thread_local QImage device(1, 1, QImage::Format_RGB32);
        QPainter painter;
        BeginInk(painter, device, font, box);
        placed = GlyphPlaces(painter.font(), painter.device(), t, font, box.Whole, box.Scale);
    }
    if (!placed) return std::nullopt;

    const auto keyOf = [&](const PlacedGlyph& glyph) {
        return GlyphKey{font.FontName(), std::bit_cast<std::uint64_t>(size), dpi, std::bit_cast<std::uint64_t>(glyph.X),
                        glyph.Character.unicode()};
    };
    std::vector<GlyphInkPtr> inks(placed->size());
    std::vector<std::size_t> missing;
    {
        lock.lock();
        const auto unlock = qScopeGuard([&] { lock.unlock(); });
        if (Module().DrawingRule != rule) return std::nullopt;
        const QHash<GlyphKey, GlyphInkPtr>& glyphs = Module().Glyphs;
        for (std::size_t i = 0; i < placed->size(); ++i) {
            const auto it = glyphs.constFind(keyOf((*placed)[i]));
            if (it != glyphs.constEnd()) {
                inks[i] = *it;
            } else {
                missing.push_back(i);
            }
        }
    }
    if (!missing.empty()) {
        if (!DrawGlyphInks(box, font, *placed, missing, inks)) return std::nullopt;
        lock.lock();
        const auto unlock = qScopeGuard([&] { lock.unlock(); });
        if (Module().DrawingRule == rule) {
            QHash<GlyphKey, GlyphInkPtr>& glyphs = Module().Glyphs;
            if (std::int64_t(glyphs.size() + missing.size()) > std::min(Module().Limit, kGlyphLimit)) glyphs.clear();
            for (const std::size_t m : missing) glyphs.insert(keyOf((*placed)[m]), inks[m]);
        }
    }
    ++gGlyphByGlyphDrawn;

    // The line box's pixels are its glyphs' own, each in columns of its own,
    // cut at the box's sides.
    Ink ink;
    ink.Ascent = box.Ascent;
    ink.LineHeight = box.LineHeight;
    int top = -1, bottom = -1, left = box.Width, right = -1;
    for (const GlyphInkPtr& glyph : inks) {
        for (const GlyphInk::Span& span : glyph->Spans) {
            const int first = std::max(span.First, 0), last = std::min(span.Last, box.Width - 1);
            if (first > last) continue;
            top = top < 0 ? span.Row : std::min(top, span.Row);
            bottom = std::max(bottom, span.Row);
            left = std::min(left, first);
            right = std::max(right, last);
        }
    }
    SetPadding(ink, box.Width, box.Height, top, bottom, left, right);
    return ink;
}

// The ink of t, drawn once for every measurement that reads it.
Ink InkFor(Operation operation, const QString& t, const ZephralFont& font, double size, std::int64_t dpi,
           std::unique_lock<std::recursive_mutex>& lock)
{
    const Key key = KeyOf(t, font, size, dpi);
    {
        const QHash<Key, Ink>& drawings = Module().Drawings;
        const auto it = drawings.constFind(key);
        if (it != drawings.constEnd()) {
            return *it;
        }
    }
    const std::uint64_t rule = Module().DrawingRule;
    const std::optional<Ink> placed = PlacedInk(operation, t, font, size, dpi, lock);
    const Ink ink =
        placed ? *placed : Unlocked(lock, operation, [&] { return InkOf(DrawInk(operation, t, font, size, dpi)); });
    if (Module().DrawingRule != rule) return ink;
    QHash<Key, Ink>& drawings = Module().Drawings;
    if (std::int64_t(drawings.size()) >= Module().Limit) {
        drawings.clear();
    }
    drawings.insert(key, ink);
    return ink;
}

bool IsWhiteRow(const QImage& picture, int y)
{
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    return std::all_of(line, line + picture.width(), [](QRgb pixel) { return (pixel & 0xFFFFFF) == 0xFFFFFF; });
}

bool IsWhiteColumn(const QImage& picture, int x)
{
    for (int y = 0; y < picture.height(); ++y) {
        if ((reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x] & 0xFFFFFF) != 0xFFFFFF) {
            return false;
        }
    }
    return true;
}

bool Lookup(CacheIndex index, const Key& key, double& value)
{
    const Cache& cache = CacheOf(index);
    const auto it = cache.constFind(key);
    if (it == cache.constEnd()) {
        return false;
    }
    value = *it;
    return true;
}

bool ExactlyEqual(const QString& a, const char* b)
{
    return a.toUtf8() == QByteArray(b);
}

// Whether a measurement counts among those MeasurementsMade reports: one
// that only asks for a measurement of another kind is counted there.
enum class Counting { Counted, Uncounted };

// The value cached under the key, or else measure()'s, counted and cached.
template <typename Measure>
double Cached(CacheIndex index, const Key& key, Measure measure, Counting counting = Counting::Counted)
{
    double value = 0;
    if (Lookup(index, key, value)) {
        return value;
    }
    value = measure();
    if (counting == Counting::Counted) ++Module().Measurements;
    Store(index, key, value);
    return value;
}

// The measurements of a face that need no text, as this thread last read
// them from the module's caches: asked for every text drawn, they are then
// answered without the module's lock.
template <typename Measure>
double ThreadsOwn(CacheIndex index, const Key& key, Measure measure)
{
    struct Own {
        std::uint64_t letGo = std::numeric_limits<std::uint64_t>::max();
        QHash<Key, double> values[CacheCount];
    };
    static thread_local Own own;
    const std::uint64_t letGo = gCachesLetGo;
    if (own.letGo != letGo) {
        for (auto& values : own.values) values.clear();
        own.letGo = letGo;
    }
    const auto it = own.values[index].constFind(key);
    if (it != own.values[index].constEnd()) return *it;
    const double value = measure();
    if (gCachesLetGo == letGo) own.values[index].insert(key, value);
    return value;
}

// The answers this thread last had to questions about texts, a few of each
// kind: while one symbol is judged its texts are asked several times over,
// and each answer again from the module's caches would take the lock that
// every judging thread takes.
template <typename Measure>
double Recent(CacheIndex index, const Key& key, Measure measure)
{
    constexpr std::size_t kKept = 8;
    struct Answer {
        size_t hash = 0;
        Key key;
        double value = 0;
        bool held = false;
    };
    struct Answers {
        std::uint64_t letGo = std::numeric_limits<std::uint64_t>::max();
        std::array<std::array<Answer, kKept>, CacheCount> answers;
        std::array<std::size_t, CacheCount> next{};
    };
    static thread_local Answers own;
    const std::uint64_t letGo = gCachesLetGo;
    if (own.letGo != letGo) {
        for (auto& answers : own.answers) {
            for (Answer& answer : answers) answer = Answer();
        }
        own.letGo = letGo;
    }
    const size_t hash = qHash(key);
    for (const Answer& answer : own.answers[index]) {
        if (answer.held && answer.hash == hash && answer.key == key) return answer.value;
    }
    const double value = measure();
    if (gCachesLetGo == letGo) {
        own.answers[index][own.next[index]] = Answer{hash, key, value, true};
        own.next[index] = (own.next[index] + 1) % kKept;
    }
    return value;
}

// The answer under the key: this thread's recent one, else the module's
// cached one, else measure(lock)'s, cached, with the module's lock held and
// given to measure, which may let go of it while it measures.
template <typename Measure>
double RecentOrCached(CacheIndex index, const Key& key, Measure measure, Counting counting = Counting::Counted)
{
    return Recent(index, key, [&] {
        std::unique_lock lock(ModuleLock());
        Initialize();
        const auto measured = [&] { return measure(lock); };
        return Cached(index, key, measured, counting);
    });
}

// The measurement at 11 pt that a fitted size scales, answered as
// RecentOrCached answers: measured with the module's lock let go of, as the
// measurement lets it go of itself, and counted by the measurement.
template <typename Measure>
double ReferenceAt11(CacheIndex index, const Key& key, Measure measure)
{
    const auto measured = [&](std::unique_lock<std::recursive_mutex>& lock) {
        lock.unlock();
        const double value = measure();
        lock.lock();
        return value;
    };
    return RecentOrCached(index, key, measured, Counting::Uncounted);
}

} // namespace

void Initialize()
{
    const Locked lock(ModuleLock());
    State& state = Module();
    if (state.Initialized) {
        return;
    }
    for (auto& cache : state.Caches) {
        cache = std::make_unique<Cache>();
    }
    state.Initialized = true;
}

std::int64_t CacheLimit()
{
    const Locked lock(ModuleLock());
    return Module().Limit;
}

void SetCacheLimit(std::int64_t entries)
{
    const Locked lock(ModuleLock());
    Initialize();
    Module().Limit = std::max<std::int64_t>(1, entries);
    for (auto& cache : Module().Caches) {
        cache->clear();
    }
    ++gCachesLetGo;
    Module().Drawings.clear();
    Module().Glyphs.clear();
}

void SetGlyphByGlyphDrawing(bool on)
{
    const Locked lock(ModuleLock());
    gGlyphByGlyph = on;
    Module().Drawings.clear();
    Module().Glyphs.clear();
    ++Module().DrawingRule;
    for (auto& cache : Module().Caches) {
        if (cache) cache->clear();
    }
    ++gCachesLetGo;
}

std::int64_t GlyphByGlyphDrawings()
{
    return gGlyphByGlyphDrawn;
}

std::int64_t GlyphInkDrawings()
{
    return gGlyphsDrawn;
}

std::int64_t MeasurementsMade()
{
    const Locked lock(ModuleLock());
    return Module().Measurements + gPlainMeasurements;
}

QString DrawnText(const QString& text)
{
    const auto control = [](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); };
    if (std::none_of(text.begin(), text.end(), control)) return text;
    QString drawn = text;
    for (QChar& c : drawn) {
        if (control(c)) c = u' ';
    }
    return drawn;
}

double StringWidthAsMeasurement(const QString& written, const ZephralFont::Ptr& font, double size, std::int64_t dpi)
{
    const QString text = DrawnText(written);
    if (Unmeasurable(font, size, dpi)) {
        return 0;
    }
    if (const std::optional<double> plain = PlainStringWidth(text, *font, size, dpi)) return *plain;
    const Key key = KeyOf(text, *font, size, dpi);
    return RecentOrCached(StringWidthAsMeasurementDict, key, [&](auto& lock) {
        return Unlocked(lock, StringWidth, [&] {
            return ToMillimetres(Metrics(StringWidth, *font, PixelSize(size, dpi)).Width(text), dpi);
        });
    });
}

double TextAscentAsMeasurement(const ZephralFont::Ptr& font, double size, std::int64_t dpi)
{
    if (Unmeasurable(font, size, dpi)) {
        return 0;
    }
    const Key key = KeyOf({}, *font, size, dpi);
    return ThreadsOwn(TextAscentAsMeasurementDict, key, [&] {
        const Locked lock(ModuleLock());
        Initialize();
        return Cached(TextAscentAsMeasurementDict, key, [&] {
            double value = ToMillimetres(Metrics(FontAscent, *font, PixelSize(size, dpi)).Ascent(), dpi);
            // Some OCR-A faces report an ascent that their capitals reach: ink at the
            // very top of the line box gives them more room.
            const QString postScriptName = font->PostScriptName();
            if (ExactlyEqual(postScriptName, "OCRA") || ExactlyEqual(postScriptName, "OCRA-Alternate")) {
                if (TextPaddingMeasurement(QStringLiteral("ISBN"), font, 12, PaddingSides::Top, 600) == 0) {
                    value *= 1.1;
                }
            }
            return value;
        });
    });
}

double TextHeightAsMeasurement(const ZephralFont::Ptr& font, double size, std::int64_t dpi)
{
    if (Unmeasurable(font, size, dpi)) {
        return 0;
    }
    const Key key = KeyOf({}, *font, size, dpi);
    return ThreadsOwn(TextHeightAsMeasurementDict, key, [&] {
        const Locked lock(ModuleLock());
        Initialize();
        return Cached(TextHeightAsMeasurementDict, key, [&] {
            return ToMillimetres(Metrics(FontHeight, *font, PixelSize(size, dpi)).LineHeight(), dpi);
        });
    });
}

double TextAscentMeasurement(const QString& written, const ZephralFont::Ptr& font, double size, std::int64_t dpi)
{
    const QString text = DrawnText(written);
    if (Unmeasurable(font, size, dpi) || text.isEmpty()) {
        return 0;
    }
    const Key key = KeyOf(text, *font, size, dpi);
    return RecentOrCached(TextAscentMeasurementDict, key, [&](auto& lock) {
        const Ink ink = InkFor(InkAscent, text, *font, size, dpi, lock);
        const std::int64_t top = ink.Padding[int(PaddingSides::Top)];
        return ToMillimetres(ink.Ascent - double(std::max<std::int64_t>(0, top - 1)), dpi);
    });
}

double TextHeightMeasurement(const QString& written, const ZephralFont::Ptr& font, double size, std::int64_t dpi)
{
    const QString text = DrawnText(written);
    if (Unmeasurable(font, size, dpi) || text.isEmpty()) {
        return 0;
    }
    const Key key = KeyOf(text, *font, size, dpi);
    return RecentOrCached(TextHeightMeasurementDict, key, [&](auto& lock) {
        const Ink ink = InkFor(InkHeight, text, *font, size, dpi, lock);
        const std::int64_t top = ink.Padding[int(PaddingSides::Top)];
        const std::int64_t bottom = ink.Padding[int(PaddingSides::Bottom)];
        return ToMillimetres(ink.LineHeight - double(std::max<std::int64_t>(0, top + bottom - 2)), dpi);
    });
}

double TextPaddingMeasurement(const QString& written, const ZephralFont::Ptr& font, double size, PaddingSides side,
                              std::int64_t dpi)
{
    const QString text = DrawnText(written);
    if (Unmeasurable(font, size, dpi) || text.isEmpty()) {
        return 0;
    }
    const Key key = KeyOf(text, *font, size, dpi, static_cast<std::int64_t>(side));
    return RecentOrCached(TextPaddingMeasurementDict, key, [&](auto& lock) {
        QString drawn = text;
        if (side == PaddingSides::Left) {
            drawn = text.left(1);
        } else if (side == PaddingSides::Right) {
            drawn = text.right(1);
        }
        const std::int64_t blank = InkFor(InkPadding, drawn, *font, size, dpi, lock).Padding[int(side)];
        return ToMillimetres(double(std::max<std::int64_t>(0, blank - 1)), dpi);
    });
}

std::int64_t WhitePadding(const QImage* picture, PaddingSides side)
{
    if (!picture || picture->width() == 0 || picture->height() == 0) {
        return 0;
    }
    const QImage image = picture->format() == QImage::Format_RGB32 || picture->format() == QImage::Format_ARGB32
                             ? *picture
                             : picture->convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    switch (side) {
    case PaddingSides::Left:
        for (int x = 0; x < width; ++x) {
            if (!IsWhiteColumn(image, x)) {
                return x;
            }
        }
        return width;
    case PaddingSides::Right:
        for (int x = width - 1; x >= 0; --x) {
            if (!IsWhiteColumn(image, x)) {
                return width - 1 - x;
            }
        }
        return width;
    case PaddingSides::Top:
        for (int y = 0; y < height; ++y) {
            if (!IsWhiteRow(image, y)) {
                return y;
            }
        }
        return height;
    case PaddingSides::Bottom:
        for (int y = height - 1; y >= 0; --y) {
            if (!IsWhiteRow(image, y)) {
                return height - 1 - y;
            }
        }
        return height;
    }
    return 0;
}

std::int64_t WhitePadding(const Platform::Picture* picture, PaddingSides side)
{
    return WhitePadding(picture ? &picture->Image() : nullptr, side);
}

// Text size fitting: one reference measurement at 11 pt, scaled linearly.

double TextSizeForMaxCharWidth(const QString& characterSet, const ZephralFont::Ptr& font, double maximumWidth)
{
    const Locked lock(ModuleLock());
    Initialize();
    if (!font) {
        return 0;
    }
    const Key key = KeyOf(characterSet, *font);
    double widest = 0;
    if (!Lookup(TextSizeForMaxCharWidthDict, key, widest)) {
        for (const char32_t code : characterSet.toUcs4()) {
            const QString character = StringParsing::FromCodePoints(&code, 1);
            const double ink = StringWidthAsMeasurement(character, font, 11, 4800) -
                               TextPaddingMeasurement(character, font, 11, PaddingSides::Left, 4800) -
                               TextPaddingMeasurement(character, font, 11, PaddingSides::Right, 4800);
            if (ink > 0 && ink > widest) {
                widest = ink;
            }
        }
        Store(TextSizeForMaxCharWidthDict, key, widest);
    }
    if (widest == 0) {
        return 11;
    }
    return maximumWidth * 11 / widest;
}

double TextSizeForMaxHeight(const QString& written, const ZephralFont::Ptr& font, double maximumHeight,
                            std::int64_t dpi)
{
    const QString text = DrawnText(written);
    if (!font) {
        return 0;
    }
    const Key key = KeyOf(text, *font, 0, dpi);
    const double reference =
        ReferenceAt11(TextSizeForMaxHeightDict, key, [&] { return TextHeightMeasurement(text, font, 11, dpi); });
    if (reference > 0) {
        return maximumHeight / reference * 11;
    }
    return 0;
}

double TextSizeForMaxWidth(const QString& written, const ZephralFont::Ptr& font, double maximumWidth)
{
    const QString text = DrawnText(written);
    if (!font) {
        return 0;
    }
    // A plain face's line is added up sooner than its fitted size is looked up.
    if (const std::optional<double> plain = PlainStringWidth(text, *font, 11, 4800)) {
        return *plain > 0 ? maximumWidth / *plain * 11 : 0;
    }
    const Key key = KeyOf(text, *font, maximumWidth);
    const double reference =
        ReferenceAt11(TextSizeForMaxWidthDict, key, [&] { return StringWidthAsMeasurement(text, font, 11, 4800); });
    if (reference > 0) {
        return maximumWidth / reference * 11;
    }
    return 0;
}

} // namespace PictureFunctions
