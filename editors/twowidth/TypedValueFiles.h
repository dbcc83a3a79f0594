#pragma once
// The file name and batch hooks of an editor whose encoder keeps the typed
// text beside its value and printed text (Interleaved 2 of 5, ITF-14): the
// file name is the value; refuse(row, values) fails a row the editor does
// not take, a row's texts come from put(encoder, row, values), and the three
// texts are put back after it, the value first, as it rewrites the printed
// text.

#include "editor/panel/EditorPanelDescription.h"

#include <QStringList>

namespace TypedValueFiles {

template <class Encoder, class Refuse, class Put>
void Hooks(EditorPanel::Description& d, Refuse refuse, Put put)
{
    d.batchRefuse = [refuse](const EditorBatch::Entry& entry, const EditorPanel::Values& values) {
        refuse(entry.Barcode, values);
    };
    using EditorPanel::Typed;
    d.suggestedFileName = Typed<Encoder>([](Encoder& code) { return code.Value(); });
    d.batchKeep = Typed<Encoder>([](Encoder& code) {
        return QStringList{code.Value(), code.DisplayValue(), code.srValueInput};
    });
    d.batchApply = Typed<Encoder>([put](Encoder& code, const EditorBatch::Entry& entry,
                                        const EditorPanel::Values& values) { put(code, entry.Barcode, values); });
    d.batchRestore = Typed<Encoder>([](Encoder& code, const QStringList& kept) {
        code.SetValue(kept.value(0));
        code.SetDisplayValue(kept.value(1));
        code.srValueInput = kept.value(2);
    });
}

} // namespace TypedValueFiles
