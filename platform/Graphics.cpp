#include "platform/Graphics.h"

#include "platform/FontSource.h"

#include "platform/Picture.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>
#include <QRawFont>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

namespace Platform {

namespace {

// Qt measures the miter from the join point in pen widths, PostScript from the
// inner to the outer corner: half the ratio.
constexpr double QtMiterLimit = 10.0 / 2.0;

double Cross(const QPointF& o, const QPointF& a, const QPointF& b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

// Convex hull (monotone chain), counter-clockwise.
QPolygonF ConvexHull(std::vector<QPointF> points)
{
    std::sort(points.begin(), points.end(),
              [](const QPointF& a, const QPointF& b) { return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()); });
    std::vector<QPointF> hull(2 * points.size());
    std::size_t k = 0;
    for (const QPointF& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        const QPointF& p = points[i];
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    hull.resize(k > 1 ? k - 1 : k);
    return QPolygonF(QList<QPointF>(hull.begin(), hull.end()));
}

} // namespace

// One painter for one call: its own on the device, or the caller's, saved and
// restored.
class Graphics::Scope {
public:
    explicit Scope(const Graphics& g)
    {
        if (g.mPainter) {
            mPainter = g.mPainter;
            mPainter->save();
        } else {
            mOwn.begin(g.mDevice);
            mPainter = &mOwn;
        }
        mPainter->setRenderHint(QPainter::Antialiasing, true);
        mPainter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        mPainter->setRenderHint(QPainter::TextAntialiasing, true);
        mPainter->setPen(Qt::NoPen);
        mPainter->setBrush(Qt::NoBrush);
        if (g.mOriginLeft != 0 || g.mOriginTop != 0) mPainter->translate(-g.mOriginLeft, -g.mOriginTop);
    }
    ~Scope()
    {
        if (mPainter == &mOwn) {
            mOwn.end();
        } else {
            mPainter->restore();
        }
    }
    QPainter* operator->() { return mPainter; }
    QPainter& operator*() { return *mPainter; }

private:
    QPainter mOwn;
    QPainter* mPainter = nullptr;
};

Graphics::Graphics(QPaintDevice* device) : mDevice(device) {}

Graphics::Graphics(QPainter* painter) : mPainter(painter) {}

Graphics::~Graphics() = default;

QPaintDevice* Graphics::Device() const
{
    return mPainter ? mPainter->device() : mDevice;
}

int Graphics::Width() const
{
    const QPaintDevice* d = Device();
    return d ? d->width() : 0;
}

int Graphics::Height() const
{
    const QPaintDevice* d = Device();
    return d ? d->height() : 0;
}

void Graphics::SetPenSize(double pixels)
{
    if (pixels > 0 && std::isfinite(pixels)) {
        mPenSize = pixels;
    }
}

void Graphics::SetFontSize(double size)
{
    if (size > 0 && std::isfinite(size)) {
        mFontSize = size;
    }
}

double Graphics::Dpi() const
{
    const QPaintDevice* d = Device();
    return d && d->logicalDpiY() > 0 ? d->logicalDpiY() : 72;
}

QFont Graphics::Font() const
{
    // A face name selects exactly that face where the catalogue knows it.
    QFont font = FontForFaceName(mFontName);
    const double dpi = Dpi();
    // Point sizes keep fractions; Qt turns them into pixels at the target's
    // resolution.
    font.setPointSizeF(mFontUnit == FontUnits::Point ? mFontSize : mFontSize * 72.0 / dpi);
    font.setBold(mBold);
    font.setItalic(mItalic);
    font.setUnderline(mUnderline);
    return font;
}

Graphics::SizedFont Graphics::TextFont() const
{
    QFont font = Font();
    if (!mTextAtFontSize) return {font, 1};
    const double pixels = mFontUnit == FontUnits::Pixel ? mFontSize : mFontSize * Dpi() / 72.0;
    const double whole = std::max(1.0, std::round(pixels));
    if (!(pixels > 0) || !std::isfinite(pixels) || std::abs(pixels - whole) < 1e-6 || whole > 1e6) return {font, 1};
    font.setPixelSize(int(whole));
    return {font, pixels / whole};
}

void Graphics::DrawLine(double x1, double y1, double x2, double y2)
{
    if (!Device()) return;
    // The square pen swept from one end to the other: the hull of its two
    // positions.
    const double p = mPenSize;
    const QPolygonF hull = ConvexHull({{x1, y1},
                                       {x1 + p, y1},
                                       {x1, y1 + p},
                                       {x1 + p, y1 + p},
                                       {x2, y2},
                                       {x2 + p, y2},
                                       {x2, y2 + p},
                                       {x2 + p, y2 + p}});
    Scope painter(*this);
    painter->setBrush(ToQColor(mColor));
    painter->drawPolygon(hull);
}

void Graphics::DrawRectangle(double x, double y, double width, double height)
{
    if (!Device() || width <= 0 || height <= 0) return;
    const double p = mPenSize;
    QPainterPath frame;
    frame.setFillRule(Qt::OddEvenFill);
    frame.addRect(QRectF(x, y, width, height));
    if (width > 2 * p && height > 2 * p) {
        frame.addRect(QRectF(x + p, y + p, width - 2 * p, height - 2 * p));
    }
    Scope painter(*this);
    painter->fillPath(frame, ToQColor(mColor));
}

void Graphics::FillRectangle(double x, double y, double width, double height)
{
    if (!Device() || width <= 0 || height <= 0) return;
    Scope painter(*this);
    painter->fillRect(QRectF(x, y, width, height), ToQColor(mColor));
}

void Graphics::FillRectangles(const std::vector<QRectF>& rectangles)
{
    if (!Device() || rectangles.empty()) return;
    const QColor color = ToQColor(mColor);
    Scope painter(*this);
    for (const QRectF& r : rectangles) {
        if (!(r.width() <= 0 || r.height() <= 0)) painter->fillRect(r, color);
    }
}

void Graphics::DrawOval(double x, double y, double width, double height)
{
    if (!Device() || width <= 0 || height <= 0) return;
    const double p = mPenSize;
    Scope painter(*this);
    if (width <= p || height <= p) {
        painter->setBrush(ToQColor(mColor));
        painter->drawEllipse(QRectF(x, y, width, height));
        return;
    }
    QPen pen(ToQColor(mColor), p, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter->setPen(pen);
    painter->drawEllipse(QRectF(x + p / 2, y + p / 2, width - p, height - p));
}

void Graphics::FillOval(double x, double y, double width, double height)
{
    if (!Device() || width <= 0 || height <= 0) return;
    Scope painter(*this);
    painter->setBrush(ToQColor(mColor));
    painter->drawEllipse(QRectF(x, y, width, height));
}

void Graphics::DrawPath(const QPainterPath& path)
{
    if (!Device() || path.isEmpty()) return;
    const double p = mPenSize;
    QPen pen(ToQColor(mColor), p, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(QtMiterLimit);
    Scope painter(*this);
    painter->setPen(pen);
    painter->drawPath(path.translated(p / 2, p / 2));
}

void Graphics::FillPath(const QPainterPath& path)
{
    if (!Device() || path.isEmpty()) return;
    QPainterPath winding = path;
    winding.setFillRule(Qt::WindingFill);
    Scope painter(*this);
    painter->fillPath(winding, ToQColor(mColor));
}

void Graphics::DrawText(const QString& text, double x, double y)
{
    if (!Device() || text.isEmpty()) return;
    const SizedFont sized = TextFont();
    Scope painter(*this);
    painter->setFont(sized.font);
    painter->setPen(ToQColor(mColor));
    if (sized.scale == 1) {
        DrawTextLine(*painter, QPointF(x, y), text);
        return;
    }
    painter->translate(x, y);
    painter->scale(sized.scale, sized.scale);
    DrawTextLine(*painter, QPointF(0, 0), text);
}

void Graphics::DrawTextShape(const QString& text, double x, double y, double rotation)
{
    if (!Device() || text.isEmpty()) return;
    const SizedFont sized = TextFont();
    const double width = QFontMetricsF(sized.font, Device()).horizontalAdvance(text);
    Scope painter(*this);
    painter->setFont(sized.font);
    painter->setPen(ToQColor(mColor));
    painter->translate(x, y);
    painter->rotate(rotation * 180.0 / M_PI);
    if (sized.scale != 1) painter->scale(sized.scale, sized.scale);
    DrawTextLine(*painter, QPointF(-width / 2, 0), text);
}

void Graphics::DrawPicture(const Picture& picture, double x, double y, double width, double height, double sourceX,
                           double sourceY, double sourceWidth, double sourceHeight)
{
    if (!Device() || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
    Scope painter(*this);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->drawImage(QRectF(x, y, width, height), picture.Image(),
                       QRectF(sourceX, sourceY, sourceWidth, sourceHeight));
}

double Graphics::TextWidth(const QString& text) const
{
    const SizedFont sized = TextFont();
    return QFontMetricsF(sized.font, Device()).horizontalAdvance(text) * sized.scale;
}

double Graphics::TextHeight() const
{
    const SizedFont sized = TextFont();
    return QFontMetricsF(sized.font, Device()).lineSpacing() * sized.scale;
}

double Graphics::TextAscent() const
{
    const SizedFont sized = TextFont();
    return QFontMetricsF(sized.font, Device()).ascent() * sized.scale;
}

namespace {

// Whether Qt's name of the family drawn is the face's own: the same, or with
// the foundry Qt adds where several install the family ("C059 [UKWN]").
bool DrawnFamilyIs(const QString& drawn, const QString& own)
{
    if (drawn.compare(own, Qt::CaseInsensitive) == 0) return true;
    return drawn.size() > own.size() + 3 && drawn.startsWith(own, Qt::CaseInsensitive) &&
           QStringView(drawn).sliced(own.size()).startsWith(QLatin1String(" [")) && drawn.endsWith(u']');
}

// A face of its own at that size, read from the face's bytes: only outlines
// are ever read from it. Invalid where the font's face has no bytes
// registered, or where Qt draws it otherwise than that face: another face of
// a collection or another file of the family, or one Qt emboldens or slants.
QRawFont LoadOutlineFace(const QFont& font, const QByteArray& bytes, double pixels)
{
    QRawFont face;
    face.loadFromData(bytes, pixels, QFont::PreferNoHinting);
    const QRawFont drawn = QRawFont::fromFont(font);
    if (!face.isValid() || !DrawnFamilyIs(drawn.familyName(), face.familyName()) ||
        face.styleName() != drawn.styleName() || face.weight() != drawn.weight() || face.style() != drawn.style() ||
        face.fontTable("head") != drawn.fontTable("head")) {
        return {};
    }
    return face;
}

// Loading a face costs more than filling a line of text, so each thread keeps
// the faces it loaded last, each at one size, so that nothing else moves it.
// A face is read in its thread only, and lets go of its FreeType face through
// that thread's font library, which ends with the thread: the faces go in the
// thread before it. A thread Qt started announces its end (finished) before
// its library goes; one it did not start (adopted) ends its library after its
// thread-local objects, of which the faces are one.
struct KeptOutlineFace {
    QString fontKey;
    double pixels;
    QByteArray bytes; // held, so that the same data means the same bytes
    QRawFont face;
    // The outlines read from the face so far, by glyph.
    std::shared_ptr<QHash<quint32, QPainterPath>> paths = std::make_shared<QHash<quint32, QPainterPath>>();
};

// A face to read outlines from, with the outlines its thread read of it
// before (none where it is not kept).
struct OutlineSource {
    QRawFont face;
    std::shared_ptr<QHash<quint32, QPainterPath>> paths;

    QPainterPath PathForGlyph(quint32 glyph) const
    {
        if (!paths) return face.pathForGlyph(glyph);
        const auto it = paths->constFind(glyph);
        if (it != paths->constEnd()) return *it;
        return *paths->insert(glyph, face.pathForGlyph(glyph));
    }
};

class ThreadOutlineFaces {
public:
    ~ThreadOutlineFaces()
    {
        LetGo();
        sGone = true;
    }

    // This thread's faces, or none where they were let go: once this thread's
    // end has begun, nothing more is kept.
    static ThreadOutlineFaces* Current()
    {
        if (sGone) return nullptr;
        // Qt's record of this thread is made before the faces, to end after them.
        QThread* thread = QThread::currentThread();
        static thread_local ThreadOutlineFaces faces;
        if (sGone) return nullptr;
        if (!faces.mWatch) {
            // Watched too late, when its end has begun: nothing is kept.
            if (thread->isFinished()) return nullptr;
            faces.mWatch = QObject::connect(
                thread, &QThread::finished, thread,
                [] {
                    // A thread Qt started: in it, before its font library goes.
                    if (ThreadOutlineFaces* ending = Current()) {
                        ending->LetGo();
                        sGone = true;
                    }
                },
                Qt::DirectConnection);
            // The main thread's faces go before the application, which their
            // engines need (the main thread has no end of its own).
            static const bool letGoWithTheApplication = [] {
                qAddPostRoutine([] {
                    if (ThreadOutlineFaces* ending = Current()) {
                        ending->LetGo();
                        sGone = true;
                    }
                });
                return true;
            }();
            (void)letGoWithTheApplication;
        }
        return &faces;
    }

    OutlineSource Face(const QFont& font, const QByteArray& bytes, double pixels)
    {
        constexpr std::size_t kKept = 16;
        const QString fontKey = font.key();
        const auto it = std::find_if(mFaces.begin(), mFaces.end(), [&](const KeptOutlineFace& k) {
            return k.pixels == pixels && k.bytes.constData() == bytes.constData() && k.fontKey == fontKey;
        });
        if (it != mFaces.end()) {
            std::rotate(mFaces.begin(), it, std::next(it));
            return {mFaces.front().face, mFaces.front().paths};
        }
        QRawFont face = LoadOutlineFace(font, bytes, pixels);
        mFaces.push_front({fontKey, pixels, bytes, face});
        if (mFaces.size() > kKept) mFaces.pop_back();
        return {mFaces.front().face, mFaces.front().paths};
    }

private:
    void LetGo()
    {
        mFaces.clear();
        // In a thread Qt started, its object may be gone by the end of its
        // thread-local objects: nothing of it is kept past its end.
        if (mWatch) QObject::disconnect(mWatch);
        mWatch = {};
    }

    static thread_local bool sGone; // plain, so that it outlives the faces

    std::deque<KeptOutlineFace> mFaces;
    QMetaObject::Connection mWatch; // to this thread's end
};

thread_local bool ThreadOutlineFaces::sGone = false;

OutlineSource OutlineFace(const QFont& font, double pixels)
{
    const QByteArray bytes = FaceBytes(font.family(), font.styleName());
    if (bytes.isEmpty()) return {};
    ThreadOutlineFaces* kept = ThreadOutlineFaces::Current();
    return kept ? kept->Face(font, bytes, pixels) : OutlineSource{LoadOutlineFace(font, bytes, pixels), nullptr};
}

} // namespace

QPainterPath TextOutline(const QPointF& baselineStart, const QFont& font, const QString& text, QPaintDevice* device)
{
    // Qt reads outlines through the FreeType face all sizes of a face share,
    // in whatever state the glyphs drawn last left it: the same text came
    // out with points 1/64 pixel apart once a small size had been drawn. The
    // glyphs are laid out by Qt and their outlines read from a face nothing
    // else uses.
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    bool own = line.isValid();
    QList<QGlyphRun> runs;
    if (own) runs = line.glyphRuns();
    std::vector<OutlineSource> faces;
    for (const QGlyphRun& run : runs) {
        OutlineSource face = OutlineFace(font, run.rawFont().pixelSize());
        own &= face.face.isValid() && !run.overline() && !run.underline() && !run.strikeOut();
        faces.push_back(std::move(face));
    }
    if (!own) {
        outline.addText(baselineStart, font, text);
        return outline;
    }
    const QPointF origin = baselineStart - QPointF(0, line.ascent());
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const QList<quint32> glyphs = runs[r].glyphIndexes();
        const QList<QPointF> positions = runs[r].positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            outline.addPath(faces[std::size_t(r)].PathForGlyph(glyphs[i]).translated(origin + positions[i]));
        }
    }
    return outline;
}

void DrawTextLine(QPainter& painter, const QPointF& baselineStart, const QString& text)
{
    const QFont& font = painter.font();
    const QPaintDevice* device = painter.device();
    // The face's pixel size on the device, as Qt counts it for its cache.
    double pixels = font.pixelSize() > 0 ? double(font.pixelSize()) : -1;
    if (pixels < 0 && device && font.pointSizeF() > 0) pixels = font.pointSizeF() * device->logicalDpiY() / 72.0;
    constexpr double kCachedGlyphsUpTo = 64;
    const bool decorated = font.underline() || font.overline() || font.strikeOut();
    if (decorated || !(pixels * pixels * std::abs(painter.combinedTransform().determinant()) >
                       kCachedGlyphsUpTo * kCachedGlyphsUpTo)) {
        painter.drawText(baselineStart, text);
        return;
    }
    const QPainterPath outline = TextOutline(baselineStart, font, text, painter.device());
    if (outline.isEmpty()) return;
    const bool smooth = painter.renderHints().testFlag(QPainter::Antialiasing);
    // Qt fills text outlines smooth wherever it smooths text.
    if (painter.renderHints().testFlag(QPainter::TextAntialiasing) && !(font.styleStrategy() & QFont::NoAntialias)) {
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
    painter.fillPath(outline, painter.pen().brush());
    painter.setRenderHint(QPainter::Antialiasing, smooth);
}

} // namespace Platform
