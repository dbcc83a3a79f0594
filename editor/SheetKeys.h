#pragma once
// The settings entries that the sheets of every editor's toolbar show, by
// control, in the words a refusal of one of them uses to say where it is
// chosen anew.

#include <QString>
#include <QStringList>

#include <vector>

namespace SheetKeys {

struct Control {
    QString words; // "a row of the Text sheet's ... menu"
    QStringList keys;
};

// The Text sheet's "Human Readable Font" menu: each of its rows writes the
// face, its automatic option, the size and whether the size is automatic.
const Control& TextFontMenu();
// The controls of the toolbar's sheets that show entries.
const std::vector<Control>& ToolbarSheetControls();
// The one showing the key (in any letter case); null for none.
const Control* Showing(const QString& key);

} // namespace SheetKeys
