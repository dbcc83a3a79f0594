/*
 * Sets up the shared light-margins sheet for GS1-128 with the family's design and measures.
 */
#include "editors/code128/BarcodeGS1128AdvancedWin.h"

#include "editors/code128/Code128FamilyPanel.h"

BarcodeGS1128AdvancedWin::BarcodeGS1128AdvancedWin(std::shared_ptr<ArtisticLayer> finishing)
    : LightMarginsSheetOf(std::move(finishing), Code128FamilyPanel::SheetDesign(QStringLiteral("GS1-128"), 441, 32))
{
}
