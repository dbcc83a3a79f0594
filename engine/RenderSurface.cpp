#include "engine/RenderSurface.h"

#include "engine/OCRFonts.h"
#include "engine/PostScriptNumbers.h"
#include "engine/ValueCalculations.h"
#include "engine/ZephralColor.h"
#include "engine/ZephralFont.h"
#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <QPainterPath>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

namespace {

constexpr double DegreesToRadians = 0.017453292519943295;

QByteArray FS(double value, std::int64_t decimals)
{
    return PostScriptNumbers::Text(value, decimals);
}

// A pixel count from a real: the fraction dropped, kept in range for the size
// checks (anything above the largest side stays above it).
std::int64_t PixelCount(double v)
{
    if (!(v >= 1)) {
        return 0; // also NaN
    }
    return v > double(Platform::Picture::MaxSide + 1) ? Platform::Picture::MaxSide + 1 : std::int64_t(v);
}

double Sign(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

QByteArray ScaleLine(double factor)
{
    return FS(factor, 8) + ' ' + FS(factor, 8) + " sc";
}

// Adds a pixel rectangle, joined to the last one when it continues it on the
// same row.
void AppendJoined(std::vector<QRectF>& pixels, double left, double top, double right, double bottom)
{
    if (!pixels.empty()) {
        QRectF& last = pixels.back();
        if (last.right() == left && last.top() == top && last.bottom() == bottom) {
            last.setRight(right);
            return;
        }
    }
    pixels.emplace_back(left, top, right - left, bottom - top);
}

bool AllFinite(std::span<const QRectF> pixels)
{
    return std::all_of(pixels.begin(), pixels.end(), [](const QRectF& r) {
        return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
    });
}

// The whole pixels of a finite rectangle inside a picture of width by height.
struct Span {
    int left, top, right, bottom;
    bool Whole(int width, int height) const { return left == 0 && top == 0 && right == width && bottom == height; }
};

Span Inside(const QRectF& r, int width, int height)
{
    const double w = width, h = height;
    return {int(std::clamp(r.left(), 0.0, w)), int(std::clamp(r.top(), 0.0, h)), int(std::clamp(r.right(), 0.0, w)),
            int(std::clamp(r.bottom(), 0.0, h))};
}

// Count pixels of a line set to value, eight at a time where it can, so that
// the compiler can store them together.
void FillLine(QRgb* line, std::size_t count, QRgb value)
{
    for (; count >= 8; count -= 8, line += 8) {
        line[0] = value;
        line[1] = value;
        line[2] = value;
        line[3] = value;
        line[4] = value;
        line[5] = value;
        line[6] = value;
        line[7] = value;
    }
    for (; count > 0; --count) *line++ = value;
}

// Rectangles of whole pixels (left, top, width, height) written straight into
// the picture's lines. The painter fills such a rectangle in an opaque colour
// by putting that colour into every pixel of it inside the picture, whatever
// was there before; so does this, at a fraction of the cost per rectangle.
// Translucent colours blend, and edges that are not finite are the painter's
// to judge: both are left to it (false).
bool FillPixelsDirectly(QImage& image, Platform::ColorValue color, std::span<const QRectF> pixels)
{
    if (Platform::ColorTransparency(color) != 0 || image.format() != QImage::Format_ARGB32_Premultiplied) {
        return false;
    }
    if (!AllFinite(pixels)) return false;
    const QRgb value = Platform::ToQColor(color).rgba(); // opaque, so premultiplied as it is
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const int width = image.width(), height = image.height();
    for (const QRectF& r : pixels) {
        if (!(r.width() > 0 && r.height() > 0)) continue;
        const Span s = Inside(r, width, height);
        if (s.Whole(width, height)) {
            image.fill(value); // the whole picture: Qt's own fill is the quickest
            continue;
        }
        if (s.right <= s.left) continue;
        const std::size_t count = std::size_t(s.right - s.left);
        uchar* line = bits + bytesPerLine * s.top + qsizetype(s.left) * qsizetype(sizeof(QRgb));
        for (int y = s.top; y < s.bottom; ++y, line += bytesPerLine) {
            FillLine(reinterpret_cast<QRgb*>(line), count, value);
        }
    }
    return true;
}

// Whether every pixel of a line is opaque: its alphas taken together bit by
// bit are 255. Four running values, so that the compiler can take the pixels
// four at a time.
bool LineOpaque(const QRgb* line, int width)
{
    QRgb all[4] = {~0u, ~0u, ~0u, ~0u};
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        all[0] &= line[x];
        all[1] &= line[x + 1];
        all[2] &= line[x + 2];
        all[3] &= line[x + 3];
    }
    for (; x < width; ++x) all[0] &= line[x];
    return qAlpha(all[0] & all[1] & all[2] & all[3]) == 255;
}

// A picture placed unscaled at a whole-pixel position (left, top), copied
// straight into the target's lines. The painter puts every opaque pixel of
// the picture into the target as it is, clipped to the target; so does this,
// without handing the blend to Qt's thread pool. A picture with any pixel not
// opaque blends, and is left to the painter (false).
bool CopyOpaquePictureDirectly(QImage& target, const QImage& picture, double left, double top)
{
    constexpr auto premultiplied = QImage::Format_ARGB32_Premultiplied;
    if (target.format() != premultiplied || picture.format() != premultiplied) return false;
    if (!(std::abs(left) < 1e9 && std::abs(top) < 1e9) || left != std::floor(left) || top != std::floor(top)) {
        return false;
    }
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        if (!LineOpaque(line, width)) return false;
    }
    const qint64 x0 = std::max<qint64>(0, qint64(left)), x1 = std::min<qint64>(target.width(), qint64(left) + width);
    const qint64 y0 = std::max<qint64>(0, qint64(top));
    const qint64 y1 = std::min<qint64>(target.height(), qint64(top) + picture.height());
    if (x0 >= x1 || y0 >= y1) return true;
    uchar* const bits = target.bits();
    const qsizetype bytesPerLine = target.bytesPerLine();
    for (qint64 y = y0; y < y1; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(int(y - qint64(top))));
        std::copy(from + (x0 - qint64(left)), from + (x1 - qint64(left)),
                  reinterpret_cast<QRgb*>(bits + bytesPerLine * y) + x0);
    }
    return true;
}

