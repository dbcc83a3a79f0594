// Raster surfaces made for gray pictures: the same drawing on a surface made
// without it is the oracle. Opaque gray artwork stays in 8-bit gray and holds
// exactly the levels of the 32-bit picture; anything else turns 32-bit and
// equals it.
#include "engine/RenderSurface.h"

#include "SystemFonts.h"
#include "engine/ZephralColor.h"
#include "engine/ZephralFont.h"
#include "platform/Picture.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Surface = std::shared_ptr<RenderSurface>;
using Held = Platform::Picture::Held;

// The fonts are set up once, before the first test of the suite, because several drawings contain
// text.
class SurfaceGray : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseSystemFonts(); }
};

struct Case {
    const char* name;
    double width, height;
    std::int64_t dpi;
    Held held; // of the surface made for gray
    std::function<void(RenderSurface&)> draw;
};

// Only the black channel is used: 0 is white, 1 is black, and 0.3 a light gray.
std::shared_ptr<ZephralColor> Gray(double black)
{
    return ZephralColor::FromCMYK(0, 0, 0, black);
}

// Leaves black as the drawing colour, and the cases rely on that when they draw bars or text
// straight afterwards. The fill also makes the page opaque, without which a picture can't stay in
// 8-bit gray.
void WhitePage(RenderSurface& s, double width, double height)
{
    s.SetDrawingColor(Gray(0));
    s.FillPage(width, height);
    s.SetDrawingColor(Gray(1));
}

Surface Drawn(const Case& c)
{
    auto surface =
        std::make_shared<RenderSurface>(RenderSurface::Raster, OutputColorModels::CMYK, c.width, c.height, c.dpi);
    c.draw(*surface);
    return surface;
}

// Gray at any size.
Surface DrawnGray(const Case& c)
{
    // The request lasts as long as this object, so it needs a name: a temporary would end before
    // Drawn makes the surface. Surfaces that the drawing itself makes, such as Symbol's, fall
    // under it too.
    const RenderSurface::GrayPictures gray(0);
    return Drawn(c);
}

// How many pixels of the gray picture differ from the 32-bit one, which must
// be opaque gray throughout.
int GrayDifferences(const QImage& colour, const QImage& gray)
{
    // -1 marks pictures that can't be compared, by size or because the second isn't 8-bit gray.
    // The caller expects 0, so this fails like a real difference.
    if (colour.size() != gray.size() || gray.format() != QImage::Format_Grayscale8) return -1;
    int differences = 0;
    for (int y = 0; y < colour.height(); ++y) {
        const auto* expected = reinterpret_cast<const QRgb*>(colour.constScanLine(y));
        const uchar* levels = gray.constScanLine(y);
        for (int x = 0; x < colour.width(); ++x) {
            const QRgb p = expected[x];
            // A pixel matches only if it is opaque and its red, green and blue all equal the gray
            // level; a tint of one step in a single channel counts as a difference.
            if (qAlpha(p) != 255 || qRed(p) != levels[x] || qGreen(p) != levels[x] || qBlue(p) != levels[x]) {
                ++differences;
            }
        }
    }
    return differences;
}

std::vector<QRectF> Bars()
{
    std::vector<QRectF> bars;
    // Widths cycle through 0.33, 0.66 and 0.99 mm at a pitch of 0.83 mm, so the widest bars run
    // into their neighbours: bar 2 covers 2.66 to 3.65 and bar 3 starts at 3.49. The last bar ends
    // at 17.43.
    for (int i = 0; i < 20; ++i) bars.emplace_back(1 + i * 0.83, 3.1, 0.33 + (i % 3) * 0.33, 14.2);
    return bars;
}

