#pragma once
// The DataBar Limited editor: an indicator digit menu ("0" or "1") beside a
// GTIN-13 field, the standard size column (33X to 50X, "Auto" the encoder's
// 10X), the batch generator, no Advanced sheet.

#include "editor/panel/TypedEditorWindow.h"

namespace DataBar {
class ZephralDataBarLimited;
}

class BarcodeDataBarLimitedWin : public TypedEditorWindow<BarcodeDataBarLimitedWin, DataBar::ZephralDataBarLimited> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
    // A batch row's 14 digits: after a leading "(01)", digits beginning with 0
    // or 1 are the GTIN-14's, and a GTIN-13 beginning with 2 to 9 takes the
    // indicator 0. Any other row beginning with 2 to 9, and a row that
    // GS1Digits::RequireRow refuses, is refused (an InvalidArgumentException).
    static QString RowValue(const QString& row);
};
