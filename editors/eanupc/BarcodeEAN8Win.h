#pragma once
// The EAN-8 editor: the standard panel with an 8-digit value field and no
// add-on, the Advanced sheet (light margin indicators) and the batch generator.

#include "editor/panel/TypedEditorWindow.h"

class ZephralEAN8;

class BarcodeEAN8Win : public TypedEditorWindow<BarcodeEAN8Win, ZephralEAN8> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
    // The encoder's value: the text padded with "0" or cut to 7 characters,
    // and its check digit.
    static QString CompletedValue(const QString& text);
};
