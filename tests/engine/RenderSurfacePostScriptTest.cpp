// The PostScript back end of the render surface, byte for byte: the document,
// colour and line-width lines, lines, rectangles, circles, hexagons, mitered
// polygons, nested surfaces and the OCR glyph procedures in the prolog.
#include "engine/OCRFonts.h"
#include "engine/RenderSurface.h"
#include "engine/ZephralColor.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Surface = std::shared_ptr<RenderSurface>;

// The expected text is compared byte for byte, so a change to the prolog has to be made here too.
// `bd` comes first because the definitions after it use it. Glyph procedures, where there are
// some, follow the blank line at the end.
const char* const Prolog = "%%BeginProlog\n"
                           "/bd {bind def} bind def\n"
                           "/c {closepath} bd\n"
                           "/f {fill} bd\n"
                           "/l {lineto} bd\n"
                           "/m {moveto} bd\n"
                           "/n {newpath} bd\n"
                           "/r {rotate} bd\n"
                           "/sc {scale} bd\n"
                           "/s {show} bd\n"
                           "/t {translate} bd\n"
                           "/v {curveto} bd\n"
                           "\n";
// 72 points / 25.4 mm = 2.83464567, so the coordinates written after this line are millimetres.
const char* const ScaleLine = "2.83464567 2.83464567 sc\n";

Surface PS(OutputColorModels model = OutputColorModels::CMYK, std::int64_t dpi = 300)
{
    // Type 2 is the PostScript back end. The page is 50 by 30 mm, though the drawings below may go
    // past it, as the document records coordinates without clipping them.
    return std::make_shared<RenderSurface>(2, model, 50, 30, dpi);
}

std::shared_ptr<ZephralColor> Cmyk(double c, double m, double y, double k)
{
    auto color = std::make_shared<ZephralColor>(ZephralColor::ColorModels::CMYK);
    color->SetCyan(c);
    color->SetMagenta(m);
    color->SetYellow(y);
    color->SetBlack(k);
    return color;
}

// What the drawing added after the scale line (as text, so failures show it).
std::string Drawn(RenderSurface& s)
{
    const QByteArray body = s.PostScript(true);
    // EXPECT is used because ASSERT can't stand in a function that returns a value. After a
    // failure the same number of bytes is still cut off, so the text that follows may look
    // shifted.
    EXPECT_TRUE(body.startsWith(ScaleLine));
    return body.mid(int(qstrlen(ScaleLine))).toStdString();
}

std::string Text(const QByteArray& bytes)
{
    return bytes.toStdString();
}

} // namespace

// Fixes the frame around a drawing: prolog, end of prolog, scale line, body and trailer. The scale
// line belongs to the body and is there before anything is drawn.
TEST(RenderSurfacePostScript, EmptyDocumentIsPrologScaleLineAndTrailer)
{
    Surface s = PS();
    EXPECT_EQ(s->GetType(), 2);
    EXPECT_EQ(s->PostScript(true), QByteArray(ScaleLine));
    EXPECT_EQ(Text(s->PostScript(false)),
              Text(QByteArray(Prolog) + "%%EndProlog\n\n" + ScaleLine + "showpage\n%%EOF\n"));
    EXPECT_FALSE(s->PostScript(false).contains('\r'));
    // A PostScript surface holds no picture, so callers must be ready for null here.
    EXPECT_EQ(s->Pict(), nullptr);

    // Raster surfaces and surfaces of no known type have an empty body.
    for (std::int64_t type : {1, 0, 3}) {
        // Type 1 is the raster back end, 0 and 3 are no known types. Their drawing calls leave no
        // PostScript, and even the scale line is absent.
        RenderSurface other(type, OutputColorModels::RGB, 10, 10, 72);
        other.FillRectangle(0, 0, 5, 5, true);
        other.SetLineWidth(1);
        EXPECT_EQ(other.PostScript(true), QByteArray());
        EXPECT_EQ(other.PostScript(false), QByteArray(Prolog) + "%%EndProlog\n\nshowpage\n%%EOF\n");
    }
}

