// The two-dimensional encoders in an artwork layer without margins, border or
// marks: the layer's picture is the encoder's own, and it reads back.
#include "TwoDChecks.h"
#include "engine/ArtisticLayer.h"
#include "engine/ZephralColor.h"
#include "platform/Picture.h"
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twod/ZephralPDF417.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Crosses three encoders with four backgrounds. Each pair gets a fresh encoder, so no colour or
// transparency carries over to the next.
TEST(TwoDLayerPicture, WithoutFinishingTheLayersPictureIsTheEncodersOwnOnEveryBackground)
{
    struct Encoder {
        const char* name;
        std::function<std::shared_ptr<BarcodeBase>(const QString&)> make;
    };
    // Takes the pointer in its concrete type, so SetValue is looked up in that class, and only
    // then converts it to the common base.
    const auto made = [](auto encoder, const QString& value) {
        encoder->SetValue(value);
        return std::shared_ptr<BarcodeBase>(encoder);
    };
    const Encoder encoders[] = {
        {"QR Code", [&](const QString& v) { return made(std::make_shared<ZephralQRCode>(), v); }},
        {"Data Matrix", [&](const QString& v) { return made(std::make_shared<ZephralDataMatrix>(), v); }},
        {"PDF417", [&](const QString& v) { return made(std::make_shared<ZephralPDF417>(), v); }},
    };
    struct Background {
        const char* name;
        std::function<void(BarcodeBase&)> set;
    };
    // The first entry changes nothing and so covers the encoder's default colours.
    const Background backgrounds[] = {
        {"white", [](BarcodeBase&) {}},
        {"pale yellow", [](BarcodeBase& b) { b.SetColorBack(ZephralColor::FromRGB(255, 240, 170)); }},
        {"green modules on yellow",
         [](BarcodeBase& b) {
             b.SetColorBack(ZephralColor::FromRGB(255, 240, 170));
             b.SetColorFront(ZephralColor::FromRGB(0, 90, 0));
         }},
        {"transparent", [](BarcodeBase& b) { b.SetTransparent(true); }},
    };
    const QString text = QStringLiteral("Lot 4711, best before 2027");
    for (const Encoder& e : encoders) {
        for (const Background& b : backgrounds) {
            SCOPED_TRACE(std::string(e.name) + " on " + b.name);
            const std::shared_ptr<BarcodeBase> encoder = e.make(text);
            encoder->SetDPI(300);
            // Set before the layer is built and before either picture is drawn, so both pictures
            // show the same resolution and colours.
            b.set(*encoder);
            ArtisticLayer layer(encoder);
            const auto own = encoder->GeneratePicture();
            const auto picture = layer.GeneratePicture();
            ASSERT_TRUE(own && picture);
            // Compares the images' size and pixels, which is stricter than both being readable.
            EXPECT_TRUE(picture->Image() == own->Image());
            // The transparent case can be decoded because Read lays the picture on white first.
            EXPECT_EQ(TwoDChecks::Read(picture->Image()).text, text);
        }
    }
}
