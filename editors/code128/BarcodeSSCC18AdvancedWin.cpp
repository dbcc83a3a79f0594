/*
 * Configures the SSCC-18 light-margins sheet wholly through its base constructor.
 */
#include "editors/code128/BarcodeSSCC18AdvancedWin.h"

#include "editors/code128/Code128FamilyPanel.h"

// finishing is moved from here, so don't read it in the body.
BarcodeSSCC18AdvancedWin::BarcodeSSCC18AdvancedWin(std::shared_ptr<ArtisticLayer> finishing)
    : LightMarginsSheetOf(std::move(finishing), Code128FamilyPanel::SheetDesign(QStringLiteral("SSCC-18"), 409, 32))
{
}
