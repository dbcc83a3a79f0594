/*
 * Edits an encoder's two colours, output colour model and transparency on a sheet with a preview.
 * CreateControls makes the named controls and connects their signals, SheetOpening fills them from
 * the encoder through LoadControls, and later changes reach UpdatePreview through the handlers.
 * UpdateObject carries the controls' values into the encoder; KeepValues and RestoreValues save
 * and put back the same four values. The colour mode menu needs its rows before LoadControls can
 * select one, and mDoNotUpdatePreview holds drawing back while several controls are loaded.
 */
#include "editor/sheets/BarcodeColorWin.h"

#include "controls/DesktopIconLabel.h"
#include "controls/WarningIndicator.h"
#include "editor/SheetKeys.h"
#include "editor/color/ZephralColorPicker.h"
#include "editor/preview/ZephralPreviewVariants.h"
#include "editor/sheets/SheetControls.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/ZephralColor.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"

#include <algorithm>

using namespace SheetControls;

// Only hands the layer to the base. No control exists until CreateControls has run, so the
// accessors have nothing to find before then.
BarcodeColorWin::BarcodeColorWin(std::shared_ptr<ArtisticLayer> finishing) : EncoderSheet(std::move(finishing)) {}

// This and the accessors below find a control by its name and type. The string has to be the name
// the control got when it was created; the four editable controls are named once more in
// Declarations, so renaming one touches all three places.
ZephralColorPicker* BarcodeColorWin::BarcodeColorPicker() const
{
    return Control<ZephralColorPicker>("BarcodeColorPicker");
}
ZephralColorPicker* BarcodeColorWin::BackgroundColorPicker() const
{
    return Control<ZephralColorPicker>("BackgroundColorPicker");
}
Platform::DesktopLabel* BarcodeColorWin::StaticText5() const
{
    return Control<Platform::DesktopLabel>("StaticText5");
}
Platform::DesktopLabel* BarcodeColorWin::StaticText3() const
{
    return Control<Platform::DesktopLabel>("StaticText3");
}
Platform::DesktopLabel* BarcodeColorWin::StaticText2() const
{
    return Control<Platform::DesktopLabel>("StaticText2");
}
Platform::DesktopPopupMenu* BarcodeColorWin::ColorModeMenu() const
{
    return Control<Platform::DesktopPopupMenu>("ColorModeMenu");
}
Platform::DesktopCheckBox* BarcodeColorWin::TransparentBox() const
{
    return Control<Platform::DesktopCheckBox>("TransparentBox");
}
Platform::DesktopLabel* BarcodeColorWin::StaticText6() const
{
    return Control<Platform::DesktopLabel>("StaticText6");
}
ZephralPreview::ZephralPreview* BarcodeColorWin::Preview() const
{
    return Control<ZephralPreview::ZephralPreview>("Preview");
}
Platform::DesktopButton* BarcodeColorWin::ResetBtn() const
{
    return Control<Platform::DesktopButton>("ResetBtn");
}
Platform::DesktopButton* BarcodeColorWin::CancelBtn() const
{
    return Control<Platform::DesktopButton>("CancelBtn");
}
Platform::DesktopButton* BarcodeColorWin::OKBtn() const
{
    return Control<Platform::DesktopButton>("OKBtn");
}
DesktopIconLabel::DesktopIconLabel* BarcodeColorWin::DesktopIconLabel1() const
{
    return Control<DesktopIconLabel::DesktopIconLabel>("DesktopIconLabel1");
}
Controls::WarningIndicator* BarcodeColorWin::ContrastWarningIndicator() const
{
    return Control<Controls::WarningIndicator>("ContrastWarningIndicator");
}

// Static, so the control names are spelled out here instead of being read from live controls, and
// each must equal the name given in CreateControls.
std::vector<SheetKeys::Declared> BarcodeColorWin::Declarations()
{
    const QString sheet = QStringLiteral("Color");
    // In creation order.
    return {
        {QStringLiteral("BarcodeColorPicker"),
         {QStringLiteral("Foreground")},
         SheetKeys::WellWords(sheet, QStringLiteral("Barcode"))},
        {QStringLiteral("BackgroundColorPicker"),
         {QStringLiteral("Background")},
         SheetKeys::WellWords(sheet, QStringLiteral("Background"))},
        {QStringLiteral("ColorModeMenu"),
         {QStringLiteral("Color")},
         SheetKeys::MenuWords(sheet, QStringLiteral("EPS Color Mode"))},
        {QStringLiteral("TransparentBox"),
         {QStringLiteral("Transparent")},
         SheetKeys::BoxWords(sheet, QStringLiteral("Transparent"))},
    };
}

