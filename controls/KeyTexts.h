#pragma once
// The text a key press carries to the controls' KeyDown handlers: the control
// character of a key that edits or moves (Enter 3, Backspace 8, Tab and
// Backtab 9, Return 13, Escape 27, Left, Right, Up and Down 28 to 31, Delete
// 127), with pageKeys also Home 1, End 4, Page Up 11 and Page Down 12; the
// typed text for any other key.

#include <QString>

namespace Controls {

QString KeyText(int key, const QString& text, bool pageKeys);

// True for a key that a text field applies as an edit without asking its
// KeyDown rule: the Delete key deletes in every field, whatever the field
// refuses as a typed character (a DEL character typed or pasted still meets
// the field's rule).
bool EditsWithoutKeyRule(int key);

} // namespace Controls
