/*
 * Turns a symbol name into a QIcon that paints itself from vector steps. Drawers() maps names to
 * functions that each build a Sketch, an ordered list of strokes, fills and cuts with the origin
 * at the top left and y growing downwards. DrawnSymbolIcon runs such a function at the first
 * request for its name and keeps the result in a static hash, so later icons share it through
 * DrawnSymbolEngine. Render replays the steps in order, at the size asked for and with the ink
 * that Ink() reads from the palette at that moment. Sketches hold no colour, so a palette change
 * leaves the hash valid.
 */
#include "platform/forms/SymbolDrawings.h"

#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Platform {

namespace {

// Side of the drawing square in units. Render scales by side / kGrid, so a 32-pixel icon has 2
// pixels per unit. The coordinates below are written for 16; another value here would resize the
// pictures within their square.
constexpr double kGrid = 16.0;
// Pen widths are in grid units too and grow with the icon: 1.5 is 3 pixels wide in a 32-pixel
// icon.
constexpr double kLine = 1.5;
constexpr double kThin = 1.1;
constexpr double kBold = 2.0;

// A picture on the 16-unit grid: strokes and fills in the ink colour, and cuts
// that clear what was drawn before them (a gap round a badge).
class Sketch {
public:
    enum class Kind { Stroke, Fill, Cut };
    // The width counts for strokes alone; fills and cuts store 0, and Render does not read it for
    // them.
    struct Step {
        Kind kind;
        QPainterPath path;
        double width;
    };

    // The shape methods below end in Stroke, Fill or Cut, which each add one step and return the
    // same object for chaining. A chain that starts from a temporary Sketch() must be copied into
    // a value, as the functions below do by returning Sketch; a kept reference would dangle once
    // the statement ends.
    Sketch& Stroke(const QPainterPath& path, double width = kLine)
    {
        mSteps.push_back({Kind::Stroke, path, width});
        return *this;
    }
    Sketch& Fill(const QPainterPath& path)
    {
        mSteps.push_back({Kind::Fill, path, 0});
        return *this;
    }
    // Clears the area the path encloses from what earlier steps drew. Later steps paint over the
    // cleared area, so a badge is cut first and drawn after.
    Sketch& Cut(const QPainterPath& path)
    {
        mSteps.push_back({Kind::Cut, path, 0});
        return *this;
    }

    Sketch& Line(double x1, double y1, double x2, double y2, double width = kLine)
    {
        QPainterPath path({x1, y1});
        path.lineTo(x2, y2);
        return Stroke(path, width);
    }
    // Leaves the outline open: the last point is not joined to the first, unlike Shape, which adds
    // that edge.
    Sketch& Lines(const QPolygonF& points, double width = kLine)
    {
        QPainterPath path;
        path.addPolygon(points);
        return Stroke(path, width);
    }
    Sketch& Shape(const QPolygonF& points, double width = kLine)
    {
        QPainterPath path;
        path.addPolygon(points);
        path.closeSubpath();
        return Stroke(path, width);
    }
    // The rectangle is the middle of the line, so the ink reaches half the width further out: x
    // 1.75 with w 12.5 and width 1.5 covers 1 to 15.
    Sketch& Box(double x, double y, double w, double h, double radius = 1.5, double width = kLine)
    {
        QPainterPath path;
        path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
        return Stroke(path, width);
    }
    Sketch& Ring(double cx, double cy, double r, double width = kLine)
    {
        QPainterPath path;
        path.addEllipse(QPointF(cx, cy), r, r);
        return Stroke(path, width);
    }
    Sketch& Dot(double cx, double cy, double r = 1.0)
    {
        QPainterPath path;
        path.addEllipse(QPointF(cx, cy), r, r);
        return Fill(path);
    }
    Sketch& Solid(const QPolygonF& points)
    {
        QPainterPath path;
        path.addPolygon(points);
        path.closeSubpath();
        return Fill(path);
    }
    Sketch& Clear(double cx, double cy, double r)
    {
        QPainterPath path;
        path.addEllipse(QPointF(cx, cy), r, r);
        return Cut(path);
    }

    // An arc round (cx, cy) from startDegrees, counter-clockwise for a
    // positive sweep, with an arrowhead where it ends.
    Sketch& ArcArrow(double cx, double cy, double r, double startDegrees, double sweepDegrees, bool solidHead)
    {
        // Qt measures arc angles counter-clockwise from three o'clock, within the square round the
        // circle. arcMoveTo sets the start without drawing; arcTo alone would first draw a line
        // from the origin.
        const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
        QPainterPath arc;
        arc.arcMoveTo(box, startDegrees);
        arc.arcTo(box, startDegrees, sweepDegrees);
        Stroke(arc);
        // The chord begins at the fraction 1 - 2 / length of the arc: radius 5 over 140 degrees is
        // about 12.2 units long, which gives 0.84. The arc must be at least two units long, since
        // pointAtPercent takes fractions from 0 to 1.
        const QPointF end = arc.pointAtPercent(1.0);
        // Aimed along the chord of the last two units, so the head leans into the curve.
        QLineF along(arc.pointAtPercent(1.0 - 2.0 / arc.length()), end);
        // Unit length, so that the factors below are plain grid units along and across the arrow.
        along.setLength(1.0);
        const QPointF dir = along.p2() - along.p1();
        const QPointF side(-dir.y(), dir.x());
        if (solidHead) {
            // The filled head has its tip 2.4 units past the arc's end and its base 0.4 behind it,
            // so the triangle covers the round end of the stroke.
            return Solid({end + 2.4 * dir, end + 2.4 * side - 0.4 * dir, end - 2.4 * side - 0.4 * dir});
        }
        // The open head has its tip on the arc's end, with two wings 2.3 units back and 2 units to
        // either side.
        return Lines({end - 2.3 * dir + 2.0 * side, end, end - 2.3 * dir - 2.0 * side});
    }

