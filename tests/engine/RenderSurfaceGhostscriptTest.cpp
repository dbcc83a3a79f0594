// Both back ends draw the same picture: the PostScript document rendered by
// Ghostscript at 600 DPI agrees with the raster surface within one pixel, and
// documents calling the OCR glyph procedures render without error, as wide as
// the shipped faces draw the same text.
#include "engine/OCRFonts.h"
#include "engine/RenderSurface.h"
#include "engine/ZephralColor.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/ResourceLocator.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Surface = std::shared_ptr<RenderSurface>;

constexpr double Side = 25.4; // mm: 72 points, 600 pixels at 600 DPI
constexpr int Dpi = 600;

// Ink mask: pixels with any ink. Ghostscript inks every pixel a fill touches;
// the raster surface's partly covered pixels count alike.
std::vector<bool> Mask(const QImage& picture)
{
    // Converting first makes it valid to read the scan lines as QRgb, whatever format the picture
    // arrives in. Ink is judged by alpha alone, so the picture needs a transparent background: one
    // without an alpha channel converts to alpha 255 and counts as ink throughout.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<bool> mask(std::size_t(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) mask[std::size_t(y) * image.width() + x] = qAlpha(row[x]) > 0;
    }
    return mask;
}

// Pixels of one mask farther than `tolerance` pixels from every pixel of the other.
int Outliers(const std::vector<bool>& a, const std::vector<bool>& b, int size, int tolerance)
{
    // This looks one way only, from the ink of `a` to the ink of `b`, so a full comparison needs a
    // second call with the masks swapped. Both masks must hold size * size entries, row by row.
    int outliers = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (!a[std::size_t(y) * size + x]) continue;
            bool near = false;
            for (int dy = -tolerance; dy <= tolerance && !near; ++dy) {
                for (int dx = -tolerance; dx <= tolerance && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // Positions outside the picture count as no ink. With a tolerance of 1, the
                    // pixel at (0, 0) is compared with just (0, 0), (1, 0), (0, 1) and (1, 1).
                    near = nx >= 0 && ny >= 0 && nx < size && ny < size && b[std::size_t(ny) * size + nx];
                }
            }
            if (!near) ++outliers;
        }
    }
    return outliers;
}

int InkCount(const std::vector<bool>& mask)
{
    return int(std::count(mask.begin(), mask.end(), true));
}

// A surface's document rendered by Ghostscript as an EPS of the drawing's size.
QImage Ghostscript(const QByteArray& document)
{
    return TestSupport::GhostscriptPicture(document, Side, Side, Dpi);
}

void LoadFromSourceTree()
{
    // The folder is set before the load, so that the load runs with the source tree's resources in
    // place.
    Platform::ResourceLocator::SetResourcesFolder(QDir(TestSupport::SourceDir()).filePath(QStringLiteral("resources")));
    OCRFonts::Load();
}

} // namespace

