/*
 * Sets up the shared light-margins sheet for Code 128 with the family's design and its own
 * measures.
 */
#include "editors/code128/BarcodeCode128AdvancedWin.h"

#include "editors/code128/Code128FamilyPanel.h"

BarcodeCode128AdvancedWin::BarcodeCode128AdvancedWin(std::shared_ptr<ArtisticLayer> finishing)
    : LightMarginsSheetOf(std::move(finishing), Code128FamilyPanel::SheetDesign(QStringLiteral("Code 128"), 409, 60))
{
}
