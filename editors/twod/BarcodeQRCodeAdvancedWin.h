#pragma once
// The QR Code Advanced sheet: "Include Light Margins" and the error-correction
// level "Level L (7%)" to "Level H (30%)", with Reset, Cancel and OK under
// them and the preview at the right. A level the content does not fit shows
// "Input is too long." in the preview.

#include "editor/SheetKeys.h"
#include "editor/sheets/BoundSheet.h"
#include "symbologies/twod/ZephralQRCode.h"

namespace Platform {
class DesktopCheckBox;
class DesktopLabel;
class DesktopPopupMenu;
} // namespace Platform

class BarcodeQRCodeAdvancedWin : public BoundSheet<ZephralQRCode> {
    Q_OBJECT
public:
    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations();
    using BoundSheet::BoundSheet;

    Platform::DesktopCheckBox* QuietZonesBox() const { return mQuietZones; }
    Platform::DesktopLabel* StaticText2() const { return mErrorLabel; }
    Platform::DesktopPopupMenu* ErrorMenu() const { return mErrorMenu; }

protected:
    void CreateControls() override;
    // The controls into the encoder, and what the preview then says of its symbol.
    void ApplyControls() override;

private:
    Platform::DesktopCheckBox* mQuietZones = nullptr;
    Platform::DesktopLabel* mErrorLabel = nullptr;
    Platform::DesktopPopupMenu* mErrorMenu = nullptr;
};
