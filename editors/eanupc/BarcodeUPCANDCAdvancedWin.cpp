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
    d.spacing = {.caption = {52, 60, 200, 16, 1},
                 .menu = {52, 79, 100, 20, 2},
                 .field = {164, 78, 55, 22, 3},
                 .unit = {225, 79, 25, 20, 4},
                 .warning = {52, 112, 488, 60, 6},
                 .warningText = AddOnNotice()};
    // The "Human Readable Text" header comes to stand 8 under the notice's top.
    d.closeUpGap = 8;
    d.textUnderGuardBars = TextUnderGuardBarsDesign{
        .header = {20, 184, 200, 28, 7},
        .box = {52, 224, 256, 20, 8},
        .note = {52, 256, 488, 16, 9},
        .noteText = QStringLiteral("This option puts the human readable text completely underneath the barcode bars."),
    };
    d.preview = {0, 284, 560, 226, 10};
    d.cancelLeft = 384;
    d.okLeft = 468;
    d.buttonsTop = 522;
    d.resetTab = 11;
    d.okCancelSide = SheetControls::ButtonSide::Left;
    return d;
}
