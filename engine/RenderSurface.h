#pragma once
// The engine's one drawing interface, with two back ends chosen when made:
//   type 1, raster: a transparent picture at a DPI; millimetres become pixels;
//   type 2, PostScript: a body of PostScript lines in millimetres, returned
//           alone or as a document whose prolog defines the procedure names
//           and the OCR glyph procedures the body calls.
// Any other type accepts every call and draws nothing.
//
// Coordinates are millimetres from the lower-left corner, x right, y up. On the
// raster back end (x, y) lands on pixel (PixelEdge(P x), PixelEdge(H - P y))
// with P pixels per millimetre and H the unrounded picture height in pixels,
// except the left and right edges of a symbol's modules (FillAligned*), which
// land on EdgeColumn(x), measured from the module origin, and the rows of a 2-D
// symbol's modules, measured alike from their first row. Every PostScript
// line ends with one line feed; its numbers are written with a fixed number of
// decimals per kind (scale 8, line width 6, line and polygon coordinates 5,
// filled rectangles and circles 4, colour components 3).

#include "engine/OCRFonts.h"
#include "engine/OutputColorModels.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class ZephralColor;
class ZephralFont;

namespace Platform {
class Graphics;
class Picture;
} // namespace Platform

class RenderSurface {
public:
    enum Types : std::int64_t { Raster = 1, PostScriptText = 2 };

    // Points per millimetre, and its reciprocal, as every body writes them.
    static constexpr double PointsPerMillimeter = 2.83464567;
    static constexpr double MillimetersPerPoint = 0.35277777768958335;

    // The whole pixel boundary that an edge at an unrounded pixel position
    // lands on: the nearest, a half always the larger. A position within
    // EdgeTolerance of a half counts as the half, so the remainders of
    // millimetre arithmetic never round one exact place two ways: two shapes
    // that meet at a place meet at one pixel boundary, with nothing between
    // them and no overlap, and every edge is within half a pixel of its place.
    // Every shape a raster surface fills or strokes is placed by it.
    static constexpr double EdgeTolerance = 1e-6;
    static double PixelEdge(double pixels);

    // width and height of the drawing in millimetres; dpi matters for type 1
    // only. A raster surface whose DPI or a side comes below one pixel, or whose
    // picture would exceed Platform::Picture::MaxPixels, has no picture; a side
    // above 32767 pixels raises OutOfBoundsException.
    RenderSurface(std::int64_t type, OutputColorModels colorModel, double width, double height, std::int64_t dpi);
    // The same surface for a finished raster child to be drawn first, at scale
    // 1 with its origin at (x, y). Where that would put the child's opaque
    // 32-bit pixels on every pixel of the picture, at its resolution, and
    // nothing but the caller holds the child or its picture, the surface takes
    // the child's picture as its own: what the drawing would leave, without a
    // picture of its own or the copy.
    RenderSurface(std::int64_t type, OutputColorModels colorModel, double width, double height, std::int64_t dpi,
                  double x, double y, const std::shared_ptr<RenderSurface>& child);
    virtual ~RenderSurface();
    // Whether the surface was made with its child's picture.
    bool TookChildPicture() const { return mTookChildPicture; }

    // While one lives, raster surfaces made on its thread with a picture of at
    // least fromPixels pixels hold it in 8-bit gray for as long as everything
    // drawn on it is opaque gray and drawn there exactly as on 32 bits; the
    // picture turns 32-bit before anything else is drawn, and whenever its
    // 32-bit pixels are asked for, so its pixels are those of a surface made
    // without it. Below about a million pixels, drawing text through 32-bit
    // copies of its place costs more than the smaller picture saves.
    class GrayPictures {
    public:
        static constexpr std::int64_t DefaultFromPixels = std::int64_t(1) << 20;
        explicit GrayPictures(std::int64_t fromPixels = DefaultFromPixels);
        ~GrayPictures();
        GrayPictures(const GrayPictures&) = delete;
        GrayPictures& operator=(const GrayPictures&) = delete;

    private:
        std::int64_t mOuter;
    };
    // While one lives, PostScript surfaces made on its thread keep no body:
    // for a drawing made only to learn whether it draws (its faults and its
    // raised errors are as ever), whose text nobody reads.
    class Bodiless {
    public:
        Bodiless();
        ~Bodiless();
        Bodiless(const Bodiless&) = delete;
        Bodiless& operator=(const Bodiless&) = delete;

