#pragma once
// The UPC-E editor: the standard panel with an 8-digit value field and no
// add-on, the batch generator and no Advanced sheet. Its symbols are of
// number system 0.

#include "editor/panel/TypedEditorWindow.h"

class ZephralUPCE;

class BarcodeUPCEWin : public TypedEditorWindow<BarcodeUPCEWin, ZephralUPCE> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
    // The encoder's value: six digits are the data digits, behind the number
    // system 0; seven or eight characters are the value as typed, which the
    // encoder refuses in another number system than 0; a shorter text is
    // padded with "0" to 7 characters and its first becomes the number
    // system 0.
    static QString CompletedValue(const QString& text);
};
