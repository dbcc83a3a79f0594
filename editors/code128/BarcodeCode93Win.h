#pragma once
// The Code 93 editor: the standard panel with the character-set menu ("Normal"
// or "Full ASCII", last in the keyboard order) and a value field of at most 60
// characters whose text reaches the encoder filtered by the character set; the
// Advanced sheet (light margins) and the batch generator, whose rows are taken
// as Full ASCII whatever the menu shows.

#include "editor/panel/TypedEditorWindow.h"

class ZephralCode93;

class BarcodeCode93Win : public TypedEditorWindow<BarcodeCode93Win, ZephralCode93> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
};
