// The preview's Scene view over the built-in mock-up scenes.
#include "editor/preview/ZephralPreview.h"
#include "editor/preview/ZephralViewModeButton.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/PictureFunctions.h"
#include "engine/PointVector.h"
#include "engine/ZephralColor.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopWindow.h"
#include "preview3d/Quadrilateral.h"
#include "preview3d/Scene.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QSignalSpy>
#include <QtMath>
#include <functional>
#include <gtest/gtest.h>

using PhysicalPreview::PerspectiveQuadrilateral;
using PhysicalPreview::Scene;
using ZP = ZephralPreview::ZephralPreview;
using ZephralPreview::ViewModes;

namespace {

// A window filled by one preview, which is made as a child of the content area. The pointer is
// null until CreateControls has run, so the tests read it after creating and showing the window.
class Host : public Platform::DesktopWindow {
public:
    Host() { SetContentSize(640, 520); }
    ZP* preview = nullptr;

protected:
    void CreateControls() override
    {
        preview = new ZP(ContentArea());
        preview->SetBounds(0, 0, 640, 520);
        AddControl(preview);
    }
};

// Each call builds a new generator and a new layer, so giving the preview a second Layer() is a
// change of object even though the value is the same.
std::shared_ptr<ArtisticLayer> Layer()
{
    auto ean = std::make_shared<ZephralEAN13>();
    ean->SetValue(QStringLiteral("5901234123457"));
    return std::make_shared<ArtisticLayer>(ean);
}

// Returns null when no scene has the name, so callers assert the result before using it.
std::shared_ptr<Scene> Named(const std::vector<std::shared_ptr<Scene>>& scenes, const char* name)
{
    for (const auto& s : scenes) {
        if (s->Name() == QLatin1String(name)) {
            return s;
        }
    }
    return nullptr;
}

// Dark pixels inside a rectangle of a grab.
int DarkPixels(const QImage& image, const QRect& area)
{
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
    // inclusive loops here and in the two helpers below. The area must lie within the image.
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            dark += qGray(image.pixel(x, y)) < 60 ? 1 : 0;
        }
    }
    return dark;
}

// The share of a rectangle's pixels in which two grabs differ.
double DifferingShare(const QImage& a, const QImage& b, const QRect& area)
{
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    // The area must not be empty, or this divides zero by zero. A pixel counts as differing on the
    // slightest change of colour, so both grabs must come from the same window size.
    return double(differing) / double(area.width() * area.height());
}

// Pixels of a rectangle of a grab in the barcode's green.
int GreenPixels(const QImage& image, const QRect& area)
{
    int green = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Pure green (0, 255, 0) passes, but an edge pixel blended half with white, about
            // (128, 255, 128), does not, so the count is of solid module pixels.
            green += c.green() > 200 && c.red() < 60 && c.blue() < 60 ? 1 : 0;
        }
    }
    return green;
}

class PreviewScenesTest : public TestSupport::ApplicationFontsSuite {};

} // namespace

TEST(PreviewSceneChoices, JaggiesAndSupersampling)
{
    // A square of the given area turned by the given degrees.
    const auto turned = [](double area, double degrees) {
        // The side is a square root, so width times height may miss the area by a rounding error.
        // The cases near the limit therefore use 299999.999 and 300001 instead of 300000 itself.
        const double side = std::sqrt(area);
        PerspectiveQuadrilateral q(QRectF(0, 0, side, side));
        q.RotateDegrees(degrees);
        return q;
    };
    struct Case {
        double area;
        double degrees;
        bool jaggies;
        bool antiAliased;
    };
    // Jaggies are expected below an area of about 300000 when the turn is 0.5 to 20 degrees off
    // the nearest right angle: 70 is 20 short of 90, 95 is 5 past it, and 135 is 45 from either
    // side. Anti-aliasing agrees with jaggies except at 99999 and 45 degrees, where the small area
    // turns it on; 200000 at 135 degrees, just as far off, gets neither.
    const Case cases[] = {
        {299999.999, 10, true, true}, {300001, 10, false, false}, {200000, 0.4, false, false},
        {200000, 0.5, true, true},    {200000, 20, true, true},   {200000, 20.1, false, false},
        {200000, 70, true, true},     {200000, -10, true, true},  {200000, 95, true, true},
        {200000, 135, false, false},  {99999, 45, false, true},   {100000, 0, false, false},
        {200000, 5, true, true},      {400000, 5, false, false},
    };
    for (const Case& c : cases) {
        const PerspectiveQuadrilateral q = turned(c.area, c.degrees);
        EXPECT_EQ(ZP::Jaggies(q), c.jaggies) << c.area << " " << c.degrees;
        EXPECT_EQ(ZP::PreviewTransformUseAntiAliasing(q), c.antiAliased) << c.area << " " << c.degrees;
    }
}

