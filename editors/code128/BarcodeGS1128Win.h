#pragma once
// The GS1-128 editor: the element-string list as the value, every change of
// it (new, edit, delete, reorder) applied at once, beside the standard size
// groups; the Advanced sheet (light margins), no batch generator.

#include "editor/panel/StandardEditorWindow.h"

class ZephralGS1128;
class GS1ElementStringListControl;

class BarcodeGS1128Win : public StandardEditorWindow {
    Q_OBJECT
public:
    BarcodeGS1128Win(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs);

    static EditorPanel::Description MakeDescription();

    std::shared_ptr<ZephralGS1128> GS1128() const;
    GS1ElementStringListControl* ValueList() const;
};
