#pragma once
// The SSCC-18 editor: the standard panel with one field of digits and spaces
// whose 17 data digits, completed with zeros and the GS1 check digit, reach
// the GS1-128 encoder as the element string (00) in SSCC-18 mode, the spaces
// kept in the human-readable line; the Advanced sheet (light margins) and the
// batch generator. The field edits the document's first (00), first where it
// holds none; every other element the document holds is drawn and kept as
// written, in its place.

#include "editor/panel/TypedEditorWindow.h"

class ZephralGS1128;

class BarcodeSSCC18Win : public TypedEditorWindow<BarcodeSSCC18Win, ZephralGS1128> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();

    // The text without a leading application identifier: "(00)" before the
    // first digit, or the first two digits of exactly 20 that begin "00".
    static QString WithoutIdentifier(const QString& text);
    // The data field: the first 17 digits, "0" up to 17, then the check digit.
    static QString FilterValue(const QString& text);
    // The same digits with the text's spaces among them, the check digit last.
    static QString FilterDisplayValue(const QString& text);
    // "00" and the data field.
    static QString DisplayValue(const QString& text);
};
