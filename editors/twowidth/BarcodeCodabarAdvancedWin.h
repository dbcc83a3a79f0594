#pragma once
// The Codabar Advanced sheet: light margins and their indicators, the start
// and stop characters in the text and the wide-to-narrow bar ratio, with the
// preview at the right.

#include "editor/sheets/BoundSheet.h"
#include "editor/sheets/LightMarginsSection.h"
#include "symbologies/twowidth/ZephralCodabar.h"

class RatioMenu;
namespace Platform {
class DesktopCheckBox;
class DesktopPopupMenu;
} // namespace Platform

class BarcodeCodabarAdvancedWin : public BoundSheet<ZephralCodabar> {
public:
    explicit BarcodeCodabarAdvancedWin(std::shared_ptr<ArtisticLayer> finishing);

    Platform::DesktopCheckBox* QuietZonesBox() const { return mLightMargins.quietZones; }
    Platform::DesktopCheckBox* LightMarginIndicatorBox() const { return mLightMargins.indicators; }
    Platform::DesktopCheckBox* ShowStartStopBox() const { return mShowStartStop; }
    Platform::DesktopPopupMenu* WNRatioMenu() const;
    RatioMenu* Ratio() const { return mRatio; }

    // Writes the four controls into the layer's encoder.
    void UpdateObject() { ApplyControls(); }

protected:
    void CreateControls() override;

private:
    LightMarginsSection mLightMargins;
    RatioMenu* mRatio = nullptr;
    Platform::DesktopCheckBox* mShowStartStop = nullptr;
};