// A gray picture placed unscaled at a whole-pixel position (left, top) on a
// gray target, copied into its lines: what CopyOpaquePictureDirectly does
// with their 32-bit forms. False, with nothing copied, unless both are gray.
bool CopyGrayPictureDirectly(Platform::Picture& target, const Platform::Picture& picture, double left, double top)
{
    using Held = Platform::Picture::Held;
    if (target.Holds() != Held::Gray || picture.Holds() != Held::Gray) return false;
    if (!(std::abs(left) < 1e9 && std::abs(top) < 1e9) || left != std::floor(left) || top != std::floor(top)) {
        return false;
    }
    QImage& to = target.HeldPixels();
    const QImage& from = picture.Pixels();
    const qint64 x0 = std::max<qint64>(0, qint64(left)), x1 = std::min<qint64>(to.width(), qint64(left) + from.width());
    const qint64 y0 = std::max<qint64>(0, qint64(top)), y1 = std::min<qint64>(to.height(), qint64(top) + from.height());
    for (qint64 y = y0; y < y1 && x0 < x1; ++y) {
        const uchar* line = from.constScanLine(int(y - qint64(top)));
        std::copy(line + (x0 - qint64(left)), line + (x1 - qint64(left)), to.scanLine(int(y)) + x0);
    }
    return true;
}

// Pictures of at least this many pixels are made gray; none while negative.
thread_local std::int64_t tGrayPixels = -1;

// Whether PostScript surfaces made now keep no body.
thread_local bool tBodiless = false;

} // namespace

RenderSurface::GrayPictures::GrayPictures(std::int64_t fromPixels) : mOuter(tGrayPixels)
{
    tGrayPixels = std::max<std::int64_t>(0, fromPixels);
}

RenderSurface::GrayPictures::~GrayPictures()
{
    tGrayPixels = mOuter;
}

RenderSurface::Bodiless::Bodiless() : mOuter(tBodiless)
{
    tBodiless = true;
}

RenderSurface::Bodiless::~Bodiless()
{
    tBodiless = mOuter;
}

bool RenderSurface::IsOpaqueGray(std::uint32_t color)
{
    return Platform::ColorTransparency(color) == 0 && Platform::ColorRed(color) == Platform::ColorGreen(color) &&
           Platform::ColorGreen(color) == Platform::ColorBlue(color);
}

bool RenderSurface::FillGray(std::span<const QRectF> pixels)
{
    using Held = Platform::Picture::Held;
    Platform::Picture& picture = *mPict;
    const Platform::ColorValue color = picture.HeldGraphics().DrawingColor();
    if (picture.Holds() == Held::Colour || !IsOpaqueGray(color) || !AllFinite(pixels)) return false;
    const int width = picture.Width(), height = picture.Height();
    const auto level = uchar(Platform::ColorBlue(color));
    for (const QRectF& r : pixels) {
        if (!(r.width() > 0 && r.height() > 0)) continue;
        const Span s = Inside(r, width, height);
        if (s.Whole(width, height)) {
            picture.FillGray(level);
            continue;
        }
        // A clear picture stays gray only if its first fill covers it.
        if (picture.Holds() == Held::Clear) return false;
        QImage& image = picture.HeldPixels();
        uchar* const bits = image.bits();
        const qsizetype bytesPerLine = image.bytesPerLine();
        for (int y = s.top; y < s.bottom; ++y)
            std::fill(bits + bytesPerLine * y + s.left, bits + bytesPerLine * y + s.right, level);
    }
    return true;
}

