/*
 * Exercises the barcode preview control in a real window by feeding it layers, encoders or
 * pictures and comparing grabbed pixels, signals and display strings with values worked out
 * separately. The usual path is that Host creates the control when it is built or shown,
 * SetPreview gives it a source, and Grab forces the paint that lays out the text lines and fits
 * the drawing. Results that depend on the layout are therefore read after a grab. Tests of
 * animation and delayed updates create a manual clock before the window and advance time by hand.
 * Palette, preferences and fonts are shared by the whole process, so the tests that change them
 * put them back through a scope, a fixture or their last case.
 */
#include "editor/preview/PreviewUpdater.h"
#include "editor/preview/ZephralPreview.h"
#include "editor/preview/ZephralPreviewVariants.h"
#include "editor/preview/ZephralViewModeButton.h"
#include "support/DarkAppearance.h"

#include "engine/ArtisticLayer.h"
#include "engine/NimbiFont.h"
#include "engine/PictureFunctions.h"
#include "engine/RenderSurface.h"
#include "engine/ZephralColor.h"
#include "gs1/GS1ElementString.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/Numbers.h"
#include "platform/Picture.h"
#include "platform/Timer.h"
#include "platform/UserDefaultsFile.h"
#include "platform/UserDefaultsStore.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopWindow.h"
#include "preview3d/Scene.h"
#include "settings/NSUserDefaults.h"
#include "settings/Preferences.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"
#include "symbologies/code128/ZephralGS1128.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace ZephralPreview;
using ZP = ZephralPreview::ZephralPreview;

