// Sizes from settings have an upper limit: a huge or infinite number is held
// to 1000 mm (lengths) or 1000 points (text sizes), so that the artwork's size
// stays an ordinary number; not-a-number reads as 0.

#include "engine/ArtisticLayer.h"
#include "engine/ArtisticTextObject.h"
#include "engine/BarcodeSettings.h"
#include "symbologies/books/ZephralISMN.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralUPCAPlusGS1128.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twowidth/ZephralITF14.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

// Each row runs through one loop: a probe sets one size on an object and reads it back with the
// matching getter. The rows 999.5, -2 and -12.5 lie inside the limit and must come back unchanged,
// so a limit that rounded its input or dropped a sign would fail here.
TEST(SizeLimits, HugeSizesAreHeldToTheLimit)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case sets the size to the given number and reads it back.
    using Probe = std::function<double(double)>;
    // The shared pointer is captured by value, so the probe keeps its encoder alive as long as the
    // row lives. The parameter is auto because each symbology is a class of its own.
    const auto bar = [](auto encoder) {
        return Probe([encoder](double v) {
            encoder->SetBarHeight(v);
            return encoder->BarHeight();
        });
    };
    // Setter and getter come as member pointers, so one lambda serves the margin, border and trim
    // mark rows. The layer is built inside the call, so no row sees a length left behind by
    // another.
    const auto layer = [](void (ArtisticLayer::*set)(double), double (ArtisticLayer::*get)() const) {
        return Probe([set, get](double v) {
            ArtisticLayer l(std::make_shared<ZephralEAN13>());
            (l.*set)(v);
            return (l.*get)();
        });
    };
    const auto text = [](void (ArtisticTextObject::*set)(double), double (ArtisticTextObject::*get)() const) {
        return Probe([set, get](double v) {
            ArtisticTextObject t;
            (t.*set)(v);
            return (t.*get)();
        });
    };
    const struct {
        const char* what;
        Probe probe;
        // Compared without a tolerance, since 1000, 999.5 and -12.5 are exact in binary. The
        // offset row takes -1e300 to -1000, so the limit keeps the sign there. 1e39 is past the
        // largest float, about 3.4e38, but still finite as a double.
        double value, expected;
    } cases[] = {
        {"EAN-13 bar height", bar(std::make_shared<ZephralEAN13>()), 1e300, 1000},
        {"EAN-13 bar height", bar(std::make_shared<ZephralEAN13>()), inf, 1000},
        {"EAN-13 bar height", bar(std::make_shared<ZephralEAN13>()), nan, 0},
        {"EAN-13 bar height", bar(std::make_shared<ZephralEAN13>()), 999.5, 999.5},
        {"Code 128 bar height", bar(std::make_shared<ZephralCode128>()), 1e39, 1000},
        {"ITF-14 bar height", bar(std::make_shared<ZephralITF14>()), inf, 1000},
        {"coupon bar height", bar(std::make_shared<ZephralUPCAPlusGS1128>()), 1e300, 1000},
        {"Data Matrix bar height", bar(std::make_shared<ZephralDataMatrix>()), 1e300, 1000},
        {"ISMN bar height", bar(std::make_shared<ZephralISMN>()), 1e300, 1000},
        {"margin left", layer(&ArtisticLayer::SetMarginLeft, &ArtisticLayer::MarginLeft), 1e300, 1000},
        {"margin top", layer(&ArtisticLayer::SetMarginTop, &ArtisticLayer::MarginTop), inf, 1000},
        {"margin bottom", layer(&ArtisticLayer::SetMarginBottom, &ArtisticLayer::MarginBottom), nan, 0},
        {"margin right", layer(&ArtisticLayer::SetMarginRight, &ArtisticLayer::MarginRight), -2, -2},
        {"border weight", layer(&ArtisticLayer::SetBorderWeight, &ArtisticLayer::BorderWeight), 1e39, 1000},
        {"trim marks offset", layer(&ArtisticLayer::SetTrimMarksOffset, &ArtisticLayer::TrimMarksOffset), 1e300, 1000},
        {"trim marks weight", layer(&ArtisticLayer::SetTrimMarksWeight, &ArtisticLayer::TrimMarksWeight), inf, 1000},
        {"text object size", text(&ArtisticTextObject::SetTextSize, &ArtisticTextObject::TextSize), 1e300, 1000},
        {"text object offset", text(&ArtisticTextObject::SetOffset, &ArtisticTextObject::Offset), -1e300, -1000},
        {"text object shift", text(&ArtisticTextObject::SetPositionAdjustment, &ArtisticTextObject::PositionAdjustment),
         inf, 1000},
        {"text object shift", text(&ArtisticTextObject::SetPositionAdjustment, &ArtisticTextObject::PositionAdjustment),
         -12.5, -12.5},
    };
    for (const auto& c : cases) {
        // NaN is unequal to every number, itself included, so a probe that let it through would
        // fail against the expected 0.
        EXPECT_EQ(c.probe(c.value), c.expected) << c.what << " set to " << c.value;
    }
}

// Sizes read from a settings text, where the encoder's own size and the
// layer's lengths meet.
TEST(SizeLimits, SettingsTextsAreHeldToTheLimit)
{
    // The test keeps its own pointer to the encoder because one settings text reaches both
    // objects: bar height and text size are read back from the encoder, the other lengths from the
    // layer.
    auto encoder = std::make_shared<ZephralEAN13>();
    ArtisticLayer layer(encoder);
    layer.SetSettings(BarcodeSettings::FromString("%SETTINGS\n% Value: 5901234123457\n% Bar Height: 1e300 mm\n"
                                                  "% Text Size Automatic: No\n% Text Size: 1e300\n"
                                                  "% Margins: Yes\n% Margin Left: 1e300 mm\n"
                                                  "% Border: Yes\n% Border Weight: 1e300 mm\n"
                                                  "% Trim Marks: Yes\n% Trim Marks Offset: 1e300 mm\n"));
    EXPECT_EQ(encoder->BarHeight(), 1000);
    EXPECT_EQ(encoder->TextSize(), 1000);
    EXPECT_EQ(layer.MarginLeft(), 1000);
    EXPECT_EQ(layer.BorderWeight(), 1000);
    EXPECT_EQ(layer.TrimMarksOffset(), 1000);
    // The artwork stays within a few metres.
    EXPECT_LT(layer.MillimeterWidth(), 8000);
    // The limit holds for each length on its own and not for their sum. Several lengths of 1000 mm
    // may add up, so the bound here is wider than 1000.
    EXPECT_LT(layer.MillimeterHeight(), 8000);
}