bool RenderSurface::FillPixels(std::span<const QRectF> pixels)
{
    return FillGray(pixels) || FillPixelsDirectly(mPict->Image(), mPict->HeldGraphics().DrawingColor(), pixels);
}

Platform::Graphics& RenderSurface::PaintingGraphics()
{
    // Qt's raster engine fills and strokes paths in an opaque gray on 8-bit
    // gray with the coverage and blend it uses on 32 bits; text it blends
    // otherwise (see DrawGrayText).
    Platform::Graphics& held = mPict->HeldGraphics();
    if (mPict->Holds() == Platform::Picture::Held::Gray && IsOpaqueGray(held.DrawingColor())) return held;
    return mPict->Graphics();
}

double RenderSurface::PixelEdge(double pixels)
{
    // v + 0.5 + tolerance, then its floor without a library call where the
    // integer part fits 64 bits (below 2^52 every step is exact enough).
    if (std::abs(pixels) < 4503599627370496.0) { // 2^52; above it every double is whole
        const double shifted = pixels + (0.5 + EdgeTolerance);
        const double t = double(std::int64_t(shifted));
        return t > shifted ? t - 1 : t;
    }
    return pixels; // whole, infinite or NaN
}

RenderSurface::Planned RenderSurface::Plan(double width, double height, std::int64_t dpi)
{
    Planned plan;
    if (dpi < 1) {
        return plan;
    }
    const double pixelWidth = ValueCalculations::PixelCeiling(width / 25.4 * double(dpi), dpi);
    plan.floatingHeight = height / 25.4 * double(dpi);
    // The height is counted as the width is, so a square symbol has a square picture.
    const double pixelHeight = ValueCalculations::PixelCeiling(plan.floatingHeight, dpi);
    plan.width = PixelCount(pixelWidth);
    plan.height = PixelCount(pixelHeight);
    plan.dpi = dpi;
    plan.pixelsPerMillimeter = double(dpi) / 25.4;
    return plan;
}

void RenderSurface::MakePicture(const Planned& plan)
{
    const std::int64_t w = plan.width, h = plan.height;
    if (w < 1 || h < 1) {
        return;
    }
    std::shared_ptr<Platform::Picture> pict;
    if (w <= Platform::Picture::MaxSide && h <= Platform::Picture::MaxSide && !Platform::Picture::SizeAllowed(w, h)) {
        qWarning().noquote()
            << QStringLiteral("Picture of %1 x %2 pixels is too large; nothing is drawn").arg(w).arg(h);
        return;
    }
    try {
        pict = std::make_shared<Platform::Picture>( // a side above 32767 raises
            w, h,
            tGrayPixels >= 0 && w * h >= tGrayPixels ? Platform::Picture::Depth::Gray
                                                     : Platform::Picture::Depth::Colour);
    } catch (const Platform::OutOfMemoryException& e) {
        qWarning().noquote() << e.Message() << "; nothing is drawn";
        return;
    }
    pict->SetHorizontalResolution(double(plan.dpi));
    pict->SetVerticalResolution(double(plan.dpi));
    mPict = std::move(pict);
    mPictPixelsPerMillimeter = plan.pixelsPerMillimeter;
}

bool RenderSurface::ChildCovers(const Planned& plan, double x, double y, const std::shared_ptr<RenderSurface>& child)
{
    if (plan.width < 1 || plan.height < 1 || !child || child.use_count() != 1 || !child->HasPicture() ||
        child->mPict.use_count() != 1) {
        return false;
    }
    const Platform::Picture& picture = *child->mPict;
    if (picture.Holds() != Platform::Picture::Held::Colour || picture.Width() != plan.width ||
        picture.Height() != plan.height || picture.HorizontalResolution() != double(plan.dpi) ||
        picture.VerticalResolution() != double(plan.dpi)) {
        return false;
    }
    // Where DrawRenderSurface puts it.
    const double left = PixelEdge(plan.pixelsPerMillimeter * x);
    const double top = PixelEdge(plan.floatingHeight - plan.pixelsPerMillimeter * y - picture.Height());
    const QImage& image = picture.Image();
    if (left != 0 || top != 0 || image.format() != QImage::Format_ARGB32_Premultiplied) return false;
    for (int line = 0; line < image.height(); ++line) {
        if (!LineOpaque(reinterpret_cast<const QRgb*>(image.constScanLine(line)), image.width())) return false;
    }
    return true;
}