namespace {

// Expected colours of the background squares. A checkerboard pairs two of them, such as Light with
// LightAlt, while a blank background is checked with the same colour twice.
const QColor Light(0xFF, 0xFF, 0xFF), LightAlt(0xEE, 0xEE, 0xEE), Dark(0x20, 0x20, 0x20), DarkAlt(0x30, 0x30, 0x30),
    Medium(0xCC, 0xCC, 0xCC);

// A window holding one preview at the given place.
template <class Preview = ZP>
class Host : public Platform::DesktopWindow {
public:
    Host(QRect place, QSize size) : mPlace(place) { SetContentSize(size.width(), size.height()); }
    // Null until CreateControls has run, so a test calls Show or Build on the host before it
    // touches the preview.
    Preview* preview = nullptr;

protected:
    void CreateControls() override
    {
        preview = new Preview(ContentArea());
        preview->SetName(QStringLiteral("Preview"));
        preview->SetBounds(mPlace.x(), mPlace.y(), mPlace.width(), mPlace.height());
        // Both text lines are switched on for the tests that read them. Tests that count coloured
        // pixels switch them off again, because the text would add to the counts.
        preview->SetShowDimensions(true);
        preview->SetShowScale(true);
        AddControl(preview);
    }

private:
    QRect mPlace;
};

// The value and its add-on decode as "4006381333931 52495", the text the reading tests compare
// with. The resolution is a parameter so that a test can pass 0, an encoder with no usable DPI of
// its own.
std::shared_ptr<ZephralEAN13> Ean(std::int64_t dpi = 300)
{
    auto ean = std::make_shared<ZephralEAN13>();
    ean->SetValue(QStringLiteral("4006381333931"));
    ean->SetAddOn(QStringLiteral("52495"));
    ean->SetDPI(dpi);
    return ean;
}

QImage Grab(QWidget* widget)
{
    // Grabbing paints the widget, so it has the side effects of a paint: the lines are laid out,
    // the scale is worked out and a scene's warp may start. Positions in the image equal the
    // widget's points at a device pixel ratio of 1.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor Pixel(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

// Dark or light appearance for the duration of a test.
class AppearanceScope {
public:
    // The window colour of the application palette is what tells dark from light here. The old
    // palette comes back in the destructor, so it is restored even when an ASSERT leaves the test
    // early. Create the scope before the host, so that the window is built, painted and destroyed
    // under the chosen appearance.
    explicit AppearanceScope(bool dark) : mSaved(QApplication::palette())
    {
        QPalette palette = mSaved;
        palette.setColor(QPalette::Window, dark ? QColor(0x28, 0x28, 0x28) : QColor(0xEC, 0xEC, 0xEC));
        QApplication::setPalette(palette);
    }
    ~AppearanceScope() { QApplication::setPalette(mSaved); }

private:
    QPalette mSaved;
};

class ZephralPreviewTest : public TestSupport::ApplicationFontsSuite {};

TEST_F(ZephralPreviewTest, DimensionsLineInEachUnit)
{
    struct Case {
        std::optional<QSizeF> millimeters;
        std::optional<QSizeF> pixels;
        Units unit;
        QString expected;
    };
    const QString x = QStringLiteral(" \u00D7 ");
    // Sizes are set directly, with no source behind them. Inches are millimetres over 25.4 with
    // three decimals and no leading zero: 50 gives 1.969 and 25 gives .984. The text is empty when
    // the size that the unit needs is missing, as with pixels that were not given, or when a side
    // is zero.
    const Case cases[] = {
        {QSizeF(50, 25), QSizeF(591, 296), Units::Millimeters, "50.000" + x + "25.000 mm"},
        {QSizeF(50, 25), QSizeF(591, 296), Units::Inches, "1.969" + x + ".984 inches"},
        {QSizeF(50, 25), QSizeF(591, 296), Units::Pixels, "591" + x + "296 pixels"},
        {QSizeF(50, 25), std::nullopt, Units::Pixels, ""},
        {std::nullopt, QSizeF(591, 296), Units::Millimeters, ""},
        {QSizeF(0, 10), QSizeF(591, 296), Units::Inches, ""},
    };
    for (const Case& c : cases) {
        ZP preview;
        preview.SetSizeMillimeters(c.millimeters);
        preview.SetSizePixels(c.pixels);
        preview.SetUnit(c.unit);
        EXPECT_EQ(preview.DimensionsDisplayValue(), c.expected) << c.expected.toStdString();
    }
    // With nothing set, the texts are empty and the aspect ratio is 0 instead of a division by a
    // missing height, while the scale factor starts at 1.
    ZP fresh;
    EXPECT_EQ(fresh.DimensionsDisplayValue(), QString());
    EXPECT_EQ(fresh.ScaleDisplayValue(), QString());
    EXPECT_EQ(fresh.PreviewAspectRatio(), 0.0);
    EXPECT_EQ(fresh.ScaleFactor(), 1.0);
}

TEST_F(ZephralPreviewTest, ClickOnTheDimensionsLineCyclesTheUnit)
{
    Host<> host(QRect(0, 0, 500, 300), QSize(500, 300));
    host.Show();
    ZP* preview = host.preview;
    preview->SetPreview(std::make_shared<ArtisticLayer>(Ean()), 1, QString());
    QSignalSpy changed(preview, &ZP::UnitChanged);
    Grab(preview); // a paint lays the lines out
    ASSERT_TRUE(preview->DimensionsRect());
    const QRectF line = *preview->DimensionsRect();
    const QStringList expected = {QStringLiteral("inches"), QStringLiteral("pixels"), QStringLiteral("mm")};
    const Units units[] = {Units::Inches, Units::Pixels, Units::Millimeters};
    for (int i = 0; i < 3; ++i) {
        // The text gets longer or shorter with the unit, so the line is painted and its rectangle
        // read again before the next click; the centre of the old rectangle might miss the new
        // text.
        Grab(preview);
        const QRectF now = *preview->DimensionsRect();
        QTest::mouseClick(preview, Qt::LeftButton, {}, now.center().toPoint());
        EXPECT_EQ(preview->Unit(), units[i]);
        EXPECT_TRUE(preview->DimensionsDisplayValue().endsWith(expected[i]));
    }
    EXPECT_EQ(changed.count(), 3);
    // To the right of the text, the line does nothing; an owner taking the press stops the cycle.
    Grab(preview);
    QTest::mouseClick(preview, Qt::LeftButton, {},
                      QPoint(int(preview->DimensionsRect()->right()) + 20, int(line.center().y())));
    EXPECT_EQ(preview->Unit(), Units::Millimeters);
    // Returning true claims the press for the owner, so the same click on the centre of the text
    // that cycled the unit before now leaves it at millimetres.
    preview->MouseDownHandler = [](double, double) { return true; };
    QTest::mouseClick(preview, Qt::LeftButton, {}, preview->DimensionsRect()->center().toPoint());
    EXPECT_EQ(preview->Unit(), Units::Millimeters);
    EXPECT_EQ(changed.count(), 3);
    // Setting the unit raises nothing.
    preview->SetUnit(Units::Pixels);
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ZephralPreviewTest, BarcodeAtPhysicalScaleAndShrunkToFit)
{
    struct Case {
        QSize size;
        bool shrunk;
    };
    // The first size leaves room for the symbol at full scale; the second is too small for it. The
    // window is 20 points larger both ways and the preview starts at 10, so there is a margin on
    // all four sides.
    for (const Case c : {Case{QSize(700, 400), false}, Case{QSize(260, 200), true}}) {
        Host<> host(QRect(10, 10, c.size.width(), c.size.height()), c.size + QSize(20, 20));
        host.Show();
        ZP* preview = host.preview;
        auto layer = std::make_shared<ArtisticLayer>(Ean());
        QSignalSpy scaleChanged(preview, &ZP::DrawingScaleChanged);
        preview->SetPreview(layer, 1, QString());
        const QImage shot = Grab(preview);
        ASSERT_TRUE(preview->PreviewPicture());
        // 131 points per inch at scale 1: the symbol's millimetres give its width.
        const double natural = preview->PreviewPicture()->Width();
        // The picture is rendered at 262 pixels per inch and halved for scale 1. A symbol 50.8 mm
        // wide is 2 inches, so 524 pixels and 262 points. The tiny subtraction before ceil keeps a
        // floating-point excess on a whole number from adding a pixel.
        EXPECT_NEAR(natural, std::round(std::ceil(layer->MillimeterWidth() / 25.4 * 262 - 1e-8) * 0.5), 0.5);
        const QRectF view = *preview->ViewRect();
        // The tighter of the two directions decides, and 1.0 caps the result so that a small
        // symbol is not blown up. A picture 400 wide in a view 200 wide gives 0.5, provided the
        // height asks for no less.
        const double expectedScale =
            std::min({1.0, view.width() / natural, view.height() / double(preview->PreviewPicture()->Height())});
        EXPECT_DOUBLE_EQ(preview->Scale(), expectedScale);
        EXPECT_EQ(c.shrunk, expectedScale < 1);
        ASSERT_GE(scaleChanged.count(), 1);
        // The last signal is the one that counts, since the scale may be reported more than once
        // on the way to its final value.
        EXPECT_DOUBLE_EQ(scaleChanged.last().at(0).toDouble(), expectedScale);
        if (c.shrunk) {
            // The percentage is shown just when the drawing is shrunk, with one decimal; at full
            // scale the text is empty. Reading the symbol back is tried at full scale alone, from
            // the grabbed screen and not from the picture.
            EXPECT_EQ(preview->ScaleDisplayValue(), Platform::Format(expectedScale * 100, QStringLiteral("#.0")) + "%");
        } else {
            EXPECT_EQ(preview->ScaleDisplayValue(), QString());
            const TestSupport::Decoded read = TestSupport::DecodeOne(shot);
            EXPECT_TRUE(read.valid);
            EXPECT_EQ(read.text, QStringLiteral("4006381333931 52495"));
        }
    }
}

TEST_F(ZephralPreviewTest, RendersAtTheGivenScaleClampedForTheWindow)
{
    struct Case {
        double scale;
        double stored;
    };
    // Zero, negative and NaN scales fall back to 1. NaN needs a row of its own because comparisons
    // such as NaN <= 0 are false, so a plain range test would let it through.
    const Case cases[] = {{1, 1}, {1.5, 1.5}, {2, 2}, {0, 1}, {-2, 1}, {std::numeric_limits<double>::quiet_NaN(), 1}};
    auto layer = std::make_shared<ArtisticLayer>(Ean());
    const auto at262 = PictureFunctions::BarcodePicture(layer, 262);
    ASSERT_TRUE(at262);
    for (const Case& c : cases) {
        ZP preview;
        preview.SetPreview(layer, c.scale, QString());
        EXPECT_EQ(preview.ScaleFactor(), c.stored);
        ASSERT_TRUE(preview.PreviewPicture());
        // Scale 2 uses the full 262 pixels per inch, scale 1 half and scale 1.5 three quarters. A
        // picture 400 pixels wide at 262 would thus come out 400, 200 and 300 wide.
        EXPECT_EQ(preview.PreviewPicture()->Width(), int(std::round(at262->Width() * c.stored * 0.5)));
        EXPECT_EQ(preview.PreviewPicture()->Height(), int(std::round(at262->Height() * c.stored * 0.5)));
    }
    // Clamping a window's factor is a separate step from the check in SetPreview: 0.5 rises to 1,
    // 3 drops to 2, and values between stay as they are.
    const std::pair<double, double> clamps[] = {{0.5, 1}, {1, 1}, {1.5, 1.5}, {2, 2}, {3, 2}};
    for (const auto& [backing, expected] : clamps) {
        EXPECT_EQ(ZP::ClampedScale(backing), expected);
    }
}

TEST_F(ZephralPreviewTest, AnEncoderWithoutResolutionStillDraws)
{
    ZP preview;
    // The encoder's DPI is 0 here, so a drawing that took its size from that number would come out
    // empty or fail. Reading the symbol back shows that the preview's own resolution was used.
    preview.SetPreview(std::make_shared<ArtisticLayer>(Ean(0)), 2, QString());
    ASSERT_TRUE(preview.PreviewPicture());
    const TestSupport::Decoded read =
        TestSupport::DecodeOne(TestSupport::OnWhite(preview.PreviewPicture()->Image(), 40));
    EXPECT_EQ(read.text, QStringLiteral("4006381333931 52495"));
}

TEST_F(ZephralPreviewTest, BorderLinesFollowThePlaceInTheWindow)
{
    struct Case {
        QRect place;
        bool left, top, right, bottom;
    };
    const QSize window(300, 200);
    // A side gets its line when the preview stands more than one point away from that edge of the
    // window. In the third row the right edge ends at 299 of 300, a gap of one and no line, while
    // the bottom ends at 198 of 200, a gap of two and a line. The last row touches the top, right
    // and bottom edges and has a line on the left alone.
    const Case cases[] = {
        {QRect(0, 0, 300, 200), false, false, false, false},
        {QRect(10, 10, 200, 100), true, true, true, true},
        {QRect(0, 0, 299, 198), false, false, false, true}, // right edge one short: still off
        {QRect(20, 0, 280, 200), true, false, false, false},
    };
    const QColor line(184, 184, 184);
    for (const Case& c : cases) {
        Host<> host(c.place, window);
        host.Show();
        ZP* p = host.preview;
        EXPECT_EQ(p->BorderLeft(), c.left);
        EXPECT_EQ(p->BorderTop(), c.top);
        EXPECT_EQ(p->BorderRight(), c.right);
        EXPECT_EQ(p->BorderBottom(), c.bottom);
        // Border stands for the complete frame: one missing side makes it false, as in the last
        // two rows.
        EXPECT_EQ(p->Border(), c.left && c.top && c.right && c.bottom);
        const QImage shot = Grab(p);
        // The samples sit on the outermost row or column but away from the corners, where the line
        // of a neighbouring side would give the same colour.
        const int midX = shot.width() / 2, midY = shot.height() / 3;
        EXPECT_EQ(Pixel(shot, 0, midY) == line, c.left);
        EXPECT_EQ(Pixel(shot, midX, 0) == line, c.top);
        EXPECT_EQ(Pixel(shot, shot.width() - 1, midY) == line, c.right);
        EXPECT_EQ(Pixel(shot, midX, shot.height() - 1) == line, c.bottom);
    }
}

TEST_F(ZephralPreviewTest, ErrorMessageReplacesTheBarcode)
{
    // The error's grey: light on the dark backgrounds, dark on the light ones.
    const struct {
        ViewModes mode;
        CheckerboardStyles style;
        bool dark;
        QColor grey;
        QColor first, second; // the background behind it
    } cases[] = {
        {ViewModes::Blank, CheckerboardStyles::Auto, true, QColor(200, 200, 200), Dark, Dark},
        {ViewModes::Checkerboard, CheckerboardStyles::Dark, false, QColor(200, 200, 200), Dark, DarkAlt},
        {ViewModes::Blank, CheckerboardStyles::Auto, false, QColor(85, 85, 85), Light, Light},
        {ViewModes::Checkerboard, CheckerboardStyles::Light, true, QColor(85, 85, 85), Light, LightAlt},
        {ViewModes::Checkerboard, CheckerboardStyles::LightMedium, true, QColor(85, 85, 85), Light, Medium},
    };
    for (const auto& c : cases) {
        // Packs the case into one number for the failure text: mode times ten plus style, plus 100
        // for the dark appearance.
        SCOPED_TRACE(int(c.mode) * 10 + int(c.style) + (c.dark ? 100 : 0));
        AppearanceScope appearance(c.dark);
        Host<> host(QRect(10, 10, 500, 300), QSize(520, 320));
        host.Show();
        ZP* p = host.preview;
        p->SetShowDimensions(false); // its text aside, nothing is black or white
        p->SetShowScale(false);
        p->SetCheckerboardStyle(c.style);
        p->SetViewMode(c.mode);
        p->SetPreview(std::make_shared<ArtisticLayer>(Ean()), 1, QStringLiteral("Value is too short."));
        const QImage shot = Grab(p);
        EXPECT_TRUE(p->PreviewPicture()); // rendered all the same
        int grey = 0, symbol = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor colour = Pixel(shot, x, y);
                // A comparison adds 1 when it holds. Just exact matches count, so blended pixels
                // at the edges of letters are left out; 50 matches are enough to show that text is
                // there, and a single black pixel would mean that the symbol was drawn too.
                grey += colour == c.grey;
                symbol += colour == QColor(0, 0, 0);
            }
        }
        EXPECT_GT(grey, 50);
        EXPECT_EQ(symbol, 0);
        // No barcode is fitted while the error is shown, so the scale reads 1.
        EXPECT_EQ(p->Scale(), 1.0);
        // Each background square behind it, by the contrast arithmetic: 4.5:1 at least.
        for (const QColor& behind : {c.first, c.second}) {
            // Both square colours are checked because letters can fall on either. The tightest
            // pair is grey 85 on the medium square of 204, about 4.6 to 1 by the WCAG formula.
            EXPECT_GE(DarkAppearance::ContrastRatio(c.grey, behind), 4.5) << behind.name().toStdString();
        }
    }
    Host<> host(QRect(10, 10, 500, 300), QSize(520, 320));
    host.Show();
    ZP* p = host.preview;
    p->SetPreview(std::make_shared<ArtisticLayer>(Ean()), 1, QStringLiteral("Value is too short."));
    // Equal ignoring case is no change.
    p->SetErrorMessage(QStringLiteral("VALUE IS TOO SHORT."));
    EXPECT_EQ(p->ErrorMessage(), QStringLiteral("Value is too short."));
}

