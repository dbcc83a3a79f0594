#pragma once
// The Code 39 Advanced sheet: light margins and their indicators, the
// wide-to-narrow bar ratio, the start and stop characters in the text and the
// modulo-43 symbol check character, with the preview at the right.

#include "editor/sheets/BoundSheet.h"
#include "editor/sheets/LightMarginsSection.h"
#include "symbologies/twowidth/ZephralCode39.h"

class RatioMenu;
namespace Platform {
class DesktopCheckBox;
class DesktopLabel;
class DesktopPopupMenu;
} // namespace Platform

class BarcodeCode39AdvancedWin : public BoundSheet<ZephralCode39> {
public:
    explicit BarcodeCode39AdvancedWin(std::shared_ptr<ArtisticLayer> finishing);

    Platform::DesktopCheckBox* QuietZonesBox() const { return mLightMargins.quietZones; }
    Platform::DesktopCheckBox* LightMarginIndicatorBox() const { return mLightMargins.indicators; }
    Platform::DesktopCheckBox* ShowStartStopCharactersBox() const { return mShowStartStop; }
    Platform::DesktopCheckBox* SymbolCheckCharacterBox() const { return mCheckCharacter; }
    Platform::DesktopPopupMenu* WNRatioMenu() const;
    RatioMenu* Ratio() const { return mRatio; }

    // Writes the five controls into the layer's encoder.
    void UpdateObject() { ApplyControls(); }

protected:
    void CreateControls() override;

private:
    LightMarginsSection mLightMargins;
    RatioMenu* mRatio = nullptr;
    Platform::DesktopCheckBox* mShowStartStop = nullptr;
    Platform::DesktopCheckBox* mCheckCharacter = nullptr;
};
