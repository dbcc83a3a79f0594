// Text on both back ends of the render surface.
#include "engine/RenderSurface.h"

#include "SystemFonts.h"
#include "engine/ValueCalculations.h"
#include "engine/ZephralColor.h"
#include "engine/ZephralFont.h"
#include "platform/Picture.h"
#include "support/Oracles.h"

#include <gtest/gtest.h>

namespace {

// 2.83464567 is 72 / 25.4, the points in one millimetre, so after this line the coordinates in the
// body are millimetres. Drawn cuts the line off by its length, so the text here must match what
// the surface writes, down to the newline.
const QByteArray ScaleLine = "2.83464567 2.83464567 sc\n";

// The fixture opens the system fonts once for the suite, before the first test looks a face up by
// name.
class SurfaceText : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseSystemFonts(); }

    // First argument 2 gives the surface whose result is read with PostScript(); the raster tests
    // pass 1 and read Pict(). The page is 50 by 30 mm.
    static std::shared_ptr<RenderSurface> PS()
    {
        return std::make_shared<RenderSurface>(2, OutputColorModels::CMYK, 50, 30, 300);
    }

    // Returns only what the test drew. PostScript(true) gives the body without the prolog, and the
    // leading scale line is dropped by length, not compared. A surface with nothing drawn
    // therefore gives an empty string.
    static std::string Drawn(RenderSurface& s)
    {
        const QByteArray body = s.PostScript(true);
        return body.mid(ScaleLine.size()).toStdString();
    }

    // The lookup is by PostScript name and depends on the installed fonts, hence the ASSERT on its
    // result before the first use.
    static ZephralFont::Ptr Sans() { return ZephralFont::FontWithPostScriptName(QStringLiteral("DejaVuSans")); }
};

// Expected numbers go through the engine's own formatter, so these tests check the order and
// values of the operators and not the rounding of their digits.
QByteArray F(double v, int d)
{
    return ValueCalculations::FormatPS(v, d).toLatin1();
}

} // namespace

TEST_F(SurfaceText, OCRTextWritesGlyphCallsWithTheFaceAdvance)
{
    auto s = PS();
    s->SetFont(ZephralFont::OCRB(), 9, true);
    s->DrawText(3, 4, QStringLiteral("AB"), 0);
    // Glyph procedures draw in thousandths of the type size: 25.4 / 72 / 1000 mm for one point. At
    // 9 pt the scale is 0.003175.
    const double sc = 9 * 0.0003527777777777777;
    // The text is drawn without gsave, so each change must be undone in reverse order. For "AB"
    // that is one advance forward after A, the same advance back after B, then the scale 1 / sc
    // (about 314.96) and the shift by -3, -4.
    const QByteArray expected = F(3, 8) + ' ' + F(4, 8) + " t " + F(sc, 8) + ' ' + F(sc, 8) + " sc B41 " +
                                F(OCRFonts::Advance(OCRFonts::Face::B), 4) + " 0.0000 t B42 " +
                                F(-OCRFonts::Advance(OCRFonts::Face::B), 4) + " 0.0000 t " + F(1 / sc, 8) + ' ' +
                                F(1 / sc, 8) + " sc -3.00000000 -4.00000000 t\n";
    EXPECT_EQ(Drawn(*s), expected.toStdString());
    EXPECT_EQ(s->GlyphsB(), (std::vector<std::int64_t>{0x41, 0x42}));

    // One character: no back-translation; repeated, unknown and spaced characters.
    auto t = PS();
    t->SetFont(ZephralFont::OCRA(), 10, false);
    // At 90 degrees the rotation comes directly before the glyph and is taken back directly after
    // it, inside the scale.
    t->DrawText(0, 0, QStringLiteral("7"), 90);
    // The space and the euro sign call no glyph procedure but still move by one advance. Between
    // the two calls of A37 there are thus three moves: after the 7, the space and the euro sign.
    t->DrawText(0, 0, QStringLiteral("7 \u20ac7"), 0);
    const std::string drawn = Drawn(*t);
    EXPECT_NE(drawn.find(" 90.00000 r A37 -90.00000 r "), std::string::npos) << drawn;
    // The glyph list holds a code once, although 7 is drawn three times, and leaves out characters
    // that have no procedure.
    EXPECT_EQ(t->GlyphsA(), (std::vector<std::int64_t>{0x37}));
    EXPECT_NE(drawn.find("A37 " + F(OCRFonts::Advance(OCRFonts::Face::A), 4).toStdString() + " 0.0000 t " +
                         F(OCRFonts::Advance(OCRFonts::Face::A), 4).toStdString() + " 0.0000 t " +
                         F(OCRFonts::Advance(OCRFonts::Face::A), 4).toStdString() + " 0.0000 t A37"),
              std::string::npos)
        << drawn;
    // The prolog defines the procedures the body calls.
    EXPECT_TRUE(t->PostScript(false).contains("/A37"));
}