void BarcodeColorWin::CreateControls()
{
    ApplySheetFrame(this, QStringLiteral("Color Options"), 681, 260);

    // The bar's picker is created first but stands to the right of the background's (148 against
    // 52) and follows it in tab order (6 after 5): position and tab index, not creation order,
    // decide what the user meets first.
    auto* bar = Placed(new ZephralColorPicker, "BarcodeColorPicker", 148, 78, 84, 28, 6);
    AddControl(bar);
    connect(bar, &ZephralColorPicker::ColorChanged, this, &BarcodeColorWin::BarcodeColorPicker_ColorChanged);
    auto* background = Placed(new ZephralColorPicker, "BackgroundColorPicker", 52, 78, 84, 28, 5);
    AddControl(background);
    connect(background, &ZephralColorPicker::ColorChanged, this, &BarcodeColorWin::BackgroundColorPicker_ColorChanged);

    AddControl(Caption("StaticText5", QStringLiteral("Background"), 52, 60, 84, 16, 3));
    AddControl(Caption("StaticText3", QStringLiteral("Barcode"), 148, 60, 84, 16, 4));
    AddControl(Caption("StaticText2", QStringLiteral("EPS Color Mode"), 52, 118, 100, 16, 8));

    auto* menu = Placed(new Platform::DesktopPopupMenu, "ColorModeMenu", 52, 136, 120, 20, 9);
    AddControl(menu);
    connect(menu, &Platform::DesktopPopupMenu::SelectionChanged, this,
            &BarcodeColorWin::ColorModeMenu_SelectionChanged);
    // ColorModeMenu_Opening adds the rows, so the menu stays empty until Opening is emitted, and
    // LoadControls can select a model only after that.
    connect(menu, &Platform::DesktopPopupMenu::Opening, this, &BarcodeColorWin::ColorModeMenu_Opening);

    auto* box = Placed(new Platform::DesktopCheckBox, "TransparentBox", 184, 137, 100, 20, 10);
    box->SetTextColor(Platform::ColorGroup::LightOr(QColor(Qt::black), QPalette::WindowText));
    box->SetCaption(QStringLiteral("Transparent"));
    box->SetFontName(QStringLiteral("SmallSystem"));
    box->SetBold(true);
    // Set before ValueChanged is connected, so the starting value does not run the handler while
    // the sheet is still being built.
    box->SetValue(false);
    AddControl(box);
    connect(box, &Platform::DesktopCheckBox::ValueChanged, this, &BarcodeColorWin::TransparentBox_ValueChanged);

    AddControl(Note("StaticText6",
                    QStringLiteral("The transparent option omits white backgrounds in EPS and PNG output."), 52, 168,
                    232, 32, 11));

    AddPreviewAndButtons({304, 0, 377, 260, 0}, 20, 128, 212, 220, 12, [this] { ResetBtn_Pressed(); });

    AddControl(SectionHeader("DesktopIconLabel1", QStringLiteral("Barcode Color"),
                             QStringLiteral("Symbology_SettingsBarcode_Color_Options"), false, 20, 20, 200, 28, 2));

    auto* indicator = Placed(new Controls::WarningIndicator, "ContrastWarningIndicator", 244, 82, 19, 19, 7);
    indicator->SetAllowFocus(false);
    indicator->SetPass(false);
    AddControl(indicator);
    connect(indicator, &Controls::WarningIndicator::Opening, this, &BarcodeColorWin::ContrastWarningIndicator_Opening);
    SheetKeys::Declare(*this, Declarations());
}

// Fills the controls from whichever encoder it is given: the sheet's own when opening, a default
// one on reset. Both callers clear mDoNotUpdatePreview only afterwards and then draw once.
void BarcodeColorWin::LoadControls(const BarcodeBase& encoder)
{
    BackgroundColorPicker()->SetValue(encoder.ColorBack());
    BarcodeColorPicker()->SetValue(encoder.ColorFront());
    Platform::DesktopPopupMenu* menu = ColorModeMenu();
    for (std::int64_t row = 0; row <= menu->LastRowIndex(); ++row) {
        // Rows are matched by the tag stored in ColorModeMenu_Opening, not by text or position.
        // When no tag matches, the selection stays as it was.
        if (menu->RowTagAt(row).toLongLong() == std::int64_t(encoder.ColorModel())) {
            menu->SetSelectedRowIndex(row);
            break;
        }
    }
    TransparentBox()->SetValue(encoder.Transparent());
}

void BarcodeColorWin::SheetOpening()
{
    if (!Finishing()) {
        return;
    }
    if (const std::shared_ptr<BarcodeBase> encoder = Encoder()) {
        LoadControls(*encoder);
        // Comes after LoadControls, so that loading does not overwrite what it shows, and before
        // CheckContrast, which asks ShowsWritten whether the two colours can be judged.
        ShowWrittenEntries();
        CheckContrast();
    }
    mDoNotUpdatePreview = false;
    UpdatePreview();
}

void BarcodeColorWin::ResetBtn_Pressed()
{
    // A default-constructed encoder supplies the reset values, so they follow the engine's
    // defaults without being repeated here.
    const BarcodeBase defaults;
    mDoNotUpdatePreview = true;
    LoadControls(defaults);
    mDoNotUpdatePreview = false;
    UpdatePreview();
}

