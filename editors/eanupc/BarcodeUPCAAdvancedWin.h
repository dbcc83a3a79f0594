#pragma once
// The UPC-A Advanced sheet: the add-on's distance and light margin
// indicator, the human-readable text under the guard bars, and the
// strippable/non-strippable indicator.

#include "editors/eanupc/UPCAFamilySheet.h"

class BarcodeUPCAAdvancedWin : public UPCAFamilySheet {
    Q_OBJECT
public:
    explicit BarcodeUPCAAdvancedWin(std::shared_ptr<ArtisticLayer> finishing);

    static UPCAFamilySheetDesign MakeDesign();
    static std::vector<SheetKeys::Declared> Declarations() { return UPCAFamilySheet::Declarations(MakeDesign()); }
};
