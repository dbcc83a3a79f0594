#pragma once
// The DataBar Expanded Stacked editor: the DataBar Expanded panel with the
// row height counted in X (34X to 68X) and the Advanced sheet of segments
// per row; no batch generator.

#include "editor/panel/StandardEditorWindow.h"

class GS1ElementStringListControl;
namespace DataBar {
class ZephralDataBarExpandedStacked;
}

class BarcodeDataBarExpandedStackedWin : public StandardEditorWindow {
    Q_OBJECT
public:
    BarcodeDataBarExpandedStackedWin(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs);

    static EditorPanel::Description MakeDescription();

    std::shared_ptr<DataBar::ZephralDataBarExpandedStacked> Encoder() const;
    GS1ElementStringListControl* ValueList() const;
};
