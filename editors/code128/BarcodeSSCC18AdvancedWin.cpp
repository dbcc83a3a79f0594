#include "editors/code128/BarcodeSSCC18AdvancedWin.h"

BarcodeSSCC18AdvancedWin::BarcodeSSCC18AdvancedWin(std::shared_ptr<ArtisticLayer> finishing)
    : LightMarginsSheetOf<ZephralGS1128>(std::move(finishing), {.title = QStringLiteral("Advanced SSCC-18 Options"),
                                                                .width = 761,
                                                                .height = 280,
                                                                .previewWidth = 409,
                                                                .noteHeight = 32})
{
}
