/*
 * Drives the preview side of the settings window through clicks, menu rows and stored values, then
 * reads the result back from the two sample previews, from the store and from other open windows.
 * The store carries choices between windows: values put there before OpenSettings decide what the
 * window starts with, and later choices are looked up there again. A choice must also reach
 * previews that are already open, though how far depends on the setting: a unit reaches all the
 * tested ones, a checkerboard style skips windows of other kinds, and a view mode changes just its
 * own sample. Row numbers, menu tags and stored integers coincide, so the numbers in the tests
 * serve as all three.
 */
#include "SettingsWindowTestSupport.h"

#include "editor/preview/ZephralPreviewVariants.h"
#include "editor/preview/ZephralViewModeButton.h"
#include "editors/eanupc/BarcodeEAN13AdvancedWin.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "engine/ArtisticLayer.h"
#include "preview3d/Scene.h"
#include "support/Oracles.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/eanupc/ZephralUPCA.h"

#include <QTest>
#include <QToolButton>
#include <cmath>

using namespace SettingsTests;
using Platform::DesktopWindow;
using ZephralPreview::CheckerboardStyles;
using ZephralPreview::Units;
using ZephralPreview::ViewModes;
using Preview = ZephralPreview::ZephralPreview;

namespace {

// A window of no editor or sheet kind that shows a preview.
class OtherWindow : public DesktopWindow {
public:
    // Null until CreateControls has run, so the tests read it only after Show.
    Preview* preview = nullptr;

protected:
    void CreateControls() override
    {
        // The preview keeps a margin of 20 on each side: 20 + 260 + 20 = 300 across and 20 + 160 +
        // 20 = 200 down.
        SetContentSize(300, 200);
        preview = new Preview;
        preview->SetName(QStringLiteral("OtherPreview"));
        AddControl(preview);
        preview->SetBounds(20, 20, 260, 160);
        // The window is the context object of the connection, so Qt drops the handler when the
        // window goes and the captured pointer is not used after that. The barcode is set when the
        // preview opens. Dimensions are switched on because a later test clicks that line, and
        // ClickDimensions fails without it.
        connect(preview, &Preview::Opening, this, [this] {
            auto encoder = std::make_shared<ZephralCode93>();
            encoder->SetValue(QStringLiteral("OTHER"));
            preview->SetPreview(encoder, 1, QString());
            preview->SetShowDimensions(true);
        });
    }
};

// Adds mouse helpers to the shared fixture. Both use ASSERT macros, which need a function
// returning void and leave just the helper when they fail: the calling test records the failure
// and runs on.
class SettingsPreviewTest : public SettingsWindowTest {
protected:
    // Clicks the middle of a segment of the view-mode button, as the user does.
    static void PressSegment(ZephralPreview::ZephralViewModeButton* button, int index)
    {
        // The segments are found as child tool buttons, so index follows their order as children.
        // It must be 0 to 2, and it equals the number stored for the mode.
        const auto segments = button->findChildren<QToolButton*>();
        ASSERT_EQ(segments.size(), 3);
        QTest::mouseClick(segments[index], Qt::LeftButton);
    }
    // Clicks the dimensions line drawn at the bottom of a preview.
    static void ClickDimensions(Preview* preview)
    {
        (void)preview->grab(); // lays out and paints the lines
        // Guards the dereference below, since the rectangle is an optional that is empty when no
        // dimensions line is shown.
        ASSERT_TRUE(preview->DimensionsRect().has_value());
        QTest::mouseClick(preview, Qt::LeftButton, {}, preview->DimensionsRect()->center().toPoint());
    }
};

// Opens a new window for each row and checks that the samples, the segment button and the style
// menu agree on what was stored. The second sample must stay on the checkerboard whatever the
// mode, as it exists to show the style.
TEST_F(SettingsPreviewTest, TheSamplesShowTheirBarcodesInTheStoredViewModeAndStyle)
{
    struct Case {
        const char* name;
        std::optional<std::int64_t> storedMode, storedStyle;
        ViewModes mode;
        CheckerboardStyles style;
    };
    // Nothing stored and a number out of range are different cases for the mode: no value gives
    // Scene, while 7 gives Blank. For the style both end at Auto. The row without values has to
    // come first, because the loop never removes what a later row stores.
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, ViewModes::Scene, CheckerboardStyles::Auto},
        {"blank, dark", 0, 2, ViewModes::Blank, CheckerboardStyles::Dark},
        {"checkerboard, light medium", 1, 3, ViewModes::Checkerboard, CheckerboardStyles::LightMedium},
        {"out of range", 7, 9, ViewModes::Blank, CheckerboardStyles::Auto},
    };
    for (const Case& c : cases) {
        // The mode alone decides whether both values are written, so a row must give both or
        // neither; a mode without a style would dereference an empty optional.
        if (c.storedMode) {
            Store()->SetIntegerValue(QStringLiteral("ViewMode"), *c.storedMode);
            Store()->SetIntegerValue(QStringLiteral("CheckerboardStyle"), *c.storedStyle);
        }
        SettingsWindow* window = OpenSettings();
        Preview* sample = window->ViewModePreview();
        Preview* checkerboard = window->CheckerboardPreview();
        EXPECT_EQ(sample->ViewMode(), c.mode) << c.name;
        EXPECT_EQ(window->ViewModeButton()->ViewMode(), c.mode) << c.name;
        EXPECT_TRUE(window->ViewModeButton()->HasScene()) << c.name;
        EXPECT_EQ(checkerboard->ViewMode(), ViewModes::Checkerboard) << c.name << ": whatever is stored";
        EXPECT_EQ(sample->CheckerboardStyle(), c.style) << c.name;
        EXPECT_EQ(checkerboard->CheckerboardStyle(), c.style) << c.name;
        // The tag is looked up through the selected row and compared as a 64-bit variant, so this
        // checks the number behind the row and not its text.
        EXPECT_EQ(window->CheckerboardStyleMenu()->RowTagAt(window->CheckerboardStyleMenu()->SelectedRowIndex()),
                  QVariant::fromValue<qint64>(static_cast<qint64>(c.style)))
            << c.name;
        // Closes this row's window, so that the next OpenSettings starts from the values the next
        // row stores.
        Reopen();
    }
}

