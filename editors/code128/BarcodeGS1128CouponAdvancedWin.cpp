/*
 * Fits the light-margins sheet to the coupon by replacing how its two boxes are bound. BindBoxes
 * fixes one box and binds the other through mBindings, to which the class's overrides pass
 * opening, keeping, applying and restoring.
 */
#include "editors/code128/BarcodeGS1128CouponAdvancedWin.h"

#include "editor/SheetKeys.h"
#include "platform/forms/DesktopCheckBox.h"

BarcodeGS1128CouponAdvancedWin::BarcodeGS1128CouponAdvancedWin(std::shared_ptr<ArtisticLayer> finishing)
    : LightMarginsSheet(std::move(finishing), {.title = QStringLiteral("Advanced GS1-128 Options"),
                                               .width = 793,
                                               .height = 280,
                                               .previewWidth = 441,
                                               .noteHeight = 32})
{
}

std::vector<SheetKeys::Declared> BarcodeGS1128CouponAdvancedWin::Declarations()
{
    // The setting is singular, while the words for the box say "Indicators".
    return {{QStringLiteral("LightMarginIndicatorBox"),
             {QStringLiteral("Light Margin Indicator")},
             SheetKeys::BoxWords(QStringLiteral("Advanced"), QStringLiteral("Light Margin Indicators"))}};
}

void BarcodeGS1128CouponAdvancedWin::BindBoxes()
{
    QuietZonesBox()->SetValue(true);
    QuietZonesBox()->SetEnabled(false);
    // The box is always ticked and writes nothing; the indicator is the coupon's one.
    SheetKeys::Declare(QuietZonesBox(), {}, {});
    SheetKeys::Declare(*this, Declarations());
    // The only control bound here, so applying or restoring mBindings touches no other setting of
    // the coupon.
    mBindings.Bind(LightMarginIndicatorBox(), &ZephralUPCAPlusGS1128::LightMarginIndicator);
}
