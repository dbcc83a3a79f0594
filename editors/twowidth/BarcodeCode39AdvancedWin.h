#pragma once
// The Code 39 Advanced sheet: light margins and their indicators, the
// wide-to-narrow bar ratio, the start and stop characters in the text and the
// modulo-43 symbol check character, with the preview at the right.

#include "editor/SheetKeys.h"
#include "editors/twowidth/TwoWidthSheet.h"
#include "symbologies/twowidth/ZephralCode39.h"

class BarcodeCode39AdvancedWin : public TwoWidthSheet<ZephralCode39> {
public:
    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations();
    using TwoWidthSheet<ZephralCode39>::TwoWidthSheet;

    Platform::DesktopCheckBox* ShowStartStopCharactersBox() const { return mShowStartStop; }
    Platform::DesktopCheckBox* SymbolCheckCharacterBox() const { return mCheckCharacter; }

protected:
    void CreateControls() override;

private:
    Platform::DesktopCheckBox* mShowStartStop = nullptr;
    Platform::DesktopCheckBox* mCheckCharacter = nullptr;
};
