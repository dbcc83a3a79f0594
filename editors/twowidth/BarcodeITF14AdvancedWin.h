#pragma once
// The ITF-14 Advanced sheet: the wide-to-narrow bar ratio 2.25 to 3.00. Its
// preview tries the ratio on the editor's encoder and puts the encoder's
// ratio back; only OK keeps it.

#include "editor/SheetKeys.h"
#include "editor/sheets/BoundSheet.h"
#include "symbologies/twowidth/ZephralITF14.h"

class RatioMenu;

class BarcodeITF14AdvancedWin : public BoundSheet<ZephralITF14> {
    Q_OBJECT
public:
    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations();
    using BoundSheet::BoundSheet;

    RatioMenu* Ratio() const { return mRatio; }

protected:
    void CreateControls() override;

private:
    RatioMenu* mRatio = nullptr;
};
