#pragma once
// What the Advanced sheets of the Code 39 and Codabar editors share: the
// light-margins section and the wide-to-narrow ratio menu bound to the
// layer's encoder of class Encoder, and OK's write of the controls.

#include "editor/sheets/BoundSheet.h"
#include "editor/sheets/LightMarginsSection.h"
#include "editor/sheets/RatioMenu.h"

namespace Platform {
class DesktopCheckBox;
class DesktopPopupMenu;
} // namespace Platform

template <class Encoder>
class TwoWidthSheet : public BoundSheet<Encoder> {
public:
    using BoundSheet<Encoder>::BoundSheet;

    Platform::DesktopCheckBox* QuietZonesBox() const { return mLightMargins.quietZones; }
    Platform::DesktopCheckBox* LightMarginIndicatorBox() const { return mLightMargins.indicators; }
    Platform::DesktopPopupMenu* WNRatioMenu() const { return mRatio ? mRatio->Menu() : nullptr; }
    RatioMenu* Ratio() const { return mRatio; }

protected:
    LightMarginsSection mLightMargins;
    RatioMenu* mRatio = nullptr;
};