RenderSurface::RenderSurface(std::int64_t type, OutputColorModels colorModel, double width, double height,
                             std::int64_t dpi)
    : RenderSurface(type, colorModel, width, height, dpi, 0, 0, nullptr)
{
}

RenderSurface::RenderSurface(std::int64_t type, OutputColorModels colorModel, double width, double height,
                             std::int64_t dpi, double x, double y, const std::shared_ptr<RenderSurface>& child)
{
    mTextMetricKerning = true;
    mType = type;
    mColorModel = colorModel;
    if (type == Raster) {
        const Planned plan = Plan(width, height, dpi);
        mPictFloatingHeight = plan.floatingHeight;
        if (ChildCovers(plan, x, y, child)) {
            mPict = std::move(child->mPict);
            mPictPixelsPerMillimeter = plan.pixelsPerMillimeter;
            mTookChildPicture = true;
        } else {
            MakePicture(plan);
        }
    } else if (type == PostScriptText) {
        mBodiless = tBodiless;
        mPostScript = ScaleLine(PointsPerMillimeter) + '\n';
    }
}

RenderSurface::~RenderSurface() = default;

void RenderSurface::AppendLine(const QByteArray& line)
{
    if (mBodiless) return;
    mPostScript += line;
    mPostScript += '\n';
}

void RenderSurface::RecordGlyph(std::vector<std::int64_t>& glyphs, std::int64_t code)
{
    if (std::find(glyphs.begin(), glyphs.end(), code) == glyphs.end()) {
        glyphs.push_back(code);
    }
}

std::int64_t RenderSurface::GetType() const
{
    return mType;
}

void RenderSurface::SetDrawingColor(const std::shared_ptr<const ZephralColor>& color)
{
    if (!color) {
        return;
    }
    if (HasPicture()) {
        mPict->HeldGraphics().SetDrawingColor(color->ColorValue());
    } else if (IsPostScript()) {
        QByteArray line;
        switch (mColorModel) {
        case OutputColorModels::RGB:
            line = FS(color->Red() / 255.0, 3) + ' ' + FS(color->Green() / 255.0, 3) + ' ' +
                   FS(color->Blue() / 255.0, 3) + " setrgbcolor";
            break;
        case OutputColorModels::CMYK:
            line = FS(color->Cyan(), 3) + ' ' + FS(color->Magenta(), 3) + ' ' + FS(color->Yellow(), 3) + ' ' +
                   FS(color->Black(), 3) + " setcmykcolor";
            break;
        case OutputColorModels::Grayscale: line = FS(color->Brightness() / 255.0, 3) + " setgray"; break;
        }
        if (!line.isEmpty() && line != mDrawingColorLastPostScript) {
            AppendLine(line);
            mDrawingColorLastPostScript = line;
        }
    }
}

void RenderSurface::SetLineWidth(double width)
{
    if (!(width > 0)) {
        return;
    }
    mLineWidthCache = width;
    if (HasPicture()) {
        // A width of whole pixels but for the remainders of millimetre
        // arithmetic is those pixels, with no partly covered pixel beside it.
        const double pixels = mPictPixelsPerMillimeter * width;
        const double nearest = std::round(pixels);
        mPict->HeldGraphics().SetPenSize(std::max(1.0, std::abs(pixels - nearest) < 1e-9 ? nearest : pixels));
    } else if (IsPostScript()) {
        AppendLine(FS(width, 6) + " setlinewidth");
    }
}

void RenderSurface::DrawLine(double x1, double y1, double x2, double y2)
{
    if (HasPicture()) {
        Platform::Graphics& g = PaintingGraphics();
        const double X1 = PixelEdge(PixelX(x1)), Y1 = PixelEdge(PixelY(y1));
        const double X2 = PixelEdge(PixelX(x2)), Y2 = PixelEdge(PixelY(y2));
        // The pen hangs right and down from the path it is given. Centre it across
        // the segment and keep its square within the segment's ends, so the
        // pixels are those of the PostScript stroke: the end point moves back by
        // the pen along each axis the line runs on, and a horizontal line stays
        // horizontal.
        const double pen = g.PenSize(), half = pen / 2;
        const double sx = Sign(X2 - X1), sy = Sign(Y2 - Y1);
        g.DrawLine(X1 - half + half * sx, Y1 - half + half * sy, X2 - half - half * sx, Y2 - half - half * sy);
    } else if (IsPostScript()) {
        AppendLine("n " + FS(x1, 5) + ' ' + FS(y1, 5) + " m " + FS(x2, 5) + ' ' + FS(y2, 5) + " l c stroke");
    }
}