TEST(PreviewSceneChoices, ScenePictureResolution)
{
    struct Case {
        double wanted;
        std::int64_t ceiling;
        std::int64_t dpi;
    };
    // 40 x 25 mm is 413 x 258 pixels at 262 dots per inch.
    const Case cases[] = {{0, 1200, 262},      {100000, 1200, 262},   {107000, 1200, 270},
                          {400000, 1200, 510}, {4000000, 1200, 1200}, {4000000, 100, 131},
                          {1e9, 20000, 10000}, {400000, 200, 200},    {100000, 200, 262}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZP::ScenePictureResolution(QSizeF(40, 25), c.wanted, c.ceiling), c.dpi)
            << c.wanted << " " << c.ceiling;
    }
}

TEST(PreviewSceneChoices, AnAxisAlignedRectangleIsTurnedNotWarped)
{
    auto picture = std::make_shared<Platform::Picture>(40, 20);
    picture->Image().fill(Qt::black);
    struct Case {
        PerspectiveQuadrilateral q;
        QSize size;
    };
    // The second quadrilateral starts at its lower left corner and goes up to (0, 0), so its first
    // side is the upright one of 600. The 40 by 20 picture is thus given a quarter turn and comes
    // out 300 wide and 600 high.
    const Case cases[] = {
        {PerspectiveQuadrilateral(QRectF(0, 0, 600, 300)), {600, 300}},
        {PerspectiveQuadrilateral(0, 600, 0, 0, 300, 0, 300, 600), {300, 600}},
    };
    for (const Case& c : cases) {
        const auto out = ZP::PreviewTransformAxisAlignedRectangle(picture, c.q);
        ASSERT_TRUE(out);
        EXPECT_EQ(QSize(out->Width(), out->Height()), c.size);
    }
    // The corner at (10, 1) tilts the top edge, so no side-by-side turn fits and the call must
    // refuse it.
    EXPECT_THROW(
        ZP::PreviewTransformAxisAlignedRectangle(picture, PerspectiveQuadrilateral(0, 0, 10, 1, 10, 10, 0, 10)),
        Platform::InvalidArgumentException);
}

