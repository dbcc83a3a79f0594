// The raster back end of the render surface: picture sizes, the y-axis flip,
// and the pixel rectangles of bars, outlines, circles, polygons and nested
// surfaces.
#include "engine/RenderSurface.h"
#include "engine/ZephralColor.h"
#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using Surface = std::shared_ptr<RenderSurface>;

Surface Raster(double width, double height, std::int64_t dpi, OutputColorModels model = OutputColorModels::CMYK)
{
    return std::make_shared<RenderSurface>(1, model, width, height, dpi);
}

// Bounds of the pixels with any ink.
QRect Ink(const RenderSurface& s)
{
    QRect bounds;
    const QImage& image = s.Pict()->Image();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) > 0) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

TEST(RenderSurfaceRaster, PictureSizes)
{
    struct Case {
        double width, height;
        std::int64_t dpi;
        int pixelWidth, pixelHeight; // 0: no picture
    } cases[] = {
        {25.4, 25.4, 300, 300, 300},
        {10, 10, 300, 119, 119},        // 118.11 rounded up
        {120.65, 120.65, 96, 456, 456}, // 2 ulp over 456: both sides keep it, a square stays square
        {19.05, 19.05, 72, 54, 54},     // 1 ulp over 54: both keep it
        {0.001, 0.001, 72, 1, 1},
        {10, 10, 0, 0, 0},
        {10, 10, -300, 0, 0},
        {10, 0, 300, 0, 0},
        {0, 10, 300, 0, 0},
        {-5, 10, 300, 0, 0},
        {500, 500, 1000, 0, 0}, // 19685 x 19685 pixels: over the area limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2 mm at %3").arg(c.width).arg(c.height).arg(c.dpi).toStdString());
        Surface s = Raster(c.width, c.height, c.dpi);
        EXPECT_EQ(s->GetType(), 1);
        if (c.pixelWidth == 0) {
            EXPECT_EQ(s->Pict(), nullptr);
            EXPECT_EQ(s->PictPixelsPerMillimeter(), 0);
            s->SetDrawingColor(ZephralColor::BlackColor()); // ignored without a picture
            s->FillRectangle(0, 0, 1, 1, true);
            s->DrawLine(0, 0, 1, 1);
            continue;
        }
        ASSERT_NE(s->Pict(), nullptr);
        EXPECT_EQ(s->Pict()->Width(), c.pixelWidth);
        EXPECT_EQ(s->Pict()->Height(), c.pixelHeight);
        EXPECT_EQ(s->Pict()->HorizontalResolution(), c.dpi);
        EXPECT_EQ(s->Pict()->VerticalResolution(), c.dpi);
        EXPECT_EQ(s->PictPixelsPerMillimeter(), c.dpi / 25.4);
        EXPECT_EQ(s->PictFloatingHeight(), c.height / 25.4 * c.dpi);
        EXPECT_TRUE(Ink(*s).isNull()); // transparent until drawn on
    }
}

TEST(RenderSurfaceRaster, SideOverTheLimitRaisesOutOfBounds)
{
    try {
        RenderSurface s(1, OutputColorModels::CMYK, 3000, 1, 300); // 35434 pixels wide
        ADD_FAILURE() << "made";
    } catch (const Platform::OutOfBoundsException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Width/Height needs to be in the range 1-32767"));
    }
}

