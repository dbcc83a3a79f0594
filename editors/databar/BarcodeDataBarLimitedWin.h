#pragma once
// The DataBar Limited editor: an indicator digit menu ("0" or "1") beside a
// GTIN-13 field, the standard size column (33X to 50X, "Auto" the encoder's
// 10X), the batch generator, no Advanced sheet.

#include "editor/panel/TypedEditorWindow.h"

namespace DataBar {
class ZephralDataBarLimited;
}

class BarcodeDataBarLimitedWin : public TypedEditorWindow<BarcodeDataBarLimitedWin, DataBar::ZephralDataBarLimited> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
};
