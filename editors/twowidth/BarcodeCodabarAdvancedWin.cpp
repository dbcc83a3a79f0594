/*
 * Builds the sheet that edits a ZephralCodabar's light margins, start and stop display and bar
 * ratio. CreateControls lays out the controls, ties them to the encoder through mBindings and
 * finally declares their keys from the same rows that Declarations gives to callers without a
 * sheet.
 */
#include "editors/twowidth/BarcodeCodabarAdvancedWin.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "editor/sheets/LightMarginsSection.h"
#include "editor/sheets/RatioMenu.h"
#include "editor/sheets/SheetControls.h"
#include "platform/forms/DesktopCheckBox.h"

using namespace SheetControls;

std::vector<SheetKeys::Declared> BarcodeCodabarAdvancedWin::Declarations()
{
    // In creation order.
    std::vector<SheetKeys::Declared> rows;
    for (SheetKeys::Declared& row : LightMarginsSection::Declarations()) rows.push_back(std::move(row));
    // This row stands before the ratio's because CreateControls makes the box before the menu;
    // moving one means moving the other.
    rows.push_back({QStringLiteral("ShowStartStopBox"),
                    {QStringLiteral("Show Start Stop")},
                    SheetKeys::BoxWords(QStringLiteral("Advanced"), QStringLiteral("Show Start/Stop Characters"))});
    rows.push_back(RatioMenu::Declared());
    return rows;
}

void BarcodeCodabarAdvancedWin::CreateControls()
{
    ApplySheetFrame(this, QStringLiteral("Advanced Codabar Options"), 785, 384);
    // The section's header gets a name ending in 1, which keeps it apart from
    // HumanReadableTextHeader, made just below.
    mLightMargins = LightMarginsSection::Add(this, 32, "HumanReadableTextHeader1");

    AddControl(SectionHeader("HumanReadableTextHeader", QStringLiteral("Human Readable Text"),
                             QStringLiteral("Symbology_SettingsHuman_Readable_Above_Barcode"), false, 20, 168, 200, 28,
                             5));
    mShowStartStop = CheckBox("ShowStartStopBox", QStringLiteral("Show Start/Stop Characters"), 52, 208, 200, 20, 6);
    AddControl(mShowStartStop);

    AddControl(SectionHeader("BarWidthsHeader", QStringLiteral("Bar Widths"),
                             QStringLiteral("Symbology_SettingsBar_Widths"), false, 20, 240, 200, 28, 7));
    mRatio = new RatioMenu(this, {.caption = {52, 280, 150, 16, 8}, .menu = {52, 298, 80, 20, 9}});

    // The preview fills the sheet right of 352: 352 + 433 is the frame's width of 785, and 384 its
    // height.
    AddPreviewAndButtons(this, {352, 0, 433, 384, 0}, 20, 176, 260, 344, 10, [this] { ResetBtnPressed(); });

    // Binding waits until the controls exist: mShowStartStop is null until CheckBox has made it.
    mLightMargins.Bind(mBindings);
    mBindings.Bind(mShowStartStop, &ZephralCodabar::ShowStartStop, &ZephralCodabar::SetShowStartStop);
    mBindings.Bind(mRatio);
    SheetKeys::Declare(*this, Declarations());
}