// A message wider than the preview wraps with every line centred under the
// heading, as a short one is, instead of starting at the left edge.
TEST_F(ZephralPreviewTest, AWrappedErrorMessageKeepsEachLineCentred)
{
    AppearanceScope appearance(false);
    Host<> host(QRect(10, 10, 500, 300), QSize(520, 320));
    host.Show();
    ZP* p = host.preview;
    p->SetShowDimensions(false);
    p->SetShowScale(false);
    p->SetViewMode(ViewModes::Blank);
    p->SetPreview(std::make_shared<ArtisticLayer>(Ean()), 1,
                  QStringLiteral("Cannot draw the text \"9\": no face for it can be used (Tessaly OCR-B: "
                                 "/tmp/resources/Fonts/TessalyOCRB.ttf is empty)"));
    const QImage shot = Grab(p);
    const QColor grey(85, 85, 85);
    // The text's bands of rows, each with the leftmost and rightmost grey pixel.
    struct Band {
        int left, right;
    };
    std::vector<Band> bands;
    bool inBand = false;
    for (int y = 0; y < shot.height(); ++y) {
        // The start values lie outside the image on purpose. A row without grey leaves right at
        // -1, which marks it as a gap between lines of text.
        int left = shot.width(), right = -1;
        for (int x = 0; x < shot.width(); ++x) {
            if (Pixel(shot, x, y) == grey) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (right < 0) {
            inBand = false;
            continue;
        }
        // Consecutive rows with grey belong to one band, whose edges widen as further rows reach
        // out. If one row spans 100 to 300 and the next 90 to 280, the band becomes 90 to 300. A
        // row without grey ends the band, and the next one with grey starts another.
        if (!inBand) bands.push_back({left, right});
        bands.back().left = std::min(bands.back().left, left);
        bands.back().right = std::max(bands.back().right, right);
        inBand = true;
    }
    // Text lines only: a stray grey pixel of the frame is no line.
    std::erase_if(bands, [](const Band& band) { return band.right - band.left < 20; });
    ASSERT_GE(bands.size(), 3u);                                  // the heading and at least two lines of the message
    const double centre = (bands[0].left + bands[0].right) / 2.0; // the heading's
    for (const Band& band : bands) {
        // The middle of a line is compared and not its edges, since lines differ in length. Lines
        // starting at a common left edge would have middles apart by half the difference of their
        // lengths, far beyond the 6 points allowed here for the shapes of the outer letters.
        EXPECT_NEAR((band.left + band.right) / 2.0, centre, 6.0) << band.left << " to " << band.right;
    }
}

// While an error is drawn in place of the barcode the dimensions line gives
// no size in any unit, neither as text nor on screen; once the barcode is
// back, so is its size.
TEST_F(ZephralPreviewTest, TheDimensionsLineGivesNoSizeWhileAnErrorReplacesTheBarcode)
{
    Host<> host(QRect(10, 10, 500, 300), QSize(520, 320));
    host.Show();
    ZP* p = host.preview;
    p->SetShowScale(false);
    p->SetPreview(std::make_shared<ArtisticLayer>(Ean()), 1, QStringLiteral("Value is too short."));
    // The line's text is black on the light background, below the barcode's place.
    const auto blackInLine = [p] {
        const QImage shot = Grab(p);
        EXPECT_TRUE(p->DimensionsRect());
        // Without a rectangle the loops have nothing to run over and the count is 0, so the
        // expectation above is what reports the missing line. The upper edge is rounded down and
        // the lower one up, to take in rows that are partly covered.
        const QRectF line = p->DimensionsRect().value_or(QRectF());
        int black = 0;
        for (int y = int(line.top()); y < int(std::ceil(line.bottom())); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                black += Pixel(shot, x, y) == QColor(0, 0, 0);
            }
        }
        return black;
    };
    const std::pair<Units, const char*> units[] = {
        {Units::Millimeters, " mm"}, {Units::Inches, " inches"}, {Units::Pixels, " pixels"}};
    for (const auto& [unit, suffix] : units) {
        SCOPED_TRACE(suffix);
        // The unit is changed while the previous pass has left the barcode on show, then the error
        // is set and taken away. Each unit therefore goes through both directions, and the text
        // has to return in the new unit without another SetPreview.
        p->SetUnit(unit);
        p->SetErrorMessage(QStringLiteral("Value is too short."));
        EXPECT_EQ(p->DimensionsDisplayValue(), QString());
        EXPECT_EQ(blackInLine(), 0);
        p->SetErrorMessage(QString());
        EXPECT_TRUE(p->DimensionsDisplayValue().endsWith(QLatin1String(suffix)))
            << p->DimensionsDisplayValue().toStdString();
        EXPECT_GT(blackInLine(), 0);
    }
}