TEST(RenderSurfacePostScript, DrawingAppendsTheseLines)
{
    // `lines` is the complete text expected after the scale line, so an extra or a missing line
    // fails as well. An empty string means that the calls must write nothing.
    struct Case {
        const char* name;
        OutputColorModels model;
        std::function<void(RenderSurface&)> draw;
        const char* lines;
    } cases[] = {
        {"line width", OutputColorModels::CMYK, [](RenderSurface& s) { s.SetLineWidth(1.5); },
         "1.500000 setlinewidth\n"},
        {"line width every time", OutputColorModels::CMYK,
         [](RenderSurface& s) {
             // Line widths are written on each call, unlike colours, which are skipped when
             // unchanged.
             s.SetLineWidth(0.25);
             s.SetLineWidth(0.25);
         },
         "0.250000 setlinewidth\n0.250000 setlinewidth\n"},
        {"line width zero or less ignored", OutputColorModels::CMYK,
         [](RenderSurface& s) {
             // Ignored calls write no line, so the width set before stays in force.
             s.SetLineWidth(0);
             s.SetLineWidth(-2);
         },
         ""},
        {"line", OutputColorModels::CMYK, [](RenderSurface& s) { s.DrawLine(1, 2, 10, 5); },
         "n 1.00000 2.00000 m 10.00000 5.00000 l c stroke\n"},
        {"filled rectangle", OutputColorModels::CMYK,
         [](RenderSurface& s) {
             // The last argument makes no difference in PostScript. Corners run from (x, y) up,
             // right and down: 10 + 30 = 40 and 20 + 40 = 60.
             s.FillRectangle(10, 20, 30, 40, true);
             s.FillRectangle(10, 20, 30, 40, false);
         },
         "n 10.0000 20.0000 m 10.0000 60.0000 l 40.0000 60.0000 l 40.0000 20.0000 l c f\n"
         "n 10.0000 20.0000 m 10.0000 60.0000 l 40.0000 60.0000 l 40.0000 20.0000 l c f\n"},
        {"rectangle outlines: join and miter once", OutputColorModels::CMYK,
         [](RenderSurface& s) {
             // The join and miter line is written before the first outline only; a flag on the
             // surface remembers that it is there.
             s.DrawRectangle(10, 20, 30, 40, true);
             s.DrawRectangle(10, 20, 30, 40, false);
         },
         "0 setlinejoin 10.0 setmiterlimit\n"
         "n 10.00000 20.00000 m 10.00000 60.00000 l 40.00000 60.00000 l 40.00000 20.00000 l c stroke\n"
         "n 10.00000 20.00000 m 10.00000 60.00000 l 40.00000 60.00000 l 40.00000 20.00000 l c stroke\n"},
        {"circles", OutputColorModels::CMYK,
         [](RenderSurface& s) {
             // The position is the lower left corner of the square around the circle, not its
             // centre: 10 + 2.5 = 12.5 and 20 + 2.5 = 22.5.
             s.DrawCircle(10, 20, 2.5, false);
             s.FillCircle(10, 20, 2.5, true);
         },
         "n 12.5000 22.5000 2.5000 0 360 arc c stroke\n"
         "n 12.5000 22.5000 2.5000 0 360 arc c f\n"},
        {"filled hexagon, then its outline", OutputColorModels::CMYK,
         [](RenderSurface& s) {
             // Hexagons are placed by their centre. With radius 2 and no turn the first corner
             // lies at 30 degrees: 10 + 2 * cos 30 = 11.73205 and 10 + 2 * sin 30 = 11. A turn
             // adds to that angle, so 30 puts the first corner at 60 degrees. The first corner is
             // repeated before the path is closed.
             s.FillHexagon(10, 10, 2, 0);
             // The fill before it writes no join and miter line, so the first outline still has
             // to.
             s.DrawHexagon(10, 10, 2, 0, false);
             s.DrawHexagon(10, 10, 2, 0, false);
         },
         "n 11.73205 11.00000 m 10.00000 12.00000 l 8.26795 11.00000 l 8.26795 9.00000 l 10.00000 8.00000 l "
         "11.73205 9.00000 l 11.73205 11.00000 l c f\n"
         "0 setlinejoin 10.0 setmiterlimit\n"
         "n 11.73205 11.00000 m 10.00000 12.00000 l 8.26795 11.00000 l 8.26795 9.00000 l 10.00000 8.00000 l "
         "11.73205 9.00000 l 11.73205 11.00000 l c stroke\n"
         "n 11.73205 11.00000 m 10.00000 12.00000 l 8.26795 11.00000 l 8.26795 9.00000 l 10.00000 8.00000 l "
         "11.73205 9.00000 l 11.73205 11.00000 l c stroke\n"},
        {"turned hexagon", OutputColorModels::CMYK, [](RenderSurface& s) { s.FillHexagon(0, 0, 1, 30); },
         "n 0.50000 0.86603 m -0.50000 0.86603 l -1.00000 0.00000 l -0.50000 -0.86603 l 0.50000 -0.86603 l "
         "1.00000 0.00000 l 0.50000 0.86603 l c f\n"},
        {"polygons of fewer than two points", OutputColorModels::CMYK,
         [](RenderSurface& s) {
             // With fewer than two points not even the join and miter line is written, so the
             // surface's state is untouched.
             s.DrawMiteredPolygon({}, false);
             s.DrawMiteredPolygon({{1, 1}}, false);
             s.FillMiteredPolygon({{1, 1}});
         },
         ""},
        {"two-point polygon", OutputColorModels::CMYK,
         [](RenderSurface& s) {
             // Two points are enough for a path. It is closed without repeating the first point,
             // unlike the hexagons.
             s.FillMiteredPolygon({{0, 0}, {1.5, 2.25}});
             s.DrawMiteredPolygon({{0, 0}, {1.5, 2.25}}, false);
         },
         "n 0.00000 0.00000 m 1.50000 2.25000 l c f\n"
         "0 setlinejoin 10.0 setmiterlimit\n"
         "n 0.00000 0.00000 m 1.50000 2.25000 l c stroke\n"},
        {"RGB colour once per change", OutputColorModels::RGB,
         [](RenderSurface& s) {
             // A colour is compared with the last one written: the second red is dropped and null
             // is ignored, but black is written again after white.
             s.SetDrawingColor(ZephralColor::RedColor());
             s.SetDrawingColor(ZephralColor::RedColor());
             s.SetDrawingColor(nullptr);
             s.SetDrawingColor(ZephralColor::BlackColor());
             s.SetDrawingColor(ZephralColor::WhiteColor());
             s.SetDrawingColor(ZephralColor::BlackColor());
         },
         "1.000 0.000 0.000 setrgbcolor\n0.000 0.000 0.000 setrgbcolor\n1.000 1.000 1.000 setrgbcolor\n"
         "0.000 0.000 0.000 setrgbcolor\n"},
        {"CMYK colour", OutputColorModels::CMYK, [](RenderSurface& s) { s.SetDrawingColor(Cmyk(1, 1, 1, 1)); },
         "1.000 1.000 1.000 1.000 setcmykcolor\n"},
        {"CMYK surface writes an RGB colour in CMYK", OutputColorModels::CMYK,
         [](RenderSurface& s) { s.SetDrawingColor(ZephralColor::RedColor()); },
         "0.000 1.000 1.000 0.000 setcmykcolor\n"},
        {"grey", OutputColorModels::Grayscale,
         [](RenderSurface& s) {
             // In gray 1 is white and 0 is black, so the full black channel of a CMYK colour comes
             // out as 0.000.
             s.SetDrawingColor(ZephralColor::WhiteColor());
             s.SetDrawingColor(Cmyk(0, 0, 0, 1));
         },
         "1.000 setgray\n0.000 setgray\n"},
        {"opacity never reaches the body", OutputColorModels::RGB,
         [](RenderSurface& s) {
             // The two reds differ in alpha alone and give the same colour line, so the second one
             // is dropped as unchanged.
             auto clear = ZephralColor::RedColor();
             clear->SetAlpha(0);
             s.SetDrawingColor(ZephralColor::RedColor());
             s.SetDrawingColor(clear);
         },
         "1.000 0.000 0.000 setrgbcolor\n"},
        {"unknown colour model", OutputColorModels(7),
         [](RenderSurface& s) { s.SetDrawingColor(ZephralColor::RedColor()); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new surface for each case, because the remembered colour and the miter flag would
        // otherwise carry over and suppress lines.
        Surface s = PS(c.model);
        c.draw(*s);
        EXPECT_EQ(Drawn(*s), std::string(c.lines));
    }
}

TEST(RenderSurfacePostScript, ColourLineIsRemembered)
{
    Surface s = PS(OutputColorModels::Grayscale);
    // Empty until a colour is set, so the first colour always differs from it and is written.
    EXPECT_EQ(s->DrawingColorLastPostScript(), QByteArray());
    s->SetDrawingColor(ZephralColor::WhiteColor());
    // Kept without the line feed that ends it in the body.
    EXPECT_EQ(s->DrawingColorLastPostScript(), QByteArray("1.000 setgray"));
    s->SetLineWidth(0.5);
    EXPECT_EQ(s->LineWidthCache(), 0.5);
}

TEST(RenderSurfacePostScript, DpiPlaysNoPart)
{
    // Colour, width, outline and fill together, so a resolution slipping into coordinates or
    // widths would show. Both surfaces have the same size in millimetres.
    const auto draw = [](RenderSurface& s) {
        s.SetDrawingColor(ZephralColor::BlackColor());
        s.SetLineWidth(0.3);
        s.DrawRectangle(1, 2, 3, 4, true);
        s.FillCircle(5, 5, 1, true);
    };
    Surface low = PS(OutputColorModels::CMYK, 72), high = PS(OutputColorModels::CMYK, 600);
    draw(*low);
    draw(*high);
    EXPECT_EQ(low->PostScript(false), high->PostScript(false));
}

TEST(RenderSurfacePostScript, NestedSurfaceAtScaleOneAndAtAnotherScale)
{
    // Makes a new child for each use, with a colour and a fill of its own.
    const auto child = [] {
        Surface c = PS();
        c->SetDrawingColor(Cmyk(0, 0, 0, 1));
        c->FillRectangle(0, 0, 1, 1, true);
        return c;
    };
    const QByteArray childLines = "0.000 0.000 0.000 1.000 setcmykcolor\n"
                                  "n 0.0000 0.0000 m 0.0000 1.0000 l 1.0000 1.0000 l 1.0000 0.0000 l c f\n";
    struct Case {
        // At scale 1 the child's own scale line is left out, because the parent already works in
        // millimetres. At another scale it stays in, and the factor before it is divided by it: 3
        // / 2.83464567 = 1.05833333, so the two together give 3.
        double scale;
        QByteArray lines;
    } cases[] = {
        {1, "gsave\n10.00000 20.00000 t\n" + childLines + "grestore\n"},
        {3,
         "gsave\n10.00000 20.00000 t\n1.05833333 1.05833333 sc\n" + QByteArray(ScaleLine) + childLines + "grestore\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Surface parent = PS();
        // Colour and width are set before nesting, to see afterwards whether the parent still
        // remembers them.
        parent->SetDrawingColor(ZephralColor::WhiteColor());
        parent->SetLineWidth(0.2);
        parent->DrawRenderSurface(10, 20, child(), c.scale);
        EXPECT_EQ(Drawn(*parent), "0.000 0.000 0.000 0.000 setcmykcolor\n0.200000 setlinewidth\n" + Text(c.lines));
        // The child's colour ends at grestore; the parent's remembered colour and
        // its miter flag are unchanged.
        parent->SetDrawingColor(ZephralColor::WhiteColor());
        // The parent's first outline, so the join and miter line is due now and must directly
        // follow grestore.
        parent->DrawRectangle(0, 0, 1, 1, false);
        EXPECT_TRUE(QByteArray::fromStdString(Drawn(*parent))
                        .endsWith("grestore\n0 setlinejoin 10.0 setmiterlimit\n"
                                  "n 0.00000 0.00000 m 0.00000 1.00000 l 1.00000 1.00000 l 1.00000 0.00000 l c "
                                  "stroke\n"));
    }

    // Two children in drawing order, and a grandchild through a child.
    Surface parent = PS(), middle = PS();
    // The offsets add up through the nested gsave pairs: the grandchild at (1, 1) in a child at
    // (2, 3) lands at (3, 4) on the parent.
    middle->DrawRenderSurface(1, 1, child(), 1);
    parent->DrawRenderSurface(0, 0, child(), 1);
    parent->DrawRenderSurface(2, 3, middle, 1);
    EXPECT_EQ(Drawn(*parent),
              Text("gsave\n0.00000 0.00000 t\n" + childLines + "grestore\n" +
                   "gsave\n2.00000 3.00000 t\ngsave\n1.00000 1.00000 t\n" + childLines + "grestore\ngrestore\n"));
}

TEST(RenderSurfacePostScript, NestingHandsOnGlyphUseOnlyBetweenPostScriptSurfaces)
{
    Surface parent = PS(), child = PS();
    parent->GlyphsA() = {65, 66};
    child->GlyphsA() = {66, 48, 65, 49};
    child->GlyphsB() = {50};
    parent->DrawRenderSurface(0, 0, child, 1);
    // A child's body is taken over without its prolog, so the parent must define the child's
    // glyphs. Codes it already has (66 and 65) are skipped, the new ones are appended in the
    // child's order, and the parent's own order is kept.
    EXPECT_EQ(parent->GlyphsA(), (std::vector<std::int64_t>{65, 66, 48, 49}));
    EXPECT_EQ(parent->GlyphsB(), (std::vector<std::int64_t>{50}));

    // Other back ends, or no child: nothing changes on either side.
    auto raster = std::make_shared<RenderSurface>(1, OutputColorModels::CMYK, 10, 10, 72);
    // Code 70 occurs on no other surface here, so it would show up in the parent's list if a
    // raster child handed on its glyphs.
    raster->GlyphsA() = {70};
    const QByteArray before = parent->PostScript(true);
    parent->DrawRenderSurface(0, 0, raster, 1);
    parent->DrawRenderSurface(0, 0, nullptr, 1);
    // The other way round: a raster parent doesn't take over glyph codes from a PostScript child
    // either.
    raster->DrawRenderSurface(0, 0, child, 1);
    EXPECT_EQ(parent->PostScript(true), before);
    EXPECT_EQ(parent->GlyphsA(), (std::vector<std::int64_t>{65, 66, 48, 49}));
    EXPECT_EQ(raster->GlyphsA(), (std::vector<std::int64_t>{70}));
}

TEST(RenderSurfacePostScript, PrologDefinesTheUsedGlyphsInOrder)
{
    Surface s = PS();
    // Out of order, and with codes that must add nothing to the prolog: -1, 32 and 300 get no
    // definition in the document expected below.
    s->GlyphsA() = {66, 65, -1, 32, 300};
    s->GlyphsB() = {0xFC};
    const QByteArray doc = s->PostScript(false);
    // Writing the whole document sorts the surface's own list in place. The codes without a
    // definition stay in it.
    EXPECT_EQ(s->GlyphsA(), (std::vector<std::int64_t>{-1, 32, 65, 66, 300}));

    // The procedures are trimmed because the prolog gives each one a single line feed, whatever
    // white space surrounds the text from OCRFonts.
    const QByteArray a = OCRFonts::A(65).trimmed().toLatin1(), b = OCRFonts::A(66).trimmed().toLatin1(),
                     u = OCRFonts::B(0xFC).trimmed().toLatin1();
    // With an empty procedure the comparison would say little about the definitions, so text for
    // code 65 is required first.
    ASSERT_FALSE(a.isEmpty());
    // Face A comes before face B, and codes ascend within a face: 65, 66, then 0xFC. The order in
    // which the glyphs were listed plays no part.
    EXPECT_EQ(Text(doc), Text(QByteArray(Prolog) + a + '\n' + b + '\n' + u + '\n' + "%%EndProlog\n\n" + ScaleLine +
                              "showpage\n%%EOF\n"));
}
