#pragma once
// The Codabar editor: the standard panel with the start-character menu, the
// value field of at most 60 characters and the stop-character menu in its
// value row; the encoder keeps the value's data characters, and the menus
// alone choose the start and stop characters. The Advanced sheet and the
// batch generator, whose rows may bring their own start and stop letters.

#include "editor/panel/TypedEditorWindow.h"

class ZephralCodabar;

class BarcodeCodabarWin : public TypedEditorWindow<BarcodeCodabarWin, ZephralCodabar> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
    // The start or stop character a batch row's first or last character
    // stands for ("A" or "T" gives "A", "N" gives "B", "*" gives "C", "E"
    // gives "D", in either case); empty for any other.
    static QString StartStopOf(QChar character);
};
