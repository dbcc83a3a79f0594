#pragma once
// The SSCC-18 Advanced sheet: the light-margins sheet on the GS1-128 encoder.

#include "editor/sheets/LightMarginsSheet.h"
#include "symbologies/code128/ZephralGS1128.h"

class BarcodeSSCC18AdvancedWin : public LightMarginsSheetOf<ZephralGS1128> {
public:
    explicit BarcodeSSCC18AdvancedWin(std::shared_ptr<ArtisticLayer> finishing);
};
