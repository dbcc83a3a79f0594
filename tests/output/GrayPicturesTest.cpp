// PNG and TIFF files of artwork drawn in 8-bit gray (the writers draw large
// pictures so): the bytes of the file made from the 32-bit picture, and a
// gray picture only where the artwork is opaque gray.
#include "OutputFixture.h"

#include "engine/BarcodeBase.h"
#include "engine/RenderSurface.h"
#include "engine/ZephralColor.h"
#include "gs1/GS1ElementString.h"
#include "output/PNGEncoder.h"
#include "output/TIFFEncoder.h"
#include "platform/Picture.h"
#include "symbologies/databar/ZephralDataBarExpanded.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <functional>
#include <vector>

namespace {

using Held = Platform::Picture::Held;

// One artwork and the form its picture takes while gray drawing is on. Each call of make builds a
// new layer, so no case sees changes made to another's.
struct LayerCase {
    const char* name;
    Held held; // of the picture drawn for a gray file
    std::function<std::shared_ptr<ArtisticLayer>()> make;
};

// The value carries its own check digit: the first twelve digits, weighted 1 and 3 in turn, sum to
// 89, which leaves 1 to reach 90.
std::shared_ptr<ArtisticLayer> EAN13(std::int64_t dpi)
{
    auto symbol = std::make_shared<ZephralEAN13>();
    symbol->SetValue(QStringLiteral("4006381333931"));
    symbol->SetDPI(dpi);
    return std::make_shared<ArtisticLayer>(symbol);
}

// A null colour leaves the object with the colour it was made with. The side decides more than the
// place: text on side 3 is turned, which the list below expects to need a colour picture.
std::shared_ptr<ArtisticTextObject> Text(const QString& text, std::int64_t side,
                                         std::shared_ptr<ZephralColor> colour = nullptr)
{
    auto object = std::make_shared<ArtisticTextObject>();
    object->SetText(text);
    object->SetSide(side);
    if (colour) object->SetTextColor(std::move(colour));
    return object;
}

const std::vector<LayerCase>& Layers()
{
    // Built on the first call and kept, so the reference returned stays valid; only the recipes
    // are kept, not the layers.
    static const std::vector<LayerCase> layers = {
        {"EAN-13 with its digits", Held::Gray, [] { return EAN13(300); }},
        {"EAN-13 at 2400 dpi", Held::Gray, [] { return EAN13(2400); }},
        {"EAN-13 with text objects at 1200 dpi", Held::Gray,
         [] {
             auto layer = EAN13(1200);
             layer->TextObjects().push_back(Text(QStringLiteral("Lot 42, best before 2027-01-31"), 1));
             // Black ink alone, with no cyan, magenta or yellow, is a neutral gray, so coloured
             // text of this kind still allows a gray picture.
             layer->TextObjects().push_back(Text(QStringLiteral("Batch 7"), 2, ZephralColor::FromCMYK(0, 0, 0, 0.5)));
             layer->SetMargins(true);
             return layer;
         }},
        {"QR Code", Held::Gray,
         [] {
             auto symbol = std::make_shared<ZephralQRCode>();
             symbol->SetValue(QStringLiteral("https://example.com/gray?size=8-bit"));
             symbol->SetDPI(203);
             return std::make_shared<ArtisticLayer>(symbol);
         }},
        {"DataBar Expanded", Held::Gray,
         [] {
             auto symbol = std::make_shared<DataBar::ZephralDataBarExpanded>();
             symbol->ElementStrings = {
                 std::make_shared<GS1ElementString>(QStringLiteral("01"), QStringLiteral("09501101530003"), QString()),
                 std::make_shared<GS1ElementString>(QStringLiteral("10"), QStringLiteral("LOT42"), QString())};
             symbol->SetDPI(600);
             return std::make_shared<ArtisticLayer>(symbol);
         }},
        {"text objects, margins, a border and trim marks", Held::Gray,
         [] {
             auto layer = EAN13(203);
             layer->TextObjects().push_back(Text(QStringLiteral("Best before 2027-01-31"), 0));
             layer->TextObjects().push_back(Text(QStringLiteral("Batch 7"), 2, ZephralColor::FromCMYK(0, 0, 0, 0.5)));
             layer->SetMargins(true);
             layer->SetBorder(true);
             layer->SetTrimMarks(true);
             return layer;
         }},
        {"gray bars on a gray background", Held::Gray,
         [] {
             auto symbol = std::make_shared<ZephralCode128>();
             symbol->SetValue(QStringLiteral("GRAY-ON-GRAY"));
             symbol->SetDPI(300);
             auto layer = std::make_shared<ArtisticLayer>(symbol);
             layer->GetBase()->SetColorBack(ZephralColor::FromCMYK(0, 0, 0, 0.15));
             layer->GetBase()->SetColorFront(ZephralColor::FromCMYK(0, 0, 0, 0.8));
             return layer;
         }},
        {"text turned on a side", Held::Colour,
         [] {
             // This case and those after it start from the EAN-13 at 300 dpi that the first case
             // expects in gray, and change one thing each. That one change is therefore what calls
             // for 32 bits.
             auto layer = EAN13(300);
             layer->TextObjects().push_back(Text(QStringLiteral("Side"), 3));
             return layer;
         }},
        {"red bars", Held::Colour,
         [] {
             auto layer = EAN13(300);
             layer->GetBase()->SetColorFront(ZephralColor::FromCMYK(0, 1, 1, 0));
             return layer;
         }},
        {"a transparent background", Held::Colour,
         [] {
             auto layer = EAN13(300);
             // The bars and the ground are still neutral here, but an 8-bit gray picture has no
             // alpha channel to hold the transparency.
             layer->GetBase()->SetTransparent(true);
             return layer;
         }},
        {"a blue text object", Held::Colour,
         [] {
             auto layer = EAN13(300);
             layer->TextObjects().push_back(Text(QStringLiteral("Blue"), 0, ZephralColor::FromRGB(0, 0, 255)));
             return layer;
         }},
        {"colour bars", Held::Colour,
         [] {
             auto layer = EAN13(300);
             layer->SetColorBars(true);
             return layer;
         }},
    };
    return layers;
}

// Gives a copy of the picture its resolution in dots per metre, the unit QImage keeps: 300 dpi is
// 300 / 0.0254 = 11811.02, rounded to 11811. QImage shares its data until written to, so the
// caller's picture stays as it was.
QImage WithResolution(const QImage& picture, std::int64_t dpi)
{
    QImage image = picture;
    const int dots = int(std::lround(double(dpi) / 0.0254));
    image.setDotsPerMeterX(dots);
    image.setDotsPerMeterY(dots);
    return image;
}

} // namespace

