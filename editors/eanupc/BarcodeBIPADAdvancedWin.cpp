#include "editors/eanupc/BarcodeBIPADAdvancedWin.h"

BarcodeBIPADAdvancedWin::BarcodeBIPADAdvancedWin(std::shared_ptr<ArtisticLayer> finishing)
    : UPCAFamilySheet(std::move(finishing), MakeDesign())
{
}

UPCAFamilySheetDesign BarcodeBIPADAdvancedWin::MakeDesign()
{
    UPCAFamilySheetDesign d;
    d.title = QStringLiteral("Advanced BIPAD Options");
    d.width = 560;
    d.height = 437;
    d.spacing = {.caption = {52, 60, 200, 16, 1},
                 .menu = {52, 79, 100, 20, 2},
                 .field = {164, 78, 55, 22, 3},
                 .unit = {225, 79, 25, 20, 4},
                 .warning = {52, 112, 488, 35, 6},
                 .warningText = QStringLiteral("The distance and light margin indicator options currently have no "
                                               "effect because the barcode does not include an issue value.")};
    // The preview comes up into the notice's top.
    d.closeUpGap = 0;
    d.preview = {0, 159, 560, 226, 7};
    d.cancelLeft = 384;
    d.okLeft = 468;
    d.buttonsTop = 397;
    d.resetTab = 8;
    return d;
}
