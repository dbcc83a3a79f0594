/*
 * Lays out the light margins sheet from its design's measurements and leaves the binding of the
 * boxes to the derived class.
 */
#include "editor/sheets/LightMarginsSheet.h"

#include "editor/preview/ZephralPreviewVariants.h"
#include "editor/sheets/LightMarginsSection.h"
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
    // With the default 761 and 409 the preview starts at 352, OK at 260 and Cancel at 176, which
    // leaves 12 between buttons 72 wide.
    const int okLeft = previewLeft - 20 - 72;
    const int buttonsTop = d.height - 40;

    const LightMarginsSection section = LightMarginsSection::Add(this, d.noteHeight);
    mQuietZones = section.quietZones;
    mIndicators = section.indicators;
    mNote = section.note;

    AddPreviewAndButtons(this, {previewLeft, 0, d.previewWidth, d.height, 0}, 20, okLeft - 84, okLeft, buttonsTop, 5,
                         [this] { ResetBtnPressed(); });
    // Comes after the members are set, because the binding reads the boxes through their getters.
    // Being virtual, it is called here and not in the constructor, where the derived override
    // could not be reached.
    BindBoxes();
}