TEST_F(PreviewScenesTest, TheSceneViewWarpsTheBarcodeOntoThePhotographOnItsThread)
{
    Scene::UseSceneTable(std::nullopt);
    // This clock moves only through Advance, which makes the measured length of a warp exact. It
    // is declared before the host and so outlives it.
    Platform::ManualTimerClock clock;
    std::unique_ptr<Host> host(Platform::DesktopWindow::Create<Host>());
    host->Show();
    ZP* preview = host->preview;
    preview->SetShowControls(true);
    const auto scenes = Scene::ForSymbology(QStringLiteral("EAN-13"));
    ASSERT_FALSE(scenes.empty());
    preview->AddScenes(&scenes, QStringLiteral("EAN-13"));
    EXPECT_EQ(preview->SceneIndex(), 0);
    EXPECT_TRUE(preview->ViewModeButton()->HasScene());
    preview->SetPreview(Layer(), 1, QString());
    // Kept from before the switch to the scene, for comparison with the finished drawing.
    const QImage checkerboard = preview->grab().toImage();
    preview->SetViewMode(ViewModes::Scene);
    EXPECT_TRUE(preview->SceneIsActive());
    EXPECT_TRUE(preview->SceneIsToScale());
    EXPECT_FALSE(preview->DimensionsDisplayValue().contains(QStringLiteral("NOT TO SCALE")));

    // The scene menu: one row per scene, separators between priority groups, the selection tagged.
    Platform::DesktopPopupMenu* menu = preview->SceneMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->Visible());
    QStringList rows;
    for (std::int64_t i = 0; i < menu->RowCount(); ++i) {
        rows << (menu->RowIsSeparator(i) ? QStringLiteral("-") : menu->RowTextAt(i));
    }
    EXPECT_EQ(rows,
              (QStringList{"Retail Box", "-", "Can Label", "Small Box", "-", "Bottle Label", "-", "Shipping Carton"}))
        << "Shipping Carton serves EAN-13 through \"*\" only: group 0";

    // The spies must be in place before the next grab, since painting is what starts the warp.
    QSignalSpy started(preview, &ZP::SceneThreadStarted);
    QSignalSpy completed(preview, &ZP::SceneThreadCompleted);
    QSignalSpy stopped(preview, &ZP::SceneThreadStopped);
    // The warp has only just started when this is painted, so it shows the photograph without bars
    // and serves as the baseline for counting dark pixels.
    const QImage photoOnly = preview->grab().toImage();
    EXPECT_EQ(started.count(), 1) << "the first paint starts the warp";
    EXPECT_FALSE(preview->SceneThreadProgressVisible()) << "never for the first warp";
    preview->grab();
    EXPECT_EQ(started.count(), 1) << "a second paint starts no second warp";
    // 600 milliseconds pass on the manual clock while the warp is pending, and the signal reports
    // them as 600000 microseconds. This relies on completion being handled in the event loop that
    // wait() runs, after the clock has moved.
    clock.Advance(600);
    ASSERT_TRUE(completed.wait(10000));
    EXPECT_DOUBLE_EQ(completed.at(0).at(0).toDouble(), 600000);
    EXPECT_EQ(stopped.count(), 1);
    const QImage drawn = preview->grab().toImage();
    EXPECT_NE(drawn, checkerboard);
    // The bars stand on the photograph's label where there were none.
    const QRect view = preview->ViewRect()->toRect();
    // The photograph has dark pixels of its own, so the bars are shown by the increase and not by
    // a total.
    EXPECT_GT(DarkPixels(drawn, view), DarkPixels(photoOnly, view) + 200);

    // A new barcode while the last warp took 600 ms: the wheel shows for the next warp.
    preview->SetPreview(Layer(), 1, QString());
    // One stop came from the finished warp, the second comes at once from replacing the layer. The
    // new warp does not start until the next paint.
    EXPECT_EQ(stopped.count(), 2);
    preview->grab();
    EXPECT_EQ(started.count(), 2);
    EXPECT_TRUE(preview->SceneThreadProgressVisible());
    ASSERT_TRUE(completed.wait(10000));
    EXPECT_FALSE(preview->SceneThreadProgressVisible());

    // Another scene from the menu: the cache goes and a new warp starts at the next paint.
    menu->SetSelectedRowIndex(2);
    EXPECT_EQ(preview->SceneAt(preview->SceneIndex())->Name(), QStringLiteral("Can Label"));
    EXPECT_FALSE(preview->HasSceneThread());
    preview->grab();
    EXPECT_EQ(started.count(), 3);
    ASSERT_TRUE(completed.wait(10000));

    // The scene rebuilt from JSON has the same content but is another object, and is refused
    // because scenes are matched by identity with those added.
    EXPECT_THROW(preview->SelectScene(Scene::FromJSON(scenes[0]->ToJSON())), Platform::InvalidArgumentException);
    preview->SelectScene(nullptr);
    EXPECT_EQ(preview->SceneIndex(), -1);
    host->Close();
}

TEST_F(PreviewScenesTest, TheShelfTagIsDrawnAtOnceInItsForcedColours)
{
    Scene::UseSceneTable(std::nullopt);
    std::unique_ptr<Host> host(Platform::DesktopWindow::Create<Host>());
    host->Show();
    ZP* preview = host->preview;
    const auto scenes = Scene::ForSymbology(QStringLiteral("EAN-8"));
    const auto tag = Named(scenes, "Shelf Tag");
    ASSERT_TRUE(tag);
    preview->AddScenes(&scenes, QStringLiteral("EAN-8"));
    // The layer holds an EAN-13 although the scenes were looked up for EAN-8; the preview works
    // with the scenes it is handed. The layer is kept in a variable so that its generator's
    // colours can be compared before and after drawing.
    auto layer = Layer();
    preview->SetPreview(layer, 1, QString());
    preview->SelectScene(tag);
    preview->SetViewMode(ViewModes::Scene);
    EXPECT_TRUE(preview->SceneHasForcedColors());
    EXPECT_EQ(preview->ScaleDisplayValue(), QStringLiteral("COLORS CHANGED FOR SCENE"));
    QSignalSpy started(preview, &ZP::SceneThreadStarted);
    const auto back = std::dynamic_pointer_cast<BarcodeBase>(layer->GetBarcode())->ColorBack();
    const QImage drawn = preview->grab().toImage();
    EXPECT_EQ(started.count(), 0) << "an axis-aligned quadrilateral needs no thread";
    EXPECT_EQ(std::dynamic_pointer_cast<BarcodeBase>(layer->GetBarcode())->ColorBack(), back)
        << "the generator keeps its own colour objects";
    const QRect view = preview->ViewRect()->toRect();
    // The bars are already in the first grab, with no waiting, which together with the absence of
    // a started thread shows that the drawing was immediate.
    EXPECT_GT(DarkPixels(drawn, view), 500);
    host->Close();
}