// An encoder that draws no symbol (its value empty) still reports a size; the
// dimensions line gives none, for a layer and a bare encoder, in the flat view
// and in scenes that draw the flat picture or their own. Given a value, the
// same encoder's size is shown again.
// The carton draws the flat picture; the shelf tag's forced background has it
// draw its own.
std::vector<std::shared_ptr<PhysicalPreview::Scene>> FlatAndOwnPictureScenes()
{
    PhysicalPreview::Scene::UseSceneTable(std::nullopt);
    // A name that is not in the symbology's table gives a null pointer instead of failing here, so
    // the tests assert on the returned scenes before using them.
    const auto sceneNamed = [](const char* symbology, const char* name) {
        for (const auto& scene : PhysicalPreview::Scene::ForSymbology(QLatin1String(symbology))) {
            if (scene->Name() == QLatin1String(name)) {
                return scene;
            }
        }
        return std::shared_ptr<PhysicalPreview::Scene>();
    };
    // The order is relied on: the tests select a scene by its index, 0 for the one that shows the
    // flat picture and 1 for the one that draws its own.
    return {sceneNamed("Interleaved 2 of 5", "Shipping Carton"), sceneNamed("QR Code", "Shelf Tag")};
}

TEST_F(ZephralPreviewTest, TheDimensionsLineGivesNoSizeWhileTheSymbolDrawsNothing)
{
    const std::vector<std::shared_ptr<PhysicalPreview::Scene>> scenes = FlatAndOwnPictureScenes();
    ASSERT_TRUE(scenes[0] && scenes[1]);
    // These conditions tie the two indices to the two ways of drawing. Should the scene table
    // change, the test stops here instead of going on with two scenes of the same kind.
    ASSERT_FALSE(scenes[0]->BarcodeColorForced() || scenes[0]->BarcodeBackgroundColorForced());
    ASSERT_TRUE(scenes[1]->BarcodeColorForced() || scenes[1]->BarcodeBackgroundColorForced());

    struct Case {
        // Functions and not ready objects, because filling alters an encoder and each combination
        // has to begin with an empty one. The cast in fill is valid because the same row's empty
        // function made that type.
        const char* what;
        std::function<std::shared_ptr<BarcodeBase>()> empty;
        std::function<void(BarcodeBase&)> fill;
    };
    const Case cases[] = {
        {"GS1-128 without elements", [] { return std::make_shared<ZephralGS1128>(); },
         [](BarcodeBase& e) {
             static_cast<ZephralGS1128&>(e).SetValue({std::make_shared<GS1ElementString>("10", "ABC123")});
         }},
        {"Interleaved 2 of 5 without digits", [] { return std::make_shared<ZephralInterleaved2of5>(); },
         [](BarcodeBase& e) { static_cast<ZephralInterleaved2of5&>(e).SetValue(QStringLiteral("123456")); }},
    };
    const QString times = QStringLiteral(" \u00D7 ");
    for (const Case& c : cases) {
        for (const bool layered : {true, false}) {
            // The index -1 stands for the flat view and 0 and 1 for the two scenes. With layer or
            // bare encoder, that makes six runs for each row of the table.
            for (const std::int64_t scene : {std::int64_t(-1), std::int64_t(0), std::int64_t(1)}) {
                SCOPED_TRACE(std::string(c.what) + (layered ? ", layer" : ", bare encoder") + ", scene " +
                             std::to_string(scene));
                Host<> host(QRect(0, 0, 500, 300), QSize(500, 300));
                host.Show();
                ZP* p = host.preview;
                p->AddScenes(&scenes, QStringLiteral("Interleaved 2 of 5"));
                p->SetViewMode(scene < 0 ? ViewModes::Blank : ViewModes::Scene);
                p->SetSceneIndex(scene);
                // The layer holds this same encoder, so filling it further down changes what both
                // forms of source draw.
                const std::shared_ptr<BarcodeBase> encoder = c.empty();
                const auto layer = std::make_shared<ArtisticLayer>(encoder);
                const auto show = [&] {
                    if (layered) {
                        p->SetPreview(layer, 1, QString());
                    } else {
                        p->SetPreview(std::shared_ptr<ZephralBarcodeGenerator>(encoder), 1, QString());
                    }
                    Grab(p);
                    return p->DimensionsDisplayValue();
                };
                // The size comes from whichever source is handed to the preview, since a layer's
                // finishing can make it larger than the symbol alone.
                const QSizeF millimeters = layered ? layer->MillimeterSize() : encoder->MillimeterSize();

                // A null surface is how an encoder tells that it has no symbol. The next line
                // makes sure that its size is still positive; otherwise the dimensions text would
                // be empty for the zero size and the test would prove nothing.
                ASSERT_EQ(encoder->Render(RenderSurface::PostScriptText), nullptr) << "nothing to draw";
                ASSERT_GT(millimeters.width() * millimeters.height(), 0) << "yet a size";
                EXPECT_EQ(show(), QString());
                EXPECT_TRUE(p->SizeMillimeters()) << "the size is kept for the scene's placing";
                // Taking the error away leaves nothing to measure still.
                p->SetErrorMessage(QStringLiteral("Value is too short."));
                p->SetErrorMessage(QString());
                EXPECT_EQ(p->DimensionsDisplayValue(), QString());

                // The same object is filled and shown again, so a "nothing drawn" result held over
                // from the first time would be caught here.
                c.fill(*encoder);
                ASSERT_NE(encoder->Render(RenderSurface::PostScriptText), nullptr);
                const QSizeF drawn = layered ? layer->MillimeterSize() : encoder->MillimeterSize();
                QString expected = QString::number(drawn.width(), 'f', 3) + times +
                                   QString::number(drawn.height(), 'f', 3) + QStringLiteral(" mm");
                // The suffix depends on the scene, so it is asked from the preview: the flat view
                // and a scene drawn to scale have none.
                if (p->SceneIsActive() && !p->SceneIsToScale()) {
                    expected += QStringLiteral(" (NOT TO SCALE)");
                }
                EXPECT_EQ(show(), expected);
            }
        }
    }
    // A picture is drawn whatever the source before it.
    ZP p;
    // The preview first holds a source that draws nothing. The picture that follows must clear
    // that state, and its own 30 by 10 pixels are then shown.
    p.SetPreview(std::make_shared<ArtisticLayer>(std::make_shared<ZephralInterleaved2of5>()), 1, QString());
    EXPECT_EQ(p.DimensionsDisplayValue(), QString());
    p.SetUnit(Units::Pixels);
    p.SetPreview(std::make_shared<Platform::Picture>(30, 10), 1, QString());
    EXPECT_EQ(p.DimensionsDisplayValue(), QStringLiteral("30") + times + QStringLiteral("10 pixels"));
}

