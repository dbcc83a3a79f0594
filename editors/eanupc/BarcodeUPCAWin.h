#pragma once
// The UPC-A editor: the standard panel with a value field that takes digits
// and hyphens (the hyphens kept in the printed display value) and a 5-digit
// add-on field, the Advanced sheet and the batch generator.

#include "editor/panel/TypedEditorWindow.h"

class ZephralUPCA;

class BarcodeUPCAWin : public TypedEditorWindow<BarcodeUPCAWin, ZephralUPCA> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
    // The encoder's value: the text's digits padded with "0" or cut to 11,
    // and their check digit.
    static QString FilterValue(const QString& text);
    // The printed value: the same 12 digits with the text's hyphens kept
    // between them, one at a time and never first.
    static QString FilterDisplayValue(const QString& text);
};