// Bars and digits on a white surface of their own.
Surface Symbol()
{
    auto symbol = std::make_shared<RenderSurface>(RenderSurface::Raster, OutputColorModels::CMYK, 15, 12, 300);
    WhitePage(*symbol, 15, 12);
    // The bars overrun this 15 by 12 mm surface: those from x = 15.11 on lie outside it, and the
    // others are cut at the top, since they reach up to 17.3.
    symbol->FillAlignedRectangles(Bars());
    symbol->SetFont(ZephralFont::OCRB(), 8, true);
    symbol->DrawText(1, 0.5, QStringLiteral("12345"), 0);
    return symbol;
}

const std::vector<Case>& Cases()
{
    // Built once and kept for the whole run, so references to its entries stay valid.
    static const std::vector<Case> cases = {
        {"bars on a white page", 20, 20, 300, Held::Gray,
         [](RenderSurface& s) {
             WhitePage(s, 20, 20);
             s.FillAlignedRectangles(Bars());
             s.FillRectangle(0.51, 0.77, 5.13, 1.01, false);
             s.FillAlignedRectangle(12.3, 0.4, 3.3, 1.9);
         }},
        {"modules on a gray background", 12, 12, 203, Held::Gray,
         [](RenderSurface& s) {
             s.SetDrawingColor(Gray(0.3));
             // A gray fill over the whole picture makes it opaque just as a white page does, so
             // the case stays gray.
             s.FillRectangle(0, 0, 12, 12, true);
             s.SetDrawingColor(Gray(0.85));
             std::vector<double> columns, rows;
             std::vector<std::uint8_t> dark;
             for (int i = 0; i < 21; ++i) {
                 columns.push_back(1 + i * 0.47);
                 rows.push_back(1 + i * 0.47);
             }
             // 21 rows of 21 modules. Since 21 * 7 is divisible by 3, the row number i / 21 is
             // what shifts the pattern from row to row: module 0 is dark, while module 21, the
             // first of the next row, gives 148 % 3 = 1 and is light.
             for (int i = 0; i < 21 * 21; ++i) dark.push_back(std::uint8_t((i * 7 + i / 21) % 3 == 0));
             s.FillAlignedModules(columns, rows, 0.47, 0.47, dark);
         }},
        {"circles, hexagons, polygons and outlines", 30, 25, 600, Held::Gray,
         [](RenderSurface& s) {
             WhitePage(s, 30, 25);
             s.FillCircle(2.3, 3.1, 1.77, false);
             s.FillCircle(8.3, 3.1, 1.77, true);
             s.SetLineWidth(0.37);
             s.DrawCircle(14.1, 2.2, 2.5, false);
             s.SetDrawingColor(Gray(0.55));
             s.FillHexagon(22.2, 6.3, 2.9, 0);
             s.DrawHexagon(6.2, 15.3, 3.4, 17, false);
             s.FillMiteredPolygon({{12, 12}, {27.3, 14.1}, {19.9, 23.4}});
             s.SetLineWidth(0.21);
             s.DrawMiteredPolygon({{2, 20}, {9.3, 24.1}, {12.9, 18.4}, {5, 17}}, false);
             s.SetDrawingColor(Gray(1));
             s.DrawLine(1, 1, 28.7, 23.9);
             s.DrawLine(1, 12, 28, 12);
             s.DrawRectangle(0.5, 0.5, 28.8, 23.7, true);
         }},
        {"OCR-B text in black and in gray", 40, 12, 300, Held::Gray,
         [](RenderSurface& s) {
             WhitePage(s, 40, 12);
             s.FillAlignedRectangles(Bars());
             s.SetFont(ZephralFont::OCRB(), 9, true);
             s.DrawText(1.3, 1.2, QStringLiteral("4006381333931"), 0);
             s.SetDrawingColor(Gray(0.62));
             s.SetFont(ZephralFont::OCRA(), 7.5, false);
             s.DrawText(20.7, 7.9, QStringLiteral("(01)0950 A"), 0);
         }},
        {"large text, cut by the picture's edges", 30, 10, 2400, Held::Gray,
         [](RenderSurface& s) {
             WhitePage(s, 30, 10);
             s.SetDrawingColor(Gray(0.4));
             s.FillRectangle(0, 4, 30, 3, false);
             s.SetDrawingColor(Gray(1));
             s.SetFont(ZephralFont::OCRB(), 14, true);
             // Negative coordinates start the text left of and below the picture, so its first
             // glyphs are clipped at two edges.
             s.DrawText(-1.1, -0.9, QStringLiteral("978316"), 0);
             s.DrawText(24.2, 7.3, QStringLiteral("148410"), 0);
         }},
        {"text drawn from its outlines, beside bars", 60, 12, 600, Held::Gray,
         [](RenderSurface& s) {
             WhitePage(s, 60, 12);
             s.FillAlignedRectangles(Bars());
             s.SetFont(ZephralFont::OCRB(), 8, true);
             s.DrawText(3.7, 0.8, QStringLiteral("Code128 via zint"), 0);
             s.SetFont(ZephralFont::OCRA(), 11.3, false);
             s.DrawText(21.1, 6.2, QStringLiteral("(01) 0950110153"), 0);
         }},
        // Sizes and places of Code 39's text under bars of 265% to 385%.
        {"large text drawn from its outlines at 300 dpi", 230, 60, 300, Held::Gray,
         [](RenderSurface& s) {
             WhitePage(s, 230, 60);
             double y = 1.52;
             for (const double points : {23.85, 27.45, 31.95, 34.65}) {
                 s.SetFont(ZephralFont::OCRB(), points, true);
                 s.DrawText(78.32 + points / 10, y, QStringLiteral("VGVzc2FseQ=="), 0);
                 // Each line moves up by half its point size in millimetres: the baselines
                 // arguments run 1.52, 13.445, 27.17 and 43.145.
                 y += points / 2;
             }
         }},
        {"a gray symbol placed on a gray page", 25, 20, 300, Held::Gray,
         [](RenderSurface& s) {
             WhitePage(s, 25, 20);
             const Surface child = Symbol();
             s.DrawRenderSurface(4.2, 3.3, child, 1.0);
             // The same child again, now from x = -5 to 10 and y = 12 to 24, so it is cut at the
             // left and at the top. At scale 1 the page stays gray; the case below with scale 0.7
             // turns 32-bit.
             s.DrawRenderSurface(-5, 12, child, 1.0);
         }},
        {"turned text", 20, 30, 300, Held::Colour,
         [](RenderSurface& s) {
             WhitePage(s, 20, 30);
             s.SetFont(ZephralFont::OCRB(), 9, true);
             // The angle of 90 is what makes this case 32-bit; the upright texts above stay gray.
             s.DrawText(10, 2, QStringLiteral("4006381"), 90);
         }},
        {"a symbol scaled onto the page", 25, 20, 300, Held::Colour,
         [](RenderSurface& s) {
             WhitePage(s, 25, 20);
             s.DrawRenderSurface(4.2, 3.3, Symbol(), 0.7);
         }},
        {"no background: transparent", 20, 20, 300, Held::Colour,
         [](RenderSurface& s) {
             // Without a filled page the pixels between the bars remain transparent, which 8-bit
             // gray has no way to hold.
             s.SetDrawingColor(Gray(1));
             s.FillAlignedRectangles(Bars());
         }},
        {"a page that only partly covers the picture", 20, 20, 300, Held::Colour,
         [](RenderSurface& s) {
             s.SetDrawingColor(Gray(0));
             // The fill stops at 19 of 20 mm, and the transparent strip that is left is enough to
             // need the 32-bit form.
             s.FillRectangle(0, 0, 19, 20, false);
         }},
        {"red bars", 20, 20, 300, Held::Colour,
         [](RenderSurface& s) {
             WhitePage(s, 20, 20);
             s.FillAlignedRectangles(Bars());
             // The picture is gray up to here, so the change to 32-bit has to keep the bars
             // already drawn.
             s.SetDrawingColor(ZephralColor::FromCMYK(0, 1, 1, 0));
             s.FillRectangle(2, 2, 5, 5, false);
         }},
        {"translucent text", 40, 12, 300, Held::Colour,
         [](RenderSurface& s) {
             WhitePage(s, 40, 12);
             auto ink = Gray(1);
             // Half-opaque black over white would still come out as opaque gray, yet the picture
             // is expected to turn 32-bit: the ink's alpha decides, not the resulting pixels.
             ink->SetAlpha(128);
             s.SetDrawingColor(ink);
             s.SetFont(ZephralFont::OCRB(), 9, true);
             s.DrawText(1.3, 1.2, QStringLiteral("4006381333931"), 0);
         }},
        {"blue text on gray bars", 40, 12, 300, Held::Colour,
         [](RenderSurface& s) {
             WhitePage(s, 40, 12);
             s.FillAlignedRectangles(Bars());
             s.SetDrawingColor(ZephralColor::FromRGB(0, 0, 255));
             s.SetFont(ZephralFont::OCRB(), 9, true);
             s.DrawText(1.3, 1.2, QStringLiteral("4006381333931"), 0);
         }},
        {"nothing drawn", 10, 10, 300, Held::Clear, [](RenderSurface&) {}},
    };
    return cases;
}

} // namespace