TEST_F(SurfaceText, FontTextWithAndWithoutKerning)
{
    ASSERT_TRUE(Sans());
    auto s = PS();
    s->SetFont(Sans(), 10, false);
    // Setting the same font again is not skipped: the font line is expected twice below.
    s->SetFont(Sans(), 10, false);
    s->DrawText(1.5, 2, QStringLiteral("Hi (x)"), 0);
    // Without kerning an empty text still shows an empty string. The 45 degree turn follows the
    // translation; at angle 0 no r is written.
    s->DrawText(1.5, 2, QString(), 45);
    // User space is in millimetres, so the point size is divided by the page scale: 10 pt becomes
    // about 3.5277778.
    const std::string font =
        "/DejaVuSans-Latin1 /DejaVuSans findfont rl " + F(10 / 2.83464567, 7).toStdString() + " scalefont setfont\n";
    EXPECT_EQ(Drawn(*s), font + font + "gsave 1.5000 2.0000 t 0.0000 0.0000 m (Hi \\(x\\)) s grestore\n" +
                             "gsave 1.5000 2.0000 t 45.00000 r 0.0000 0.0000 m () s grestore\n");

    auto k = PS();
    k->SetFont(Sans(), 24, true);
    k->DrawText(0, 0, QStringLiteral("AVA"), 0);
    k->DrawText(0, 0, QString(), 0);
    const std::string kerned = Drawn(*k);
    // "AV" kerns in this face: the text is placed as separate runs.
    EXPECT_NE(kerned.find("gsave 0.0000 0.0000 t 0.0000 0.0000 m (A) s "), std::string::npos) << kerned;
    EXPECT_NE(kerned.find("(V) s"), std::string::npos) << kerned;
    // With kerning an empty text has no runs, so only the translation remains between gsave and
    // grestore.
    EXPECT_NE(kerned.find("gsave 0.0000 0.0000 t grestore\n"), std::string::npos) << kerned;
}

TEST_F(SurfaceText, LiteralsCannotLeaveTheString)
{
    // Parentheses and backslashes get a backslash, since a bare closing parenthesis would end the
    // string and leave the rest to run as operators. Control characters and Latin-1 letters become
    // octal, as 0xE9 becomes \351; a character outside Latin-1 becomes a question mark.
    const struct {
        QString text;
        QByteArray literal;
    } cases[] = {
        {QStringLiteral("a\\b(c)"), "(a\\\\b\\(c\\))"},
        {QStringLiteral("line\nbreak\r\ttab"), "(line\\012break\\015\\011tab)"},
        {QStringLiteral("caf\u00e9 \u20ac"), "(caf\\351 ?)"},
        {QStringLiteral(") showpage ("), "(\\) showpage \\()"},
        {QString(), "()"},
    };
    for (const auto& c : cases) EXPECT_EQ(RenderSurface::StringLiteral(c.text), c.literal) << c.text.toStdString();
}

TEST_F(SurfaceText, IgnoredFontsAndTextBeforeAnyFont)
{
    // A null font and a size of 0 are both dropped without output, and the default face stays in
    // force for the text drawn afterwards.
    auto s = PS();
    s->SetFont(nullptr, 10, true);
    s->SetFont(Sans(), 0, true);
    EXPECT_EQ(Drawn(*s), "");
    // Before any font the default OCR face draws it.
    s->DrawText(0, 0, QStringLiteral("1"), 0);
    EXPECT_NE(Drawn(*s).find(" B31 "), std::string::npos) << Drawn(*s);
}

TEST_F(SurfaceText, RasterTextLandsOnItsBaseline)
{
    // 600 DPI: 25.4 mm square; text at (5 mm, 5 mm) in OCR-B 24 pt.
    RenderSurface s(1, OutputColorModels::RGB, 25.4, 25.4, 600);
    ASSERT_TRUE(s.Pict());
    s.SetDrawingColor(ZephralColor::BlackColor());
    s.SetFont(ZephralFont::OCRB(), 24, true);
    s.DrawText(5, 5, QStringLiteral("8"), 0);
    const QImage& image = s.Pict()->Image();
    // The bounds start inverted so that the first opaque pixel sets them. If nothing is drawn,
    // bottom stays -1 and the baseline check fails.
    int top = image.height(), bottom = -1, left = image.width();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
            }
        }
    }
    // Surface y runs up from the bottom edge and image rows run down: 5 mm is 118.1 pixels, so the
    // baseline is near row 481.9.
    const double baseline = 600 - 5 / 25.4 * 600; // rows from the top
    EXPECT_NEAR(bottom, baseline, 4);
    EXPECT_GT(baseline - top, 100); // a 24 pt digit is about 0.7 of 200 px tall
    EXPECT_GE(left, 5 / 25.4 * 600 - 1);
    EXPECT_LT(left, 5 / 25.4 * 600 + 40); // the digit's side bearing
}

