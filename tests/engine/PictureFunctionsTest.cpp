/*
 * Checks how an encoder or a layer becomes a picture at a requested resolution and how a preview
 * is scaled from it. RecordingEncoder notes the resolution and width adjustment it finds during
 * Render, and the tests compare these with the values it holds before and after. It can also throw
 * or draw nothing, which shows what is restored and what is reported in those cases.
 * ForeignGenerator offers the same interface without being a BarcodeBase, and must get no picture.
 * Each test builds its own encoders, so the tests share no state.
 */
#include "engine/PictureFunctions.h"

#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/ZephralColor.h"
#include "platform/Errors.h"
#include "platform/Picture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace PictureFunctions;

// A 10 x 5 mm black rectangle that notes the state it was drawn with; while
// Empty, the same size with nothing drawn.
class RecordingEncoder : public BarcodeBase {
public:
    // With the height below, this fixes the expected pixel counts, which are rounded up: 10 mm at
    // 600 DPI is 10 / 25.4 * 600 = 236.2, so 237 pixels.
    double MillimeterWidth() override { return 10; }
    double MillimeterHeight() override { return 5; }
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override
    {
        // Counted and noted before the throw and the empty return, so a test can see the state
        // even of a render that failed.
        ++Renders;
        SeenDPI = DPI();
        SeenAdjustment = WidthAdjustment();
        if (Fail) {
            throw Platform::NilObjectException(QStringLiteral("no value"));
        }
        if (Empty) {
            return nullptr;
        }
        // The type is passed on from the caller, so the same encoder can serve for pictures and
        // for PostScript text.
        auto surface =
            std::make_shared<RenderSurface>(type, ColorModel(), MillimeterWidth(), MillimeterHeight(), DPI());
        surface->SetDrawingColor(ColorFront());
        // Covers the left 5 mm of the 10 mm width; the preview test relies on the right half
        // staying empty.
        surface->FillRectangle(0, 0, 5, 5, false);
        return surface;
    }

    int Renders = 0;
    // Stays at -1 until Render runs, which no requested resolution that gets drawn can equal.
    std::int64_t SeenDPI = -1;
    std::int64_t SeenAdjustment = -1;
    bool Fail = false;
    bool Empty = false;
};

// A generator that is no encoder of the engine's own.
class ForeignGenerator : public ZephralBarcodeGenerator {
public:
    double BarHeight() const override { return 0; }
    void SetBarHeight(double) override {}
    std::shared_ptr<Platform::Picture> GeneratePicture() override { return nullptr; }
    QByteArray GeneratePostScript() override { return {}; }
    double MillimeterHeight() override { return 5; }
    QSizeF MillimeterSize() override { return {10, 5}; }
    double MillimeterWidth() override { return 10; }
    std::int64_t PixelHeight() override { return 40; }
    QSizeF PixelSize() override { return {80, 40}; }
    std::int64_t PixelWidth() override { return 80; }
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override
    {
        // A usable surface with plausible sizes, so that the refusal of this generator can't come
        // from a failed or empty render.
        return std::make_shared<RenderSurface>(type, OutputColorModels::RGB, 10, 5, 200);
    }
    std::shared_ptr<BarcodeSettings> SymbSettings() override { return nullptr; }
    void SetSymbSettings(const std::shared_ptr<BarcodeSettings>&) override {}
    double XDimension() const override { return 0; }
    void SetXDimension(double) override {}
};

