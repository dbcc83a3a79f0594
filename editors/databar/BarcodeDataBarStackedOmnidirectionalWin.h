#pragma once
// The DataBar Stacked Omnidirectional editor: a GTIN-14 value field and the standard size
// column (two rows, 69X to 207X tall), the batch generator, no Advanced sheet.

#include "editor/panel/StandardEditorWindow.h"

namespace DataBar {
class ZephralDataBarStackedOmnidirectional;
}

class BarcodeDataBarStackedOmnidirectionalWin : public StandardEditorWindow {
    Q_OBJECT
public:
    BarcodeDataBarStackedOmnidirectionalWin(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs);

    static EditorPanel::Description MakeDescription();

    std::shared_ptr<DataBar::ZephralDataBarStackedOmnidirectional> Encoder() const;
};
