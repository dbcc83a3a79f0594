#pragma once
// The coupon's Advanced sheet: the light-margins sheet whose indicator box
// stands for the coupon's LightMarginIndicator; the coupon always draws its
// light margins, so their box shows them on and is disabled.

#include "editor/sheets/LightMarginsSheet.h"
#include "symbologies/code128/ZephralUPCAPlusGS1128.h"

class BarcodeGS1128CouponAdvancedWin : public LightMarginsSheet {
public:
    explicit BarcodeGS1128CouponAdvancedWin(std::shared_ptr<ArtisticLayer> finishing);
    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations();

    void ResetBtnPressed() override { mBindings.Reset(); }

protected:
    void BindBoxes() override;
    void SheetOpening() override { mBindings.Open(); }
    void KeepValues() override { mBindings.Keep(); }
    void ApplyControls() override { mBindings.Apply(); }
    void RestoreValues() override { mBindings.Restore(); }

private:
    SheetBindings::Bindings<ZephralUPCAPlusGS1128> mBindings{this};
};