void RenderSurface::DrawRectangle(double x, double y, double width, double height, bool roundUp)
{
    if (HasPicture()) {
        const double w = mLineWidthCache, p = mPictPixelsPerMillimeter;
        const auto R = [roundUp](double v) { return roundUp ? std::ceil(v) : PixelEdge(v); };
        const double left = PixelEdge(p * (x - w / 2));
        const double top = PixelEdge(mPictFloatingHeight - p * ((height + w) + (y - w / 2)));
        PaintingGraphics().DrawRectangle(left, top, R(p * (width + w)), R(p * (height + w)));
    } else if (IsPostScript()) {
        DrawMiteredPolygon({{x, y}, {x, y + height}, {x + width, y + height}, {x + width, y}}, false);
    }
}

namespace {

// The filled rectangle's path from its edges, PostScript numbers or expressions.
QByteArray FilledRectangle(const QByteArray& left, const QByteArray& bottom, const QByteArray& right,
                           const QByteArray& top)
{
    return "n " + left + ' ' + bottom + " m " + left + ' ' + top + " l " + right + ' ' + top + " l " + right + ' ' +
           bottom + " l c f";
}

} // namespace

void RenderSurface::FillRectangle(double x, double y, double width, double height, bool roundUp)
{
    if (HasPicture()) {
        const double p = mPictPixelsPerMillimeter;
        const auto R = [roundUp](double v) { return roundUp ? std::ceil(v) : PixelEdge(v); };
        const QRectF pixels(PixelEdge(PixelX(x)), PixelEdge(PixelY(y + height)), R(p * width), R(p * height));
        if (!FillPixels({&pixels, 1})) {
            mPict->Graphics().FillRectangle(pixels.x(), pixels.y(), pixels.width(), pixels.height());
        }
    } else if (IsPostScript() && !mBodiless) {
        AppendLine(FilledRectangle(FS(x, 4), FS(y, 4), FS(x + width, 4), FS(y + height, 4)));
    }
}

void RenderSurface::FillRectangleWithDeviceCorrections(double x, double y, double width, double height,
                                                       double correctLeft, double correctRight)
{
    if (!IsPostScript()) {
        return;
    }
    mUsesDevicePixels = true;
    if (mBodiless) return;
    // "px" turns a horizontal distance into whole device pixels and back.
    const auto edge = [](double at, double correction) {
        const QByteArray nominal = FS(at, 4);
        return correction == 0 ? nominal : nominal + ' ' + FS(correction, 4) + " px add";
    };
    AppendLine(FilledRectangle(edge(x, correctLeft), FS(y, 4), edge(x + width, correctRight), FS(y + height, 4)));
}

void RenderSurface::SetModuleOrigin(double x)
{
    if (mOriginSet || !HasPicture() || !std::isfinite(x)) return;
    mOriginShift = PixelEdge(PixelX(x)) - PixelX(x);
    mOriginSet = true;
}

void RenderSurface::SetRowOrigin(double top)
{
    if (mRowOriginSet || !HasPicture() || !std::isfinite(top)) return;
    mOriginShiftY = PixelEdge(PixelY(top)) - PixelY(top);
    mRowOriginSet = true;
}

void RenderSurface::BeginSymbol()
{
    mOriginShift = mOriginShiftY = 0;
    mOriginSet = mRowOriginSet = mBarDrawn = false;
}

void RenderSurface::FillBarColumns(double left, double right, double y, double height)
{
    if (!HasPicture() || !std::isfinite(left) || !std::isfinite(right)) return;
    const double asked = left;
    // A bar to the right of the last one is the next of its row: the space
    // between them keeps a pixel. One further left starts another row.
    if (mBarDrawn && asked > mBarLeft) left = std::max(left, mBarRight + 1);
    right = std::max(right, left + 1);
    mBarLeft = asked;
    mBarRight = right;
    mBarDrawn = true;
    const double top = PixelEdge(PixelY(y + height)), bottom = PixelEdge(PixelY(y));
    const QRectF pixels(left, top, right - left, bottom - top);
    if (bottom > top && !FillPixels({&pixels, 1})) {
        mPict->Graphics().FillRectangle(left, top, right - left, bottom - top);
    }
}

void RenderSurface::FillBar(double x, double y, double width, double height)
{
    if (HasPicture()) {
        SetModuleOrigin(x);
        FillBarColumns(EdgeColumn(x), EdgeColumn(x + width), y, height);
    } else {
        FillRectangle(x, y, width, height, false);
    }
}

