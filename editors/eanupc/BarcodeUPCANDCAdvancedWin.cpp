/*
 * Describes the NDC sheet, which has the text-under-bars section but no strippable indicator.
 * UPCAFamilySheet builds it from MakeDesign, which also feeds Declarations.
 */
#include "editors/eanupc/BarcodeUPCANDCAdvancedWin.h"

BarcodeUPCANDCAdvancedWin::BarcodeUPCANDCAdvancedWin(std::shared_ptr<ArtisticLayer> finishing)
    : UPCAFamilySheet(std::move(finishing), MakeDesign())
{
}

UPCAFamilySheetDesign BarcodeUPCANDCAdvancedWin::MakeDesign()
{
    UPCAFamilySheetDesign d;
    d.title = QStringLiteral("Advanced UPC-A National Drug Code Options");
    d.width = 560;
    d.height = 562;
    d.addOnHeaderName = QStringLiteral("AddOnHeader");
    d.spacing.warning = {52, 112, 488, 60, 6};
    d.spacing.warningText = AddOnNotice();
    // The "Human Readable Text" header comes to stand 8 under the notice's top.
    d.closeUpGap = 8;
    // Designated initialisers must keep the struct's member order. When the notice closes up, this
    // header goes from 184 to 112 + 8 = 120.
    d.textUnderGuardBars = TextUnderGuardBarsDesign{
        .header = {20, 184, 200, 28, 7},
        .box = {52, 224, 256, 20, 8},
        .note = {52, 256, 488, 16, 9},
        .noteText = QStringLiteral("This option puts the human readable text completely underneath the barcode bars."),
    };
    // Starts 12 under the note, which ends at 256 + 16 = 272.
    d.preview = {0, 284, 560, 226, 10};
    d.cancelLeft = 384;
    d.okLeft = 468;
    d.buttonsTop = 522;
    d.resetTab = 11;
    d.okCancelSide = SheetControls::ButtonSide::Left;
    return d;
}
