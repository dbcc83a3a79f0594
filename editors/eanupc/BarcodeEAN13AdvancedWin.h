#pragma once
// The EAN-13 Advanced sheet: the add-on's distance from the main symbol, from
// a menu of 7.0X to 12.0X or typed in X, and the light margin indicator. Its
// preview tries the controls on the editor's encoder and puts the encoder's
// values back; only OK keeps them.

#include "editor/SheetKeys.h"
#include "editor/sheets/AddOnSpacingSheet.h"

#include "symbologies/eanupc/ZephralEAN13.h"

namespace Platform {
class DesktopCheckBox;
}

class BarcodeEAN13AdvancedWin : public AddOnSpacingSheet<ZephralEAN13> {
    Q_OBJECT
public:
    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations();
    static constexpr double MinimumSpacing = 7.0;
    static constexpr double MaximumSpacing = 12.0;

    using AddOnSpacingSheet::AddOnSpacingSheet;

    Platform::DesktopCheckBox* LightMarginIndicatorBox() const { return mBox; }

protected:
    void CreateControls() override;

private:
    Platform::DesktopCheckBox* mBox = nullptr;
};
