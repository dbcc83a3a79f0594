#include "editors/code128/BarcodeCode128AdvancedWin.h"

BarcodeCode128AdvancedWin::BarcodeCode128AdvancedWin(std::shared_ptr<ArtisticLayer> finishing)
    : LightMarginsSheetOf<ZephralCode128>(std::move(finishing), {.title = QStringLiteral("Advanced Code 128 Options"),
                                                                 .width = 761,
                                                                 .height = 280,
                                                                 .previewWidth = 409,
                                                                 .noteHeight = 60})
{
}