// Interleaved 2 of 5 counting its drawings of each kind, and noting the colour
// model of its last picture (a scene draws its own in RGB).
class CountedInterleaved2of5 : public ZephralInterleaved2of5 {
public:
    // Counts the call and then leaves the drawing to the base class, so the result is the same as
    // without counting.
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override
    {
        if (type == RenderSurface::Raster) {
            ++pictures;
            // Taken during the call, because the model in force for this one drawing is what
            // matters; read afterwards, the encoder might already be set to something else.
            pictureModel = ColorModel();
        } else {
            ++others;
        }
        return ZephralInterleaved2of5::Render(type);
    }
    int pictures = 0;
    int others = 0;
    std::optional<ColorModels> pictureModel;
};

// An update draws its source once: the flat picture, in the flat view and a
// scene that shows it, or in a scene of forced colours that scene's own
// picture when it paints, also through the paint after its warp completes,
// and none while an error is shown in its place, in any view: the picture
// is drawn once the error is gone. The size line takes what that
// drawing told, with or without a symbol, and asks no drawing of its own;
// read before the scene paints, it is right as well.
TEST_F(ZephralPreviewTest, AnUpdateDrawsItsSourceOnceAndTheSizeLineAsksNoMore)
{
    std::vector<std::shared_ptr<PhysicalPreview::Scene>> scenes = FlatAndOwnPictureScenes();
    ASSERT_TRUE(scenes[0] && scenes[1]);
    // The carton in forced colours: a picture of the scene's own that the warp thread bends.
    QVariantMap forced = scenes[0]->ToDictionary();
    // Built through the dictionary so that the new scene is the carton in everything but the
    // forced colour. It becomes index 2, and because of the forcing it can no longer use the flat
    // picture.
    forced.insert(QStringLiteral("BarcodeColorForced"), true);
    scenes.push_back(PhysicalPreview::Scene::FromDictionary(&forced));
    ASSERT_TRUE(scenes[2]->BarcodeColorForced());
    const QString error = QStringLiteral("Value is too short.");
    for (const std::int64_t scene : {std::int64_t(-1), std::int64_t(0), std::int64_t(1), std::int64_t(2)}) {
        // Indices 1 and 2 draw their own picture; -1 and 0 share the flat one.
        const bool ownPicture = scene >= 1;
        for (const bool filled : {false, true}) {
            for (const bool erring : {false, true}) {
                SCOPED_TRACE(std::string("scene ") + std::to_string(scene) + (filled ? ", 123456" : ", empty") +
                             (erring ? ", error" : ""));
                Host<> host(QRect(0, 0, 500, 300), QSize(500, 300));
                host.Show();
                ZP* p = host.preview;
                p->AddScenes(&scenes, QStringLiteral("Interleaved 2 of 5"));
                p->SetViewMode(scene < 0 ? ViewModes::Blank : ViewModes::Scene);
                p->SetSceneIndex(scene);
                QSignalSpy started(p, &ZP::SceneThreadStarted);
                QSignalSpy completed(p, &ZP::SceneThreadCompleted);
                // A paint, and one more after the warp it started completes.
                const auto paint = [&] {
                    // If more warps have started than ended, one is still under way. Waiting for
                    // its signal and grabbing again paints the finished result, and that second
                    // paint must not draw the source once more.
                    Grab(p);
                    if (started.count() > completed.count()) {
                        ASSERT_TRUE(completed.wait(20000));
                        Grab(p);
                    }
                };
                const auto encoder = std::make_shared<CountedInterleaved2of5>();
                if (filled) {
                    encoder->SetValue(QStringLiteral("123456"));
                }
                // Naming the base class bypasses the counting override, so this check leaves both
                // counters at 0. An unqualified call would add to others and break the counts
                // below.
                ASSERT_EQ(encoder->ZephralInterleaved2of5::Render(RenderSurface::PostScriptText) != nullptr, filled);
                const auto layer = std::make_shared<ArtisticLayer>(encoder);
                // The size is asked before the counters are looked at, so measuring the layer has
                // to manage without a drawing as well.
                const QSizeF size = layer->MillimeterSize();
                p->SetPreview(layer, 1, erring ? error : QString());
                QString line;
                if (filled) {
                    line = QString::number(size.width(), 'f', 3) + QStringLiteral(" \u00D7 ") +
                           QString::number(size.height(), 'f', 3) + QStringLiteral(" mm");
                    if (p->SceneIsActive() && !p->SceneIsToScale()) {
                        line += QStringLiteral(" (NOT TO SCALE)");
                    }
                }
                paint();
                EXPECT_EQ(p->DimensionsDisplayValue(), erring ? QString() : line);
                EXPECT_EQ(encoder->others, 0) << "no PostScript drawing";
                // While the error stands the source is not drawn, not even ahead of need. The one
                // picture comes after the error is cleared, which brings the count from 0 to 1.
                EXPECT_EQ(encoder->pictures, erring ? 0 : 1);
                if (erring) {
                    p->SetErrorMessage(QString());
                    paint();
                    EXPECT_EQ(p->DimensionsDisplayValue(), line);
                    EXPECT_EQ(encoder->others, 0);
                    EXPECT_EQ(encoder->pictures, 1);
                }
                if (scene == 2) {
                    EXPECT_EQ(completed.count(), 1) << "the thread warped the scene's picture";
                }
                // The model tells who asked for the picture: RGB when the scene drew its own, CMYK
                // for the flat one. It also fails if no picture was drawn, because the optional is
                // then empty.
                EXPECT_EQ(encoder->pictureModel,
                          ownPicture ? BarcodeBase::ColorModels::RGB : BarcodeBase::ColorModels::CMYK)
                    << "drawn by the scene or as the flat picture";
                // The line is laid out to its text, or along the whole row without one.
                ASSERT_TRUE(p->DimensionsRect());
                // The preview is 500 wide, so a rectangle narrower than 480 counts as fitted to
                // its text, and a wider one as the whole row of an encoder without a symbol.
                EXPECT_EQ(p->DimensionsRect()->width() < p->width() - 20, filled);

                // Read before the scene has painted, the line is the same.
                p->SetPreview(layer, 1, QString());
                EXPECT_EQ(p->DimensionsDisplayValue(), line);
                EXPECT_EQ(encoder->others, 0);
            }
        }
    }
}