    private:
        bool mOuter;
    };
    // Whether the surface keeps no body (made within a Bodiless).
    bool IsBodiless() const { return mBodiless; }
    RenderSurface(const RenderSurface&) = delete;
    RenderSurface& operator=(const RenderSurface&) = delete;

    // Circle whose bounding square has its lower-left corner at (x, y); the flag
    // rounds raster sizes up instead of to the nearest pixel.
    virtual void DrawCircle(double x, double y, double radius, bool roundUp);
    // Regular hexagon around (x, y), a vertex straight above the centre when
    // rotation (degrees, counter-clockwise) is 0.
    virtual void DrawHexagon(double x, double y, double radius, double rotation, bool fill);
    // The colour of everything drawn afterwards; none is ignored.
    virtual void SetDrawingColor(const std::shared_ptr<const ZephralColor>& color);
    virtual void DrawLine(double x1, double y1, double x2, double y2);
    // Closed polygon through the points, outlined with mitered corners or
    // filled; fewer than two points draw nothing.
    virtual void DrawMiteredPolygon(const std::vector<QPointF>& points, bool fill);
    // Rectangle whose lower-left corner is (x, y).
    virtual void DrawRectangle(double x, double y, double width, double height, bool roundUp);
    // Draws a finished surface of the same type with its origin at (x, y).
    virtual void DrawRenderSurface(double x, double y, const std::shared_ptr<RenderSurface>& child, double scale);
    virtual void FillCircle(double x, double y, double radius, bool roundUp);
    virtual void FillHexagon(double x, double y, double radius, double rotation);
    virtual void FillMiteredPolygon(const std::vector<QPointF>& points);
    virtual void FillRectangle(double x, double y, double width, double height, bool roundUp);
    // PostScript only: the rectangle with its left and right edges moved by
    // correctLeft and correctRight (mm), each correction rounded by the
    // output device to its whole pixels, as a picture rounds them to its own.
    void FillRectangleWithDeviceCorrections(double x, double y, double width, double height, double correctLeft,
                                            double correctRight);
    // Where a symbol's modules start, x in mm: the left edge of the first
    // rectangle FillAligned* is given, unless this names it first. On a
    // picture every left and right edge FillAligned* and EdgeColumn place
    // moves by the fraction of a pixel that brings this place onto a pixel
    // boundary, so the symbol's first bar starts on one and every other edge
    // keeps its place relative to it, within half a pixel. Bars and spaces of
    // one width then come out within a pixel of each other from the start,
    // where readers measure the module. The first place named holds until
    // BeginSymbol. The rows of a 2-D symbol's modules (FillAligned*) take
    // their origin alike from the top of the first, so both sides of a
    // square symbol are the same pixels.
    void SetModuleOrigin(double x);
    // The next symbol drawn on the surface, beside the one before it, takes
    // its own module origin and bar row.
    void BeginSymbol();
    // The pixel column an edge at x (mm) lands on, as FillAligned* place it.
    double EdgeColumn(double x) const { return PixelEdge(PixelX(x) + mOriginShift); }
    // A bar of a linear symbol between the pixel columns left and right, from
    // y up, height high (mm; top and bottom on the nearest pixel boundary). A
    // bar and the space before it each keep at least one pixel, whatever
    // rounding or a width adjustment did to their edges: the bar's right edge
    // is at least one column past its left, and a bar further right than the
    // symbol's bar before it starts at least one column past that bar's
    // right. On other types nothing is drawn.
    void FillBarColumns(double left, double right, double y, double height);
    // The bar of a linear symbol from x to x + width (mm): on a picture its
    // left and right edges land on their EdgeColumn, from the module origin
    // (this bar's left edge when none was named), filled as FillBarColumns
    // fills them. PostScript is that of FillRectangle.
    void FillBar(double x, double y, double width, double height);
    // The rectangle of a 2-D symbol's modules: on a picture its left and
    // right edges land on their EdgeColumn, from the module origin, and its
    // top and bottom likewise from the row origin (this rectangle's left and
    // top edges when none was named), so rectangles that share an edge meet
    // without a seam or an overlap and the modules keep their counts on the
    // pixel grid both ways; nothing is filled when an edge pair rounds
    // together. PostScript is that of FillRectangle.
    virtual void FillAlignedRectangle(double x, double y, double width, double height);
    // FillAlignedRectangle for each rectangle in order, the rectangle's x and y
    // its lower-left corner: the same pixels and PostScript, drawn on a picture
    // with one painter and rectangles that meet side by side on one row filled
    // as one.
    virtual void FillAlignedRectangles(const std::vector<QRectF>& rectangles);
    // The dark modules of a grid (dark[row * columns + column] non-zero,
    // columns the size of columnX): FillAlignedRectangles of the rectangles
    // (columnX[column], rowY[row], width, height), lower-left corners, for each
    // dark module row by row, left to right; its pixels and PostScript, with
    // the edges of each column and each row rounded once.
    virtual void FillAlignedModules(const std::vector<double>& columnX, const std::vector<double>& rowY, double width,
                                    double height, const std::vector<std::uint8_t>& dark);
    // Rows of runs: each row's bottom and top and the left and right edges of
    // its runs, in millimetres. A picture fills them as FillAlignedRectangles;
    // PostScript gives each row's edges once and each run as its two edges,
    // through two procedures it defines first, drawing the path FillRectangle
    // draws for the same edges.
    struct AlignedRow {
        double bottom = 0;
        double top = 0;
        std::vector<std::pair<double, double>> runs;
    };
    void FillAlignedRows(const std::vector<AlignedRow>& rows);
    // Fills the page of width by height millimetres: on a picture every pixel of
    // it, however the page's edges fall on the pixel grid.
    void FillPage(double width, double height);
    virtual std::int64_t GetType() const;
    // Font, size in points and metric kerning of later text; a size of zero or
    // less is ignored, no font leaves later text without one. A face without
    // a usable PostScript name is replaced by the engine's default face.
    virtual void SetFont(const std::shared_ptr<ZephralFont>& font, double size, bool metricKerning);
    // One line of text with the left end of its baseline at (x, y), turned
    // counter-clockwise by angle degrees about that point. Text drawn without
    // a font uses the engine's default face; where there is none because the
    // OCR faces' files cannot be used (OCRFonts::Problem), text that is not
    // all blanks raises IOException naming it and why.
    virtual void DrawText(double x, double y, const QString& text, double angle);
    // Stroke width of later outlines, in millimetres; zero or less is ignored.
    virtual void SetLineWidth(double width);
    // The body alone (bodyOnly), or the whole document: prolog, OCR glyph
    // procedures, body, "showpage", "%%EOF". Sorts the glyph lists. A body
    // that sets a named font gets, in the prolog, the Latin-1 encoding vector
    // "le" and "rl", which defines a font re-encoded to it.
    virtual QByteArray PostScript(bool bodyOnly);