// Checks the contents of both samples, and that the first can really be scanned: the widget is
// rendered to an image and decoded.
TEST_F(SettingsPreviewTest, TheViewModeSampleIsAReadableUPCAAndTheOtherACode93WithItsDimensions)
{
    Store()->SetIntegerValue(QStringLiteral("ViewMode"), 0); // Blank: the bars on plain white
    SettingsWindow* window = OpenSettings();
    Preview* sample = window->ViewModePreview();
    // The cast gives null for an encoder of another kind, hence the ASSERT before its value is
    // read.
    auto upca = std::dynamic_pointer_cast<ZephralUPCA>(sample->PreviewBarcode());
    ASSERT_TRUE(upca);
    // Worked through: the digits in odd places of 12345678901 add up to 26, times 3 is 78; those
    // in even places add up to 20. The sum is 98, and 2 brings it to the next multiple of ten.
    EXPECT_EQ(upca->Value(), "123456789012") << "the twelfth digit is the check digit of the others";
    EXPECT_TRUE(upca->Transparent());
    EXPECT_FALSE(sample->SizeMillimeters().has_value());
    EXPECT_FALSE(sample->ShowControls());
    EXPECT_FALSE(sample->ShowDimensions());
    EXPECT_FALSE(sample->ShowScale());
    EXPECT_FALSE(sample->SceneInterpolationToPreferredScale());
    // Fatal on purpose, because SceneAt(0) below needs a scene to exist.
    ASSERT_EQ(sample->SceneCount(), 1) << "one mock-up scene for the Scene view";
    EXPECT_EQ(sample->SceneAt(0)->Name(), "Retail Box");
    EXPECT_EQ(sample->SceneIndex(), 0);
    const TestSupport::Decoded read = TestSupport::DecodeOne(sample->grab().toImage(), false);
    EXPECT_TRUE(read.valid);
    EXPECT_EQ(read.text, "123456789012");
    EXPECT_EQ(read.format, "UPC-A");

    Preview* checkerboard = window->CheckerboardPreview();
    auto code93 = std::dynamic_pointer_cast<ZephralCode93>(checkerboard->PreviewBarcode());
    ASSERT_TRUE(code93);
    EXPECT_EQ(code93->Value(), "BARCODE");
    EXPECT_EQ(code93->DPI(), 600);
    EXPECT_FALSE(code93->Transparent());
    EXPECT_TRUE(checkerboard->ShowDimensions());
    EXPECT_FALSE(checkerboard->ShowControls());
    EXPECT_FALSE(checkerboard->ShowScale());
    // The size the dimensions line shows is the encoder's: millimetres, and pixels at 600 dpi.
    ZephralCode93 reference;
    reference.SetValue(QStringLiteral("BARCODE"));
    const QSizeF mm = reference.MillimeterSize();
    ASSERT_TRUE(checkerboard->SizeMillimeters().has_value());
    EXPECT_NEAR(checkerboard->SizeMillimeters()->width(), mm.width(), 1e-9);
    EXPECT_NEAR(checkerboard->SizeMillimeters()->height(), mm.height(), 1e-9);
    ASSERT_TRUE(checkerboard->SizePixels().has_value());
    // Millimetres become pixels through 25.4 mm to the inch: 25.4 mm at 600 dpi is 600 pixels.
    // Taking off 1e-6 before rounding up keeps a floating-point excess such as 600.0000001 from
    // becoming 601. The tolerance of one pixel allows for a different rounding in the preview.
    EXPECT_NEAR(checkerboard->SizePixels()->width(), std::ceil(mm.width() * 600 / 25.4 - 1e-6), 1.0);
    EXPECT_TRUE(checkerboard->DimensionsDisplayValue().endsWith(" mm"));
}

