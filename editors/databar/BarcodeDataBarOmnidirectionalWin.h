#pragma once
// The DataBar Omnidirectional editor: a GTIN-14 value field and the standard size
// column (one row, 33X to 99X tall), the batch generator, no Advanced sheet.

#include "editor/panel/TypedEditorWindow.h"

namespace DataBar {
class ZephralDataBarOmnidirectional;
}

class BarcodeDataBarOmnidirectionalWin
    : public TypedEditorWindow<BarcodeDataBarOmnidirectionalWin, DataBar::ZephralDataBarOmnidirectional> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
};
