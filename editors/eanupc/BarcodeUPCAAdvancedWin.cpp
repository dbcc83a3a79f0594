#include "editors/eanupc/BarcodeUPCAAdvancedWin.h"

BarcodeUPCAAdvancedWin::BarcodeUPCAAdvancedWin(std::shared_ptr<ArtisticLayer> finishing)
    : UPCAFamilySheet(std::move(finishing), MakeDesign())
{
}

UPCAFamilySheetDesign BarcodeUPCAAdvancedWin::MakeDesign()
{
    UPCAFamilySheetDesign d;
    d.title = QStringLiteral("Advanced UPC-A Options");
    d.width = 696;
    d.height = 578;
    d.spacing = {.caption = {52, 60, 200, 16, 1},
                 .menu = {52, 79, 100, 20, 2},
                 .field = {164, 78, 55, 22, 3},
                 .unit = {225, 79, 25, 20, 4},
                 .warning = {52, 112, 624, 46, 6},
                 .warningText = AddOnNotice()};
    // The two lower sections' headers come to stand 8 under the notice's top.
    d.closeUpGap = 8;
    d.textUnderGuardBars = TextUnderGuardBarsDesign{};
    d.strippableIndicator = StrippableIndicatorDesign{};
    d.preview = {0, 300, 696, 226, 14};
    d.cancelLeft = 520;
    d.okLeft = 604;
    d.buttonsTop = 538;
    d.resetTab = 15;
    return d;
}
