#pragma once
// The BIPAD editor: a periodical's UPC-A symbol from a 6-digit vendor ID and
// a 5-digit BIPAD number, with the issue number as its add-on; the Advanced
// sheet, no batch generator. Every symbol is marked BIPAD so that its files
// open again in this editor.

#include "editor/panel/TypedEditorWindow.h"

#include <optional>

class ZephralUPCA;

class BarcodeBIPADWin : public TypedEditorWindow<BarcodeBIPADWin, ZephralUPCA> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
    // The encoder's value: the vendor ID padded with "0" or cut to 6, the
    // BIPAD number to 5, and their check digit.
    static QString CompletedValue(const QString& vendor, const QString& bipad);
    // The add-on the issue field gives: its 2 or 5 digits, none under 2 or
    // for a text IssueRefusal refuses.
    static QString CompletedIssue(const QString& issue);
    // Why the issue field's text is no add-on: 3 or 4 digits (a loaded five
    // cut short), in the words of the two digits the field takes: "The issue
    // takes 2 digits: \"1234\" has 4 digits.".
    static std::optional<QString> IssueRefusal(const QString& issue);
};
