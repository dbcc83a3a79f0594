#pragma once
// The DataBar Expanded editor: the value as a list of GS1 element strings,
// the size column with the symbol height counted in X (34X to 102X), no
// Advanced sheet and no batch generator.

#include "editor/panel/TypedEditorWindow.h"

class GS1ElementStringListControl;
namespace DataBar {
class ZephralDataBarExpanded;
}

class BarcodeDataBarExpandedWin : public TypedEditorWindow<BarcodeDataBarExpandedWin, DataBar::ZephralDataBarExpanded> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();

    GS1ElementStringListControl* ValueList() const;
};