    // The text as the bytes of a PostScript string body: "\\", "(" and ")"
    // escaped, and every byte outside printable ASCII written as \ddd, so no
    // text can end a line of the document or leave the string.
    static QByteArray EscapeString(const QString& text);
    // "(" + EscapeString(text) + ")".
    static QByteArray StringLiteral(const QString& text);

    const std::shared_ptr<ZephralFont>& TextFontCache() const { return mTextFontCache; }
    double TextSizeCache() const { return mTextSizeCache; }
    bool TextMetricKerning() const { return mTextMetricKerning; }

    OutputColorModels ColorModel() const { return mColorModel; }
    // The raster picture; none on other types and when it could not be made.
    const std::shared_ptr<Platform::Picture>& Pict() const { return mPict; }
    // Character codes whose OCR-A / OCR-B glyph procedures the body calls, each once.
    std::vector<std::int64_t>& GlyphsA() { return mGlyphsA; }
    const std::vector<std::int64_t>& GlyphsA() const { return mGlyphsA; }
    std::vector<std::int64_t>& GlyphsB() { return mGlyphsB; }
    const std::vector<std::int64_t>& GlyphsB() const { return mGlyphsB; }

    double PictPixelsPerMillimeter() const { return mPictPixelsPerMillimeter; }
    double PictFloatingHeight() const { return mPictFloatingHeight; }
    double LineWidthCache() const { return mLineWidthCache; }
    const QByteArray& DrawingColorLastPostScript() const { return mDrawingColorLastPostScript; }

protected:
    bool HasPicture() const { return mType == Raster && mPict; }
    bool IsPostScript() const { return mType == PostScriptText; }
    // Raster coordinates of a millimetre x and y, unrounded.
    double PixelX(double x) const { return mPictPixelsPerMillimeter * x; }
    double PixelY(double y) const { return mPictFloatingHeight - mPictPixelsPerMillimeter * y; }
    // Appends one body line and its line end.
    void AppendLine(const QByteArray& line);
    // Adds a code to a glyph list unless it holds it already.
    static void RecordGlyph(std::vector<std::int64_t>& glyphs, std::int64_t code);

private:
    // A colour value (Platform::ColorValue) that a gray picture holds as it is.
    static bool IsOpaqueGray(std::uint32_t color);
    // Whole-pixel rectangles in the drawing colour on a clear or gray picture
    // that stays gray by them; false, with nothing drawn, otherwise.
    bool FillGray(std::span<const QRectF> pixels);
    // FillGray, or the rectangles straight into the 32-bit picture; false when
    // they are the painter's to fill.
    bool FillPixels(std::span<const QRectF> pixels);
    // The graphics to paint on in the drawing colour: the gray picture's own
    // for an opaque gray, else the 32-bit picture's.
    Platform::Graphics& PaintingGraphics();
    // Text at a whole-pixel baseline start drawn on a 32-bit copy of the part
    // of a gray picture it covers, then put back; false, with nothing drawn,
    // when the picture or the colour is not gray or the text left that part.
    bool DrawGrayText(const QString& text, double x, double y);
    void DrawOCRText(double x, double y, const QString& text, double angle);
    void DrawFontText(double x, double y, const QString& text, double angle);

