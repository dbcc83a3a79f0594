#pragma once
// The Interleaved 2 of 5 editor: the standard panel with a value field of
// digits and spaces and the "Check Digit" box; the value is the typed digits,
// with their GS1 check digit when the box is ticked, behind a leading zero
// when their count is odd. The Advanced sheet and the batch generator.

#include "editor/panel/TypedEditorWindow.h"

#include <QString>

#include <optional>
#include <utility>

class BarcodeSettings;
class ZephralInterleaved2of5;

class BarcodeInterleaved2of5Win : public TypedEditorWindow<BarcodeInterleaved2of5Win, ZephralInterleaved2of5> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();

    // The digits of text, then their check digit when checkDigit, behind a
    // "0" when their count is odd: always an even count, empty only for no
    // digit and no check digit.
    static QString FilterValue(const QString& text, bool checkDigit);
    // The digits and spaces of text as typed, then the check digit, behind a
    // "0" when the digits' count is odd: its digits are FilterValue's.
    static QString FilterDisplayValue(const QString& text, bool checkDigit);
    // What the value field shows for a loaded encoder: the typed text it
    // kept, else its value, without the check digit when the value carries one.
    static QString LoadedFieldText(const ZephralInterleaved2of5& encoder);
};
