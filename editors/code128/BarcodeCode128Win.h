#pragma once
// The Code 128 editor: the standard panel with the code-set menu and a value
// field of at most 60 characters, whose text reaches the encoder filtered by
// the code set; while the set cannot carry the whole text the preview says
// what the set takes and no output is made. The Advanced sheet (light
// margins) and the batch generator, whose rows are filtered by the set.

#include "editor/panel/TypedEditorWindow.h"

class ZephralCode128;

class BarcodeCode128Win : public TypedEditorWindow<BarcodeCode128Win, ZephralCode128> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
    // The characters of text that the code set (0 Auto, 1 A, 2 B, 3 C) carries,
    // as ZephralCode128::CodeSetKept keeps them; no code set gives the empty
    // text. The others are dropped without notice; the field keeps them.
    static QString FilterValue(const QString& text, const QVariant& codeSet);
};
