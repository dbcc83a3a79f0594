#pragma once
// The Code 39 editor: the standard panel under the character-set menu
// ("Normal" or "Full ASCII", first in the keyboard order) and a value field
// of at most 60 characters whose text reaches the encoder filtered by the
// character set; the Advanced sheet and the batch generator, whose rows are
// taken as Full ASCII whatever the menu shows.

#include "editor/panel/TypedEditorWindow.h"

class ZephralCode39;

class BarcodeCode39Win : public TypedEditorWindow<BarcodeCode39Win, ZephralCode39> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
};
