#pragma once
// The DataBar Expanded Stacked Advanced sheet: the segments per row, 2 to
// 20. Its preview tries the menu's count on the editor's encoder and puts the
// encoder's count back; only OK keeps it.

#include "editor/SheetKeys.h"
#include "editor/sheets/BoundSheet.h"
#include "symbologies/databar/ZephralDataBarExpandedStacked.h"

namespace Platform {
class DesktopPopupMenu;
}

class BarcodeDataBarExpandedStackedAdvancedWin : public BoundSheet<DataBar::ZephralDataBarExpandedStacked> {
    Q_OBJECT
public:
    // What the sheet's controls declare (SheetKeys), without building it.
    static std::vector<SheetKeys::Declared> Declarations();
    using BoundSheet::BoundSheet;

    Platform::DesktopPopupMenu* SegmentsPerRowMenu() const { return mSegments; }

protected:
    void CreateControls() override;

private:
    Platform::DesktopPopupMenu* mSegments = nullptr;
};