TEST_F(ZephralPreviewTest, BackgroundColoursByStyleAndAppearance)
{
    struct Case {
        ViewModes mode;
        CheckerboardStyles style;
        bool dark;
        QColor first;
        QColor second; // invalid: the Fun colour at the current index
        bool backgroundDark;
    };
    // Auto follows the appearance, while Light, Dark and LightMedium keep their colours against
    // it. The two Fun styles take their first square from the appearance and their second from the
    // colour table. The Scene rows have no scenes added, and the checkerboard is expected in their
    // place.
    const Case cases[] = {
        {ViewModes::Blank, CheckerboardStyles::Auto, false, Light, Light, false},
        {ViewModes::Blank, CheckerboardStyles::Dark, true, Dark, Dark, true},
        {ViewModes::Checkerboard, CheckerboardStyles::Auto, false, Light, LightAlt, false},
        {ViewModes::Checkerboard, CheckerboardStyles::Auto, true, Dark, DarkAlt, true},
        {ViewModes::Checkerboard, CheckerboardStyles::Light, true, Light, LightAlt, false},
        {ViewModes::Checkerboard, CheckerboardStyles::Dark, false, Dark, DarkAlt, true},
        {ViewModes::Checkerboard, CheckerboardStyles::LightMedium, true, Light, Medium, false},
        {ViewModes::Checkerboard, CheckerboardStyles::Fun, false, Light, QColor(), false},
        {ViewModes::Checkerboard, CheckerboardStyles::Fun, true, Dark, QColor(), true},
        {ViewModes::Scene, CheckerboardStyles::FunPlus, false, Light, QColor(), false},
        {ViewModes::Scene, CheckerboardStyles::LightMedium, false, Light, Medium, false},
    };
    // Created before the windows, so that the timers they start run on this clock and move just
    // when the test advances it.
    Platform::ManualTimerClock clock;
    for (const Case& c : cases) {
        AppearanceScope appearance(c.dark);
        Host<> host(QRect(10, 10, 200, 150), QSize(220, 170));
        host.Show();
        ZP* p = host.preview;
        p->SetCheckerboardStyle(c.style);
        p->SetViewMode(c.mode);
        // One colour step takes 33 ms, so 99 ms bring the index from 0 to 3. The other styles have
        // no running animation and are not affected.
        clock.Advance(33 * 3); // Fun styles move on three colours
        const QImage shot = Grab(p);
        const bool fun = c.style == CheckerboardStyles::Fun || c.style == CheckerboardStyles::FunPlus;
        QColor second = c.second;
        if (fun) {
            EXPECT_EQ(p->FunColorsIndex(), 3);
            second = (c.dark ? ZP::FunColorsDark() : ZP::FunColorsLight())[3];
        }
        // Squares of 8 points from just inside the border lines.
        EXPECT_EQ(Pixel(shot, 1 + 3, 1 + 3), c.first);
        EXPECT_EQ(Pixel(shot, 1 + 8 + 3, 1 + 3), second);
        EXPECT_EQ(Pixel(shot, 1 + 3, 1 + 8 + 3), second);
        EXPECT_EQ(Pixel(shot, 1 + 8 + 3, 1 + 8 + 3), c.first);
        EXPECT_EQ(Pixel(shot, 1 + 96 + 3, 1 + 96 + 3), c.first); // the tile repeats without a seam
        EXPECT_EQ(p->BackgroundIsDark(), c.backgroundDark);
        EXPECT_EQ(p->TextDrawingColor(), c.backgroundDark ? QColor(255, 255, 255) : QColor(0, 0, 0));
        // Height 50 on column 0 hits the left border line, whose grey changes with the background:
        // nearly black on dark, lighter on light.
        EXPECT_EQ(Pixel(shot, 0, 50), c.backgroundDark ? QColor(17, 17, 17) : QColor(184, 184, 184));
    }
}

TEST_F(ZephralPreviewTest, FunColoursAreLimitedToTheColourRange)
{
    // The colour tables belong to the class and not to one preview, yet they are read here after a
    // preview has been made. Making a second one at the end must leave their contents unchanged.
    ZP first;
    ASSERT_EQ(ZP::FunColorCount(), 60);
    ASSERT_EQ(ZP::FunColorsLight().size(), 60u);
    ASSERT_EQ(ZP::FunColorsDark().size(), 60u);
    // Entry 0 is pure red's chromaticity at L* 100 and 20, outside sRGB: each
    // channel is the Lab conversion limited to 0..255.
    double l = 0, a = 0, b = 0;
    // Just a and b of the red are used further on; its own lightness is replaced by 100 for the
    // light table and 20 for the dark one.
    ZephralColor::RGBToLab(255, 0, 0, l, a, b);
    for (const auto& [lightness, table] :
         {std::pair(100.0, ZP::FunColorsLight()), std::pair(20.0, ZP::FunColorsDark())}) {
        std::int64_t r = 0, g = 0, bl = 0;
        ZephralColor::LabToRGB(lightness, a, b, r, g, bl);
        // Proves that the limiting matters for this entry. A channel of 300 would become 255 and
        // one of -40 would become 0; with channels already in range the comparison below would
        // pass without any limiting.
        EXPECT_TRUE(r > 255 || g > 255 || bl > 255 || r < 0 || g < 0 || bl < 0);
        const auto clamp = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, 0, 255)); };
        EXPECT_EQ(table[0], QColor(clamp(r), clamp(g), clamp(bl)));
        for (const QColor& colour : table) {
            EXPECT_TRUE(colour.isValid());
        }
    }
    const std::vector<QColor> kept = ZP::FunColorsLight();
    ZP second;
    EXPECT_EQ(ZP::FunColorsLight(), kept);
}

TEST_F(ZephralPreviewTest, FunAnimationRunsOnlyWhileAFunStyleIsShown)
{
    Platform::ManualTimerClock clock;
    Host<> host(QRect(10, 10, 200, 150), QSize(220, 170));
    host.Show();
    ZP* p = host.preview;
    struct Step {
        ViewModes mode;
        CheckerboardStyles style;
        bool running;
    };
    // Animation needs both a Fun style and a view that shows the squares, so Blank stops it even
    // with Fun chosen. Four of the seven steps run and leave the index at 4; the stopped ones keep
    // it where it was.
    const Step steps[] = {
        {ViewModes::Blank, CheckerboardStyles::Fun, false},
        {ViewModes::Checkerboard, CheckerboardStyles::Fun, true},
        {ViewModes::Checkerboard, CheckerboardStyles::FunPlus, true},
        {ViewModes::Scene, CheckerboardStyles::FunPlus, true},
        {ViewModes::Scene, CheckerboardStyles::Light, false},
        {ViewModes::Checkerboard, CheckerboardStyles::Fun, true},
        {ViewModes::Blank, CheckerboardStyles::Fun, false},
    };
    std::int64_t index = 0;
    for (const Step& s : steps) {
        // The style goes in before the mode, and the running state is read after both, so what
        // happens between the two calls is not checked.
        p->SetCheckerboardStyle(s.style);
        p->SetViewMode(s.mode);
        EXPECT_EQ(p->FunRunning(), s.running);
        clock.Advance(33);
        index = s.running ? (index + 1) % 60 : index;
        EXPECT_EQ(p->FunColorsIndex(), index); // never reset
    }
    // The style is still Fun from the last step, so changing the mode is enough to start again.
    // Sixty steps of 33 ms go once through the 60 colours and end on the same index.
    p->SetViewMode(ViewModes::Checkerboard);
    clock.Advance(33 * 60);
    EXPECT_EQ(p->FunColorsIndex(), index); // a full cycle comes back
    host.Close();
    EXPECT_FALSE(p->FunRunning());
}

class PreviewPreferencesTest : public ZephralPreviewTest {
protected:
    void SetUp() override
    {
        const auto path = folder.filePath(QStringLiteral("prefs.json"));
        // The settings are kept in a file in the test's own temporary folder. TearDown releases
        // them while that folder still exists, since members are destroyed after it.
        Preferences::Load(std::make_shared<Defaults::NSUserDefaults>(
            std::make_shared<Platform::UserDefaultsStore>(std::make_shared<Platform::UserDefaultsFile>(path))));
    }
    void TearDown() override { Preferences::Release(); }
    QTemporaryDir folder;
};

