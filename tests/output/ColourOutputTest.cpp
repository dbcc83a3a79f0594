// A symbol's colour and colour model carried through the saved files: the EPS
// as Ghostscript renders it, the PNG as its pixels read.
#include "OutputFixture.h"

#include "engine/ZephralColor.h"
#include "support/Oracles.h"

#include <QImage>

#include <array>
#include <map>

namespace {

// The commonest colour among the picture's opaque pixels that are not white:
// the colour of the bars.
QColor BarColour(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 255 && (pixel & 0xFFFFFF) != 0xFFFFFF) ++counts[pixel];
        }
    }
    QRgb commonest = 0;
    int most = 0;
    for (const auto& [pixel, count] : counts) {
        if (count > most) {
            most = count;
            commonest = pixel;
        }
    }
    return QColor::fromRgba(commonest);
}

// The same among the CMYK samples that are not blank paper.
std::array<int, 4> BarInk(const TestSupport::CmykPicture& picture)
{
    std::map<std::array<int, 4>, int> counts;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const auto ink = picture.Pixel(x, y);
            if (ink != std::array<int, 4>{0, 0, 0, 0}) ++counts[ink];
        }
    }
    std::array<int, 4> commonest{};
    int most = 0;
    for (const auto& [ink, count] : counts) {
        if (count > most) {
            most = count;
            commonest = ink;
        }
    }
    return commonest;
}

} // namespace

TEST_F(OutputTest, TheForegroundColourReachesTheEPSAndThePNG)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    // C 0.8, M 0.4, Y 0, K 0.2 as RGB: (1 - c (1 - k) - k) x 255 for each of
    // C, M and Y gives 0.16, 0.48 and 0.8 of 255, that is 41, 122 and 204.
    const QColor asRgb(41, 122, 204);
    // On a CMYK device the fill keeps its four inks: 0.8, 0.4, 0 and 0.2 of 255.
    const std::array<int, 4> asCmyk{204, 102, 0, 51};
    struct Case {
        const char* name;
        OutputColorModels model;
    };
    const Case cases[] = {{"CMYK", OutputColorModels::CMYK}, {"RGB", OutputColorModels::RGB}};
    ScriptedDialogsInUse scripted;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = Layer(QStringLiteral("COLOUR-26"));
        auto front = std::make_shared<ZephralColor>(ZephralColor::ColorModels::CMYK);
        front->SetCyan(0.8);
        front->SetMagenta(0.4);
        front->SetYellow(0);
        front->SetBlack(0.2);
        layer->GetBase()->SetColorFront(front);
        layer->GetBase()->SetColorModel(c.model);
        const QString name = QStringLiteral("colour-") + QLatin1String(c.name);
        ASSERT_TRUE(BarcodeOutput::SaveEPS(layer, name, mDir.path()));
        ASSERT_TRUE(BarcodeOutput::SavePNG(layer, name, mDir.path()));
        const QString eps = Path(name + QStringLiteral(".eps"));
        const QString png = Path(name + QStringLiteral(".png"));

        const QImage rendered = TestSupport::GhostscriptPicture(eps, 300);
        ASSERT_FALSE(rendered.isNull());
        EXPECT_EQ(TestSupport::DecodeOne(rendered).text, QStringLiteral("COLOUR-26"));
        if (c.model == OutputColorModels::CMYK) {
            const TestSupport::CmykPicture inks = TestSupport::GhostscriptCMYK(eps, 300);
            ASSERT_FALSE(inks.isNull());
            EXPECT_EQ(BarInk(inks), asCmyk);
        } else {
            const QColor bars = BarColour(rendered);
            EXPECT_NEAR(bars.red(), asRgb.red(), 1);
            EXPECT_NEAR(bars.green(), asRgb.green(), 1);
            EXPECT_NEAR(bars.blue(), asRgb.blue(), 1);
        }

        const QImage picture(png);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(BarColour(picture), asRgb);
        EXPECT_EQ(TestSupport::DecodeOne(picture).text, QStringLiteral("COLOUR-26"));
    }
    EXPECT_TRUE(scripted.dialogs->Messages().empty());
}