// A view mode is a starting value for previews and not a live setting: an editor that is open
// keeps its mode, and one opened afterwards takes the stored mode.
TEST_F(SettingsPreviewTest, PressingAViewModeStoresItAndChangesOnlyTheViewModeSample)
{
    Store()->SetIntegerValue(QStringLiteral("ViewMode"), 0);
    // Opened while 0 is stored, so it starts as Blank and any spread of the later presses to it
    // would show.
    auto* editor = Keep(DesktopWindow::Create<BarcodeEAN13Win>(nullptr, false));
    editor->Show();
    Preview* editorPreview = editor->findChild<Preview*>();
    ASSERT_NE(editorPreview, nullptr);
    SettingsWindow* window = OpenSettings();

    struct Step {
        int segment;
        ViewModes mode;
    };
    // Starting from Blank, the order 1, 2, 0 makes each press a real change. The steps to 1 and 2
    // are the ones that show the editor staying behind.
    for (const Step& s : {Step{1, ViewModes::Checkerboard}, Step{2, ViewModes::Scene}, Step{0, ViewModes::Blank}}) {
        PressSegment(window->ViewModeButton(), s.segment);
        EXPECT_EQ(Store()->IntegerValue(QStringLiteral("ViewMode")), s.segment);
        EXPECT_EQ(window->ViewModePreview()->ViewMode(), s.mode);
        EXPECT_EQ(window->CheckerboardPreview()->ViewMode(), ViewModes::Checkerboard);
        EXPECT_EQ(editorPreview->ViewMode(), ViewModes::Blank) << "an open editor keeps its view";
    }
    // A preview opened later starts from the stored mode.
    PressSegment(window->ViewModeButton(), 1);
    // The loop left 0 in the store, so Checkerboard can reach this editor only through the press
    // just made.
    auto* later = Keep(DesktopWindow::Create<BarcodeEAN13Win>(nullptr, false));
    later->Show();
    EXPECT_EQ(later->findChild<Preview*>()->ViewMode(), ViewModes::Checkerboard);
}

// Pins the order of the rows and that each tag equals its row index. The other tests rely on this
// when they select a row by number and expect the same number in the store.
TEST_F(SettingsPreviewTest, TheMenusHoldTheUnitsAndStylesTaggedWithTheirNumbers)
{
    SettingsWindow* window = OpenSettings();
    struct Menu {
        Platform::DesktopPopupMenu* menu;
        QStringList rows;
    };
    for (const Menu& m :
         {Menu{window->PreviewDimensionsUnitMenu(), {"Millimeters", "Inches", "Pixels"}},
          Menu{window->CheckerboardStyleMenu(), {"Auto", "Light", "Dark", "Light Medium", "Fun", "Fun+"}}}) {
        // Fatal, since the loop below indexes both the menu and the expected list with the same
        // count.
        ASSERT_EQ(m.menu->RowCount(), m.rows.size());
        for (int i = 0; i < m.rows.size(); ++i) {
            EXPECT_EQ(m.menu->RowTextAt(i), m.rows[i]);
            EXPECT_EQ(m.menu->RowTagAt(i).toLongLong(), i) << m.rows[i].toStdString();
        }
    }
}

