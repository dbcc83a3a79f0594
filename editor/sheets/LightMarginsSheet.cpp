#include "editor/sheets/LightMarginsSheet.h"

#include "controls/DesktopIconLabel.h"
#include "editor/preview/ZephralPreviewVariants.h"
#include "editor/sheets/SheetControls.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"

using namespace SheetControls;

LightMarginsSheet::LightMarginsSheet(std::shared_ptr<ArtisticLayer> finishing, Design design)
    : SymbologySettingsWindow(std::move(finishing)), mDesign(std::move(design))
{
}

void LightMarginsSheet::CreateControls()
{
    const Design& d = mDesign;
    ApplySheetFrame(this, d.title, d.width, d.height);
    // The left column ends 20 points short of the preview; the buttons stand 40 over the bottom.
    const int previewLeft = d.width - d.previewWidth;
    const int okLeft = previewLeft - 20 - 72;
    const int buttonsTop = d.height - 40;

    mQuietZones = CheckBox("QuietZonesBox", QStringLiteral("Include Light Margins"), 52, 60, 160, 20, 2);
    AddControl(mQuietZones);
    mIndicators = CheckBox("LightMarginIndicatorBox", QStringLiteral("Light Margin Indicators"), 52, 92, 160, 20, 3);
    AddControl(mIndicators);
    mNote = Note("StaticText6",
                 QStringLiteral("The Light Margin Indicators option only has an effect when the Include Light "
                                "Margins option is on."),
                 52, 124, 280, d.noteHeight, 4);
    AddControl(mNote);

    AddPreviewAndButtons(this, {previewLeft, 0, d.previewWidth, d.height, 0}, 20, okLeft - 84, okLeft, buttonsTop, 5,
                         [this] { ResetBtnPressed(); });

    AddControl(SectionHeader("LightMarginsHeader", QStringLiteral("Light Margins"),
                             QStringLiteral("Symbology_SettingsLight_Margins"), false, 20, 20, 200, 28, 1));
    ApplyTabOrder();
    BindBoxes();
}
