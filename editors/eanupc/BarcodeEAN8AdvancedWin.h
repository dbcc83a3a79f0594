#pragma once
// The EAN-8 Advanced sheet: whether the "<" and ">" light margin indicators
// are drawn. Its preview tries the check box on the editor's encoder and puts
// the encoder's value back; only OK keeps it.

#include "editor/SheetKeys.h"
#include "editor/sheets/BoundSheet.h"
#include "symbologies/eanupc/ZephralEAN8.h"

namespace Platform {
class DesktopCheckBox;
}

class BarcodeEAN8AdvancedWin : public BoundSheet<ZephralEAN8> {
    Q_OBJECT
public:
    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations();
    using BoundSheet::BoundSheet;

    Platform::DesktopCheckBox* LightMarginIndicatorBox() const { return mBox; }

protected:
    void CreateControls() override;

private:
    Platform::DesktopCheckBox* mBox = nullptr;
};
