#pragma once
// The BIPAD Advanced sheet: the distance of the issue add-on from the main
// symbol and its light margin indicator.

#include "editors/eanupc/UPCAFamilySheet.h"

class BarcodeBIPADAdvancedWin : public UPCAFamilySheet {
    Q_OBJECT
public:
    explicit BarcodeBIPADAdvancedWin(std::shared_ptr<ArtisticLayer> finishing);

    static UPCAFamilySheetDesign MakeDesign();
    static std::vector<SheetKeys::Declared> Declarations() { return UPCAFamilySheet::Declarations(MakeDesign()); }
};
