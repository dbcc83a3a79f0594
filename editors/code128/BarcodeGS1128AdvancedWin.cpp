#include "editors/code128/BarcodeGS1128AdvancedWin.h"

BarcodeGS1128AdvancedWin::BarcodeGS1128AdvancedWin(std::shared_ptr<ArtisticLayer> finishing)
    : LightMarginsSheetOf<ZephralGS1128>(std::move(finishing), {.title = QStringLiteral("Advanced GS1-128 Options"),
                                                                .width = 793,
                                                                .height = 280,
                                                                .previewWidth = 441,
                                                                .noteHeight = 32})
{
}