TEST_F(PreviewPreferencesTest, VariantsOpenWithTheStoredPreferences)
{
    struct Case {
        std::int64_t storedMode;
        ViewModes editor;
        ViewModes sheet;
        int editorChanges;
    };
    // The settings sheet offers no scene, so a stored 2 opens it as a checkerboard. The
    // out-of-range 7 falls back to Blank. Blank is also the mode before opening, so 0 and 7 bring
    // no change and no signal in the editor.
    const Case cases[] = {
        {2, ViewModes::Scene, ViewModes::Checkerboard, 1},
        {1, ViewModes::Checkerboard, ViewModes::Checkerboard, 1},
        {0, ViewModes::Blank, ViewModes::Blank, 0},
        {7, ViewModes::Blank, ViewModes::Blank, 0},
    };
    for (const Case& c : cases) {
        Preferences::Prefs()->SetIntegerValue(QStringLiteral("ViewMode"), c.storedMode);
        Preferences::Prefs()->SetIntegerValue(QStringLiteral("CheckerboardStyle"), 3);
        Preferences::Prefs()->SetStringValue(QStringLiteral("PreviewUnits"), QStringLiteral("inch"));
        Host<ZephralPreviewEditor> editor(QRect(0, 0, 200, 100), QSize(200, 100));
        Host<ZephralPreviewSettings> sheet(QRect(0, 0, 200, 100), QSize(200, 100));
        // Build creates the controls without opening the window. The signal spies can then be
        // attached before Show, which is when the stored settings are applied and Opening is
        // raised; connected after Show they would count nothing.
        editor.Build();
        sheet.Build();
        QSignalSpy editorChanged(editor.preview, &ZP::ViewChanged);
        QSignalSpy opened(editor.preview, &ZP::Opening);
        editor.Show();
        sheet.Show();
        EXPECT_EQ(editor.preview->ViewMode(), c.editor);
        EXPECT_EQ(sheet.preview->ViewMode(), c.sheet);
        EXPECT_EQ(editorChanged.count(), c.editorChanges);
        EXPECT_EQ(opened.count(), 1);
        // The casts give both variants their common base type, which the list in the loop needs.
        // The stored style 3 reads as LightMedium and "inch" as Inches, in the editor and the
        // sheet alike.
        for (ZP* p : {static_cast<ZP*>(editor.preview), static_cast<ZP*>(sheet.preview)}) {
            EXPECT_EQ(p->CheckerboardStyle(), CheckerboardStyles::LightMedium);
            EXPECT_EQ(p->Unit(), Units::Inches);
        }
    }
}

TEST_F(ZephralPreviewTest, ViewModeButtonReflectsAndSetsTheMode)
{
    // Before opening the button has no segments and ignores both settings.
    ZephralViewModeButton loose;
    loose.SetHasScene(true);
    loose.SetViewMode(ViewModes::Checkerboard);
    EXPECT_EQ(loose.SegmentCount(), 0);
    EXPECT_EQ(loose.ViewMode(), ViewModes::Blank);

    Host<> host(QRect(0, 0, 400, 250), QSize(400, 250));
    host.Show();
    ZP* p = host.preview;
    p->SetShowControls(true);
    ZephralViewModeButton* button = p->ViewModeButton();
    ASSERT_TRUE(button);
    ASSERT_TRUE(p->SceneMenu());
    EXPECT_EQ(button->SegmentCount(), 2); // no scenes
    EXPECT_FALSE(button->HasScene());
    EXPECT_FALSE(p->SceneMenu()->Visible());
    EXPECT_EQ(button->Height(), 24);
    // The preview fills the window and so has no border line, which leaves the 6-point inset alone
    // on both axes.
    EXPECT_EQ(button->Left(), 6);
    EXPECT_EQ(button->Top(), 6);

    QSignalSpy changed(p, &ZP::ViewChanged);
    p->SetViewMode(ViewModes::Checkerboard);
    EXPECT_EQ(button->ViewMode(), ViewModes::Checkerboard);
    // The number passed along does not choose the mode. The preview asks the button for its
    // selected segment, so a press without a moved selection changes nothing, and a real change
    // needs the selection set first, as below.
    button->Pressed(0);                                // as a click does, after selecting the segment
    EXPECT_EQ(p->ViewMode(), ViewModes::Checkerboard); // the selection did not move
    button->SetSelectedSegmentIndex(0);
    emit button->Pressed(0);
    EXPECT_EQ(p->ViewMode(), ViewModes::Blank);
    // One change came from setting Checkerboard and one from the press that moved to Blank; the
    // press without a new selection raised none.
    EXPECT_EQ(changed.count(), 2);
    // Scene is not offered: the button keeps its selection.
    button->SetViewMode(ViewModes::Scene);
    EXPECT_EQ(button->ViewMode(), ViewModes::Blank);

    // The Scene segment comes and goes with HasScene.
    button->SetHasScene(true);
    // The second call must not add another segment, so the count goes to 3 and stays there.
    button->SetHasScene(true);
    EXPECT_EQ(button->SegmentCount(), 3);
    button->SetViewMode(ViewModes::Scene);
    EXPECT_EQ(button->ViewMode(), ViewModes::Scene);
    // The Scene segment is removed while it is selected, so the selection has to move to one that
    // remains instead of pointing past the end.
    button->SetHasScene(false);
    EXPECT_EQ(button->SegmentCount(), 2);
    EXPECT_NE(button->ViewMode(), ViewModes::Scene);

    p->SetShowControls(false);
    // Switching the controls off makes the preview give up its button, so the pointer taken
    // earlier is not to be used from here on.
    EXPECT_FALSE(p->ViewModeButton());
}

TEST_F(ZephralPreviewTest, ViewControlsMoveOnResizeNotOnPaint)
{
    Host<> host(QRect(20, 30, 300, 200), QSize(400, 300));
    host.Show();
    ZP* p = host.preview;
    p->SetShowControls(true);
    ZephralViewModeButton* button = p->ViewModeButton();
    ASSERT_TRUE(button);
    // Inside the border line and the 6-point inset, in window coordinates.
    EXPECT_EQ(button->Left(), 20 + 1 + 6);
    EXPECT_EQ(button->Top(), 30 + 1 + 6);
    // Put by hand where the layout would not place it, so that a paint which laid the controls out
    // again would be noticed.
    button->SetBounds(150, 150, button->Width(), button->Height());
    Grab(p);
    p->repaint();
    EXPECT_EQ(button->Left(), 150); // a paint moves nothing
    // Width and height stay the same and just the left edge changes, so a mere move lays the
    // controls out too: 40 plus 1 plus 6 gives 47.
    p->SetBounds(40, 30, 300, 200);
    EXPECT_EQ(button->Left(), 40 + 1 + 6);
    EXPECT_EQ(button->Top(), 30 + 1 + 6);
}

