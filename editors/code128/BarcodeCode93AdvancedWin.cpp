#include "editors/code128/BarcodeCode93AdvancedWin.h"

BarcodeCode93AdvancedWin::BarcodeCode93AdvancedWin(std::shared_ptr<ArtisticLayer> finishing)
    : LightMarginsSheetOf<ZephralCode93>(std::move(finishing), {.title = QStringLiteral("Advanced Code 93 Options"),
                                                                .width = 793,
                                                                .height = 280,
                                                                .previewWidth = 441,
                                                                .noteHeight = 32})
{
}
