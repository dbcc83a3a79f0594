/*
 * Builds the light margins controls at fixed places on a sheet and hands back pointers to them, so
 * that the sheet can keep and bind them.
 */
#include "editor/sheets/LightMarginsSection.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "editor/sheets/SheetControls.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopWindow.h"

using namespace SheetControls;

// Each control name repeats the one Add gives its box, so a rename has to be made in both places.
// Add also picks the entries by position, which ties their order to it.
std::vector<SheetKeys::Declared> LightMarginsSection::Declarations()
{
    const QString sheet = QStringLiteral("Advanced");
    return {
        {QStringLiteral("QuietZonesBox"),
         {QStringLiteral("Light Margins")},
         SheetKeys::BoxWords(sheet, QStringLiteral("Include Light Margins"))},
        {QStringLiteral("LightMarginIndicatorBox"),
         {QStringLiteral("Light Margin Indicators")},
         SheetKeys::BoxWords(sheet, QStringLiteral("Light Margin Indicators"))},
    };
}

LightMarginsSection LightMarginsSection::Add(Platform::DesktopWindow* sheet, int noteHeight, const char* headerName)
{
    LightMarginsSection s;
    s.quietZones = CheckBox("QuietZonesBox", QStringLiteral("Include Light Margins"), 52, 60, 160, 20, 2);
    const std::vector<SheetKeys::Declared> declared = Declarations();
    SheetKeys::Declare(s.quietZones, declared[0]);
    sheet->AddControl(s.quietZones);
    s.indicators = CheckBox("LightMarginIndicatorBox", QStringLiteral("Light Margin Indicators"), 52, 92, 160, 20, 3);
    SheetKeys::Declare(s.indicators, declared[1]);
    sheet->AddControl(s.indicators);
    // Only the note's height varies. Its top is at 124, so a height of 60 ends it at 184, and
    // whatever the sheet places below must start after that.
    s.note = Note("StaticText6",
                  QStringLiteral("The Light Margin Indicators option only has an effect when the Include Light "
                                 "Margins option is on."),
                  52, 124, 280, noteHeight, 4);
    sheet->AddControl(s.note);
    // Added last but given tab index 1, ahead of the boxes at 2 and 3 and the note at 4.
    s.header = SectionHeader(headerName, QStringLiteral("Light Margins"),
                             QStringLiteral("Symbology_SettingsLight_Margins"), false, 20, 20, 200, 28, 1);
    sheet->AddControl(s.header);
    return s;
}