    // The geometry of the picture a raster surface is to have: pixel sides
    // (0 for none), resolution, pixels a millimetre, the unrounded height.
    struct Planned {
        std::int64_t width = 0, height = 0, dpi = 0;
        double pixelsPerMillimeter = 0, floatingHeight = 0;
    };
    static Planned Plan(double width, double height, std::int64_t dpi);
    // Makes the planned picture (none when it would be too large).
    void MakePicture(const Planned& plan);
    // Whether drawing the child at scale 1 with its origin at (x, y) on the
    // planned picture would put opaque 32-bit pixels on every pixel of it,
    // with nothing but the caller holding the child or its picture.
    static bool ChildCovers(const Planned& plan, double x, double y, const std::shared_ptr<RenderSurface>& child);

    std::int64_t mType = 0;
    OutputColorModels mColorModel = OutputColorModels::CMYK;
    std::shared_ptr<Platform::Picture> mPict;
    bool mTookChildPicture = false;
    double mPictPixelsPerMillimeter = 0;
    double mPictFloatingHeight = 0;
    // The rows of a 2-D symbol's rectangles, from the top of the first.
    double RowEdge(double y) const { return PixelEdge(PixelY(y) + mOriginShiftY); }
    void SetRowOrigin(double top);

    double mOriginShift = 0; // pixels, SetModuleOrigin's
    bool mOriginSet = false;
    double mOriginShiftY = 0; // pixels, SetRowOrigin's
    bool mRowOriginSet = false;
    // The last bar FillBarColumns filled: its left column as asked, and its right column.
    double mBarLeft = 0, mBarRight = 0;
    bool mBarDrawn = false;
    double mLineWidthCache = 0;
    QByteArray mDrawingColorLastPostScript;
    QByteArray mPostScript;
    std::vector<std::int64_t> mGlyphsA;
    std::vector<std::int64_t> mGlyphsB;
    bool mUsesDevicePixels = false; // the prolog defines the rounding procedure
    bool mBodiless = false;         // PostScript made within a Bodiless: no body kept
    // Text state, set by SetFont.
    std::shared_ptr<ZephralFont> mTextFontCache;
    double mTextSizeCache = 0;
    bool mTextMetricKerning = true;
    // The body sets a named font, re-encoded by the prolog's "rl".
    bool mUsesNamedFonts = false;
    // The line-join and miter-limit line is in the body.
    bool mSetMiteredPolygonProperties = false;
    // The 32-bit copy that text on a gray picture is drawn on.
    QImage mTextPatch;
};