namespace {

// Ink bounds (left, top, right, bottom) of a picture's opaque pixels.
QRect InkBounds(const QImage& image)
{
    // Uniting a null QRect with a pixel gives that pixel, so a blank picture returns an empty
    // rectangle. The right and bottom edges are inclusive.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Both tests are needed: a transparent pixel can have a black colour value, and an
            // opaque white page would otherwise count as ink.
            if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 128) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

TEST_F(SurfaceText, OCRTextAgreesOnBothBackEnds)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    for (const auto& face : {ZephralFont::OCRA(), ZephralFont::OCRB()}) {
        const QString text = QStringLiteral("0123456789");
        RenderSurface raster(1, OutputColorModels::RGB, 60, 12, 600);
        auto ps = std::make_shared<RenderSurface>(2, OutputColorModels::RGB, 60, 12, 600);
        for (RenderSurface* s : {&raster, ps.get()}) {
            s->SetDrawingColor(ZephralColor::BlackColor());
            s->SetFont(face, 18, true);
            s->DrawText(3, 3, text, 0);
        }
        TestSupport::EpsFrame frame;
        frame.hiResBox = true;
        const QImage rendered = TestSupport::GhostscriptPicture(ps->PostScript(false), 60, 12, 600, frame);
        ASSERT_FALSE(rendered.isNull());
        const QRect fromRaster = InkBounds(raster.Pict()->Image());
        const QRect fromPostScript = InkBounds(rendered.convertToFormat(QImage::Format_ARGB32));
        ASSERT_FALSE(fromRaster.isEmpty());
        // Three pixels at 600 dpi are about 0.13 mm.
        EXPECT_NEAR(fromRaster.left(), fromPostScript.left(), 3) << face->FullName().toStdString();
        EXPECT_NEAR(fromRaster.right(), fromPostScript.right(), 3) << face->FullName().toStdString();
        EXPECT_NEAR(fromRaster.bottom(), fromPostScript.bottom(), 3) << face->FullName().toStdString();
        EXPECT_NEAR(fromRaster.top(), fromPostScript.top(), 3) << face->FullName().toStdString();
    }
}

// Qt opens a face at whole pixels; raster text between them is scaled to its
// size, so a long line ends where the PostScript line ends at any resolution.
TEST_F(SurfaceText, LongRasterTextEndsWhereItsPostScriptEndsAtEveryResolution)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    // Most of these sizes fall between whole pixels: 6 pt at 150 dpi is 12.5, and at 200 dpi
    // 16.67. The last, 6 pt at 300 dpi, is exactly 25. Opening at 12 or 13 instead of 12.5 would
    // be 4 percent off, which adds up over the 40 characters.
    const struct {
        double points;
        std::int64_t dpi; // pixels of the size: points * dpi / 72
    } cases[] = {{6, 150}, {6, 200}, {7, 300}, {8.9, 203}, {6, 300}};
    const QString text = QStringLiteral("(01)09501101530003(3103)000123(15)251231");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " pt at " << c.dpi << " dpi");
        RenderSurface raster(1, OutputColorModels::RGB, 80, 8, c.dpi);
        auto ps = std::make_shared<RenderSurface>(2, OutputColorModels::RGB, 80, 8, c.dpi);
        for (RenderSurface* s : {&raster, ps.get()}) {
            s->SetDrawingColor(ZephralColor::BlackColor());
            s->SetFont(ZephralFont::OCRB(), c.points, false);
            s->DrawText(2, 2, text, 0);
        }
        TestSupport::EpsFrame frame;
        frame.hiResBox = true;
        const QImage rendered = TestSupport::GhostscriptPicture(ps->PostScript(false), 80, 8, c.dpi, frame);
        ASSERT_FALSE(rendered.isNull());
        const QRect fromRaster = InkBounds(raster.Pict()->Image());
        const QRect fromPostScript = InkBounds(rendered.convertToFormat(QImage::Format_ARGB32));
        ASSERT_FALSE(fromRaster.isEmpty());
        EXPECT_NEAR(fromRaster.left(), fromPostScript.left(), 2);
        // The right edge carries the summed error of all advances; the left edge only shows that
        // both lines start together.
        EXPECT_NEAR(fromRaster.right(), fromPostScript.right(), 2);
    }
}

TEST_F(SurfaceText, DocumentWithBothKindsOfTextRendersInGhostscript)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    auto s = PS();
    s->SetDrawingColor(ZephralColor::BlackColor());
    s->SetFont(ZephralFont::OCRB(), 12, true);
    s->DrawText(2, 20, QStringLiteral("0123456789 <>"), 0);
    s->SetFont(Sans(), 12, true);
    // This line joins a rotation, a kerned pair, parentheses and a backslash in one document with
    // OCR glyphs, so the OCR text must have restored the coordinates for it.
    s->DrawText(2, 8, QStringLiteral("Tessaly (AVA) \\ text"), 10);
    // Ghostscript renders it without an error message.
    EXPECT_FALSE(TestSupport::GhostscriptPicture(s->PostScript(false), 50, 30, 150).isNull());
}
