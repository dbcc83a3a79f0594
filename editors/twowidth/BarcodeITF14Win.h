#pragma once
// The ITF-14 editor: the standard panel with the GTIN field of digits and
// spaces, the bearer bar menu and the "Format Digits" box, the size groups
// one row lower and the factor rows 25% to 100% of 1.016 mm. The field's
// digits are completed to 13 and given their check digit; the printed text
// keeps the typed spaces unless Format Digits groups it. The Advanced sheet
// and the batch generator.

#include "editor/panel/TypedEditorWindow.h"

class ZephralITF14;

class BarcodeITF14Win : public TypedEditorWindow<BarcodeITF14Win, ZephralITF14> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
};