TEST_F(OutputTest, GrayDrawnFilesAreTheFilesOfTheColourPicture)
{
    ScriptedDialogsInUse scripted;
    // Without document icons: drawing them changes how later text of a 1200 dpi
    // layer is drawn, in 32 bits as in gray.
    BarcodeOutput::SetDocumentIconsWritten(false);
    int number = 0;
    for (const LayerCase& c : Layers()) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("gray%1").arg(++number);
        const auto layer = c.make();
        const std::int64_t dpi = layer->GetBase()->DPI();
        // Drawn before gray drawing is switched on, this is the 32-bit reference that both files
        // are compared with.
        const auto colour = layer->GeneratePicture();
        ASSERT_TRUE(colour);
        ASSERT_EQ(colour->Holds(), Held::Colour);
        {
            // Gray drawing is asked for through this object's lifetime; the braces end it before
            // the saves below, which choose the form for themselves.
            const RenderSurface::GrayPictures gray(0); // at any size
            EXPECT_EQ(layer->GeneratePicture()->Holds(), c.held);
        }
        // The two files, each at most the picture's bytes and a little,
        // where there is room for them.
        const qint64 room = 3 * qint64(colour->Image().sizeInBytes());
        // Three times the picture's bytes: one share for each file and a third for what they may
        // add.
        const QString roomy = TestSupport::FolderWithRoom(room);
        if (roomy.isEmpty()) GTEST_SKIP() << TestSupport::NoFolderWithRoom(room);
        // The folder goes with its files at the end of each pass, so the large pictures do not
        // pile up over the cases.
        QTemporaryDir folder(roomy + QStringLiteral("/gray-XXXXXX"));
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(BarcodeOutput::SavePNG(layer, name, folder.path()));
        const QByteArray png = Read(folder.filePath(name + QStringLiteral(".png")));
        // The expected bytes come straight from the 32-bit picture, so equality covers the pixels,
        // the chosen PNG form and the resolution together.
        EXPECT_TRUE(png == BarcodeOutput::PNG::Encoded(WithResolution(colour->Image(), dpi)));
        ASSERT_TRUE(BarcodeOutput::SaveTIFF(layer, name, folder.path()));
        const QByteArray tiff = Read(folder.filePath(name + QStringLiteral(".tif")));
        // The TIFF encoder takes the resolution as an argument, so the picture needs none set on
        // it.
        EXPECT_TRUE(tiff == BarcodeOutput::TIFFEncoder::Encoded(colour->Image(), double(dpi)));
    }
    BarcodeOutput::SetDocumentIconsWritten(true);
    EXPECT_TRUE(scripted.dialogs->Messages().empty());
}

