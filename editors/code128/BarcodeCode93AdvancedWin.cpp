/*
 * Sets up the shared light-margins sheet for Code 93 with the family's design and measures.
 */
#include "editors/code128/BarcodeCode93AdvancedWin.h"

#include "editors/code128/Code128FamilyPanel.h"

BarcodeCode93AdvancedWin::BarcodeCode93AdvancedWin(std::shared_ptr<ArtisticLayer> finishing)
    : LightMarginsSheetOf(std::move(finishing), Code128FamilyPanel::SheetDesign(QStringLiteral("Code 93"), 441, 32))
{
}