TEST_F(SurfaceGray, GrayArtworkHoldsTheLevelsOfTheColourPicture)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Surface colour = Drawn(c);
        const Surface gray = DrawnGray(c);
        ASSERT_TRUE(colour->Pict() && gray->Pict());
        EXPECT_EQ(colour->Pict()->Holds(), Held::Colour);
        // Must be read before Image() is called on the gray picture, since that call turns it into
        // the 32-bit form, as the last check of the loop confirms.
        ASSERT_EQ(gray->Pict()->Holds(), c.held);
        // Pixels() is compared as 8-bit levels just for the cases that stay gray; the others are
        // covered by the comparison of the 32-bit forms.
        if (c.held == Held::Gray) {
            EXPECT_EQ(GrayDifferences(colour->Pict()->Image(), gray->Pict()->Pixels()), 0);
        }
        // Its 32-bit form is the colour picture, pixel for pixel.
        EXPECT_TRUE(gray->Pict()->Image() == colour->Pict()->Image());
        EXPECT_EQ(gray->Pict()->Holds(), Held::Colour);
    }
}

TEST_F(SurfaceGray, OnlySurfacesMadeWhileAskedAndLargeEnoughAreGray)
{
    // The first case is one that stays gray when asked, so a 32-bit result below can come only
    // from the size limit or from no request being active.
    const Case& bars = Cases().front();
    const auto colour = Drawn(bars)->Pict();
    EXPECT_EQ(colour->Holds(), Held::Colour);
    const std::int64_t pixels = std::int64_t(colour->Width()) * colour->Height();
    {
        // The limit is inclusive: a picture of exactly this many pixels is made gray.
        const RenderSurface::GrayPictures outer(pixels);
        {
            // The inner request replaces the outer one while it lives. Its limit is one pixel too
            // high, so the surface is 32-bit; when it ends, the outer limit applies again.
            const RenderSurface::GrayPictures inner(pixels + 1);
            EXPECT_EQ(Drawn(bars)->Pict()->Holds(), Held::Colour);
        }
        EXPECT_EQ(Drawn(bars)->Pict()->Holds(), Held::Gray);
    }
    EXPECT_EQ(Drawn(bars)->Pict()->Holds(), Held::Colour);
    {
        // Without an argument the default limit applies, and this picture lies below it.
        const RenderSurface::GrayPictures writers;
        EXPECT_EQ(Drawn(bars)->Pict()->Holds(), Held::Colour);
    }
}
