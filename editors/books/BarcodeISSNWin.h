#pragma once
// The ISSN editor: the ISSN (its check character optional), the two-digit
// variant and the issue add-on, over the standard size rows; the Advanced
// sheet and the batch generator.

#include "editor/panel/TypedEditorWindow.h"

#include <optional>

class ZephralISSN;

class BarcodeISSNWin : public TypedEditorWindow<BarcodeISSNWin, ZephralISSN> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();

    // The seven ISSN digits of a text: its digits padded with "0" or cut to seven.
    static QString ParseValue(const QString& text);
    // What the value field shows for the encoder's value: eight characters
    // with the hyphen after the fourth (0317-8471), anything else as it is.
    static QString FieldText(const QString& value);
    // The variant of a text: its leading whole number from 0 to 99 as two
    // digits; none for any other number.
    static std::optional<QString> ParseVariant(const QString& text);
    // The issue add-on: the first five characters when they are digits, else
    // the first two when they are, else none.
    static QString ParseIssue(const QString& text);

    // A batch row split by its digits: the ISSN digits and the variant.
    struct Row {
        QString issn;
        QString variant;
    };
    static Row SplitBatchRow(const QString& barcode);
};
