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

#include "editor/panel/BatchRows.h"
#include "editor/panel/EditorPanelDescription.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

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

// The words refusing text when it holds a character the row drops (a letter
// is upper-cased by "Normal", not dropped); nothing when the row keeps all.
std::optional<QString> Fault(const QString& symbology, const QString& text, int row);

// The menu: "Normal" and "Full ASCII" with their rows as tags, "Normal"
// selected, applied at once, the caption "Character Set" as the label set's
// member 4. A load selects the row the encoder's value (valueOf) needs.
EditorPanel::Control Menu(const QString& name, const EditorPanel::Place& place, const EditorPanel::Place& captionPlace,
                          std::function<QString(BarcodeBase&)> valueOf);
// The same on the Value() of an Encoder.
template <class Encoder>
EditorPanel::Control Menu(const QString& name, const EditorPanel::Place& place, const EditorPanel::Place& captionPlace)
{
    return Menu(name, place, captionPlace, EditorPanel::Typed<Encoder>([](Encoder& code) { return code.Value(); }));
}

// The menu's row for a value written in the document that the encoder did
// not take (past its limit): chosen as for a loaded value, so that the value
// shown as written is read as written once it is edited.
std::function<void(const BarcodeSettings& settings, const EditorPanel::Values& values)> WrittenRow(const QString& menu);

// Under "Normal", the ASCII letters the user typed into the field upper-cased
// where they stand, so that the field shows what the symbol draws; a text
// set by the program (a load) is left as it is.
void ShowTypedAsDrawn(const EditorPanel::Values& values, const QString& field, const QString& menu);

// The value field of at most 60 characters: its text reaches the encoder
// (SetValue) filtered by the menu of that name, and shows it
// (ShowTypedAsDrawn); a load shows Value().
template <class Encoder>
EditorPanel::Control ValueField(const QString& name, const EditorPanel::Place& place, const QString& hint,
                                const QString& menu)
{
    EditorPanel::Control value = EditorPanel::FieldControl(name, place, hint);
    value.maxLength = 60;
    value.keys = {QStringLiteral("Value")};
    value.keptCharacters = [menu](const QString& text, const EditorPanel::Values& values) {
        return Fault(Encoder::SymbologyName, text, values.Row(menu));
    };
    value.apply = EditorPanel::Typed<Encoder>([name, menu](Encoder& code, const EditorPanel::Values& values) {
        code.SetValue(Filter(values.Text(name), values.Row(menu)));
    });
    value.changed = [name, menu](const EditorPanel::Values& values) { ShowTypedAsDrawn(values, name, menu); };
    value.load = EditorPanel::Typed<Encoder>([](Encoder& code) { return QVariant(code.Value()); });
    return value;
}

// The suggested file name is the encoder's value; a batch row is taken as
// Full ASCII whatever the menu shows, a row with a character the symbol does
// not carry (above 127) fails, and the editor's value comes back after it.
template <class Encoder>
void ValueAndBatch(EditorPanel::Description& d)
{
    using EditorPanel::Typed;
    d.suggestedFileName = Typed<Encoder>([](Encoder& code) { return code.Value(); });
    d.batchKeep = Typed<Encoder>([](Encoder& code) { return QStringList{code.Value()}; });
    d.batchApply = Typed<Encoder>([](Encoder& code, const EditorBatch::Entry& entry, const EditorPanel::Values&) {
        EditorPanel::BatchRows::Require(Encoder::Carries(entry.Barcode), [] {
            return QStringLiteral("%1 takes %2.").arg(Encoder::SymbologyName, Encoder::Takes());
        });
        code.SetValue(entry.Barcode);
    });
    d.batchRestore = Typed<Encoder>([](Encoder& code, const QStringList& kept) { code.SetValue(kept.value(0)); });
}

} // namespace FullAsciiCharset