// A layer given while the Shelf Tag draws it in its forced colours: whatever
// later shows or asks for the flat picture gets the one of the layer and the
// scale last given, the same as a fresh render of it.
TEST_F(PreviewScenesTest, TheFlatPictureOfALayerGivenInAForcedColourSceneIsTheLastOneGivenWhenItShows)
{
    Scene::UseSceneTable(std::nullopt);
    const auto scenes = Scene::ForSymbology(QStringLiteral("QR Code"));
    const auto tag = Named(scenes, "Shelf Tag");
    const auto carton = Named(scenes, "Shipping Carton");
    ASSERT_TRUE(tag && carton);
    // The cases depend on this contrast: the tag replaces the background colour, while the carton
    // leaves both colours alone and so needs the barcode in the layer's own.
    ASSERT_TRUE(tag->BarcodeBackgroundColorForced());
    ASSERT_FALSE(carton->BarcodeColorForced() || carton->BarcodeBackgroundColorForced());
    struct Case {
        const char* what;
        std::function<void(ZP&)> show;
        bool flat; // the grab shows the flat picture
    };
    const Case cases[] = {
        {"the Blank view", [](ZP& p) { p.SetViewMode(ViewModes::Blank); }, true},
        {"the Checkerboard view", [](ZP& p) { p.SetViewMode(ViewModes::Checkerboard); }, true},
        {"a scene in the layer's own colours", [&](ZP& p) { p.SelectScene(carton); }, false},
        {"a new scale factor", [](ZP& p) { p.SetScaleFactor(1.5); }, false},
        {"asking for it", [](ZP&) {}, false},
    };
    struct Given {
        const char* value;
        double scale;
    };
    for (const Case& c : cases) {
        // The second entry also changes the scale, so a picture left from the first layer would
        // differ in size as well as in content.
        for (const Given& given : {Given{"Lot 4711", 1}, Given{"Lot 4712 of 9", 2}}) {
            const std::string what = std::string(c.what) + ", " + given.value;
            std::unique_ptr<Host> host(Platform::DesktopWindow::Create<Host>());
            host->Show();
            ZP* preview = host->preview;
            preview->AddScenes(&scenes, QStringLiteral("QR Code"));
            preview->SelectScene(tag);
            preview->SetViewMode(ViewModes::Scene);
            auto qr = std::make_shared<ZephralQRCode>();
            qr->SetValue(QStringLiteral("First"));
            auto layer = std::make_shared<ArtisticLayer>(qr);
            preview->SetPreview(layer, 1, QString());
            // Painting "First" in the forced colours gives the preview an earlier picture that it
            // could wrongly keep.
            preview->grab();
            // The value changes inside the same generator, and the same layer is handed over
            // again, so comparing pointers cannot tell the new content from the old.
            qr->SetValue(QString::fromLatin1(given.value));
            preview->SetPreview(layer, given.scale, QString());
            preview->grab();
            // The expected picture is rendered at the scale given with the layer, in the layer's
            // own colours. It applies to all the cases, including the one that then sets a scale
            // factor of 1.5: that must not alter the flat picture.
            const auto fresh = PictureFunctions::BarcodePreview(layer, given.scale);
            ASSERT_TRUE(fresh) << what;
            c.show(*preview);
            const QImage shot = preview->grab().toImage();
            ASSERT_TRUE(preview->PreviewPicture()) << what;
            EXPECT_EQ(preview->PreviewPicture()->Image(), fresh->Image()) << what;
            if (c.flat) {
                // Comparing the stored picture says nothing about what is on screen, so the grab
                // itself is decoded where it shows the flat picture.
                EXPECT_EQ(TestSupport::DecodeOne(shot).text, QString::fromLatin1(given.value)) << what;
            }
            host->Close();
        }
    }
}