// Stored text is read leniently and brought to the menu's own spelling: "inch" selects Inches and
// reads back as "Inches", and "PIXEL" becomes "Pixels". An unknown unit such as "cm" falls back to
// Millimeters, and the styles 9 and -1 both fall back to Auto.
TEST_F(SettingsPreviewTest, TheStoredUnitAndStyleAreSelectedAndTheUnitIsStoredByName)
{
    struct Case {
        const char* storedUnit;
        std::optional<std::int64_t> storedStyle;
        const char* unitRow;
        const char* styleRow;
        const char* storedAfter; // the unit's text in the store once the window has opened
        Units sampleUnit;
    };
    const Case cases[] = {
        {nullptr, std::nullopt, "Millimeters", "Auto", "Millimeters", Units::Millimeters},
        {"inch", 5, "Inches", "Fun+", "Inches", Units::Inches},
        {"PIXEL", 1, "Pixels", "Light", "Pixels", Units::Pixels},
        {"cm", 9, "Millimeters", "Auto", "Millimeters", Units::Millimeters},
        {"", -1, "Millimeters", "Auto", "Millimeters", Units::Millimeters},
    };
    for (const Case& c : cases) {
        // A null unit means that the row stores nothing, the style included, so a row with a unit
        // must also have a style. The messages below may stream the null pointer, as GoogleTest
        // prints it as "(null)".
        if (c.storedUnit) {
            Store()->SetStringValue(QStringLiteral("PreviewUnits"), QString::fromLatin1(c.storedUnit));
            Store()->SetIntegerValue(QStringLiteral("CheckerboardStyle"), *c.storedStyle);
        }
        SettingsWindow* window = OpenSettings();
        EXPECT_EQ(Selected(window->PreviewDimensionsUnitMenu()), c.unitRow) << c.storedUnit;
        EXPECT_EQ(Selected(window->CheckerboardStyleMenu()), c.styleRow) << c.storedUnit;
        EXPECT_EQ(Store()->StringValue(QStringLiteral("PreviewUnits")), c.storedAfter) << c.storedUnit;
        EXPECT_EQ(window->ViewModePreview()->Unit(), c.sampleUnit) << c.storedUnit;
        EXPECT_EQ(window->CheckerboardPreview()->Unit(), c.sampleUnit) << c.storedUnit;
        Reopen();
    }
}

// Follows the opposite direction from the menu tests: the click changes the sample first, and the
// menu, the store and the other sample have to follow.
TEST_F(SettingsPreviewTest, AUnitClickOnTheSampleSelectsTheMenuRowAndStoresIt)
{
    SettingsWindow* window = OpenSettings();
    Preview* sample = window->CheckerboardPreview();
    struct Step {
        const char* row;
        const char* suffix;
    };
    // Each click moves to the next unit and wraps round. With nothing stored the sample starts at
    // millimetres, so three clicks pass through inches and pixels and end where they began.
    for (const Step& s : {Step{"Inches", " inches"}, Step{"Pixels", " pixels"}, Step{"Millimeters", " mm"}}) {
        ClickDimensions(sample);
        EXPECT_EQ(Selected(window->PreviewDimensionsUnitMenu()), s.row);
        EXPECT_EQ(Store()->StringValue(QStringLiteral("PreviewUnits")), s.row);
        EXPECT_TRUE(sample->DimensionsDisplayValue().endsWith(QString::fromLatin1(s.suffix)))
            << sample->DimensionsDisplayValue().toStdString();
        EXPECT_EQ(window->ViewModePreview()->Unit(), sample->Unit()) << s.row;
    }
}

