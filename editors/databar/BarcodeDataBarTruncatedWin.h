#pragma once
// The DataBar Truncated editor: a GTIN-14 value field and the standard size
// column (one row, 13X to 33X tall), the batch generator, no Advanced sheet.

#include "editor/panel/StandardEditorWindow.h"

namespace DataBar {
class ZephralDataBarTruncated;
}

class BarcodeDataBarTruncatedWin : public StandardEditorWindow {
    Q_OBJECT
public:
    BarcodeDataBarTruncatedWin(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs);

    static EditorPanel::Description MakeDescription();

    std::shared_ptr<DataBar::ZephralDataBarTruncated> Encoder() const;
};