TEST(PreviewSceneChoices, InterpolationTowardsARegionOfTheBarcodesOwnExtentKeepsTheBarcode)
{
    const QRectF barcode(100, 100, 400, 200);
    // Half-way in width, a quarter of the way in height: the nearer one wins.
    EXPECT_EQ(ZP::InterpolateRectsToSize(barcode, QRectF(0, 0, 800, 600), 600, 300), QRectF(75, 75, 500, 300));
    // A region as wide as the barcode: its height alone decides.
    EXPECT_EQ(ZP::InterpolateRectsToSize(barcode, QRectF(100, 0, 400, 600), 200, 400), QRectF(100, 50, 400, 400));
    // A region that is the barcode's own: the barcode.
    EXPECT_EQ(ZP::InterpolateRectsToSize(barcode, barcode, 200, 100), barcode);
}

// Every scene with a symbol larger than its label and with one wider than its
// photograph: the photograph is painted, and the barcode over it.
TEST_F(PreviewScenesTest, ASymbolLargerThanItsLabelOrItsPhotographIsDrawnOnThePhotograph)
{
    Scene::UseSceneTable(std::nullopt);
    Platform::ManualTimerClock clock;
    const auto scenes = Scene::Scenes();
    // Without a check on the number of scenes, an empty list would let the loop below pass without
    // testing anything.
    ASSERT_EQ(scenes.size(), 7U);
    for (const auto& scene : scenes) {
        // The scene's scale in photo pixels per millimetre, from its barcode's quadrilateral.
        const auto q = scene->Barcode();
        // PhysicalSize is multiplied by 1000 to get millimetres. A barcode 200 photo pixels across
        // and 0.04 wide gives 200 / 40 = 5 pixels per millimetre, so a photograph of 1000 pixels
        // stands for 200 millimetres and the second case below asks for a symbol 400 wide.
        const double perMillimetre = q->BimedianHorizontal().Magnitude() / (q->PhysicalSize.width() * 1000);
        const QSizeF label = scene->Margin()->PhysicalSize * 1000;
        const double photoWidth = double(scene->PhotoWidth()) / perMillimetre;
        struct Case {
            const char* name;
            QSizeF millimetres;
        };
        const Case cases[] = {
            {"three times its label", QSizeF(3, 3) * std::max(label.width(), label.height())},
            {"wider than its photograph", QSizeF(2 * photoWidth, label.height() / 2)},
        };
        for (const Case& c : cases) {
            const std::string what = scene->Name().toStdString() + ", " + c.name;
            std::unique_ptr<Host> host(Platform::DesktopWindow::Create<Host>());
            host->Show();
            ZP* preview = host->preview;
            // Green modules, a colour none of the photographs holds.
            auto qr = std::make_shared<ZephralQRCode>();
            qr->SetValue(QStringLiteral("Hello"));
            qr->SetColorFront(ZephralColor::FromRGB(0, 255, 0));
            // With a single scene in the list, the one under test is the one selected when the
            // scenes are added.
            const std::vector<std::shared_ptr<Scene>> one{scene};
            preview->AddScenes(&one, QStringLiteral("QR Code"));
            preview->SetViewMode(ViewModes::Checkerboard);
            preview->SetPreview(std::make_shared<ArtisticLayer>(qr), 1, QString());
            // The artwork's size as the preview is told it; the picture stays small.
            preview->SetSizeMillimeters(c.millimetres);
            const QImage checkerboard = preview->grab().toImage();
            QSignalSpy started(preview, &ZP::SceneThreadStarted);
            QSignalSpy completed(preview, &ZP::SceneThreadCompleted);
            preview->SetViewMode(ViewModes::Scene);
            const QImage first = preview->grab().toImage();
            // Some scenes are drawn directly and start no thread; waiting for a completion there
            // would run into the timeout and fail.
            if (started.count() > 0) {
                clock.Advance(10);
                ASSERT_TRUE(completed.wait(20000)) << what;
            }
            const QImage drawn = preview->grab().toImage();
            const QRect view = preview->ViewRect()->toRect();
            // The photograph covers much of the view, also where the barcode is not:
            // a symbol wider than its photograph is a band lower than its label.
            EXPECT_GT(DifferingShare(first, checkerboard, view), 0.15) << what;
            EXPECT_GT(DifferingShare(drawn, checkerboard, view), 0.15) << what;
            // The symbol's modules on it.
            EXPECT_EQ(GreenPixels(first, view), started.count() > 0 ? 0 : GreenPixels(drawn, view)) << what;
            // This keeps the comparison above from passing with no symbol drawn in either grab.
            EXPECT_GT(GreenPixels(drawn, view), 100) << what;
            host->Close();
        }
    }
}
