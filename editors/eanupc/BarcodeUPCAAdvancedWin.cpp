/*
 * Describes the fullest of the UPC-A family sheets for UPCAFamilySheet to build. The constructor
 * and Declarations share MakeDesign, so a section added there reaches both.
 */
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
    d.spacing.warning = {52, 112, 624, 46, 6};
    d.spacing.warningText = AddOnNotice();
    // The two lower sections' headers come to stand 8 under the notice's top.
    d.closeUpGap = 8;
    // Assigning a default design is what turns each section on; the BIPAD sheet leaves both
    // unassigned.
    d.textUnderGuardBars = TextUnderGuardBarsDesign{};
    d.strippableIndicator = StrippableIndicatorDesign{};
    d.preview = {0, 300, 696, 226, 14};
    d.cancelLeft = 520;
    d.okLeft = 604;
    d.buttonsTop = 538;
    d.resetTab = 15;
    return d;
}
