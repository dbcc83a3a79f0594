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
    // A batch row's 14 digits, read after a leading "(01)" as the field and
    // the render tool read a value: 12 or 13 digits are a GTIN-13 under the
    // indicator given (the panel's), 14 a GTIN-14 beginning with 0 or 1; its
    // check digit its own (ZephralDataBarLimited::ValueFault). Any other row,
    // and a row that GS1Digits::RequireRow refuses, is refused (an
    // InvalidArgumentException).
    static QString RowValue(const QString& row, const QString& indicator = QStringLiteral("0"));
};