void BarcodeColorWin::UpdateObject()
{
    const std::shared_ptr<BarcodeBase> encoder = Encoder();
    if (!encoder) {
        return;
    }
    // A control showing its entry as written writes nothing.
    if (!ShowsWritten(BackgroundColorPicker())) encoder->SetColorBack(BackgroundColorPicker()->Value());
    if (!ShowsWritten(BarcodeColorPicker())) encoder->SetColorFront(BarcodeColorPicker()->Value());
    // Without a selected row the model stays as it is.
    if (ColorModeMenu()->SelectedRowIndex() >= 0 && !ShowsWritten(ColorModeMenu())) {
        // The tag began as an OutputColorModels value in ColorModeMenu_Opening, so the cast gives
        // back one of those three models.
        encoder->SetColorModel(OutputColorModels(ColorModeMenu()->SelectedRow().Tag().toLongLong()));
    }
    if (!ShowsWritten(TransparentBox())) encoder->SetTransparent(TransparentBox()->Value());
}

// Expects an encoder, where UpdateObject simply returns without one. The four values are those
// UpdateObject can change; a value added there needs a partner here and in RestoreValues, or it
// would not be put back.
void BarcodeColorWin::KeepValues()
{
    const std::shared_ptr<BarcodeBase> encoder = Encoder();
    mKeptBack = encoder->ColorBack();
    mKeptFront = encoder->ColorFront();
    mKeptModel = encoder->ColorModel();
    mKeptTransparent = encoder->Transparent();
}

void BarcodeColorWin::RestoreValues()
{
    const std::shared_ptr<BarcodeBase> encoder = Encoder();
    // Moving leaves mKeptBack and mKeptFront null, so the sheet does not hold on to the colours,
    // and a further RestoreValues needs a new KeepValues first.
    encoder->SetColorBack(std::move(mKeptBack));
    encoder->SetColorFront(std::move(mKeptFront));
    encoder->SetColorModel(mKeptModel);
    encoder->SetTransparent(mKeptTransparent);
}

// Magenta and yellow do not count. A bar of cyan 0.6 and black 0.3 has darkness 0.6: against a
// background of black 0.2 the difference is 0.4 and fails, against black 0.1 it is 0.5 and passes.
// The difference is signed, so a white bar on solid black gives -1 and fails.
bool BarcodeColorWin::EnoughContrast(const ZephralColor& bar, const ZephralColor& background)
{
    const double barDarkness = std::max(bar.Cyan(), bar.Black());
    const double backgroundDarkness = std::max(background.Cyan(), background.Black());
    return barDarkness - backgroundDarkness >= MinimumContrast - ContrastTolerance;
}

void BarcodeColorWin::CheckContrast()
{
    const std::shared_ptr<ZephralColor> background = BackgroundColorPicker()->Value();
    const std::shared_ptr<ZephralColor> bar = BarcodeColorPicker()->Value();
    // With either colour missing there is nothing to compare, and the indicator keeps its last
    // state.
    if (!background || !bar) {
        return;
    }
    // A colour refused as written has no contrast to judge.
    const bool judged = !ShowsWritten(BackgroundColorPicker()) && !ShowsWritten(BarcodeColorPicker());
    ContrastWarningIndicator()->SetVisible(judged);
    ContrastWarningIndicator()->SetPass(EnoughContrast(*bar, *background));
}

void BarcodeColorWin::BarcodeColorPicker_ColorChanged()
{
    CheckContrast();
    UpdatePreview();
}

void BarcodeColorWin::BackgroundColorPicker_ColorChanged()
{
    CheckContrast();
    UpdatePreview();
}

void BarcodeColorWin::ColorModeMenu_SelectionChanged()
{
    // The contrast depends on the two pickers alone, so a new colour model or transparency only
    // needs a redraw.
    UpdatePreview();
}
void BarcodeColorWin::TransparentBox_ValueChanged()
{
    UpdatePreview();
}

void BarcodeColorWin::ColorModeMenu_Opening()
{
    // The tags are what LoadControls compares and UpdateObject casts back, so a caption can be
    // reworded without touching either, but a row needs its own model as tag.
    Platform::DesktopPopupMenu* menu = ColorModeMenu();
    menu->AddRow(QStringLiteral("CMYK Color"), qint64(OutputColorModels::CMYK));
    menu->AddRow(QStringLiteral("RGB Color"), qint64(OutputColorModels::RGB));
    menu->AddRow(QStringLiteral("Grayscale"), qint64(OutputColorModels::Grayscale));
}

void BarcodeColorWin::ContrastWarningIndicator_Opening()
{
    // These texts do not depend on the colours; CheckContrast changes only the indicator's
    // visibility and pass state.
    Controls::WarningIndicator* indicator = ContrastWarningIndicator();
    indicator->SetMessage(QStringLiteral("Low Contrast Warning"));
    indicator->SetExplanation(QStringLiteral(
        "This icon indicates that there is insufficient scanning contrast between the background and barcode colors. "
        "Try making the barcode color darker or the background color lighter. Specify colors with CMYK values for "
        "best results."));
}
