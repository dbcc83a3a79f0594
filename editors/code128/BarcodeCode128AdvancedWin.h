#pragma once
// The Code 128 Advanced sheet: the light-margins sheet on the Code 128 encoder.

#include "editor/sheets/LightMarginsSheet.h"
#include "symbologies/code128/ZephralCode128.h"

class BarcodeCode128AdvancedWin : public LightMarginsSheetOf<ZephralCode128> {
public:
    explicit BarcodeCode128AdvancedWin(std::shared_ptr<ArtisticLayer> finishing);
};
