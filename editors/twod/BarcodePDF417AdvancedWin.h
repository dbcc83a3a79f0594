#pragma once
// The PDF417 Advanced sheet: "Include Light Margins" and the error-correction
// level as a number of codewords ("Automatic", "2 codewords" to "512
// codewords"), with Reset, Cancel and OK under them and the preview at the
// right. Reset gives the check box a new encoder's default and leaves the
// level's row as it is.

#include "editor/SheetKeys.h"
#include "editor/sheets/BoundSheet.h"
#include "symbologies/twod/ZephralPDF417.h"

namespace Platform {
class DesktopCheckBox;
class DesktopPopupMenu;
} // namespace Platform

class BarcodePDF417AdvancedWin : public BoundSheet<ZephralPDF417> {
    Q_OBJECT
public:
    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations();
    using BoundSheet::BoundSheet;

    Platform::DesktopCheckBox* QuietZonesBox() const { return mQuietZones; }
    Platform::DesktopPopupMenu* CodewordsMenu() const { return mCodewords; }

    // The check box from a new encoder, then one preview.
    void ResetBtnPressed();

protected:
    void CreateControls() override;

private:
    class LevelBinding;

    Platform::DesktopCheckBox* mQuietZones = nullptr;
    Platform::DesktopPopupMenu* mCodewords = nullptr;
    bool mResetting = false;
};
