/*
 * Builds the sheet's controls and binds them to the EAN-13 encoder's settings. Declarations gives
 * the same controls' keys without a window, and CreateControls declares that list on the finished
 * sheet, so the two must change together.
 */
#include "editors/eanupc/BarcodeEAN13AdvancedWin.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "editor/sheets/AddOnSpacingGroup.h"
#include "editor/sheets/BoundSheetButtons.h"
#include "editor/sheets/SheetControls.h"
#include "platform/forms/DesktopCheckBox.h"

using namespace SheetControls;

// The name in each row must be the one the control is created with, here LightMarginIndicatorBox.
std::vector<SheetKeys::Declared> BarcodeEAN13AdvancedWin::Declarations()
{
    // In creation order.
    std::vector<SheetKeys::Declared> rows;
    rows.push_back(AddOnSpacingGroup::Declared());
    rows.push_back({QStringLiteral("LightMarginIndicatorBox"),
                    {QStringLiteral("Light Margin Indicator")},
                    SheetKeys::BoxWords(QStringLiteral("Advanced"), QStringLiteral("Light Margin Indicator"))});
    return rows;
}

// Creation order is not tab order: the two section headers are made last but carry tab positions 0
// and 1.
void BarcodeEAN13AdvancedWin::CreateControls()
{
    ApplySheetFrame(this, QStringLiteral("Advanced EAN-13 Options"), 560, 447);

    // StaticText2, AddOnSpacingMenu, AddOnSpacingField, AddOnSpacingUnitTxt, AddOnWarningLabel.
    mSpacing = new AddOnSpacingGroup(this, {.minimum = MinimumSpacing, .maximum = MaximumSpacing});
    mBox = CheckBox("LightMarginIndicatorBox", QStringLiteral("Light Margin Indicator"), 318, 60, 160, 20, 3);
    AddControl(mBox);

    // The preview ends at 169 + 226 = 395 and the buttons start 12 lower, at 407; a change of
    // height has to move both the buttons and the frame.
    AddSettingsPreview(this, {0, 169, 560, 226, 8});

    AddBoundSheetButtons(this, MakeButtons(20, 384, 468, 407, 9, ButtonSide::Right),
                         &BarcodeEAN13AdvancedWin::OKBtnPressed);

    AddControl(SectionHeader("AddOnBarcodeHeader", QStringLiteral("Add-On Barcode"),
                             QStringLiteral("Symbology_SettingsAdd_On_Barcode"), false, 20, 20, 200, 28, 0));
    AddControl(SectionHeader("LightMarginsHeader", QStringLiteral("Light Margins"),
                             QStringLiteral("Symbology_SettingsLight_Margins"), false, 286, 20, 200, 28, 1));

    // Written in this order: the distance, then the indicator.
    mBindings.Bind(mSpacing);
    // Binding waits until the controls exist, since mBox is null before CreateControls assigns it.
    mBindings.Bind(mBox, &ZephralEAN13::LightMarginIndicator);
    SheetKeys::Declare(*this, Declarations());
}
