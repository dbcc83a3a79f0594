#pragma once
// The GS1-128 editor: the element-string list as the value, every change of
// it (new, edit, delete, reorder) applied at once, beside the standard size
// groups; the Advanced sheet (light margins), no batch generator.

#include "editor/panel/TypedEditorWindow.h"

class ZephralGS1128;
class GS1ElementStringListControl;

class BarcodeGS1128Win : public TypedEditorWindow<BarcodeGS1128Win, ZephralGS1128> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();

    GS1ElementStringListControl* ValueList() const;
};
