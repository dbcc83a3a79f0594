/*
 * Lays the sheet's controls out at fixed places and ties each setting to a getter and setter pair
 * of the Interleaved 2 of 5 encoder. CreateControls makes the controls first, then binds them, and
 * last declares their keys from the list that Declarations also gives without a sheet. A control's
 * name therefore stands in both methods, and a renamed control is changed in both.
 */
#include "editors/twowidth/BarcodeInterleaved2of5AdvancedWin.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "editor/sheets/BoundSheetButtons.h"
#include "editor/sheets/RatioMenu.h"
#include "editor/sheets/SheetControls.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"

using namespace SheetControls;

std::vector<SheetKeys::Declared> BarcodeInterleaved2of5AdvancedWin::Declarations()
{
    // In creation order.
    std::vector<SheetKeys::Declared> rows;
    rows.push_back({QStringLiteral("QuietZonesBox"),
                    {QStringLiteral("Light Margins")},
                    SheetKeys::BoxWords(QStringLiteral("Advanced"), QStringLiteral("Include Light Margins"))});
    rows.push_back({QStringLiteral("LightMarginIndicatorBox"),
                    {QStringLiteral("Light Margin Indicators")},
                    SheetKeys::BoxWords(QStringLiteral("Advanced"), QStringLiteral("Light Margin Indicators"))});
    // The menu supplies its own row; it comes last because CreateControls makes it after the two
    // boxes.
    rows.push_back(RatioMenu::Declared());
    return rows;
}

void BarcodeInterleaved2of5AdvancedWin::CreateControls()
{
    ApplySheetFrame(this, QStringLiteral("Advanced Interleaved 2 of 5 Options"), 761, 312);

    AddControl(SectionHeader("LightMarginsHeader", QStringLiteral("Light Margins"),
                             QStringLiteral("Symbology_SettingsLight_Margins"), false, 20, 20, 200, 28, 1));
    mQuietZones = CheckBox("QuietZonesBox", QStringLiteral("Include Light Margins"), 52, 60, 160, 20, 2);
    AddControl(mQuietZones);
    mIndicators = CheckBox("LightMarginIndicatorBox", QStringLiteral("Light Margin Indicators"), 52, 92, 160, 20, 3);
    AddControl(mIndicators);
    // Nothing in this method ties the indicators box to the margins box, so the note tells the
    // user why ticking the second alone changes nothing.
    mNote = Note("StaticText6",
                 QStringLiteral("The Light Margin Indicators option only has an effect when the Include Light "
                                "Margins option is on."),
                 52, 124, 280, 32, 4);
    AddControl(mNote);

    AddControl(SectionHeader("BarWidthsHeader", QStringLiteral("Bar Widths"),
                             QStringLiteral("Symbology_SettingsBar_Widths"), false, 20, 168, 200, 28, 5));
    mRatio = new RatioMenu(this);

    AddSettingsPreview(this, {352, 0, 409, 312, 0});

    AddBoundSheetButtons(this, MakeButtons(20, 176, 260, 272, 8));

    // Binding has to follow creation: Bind is handed the member pointers set above, which are null
    // until then.
    mBindings.Bind(mQuietZones, &ZephralInterleaved2of5::QuietZones, &ZephralInterleaved2of5::SetQuietZones);
    mBindings.Bind(mIndicators, &ZephralInterleaved2of5::LightMarginIndicators,
                   &ZephralInterleaved2of5::SetLightMarginIndicators);
    mBindings.Bind(mRatio);
    SheetKeys::Declare(*this, Declarations());
}
