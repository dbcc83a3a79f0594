#pragma once
// The DataBar Stacked editor: a GTIN-14 value field and the standard size
// column (two rows of a fixed height, so no bar-height menu), the batch generator, no Advanced sheet.

#include "editor/panel/StandardEditorWindow.h"

namespace DataBar {
class ZephralDataBarStacked;
}

class BarcodeDataBarStackedWin : public StandardEditorWindow {
    Q_OBJECT
public:
    BarcodeDataBarStackedWin(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs);

    static EditorPanel::Description MakeDescription();

    std::shared_ptr<DataBar::ZephralDataBarStacked> Encoder() const;
};