TEST(PictureFunctionsTest, RendersAtTheRequestedResolutionAndPutsTheEncoderBack)
{
    struct Case {
        std::int64_t EncoderDPI, Adjustment, DPI, SeenAdjustment, Width;
    };
    // The adjustment is in pixels of the encoder's resolution and scales with it, rounded to the
    // nearest: 2 at 200 DPI becomes 2 * 262 / 200 = 2.62, so 3, and -1 becomes -1.31, so -1. An
    // encoder at 0 DPI gives no ratio, and its adjustment of 4 stays 4.
    const Case cases[] = {
        {200, 2, 600, 6, 237},   {200, 2, 262, 3, 104}, {200, -1, 400, -2, 158},
        {200, -1, 262, -1, 104}, {300, 5, 300, 5, 119}, {0, 4, 200, 4, 79},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Adjustment) + " at " + std::to_string(c.EncoderDPI) + " for " +
                     std::to_string(c.DPI));
        auto encoder = std::make_shared<RecordingEncoder>();
        encoder->SetDPI(c.EncoderDPI);
        encoder->SetWidthAdjustment(c.Adjustment);
        const auto picture = BarcodePicture(encoder, c.DPI);
        ASSERT_TRUE(picture);
        EXPECT_EQ(encoder->SeenDPI, c.DPI);
        EXPECT_EQ(encoder->SeenAdjustment, c.SeenAdjustment);
        EXPECT_EQ(picture->Width(), c.Width);
        EXPECT_EQ(encoder->DPI(), c.EncoderDPI);
        EXPECT_EQ(encoder->WidthAdjustment(), c.Adjustment);
    }
}

TEST(PictureFunctionsTest, GivesNoPictureWhereNoneCanBeMade)
{
    auto encoder = std::make_shared<RecordingEncoder>();
    encoder->SetWidthAdjustment(2);
    // No resolution, and resolutions (from damaged files) beyond the largest picture.
    for (const std::int64_t dpi : {std::int64_t(0), std::int64_t(-300), std::int64_t(100000), std::int64_t(1) << 40}) {
        // At 100000 DPI the symbol would take 39371 x 19686 pixels, about 775 million. The shift
        // is done in 64 bits, since 1 << 40 would overflow an int.
        EXPECT_FALSE(BarcodePicture(encoder, dpi)) << dpi;
        EXPECT_EQ(encoder->DPI(), 200);
        EXPECT_EQ(encoder->WidthAdjustment(), 2);
    }
    // The refusal comes before any drawing, so an absurd resolution never reaches the encoder.
    EXPECT_EQ(encoder->Renders, 0);

    // The null pointer is typed because there are overloads for generators and for layers; a bare
    // nullptr would fit both and not compile.
    EXPECT_FALSE(BarcodePicture(std::shared_ptr<ZephralBarcodeGenerator>(), 200));
    EXPECT_FALSE(BarcodePicture(std::make_shared<ForeignGenerator>(), 200));
    EXPECT_FALSE(BarcodePicture(std::make_shared<BarcodeBase>(), 200));
    EXPECT_FALSE(BarcodePreview(std::shared_ptr<ZephralBarcodeGenerator>(), 2));
}

// Restoring has to happen while the exception passes through, as statements placed after the
// render would be skipped. SeenDPI shows that the resolution really had been changed when the
// throw came.
TEST(PictureFunctionsTest, AFailedRenderStillPutsTheEncoderBack)
{
    auto encoder = std::make_shared<RecordingEncoder>();
    encoder->SetWidthAdjustment(2);
    encoder->Fail = true;
    EXPECT_THROW(BarcodePicture(encoder, 600), Platform::NilObjectException);
    EXPECT_EQ(encoder->SeenDPI, 600);
    EXPECT_EQ(encoder->DPI(), 200);
    EXPECT_EQ(encoder->WidthAdjustment(), 2);
}