TEST(RenderSurfaceRaster, PixelRectangles)
{
    // 254 DPI: 10 pixels per millimetre; a 10 mm high drawing is 100 rows.
    struct Case {
        const char* name;
        std::function<void(RenderSurface&)> draw;
        QRect ink;
    } cases[] = {
        {"y axis flipped", [](RenderSurface& s) { s.FillRectangle(0, 0, 1, 1, false); }, QRect(0, 90, 10, 10)},
        {"top of the drawing on row 0", [](RenderSurface& s) { s.FillRectangle(2, 9, 1, 1, false); },
         QRect(20, 0, 10, 10)},
        {"fill keeps its own width", [](RenderSurface& s) { s.FillRectangle(1.04, 2.04, 1.04, 1.04, false); },
         QRect(10, 69, 10, 10)},
        {"fill rounded up", [](RenderSurface& s) { s.FillRectangle(1.04, 2.04, 1.04, 1.04, true); },
         QRect(10, 69, 11, 11)},
        {"aligned fill rounds each edge", [](RenderSurface& s) { s.FillAlignedRectangle(1.06, 2.06, 1.0, 1.0); },
         QRect(11, 69, 10, 10)},
        {"aligned fill whose edges round together", [](RenderSurface& s) { s.FillAlignedRectangle(1, 1, 0.04, 1); },
         QRect()},
        {"outline before any line width", [](RenderSurface& s) { s.DrawRectangle(1, 2, 3, 4, false); },
         QRect(10, 40, 30, 40)},
        {"outline grows by half the line width",
         [](RenderSurface& s) {
             s.SetLineWidth(1);
             s.DrawRectangle(1, 2, 3, 4, false);
         },
         QRect(5, 35, 40, 50)},
        {"circle outline",
         [](RenderSurface& s) {
             s.SetLineWidth(0.2);
             s.DrawCircle(2, 3, 1.07, false);
         },
         QRect(19, 48, 23, 23)},
        {"circle outline rounded up",
         [](RenderSurface& s) {
             s.SetLineWidth(0.2);
             s.DrawCircle(2, 3, 1.07, true);
         },
         QRect(19, 48, 24, 24)},
        {"filled circle",
         [](RenderSurface& s) {
             s.SetLineWidth(0.2);
             s.FillCircle(2, 3, 1.07, false);
         },
         QRect(20, 49, 21, 21)},
        {"filled circle rounded up", [](RenderSurface& s) { s.FillCircle(2, 3, 1.07, true); }, QRect(20, 49, 22, 22)},
        {"horizontal line stays horizontal",
         [](RenderSurface& s) {
             s.SetLineWidth(0.2);
             s.DrawLine(1, 5, 4, 5);
         },
         QRect(10, 49, 30, 2)},
        {"vertical line",
         [](RenderSurface& s) {
             s.SetLineWidth(0.4);
             s.DrawLine(3, 1, 3, 6);
         },
         QRect(28, 40, 4, 50)},
        {"polygon outline centred on its points",
         [](RenderSurface& s) {
             s.SetLineWidth(0.2); // a pen of 2 pixels: (1, 1) becomes (9, 89) for the hanging pen
             s.DrawMiteredPolygon({{1, 1}, {1, 4}, {5, 4}, {5, 1}}, false);
         },
         QRect(9, 59, 42, 32)},
        {"filled polygon where the PostScript fill is",
         [](RenderSurface& s) {
             s.SetLineWidth(0.5);
             s.FillMiteredPolygon({{1, 1}, {1, 4}, {5, 4}, {5, 1}});
         },
         QRect(10, 60, 40, 30)},
        {"hexagon, pointed ends up and down", [](RenderSurface& s) { s.FillHexagon(5, 5, 2, 0); },
         QRect(33, 30, 34, 40)},
        {"polygon of one point",
         [](RenderSurface& s) {
             s.DrawMiteredPolygon({{1, 1}}, false);
         },
         QRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s = Raster(10, 10, 254);
        ASSERT_EQ(s->PictFloatingHeight(), 100);
        s->SetDrawingColor(ZephralColor::BlackColor());
        c.draw(*s);
        EXPECT_EQ(Ink(*s), c.ink);
    }
}

TEST(RenderSurfaceRaster, BarWidthsAt300Dpi)
{
    // A 0.2 mm bar is 2.36 pixels: 3 rounded up, 2 to the nearest.
    for (bool roundUp : {true, false}) {
        Surface s = Raster(5, 5, 300);
        s->SetDrawingColor(ZephralColor::BlackColor());
        s->FillRectangle(1, 0, 0.2, 5, roundUp);
        EXPECT_EQ(Ink(*s).width(), roundUp ? 3 : 2);
        EXPECT_EQ(Ink(*s).height(), roundUp ? 60 : 59); // 59.06 rows
    }
}

TEST(RenderSurfaceRaster, AlignedModulesTileThePixelGrid)
{
    // 0.254 mm modules at 203 DPI are 2.03 pixels. A checkerboard of 40 x 20
    // modules drawn from (0.1 mm, 0.1 mm): every pixel belongs to the module
    // whose rounded edges enclose it, with no seam and no overlap. Across, the
    // edges are those of a grid moved so that the first module starts on a
    // pixel boundary (0.1 mm is 0.799 pixels: 0.201 on), and down those of
    // one moved so that the first module's top is on one.
    const double x = 0.254, p = 203 / 25.4;
    const double shift = std::round(0.1 * p) - 0.1 * p;
    const double width = 41 * x, height = 21 * x;
    Surface s = Raster(width, height, 203);
    s->SetDrawingColor(ZephralColor::BlackColor());
    for (int column = 0; column < 40; ++column) {
        for (int row = 0; row < 20; ++row) {
            if ((column + row) % 2 == 0) s->FillAlignedRectangle(0.1 + column * x, 0.1 + row * x, x, x);
        }
    }
    const QImage& image = s->Pict()->Image();
    const double top = s->PictFloatingHeight();
    const double firstTop = top - (0.1 + x) * p, rowShift = std::round(firstTop) - firstTop;
    int wrong = 0;
    for (int py = 0; py < image.height(); ++py) {
        for (int px = 0; px < image.width(); ++px) {
            int column = -1, row = -1;
            for (int c = 0; c < 40; ++c) {
                if (px >= std::round((0.1 + c * x) * p + shift) && px < std::round((0.1 + (c + 1) * x) * p + shift)) {
                    column = c;
                }
            }
            for (int r = 0; r < 20; ++r) {
                const double upper = std::round(top - (0.1 + (r + 1) * x) * p + rowShift),
                             lower = std::round(top - (0.1 + r * x) * p + rowShift);
                if (py >= upper && py < lower) row = r;
            }
            const bool dark = column >= 0 && row >= 0 && (column + row) % 2 == 0;
            wrong += (qAlpha(image.pixel(px, py)) > 0) != dark;
        }
    }
    EXPECT_EQ(wrong, 0);
    // A row of whole modules: every module 2 or 3 pixels wide, never 1.
    Surface bars = Raster(width, 1, 203);
    bars->SetDrawingColor(ZephralColor::BlackColor());
    for (int column = 0; column < 40; column += 2) bars->FillAlignedRectangle(0.1 + column * x, 0, x, 1);
    const QImage& row = bars->Pict()->Image();
    int run = 0;
    bool dark = false;
    for (int px = static_cast<int>(std::round(0.1 * p)); px <= static_cast<int>(std::round((0.1 + 40 * x) * p)); ++px) {
        const bool d = px < row.width() && qAlpha(row.pixel(px, 0)) > 0;
        if (d == dark) {
            ++run;
            continue;
        }
        if (run > 0) {
            EXPECT_TRUE(run == 2 || run == 3) << "run of " << run << " ending at " << px;
        }
        dark = d;
        run = 1;
    }
}

TEST(RenderSurfaceRaster, EdgesRoundHalvesUpWhateverTheRemainder)
{
    // A half, and the remainders millimetre arithmetic leaves around one, all
    // land on the boundary above; anything else on the nearest.
    struct Case {
        double pixels, edge;
    } cases[] = {{2.5, 3},    {2.5 - 1e-12, 3}, {2.5 + 1e-12, 3}, {7.5, 8},
                 {0.5, 1},    {-0.5, 0},        {-2.5, -2},       {2.4999, 2},
                 {2.5001, 3}, {0, 0},           {-0.3, 0},        {9007199254740992.0, 9007199254740992.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(RenderSurface::PixelEdge(c.pixels), c.edge) << c.pixels;
    }
    // 0.07 mm is not a whole number of millimetres a pixel: 1.27 mm at 150 DPI
    // is 7.5 pixels, yet k x 1.27 x 150 / 25.4 is a hair off k x 7.5 for some k.
    int offHalves = 0;
    for (int k = 1; k < 200; k += 2) {
        const double exact = k * 1.27 * (150 / 25.4);
        offHalves += exact != k * 7.5;
        EXPECT_EQ(RenderSurface::PixelEdge(exact), k * 7.5 + 0.5) << k;
    }
    EXPECT_GT(offHalves, 0);
}

TEST(RenderSurfaceRaster, ModulesOnHalfPixelsLeaveNoSeam)
{
    // A 22 x 22 dark grid of 1.27 mm modules at 150 DPI (7.5 pixels), as Data
    // Matrix draws one: every pixel of its 165 x 165 picture dark, by rows and
    // columns alike, and by separate rectangles as a zint symbol gives them.
    const double x = 1.27, size = 22 * x;
    std::vector<double> columnX, rowY;
    for (int i = 0; i < 22; ++i) {
        columnX.push_back(i * x);
        rowY.push_back(size - (i + 1) * x);
    }
    const std::vector<std::uint8_t> dark(22 * 22, 1);
    Surface grid = Raster(size, size, 150);
    ASSERT_EQ(grid->Pict()->Width(), 165);
    ASSERT_EQ(grid->Pict()->Height(), 165);
    grid->SetDrawingColor(ZephralColor::BlackColor());
    grid->FillAlignedModules(columnX, rowY, x, x, dark);
    Surface rectangles = Raster(size, size, 150);
    rectangles->SetDrawingColor(ZephralColor::BlackColor());
    std::vector<QRectF> run;
    for (int r = 0; r < 22; ++r) {
        for (int c = 0; c < 22; ++c) run.emplace_back(columnX[c], size - double(r + 1) * x, x, x);
    }
    rectangles->FillAlignedRectangles(run);
    for (const Surface& s : {grid, rectangles}) {
        const QImage& image = s->Pict()->Image();
        int light = 0;
        for (int py = 0; py < image.height(); ++py) {
            for (int px = 0; px < image.width(); ++px) light += qAlpha(image.pixel(px, py)) == 0;
        }
        EXPECT_EQ(light, 0);
    }
}

TEST(RenderSurfaceRaster, LineWidthSetsAPenOfAtLeastOnePixel)
{
    struct Case {
        std::int64_t dpi;
        double width, pen;
    } cases[] = {
        {72, 0.1, 1}, // 0.28 pixels
        {254, 0.25, 2.5},
        {254, 0, 1}, // ignored: the picture's default stays
    };
    for (const Case& c : cases) {
        Surface s = Raster(10, 10, c.dpi);
        s->SetLineWidth(c.width);
        EXPECT_DOUBLE_EQ(s->Pict()->Graphics().PenSize(), c.pen);
    }
}

TEST(RenderSurfaceRaster, ColourModelPlaysNoPart)
{
    auto colour = std::make_shared<ZephralColor>(ZephralColor::ColorModels::RGB);
    colour->SetRed(200);
    colour->SetGreen(30);
    colour->SetBlue(90);
    QImage first;
    for (OutputColorModels model : {OutputColorModels::RGB, OutputColorModels::CMYK, OutputColorModels::Grayscale}) {
        Surface s = Raster(10, 10, 254, model);
        s->SetDrawingColor(colour);
        s->SetLineWidth(0.3);
        s->FillRectangle(1, 1, 3, 3, true);
        s->DrawCircle(5, 5, 2, false);
        EXPECT_TRUE(s->DrawingColorLastPostScript().isEmpty());
        EXPECT_EQ(s->Pict()->Image().pixel(20, 80), qRgba(200, 30, 90, 255));
        if (first.isNull()) {
            first = s->Pict()->Image();
        } else {
            EXPECT_EQ(s->Pict()->Image(), first);
        }
    }
}

TEST(RenderSurfaceRaster, NestedPictureLandsScaledAtItsPlace)
{
    // A 100 x 50 pixel child at (2, 3) mm, scale 1.5, into 10 pixels per
    // millimetre with a floating height of 200: left 20, top 95, 150 x 75.
    Surface child = Raster(10, 5, 254);
    ASSERT_EQ(child->Pict()->Width(), 100);
    ASSERT_EQ(child->Pict()->Height(), 50);
    child->SetDrawingColor(ZephralColor::BlackColor());
    child->FillRectangle(0, 0, 10, 5, true);
    child->GlyphsA() = {65};

    Surface parent = Raster(30, 20, 254);
    ASSERT_EQ(parent->PictFloatingHeight(), 200);
    parent->DrawRenderSurface(2, 3, child, 1.5);
    EXPECT_EQ(Ink(*parent), QRect(20, 95, 150, 75));
    EXPECT_TRUE(parent->GlyphsA().empty()); // glyph use is not handed on here

    // At scale 1 transparent parts of the child let the parent show through.
    Surface half = Raster(10, 5, 254);
    half->SetDrawingColor(ZephralColor::BlackColor());
    half->FillRectangle(0, 0, 5, 5, true);
    Surface under = Raster(30, 20, 254);
    under->SetDrawingColor(ZephralColor::RedColor());
    under->FillRectangle(0, 0, 30, 20, true);
    under->DrawRenderSurface(2, 3, half, 1);
    EXPECT_EQ(under->Pict()->Image().pixel(25, 160), qRgba(0, 0, 0, 255));
    EXPECT_EQ(under->Pict()->Image().pixel(75, 160), qRgba(255, 0, 0, 255));

    // A PostScript child draws nothing into a raster parent.
    Surface before = Raster(30, 20, 254);
    before->DrawRenderSurface(0, 0, std::make_shared<RenderSurface>(2, OutputColorModels::CMYK, 10, 10, 254), 1);
    EXPECT_TRUE(Ink(*before).isNull());
}

TEST(RenderSurfaceRaster, NestedPictureAtScaleOneGivesThePaintersPixels)
{
    // Qt's own drawing of the child's picture at its pixel position is the
    // reference: opaque and translucent children, inside the parent and
    // clipped at each edge or wholly outside it.
    struct Child {
        const char* name;
        bool opaque;
        double width; // mm
        bool lastPixelClear;
    };
    const auto child = [](const Child& kind) {
        Surface s = Raster(kind.width, 5, 254); // 10 pixels a millimetre, 50 high
        if (kind.opaque) {
            s->SetDrawingColor(ZephralColor::WhiteColor());
            s->FillRectangle(0, 0, kind.width, 5, true);
        }
        s->SetDrawingColor(ZephralColor::BlackColor());
        s->FillRectangle(1.05, 0.5, 2.33, 3.1, false);
        s->SetLineWidth(0.37);
        s->DrawLine(0.2, 0.3, 9.1, 4.6); // anti-aliased edges
        if (kind.lastPixelClear) {
            QImage& pixels = s->Pict()->Image();
            pixels.setPixel(pixels.width() - 1, pixels.height() - 1, qRgba(0, 0, 0, 0));
        }
        return s;
    };
    const Child children[] = {{"opaque", true, 10, false},
                              {"translucent", false, 10, false},
                              {"opaque, 103 wide", true, 10.3, false},
                              {"opaque but its last pixel, 103 wide", true, 10.3, true}};
    struct Case {
        double x, y; // mm; at 10 pixels a millimetre, left 10x, top 200 - 10y - 50
    } cases[] = {{2, 3}, {-3, 3}, {25, 3}, {2, -3}, {2, 18}, {40, 40}, {-20, 3}};
    for (const Child& kind : children) {
        const Surface drawn = child(kind);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kind.name << " at " << c.x << ", " << c.y);
            Surface parent = Raster(30, 20, 254);
            parent->SetDrawingColor(ZephralColor::RedColor());
            parent->FillRectangle(0, 0, 15, 20, true);
            QImage expected = parent->Pict()->Image().copy();
            {
                QPainter painter(&expected);
                painter.drawImage(QPointF(10 * c.x, 200 - 10 * c.y - 50), drawn->Pict()->Image());
            }
            parent->DrawRenderSurface(c.x, c.y, drawn, 1);
            EXPECT_TRUE(parent->Pict()->Image() == expected);
        }
    }
}