    const std::vector<Step>& Steps() const { return mSteps; }

private:
    std::vector<Step> mSteps;
};

// A star of four points whose sides bend inwards, because each curve has the centre as its control
// point. With r 4, the side from the top to the right tip passes 1 unit right of and 1 unit above
// the centre.
QPainterPath Star(double cx, double cy, double r)
{
    QPainterPath path({cx, cy - r});
    const QPointF c(cx, cy);
    path.quadTo(c, {cx + r, cy});
    path.quadTo(c, {cx, cy + r});
    path.quadTo(c, {cx - r, cy});
    path.quadTo(c, {cx, cy - r});
    path.closeSubpath();
    return path;
}

// A five-pointed star, one point up, its points on a circle of radius r.
QPainterPath FivePointStar(double cx, double cy, double r)
{
    constexpr double kInner = 0.45; // inner corners, as a share of r
    QPolygonF corners;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? r : r * kInner;
        // Ten corners, 36 degrees apart, alternate between the outer and the inner radius. Since y
        // grows downwards, -90 degrees is straight up: corner 0 is the top point, and corner 1 at
        // -54 degrees lies at 0.45 r.
        const double angle = (-90.0 + 36.0 * i) * M_PI / 180.0;
        corners << QPointF(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    QPainterPath path;
    path.addPolygon(corners);
    path.closeSubpath();
    return path;
}

// The two directions mirror each other about x 8: the tip is at 5.5 for left and at 16 - 5.5 =
// 10.5 for right. A change to one number needs the same change to its partner.
Sketch Chevron(bool left)
{
    const double tip = left ? 5.5 : 10.5;
    const double back = left ? 10.5 : 5.5;
    return Sketch().Lines({{back, 3}, {tip, 8}, {back, 13}}, kBold);
}

// A chevron inside a rounded square.
Sketch SquaredChevron(bool left)
{
    // Left and right values add up to 16 here too: 6 and 10, 9.5 and 6.5.
    const double tip = left ? 6 : 10;
    const double back = left ? 9.5 : 6.5;
    return Sketch().Box(1.75, 1.75, 12.5, 12.5, 2.5).Lines({{back, 4.75}, {tip, 8}, {back, 11.25}});
}

// Thin lines that stand for a paragraph, step units apart. The last of several lines has 60% of
// the width, while a single line keeps the full width. For x 5.5, y 5, width 5 and count 3, the
// lines lie at y 5, 7.75 and 10.5 and end at x 10.5, 10.5 and 8.5.
Sketch TextLines(double x, double y, double width, int count, double step = 2.75)
{
    Sketch sketch;
    for (int i = 0; i < count; ++i) {
        const double right = i == count - 1 && count > 1 ? x + width * 0.6 : x + width;
        sketch.Line(x, y + i * step, right, y + i * step, kThin);
    }
    return sketch;
}

// Replays the steps of the second sketch after those of the first, so a cut in it also clears what
// the first has drawn. The two must be different objects: adding to a vector while walking through
// it would invalidate the loop.
Sketch& Append(Sketch& sketch, const Sketch& more)
{
    for (const auto& step : more.Steps()) {
        switch (step.kind) {
        case Sketch::Kind::Stroke: sketch.Stroke(step.path, step.width); break;
        case Sketch::Kind::Fill: sketch.Fill(step.path); break;
        case Sketch::Kind::Cut: sketch.Cut(step.path); break;
        }
    }
    return sketch;
}

Sketch Tray(bool arrowDown)
{
    Sketch sketch;
    sketch.Lines({{5.25, 6.25}, {2.75, 6.25}, {2.75, 14.25}, {13.25, 14.25}, {13.25, 6.25}, {10.75, 6.25}});
    if (arrowDown) {
        sketch.Line(8, 1.5, 8, 10.5).Lines({{5.25, 7.75}, {8, 10.5}, {10.75, 7.75}});
    } else {
        sketch.Line(8, 10.5, 8, 1.75).Lines({{5.25, 4.5}, {8, 1.75}, {10.75, 4.5}});
    }
    return sketch;
}

Sketch Magnifier(double cx, double cy, double r, double handle)
{
    // The handle leaves the ring at 45 degrees, down and to the right, where both offsets from the
    // centre are r times the root of one half. It starts 0.4 further out, so handle must be more
    // than 0.4. With centre 6.5, r 4.5 and handle 4.5 it runs from about 10.1 to 14.2 on both
    // axes.
    const double reach = r * std::sqrt(0.5);
    return Sketch().Ring(cx, cy, r).Line(cx + reach + 0.4, cy + reach + 0.4, cx + reach + handle, cy + reach + handle,
                                         kBold);
}

// Bars of a barcode between x0 and x1, from top to bottom: widths in units,
// bar and gap alternating, starting with a bar.
Sketch& Bars(Sketch& sketch, double x0, double top, double bottom, const std::vector<double>& widths)
{
    // Gaps take up width but add no step. From x0 5, the widths 1, 1, 2 give a bar from 5 to 6, a
    // gap to 7 and a bar from 7 to 9. The right end follows from the sum of the widths; nothing
    // here scales the run to a given space.
    double x = x0;
    bool bar = true;
    for (const double w : widths) {
        if (bar) {
            // Filled rectangles keep the stated widths exactly and have square ends, where a
            // stroked line would get round caps.
            QPainterPath path;
            path.addRect(QRectF(x, top, w, bottom - top));
            sketch.Fill(path);
        }
        x += w;
        bar = !bar;
    }
    return sketch;
}

const std::vector<double> kBarWidths = {1, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 1};

// Corner ticks outside the corners of a box.
Sketch& TrimMarks(Sketch& sketch, double x, double y, double w, double h, double length)
{
    // Each corner gets one level and one upright tick, which start 0.6 from the corner and end at
    // length, so length must be more than 0.6. The box itself is not drawn. For a box from 4 to 12
    // and length 3, the ticks span 1 to 3.4 and 12.6 to 15.
    const double r = x + w, b = y + h;
    return sketch.Line(x - length, y, x - 0.6, y, kThin)
        .Line(x, y - length, x, y - 0.6, kThin)
        .Line(r + 0.6, y, r + length, y, kThin)
        .Line(r, y - length, r, y - 0.6, kThin)
        .Line(x - length, b, x - 0.6, b, kThin)
        .Line(x, b + 0.6, x, b + length, kThin)
        .Line(r + 0.6, b, r + length, b, kThin)
        .Line(r, b + 0.6, r, b + length, kThin);
}

// A rectangle of three rows of alternate filled cells.
Sketch Checkerboard()
{
    Sketch sketch;
    sketch.Box(1.5, 3, 13, 10, 1.25);
    for (int row = 0; row < 3; ++row) {
        // Starting at row % 2 shifts the pattern by one cell on the middle row: columns 0 and 2,
        // then 1 and 3, then 0 and 2. Four columns of 3.25 fill the width of 13, and three rows of
        // 3.34 fill the height of 10, with the 0.02 left over lying under the outline.
        for (int column = row % 2; column < 4; column += 2) {
            QPainterPath cell;
            cell.addRect(QRectF(1.5 + column * 3.25, 3 + row * 3.34, 3.25, 3.34));
            sketch.Fill(cell);
        }
    }
    return sketch;
}

using Drawer = Sketch (*)();

const QHash<QString, Drawer>& Drawers()
{
    // Built once, at the first call. The lambdas capture nothing and so convert to plain function
    // pointers; no picture is drawn until its function is called. Names are matched exactly, so a
    // new symbol needs its own key, though two keys may share one function, as the checkerboard
    // does.
    static const QHash<QString, Drawer> drawers = {
        {"chevron.left", [] { return Chevron(true); }},
        {"chevron.right", [] { return Chevron(false); }},
        {"chevron.left.square", [] { return SquaredChevron(true); }},
        {"chevron.right.square", [] { return SquaredChevron(false); }},
        {"info.circle", [] { return Sketch().Ring(8, 8, 6.5).Line(8, 7.25, 8, 11.5).Dot(8, 4.75); }},
        {"questionmark.circle",
         [] {
             // The first curve arches from the left end over to the right, the second swings back
             // to the middle and ends as the stem at y 9.5. With its round cap the stem reaches
             // 10.25, half a unit above the dot's top edge at 10.75.
             QPainterPath hook({5.75, 6.25});
             hook.cubicTo(5.75, 3.5, 10.25, 3.5, 10.25, 6.25);
             hook.cubicTo(10.25, 7.75, 8, 7.9, 8, 9.5);
             return Sketch().Ring(8, 8, 6.5).Stroke(hook).Dot(8, 11.75);
         }},
        {"arrow.2.circlepath",
         [] { return Sketch().ArcArrow(8, 8, 5, 200, -140, false).ArcArrow(8, 8, 5, 20, -140, false); }},
        {"arrow.triangle.2.circlepath",
         [] { return Sketch().ArcArrow(8, 8, 5.25, 190, -135, true).ArcArrow(8, 8, 5.25, 10, -135, true); }},
        {"arrow.trianglehead.2.clockwise.rotate.90",
         [] { return Sketch().ArcArrow(8, 8, 5.25, 100, -135, true).ArcArrow(8, 8, 5.25, -80, -135, true); }},
        {"arrow.counterclockwise", [] { return Sketch().ArcArrow(8, 8.5, 5.5, -55, 285, false); }},
        {"arrow.uturn.backward",
         [] {
             QPainterPath turn({3.25, 5.75});
             turn.lineTo(10, 5.75);
             // The half circle starts at the top of its square, (10, 5.75), just where the line
             // before it ends, so arcTo adds no joining line. The negative sweep runs clockwise,
             // round the right side, to (10, 12.75).
             turn.arcTo(QRectF(6.5, 5.75, 7, 7), 90, -180);
             turn.lineTo(6, 12.75);
             return Sketch().Stroke(turn).Lines({{6.25, 2.75}, {3.25, 5.75}, {6.25, 8.75}});
         }},
        {"arrow.up.right",
         [] {
             return Sketch().Line(3.5, 12.5, 12, 4).Lines({{5.5, 3.75}, {12.25, 3.75}, {12.25, 10.5}});
         }},
        {"gear",
         [] {
             Sketch sketch;
             sketch.Ring(8, 8, 4.25).Ring(8, 8, 1.6, kThin);
             for (int i = 0; i < 8; ++i) {
                 // The teeth are 45 degrees apart and turned by half a step, 22.5 degrees, so that
                 // none points straight up. They start at radius 4.6, inside the ring's outer edge
                 // at 5, which leaves no gap between ring and tooth.
                 const double a = i * M_PI / 4 + M_PI / 8;
                 sketch.Line(8 + 4.6 * std::cos(a), 8 + 4.6 * std::sin(a), 8 + 6.5 * std::cos(a), 8 + 6.5 * std::sin(a),
                             kBold);
             }
             return sketch;
         }},
        {"plus", [] { return Sketch().Line(8, 2.75, 8, 13.25).Line(2.75, 8, 13.25, 8); }},
        {"xmark", [] { return Sketch().Line(3.5, 3.5, 12.5, 12.5).Line(12.5, 3.5, 3.5, 12.5); }},
        {"square.and.arrow.down", [] { return Tray(true); }},
        {"square.and.arrow.up", [] { return Tray(false); }},
        {"doc",
         [] {
             // The slanted edge from (9, 1.75) to (12.75, 5.5) cuts off the top right corner, and
             // the thin lines through (9, 5.5) complete the triangle of the folded ear.
             return Sketch()
                 .Shape({{3.25, 1.75}, {9, 1.75}, {12.75, 5.5}, {12.75, 14.25}, {3.25, 14.25}})
                 .Lines({{9, 1.75}, {9, 5.5}, {12.75, 5.5}}, kThin);
         }},
        {"text.page",
         [] {
             Sketch sketch;
             sketch.Box(3.25, 1.75, 9.5, 12.5, 1.25);
             return Append(sketch, TextLines(5.5, 5, 5, 3));
         }},
        {"folder",
         [] {
             return Sketch()
                 .Shape({{1.75, 13.25}, {1.75, 3.25}, {6, 3.25}, {7.5, 4.75}, {14.25, 4.75}, {14.25, 13.25}})
                 .Line(1.75, 7.25, 14.25, 7.25, kThin);
         }},
        {"printer",
         [] {
             // The body's outline stays open at the bottom between x 4 and 12, where the lower
             // sheet, 4.75 to 11.25 wide, comes out. A closed shape would draw a line across that
             // sheet.
             return Sketch()
                 .Lines({{4, 11.75}, {1.75, 11.75}, {1.75, 6.25}, {14.25, 6.25}, {14.25, 11.75}, {12, 11.75}})
                 .Lines({{4.75, 6.25}, {4.75, 1.75}, {11.25, 1.75}, {11.25, 6.25}})
                 .Shape({{4.75, 9.75}, {11.25, 9.75}, {11.25, 14.25}, {4.75, 14.25}})
                 .Dot(12, 8.25, 0.8);
         }},
        {"checkmark.seal.text.page",
         [] {
             Sketch sketch;
             sketch.Box(1.75, 1.25, 9, 12.5, 1.25);
             Append(sketch, TextLines(3.75, 4.25, 5, 3, 2.5));
             QPainterPath seal;
             // Twelve points need 24 corners, 15 degrees apart, with radius 3.7 at even and 3.0 at
             // odd steps. The loop's last round, i = 24, comes back to the first corner.
             const int points = 12;
             for (int i = 0; i <= points * 2; ++i) {
                 const double a = i * M_PI / points;
                 const double r = i % 2 ? 3.0 : 3.7;
                 const QPointF p(11.75 + r * std::cos(a), 11.75 + r * std::sin(a));
                 i == 0 ? seal.moveTo(p) : seal.lineTo(p);
             }
             seal.closeSubpath();
             QPainterPath check({10.25, 11.9});
             check.lineTo(11.3, 12.95);
             check.lineTo(13.25, 10.6);
             // Cut clears the area inside a path, so the open check line is first turned into the
             // outline of a thin stroke. Cutting the line itself would clear the triangle between
             // its three points.
             QPainterPathStroker mark;
             mark.setWidth(kThin);
             mark.setCapStyle(Qt::RoundCap);
             mark.setJoinStyle(Qt::RoundJoin);
             // The order matters: the circle of radius 4.6 wipes page and text first and leaves a
             // gap of 0.9 round the seal's points, then the seal is filled, and last the check is
             // cut out of it.
             return sketch.Clear(11.75, 11.75, 4.6).Fill(seal).Cut(mark.createStroke(check));
         }},
        {"scissors",
         [] {
             // The blades mirror each other about x 8 and cross near y 7.4. Each starts by the
             // finger ring on its own side and ends at the top on the other side.
             return Sketch()
                 .Ring(4.5, 11.75, 2.4)
                 .Ring(11.5, 11.75, 2.4)
                 .Line(6.1, 9.9, 12.25, 1.75)
                 .Line(9.9, 9.9, 3.75, 1.75);
         }},
        {"document.on.document",
         [] {
             // The sheet behind is an open line that covers just its visible part and ends on the
             // front sheet's right edge at x 11.75, so no cut is needed between the two. If the
             // front box moves, the ends of this line must move with it.
             return Sketch()
                 .Lines({{5.25, 3.75}, {5.25, 1.75}, {13.75, 1.75}, {13.75, 11.25}, {11.75, 11.25}})
                 .Box(2.25, 4.75, 9.5, 9.5, 1.25);
         }},
        {"photo.on.rectangle",
         [] {
             // The picture behind is likewise drawn without its hidden part. The thin zigzag and
             // the dot make the landscape on the front picture.
             return Sketch()
                 .Lines({{4.25, 3.25}, {4.25, 1.75}, {14.25, 1.75}, {14.25, 10.25}, {13, 10.25}})
                 .Box(1.75, 4.75, 10, 9.5, 1.25)
                 .Lines({{2.5, 13}, {5.5, 9.5}, {8, 12}, {9.25, 10.75}, {11, 12.5}}, kThin)
                 .Dot(8.75, 7.5, 1.1);
         }},
        {"beziercurve",
         [] {
             // The squares sit centred on the curve's two ends and must move with them. The thin
             // line with its dots is separate decoration: the curve's real control points are (6,
             // 1.5) and (10, 14.5).
             QPainterPath curve({2.5, 12.5});
             curve.cubicTo(6, 1.5, 10, 14.5, 13.5, 3.5);
             return Sketch()
                 .Stroke(curve)
                 .Line(3.5, 6.9, 12.5, 9.1, kThin)
                 .Dot(3.5, 6.9, 1.3)
                 .Dot(12.5, 9.1, 1.3)
                 .Solid({{1.25, 11.25}, {3.75, 11.25}, {3.75, 13.75}, {1.25, 13.75}})
                 .Solid({{12.25, 2.25}, {14.75, 2.25}, {14.75, 4.75}, {12.25, 4.75}});
         }},
        {"document.on.clipboard",
         [] {
             Sketch sketch;
             sketch.Box(2.25, 2.75, 11.5, 11.75, 1.5)
                 .Cut([] {
                     // The board's top edge at y 2.75 has to be cleared before the clip is drawn,
                     // because the clip is just an outline and the edge would show through it. The
                     // gap is half a unit wider than the clip on either side. The lambda is called
                     // on the spot to make the path that Cut takes.
                     QPainterPath gap;
                     gap.addRect(QRectF(4.75, 1, 6.5, 3.5));
                     return gap;
                 }())
                 .Box(5.25, 1.25, 5.5, 3, 1);
             return Append(sketch, TextLines(5, 7.75, 6, 3, 2.5));
         }},
        {"trash",
         [] {
             return Sketch()
                 .Line(1.75, 3.75, 14.25, 3.75)
                 .Lines({{6, 3.75}, {6, 1.75}, {10, 1.75}, {10, 3.75}}, kThin)
                 .Lines({{3.5, 3.75}, {4.5, 14.25}, {11.5, 14.25}, {12.5, 3.75}})
                 .Line(6.5, 6.75, 6.75, 11.75, kThin)
                 .Line(9.5, 6.75, 9.25, 11.75, kThin);
         }},
        {"character.textbox",
         [] {
             return Sketch()
                 .Box(1.75, 2.25, 12.5, 11.5, 2)
                 .Lines({{4.75, 11}, {8, 4.75}, {11.25, 11}})
                 .Line(6, 8.75, 10, 8.75, kThin);
         }},
        {"magnifyingglass", [] { return Magnifier(6.5, 6.5, 4.5, 4.5); }},
        {"text.page.badge.magnifyingglass",
         [] {
             Sketch sketch;
             sketch.Box(1.75, 1.25, 9.5, 12.5, 1.25);
             Append(sketch, TextLines(3.75, 4.25, 5.5, 3, 2.5));
             // Wipes the page's corner and the text there before the glass is added; otherwise
             // they would show inside its open ring. The ring's outer edge is at radius 3.35, so a
             // clear margin stays round it.
             sketch.Clear(10.75, 10.75, 4.25);
             return Append(sketch, Magnifier(10.5, 10.5, 2.6, 2.4));
         }},
        {"barcode.viewfinder",
         [] {
             Sketch sketch;
             sketch.Lines({{1.75, 5}, {1.75, 1.75}, {5, 1.75}})
                 .Lines({{11, 1.75}, {14.25, 1.75}, {14.25, 5}})
                 .Lines({{14.25, 11}, {14.25, 14.25}, {11, 14.25}})
                 .Lines({{5, 14.25}, {1.75, 14.25}, {1.75, 11}});
             // Unlike in Bars, each bar gives its own left edge, and the gaps are what remains:
             // the first ends at 4.5 + 1 = 5.5 and the next starts at 6.5. Moving one bar leaves
             // the others in place.
             const struct {
                 double x;
                 double w;
             } bars[] = {{4.5, 1}, {6.5, 0.5}, {7.5, 1.5}, {10, 0.5}, {11, 1}};
             for (const auto& bar : bars) {
                 sketch.Solid({{bar.x, 5}, {bar.x + bar.w, 5}, {bar.x + bar.w, 11}, {bar.x, 11}});
             }
             return sketch;
         }},
        {"list.bullet",
         [] {
             Sketch sketch;
             for (const double y : {3.75, 8.0, 12.25}) {
                 sketch.Dot(2.75, y, 1.2).Line(6, y, 14, y);
             }
             return sketch;
         }},
        {"safari",
         [] {
             // The needle is two triangles on one shared base through the centre (8, 8), the upper
             // one filled and the lower one in outline.
             return Sketch()
                 .Ring(8, 8, 6.5)
                 .Solid({{11.25, 4.75}, {8.9, 8.9}, {7.1, 7.1}})
                 .Shape({{4.75, 11.25}, {7.1, 7.1}, {8.9, 8.9}}, 0.8);
         }},
        {"numbers.rectangle",
         [] {
             QPainterPath two({8, 6.25});
             two.cubicTo(8, 4.5, 11.5, 4.5, 11.5, 6.5);
             two.cubicTo(11.5, 8, 8, 9, 8, 11);
             two.lineTo(11.75, 11);
             return Sketch()
                 .Box(1.75, 2.75, 12.5, 10.5, 1.75)
                 .Lines({{4.25, 6}, {5.75, 5}, {5.75, 11}}, kThin)
                 .Stroke(two, kThin);
         }},
        {"square.grid.3x2",
         [] {
             Sketch sketch;
             for (const double y : {3.5, 8.75}) {
                 // Cells 3.5 wide start 4.75 apart, which leaves gaps of 1.25. The block spans 1.5
                 // to 14.5 across and 3.5 to 12.5 down, so it is centred on 8 both ways.
                 for (const double x : {1.5, 6.25, 11.0}) {
                     QPainterPath cell;
                     cell.addRoundedRect(QRectF(x, y, 3.5, 3.75), 0.75, 0.75);
                     sketch.Fill(cell);
                 }
             }
             return sketch;
         }},
        {"play.rectangle.fill",
         [] {
             QPainterPath face;
             face.addRoundedRect(QRectF(1, 2.5, 14, 11), 2.25, 2.25);
             face.addPolygon(QPolygonF({{6.5, 5.25}, {11.25, 8}, {6.5, 10.75}}));
             face.closeSubpath();
             // Under the odd-even rule the triangle, which lies inside the rectangle, counts as
             // enclosed twice and stays empty. The background shows through it without a separate
             // cut.
             face.setFillRule(Qt::OddEvenFill);
             return Sketch().Fill(face);
         }},
        {"envelope.badge",
         [] {
             // The envelope comes first, then the cleared circle of radius 3.6, then the dot of
             // radius 2.4, which leaves a ring of 1.2 between badge and envelope.
             return Sketch()
                 .Box(1.25, 4.25, 12, 9.5, 1.25)
                 .Lines({{1.75, 5.25}, {7.25, 9.5}, {12.75, 5.25}})
                 .Clear(13, 3.75, 3.6)
                 .Dot(13, 3.75, 2.4);
         }},
        {"sparkles",
         [] { return Sketch().Fill(Star(6.25, 9.5, 5.5)).Fill(Star(12.5, 3.5, 2.75)).Fill(Star(12.75, 12.75, 1.75)); }},
        {"book.pages",
         [] {
             // One stroke draws the whole book: from the top of the spine round the left page to
             // the foot, round the right page back to the top, and then down the spine. The halves
             // mirror each other about x 8.
             QPainterPath pages({8, 4.5});
             pages.quadTo(5, 2.25, 1.5, 3);
             pages.lineTo(1.5, 12.75);
             pages.quadTo(5, 12, 8, 14.25);
             pages.quadTo(11, 12, 14.5, 12.75);
             pages.lineTo(14.5, 3);
             pages.quadTo(11, 2.25, 8, 4.5);
             pages.lineTo(8, 14.25);
             return Sketch().Stroke(pages);
         }},
        {"minus.rectangle", [] { return Sketch().Box(1.75, 2.75, 12.5, 10.5, 1.75).Line(5, 8, 11, 8); }},
        {"square.arrowtriangle.4.outward",
         [] {
             return Sketch()
                 .Box(5, 5, 6, 6, 1)
                 .Solid({{1.5, 1.5}, {5, 1.5}, {1.5, 5}})
                 .Solid({{14.5, 1.5}, {14.5, 5}, {11, 1.5}})
                 .Solid({{14.5, 14.5}, {11, 14.5}, {14.5, 11}})
                 .Solid({{1.5, 14.5}, {1.5, 11}, {5, 14.5}});
         }},
        // Our own pictures of barcode artwork, for the application's pictures.
        {"barcode",
         [] {
             Sketch sketch;
             return Bars(sketch, 2, 3, 13, {1, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1});
         }},
        {"barcode.margins",
         [] {
             Sketch sketch;
             Bars(sketch, 5, 4, 12, {1, 1, 2, 1, 1, 1, 1});
             return sketch.Line(1.5, 2, 1.5, 14, kThin)
                 .Line(14.5, 2, 14.5, 14, kThin)
                 .Lines({{3.5, 6.5}, {2, 8}, {3.5, 9.5}}, kThin)
                 .Lines({{12.5, 6.5}, {14, 8}, {12.5, 9.5}}, kThin);
         }},
        {"barcode.border",
         [] {
             Sketch sketch;
             Bars(sketch, 4.5, 4.5, 11.5, {1, 1, 1, 1, 2, 1, 1});
             return sketch.Box(1.5, 1.5, 13, 13, 0.5);
         }},
        {"barcode.trim",
         [] {
             Sketch sketch;
             // This list has an even number of widths, so its last entry is a gap: the bars run
             // from 5 to 11, one unit inside the box from 4 to 12 whose corners are marked.
             Bars(sketch, 5, 5, 11, {1, 1, 2, 1, 1, 1});
             return TrimMarks(sketch, 4, 4, 8, 8, 3);
         }},
        {"barcode.widths",
         [] {
             Sketch sketch;
             // The bars end at x 13, as the last width is a gap, and the measuring arrows below
             // span the same 3 to 13. New widths would need new arrow ends.
             Bars(sketch, 3, 2, 11, {1, 1, 3, 1, 1, 1, 2, 1});
             return sketch.Lines({{5, 14}, {3, 13}, {5, 12}}, kThin)
                 .Line(3.25, 13, 12.75, 13, kThin)
                 .Lines({{11, 12}, {13, 13}, {11, 14}}, kThin);
         }},
        {"barcode.text",
         [] {
             Sketch sketch;
             Bars(sketch, 2, 1.5, 9.5, {1, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 1});
             return sketch.Line(2.5, 12.75, 5, 12.75, kBold)
                 .Line(6.75, 12.75, 9.25, 12.75, kBold)
                 .Line(11, 12.75, 13.5, 12.75, kBold);
         }},
        {"barcode.text.above",
         [] {
             Sketch sketch;
             Bars(sketch, 2, 6.5, 14.5, {1, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 1});
             return sketch.Line(3, 2.75, 13, 2.75, kBold);
         }},
        {"barcode.addon",
         [] {
             Sketch sketch;
             Bars(sketch, 1.5, 2, 14, {1, 1, 1, 1, 2, 1, 1, 1, 1});
             return Bars(sketch, 12, 4.5, 14, {1, 1, 1, 0.5, 1});
         }},
        {"barcode.indicator",
         [] {
             Sketch sketch;
             Bars(sketch, 1.5, 2, 14, {1, 1, 1, 1, 2, 1, 1, 1, 1});
             return sketch.Lines({{11.5, 11}, {14, 12.75}, {11.5, 14.5}});
         }},
        {"barcode.stacked",
         [] {
             Sketch sketch;
             // The widths of each row add up to 13, so the three rows differ in pattern but share
             // the edges x 2 and x 15.
             Bars(sketch, 2, 1.5, 4.5, {1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 1});
             Bars(sketch, 2, 6.5, 9.5, {2, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1});
             return Bars(sketch, 2, 11.5, 14.5, {1, 2, 1, 1, 2, 1, 1, 1, 1, 1, 1});
         }},
        {"barcode.stack",
         [] {
             Sketch sketch;
             sketch.Box(4.5, 1.5, 10, 8, 1, kThin).Box(3, 3.5, 10, 8, 1, kThin);
             // Clears both cards behind, half a unit beyond the front card on each side, before
             // that card is drawn. The front card is an outline, so without this their lines would
             // run through it and its bars.
             sketch.Cut([] {
                 QPainterPath p;
                 p.addRoundedRect(QRectF(1, 5, 11, 9.5), 1, 1);
                 return p;
             }());
             sketch.Box(1.5, 5.5, 10, 8.5, 1, kThin);
             return Bars(sketch, 3.5, 7.5, 12, {1, 1, 1, 0.5, 1.5, 0.5, 1});
         }},
        {"qrcode",
         [] {
             Sketch sketch;
             // Finder squares go in three corners; the fourth, at the lower right, is left to the
             // loose cells below.
             for (const QPointF corner : {QPointF(1.5, 1.5), QPointF(9.5, 1.5), QPointF(1.5, 9.5)}) {
                 sketch.Box(corner.x(), corner.y(), 5, 5, 0.5);
                 sketch.Dot(corner.x() + 2.5, corner.y() + 2.5, 1.1);
             }
             for (const QPointF cell : {QPointF(10, 10), QPointF(13, 10), QPointF(11.5, 11.5), QPointF(10, 13),
                                        QPointF(13, 13), QPointF(8.5, 8.5)}) {
                 QPainterPath path;
                 path.addRect(QRectF(cell, QSizeF(1.5, 1.5)));
                 sketch.Fill(path);
             }
             return sketch;
         }},
        {"star", [] { return Sketch().Stroke(FivePointStar(8, 8.75, 6.75)); }},
        {"cart",
         [] {
             return Sketch()
                 .Lines({{1, 2.5}, {3.25, 2.5}, {5, 10.5}, {12.75, 10.5}, {14.25, 4.75}, {4, 4.75}})
                 .Dot(6, 13, 1.25)
                 .Dot(12, 13, 1.25);
         }},
        {"shippingbox",
         [] {
             // Three edges meet at (8, 7.5), the near corner of the lid. The thin line joins the
             // midpoints of two opposite edges of the lid, (4.75, 3) and (11.25, 6), like a strip
             // of tape.
             return Sketch()
                 .Shape({{8, 1.5}, {14.5, 4.5}, {14.5, 11.5}, {8, 14.5}, {1.5, 11.5}, {1.5, 4.5}})
                 .Lines({{1.5, 4.5}, {8, 7.5}, {14.5, 4.5}})
                 .Line(8, 7.5, 8, 14.5)
                 .Line(4.75, 3, 11.25, 6, kThin);
         }},
        {"cube",
         [] {
             return Sketch()
                 .Shape({{8, 1.5}, {14, 4.5}, {14, 11.5}, {8, 14.5}, {2, 11.5}, {2, 4.5}})
                 .Lines({{2, 4.5}, {8, 7.5}, {14, 4.5}})
                 .Line(8, 7.5, 8, 14.5);
         }},
        {"ticket",
         [] {
             QPainterPath ticket({1.5, 3.5});
             ticket.lineTo(14.5, 3.5);
             ticket.lineTo(14.5, 6.25);
             // The notch is half of a circle centred on the ticket's edge at (14.5, 8). It starts
             // at the top and sweeps counter-clockwise through (12.75, 8), into the ticket; a
             // negative sweep would make a bulge. The left notch goes from bottom to top, as the
             // outline runs clockwise.
             ticket.arcTo(QRectF(12.75, 6.25, 3.5, 3.5), 90, 180);
             ticket.lineTo(14.5, 12.5);
             ticket.lineTo(1.5, 12.5);
             ticket.lineTo(1.5, 9.75);
             ticket.arcTo(QRectF(-0.25, 6.25, 3.5, 3.5), 270, 180);
             ticket.closeSubpath();
             Sketch sketch;
             sketch.Stroke(ticket);
             return Bars(sketch, 5, 6, 10, {1, 1, 1, 0.5, 1.5, 0.5, 1});
         }},
        {"staroflife",
         [] { return Sketch().Line(8, 2, 8, 14, 2.5).Line(2.8, 5, 13.2, 11, 2.5).Line(2.8, 11, 13.2, 5, 2.5); }},
        {"video",
         [] {
             return Sketch().Box(1.25, 4, 9.5, 8, 1.5).Shape({{10.75, 7}, {14.75, 4.75}, {14.75, 11.25}, {10.75, 9}});
         }},
        {"web.camera",
         [] { return Sketch().Ring(8, 6.5, 4.75).Dot(8, 6.5, 1.75).Line(8, 11.25, 8, 13.25).Line(4.5, 14, 11.5, 14); }},
        {"rectangle", [] { return Sketch().Box(1.5, 3, 13, 10, 1.25); }},
        {"checkerboard", Checkerboard},
        {"rectangle.pattern.checkered", Checkerboard},
        {"arrow.up.and.down",
         [] {
             return Sketch()
                 .Solid({{8, 0.75}, {12, 5}, {4, 5}})
                 .Solid({{8, 15.25}, {4, 11}, {12, 11}})
                 .Line(4, 7, 12, 7, kThin)
                 .Line(4, 9, 12, 9, kThin);
         }},
        {"paintpalette",
         [] {
             // Five curves, each starting where the last one ended. The final one returns to the
             // start at (8, 1.5), so the outline closes without closeSubpath.
             QPainterPath palette({8, 1.5});
             palette.cubicTo(12.5, 1.5, 14.75, 4.5, 14.5, 7.5);
             palette.cubicTo(14.25, 10, 11, 9.25, 10.5, 11);
             palette.cubicTo(10, 13, 11, 14.5, 8, 14.5);
             palette.cubicTo(4, 14.5, 1.5, 11.5, 1.5, 8);
             palette.cubicTo(1.5, 4.5, 4.25, 1.5, 8, 1.5);
             return Sketch().Stroke(palette).Dot(5, 6.5, 1.1).Dot(8, 4.5, 1.1).Dot(11, 5.75, 1.1).Dot(4.75, 10, 1.1);
         }},
        {"textformat",
         [] {
             // A large letter on the left and a small one on the right, whose stem at x 14.65
             // touches the ring's right edge, 12.25 + 2.4.
             return Sketch()
                 .Lines({{1.5, 13.5}, {5.5, 2.5}, {9.5, 13.5}}, kBold)
                 .Line(3, 9.5, 8, 9.5, kLine)
                 .Ring(12.25, 11, 2.4)
                 .Line(14.65, 8, 14.65, 13.5);
         }},
    };
    return drawers;
}

// Reads the application palette on each call and stores nothing, so the next rendering after a
// palette change has the new colour.
QColor Ink(QIcon::Mode mode)
{
    // Without an application object there is no palette to go by, so the ink is plain white for
    // the selected mode and black for the others.
    if (!qApp) {
        return mode == QIcon::Selected ? QColor(Qt::white) : QColor(Qt::black);
    }
    const QPalette palette = QGuiApplication::palette();
    switch (mode) {
    case QIcon::Disabled: return palette.color(QPalette::Disabled, QPalette::WindowText);
    case QIcon::Selected: return palette.color(QPalette::Active, QPalette::HighlightedText);
    case QIcon::Normal:
    case QIcon::Active: break;
    }
    return palette.color(QPalette::Active, QPalette::WindowText);
}

// The drawing in the square at the middle of an image of the given size.
QImage Render(const Sketch& sketch, const QSize& size, QIcon::Mode mode)
{
    // A width or height of zero or less gives a null image, which both callers check for; a
    // painter could not work on such an image.
    if (size.isEmpty()) {
        return {};
    }
    // The format needs an alpha channel, for the empty background and for cuts. A new QImage has
    // undefined content, hence the fill before painting.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const double side = std::min(size.width(), size.height());
    const QColor ink = Ink(mode);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The shift comes before the scaling, so it is in pixels. For 40 by 24 pixels the side is 24,
    // the drawing moves 8 to the right, and one unit is 1.5 pixels.
    p.translate((size.width() - side) / 2, (size.height() - side) / 2);
    p.scale(side / kGrid, side / kGrid);
    for (const auto& step : sketch.Steps()) {
        switch (step.kind) {
        case Sketch::Kind::Stroke:
            p.strokePath(step.path, QPen(ink, step.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            break;
        case Sketch::Kind::Fill: p.fillPath(step.path, ink); break;
        case Sketch::Kind::Cut:
            // Clear mode sets the covered pixels to transparent whatever the brush colour, so the
            // black has no effect. The mode has to go back to SourceOver, or the steps that follow
            // would erase instead of draw.
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.fillPath(step.path, Qt::black);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        }
    }
    // Closes the painter while its image is still in place; otherwise it would still be active on
    // the image during the return.
    p.end();
    return image;
}

// Renders afresh at each request, so the picture is sharp at any size and follows the palette. The
// icon's on or off state makes no difference.
class DrawnSymbolEngine final : public QIconEngine {
public:
    explicit DrawnSymbolEngine(std::shared_ptr<const Sketch> sketch) : mSketch(std::move(sketch)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // Renders in device pixels: a 16 by 16 rectangle at ratio 2 gets a 32 by 32 image, which
        // is then marked with that ratio and drawn into the original rectangle. Without the ratio
        // the picture would be scaled up and blurred on a dense screen.
        const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QImage image = Render(*mSketch, rect.size() * ratio, mode);
        if (image.isNull()) {
            return;
        }
        image.setDevicePixelRatio(ratio);
        painter->drawImage(QRectF(rect), image);
    }

    // Takes the size as pixels and applies no ratio of its own.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const QImage image = Render(*mSketch, size, mode);
        return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    }

    // QIcon clones its engine when a shared icon is about to change. The copy points to the same
    // sketch, so no steps are copied, and the caller owns the new engine.
    QIconEngine* clone() const override { return new DrawnSymbolEngine(mSketch); }

    QString key() const override { return QStringLiteral("TessalyDrawnSymbol"); }

private:
    // Shared with the static hash and with other engines for the symbol; const, so none of them
    // can change what another paints.
    std::shared_ptr<const Sketch> mSketch;
};

} // namespace

QIcon DrawnSymbolIcon(const QString& symbolName)
{
    // Keeps one sketch for each name drawn so far, until the program ends. Colour and size are not
    // part of it, so entries need no renewal.
    static QHash<QString, std::shared_ptr<const Sketch>> drawn;
    if (auto it = drawn.constFind(symbolName); it != drawn.constEnd()) {
        // QIcon takes ownership of the engine, so each icon gets a new one round the shared
        // sketch.
        return QIcon(new DrawnSymbolEngine(*it));
    }
    const auto drawer = Drawers().constFind(symbolName);
    // An unknown name is not stored, so the hash holds real drawings and a repeated request simply
    // looks in the table again.
    if (drawer == Drawers().constEnd()) {
        return {};
    }
    auto sketch = std::make_shared<const Sketch>((*drawer)());
    drawn.insert(symbolName, sketch);
    return QIcon(new DrawnSymbolEngine(sketch));
}

} // namespace Platform