// Draws each case once on a raster surface (type 1) and once on a PostScript surface (type 2),
// then compares the ink of the two pictures in both directions.
TEST(RenderSurfaceBothBackEnds, AgreeWithinOnePixelAt600Dpi)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    struct Case {
        const char* name;
        std::function<void(RenderSurface&)> draw;
    } cases[] = {
        {"bar", [](RenderSurface& s) { s.FillRectangle(3.1, 4.2, 10.3, 5.7, false); }},
        {"bar rounded up", [](RenderSurface& s) { s.FillRectangle(3.13, 4.27, 0.33, 15.7, true); }},
        {"rectangle outline",
         [](RenderSurface& s) {
             // Widths are in millimetres like the coordinates: 0.5 mm is about 11.8 pixels at 600
             // DPI, well above the tolerance of one pixel.
             s.SetLineWidth(0.5);
             s.DrawRectangle(5, 6, 12, 8, false);
         }},
        {"circle outline",
         [](RenderSurface& s) {
             s.SetLineWidth(0.4);
             s.DrawCircle(6, 5, 5, false);
         }},
        {"filled circle", [](RenderSurface& s) { s.FillCircle(4, 4, 6, false); }},
        {"horizontal line",
         [](RenderSurface& s) {
             s.SetLineWidth(0.3);
             s.DrawLine(2, 12, 20, 12);
         }},
        {"vertical line",
         [](RenderSurface& s) {
             s.SetLineWidth(0.25);
             s.DrawLine(7, 20, 7, 3);
         }},
        {"filled hexagon", [](RenderSurface& s) { s.FillHexagon(12, 12, 6, 0); }},
        {"hexagon outline",
         [](RenderSurface& s) {
             s.SetLineWidth(0.6);
             s.DrawHexagon(12, 12, 6, 15, false);
         }},
        {"nested surface",
         [](RenderSurface& s) {
             // The child takes the type of the surface it is drawn on, because a PostScript
             // surface ignores a raster child. Placed at (4, 6) and 10 by 8 mm in size, it ends at
             // (14, 14), inside the 25.4 mm square.
             auto child = std::make_shared<RenderSurface>(s.GetType(), OutputColorModels::CMYK, 10, 8, Dpi);
             child->SetDrawingColor(ZephralColor::BlackColor());
             child->SetLineWidth(0.5);
             child->DrawRectangle(1, 1, 7, 5, false);
             child->FillRectangle(3, 3, 2, 1, false);
             s.DrawRenderSurface(4, 6, child, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface raster = std::make_shared<RenderSurface>(1, OutputColorModels::CMYK, Side, Side, Dpi);
        Surface ps = std::make_shared<RenderSurface>(2, OutputColorModels::CMYK, Side, Side, Dpi);
        for (const Surface& s : {raster, ps}) {
            s->SetDrawingColor(ZephralColor::BlackColor());
            c.draw(*s);
        }
        // `false` asks for the whole document with prolog and showpage; `true` would give the body
        // alone.
        const QImage rendered = Ghostscript(ps->PostScript(false));
        // The sizes are asserted, not just expected, since Outliers indexes both masks as 600 by
        // 600 and would read past the end of a smaller one.
        ASSERT_EQ(rendered.size(), QSize(600, 600));
        ASSERT_EQ(raster->Pict()->Image().size(), QSize(600, 600));
        const auto a = Mask(raster->Pict()->Image()), b = Mask(rendered);
        // Two blank pictures would have no outliers either, so some ink is required first.
        EXPECT_GT(InkCount(a), 100);
        EXPECT_EQ(Outliers(a, b, 600, 1), 0);
        // The swapped call finds ink that Ghostscript draws and the raster surface lacks.
        EXPECT_EQ(Outliers(b, a, 600, 1), 0);
    }
}

TEST(RenderSurfaceBothBackEnds, EveryOCRGlyphProcedureRuns)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    // All procedures of both faces in one document, each called on a grid.
    Surface s = std::make_shared<RenderSurface>(2, OutputColorModels::CMYK, Side, Side, Dpi);
    QByteArray calls;
    int cell = 0;
    for (OCRFonts::Face face : {OCRFonts::Face::A, OCRFonts::Face::B}) {
        auto& glyphs = face == OCRFonts::Face::A ? s->GlyphsA() : s->GlyphsB();
        // Codes run downwards, so the surface's glyph lists are filled in descending order;
        // writing the document sorts them.
        for (int code = OCRFonts::LastCode; code >= 0; --code) {
            // Codes without a procedure are neither listed nor called, and take no cell of the
            // grid.
            if (OCRFonts::Glyph(face, code).isEmpty()) continue;
            glyphs.push_back(code);
            // Sixteen cells to a row, 1.5 mm apart: cell 17 is column 1 of row 1, at (2.0, 2.0).
            // At 0.0012 mm per unit, 1000 glyph units span 1.2 mm and fit in a cell.
            const double x = 0.5 + (cell % 16) * 1.5, y = 0.5 + (cell / 16) * 1.5;
            // A call is the face's letter and the code as two upper-case hex digits, so code 65 of
            // face A becomes A41 and code 10 becomes A0A. gsave and grestore keep the shift and
            // scale of one cell from adding to the next.
            calls += QStringLiteral("gsave %1 %2 t 0.0012 0.0012 sc %3%4 grestore\n")
                         .arg(x)
                         .arg(y)
                         .arg(face == OCRFonts::Face::A ? 'A' : 'B')
                         .arg(QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0')))
                         .toLatin1();
            ++cell;
        }
    }
    // Guards against a loop that found few glyphs and would let the test pass on a nearly empty
    // page.
    ASSERT_GT(cell, 2 * 94);
    QByteArray document = s->PostScript(false);
    // The calls go in just before showpage, after the prolog has defined the procedures and the
    // scale line has set millimetres.
    document.replace("showpage\n", calls + "showpage\n");
    const QImage rendered = Ghostscript(document);
    ASSERT_FALSE(rendered.isNull());
    // An average over the grid, more than 20 inked pixels per glyph; it doesn't prove that a given
    // glyph left ink.
    EXPECT_GT(InkCount(Mask(rendered)), cell * 20);
}

TEST(RenderSurfaceBothBackEnds, OCRTextIsAsWideInPostScriptAsInTheShippedFace)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    LoadFromSourceTree();
    ASSERT_TRUE(OCRFonts::Activated(OCRFonts::Face::A));
    ASSERT_TRUE(OCRFonts::Activated(OCRFonts::Face::B));
    const QString text = QStringLiteral("0123-ABC");
    const double em = 200;        // pixels at 600 DPI
    const double x0 = 1, y0 = 10; // baseline start, mm
    for (OCRFonts::Face face : {OCRFonts::Face::A, OCRFonts::Face::B}) {
        SCOPED_TRACE(OCRFonts::FamilyName(face).toStdString());
        // Raster: the registered face through the graphics context.
        Surface raster = std::make_shared<RenderSurface>(1, OutputColorModels::CMYK, Side, Side, Dpi);
        Platform::Graphics& g = raster->Pict()->Graphics();
        g.SetFontName(OCRFonts::FamilyName(face));
        g.SetFontSize(em);
        // The picture counts y from the top and PostScript from the bottom, so the baseline is
        // flipped: 10 mm is about 236.2 pixels, which puts it near 363.8 in a picture 600 pixels
        // high.
        g.DrawText(text, x0 * Dpi / 25.4, raster->PictFloatingHeight() - y0 * Dpi / 25.4);

        // PostScript: the glyph procedures, one advance apart.
        Surface ps = std::make_shared<RenderSurface>(2, OutputColorModels::CMYK, Side, Side, Dpi);
        // 200 pixels at 600 DPI are 8.4667 mm, and a thousandth of that is 0.0084666667 mm per
        // unit. It must match the font size given to the raster side.
        const double scale = em / Dpi * 25.4 / 1000; // mm per glyph unit
        // Shift and scale are set once for the whole text, so the advances that follow are in
        // glyph units and add up from letter to letter.
        QByteArray calls = QStringLiteral("%1 %2 t %3 %3 sc").arg(x0).arg(y0).arg(scale, 0, 'f', 10).toLatin1();
        for (QChar ch : text) {
            const char letter = face == OCRFonts::Face::A ? 'A' : 'B';
            (face == OCRFonts::Face::A ? ps->GlyphsA() : ps->GlyphsB()).push_back(ch.unicode());
            // The hex code needs no padding here, as the characters of this text all lie above
            // 0x0F: '-' gives 2D and '0' gives 30. The glyph codes have to be listed before
            // PostScript is called, or the prolog would lack the procedures.
            calls += ' ' + QByteArray(1, letter) + QByteArray::number(ch.unicode(), 16).toUpper() + ' ' +
                     QByteArray::number(OCRFonts::Advance(face), 'f', 4) + " 0 t";
        }
        QByteArray document = ps->PostScript(false);
        document.replace("showpage\n", calls + "\nshowpage\n");
        const QImage rendered = Ghostscript(document);
        ASSERT_EQ(rendered.size(), QSize(600, 600));

        const auto a = Mask(raster->Pict()->Image()), b = Mask(rendered);
        EXPECT_GT(InkCount(a), 1000);
        EXPECT_EQ(Outliers(a, b, 600, 1), 0);
        EXPECT_EQ(Outliers(b, a, 600, 1), 0);
    }
}