void RenderSurface::FillAlignedRectangle(double x, double y, double width, double height)
{
    if (HasPicture()) {
        SetModuleOrigin(x);
        SetRowOrigin(y + height);
        const double left = EdgeColumn(x), right = EdgeColumn(x + width);
        const double top = RowEdge(y + height), bottom = RowEdge(y);
        const QRectF pixels(left, top, right - left, bottom - top);
        if (right > left && bottom > top && !FillGray({&pixels, 1})) {
            mPict->Graphics().FillRectangle(left, top, right - left, bottom - top);
        }
    } else {
        FillRectangle(x, y, width, height, false);
    }
}

void RenderSurface::FillAlignedRectangles(const std::vector<QRectF>& rectangles)
{
    if (!HasPicture()) {
        for (const QRectF& r : rectangles) FillAlignedRectangle(r.x(), r.y(), r.width(), r.height());
        return;
    }
    // The pixel edges of each rectangle as FillAlignedRectangle rounds them
    // (the top and bottom once for a run of rectangles on one row); a
    // rectangle that starts on the previous one's right edge with the same top
    // and bottom widens it.
    if (!rectangles.empty()) {
        SetModuleOrigin(rectangles.front().x());
        SetRowOrigin(rectangles.front().y() + rectangles.front().height());
    }
    std::vector<QRectF> pixels;
    pixels.reserve(rectangles.size());
    double rowY = 0, rowHeight = 0, top = 0, bottom = 0;
    bool rowKnown = false;
    for (const QRectF& r : rectangles) {
        if (!rowKnown || r.y() != rowY || r.height() != rowHeight) {
            rowY = r.y();
            rowHeight = r.height();
            rowKnown = !std::isnan(rowY) && !std::isnan(rowHeight);
            top = RowEdge(r.y() + r.height());
            bottom = RowEdge(r.y());
        }
        const double left = EdgeColumn(r.x()), right = EdgeColumn(r.x() + r.width());
        if (!(right > left && bottom > top)) continue;
        AppendJoined(pixels, left, top, right, bottom);
    }
    if (!FillPixels(pixels)) mPict->Graphics().FillRectangles(pixels);
}

void RenderSurface::FillAlignedModules(const std::vector<double>& columnX, const std::vector<double>& rowY,
                                       double width, double height, const std::vector<std::uint8_t>& dark)
{
    const std::size_t columns = columnX.size();
    const std::size_t rows = columns == 0 ? 0 : std::min(rowY.size(), dark.size() / columns);
    if (!HasPicture()) {
        for (std::size_t r = 0; r < rows; ++r) {
            for (std::size_t c = 0; c < columns; ++c) {
                if (dark[r * columns + c] != 0) FillAlignedRectangle(columnX[c], rowY[r], width, height);
            }
        }
        return;
    }
    // FillAlignedRectangles' edges and joins, the left and right edges rounded
    // per column and the top and bottom per row.
    for (std::size_t i = 0; i < rows * columns; ++i) {
        if (dark[i] != 0) {
            SetModuleOrigin(columnX[i % columns]);
            SetRowOrigin(rowY[i / columns] + height);
            break;
        }
    }
    std::vector<double> lefts(columns), rights(columns);
    for (std::size_t c = 0; c < columns; ++c) {
        lefts[c] = EdgeColumn(columnX[c]);
        rights[c] = EdgeColumn(columnX[c] + width);
    }
    std::vector<QRectF> pixels;
    for (std::size_t r = 0; r < rows; ++r) {
        const double top = RowEdge(rowY[r] + height), bottom = RowEdge(rowY[r]);
        if (!(bottom > top)) continue;
        for (std::size_t c = 0; c < columns; ++c) {
            if (dark[r * columns + c] == 0) continue;
            const double left = lefts[c], right = rights[c];
            if (!(right > left)) continue;
            AppendJoined(pixels, left, top, right, bottom);
        }
    }
    if (!FillPixels(pixels)) mPict->Graphics().FillRectangles(pixels);
}