TEST_F(OutputTest, GrayPicturesEncodeAsTheirColourForm)
{
    // Two levels (1-bit gray), up to sixteen (a palette, in order of first
    // appearance) and more (8-bit gray), with repeated lines.
    struct Case {
        const char* name;
        int levels;
        // As PNG's header writes them: colour type 0 is gray and 3 is a palette.
        int bitDepth, colourType;
    } cases[] = {
        {"black and white", 2, 1, 0},   {"five levels", 5, 4, 3},   {"sixteen levels", 16, 4, 3},
        {"seventeen levels", 17, 8, 0}, {"many levels", 256, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The odd width leaves the last byte of a line part filled at 1 and 4 bits a pixel (301 =
        // 37 * 8 + 5). At 8 bits QImage pads each line to 304 bytes, and the padding must not
        // reach the file.
        QImage gray(301, 40, QImage::Format_Grayscale8);
        for (int y = 0; y < gray.height(); ++y) {
            uchar* line = gray.scanLine(y);
            for (int x = 0; x < gray.width(); ++x) {
                // Runs of three pixels and blocks of four equal lines. With five levels the first
                // line starts with steps 0, 2, 4, 1, 3, that is 0, 127, 255, 63, 191, so a palette
                // in order of appearance differs from a sorted one.
                const int step = ((x / 3) * 7 + (y / 4) * 3) % c.levels;
                line[x] = uchar(c.levels == 2 ? step * 255 : (step * 255) / (c.levels - 1));
            }
        }
        // 300 dpi across and 100 dpi down, so the two axes cannot be mistaken for each other.
        gray.setDotsPerMeterX(11811);
        gray.setDotsPerMeterY(3937);
        const QByteArray bytes = BarcodeOutput::PNG::Encoded(gray);
        // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes. The header's data starts
        // at byte 16 with width and height, four bytes each, which puts the bit depth at 24 and
        // the colour type at 25.
        ASSERT_GT(bytes.size(), 33);
        EXPECT_EQ(int(static_cast<unsigned char>(bytes[24])), c.bitDepth);
        EXPECT_EQ(int(static_cast<unsigned char>(bytes[25])), c.colourType);
        EXPECT_TRUE(bytes == BarcodeOutput::PNG::Encoded(gray.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
        EXPECT_TRUE(
            BarcodeOutput::TIFFEncoder::Encoded(BarcodeOutput::TIFFEncoder::Prepared(gray), 300) ==
            BarcodeOutput::TIFFEncoder::Encoded(gray.convertToFormat(QImage::Format_ARGB32_Premultiplied), 300));
    }
}
