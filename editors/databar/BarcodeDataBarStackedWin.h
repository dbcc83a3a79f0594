#pragma once
// The DataBar Stacked editor: a GTIN-14 value field and the standard size
// column (two rows of a fixed height, so no bar-height menu), the batch generator, no Advanced sheet.

#include "editor/panel/TypedEditorWindow.h"

namespace DataBar {
class ZephralDataBarStacked;
}

class BarcodeDataBarStackedWin : public TypedEditorWindow<BarcodeDataBarStackedWin, DataBar::ZephralDataBarStacked> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
};
