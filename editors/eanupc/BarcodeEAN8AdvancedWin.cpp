/*
 * Builds the one-option EAN-8 sheet and binds its check box to the encoder. Declarations lists the
 * same box's key without creating a window.
 */
#include "editors/eanupc/BarcodeEAN8AdvancedWin.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "editor/sheets/BoundSheetButtons.h"
#include "editor/sheets/SheetControls.h"
#include "platform/forms/DesktopCheckBox.h"

using namespace SheetControls;

std::vector<SheetKeys::Declared> BarcodeEAN8AdvancedWin::Declarations()
{
    // In creation order.
    std::vector<SheetKeys::Declared> rows;
    // The key is plural here, unlike the EAN-13 sheet's "Light Margin Indicator", so the two are
    // not interchangeable.
    rows.push_back({QStringLiteral("LightMarginIndicatorBox"),
                    {QStringLiteral("Light Margin Indicators")},
                    SheetKeys::BoxWords(QStringLiteral("Advanced"), QStringLiteral("Light Margin Indicators"))});
    return rows;
}

void BarcodeEAN8AdvancedWin::CreateControls()
{
    ApplySheetFrame(this, QStringLiteral("Advanced EAN-8 Options"), 520, 370);

    mBox = CheckBox("LightMarginIndicatorBox", QStringLiteral("Light Margin Indicators"), 52, 60, 160, 20, 1);
    AddControl(mBox);

    AddSettingsPreview(this, {0, 92, 520, 226, 2});

    // No OK handler of its own is passed, as this sheet has no spacing group.
    AddBoundSheetButtons(this, MakeButtons(20, 344, 428, 330, 3, ButtonSide::Left));

    AddControl(SectionHeader("LightMarginsHeader", QStringLiteral("Light Margins"),
                             QStringLiteral("Symbology_SettingsLight_Margins"), false, 20, 20, 200, 28, 0));

    // The box must exist before it is bound, and the binding names the encoder member it edits.
    mBindings.Bind(mBox, &ZephralEAN8::LightMarginIndicators);
    SheetKeys::Declare(*this, Declarations());
}
