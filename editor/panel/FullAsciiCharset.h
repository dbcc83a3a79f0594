#pragma once
// The "Character Set" menu of the editors whose symbols carry Full ASCII
// (Code 39, Code 93). The encoders have no such setting: the menu decides what
// the value field lets through. "Normal" keeps the 43 characters of the
// symbols' own set, ASCII letters upper-cased first; "Full ASCII" keeps every
// character of code 0 to 127. A loaded value chooses "Full ASCII" exactly when
// "Normal" would change it (a lower-case letter, "*", a tab), so that a
// re-opened file encodes what it was saved with.
//
// Only ASCII letters are upper-cased: a full case mapping would turn "ß"
// into "SS" and put characters into the symbol that nobody typed.

#include "editor/panel/EditorPanelDescription.h"

#include <QString>

#include <functional>

namespace FullAsciiCharset {

// The menu's rows; its tags are the same numbers.
enum Row { Normal = 0, FullAscii = 1 };

// The 43 characters of "Normal".
const QString& NormalCharacters();

// The characters of text that the row lets through, in order; no row (-1)
// counts as "Normal".
QString Filter(const QString& text, int row);

// True when value holds a character outside the 43 of "Normal", case counted.
bool NeedsFullAscii(const QString& value);

// The menu: "Normal" and "Full ASCII" with their rows as tags, "Normal"
// selected, applied at once, the caption "Character Set" as the label set's
// member 4. A load selects the row the encoder's value (valueOf) needs.
EditorPanel::Control Menu(const QString& name, const EditorPanel::Place& place, const EditorPanel::Place& captionPlace,
                          std::function<QString(BarcodeBase&)> valueOf);

} // namespace FullAsciiCharset
