/*
 * Builds the sheet that chooses how many segments a row of the symbol holds. CreateControls lays
 * out the preview, buttons and menu, binds the menu to the encoder's count, then declares the same
 * rows that Declarations gives without a sheet.
 */
#include "editors/databar/BarcodeDataBarExpandedStackedAdvancedWin.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "editor/sheets/SheetControls.h"
#include "platform/forms/DesktopPopupMenu.h"

using namespace SheetControls;
using DataBar::ZephralDataBarExpandedStacked;

std::vector<SheetKeys::Declared> BarcodeDataBarExpandedStackedAdvancedWin::Declarations()
{
    // In creation order.
    std::vector<SheetKeys::Declared> rows;
    // The first string is also the menu's control name in CreateControls, so the two change
    // together.
    rows.push_back({QStringLiteral("SegmentsPerRowMenu"),
                    {QStringLiteral("Segments Per Row")},
                    SheetKeys::MenuWords(QStringLiteral("Advanced"), QStringLiteral("Row Width"))});
    return rows;
}

void BarcodeDataBarExpandedStackedAdvancedWin::CreateControls()
{
    ApplySheetFrame(this, QStringLiteral("Advanced DataBar Expanded Stacked Options"), 714, 280);

    // The preview starts at 305 and is 409 wide, which ends it at the sheet's width of 714.
    AddPreviewAndButtons(this, {305, 0, 409, 280, 0}, 20, 129, 213, 240, 4, [this] { ResetBtnPressed(); });
    AddControl(SectionHeader("BarWidthsHeader", QStringLiteral("Barcode Shape"),
                             QStringLiteral("Symbology_SettingsBarcode_Shape"), false, 20, 20, 200, 28, 1));
    AddControl(Caption("StaticText2", QStringLiteral("Row Width"), 52, 60, 100, 16, 2));
    mSegments = Placed(new Platform::DesktopPopupMenu, "SegmentsPerRowMenu", 52, 78, 130, 20, 3);
    // Even counts only: ten rows, the first holding 2 and the last 20, each number kept as the
    // row's data beside its text.
    for (std::int64_t n = 2; n <= 20; n += 2) {
        mSegments->AddRow(QString::number(n) + QStringLiteral(" segments"), QVariant::fromValue(n));
    }
    AddControl(mSegments);

    mBindings.Bind(mSegments, &ZephralDataBarExpandedStacked::SegmentsPerRow,
                   &ZephralDataBarExpandedStacked::SetSegmentsPerRow);
    SheetKeys::Declare(*this, Declarations());
}
