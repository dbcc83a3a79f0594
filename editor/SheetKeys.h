#pragma once
// The settings entries that the sheets of every editor's toolbar show, by
// control, in the words a refusal of one of them uses to say where it is
// chosen anew.

#include <QString>
#include <QStringList>

#include <vector>

namespace SheetKeys {

struct Control {
    QString sheet;   // the toolbar item that opens it
    QString control; // by name
    QStringList keys;
    // Where any of its rows chosen ends a refusal of its keys, in a
    // refusal's words ("a row of the Text sheet's ... menu"); empty where
    // only a change of the entry's value ends it.
    QString words;
};

// The Text sheet's "Human Readable Font" menu: each of its rows writes the
// face, its automatic option, the size and whether the size is automatic.
const Control& TextFontMenu();
// The controls of the toolbar's sheets (Color, Text, Finishing) that show entries.
const std::vector<Control>& ToolbarSheetControls();
// The one showing the key (in any letter case) whose rows end its refusal; null for none.
const Control* Showing(const QString& key);

// A control of an editor's Advanced sheet, by name, and the keys it shows
// and writes; each editor's description lists its sheet's (sheetControls).
Control Advanced(const char* control, QStringList keys);
// The Advanced sheets' shared groups: the "Include Light Margins" and
// "Light Margin Indicators" boxes (LightMarginsSection), the add-on's
// distance (AddOnSpacingGroup), the wide-to-narrow ratio (RatioMenu), the
// strippable indicator's three boxes (StrippableIndicatorGroup) and the
// title font menu of the entries named after prefix (TitleFontGroup).
std::vector<Control> AdvancedLightMargins();
Control AdvancedAddOnSpacing();
Control AdvancedRatio();
std::vector<Control> AdvancedStrippableIndicator();
Control AdvancedTitleFont(const QString& prefix);

} // namespace SheetKeys
