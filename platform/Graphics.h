#pragma once
// Graphics context over QPainter that keeps its drawing colour, pen size and
// font between calls.
//
// Coordinates are pixels, origin top left, y down. The pen hangs right and down
// from the path, as a square of PenSize pixels whose top-left corner runs along
// it: a line from (x1, y) to (x2, y) covers columns x1..x2 + PenSize and rows
// y..y + PenSize, and the outline of a rectangle or oval lies inside its bounds.
// A path stroked with the pen is thus centred on the path moved by half a pen
// right and down; corners are mitered with PostScript's miter limit of 10.
// Fills and text take the drawing colour.

#include "platform/ColorValue.h"

#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <vector>

class QPaintDevice;
class QPainter;

namespace Platform {

class Picture;

class Graphics {
public:
    enum class FontUnits { Pixel, Point };

    // Opens a painter on the device for every call.
    explicit Graphics(QPaintDevice* device);
    // Draws with a painter that the caller keeps active (a widget's paint event);
    // its state is saved and restored around every call.
    explicit Graphics(QPainter* painter);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Size of the drawing target in pixels.
    int Width() const;
    int Height() const;

    ColorValue DrawingColor() const { return mColor; }
    void SetDrawingColor(ColorValue color) { mColor = color; }

    // Pen size in pixels, fractions allowed; 1 when made. Zero, negative and
    // non-finite sizes are ignored.
    double PenSize() const { return mPenSize; }
    void SetPenSize(double pixels);

    // Font: name, size in FontUnit (pixels when made), bold, italic, underline.
    QString FontName() const { return mFontName; }
    void SetFontName(const QString& name) { mFontName = name; }
    double FontSize() const { return mFontSize; }
    void SetFontSize(double size);
    FontUnits FontUnit() const { return mFontUnit; }
    void SetFontUnit(FontUnits unit) { mFontUnit = unit; }
    bool Bold() const { return mBold; }
    void SetBold(bool bold) { mBold = bold; }
    bool Italic() const { return mItalic; }
    void SetItalic(bool italic) { mItalic = italic; }
    bool Underline() const { return mUnderline; }
    void SetUnderline(bool underline) { mUnderline = underline; }
    // The font as Qt resolves it for this target.
    QFont Font() const;
    // Qt opens a face at a whole number of pixels, and its widgets draw text
    // at that size. With this on, text is drawn and measured at exactly the
    // font's size instead: a face of the nearest whole size, scaled to it (so
    // artwork text is as wide at every resolution). Off when made.
    bool TextAtFontSize() const { return mTextAtFontSize; }
    void SetTextAtFontSize(bool exact) { mTextAtFontSize = exact; }
    // The face text is drawn with, and the scale from it to the font's size
    // (1 unless TextAtFontSize and the size falls between whole pixels).
    struct SizedFont {
        QFont font;
        double scale = 1;
    };
    SizedFont TextFont() const;

    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawRectangle(double x, double y, double width, double height);
    void FillRectangle(double x, double y, double width, double height);
    // The rectangles (x, y, width, height) filled in order with one painter: the
    // pixels of FillRectangle called for each.
    void FillRectangles(const std::vector<QRectF>& rectangles);
    // Ellipse inscribed in the rectangle.
    void DrawOval(double x, double y, double width, double height);
    void FillOval(double x, double y, double width, double height);
    // Strokes (with mitered corners) or fills (non-zero winding) a path; closed
    // subpaths stay closed.
    void DrawPath(const QPainterPath& path);
    void FillPath(const QPainterPath& path);

    // Whole pixels by which everything is moved up and left: what is drawn at
    // (x, y) lands where the target's pixel (x - left, y - top) is, as on a
    // target that is that part of a larger one. (0, 0) when made.
    void SetOrigin(int left, int top)
    {
        mOriginLeft = left;
        mOriginTop = top;
    }

    // Text whose baseline starts at (x, y), not wrapped.
    void DrawText(const QString& text, double x, double y);
    // Vector text shape: the text centred on (x, y) horizontally, its baseline
    // through (x, y), turned about that point by rotation radians (clockwise on
    // the screen).
    void DrawTextShape(const QString& text, double x, double y, double rotation);

    // Draws the source rectangle of a picture scaled into the destination
    // rectangle, over what is there (transparent parts let it show through).
    void DrawPicture(const Picture& picture, double x, double y, double width, double height, double sourceX,
                     double sourceY, double sourceWidth, double sourceHeight);

    // Measurements in pixels with the current font.
    double TextWidth(const QString& text) const;
    double TextHeight() const;
    double TextAscent() const;

private:
    class Scope;
    QPaintDevice* Device() const;
    // The target's vertical resolution; 72 without one.
    double Dpi() const;

    QPaintDevice* mDevice = nullptr;
    QPainter* mPainter = nullptr;
    ColorValue mColor = MakeColorValue(0, 0, 0);
    double mPenSize = 1;
    QString mFontName;
    double mFontSize = 12;
    FontUnits mFontUnit = FontUnits::Pixel;
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
    bool mTextAtFontSize = false;
    int mOriginLeft = 0;
    int mOriginTop = 0;
};

// QPainter::drawText of the painter's font and pen, but the same pixels
// whatever was drawn before: Qt draws glyphs larger than its glyph cache takes
// (64 pixels) from their outlines, yet once other sizes of a face have been
// drawn it may take them from the cache, edges a few levels apart. Text that
// large is filled from its outlines here, as Qt fills it; smaller text is
// Qt's.
void DrawTextLine(QPainter& painter, const QPointF& baselineStart, const QString& text);
// The outline of the text in the font at the device's resolution, its
// baseline starting at that point, the same whatever was drawn before.
QPainterPath TextOutline(const QPointF& baselineStart, const QFont& font, const QString& text,
                         QPaintDevice* device = nullptr);

} // namespace Platform
