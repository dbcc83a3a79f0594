#pragma once
// The DataBar Stacked Omnidirectional editor: a GTIN-14 value field and the standard size
// column (two rows, 69X to 207X tall), the batch generator, no Advanced sheet.

#include "editor/panel/TypedEditorWindow.h"

namespace DataBar {
class ZephralDataBarStackedOmnidirectional;
}

class BarcodeDataBarStackedOmnidirectionalWin
    : public TypedEditorWindow<BarcodeDataBarStackedOmnidirectionalWin, DataBar::ZephralDataBarStackedOmnidirectional> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
};
