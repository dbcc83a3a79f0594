#pragma once
// The DataBar Omnidirectional editor: a GTIN-14 value field and the standard size
// column (one row, 33X to 99X tall), the batch generator, no Advanced sheet.

#include "editor/panel/StandardEditorWindow.h"

namespace DataBar {
class ZephralDataBarOmnidirectional;
}

class BarcodeDataBarOmnidirectionalWin : public StandardEditorWindow {
    Q_OBJECT
public:
    BarcodeDataBarOmnidirectionalWin(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs);

    static EditorPanel::Description MakeDescription();

    std::shared_ptr<DataBar::ZephralDataBarOmnidirectional> Encoder() const;
};
