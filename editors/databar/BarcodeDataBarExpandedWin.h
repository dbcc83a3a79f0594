#pragma once
// The DataBar Expanded editor: the value as a list of GS1 element strings,
// the size column with the symbol height counted in X (34X to 102X), no
// Advanced sheet and no batch generator.

#include "editor/panel/StandardEditorWindow.h"

class GS1ElementStringListControl;
namespace DataBar {
class ZephralDataBarExpanded;
}

class BarcodeDataBarExpandedWin : public StandardEditorWindow {
    Q_OBJECT
public:
    BarcodeDataBarExpandedWin(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs);

    static EditorPanel::Description MakeDescription();

    std::shared_ptr<DataBar::ZephralDataBarExpanded> Encoder() const;
    GS1ElementStringListControl* ValueList() const;
};