TEST(PictureFunctionsTest, PicturesOfALayerHoldTheWholeArtwork)
{
    auto encoder = std::make_shared<RecordingEncoder>();
    encoder->SetWidthAdjustment(-1);
    auto layer = std::make_shared<ArtisticLayer>(encoder);
    layer->SetMargins(true);
    // The second round replaces the first, leaving 2.5 mm on each side: 10 + 5 by 5 + 5 mm.
    for (const double margin : {5.0, 2.5}) {
        layer->SetMarginLeft(margin);
        layer->SetMarginRight(margin);
        layer->SetMarginTop(margin);
        layer->SetMarginBottom(margin);
    }
    // 15 x 10 mm of artwork.
    const auto picture = BarcodePicture(layer, 400);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 237);
    EXPECT_EQ(picture->Height(), 158);
    EXPECT_EQ(encoder->SeenDPI, 400);
    EXPECT_EQ(encoder->SeenAdjustment, -2);
    EXPECT_EQ(encoder->DPI(), 200);
    EXPECT_EQ(encoder->WidthAdjustment(), -1);

    const auto preview = BarcodePreview(layer, 1);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->Width(), 78); // 155 pixels at 262 DPI, halved and rounded up
    EXPECT_EQ(encoder->DPI(), 200);

    // Artwork from a damaged file asking for too large a picture gives none:
    // a metre each way at 600 DPI is over 2^28 pixels.
    layer->SetMarginLeft(1000);
    layer->SetMarginTop(1000);
    // The two margins make the artwork 1012.5 x 1007.5 mm, which at 600 DPI is 23918 x 23800
    // pixels, about 569 million.
    EXPECT_FALSE(BarcodePicture(layer, 600));
    EXPECT_EQ(encoder->DPI(), 200);

    EXPECT_FALSE(BarcodePicture(std::shared_ptr<ArtisticLayer>(), 200));
    EXPECT_FALSE(BarcodePicture(std::make_shared<ArtisticLayer>(std::make_shared<ForeignGenerator>()), 200));
    EXPECT_FALSE(BarcodePicture(std::make_shared<ArtisticLayer>(nullptr), 200));
    EXPECT_FALSE(BarcodePicture(layer, 0));
    EXPECT_FALSE(BarcodePreview(std::shared_ptr<ArtisticLayer>(), 2));
}

