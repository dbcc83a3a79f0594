#pragma once
// The UPC-A NDC Advanced sheet: the add-on's distance and light margin
// indicator, and the human-readable text under the guard bars.

#include "editors/eanupc/UPCAFamilySheet.h"

class BarcodeUPCANDCAdvancedWin : public UPCAFamilySheet {
    Q_OBJECT
public:
    explicit BarcodeUPCANDCAdvancedWin(std::shared_ptr<ArtisticLayer> finishing);

    static UPCAFamilySheetDesign MakeDesign();
    static std::vector<SheetKeys::Declared> Declarations() { return UPCAFamilySheet::Declarations(MakeDesign()); }
};