// Opens one window of each kind before the settings window, so that what they show later comes
// from live changes. The steps build on each other: every selection starts from the state the one
// before it left.
TEST_F(SettingsPreviewTest, AUnitReachesEveryPreviewAndAStyleOnlyTheEditorsAndSheets)
{
    auto* editor = Keep(DesktopWindow::Create<BarcodeEAN13Win>(nullptr, false));
    editor->Show();
    auto encoder = std::make_shared<ZephralEAN13>();
    encoder->SetValue(QStringLiteral("590123412345"));
    auto* sheet = Keep(DesktopWindow::Create<BarcodeEAN13AdvancedWin>(std::make_shared<ArtisticLayer>(encoder)));
    sheet->Show();
    auto* other = Keep(DesktopWindow::Create<OtherWindow>());
    other->Show();
    SettingsWindow* window = OpenSettings();

    // Searching by the derived preview types also proves that each window holds its own kind of
    // preview; a missing one gives null and stops the test.
    Preview* editorPreview = editor->findChild<ZephralPreview::ZephralPreviewEditor*>();
    Preview* sheetPreview = sheet->findChild<ZephralPreview::ZephralPreviewSettings*>();
    ASSERT_NE(editorPreview, nullptr);
    ASSERT_NE(sheetPreview, nullptr);
    struct Target {
        const char* name;
        Preview* preview;
        // False for the plain window alone: it takes units but keeps its Auto style.
        bool followsStyle;
    };
    const Target targets[] = {
        {"editor", editorPreview, true},
        {"sheet", sheetPreview, true},
        {"other window", other->preview, false},
        {"view-mode sample", window->ViewModePreview(), true},
        {"checkerboard sample", window->CheckerboardPreview(), true},
    };

    window->PreviewDimensionsUnitMenu()->SetSelectedRowIndex(2);
    EXPECT_EQ(Store()->StringValue(QStringLiteral("PreviewUnits")), "Pixels");
    for (const Target& t : targets) {
        EXPECT_EQ(t.preview->Unit(), Units::Pixels) << t.name;
    }

    window->CheckerboardStyleMenu()->SetSelectedRowIndex(2);
    EXPECT_EQ(Store()->IntegerValue(QStringLiteral("CheckerboardStyle")), 2);
    for (const Target& t : targets) {
        EXPECT_EQ(t.preview->CheckerboardStyle(), t.followsStyle ? CheckerboardStyles::Dark : CheckerboardStyles::Auto)
            << t.name;
    }

    // Fun animates every reached preview on a checkerboard; another style stops it.
    editorPreview->SetViewMode(ViewModes::Checkerboard);
    // Row 4 is Fun. The editor had to be put on a checkerboard first, because its animation is
    // expected only in that view; the checkerboard sample is there already.
    window->CheckerboardStyleMenu()->SetSelectedRowIndex(4);
    EXPECT_TRUE(editorPreview->FunRunning());
    EXPECT_TRUE(window->CheckerboardPreview()->FunRunning());
    EXPECT_FALSE(other->preview->FunRunning());
    // Row 1, Light, stops the animation and stays as the stored style, which the last check of
    // this test reads.
    window->CheckerboardStyleMenu()->SetSelectedRowIndex(1);
    EXPECT_FALSE(editorPreview->FunRunning());
    EXPECT_FALSE(window->CheckerboardPreview()->FunRunning());

    // A unit changed on a preview itself is not stored, and the next choice sets it back.
    ClickDimensions(other->preview);
    // One click from Pixels wraps round to Millimeters, in this preview alone.
    EXPECT_EQ(other->preview->Unit(), Units::Millimeters);
    EXPECT_EQ(Store()->StringValue(QStringLiteral("PreviewUnits")), "Pixels");
    // The menu still stands at Pixels, so row 1 is a change there too. The strayed preview goes
    // from Millimeters and the others from Pixels, and all meet at Inches.
    window->PreviewDimensionsUnitMenu()->SetSelectedRowIndex(1);
    for (const Target& t : targets) {
        EXPECT_EQ(t.preview->Unit(), Units::Inches) << t.name;
    }

    // Windows opened afterwards start from the stored choices.
    auto* later = Keep(DesktopWindow::Create<BarcodeEAN13Win>(nullptr, false));
    later->Show();
    Preview* laterPreview = later->findChild<Preview*>();
    EXPECT_EQ(laterPreview->Unit(), Units::Inches);
    EXPECT_EQ(laterPreview->CheckerboardStyle(), CheckerboardStyles::Light);
}

} // namespace