void RenderSurface::FillAlignedRows(const std::vector<AlignedRow>& rows)
{
    if (!IsPostScript()) {
        std::vector<QRectF> rectangles;
        for (const AlignedRow& row : rows) {
            for (const auto& [left, right] : row.runs) {
                rectangles.emplace_back(left, row.bottom, right - left, row.top - row.bottom);
            }
        }
        FillAlignedRectangles(rectangles);
        return;
    }
    if (mBodiless) return;
    // "bottom top ry" sets the row; "left right rr" fills the path
    // "n left bottom m left top l right top l right bottom l c f".
    AppendLine("/ry {/ry1 exch def /ry0 exch def} bd");
    AppendLine("/rr {n 1 index ry0 m 1 index ry1 l dup ry1 l ry0 l pop c f} bd");
    // Each line is made in place and added to the body at once: a symbol has thousands.
    const auto pair = [this](double a, double b, std::string_view procedure) {
        std::array<char, 2 * PostScriptNumbers::MaxLength + 8> line;
        char* end = PostScriptNumbers::Write(line.data(), a, 4);
        *end++ = ' ';
        end = PostScriptNumbers::Write(end, b, 4);
        end = std::copy(procedure.begin(), procedure.end(), end);
        mPostScript.append(line.data(), end - line.data());
    };
    for (const AlignedRow& row : rows) {
        if (row.runs.empty()) continue;
        pair(row.bottom, row.top, " ry\n");
        for (const auto& [left, right] : row.runs) pair(left, right, " rr\n");
    }
}

void RenderSurface::FillPage(double width, double height)
{
    if (HasPicture()) {
        const QRectF page(0, 0, mPict->Width(), mPict->Height());
        if (!FillPixels({&page, 1})) mPict->Graphics().FillRectangle(0, 0, mPict->Width(), mPict->Height());
    } else {
        FillRectangle(0, 0, width, height, false);
    }
}

void RenderSurface::DrawCircle(double x, double y, double radius, bool roundUp)
{
    if (HasPicture()) {
        const double w = mLineWidthCache, p = mPictPixelsPerMillimeter;
        const double d = 2 * radius + w;
        const double size = roundUp ? std::ceil(p * d) : PixelEdge(p * d);
        PaintingGraphics().DrawOval(PixelEdge(p * (x - w / 2)), PixelEdge(mPictFloatingHeight - p * (y - w / 2 + d)),
                                    size, size);
    } else if (IsPostScript()) {
        AppendLine("n " + FS(x + radius, 4) + ' ' + FS(y + radius, 4) + ' ' + FS(radius, 4) + " 0 360 arc c stroke");
    }
}

void RenderSurface::FillCircle(double x, double y, double radius, bool roundUp)
{
    if (HasPicture()) {
        const double p = mPictPixelsPerMillimeter;
        const double size = roundUp ? std::ceil(p * 2 * radius) : PixelEdge(p * 2 * radius);
        PaintingGraphics().FillOval(PixelEdge(PixelX(x)), PixelEdge(PixelY(y + 2 * radius)), size, size);
    } else if (IsPostScript()) {
        AppendLine("n " + FS(x + radius, 4) + ' ' + FS(y + radius, 4) + ' ' + FS(radius, 4) + " 0 360 arc c f");
    }
}

void RenderSurface::DrawHexagon(double x, double y, double radius, double rotation, bool fill)
{
    std::vector<QPointF> points;
    points.reserve(7);
    for (int i = 0; i <= 5; ++i) {
        const double angle = (60.0 * i + 30.0 + rotation) * DegreesToRadians;
        points.emplace_back(x + radius * std::cos(angle), y + radius * std::sin(angle));
    }
    points.push_back(points.front());
    DrawMiteredPolygon(points, fill);
}

void RenderSurface::FillHexagon(double x, double y, double radius, double rotation)
{
    DrawHexagon(x, y, radius, rotation, true);
}

void RenderSurface::DrawMiteredPolygon(const std::vector<QPointF>& points, bool fill)
{
    if (points.size() < 2) {
        return;
    }
    if (HasPicture()) {
        Platform::Graphics& g = PaintingGraphics();
        // An outline's points move half a pen up and left, since the pen hangs
        // right and down from its path; a fill has no pen and stays where the
        // PostScript fill is.
        const double shift = fill ? 0.0 : g.PenSize() / 2;
        QPainterPath path;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const QPointF pixel(PixelEdge(PixelX(points[i].x()) - shift), PixelEdge(PixelY(points[i].y()) - shift));
            if (i == 0) {
                path.moveTo(pixel);
            } else {
                path.lineTo(pixel);
            }
        }
        path.closeSubpath();
        if (fill) {
            g.FillPath(path);
        } else {
            g.DrawPath(path);
        }
    } else if (IsPostScript()) {
        if (!fill && !mSetMiteredPolygonProperties) {
            AppendLine("0 setlinejoin 10.0 setmiterlimit");
            mSetMiteredPolygonProperties = true;
        }
        QByteArray line = "n " + FS(points[0].x(), 5) + ' ' + FS(points[0].y(), 5) + " m";
        for (std::size_t i = 1; i < points.size(); ++i) {
            line += ' ' + FS(points[i].x(), 5) + ' ' + FS(points[i].y(), 5) + " l";
        }
        line += fill ? " c f" : " c stroke";
        AppendLine(line);
    }
}

