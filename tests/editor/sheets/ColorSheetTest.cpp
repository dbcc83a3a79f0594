/*
 * Drives the colour sheet as a user would: it opens on a barcode layer, changes its pickers, menu
 * and checkbox, and presses its buttons or keys. The spied preview counts the draws and keeps what
 * it was given, so the tests can tell a previewed value from one stored in the encoder. Colours
 * are held by shared pointer, hence two kinds of comparison: the pointers show whether an object
 * was replaced, the pointed-to values whether the colour is the same. An indicator on the sheet
 * follows the contrast between bar and background.
 */
#include "SheetTestSupport.h"

#include "controls/DesktopIconLabel.h"
#include "controls/WarningIndicator.h"
#include "editor/color/ZephralColorPicker.h"
#include "editor/sheets/BarcodeColorWin.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopPopupMenu.h"

#include <QTest>

using namespace SheetTests;

namespace {

using Sheet = Spied<BarcodeColorWin>;

class ColorSheetTest : public SheetTest {
protected:
    Sheet* OpenOn(std::shared_ptr<ArtisticLayer> on) { return Open<BarcodeColorWin>(std::move(on)); }
};

TEST_F(ColorSheetTest, TheFormHasItsControlsRowsAndIndicatorTexts)
{
    Sheet* sheet = OpenOn(EAN13Layer());
    EXPECT_EQ(sheet->Title(), "Color Options");
    EXPECT_EQ(sheet->Width(), 681);
    EXPECT_EQ(sheet->Height(), 260);
    const QStringList names = {"BarcodeColorPicker",
                               "BackgroundColorPicker",
                               "StaticText5",
                               "StaticText3",
                               "StaticText2",
                               "ColorModeMenu",
                               "TransparentBox",
                               "StaticText6",
                               "Preview",
                               "ResetBtn",
                               "CancelBtn",
                               "OKBtn",
                               "DesktopIconLabel1",
                               "ContrastWarningIndicator"};
    // Stops here on a wrong count, since the loop below reads a control for each name without
    // checking it.
    ASSERT_EQ(sheet->ControlCount(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(sheet->ControlAt(i)->objectName(), names[i]) << i;
    }
    Platform::DesktopPopupMenu* menu = sheet->ColorModeMenu();
    ASSERT_EQ(menu->RowCount(), 3);
    struct Row {
        const char* text;
        OutputColorModels tag;
    };
    const Row rows[] = {{"CMYK Color", OutputColorModels::CMYK},
                        {"RGB Color", OutputColorModels::RGB},
                        {"Grayscale", OutputColorModels::Grayscale}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menu->RowTextAt(i), rows[i].text);
        EXPECT_EQ(menu->RowTagAt(i).toLongLong(), std::int64_t(rows[i].tag));
    }
    Controls::WarningIndicator* indicator = sheet->ContrastWarningIndicator();
    EXPECT_EQ(indicator->Message(), "Low Contrast Warning");
    EXPECT_TRUE(indicator->WarningMessage().startsWith(
        "Low Contrast Warning\n\nThis icon indicates that there is insufficient scanning contrast"));
    EXPECT_NE(indicator->Width(), 19) << "the indicator takes the size of its pass picture";
    EXPECT_FALSE(sheet->DesktopIconLabel1()->HasCheckbox());
    EXPECT_EQ(sheet->DesktopIconLabel1()->Text(), "Barcode Color");
    EXPECT_EQ(sheet->DefaultButton(), sheet->OKBtn());
    EXPECT_EQ(sheet->CancelButton(), sheet->CancelBtn());
}

TEST_F(ColorSheetTest, OpeningShowsCopiesOfTheEncodersValuesAndDrawsOnce)
{
    struct Case {
        OutputColorModels model;
        const char* row;
        bool transparent;
        double barK;
        bool pass;
    };
    // The black values sit on both sides of the contrast limit: 0.3 fails, while 0.5 is just
    // enough against the default background.
    for (const Case& c : {Case{OutputColorModels::RGB, "RGB Color", true, 1.0, true},
                          Case{OutputColorModels::Grayscale, "Grayscale", false, 0.3, false},
                          Case{OutputColorModels::CMYK, "CMYK Color", false, 0.5, true}}) {
        auto layer = EAN13Layer();
        const auto base = layer->GetBase();
        base->SetColorModel(c.model);
        base->SetTransparent(c.transparent);
        base->SetColorFront(Cmyk(0, 0, 0, c.barK));
        Sheet* sheet = OpenOn(layer);
        EXPECT_EQ(sheet->ColorModeMenu()->SelectedRowText(), c.row);
        EXPECT_EQ(sheet->TransparentBox()->Value(), c.transparent);
        EXPECT_TRUE(*sheet->BarcodeColorPicker()->Value() == *base->ColorFront());
        EXPECT_TRUE(*sheet->BackgroundColorPicker()->Value() == *base->ColorBack());
        EXPECT_EQ(sheet->ContrastWarningIndicator()->IsPass(), c.pass) << c.barK;
        EXPECT_EQ(sheet->Renders(), 1u);
        sheet->close();
    }
}

TEST_F(ColorSheetTest, EachChangeDrawsOnceAndOnlyColoursRunTheContrastCheck)
{
    struct Case {
        const char* what;
        std::function<void(Sheet*)> change;
        bool passAfter;
    };
    // Yellow adds nothing to the contrast, so a bar of pure yellow fails; a background of cyan 0.6
    // leaves only 0.4 to the black bar and fails too. The model and the transparency leave the
    // result as it was.
    const std::vector<Case> cases = {
        {"light bar", [](Sheet* s) { s->BarcodeColorPicker()->SetValue(Cmyk(0, 0, 1, 0)); }, false},
        {"dark background", [](Sheet* s) { s->BackgroundColorPicker()->SetValue(Cmyk(0.6, 0, 0, 0)); }, false},
        {"colour model", [](Sheet* s) { s->ColorModeMenu()->SetSelectedRowIndex(2); }, true},
        {"transparent", [](Sheet* s) { s->TransparentBox()->SetValue(true); }, true},
    };
    for (const Case& c : cases) {
        Sheet* sheet = OpenOn(EAN13Layer());
        ASSERT_TRUE(sheet->ContrastWarningIndicator()->IsPass());
        c.change(sheet);
        // One draw from opening and one from the change. A new sheet per case keeps the count from
        // adding up.
        EXPECT_EQ(sheet->Renders(), 2u) << c.what;
        EXPECT_EQ(sheet->ContrastWarningIndicator()->IsPass(), c.passAfter) << c.what;
        sheet->close();
    }
}

TEST_F(ColorSheetTest, APreviewDrawsTheControlsAndCancelLeavesTheVeryObjects)
{
    auto layer = EAN13Layer();
    const auto base = layer->GetBase();
    base->SetColorModel(OutputColorModels::RGB);
    // Kept as pointers, to check later that the encoder still has the very same objects and not
    // equal copies.
    const auto back = base->ColorBack();
    const auto front = base->ColorFront();
    Sheet* sheet = OpenOn(layer);
    sheet->BarcodeColorPicker()->SetValue(Cmyk(1, 0, 0, 0));
    sheet->ColorModeMenu()->SelectRowWithText("Grayscale");
    sheet->TransparentBox()->SetValue(true);
    // A reference to the last draw in the list, read before any further change can add another.
    const Seen& drawn = sheet->spy->renders.back();
    EXPECT_DOUBLE_EQ(drawn.colorFront->Cyan(), 1.0);
    EXPECT_EQ(drawn.colorModel, OutputColorModels::Grayscale);
    EXPECT_TRUE(drawn.transparent);
    EXPECT_NE(drawn.colorBack, back) << "the preview draws a copy";
    // The first turn checks the open sheet and then presses Cancel, so the second finds it closed.
    // The same four checks thus cover a preview that leaked into the encoder and a Cancel that
    // wrote.
    for (const char* when : {"while open", "after Cancel"}) {
        EXPECT_EQ(base->ColorBack(), back) << when;
        EXPECT_EQ(base->ColorFront(), front) << when;
        EXPECT_EQ(base->ColorModel(), OutputColorModels::RGB) << when;
        EXPECT_FALSE(base->Transparent()) << when;
        Press(sheet->CancelBtn());
    }
    EXPECT_TRUE(sheet->IsClosed());
}

TEST_F(ColorSheetTest, OKWritesFreshCopiesTheModelByTagAndTransparency)
{
    auto layer = EAN13Layer();
    const auto base = layer->GetBase();
    const auto back = base->ColorBack();
    Sheet* sheet = OpenOn(layer);
    Press(sheet->OKBtn());
    EXPECT_NE(base->ColorBack(), back) << "untouched controls still write copies";
    EXPECT_TRUE(*base->ColorBack() == *back);
    EXPECT_EQ(base->ColorModel(), OutputColorModels::CMYK);

    sheet = OpenOn(layer);
    sheet->BackgroundColorPicker()->SetValue(Cmyk(0, 0.2, 0, 0));
    sheet->ColorModeMenu()->SelectRowWithText("RGB Color");
    sheet->TransparentBox()->SetValue(true);
    Press(sheet->OKBtn());
    EXPECT_DOUBLE_EQ(base->ColorBack()->Magenta(), 0.2);
    EXPECT_EQ(base->ColorModel(), OutputColorModels::RGB);
    EXPECT_TRUE(base->Transparent());
}

TEST_F(ColorSheetTest, ResetShowsBlackOnWhiteInCMYKAndWritesOnlyOnOK)
{
    for (const bool ok : {false, true}) {
        auto layer = EAN13Layer();
        const auto base = layer->GetBase();
        // All three values differ from what Reset shows, and full magenta without cyan or black
        // fails the contrast check, so each effect of Reset can be seen.
        base->SetColorFront(Cmyk(0, 1, 0, 0));
        base->SetColorModel(OutputColorModels::Grayscale);
        base->SetTransparent(true);
        const auto front = base->ColorFront();
        Sheet* sheet = OpenOn(layer);
        EXPECT_FALSE(sheet->ContrastWarningIndicator()->IsPass());
        Press(sheet->ResetBtn());
        EXPECT_EQ(sheet->Renders(), 2u) << "Reset draws once";
        EXPECT_TRUE(*sheet->BarcodeColorPicker()->Value() == *Cmyk(0, 0, 0, 1));
        EXPECT_TRUE(*sheet->BackgroundColorPicker()->Value() == *Cmyk(0, 0, 0, 0));
        EXPECT_EQ(sheet->ColorModeMenu()->SelectedRowText(), "CMYK Color");
        EXPECT_FALSE(sheet->TransparentBox()->Value());
        EXPECT_TRUE(sheet->ContrastWarningIndicator()->IsPass());
        // Reset has changed the controls only; the encoder keeps its colour object until OK.
        EXPECT_EQ(base->ColorFront(), front);
        Press(ok ? sheet->OKBtn() : sheet->CancelBtn());
        EXPECT_EQ(base->ColorModel(), ok ? OutputColorModels::CMYK : OutputColorModels::Grayscale);
        // The encoder began transparent and Reset clears the box, so the value is still true after
        // Cancel and false after OK.
        EXPECT_EQ(base->Transparent(), !ok);
        EXPECT_DOUBLE_EQ(base->ColorFront()->Magenta(), ok ? 0.0 : 1.0);
    }
}

TEST_F(ColorSheetTest, TheBarMustBeDarkerByOneHalfInCyanOrBlack)
{
    struct Case {
        const char* what;
        std::shared_ptr<ZephralColor> bar, background;
        bool pass;
    };
    // Darkness goes by cyan and black; the cases agree with taking the larger of the two. K 0.7 on
    // K 0.2 differs by 0.5 and passes, K 0.49 on white falls short, and K 1 on cyan 0.6 leaves
    // 0.4. The direction matters as well: white bars on black differ by 1 the wrong way round.
    const std::vector<Case> cases = {
        {"K 1 on white", Cmyk(0, 0, 0, 1), Cmyk(0, 0, 0, 0), true},
        {"K 0.5 on white", Cmyk(0, 0, 0, 0.5), Cmyk(0, 0, 0, 0), true},
        {"K 0.49 on white", Cmyk(0, 0, 0, 0.49), Cmyk(0, 0, 0, 0), false},
        {"K 0.7 on K 0.2", Cmyk(0, 0, 0, 0.7), Cmyk(0, 0, 0, 0.2), true},
        {"cyan 1 on white", Cmyk(1, 0, 0, 0), Cmyk(0, 0, 0, 0), true},
        {"yellow 1 on white", Cmyk(0, 0, 1, 0), Cmyk(0, 0, 0, 0), false},
        {"equal darkness", Cmyk(0, 0, 0, 0.6), Cmyk(0.6, 0, 0, 0), false},
        {"light bars on dark", Cmyk(0, 0, 0, 0), Cmyk(0, 0, 0, 1), false},
        {"K 1 on cyan 0.6", Cmyk(0, 0, 0, 1), Cmyk(0.6, 0, 0, 0), false},
    };
    // One sheet serves every case, so between the two SetValue calls it shows the new background
    // with the bar of the case before. The indicator is read only after both are in place.
    Sheet* sheet = OpenOn(EAN13Layer());
    for (const Case& c : cases) {
        EXPECT_EQ(BarcodeColorWin::EnoughContrast(*c.bar, *c.background), c.pass) << c.what;
        sheet->BackgroundColorPicker()->SetValue(c.background);
        sheet->BarcodeColorPicker()->SetValue(c.bar);
        EXPECT_EQ(sheet->ContrastWarningIndicator()->IsPass(), c.pass) << c.what;
    }
}

TEST_F(ColorSheetTest, WithoutAnEncoderNothingIsLoadedDrawnOrWritten)
{
    // Two ways to lack an encoder: no layer at all, or a layer of a foreign kind. Only the first
    // sets DoNotUpdatePreview, yet neither leads to a draw.
    for (const bool withLayer : {false, true}) {
        Sheet* sheet = OpenOn(withLayer ? std::make_shared<ForeignLayer>() : nullptr);
        EXPECT_EQ(sheet->DoNotUpdatePreview(), !withLayer);
        EXPECT_EQ(sheet->ColorModeMenu()->SelectedRowIndex(), -1);
        // The indicator is not passing after opening, as no colours were loaded; Reset then sets
        // black on white and it passes.
        EXPECT_FALSE(sheet->ContrastWarningIndicator()->IsPass());
        Press(sheet->ResetBtn());
        EXPECT_EQ(sheet->ColorModeMenu()->SelectedRowText(), "CMYK Color");
        EXPECT_TRUE(sheet->ContrastWarningIndicator()->IsPass());
        Press(sheet->OKBtn());
        EXPECT_TRUE(sheet->IsClosed());
        EXPECT_EQ(sheet->Renders(), 0u);
    }
}

TEST_F(ColorSheetTest, ReturnPressesOKAndEscapeCancel)
{
    for (const bool ret : {true, false}) {
        auto layer = EAN13Layer();
        Sheet* sheet = OpenOn(layer);
        // A change from the starting false, so the stored value tells the keys apart: Return
        // stores true, Escape leaves false.
        sheet->TransparentBox()->SetValue(true);
        QTest::keyClick(sheet, ret ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_TRUE(sheet->IsClosed());
        EXPECT_EQ(layer->GetBase()->Transparent(), ret);
    }
}

} // namespace