TEST_F(ZephralPreviewTest, ABurstOfRequestsRendersOnce)
{
    Platform::ManualTimerClock clock;
    Host<> host(QRect(0, 0, 300, 200), QSize(300, 200));
    host.Show();
    auto layer = std::make_shared<ArtisticLayer>(Ean());
    int renders = 0;
    // The callback supplies the layer and counts how often it is asked, so renders tells how many
    // updates really took place.
    PreviewUpdater updater(&host, [&] {
        ++renders;
        return layer;
    });
    updater.UpdatePreview(false); // the first request renders at once
    EXPECT_EQ(renders, 1);
    ASSERT_TRUE(host.preview->PreviewPicture());
    EXPECT_EQ(host.preview->ScaleFactor(), PreviewUpdater::RenderScale(&host));
    // Each request restarts the 100 ms wait. The five requests span 200 ms, so a wait counted from
    // the first of them would have ended inside the loop. Afterwards 40 ms have passed since the
    // last request; 59 more make 99, and the final 1 reaches 100.
    for (int i = 0; i < 5; ++i) {
        updater.UpdatePreview(false);
        clock.Advance(40);
    }
    EXPECT_EQ(renders, 1);
    clock.Advance(59);
    EXPECT_EQ(renders, 1);
    clock.Advance(1); // 100 ms after the last request
    EXPECT_EQ(renders, 2);
    // The delayed render happens once and does not repeat, however much time goes by.
    clock.Advance(500);
    EXPECT_EQ(renders, 2);
    // Passing true skips the wait and renders at once.
    updater.UpdatePreview(true);
    EXPECT_EQ(renders, 3);
}

TEST_F(ZephralPreviewTest, ThePreviewCacheForgetsClosedWindows)
{
    auto* first = new Host<>(QRect(0, 0, 100, 100), QSize(100, 100));
    // The window is on the heap because closing it deletes it. That deletion is merely queued by
    // Close, so sending the deferred deletes below carries it out within the test, and the
    // QPointer confirms that the preview is gone.
    first->setAttribute(Qt::WA_DeleteOnClose);
    first->Show();
    QPointer<ZP> firstPreview = first->preview;
    // Looking the preview up makes the cache remember this window, which gives it an entry to
    // forget.
    EXPECT_EQ(PreviewUpdater::GetZephralPreview(first), firstPreview.data());
    first->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(firstPreview);
    Host<> second(QRect(0, 0, 100, 100), QSize(100, 100));
    second.Show();
    // The lookup must find the new window's own preview and not an entry left from the destroyed
    // one; a null window simply has no preview.
    EXPECT_EQ(PreviewUpdater::GetZephralPreview(&second), second.preview);
    EXPECT_EQ(PreviewUpdater::GetZephralPreview(nullptr), nullptr);
}

TEST_F(ZephralPreviewTest, SetPreviewForms)
{
    ZP p;
    auto layer = std::make_shared<ArtisticLayer>(Ean());
    layer->SetMargins(true);
    // The margin makes the layer larger than its symbol, so a preview that took the size of the
    // wrong object would be found out.
    layer->SetMarginLeft(5);
    p.SetPreview(layer, 1, QString());
    EXPECT_EQ(p.PreviewFinishing(), layer);
    EXPECT_EQ(p.PreviewBarcode(), layer->GetBarcode());
    const QSizeF layerMillimeters = layer->MillimeterSize();
    EXPECT_EQ(*p.SizeMillimeters(), layerMillimeters);
    // A picture keeps the millimetres and takes its own pixels.
    auto picture = std::make_shared<Platform::Picture>(30, 10);
    // A ready picture counts pixel for pixel: at scale 2 its size is still 30 by 10. The layer and
    // the encoder from the previous call are dropped, so nothing points to a source that is no
    // longer shown.
    p.SetPreview(picture, 2, QString());
    EXPECT_EQ(*p.SizeMillimeters(), layerMillimeters);
    EXPECT_EQ(*p.SizePixels(), QSizeF(30, 10));
    EXPECT_FALSE(p.PreviewFinishing());
    EXPECT_FALSE(p.PreviewBarcode());
    EXPECT_EQ(p.PreviewPicture(), picture);
    // A bare encoder measures the symbol alone.
    auto ean = Ean();
    // The conversion to the generator type names the form that takes an encoder without a layer.
    // Its size replaces the one that the layer and picture had left.
    p.SetPreview(std::shared_ptr<ZephralBarcodeGenerator>(ean), 1, QString());
    EXPECT_EQ(*p.SizeMillimeters(), ean->MillimeterSize());
    EXPECT_FALSE(p.PreviewFinishing());
    EXPECT_THROW(p.SetPreview(std::shared_ptr<ArtisticLayer>(), 1, QString()), Platform::NilObjectException);
    // The failed call has nevertheless dropped the encoder shown before, so callers cannot count
    // on the old source after the exception.
    EXPECT_FALSE(p.PreviewBarcode());
}

} // namespace

// Where the faces' files could not be loaded at start (here both empty), the
// symbol's text cannot be drawn: the preview tells why in place of the symbol,
// as it tells an error, and gives no size; beside it, with the shipped faces,
// the same layer draws and reads back.
TEST_F(ZephralPreviewTest, ADrawingItsFacesKeepOutTellsWhyInPlaceOfTheSymbol)
{
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    const QDir broken(own.path());
    ASSERT_TRUE(broken.mkpath(QStringLiteral("Fonts")));
    for (const QString& face : {OCRFonts::FontFileNameA, OCRFonts::FontFileNameB}) {
        QFile file(broken.filePath(QStringLiteral("Fonts/") + face));
        // Opening for writing creates the file with no bytes in it, so the face is found under its
        // name but has nothing to load.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString shipped = QDir(TestSupport::SourceDir()).filePath(QStringLiteral("resources"));
    // The faces of the resources folder registered in place of those before.
    const auto useFaces = [](const QString& resources) {
        // The order matters: the folder is set first because loading looks there, the old faces
        // are unloaded so that they cannot serve in place of the new ones, and the two font
        // classes reload last, once the new faces are in.
        Platform::ResourceLocator::SetResourcesFolder(resources);
        OCRFonts::Unload();
        OCRFonts::LoadFonts();
        NimbiFont::Reload();
        ZephralFont::Reload();
    };
    const struct {
        const char* what;
        QString resources;
        bool drawn;
    } cases[] = {
        {"both faces empty", broken.path(), false},
        {"the shipped faces", shipped, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Done before the layer is made and shown, because the drawing has to meet the faces of
        // this case.
        useFaces(c.resources);
        AppearanceScope appearance(false);
        Host<> host(QRect(10, 10, 500, 300), QSize(520, 320));
        host.Show();
        ZP* p = host.preview;
        p->SetViewMode(ViewModes::Blank);
        p->SetPreview(std::make_shared<ArtisticLayer>(Ean()), 1, QString());
        const QImage shot = Grab(p);
        int grey = 0, symbol = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor colour = Pixel(shot, x, y);
                grey += colour == QColor(85, 85, 85);
                symbol += colour == QColor(0, 0, 0);
            }
        }
        if (c.drawn) {
            EXPECT_EQ(p->ErrorMessage(), QString());
            ASSERT_TRUE(p->PreviewPicture());
            // Read from the picture itself and not from the screen, so neither the fit to the
            // window nor the background plays a part.
            EXPECT_EQ(TestSupport::DecodeOne(p->PreviewPicture()->Image()).text, "4006381333931 52495");
            EXPECT_GT(symbol, 1000);
            EXPECT_FALSE(p->DimensionsDisplayValue().isEmpty());
            continue;
        }
        const QString message = p->ErrorMessage();
        EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot draw the text "))) << message.toStdString();
        // The message has to name the face and the file that failed. The path goes through the
        // same formatting as in the message, so the comparison holds for however a path is written
        // there.
        EXPECT_TRUE(message.contains(
            QStringLiteral("Tessaly OCR-B: %1 is empty")
                .arg(Platform::NameInMessage(broken.filePath(QStringLiteral("Fonts/TessalyOCRB.ttf"))))))
            << message.toStdString();
        EXPECT_GT(grey, 50) << "the reason is drawn";
        EXPECT_EQ(symbol, 0);
        EXPECT_EQ(p->DimensionsDisplayValue(), QString());
    }
}
