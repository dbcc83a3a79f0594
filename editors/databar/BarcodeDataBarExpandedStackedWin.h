#pragma once
// The DataBar Expanded Stacked editor: the DataBar Expanded panel with the
// row height counted in X (34X to 68X) and the Advanced sheet of segments
// per row; no batch generator.

#include "editor/panel/TypedEditorWindow.h"

class GS1ElementStringListControl;
namespace DataBar {
class ZephralDataBarExpandedStacked;
}

class BarcodeDataBarExpandedStackedWin
    : public TypedEditorWindow<BarcodeDataBarExpandedStackedWin, DataBar::ZephralDataBarExpandedStacked> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();

    GS1ElementStringListControl* ValueList() const;
};
