#pragma once
// The Interleaved 2 of 5 Advanced sheet: the light margins and their
// indicators, and the wide-to-narrow bar ratio 2.00 to 3.00. Its preview
// tries the controls on the editor's encoder and puts the encoder's values
// back; only OK keeps them.

#include "editor/SheetKeys.h"
#include "editor/sheets/BoundSheet.h"
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

class RatioMenu;

namespace Platform {
class DesktopCheckBox;
class DesktopLabel;
} // namespace Platform

class BarcodeInterleaved2of5AdvancedWin : public BoundSheet<ZephralInterleaved2of5> {
    Q_OBJECT
public:
    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations();
    using BoundSheet::BoundSheet;

    Platform::DesktopCheckBox* QuietZonesBox() const { return mQuietZones; }
    Platform::DesktopCheckBox* LightMarginIndicatorBox() const { return mIndicators; }
    Platform::DesktopLabel* StaticText6() const { return mNote; }
    RatioMenu* Ratio() const { return mRatio; }

protected:
    void CreateControls() override;

private:
    Platform::DesktopCheckBox* mQuietZones = nullptr;
    Platform::DesktopCheckBox* mIndicators = nullptr;
    Platform::DesktopLabel* mNote = nullptr;
    RatioMenu* mRatio = nullptr;
};