void RenderSurface::FillMiteredPolygon(const std::vector<QPointF>& points)
{
    DrawMiteredPolygon(points, true);
}

void RenderSurface::DrawRenderSurface(double x, double y, const std::shared_ptr<RenderSurface>& child, double scale)
{
    if (!child || child->GetType() != mType) {
        return;
    }
    if (mType == Raster) {
        if (!mPict || !child->mPict) {
            return;
        }
        const Platform::Picture& picture = *child->mPict;
        const double w = std::floor(picture.Width() * scale), h = std::floor(picture.Height() * scale);
        const double left = PixelEdge(PixelX(x)),
                     top = PixelEdge(mPictFloatingHeight - mPictPixelsPerMillimeter * y - h);
        const bool unscaled = w == picture.Width() && h == picture.Height();
        if (unscaled && CopyGrayPictureDirectly(*mPict, picture, left, top)) return;
        if (unscaled && CopyOpaquePictureDirectly(mPict->Image(), picture.Image(), left, top)) return;
        mPict->Graphics().DrawPicture(picture, left, top, w, h, 0, 0, picture.Width(), picture.Height());
    } else if (mType == PostScriptText) {
        if (!mBodiless) {
            AppendLine("gsave");
            AppendLine(FS(x, 5) + ' ' + FS(y, 5) + " t");
            AppendLine(ScaleLine(scale * MillimetersPerPoint));
            mPostScript += child->PostScript(true);
            AppendLine("grestore");
            // At scale 1 the back-scaling and the child's own millimetre
            // scaling cancel out: both lines go.
            mPostScript.replace(ScaleLine(MillimetersPerPoint) + '\n' + ScaleLine(PointsPerMillimeter) + '\n', "");
        }
        mUsesDevicePixels = mUsesDevicePixels || child->mUsesDevicePixels;
        mUsesNamedFonts = mUsesNamedFonts || child->mUsesNamedFonts;
        for (std::int64_t code : child->mGlyphsA) {
            RecordGlyph(mGlyphsA, code);
        }
        for (std::int64_t code : child->mGlyphsB) {
            RecordGlyph(mGlyphsB, code);
        }
    }
}

QByteArray RenderSurface::PostScript(bool bodyOnly)
{
    if (bodyOnly) {
        return mPostScript;
    }
    QByteArray doc;
    doc.reserve(mPostScript.size() + 512);
    for (const char* line : {"%%BeginProlog", "/bd {bind def} bind def", "/c {closepath} bd", "/f {fill} bd",
                             "/l {lineto} bd", "/m {moveto} bd", "/n {newpath} bd", "/r {rotate} bd", "/sc {scale} bd",
                             "/s {show} bd", "/t {translate} bd", "/v {curveto} bd"}) {
        doc += line;
        doc += '\n';
    }
    if (mUsesDevicePixels) {
        doc += "/px {0 dtransform round exch round exch idtransform pop} bd\n";
    }
    doc += '\n';
    if (mUsesNamedFonts) {
        // ISO 8859-1 exactly: the apostrophe, hyphen-minus and grave accent as
        // themselves, nothing in the C1 controls.
        for (const char* line :
             {"/le ISOLatin1Encoding 256 array copy dup 39 /quotesingle put dup 45 /hyphen put dup 96 /grave put",
              "128 1 159 {1 index exch /.notdef put} for def",
              "/rl {1 index FontDirectory exch known {pop findfont} {dup length dict begin",
              "{1 index /FID ne {def} {pop pop} ifelse} forall /Encoding le def currentdict end definefont} ifelse} "
              "bd"}) {
            doc += line;
            doc += '\n';
        }
    }
    const auto addGlyphs = [&doc](std::vector<std::int64_t>& glyphs, OCRFonts::Face face) {
        std::sort(glyphs.begin(), glyphs.end());
        for (std::int64_t code : glyphs) {
            if (code < 0 || code > OCRFonts::LastCode) {
                continue;
            }
            const QString procedure = OCRFonts::Glyph(face, code).trimmed();
            if (!procedure.isEmpty()) {
                doc += procedure.toLatin1();
                doc += '\n';
            }
        }
    };
    addGlyphs(mGlyphsA, OCRFonts::Face::A);
    addGlyphs(mGlyphsB, OCRFonts::Face::B);
    doc += "%%EndProlog\n\n";
    doc += mPostScript;
    doc += "showpage\n%%EOF\n";
    return doc;
}
