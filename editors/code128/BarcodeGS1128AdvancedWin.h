#pragma once
// The GS1-128 Advanced sheet: the light-margins sheet on the GS1-128 encoder.

#include "editor/sheets/LightMarginsSheet.h"
#include "symbologies/code128/ZephralGS1128.h"

class BarcodeGS1128AdvancedWin : public LightMarginsSheetOf<ZephralGS1128> {
public:
    explicit BarcodeGS1128AdvancedWin(std::shared_ptr<ArtisticLayer> finishing);
};
