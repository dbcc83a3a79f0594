#pragma once
// The EAN-13 editor: the standard panel with a 13-digit value field and a
// 5-digit add-on field, the Advanced sheet and the batch generator.

#include "editor/panel/TypedEditorWindow.h"

class ZephralEAN13;

class BarcodeEAN13Win : public TypedEditorWindow<BarcodeEAN13Win, ZephralEAN13> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
    // The encoder's value: the field padded with "0" or cut to 12 digits, and
    // its check digit; none for 13 digits that end in another check digit
    // than their own (which the preview names).
    static QString CompletedValue(const QString& text);
};
