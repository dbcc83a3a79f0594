// A value's control characters in the text line: the picture shows what the
// PostScript shows through Ghostscript, a blank a space wide for each, the
// characters after them where they are in the EPS.
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/twowidth/ZephralCode39.h"

#include "PixelRuns.h"
#include "engine/RenderSurface.h"
#include "engine/ZephralColor.h"
#include "engine/ZephralFont.h"
#include "platform/Picture.h"
#include "support/ApplicationFonts.h"
#include "support/EncoderOracles.h"
#include "support/Oracles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using PixelRuns::Dark;

struct Span {
    int first, last;
};

// The runs of columns holding ink between two rows: one a glyph of text
// whose glyphs do not touch.
std::vector<Span> InkColumns(const QImage& image, int top, int bottom)
{
    std::vector<Span> spans;
    bool inside = false;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y) ink = Dark(image.pixel(x, y));
        if (ink && !inside) spans.push_back({x, x});
        if (ink) spans.back().last = x;
        inside = ink;
    }
    return spans;
}

// The rows below the bars: those under the lowest row that crosses every bar.
int TextTop(const QImage& image)
{
    const int through = image.height() / 3;
    const std::vector<int> bars = PixelRuns::Edges(image, through);
    int y = through;
    while (y + 1 < image.height() && PixelRuns::Edges(image, y + 1) == bars) ++y;
    return y + 1;
}

// The glyphs of the two lines, each from its own origin column, within 3 pixels.
void ExpectSameGlyphs(const std::vector<Span>& drawn, int drawnOrigin, const std::vector<Span>& shown, int shownOrigin,
                      std::size_t glyphs)
{
    ASSERT_EQ(shown.size(), glyphs) << "the EPS's text line";
    ASSERT_EQ(drawn.size(), shown.size()) << "the picture's text line";
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_NEAR(drawn[i].first - drawnOrigin, shown[i].first - shownOrigin, 3) << "glyph " << i;
        EXPECT_NEAR(drawn[i].last - drawnOrigin, shown[i].last - shownOrigin, 3) << "glyph " << i;
    }
}

// The first bar's left edge.
int FirstBar(const QImage& image)
{
    return PixelRuns::Edges(image, image.height() / 3).front();
}

struct Case {
    const char* name;
    std::function<std::unique_ptr<BarcodeBase>()> make;
};

template <class E>
std::unique_ptr<BarcodeBase> With(const QString& value)
{
    auto e = std::make_unique<E>();
    e->SetValue(value);
    return e;
}

const QString Controlled = QStringLiteral("AB\tCD\001E");

class ControlCharacterText : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { TestSupport::LoadApplicationFonts(); }
};

TEST_P(ControlCharacterText, ThePictureShowsTheLineTheEPSShows)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const std::unique_ptr<BarcodeBase> encoder = GetParam().make();
    encoder->SetDPI(300);
    const QImage picture = encoder->GeneratePicture()->Image().convertToFormat(QImage::Format_ARGB32);
    const QImage rendered = TestSupport::GhostscriptPicture(*encoder, 300).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(rendered.isNull());
    // A, B, C, D and E: the tab and the SOH are blanks, placed from the bars.
    ExpectSameGlyphs(InkColumns(picture, TextTop(picture), picture.height()), FirstBar(picture),
                     InkColumns(rendered, TextTop(rendered), rendered.height()), FirstBar(rendered), 5);
}

INSTANTIATE_TEST_SUITE_P(Symbologies, ControlCharacterText,
                         ::testing::Values(Case{"Code128", [] { return With<ZephralCode128>(Controlled); }},
                                           Case{"Code93", [] { return With<ZephralCode93>(Controlled); }},
                                           Case{"Code39", [] { return With<ZephralCode39>(Controlled); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same line on the surface alone, in an OCR face and a named one, with
// every kind of control: C0, DEL and C1.
TEST(ControlCharacterSurfaceText, RasterAndPostScriptAgreeInEveryFace)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    TestSupport::LoadApplicationFonts();
    const QString text = QStringLiteral("AB\tCD\001E\177F\u0085G");
    for (const ZephralFont::Ptr& face :
         {ZephralFont::OCRB(), ZephralFont::FontWithPostScriptName(QStringLiteral("DejaVuSans"))}) {
        ASSERT_TRUE(face);
        SCOPED_TRACE(face->FullName().toStdString());
        RenderSurface raster(1, OutputColorModels::RGB, 60, 12, 300);
        auto ps = std::make_shared<RenderSurface>(2, OutputColorModels::RGB, 60, 12, 300);
        for (RenderSurface* s : {&raster, ps.get()}) {
            s->SetDrawingColor(ZephralColor::BlackColor());
            s->SetFont(face, 18, false);
            s->DrawText(3, 3, text, 0);
        }
        TestSupport::EpsFrame frame;
        frame.hiResBox = true;
        const QImage rendered = TestSupport::GhostscriptPicture(ps->PostScript(false), 60, 12, 300, frame)
                                    .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(rendered.isNull());
        const QImage picture = raster.Pict()->Image().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), rendered.size());
        ExpectSameGlyphs(InkColumns(picture, 0, picture.height()), 0, InkColumns(rendered, 0, rendered.height()), 0, 7);
    }
}

} // namespace
