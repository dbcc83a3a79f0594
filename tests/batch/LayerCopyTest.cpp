// A batch's document icons are drawn on background threads from a copy of the
// layer: the copy's pictures, drawn on another thread while the main thread
// draws the original, are those of the original, pixel for pixel.

#include "BatchTestSupport.h"
#include "batch/LayerCopy.h"
#include "catalogue/Generators.h"
#include "engine/ArtisticTextObject.h"
#include "engine/BarcodeSettings.h"
#include "engine/ZephralColor.h"
#include "output/OutputSupport.h"
#include "support/ApplicationFonts.h"

#include <thread>
#include <vector>

using namespace BarcodeVantrel;

namespace {

// Entries go in one by one in the order given, and a vector of pairs lets a key occur more than
// once. WithElements needs both: it repeats the same two keys for each element string.
std::shared_ptr<ArtisticLayer> LayerOf(Zephral::Generators kind,
                                       const std::vector<std::pair<QString, QString>>& entries)
{
    auto settings = std::make_shared<BarcodeSettings>();
    for (const auto& [key, value] : entries) settings->Add(key, value);
    auto layer = std::make_shared<ArtisticLayer>(Zephral::BarcodeGenerator(kind));
    layer->SetSettings(settings);
    return layer;
}

using Entries = std::vector<std::pair<QString, QString>>;

// The settings of element strings (identifier, data field) after the others,
// at 300 dpi.
Entries WithElements(const Entries& elements, Entries others)
{
    // The resolution is added here for every caller, so the entries passed as others leave it out.
    others.emplace_back("Output DPI", "300");
    for (const auto& [ai, data] : elements) {
        // An identifier goes in directly before its own data field, since nothing but the order
        // ties the two together. The GS1-128 case below gives Human Readable, Output DPI,
        // identifier 01, field 09501101530003, identifier 10, field LOT42.
        others.emplace_back("Element Application Identifier", ai);
        others.emplace_back("Element Data Field", data);
    }
    return others;
}

std::shared_ptr<ArtisticTextObject> TextObject(const QString& text, std::int64_t side,
                                               std::shared_ptr<ZephralColor> color)
{
    auto object = std::make_shared<ArtisticTextObject>();
    object->SetText(text);
    object->SetSide(side);
    object->SetTextColor(std::move(color));
    return object;
}

// A case holds a function instead of a layer, so nothing is built until the test body calls make.
struct IconCase {
    const char* name;
    std::function<std::shared_ptr<ArtisticLayer>()> make;
};

// The lambdas capture nothing and the names are string literals, so the cases stay usable after
// this function returns.
std::vector<IconCase> IconCases()
{
    return {
        {"EAN-13 with its text", [] { return BatchTests::EAN13Layer("5901234123457"); }},
        {"QR Code",
         [] {
             return LayerOf(Zephral::Generators::QRCode, {{"Value", "VGVzc2FseSBpY29u"}, {"Output DPI", "300"}});
         }},
        {"coloured, with border, margins and text objects",
         [] {
             auto layer = BatchTests::EAN13Layer("4006381333931", 600);
             layer->GetBase()->SetColorFront(ZephralColor::FromRGB(0x1F, 0x4E, 0x9A));
             layer->GetBase()->SetColorBack(ZephralColor::FromRGB(0xFF, 0xF2, 0xCC));
             layer->SetMargins(true);
             layer->SetBorder(true);
             layer->SetBorderColor(ZephralColor::RedColor());
             layer->TextObjects().push_back(
                 TextObject("Lot 42 / Tessaly", ArtisticTextObject::Top, ZephralColor::FromRGB(0x20, 0x80, 0x30)));
             layer->TextObjects().push_back(
                 TextObject("Best before 2027", ArtisticTextObject::Right, ZephralColor::BlueColor()));
             return layer;
         }},
        {"translucent background",
         [] {
             auto layer = LayerOf(Zephral::Generators::Code128, {{"Value", "TESSALY-0042"}, {"Output DPI", "300"}});
             auto back = ZephralColor::FromRGB(0x40, 0xC0, 0xFF);
             // The alpha is set before the layer is given the colour, so the result does not
             // depend on whether the layer keeps this object or a copy.
             back->SetAlpha(0x60);
             layer->GetBase()->SetColorBack(back);
             layer->SetTrimMarks(true);
             return layer;
         }},
        // A module size between the factor's steps, which reads back as written.
        {"PDF417 at 0.5 mm",
         [] {
             return LayerOf(Zephral::Generators::PDF417,
                            {{"Value", "VGVzc2FseSBQREY0MTc="}, {"Output DPI", "600"}, {"X-Dimension", "0.5 mm"}});
         }},
        // The GS1 kinds validate their element strings through shared tables.
        {"GS1-128",
         [] {
             return LayerOf(Zephral::Generators::GS1128,
                            WithElements({{"01", "09501101530003"}, {"10", "LOT42"}}, {{"Human Readable", "Yes"}}));
         }},
        {"DataBar Expanded Stacked",
         [] {
             return LayerOf(Zephral::Generators::DataBarExpandedStacked,
                            WithElements({{"01", "98898765432106"}, {"3202", "012345"}}, {{"Human Readable", "Yes"}}));
         }},
        {"EAN-13 with GS1-128",
         [] {
             // The value has twelve digits, one short of a full EAN-13 number: the check digit is
             // not given.
             return LayerOf(Zephral::Generators::EAN13PlusGS1128,
                            WithElements({{"8110", "106141410012342501106501013920"}}, {{"Value", "590123412345"}}));
         }},
        {"GS1 Data Matrix",
         [] {
             return LayerOf(Zephral::Generators::DataMatrix,
                            WithElements({{"01", "09501101530003"}, {"17", "270131"}}, {}));
         }},
        {"PDF417 in CMYK",
         [] {
             return LayerOf(
                 Zephral::Generators::PDF417,
                 {{"Value", "VGVzc2FseSBQREY0MTc="}, {"Output DPI", "300"}, {"Foreground", "0.1 0.9 0.2 0.05"}});
         }},
    };
}

class LayerCopyTest : public TestSupport::ApplicationFontsSuite {};

// Works in phases: all copies are made on the main thread, then two threads draw them while this
// one draws the originals, and the pictures are compared only after the join. The ten cases give
// twenty copies and thirty pictures.
TEST_F(LayerCopyTest, IconsOfACopyDrawnOnAnotherThreadAreTheOriginalsPixels)
{
    const std::vector<IconCase> cases = IconCases();
    constexpr int kThreads = 2;
    // Each thread has copies of its own, made here, as the queue's jobs have.
    std::vector<std::shared_ptr<ArtisticLayer>> originals;
    // One index serves throughout: copies[t][i], drawn[t][i], originals[i] and expected[i] all
    // belong to cases[i]. Every loop must therefore add exactly one element per case.
    std::vector<std::vector<std::shared_ptr<ArtisticLayer>>> copies(kThreads);
    for (const IconCase& c : cases) {
        originals.push_back(c.make());
        for (auto& own : copies) {
            own.push_back(IndependentCopy(originals.back()));
            // A failed assertion returns from the test, and at this point no thread has been
            // started.
            ASSERT_TRUE(own.back()) << c.name;
        }
    }
    // The threads draw the copies while the main thread draws the originals.
    std::vector<std::vector<QImage>> drawn(kThreads);
    // No lock guards the results: the outer vector has its full size before the first thread
    // starts, and each thread appends to its own drawn[t] alone.
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes it while threads are
        // already running.
        threads.emplace_back([&, t] {
            for (const auto& copy : copies[t]) {
                const auto picture = BarcodeOutput::Support::DocumentIconPicture(copy);
                // Where no picture comes back, a null image takes its place, so later pictures
                // keep their index and the comparison reports the right case.
                drawn[t].push_back(picture ? picture->Image() : QImage());
            }
        });
    }
    std::vector<QImage> expected;
    for (const auto& original : originals) {
        const auto picture = BarcodeOutput::Support::DocumentIconPicture(original);
        ASSERT_TRUE(picture);
        expected.push_back(picture->Image());
    }
    // The join must come before any read of drawn: it ends the threads' writes and makes them
    // visible here.
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        // Equal sizes are required before the loop indexes both vectors.
        ASSERT_EQ(drawn[t].size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const char* name = cases[i].name;
            // Two null images compare equal, so without this check a case that drew nothing on
            // either side would pass.
            ASSERT_FALSE(expected[i].isNull()) << name;
            // The image comparison below already fails on a different format or size. Checking
            // these separately shows which of them differs.
            EXPECT_EQ(drawn[t][i].format(), expected[i].format()) << name;
            EXPECT_EQ(drawn[t][i].size(), expected[i].size()) << name;
            EXPECT_TRUE(drawn[t][i] == expected[i]) << name << " on thread " << t;
        }
    }
}

// IndependentCopy must give an empty pointer when it cannot promise an equal copy, including for a
// null layer. In the first case the value has thirteen digits, while code set C encodes digits in
// pairs: six pairs leave one digit over, so the order in which value and code set are applied
// changes the content.
TEST_F(LayerCopyTest, NoCopyWithoutAnEncoderOrOfSettingsThatReadBackOtherwise)
{
    const std::vector<std::pair<const char*, std::shared_ptr<ArtisticLayer>>> cases = {
        // Read back, the code set comes before the value and cuts its odd digit.
        {"Code 128 whose settings read back otherwise",
         LayerOf(Zephral::Generators::Code128, {{"Value", "0123456789012"}, {"Code Set", "C"}})},
        {"no encoder", std::make_shared<ArtisticLayer>(nullptr)},
        {"no layer", nullptr},
    };
    for (const auto& [name, layer] : cases) EXPECT_FALSE(IndependentCopy(layer)) << name;
}

} // namespace
