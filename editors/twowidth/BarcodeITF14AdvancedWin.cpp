/*
 * Builds a sheet with a single setting, the bar ratio of a ZephralITF14. CreateControls places the
 * preview, the ratio menu and the buttons, then binds the menu and declares the one row that
 * Declarations returns.
 */
#include "editors/twowidth/BarcodeITF14AdvancedWin.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "editor/sheets/BoundSheetButtons.h"
#include "editor/sheets/RatioMenu.h"
#include "editor/sheets/SheetControls.h"
#include "platform/forms/DesktopButton.h"

using namespace SheetControls;

std::vector<SheetKeys::Declared> BarcodeITF14AdvancedWin::Declarations()
{
    // In creation order.
    std::vector<SheetKeys::Declared> rows;
    rows.push_back(RatioMenu::Declared());
    return rows;
}

void BarcodeITF14AdvancedWin::CreateControls()
{
    ApplySheetFrame(this, QStringLiteral("Advanced ITF-14 Options"), 713, 296);

    // The preview reaches the frame's right edge: 304 + 409 = 713.
    AddSettingsPreview(this, {304, 0, 409, 296, 0});

    // The sheet's one section heads the ratio under the light margins' name.
    AddControl(SectionHeader("LightMarginsHeader", QStringLiteral("Bar Widths"),
                             QStringLiteral("Symbology_SettingsBar_Widths"), false, 20, 20, 200, 28, 1));
    // Starts from RatioMenu's default design; whatever is not set below keeps its default.
    RatioMenu::Design ratio;
    ratio.caption = {52, 60, 150, 16, 2};
    ratio.menu = {52, 78, 80, 20, 3};
    // The encoder's range, and a new encoder's ratio.
    ratio.first = 2.25;
    ratio.opening = 2.5;
    mRatio = new RatioMenu(this, ratio);

    AddBoundSheetButtons(this, MakeButtons(20, 128, 212, 256, 4));

    // mRatio is null until the menu is made above, so binding comes last.
    mBindings.Bind(mRatio);
    SheetKeys::Declare(*this, Declarations());
}
