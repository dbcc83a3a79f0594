#pragma once
// The Codabar Advanced sheet: light margins and their indicators, the start
// and stop characters in the text and the wide-to-narrow bar ratio, with the
// preview at the right.

#include "editor/SheetKeys.h"
#include "editors/twowidth/TwoWidthSheet.h"
#include "symbologies/twowidth/ZephralCodabar.h"

class BarcodeCodabarAdvancedWin : public TwoWidthSheet<ZephralCodabar> {
public:
    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations();
    using TwoWidthSheet<ZephralCodabar>::TwoWidthSheet;

    Platform::DesktopCheckBox* ShowStartStopBox() const { return mShowStartStop; }

protected:
    void CreateControls() override;

private:
    Platform::DesktopCheckBox* mShowStartStop = nullptr;
};
