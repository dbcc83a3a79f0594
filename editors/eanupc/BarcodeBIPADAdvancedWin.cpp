/*
 * Describes the BIPAD sheet as data and leaves the building to UPCAFamilySheet. The constructor
 * and Declarations both start from MakeDesign, so the sheet and its declared keys come from one
 * design.
 */
#include "editors/eanupc/BarcodeBIPADAdvancedWin.h"

// MakeDesign is static, so it can run before the base is constructed.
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
    d.spacing.warning = {52, 112, 488, 35, 6};
    d.spacing.warningText = QStringLiteral("The distance and light margin indicator options currently have no "
                                           "effect because the barcode does not include an issue value.");
    // The preview comes up into the notice's top.
    d.closeUpGap = 0;
    // When the notice closes up, the preview's top goes from 159 to 112.
    d.preview = {0, 159, 560, 226, 7};
    d.cancelLeft = 384;
    d.okLeft = 468;
    d.buttonsTop = 397;
    d.resetTab = 8;
    return d;
}
