#pragma once
// The UPC-A editor: the standard panel with a value field that takes digits
// and hyphens (the hyphens kept in the printed display value) and a 5-digit
// add-on field, the Advanced sheet and the batch generator.

#include "editor/panel/StandardEditorWindow.h"

class ZephralUPCA;

class BarcodeUPCAWin : public StandardEditorWindow {
    Q_OBJECT
public:
    BarcodeUPCAWin(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs);

    static EditorPanel::Description MakeDescription();
    // The encoder's value: the text's digits padded with "0" or cut to 11,
    // and their check digit.
    static QString FilterValue(const QString& text);
    // The printed value: the same 12 digits with the text's hyphens kept
    // between them, one at a time and never first.
    static QString FilterDisplayValue(const QString& text);

    std::shared_ptr<ZephralUPCA> UPCA() const;
};