TEST(RenderSurfaceRaster, ASurfaceTakesItsChildsPictureOnlyWhereDrawingItWouldLeaveNothingElse)
{
    // Qt's own drawing of the child at its pixel position on a new picture is
    // the reference whether the surface takes the child's picture or is made
    // with its own and the child drawn on it; the picture is taken only for an
    // opaque child that covers it at its resolution and that nobody else holds.
    struct Case {
        const char* name;
        double width, height; // the child's, mm; the surface is 10 x 5 mm at 254 DPI
        std::int64_t dpi;
        double x, y;
        bool opaque;
        bool held; // a copy of the child's surface is kept
        bool taken;
    } cases[] = {
        {"covering and opaque", 10, 5, 254, 0, 0, true, false, true},
        {"covering, translucent", 10, 5, 254, 0, 0, false, false, false},
        {"a pixel to the right", 10, 5, 254, 0.1, 0, true, false, false},
        {"a pixel narrower", 9.9, 5, 254, 0, 0, true, false, false},
        {"another resolution, the same pixels", 20, 10, 127, 0, 0, true, false, false},
        {"held elsewhere", 10, 5, 254, 0, 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface child = Raster(c.width, c.height, c.dpi);
        if (c.opaque) {
            child->SetDrawingColor(ZephralColor::WhiteColor());
            child->FillRectangle(0, 0, c.width, c.height, true);
        }
        child->SetDrawingColor(ZephralColor::BlackColor());
        child->FillRectangle(1.05, 0.5, 2.33, 3.1, false);
        const Surface kept = c.held ? child : nullptr;
        const QImage childPixels = child->Pict()->Image().copy();
        QImage expected = Raster(10, 5, 254)->Pict()->Image().copy();
        {
            QPainter painter(&expected);
            painter.drawImage(QPointF(std::round(10 * c.x * 254 / double(c.dpi)), 0), childPixels);
        }
        RenderSurface surface(RenderSurface::Raster, OutputColorModels::CMYK, 10, 5, 254, c.x, c.y, child);
        EXPECT_EQ(surface.TookChildPicture(), c.taken);
        ASSERT_TRUE(surface.Pict());
        if (!c.taken) {
            ASSERT_TRUE(child->Pict()) << "the child keeps its picture";
            EXPECT_TRUE(Ink(surface).isNull()) << "a picture of its own";
            surface.DrawRenderSurface(c.x, c.y, child, 1);
        }
        EXPECT_TRUE(surface.Pict()->Image() == expected);
    }
}

TEST(RenderSurfaceRaster, AlignedRectanglesTogetherDrawWhatEachDrawsAlone)
{
    // Filled together or one call each: the same pixels (also where a
    // translucent colour covers a pixel twice) and the same PostScript.
    const double x = 0.254;
    struct Case {
        const char* name;
        std::int64_t dpi;
        std::uint8_t alpha;
        std::vector<QRectF> rectangles;
    } cases[] = {
        {"a row of modules meeting side by side",
         203,
         255,
         {{0.1, 0.1, x, x}, {0.1 + x, 0.1, x, x}, {0.1 + 2 * x, 0.1, x, x}}},
        {"rows of different heights side by side",
         300,
         128,
         {{0.1, 0.1, x, x}, {0.1 + x, 0.1, x, 2 * x}, {0.1 + 2 * x, 0, x, x}}},
        {"overlapping translucent modules",
         203,
         100,
         {{0.1, 0.1, 2 * x, x}, {0.1 + x, 0.1, 2 * x, x}, {0.1, 0.1, x, 3 * x}}},
        {"a gap, a module whose edges round together, then its neighbour",
         72,
         255,
         {{0.1, 0.1, x, x}, {0.1 + 2 * x, 0.1, x, x}, {0.1 + 3 * x, 0.1, 0.01, x}, {0.1 + 3 * x + 0.01, 0.1, x, x}}},
        {"columns given before rows", 600, 200, {{0.1, 0.1, x, x}, {0.1, 0.1 + x, x, x}, {0.1 + x, 0.1, x, x}}},
        {"none", 300, 255, {}},
    };
    for (const Case& c : cases) {
        auto color = ZephralColor::RedColor();
        color->SetAlpha(c.alpha);
        for (std::int64_t type : {RenderSurface::Raster, RenderSurface::PostScriptText}) {
            RenderSurface alone(type, OutputColorModels::RGB, 3, 3, c.dpi),
                together(type, OutputColorModels::RGB, 3, 3, c.dpi);
            alone.SetDrawingColor(color);
            together.SetDrawingColor(color);
            for (const QRectF& r : c.rectangles) alone.FillAlignedRectangle(r.x(), r.y(), r.width(), r.height());
            together.FillAlignedRectangles(c.rectangles);
            if (type == RenderSurface::Raster) {
                EXPECT_TRUE(alone.Pict()->Image() == together.Pict()->Image()) << c.name;
            } else {
                EXPECT_EQ(alone.PostScript(false), together.PostScript(false)) << c.name;
            }
        }
    }
}

TEST(RenderSurfaceRaster, OpaqueRectanglesLeaveThePaintersPixels)
{
    // The painter filling the pixel rectangle the documented mapping gives is
    // the judge: over a transparent, a translucent and an opaque page (filled
    // by FillPage, and by the painter over the whole picture), for rectangles
    // inside, across the edges of and outside the picture.
    struct Case {
        const char* name;
        double width, height;
        std::int64_t dpi;
        QRectF rectangle; // millimetres, lower-left corner
        bool roundUp;
    } cases[] = {
        {"a bar at 300 DPI", 10, 8, 300, {1.1, 0.7, 0.33, 6.1}, false},
        {"a module rounded up at 203 DPI", 7.3, 7.3, 203, {0.254, 0.254, 0.762, 0.762}, true},
        {"edges near half pixels at 72 DPI", 5, 5, 72, {0.1764, 0.1764, 1.0583, 2.1167}, false},
        {"over the lower left corner", 6, 4, 600, {-1.5, -0.7, 3.2, 2.9}, false},
        {"over the upper right corner", 6, 4, 96, {4.9, 3.1, 5, 5}, true},
        {"outside", 6, 4, 300, {7, 1, 2, 2}, false},
        {"the whole page", 9.906, 9.906, 300, {0, 0, 9.906, 9.906}, true},
        {"thinner than half a pixel", 6, 4, 300, {1, 1, 0.03, 2}, false},
        {"at 1200 DPI", 3, 3, 1200, {0.5, 0.25, 1.234, 0.5}, false},
    };
    auto translucent = std::make_shared<ZephralColor>(*ZephralColor::RedColor());
    translucent->SetAlpha(90);
    const std::shared_ptr<ZephralColor> pages[] = {nullptr, translucent, ZephralColor::WhiteColor()};
    for (const Case& c : cases) {
        for (const auto& page : pages) {
            for (const auto& ink : {ZephralColor::BlackColor(), ZephralColor::GreenColor()}) {
                SCOPED_TRACE(::testing::Message()
                             << c.name << (page ? page->Alpha() < 255 ? ", translucent page" : ", white page" : ""));
                RenderSurface direct(1, OutputColorModels::RGB, c.width, c.height, c.dpi);
                RenderSurface painted(1, OutputColorModels::RGB, c.width, c.height, c.dpi);
                ASSERT_TRUE(direct.Pict() && painted.Pict());
                Platform::Graphics& g = painted.Pict()->Graphics();
                if (page) {
                    direct.SetDrawingColor(page);
                    direct.FillPage(c.width, c.height);
                    g.SetDrawingColor(page->ColorValue());
                    g.FillRectangle(0, 0, painted.Pict()->Width(), painted.Pict()->Height());
                }
                direct.SetDrawingColor(ink);
                direct.FillRectangle(c.rectangle.x(), c.rectangle.y(), c.rectangle.width(), c.rectangle.height(),
                                     c.roundUp);
                // (x, y) lands on pixel (round(P x), round(H - P y)); sizes round,
                // or round up.
                const double p = double(c.dpi) / 25.4, h = painted.PictFloatingHeight();
                const auto size = [&](double v) { return c.roundUp ? std::ceil(p * v) : std::round(p * v); };
                g.SetDrawingColor(ink->ColorValue());
                g.FillRectangle(std::round(p * c.rectangle.x()),
                                std::round(h - p * (c.rectangle.y() + c.rectangle.height())), size(c.rectangle.width()),
                                size(c.rectangle.height()));
                EXPECT_TRUE(direct.Pict()->Image() == painted.Pict()->Image());
            }
        }
    }
}

TEST(RenderSurfaceRaster, ModuleGridsLeaveThePaintersPixels)
{
    // A grid of modules filled as rectangles together and as a grid, against
    // the painter filling each module alone: module sizes and offsets whose
    // edges fall anywhere on the pixel grid, some modules outside the picture,
    // over a translucent page, in opaque and translucent ink. The grid's
    // PostScript is that of its rectangles row by row.
    struct Case {
        std::int64_t dpi;
        double module, offset;
        std::uint8_t alpha;
    } cases[] = {
        {72, 0.254, 0, 255},     {203, 0.33, 0.1, 255}, {300, 0.762, 0, 255},  {300, 0.254, -0.3, 255},
        {600, 0.381, 0.05, 255}, {96, 0.5, 0.7, 255},   {203, 0.33, 0.1, 140}, {72, 0.1, 0.02, 255},
    };
    auto page = std::make_shared<ZephralColor>(*ZephralColor::BlueColor());
    page->SetAlpha(120);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dpi << " DPI, " << c.module << " mm modules from " << c.offset
                                          << " mm, ink alpha " << int(c.alpha));
        const int n = 17;
        const double side = n * c.module + 2 * std::abs(c.offset);
        std::vector<double> columnX, rowY;
        for (int i = 0; i < n; ++i) {
            columnX.push_back(c.offset + i * c.module);
            rowY.push_back(c.offset + (n - 1 - i) * c.module);
        }
        std::vector<std::uint8_t> modules;
        std::vector<QRectF> dark;
        for (int r = 0; r < n; ++r) {
            for (int col = 0; col < n; ++col) {
                modules.push_back((r * 7 + col * col * 3) % 5 >= 2 ? 1 : 0);
                if (modules.back() != 0)
                    dark.emplace_back(columnX[std::size_t(col)], rowY[std::size_t(r)], c.module, c.module);
            }
        }
        auto ink = std::make_shared<ZephralColor>(*ZephralColor::BlackColor());
        ink->SetAlpha(c.alpha);
        for (std::int64_t type : {RenderSurface::Raster, RenderSurface::PostScriptText}) {
            RenderSurface grid(type, OutputColorModels::RGB, side, side, c.dpi);
            RenderSurface together(type, OutputColorModels::RGB, side, side, c.dpi);
            RenderSurface alone(type, OutputColorModels::RGB, side, side, c.dpi);
            for (RenderSurface* s : {&grid, &together, &alone}) {
                s->SetDrawingColor(page);
                s->FillPage(side, side);
                s->SetDrawingColor(ink);
            }
            grid.FillAlignedModules(columnX, rowY, c.module, c.module, modules);
            together.FillAlignedRectangles(dark);
            for (const QRectF& r : dark) alone.FillAlignedRectangle(r.x(), r.y(), r.width(), r.height());
            if (type == RenderSurface::Raster) {
                ASSERT_TRUE(grid.Pict() && together.Pict() && alone.Pict());
                EXPECT_TRUE(together.Pict()->Image() == alone.Pict()->Image());
                EXPECT_TRUE(grid.Pict()->Image() == alone.Pict()->Image());
            } else {
                EXPECT_EQ(grid.PostScript(false), alone.PostScript(false));
            }
        }
    }
}
