#pragma once
// The UPC-A NDC editor: the UPC-A panel in a smaller window, its value a "3"
// and the National Drug Code, typed with spaces and hyphens that the printed
// display value keeps, and every symbol marked NDC so that its files open
// again in this editor.

#include "editor/panel/TypedEditorWindow.h"

class ZephralUPCA;

class BarcodeUPCANDCWin : public TypedEditorWindow<BarcodeUPCANDCWin, ZephralUPCA> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
    // The encoder's value: a complete ten-digit NDC behind a "3"; otherwise
    // the text's digits with the first made "3". Padded with "0" or cut to
    // 11 digits, then their check digit.
    static QString FilterValue(const QString& text);
    // The printed value: the same 12 digits with the text's spaces and
    // hyphens between them where they were typed; separators before the
    // first digit are dropped.
    static QString FilterDisplayValue(const QString& text);
    // What the value field shows for a loaded symbol: the ten-digit code as
    // typed, its separators included (the printed value without its leading
    // "3" and its check digit), else the printed value without its check
    // digit, when that text gives the same value and printed value;
    // otherwise the printed value (the value without one).
    static QString LoadedFieldText(const QString& value, const QString& displayValue);
};
