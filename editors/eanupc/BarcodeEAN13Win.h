#pragma once
// The EAN-13 editor: the standard panel with a 13-digit value field and a
// 5-digit add-on field, the Advanced sheet and the batch generator.

#include "editor/panel/StandardEditorWindow.h"

class ZephralEAN13;

class BarcodeEAN13Win : public StandardEditorWindow {
    Q_OBJECT
public:
    BarcodeEAN13Win(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs);

    static EditorPanel::Description MakeDescription();
    // The encoder's value: the field padded with "0" or cut to 12 digits, and
    // its check digit.
    static QString CompletedValue(const QString& text);

    std::shared_ptr<ZephralEAN13> EAN13() const;

protected:
    // An EAN-13 editor on a description derived from MakeDescription's.
    BarcodeEAN13Win(EditorPanel::Description description, std::shared_ptr<BarcodeSettings> settings,
                    bool loadFromPrefs);
};