// The pictures tell whether the encoder drew its symbol: a layer's margins make
// a picture around an encoder that draws nothing. A drawing that ends before
// asking the encoder, or fails in it, tells nothing.
TEST(PictureFunctionsTest, PicturesTellWhetherTheEncoderDrewItsSymbol)
{
    enum class State { Drawing, Empty, Failing };
    struct Case {
        const char* what;
        bool layered;
        State state;
        std::int64_t dpi;
        bool picture;
        // Has three states: true when the encoder drew, false when it was asked and drew nothing,
        // and no value when it was never asked or failed.
        std::optional<bool> told;
    };
    const Case cases[] = {
        {"encoder drawing", false, State::Drawing, 300, true, true},
        {"encoder drawing nothing", false, State::Empty, 300, false, false},
        {"layer drawing", true, State::Drawing, 300, true, true},
        {"layer drawing nothing but its margins", true, State::Empty, 300, true, false},
        {"encoder without resolution", false, State::Drawing, 0, false, std::nullopt},
        {"layer without resolution", true, State::Empty, 0, false, std::nullopt},
        {"layer beyond the largest picture", true, State::Drawing, 100000, false, std::nullopt},
        {"encoder failing", false, State::Failing, 300, false, std::nullopt},
        {"layer failing", true, State::Failing, 300, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto encoder = std::make_shared<RecordingEncoder>();
        encoder->Empty = c.state == State::Empty;
        encoder->Fail = c.state == State::Failing;
        auto layer = std::make_shared<ArtisticLayer>(encoder);
        layer->SetMargins(true);
        std::optional<bool> told;
        std::shared_ptr<Platform::Picture> picture;
        const auto draw = [&] {
            picture = c.layered ? BarcodePicture(layer, c.dpi, told)
                                : BarcodePicture(std::shared_ptr<ZephralBarcodeGenerator>(encoder), c.dpi, told);
        };
        if (c.state == State::Failing) {
            // The throw leaves draw before its assignment, so picture is still null, and the
            // shared checks below hold for this case too.
            EXPECT_THROW(draw(), Platform::NilObjectException);
        } else {
            draw();
        }
        EXPECT_EQ(picture != nullptr, c.picture);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(encoder->DPI(), 200);
        // Previews use their own resolution, not the row's, so the rows with 0 or 100000 DPI would
        // get a picture after all; a failing encoder would throw again.
        if (c.state == State::Failing || c.dpi != 300) {
            continue;
        }
        // The preview at its own resolution and the layer's PostScript tell the same.
        std::optional<bool> preview;
        if (c.layered) {
            EXPECT_EQ(BarcodePreview(layer, 1, preview) != nullptr, c.picture);
            std::optional<bool> postScript;
            // The layer gives PostScript text even when its encoder draws nothing, so the result
            // can't stand in for the flag.
            EXPECT_NE(layer->Render(RenderSurface::PostScriptText, postScript), nullptr);
            EXPECT_EQ(postScript, c.told);
        } else {
            EXPECT_EQ(BarcodePreview(std::shared_ptr<ZephralBarcodeGenerator>(encoder), 1, preview) != nullptr,
                      c.picture);
        }
        EXPECT_EQ(preview, c.told);
    }
    // Nothing to draw with tells nothing either.
    std::optional<bool> told;
    // The same variable goes through all three calls, so a value set by any of them would still be
    // there at the end.
    EXPECT_FALSE(BarcodePicture(std::make_shared<ForeignGenerator>(), 200, told));
    EXPECT_FALSE(BarcodePicture(std::make_shared<ArtisticLayer>(std::make_shared<ForeignGenerator>()), 200, told));
    EXPECT_FALSE(BarcodePreview(std::shared_ptr<ArtisticLayer>(), 2, told));
    EXPECT_EQ(told, std::nullopt);
}

TEST(PictureFunctionsTest, PreviewsScaleByHalfTheFactor)
{
    auto encoder = std::make_shared<RecordingEncoder>();
    const auto full = BarcodePicture(encoder, PreviewDPI);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->Width(), 104);
    // Factor 2 is full size and must return the same picture object, not a scaled copy.
    EXPECT_EQ(BarcodePreview(full, 2), full);

    const auto preview = BarcodePreview(encoder, 1);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->Width(), 52);
    EXPECT_EQ(preview->Height(), 26);
    // The left half is the drawn rectangle, the right half stays transparent.
    EXPECT_EQ(qAlpha(preview->Image().pixel(10, 13)), 255);
    // The drawn part ends near column 26 of 52; columns 10 and 45 lie far enough from that edge
    // not to meet pixels blended by the scaling.
    EXPECT_EQ(qAlpha(preview->Image().pixel(45, 13)), 0);

    auto odd = std::make_shared<Platform::Picture>(101, 51);
    const struct {
        double Factor;
        // Sides are multiplied by half the factor and rounded to the nearest, halves up: 101 * 0.5
        // = 50.5 gives 51, and 101 * 0.01 = 1.01 gives 1.
        int Width, Height;
    } cases[] = {{1, 51, 26}, {3, 152, 77}, {0.02, 1, 1}};
    for (const auto& c : cases) {
        const auto scaled = BarcodePreview(odd, c.Factor);
        ASSERT_TRUE(scaled) << c.Factor;
        EXPECT_EQ(scaled->Width(), c.Width);
        EXPECT_EQ(scaled->Height(), c.Height);
    }
    // Zero and negative factors give no picture, nor does 0.001, where 101 * 0.0005 rounds to 0
    // pixels, nor 1e9, where the result would be far too large.
    for (const double factor : {0.0, -1.0, 0.001, 1e9}) {
        EXPECT_FALSE(BarcodePreview(odd, factor)) << factor;
    }
    EXPECT_FALSE(BarcodePreview(std::shared_ptr<Platform::Picture>(), 1));
}

} // namespace
