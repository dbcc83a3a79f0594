#pragma once
// The DataBar Truncated editor: a GTIN-14 value field and the standard size
// column (one row, 13X to 33X tall), the batch generator, no Advanced sheet.

#include "editor/panel/TypedEditorWindow.h"

namespace DataBar {
class ZephralDataBarTruncated;
}

class BarcodeDataBarTruncatedWin
    : public TypedEditorWindow<BarcodeDataBarTruncatedWin, DataBar::ZephralDataBarTruncated> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
};
