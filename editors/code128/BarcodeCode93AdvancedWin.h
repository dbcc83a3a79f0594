#pragma once
// The Code 93 Advanced sheet: the light-margins sheet on the Code 93 encoder.

#include "editor/sheets/LightMarginsSheet.h"
#include "symbologies/code128/ZephralCode93.h"

class BarcodeCode93AdvancedWin : public LightMarginsSheetOf<ZephralCode93> {
public:
    explicit BarcodeCode93AdvancedWin(std::shared_ptr<ArtisticLayer> finishing);
};
