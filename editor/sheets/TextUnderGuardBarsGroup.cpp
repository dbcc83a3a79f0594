/*
 * Builds a section of header, check box and note from a design and ties the box to its settings
 * key. The constructor does all the work, and afterwards the group just passes the box's value
 * changes on as Changed. The binding in the header reaches the box through Box().
 */
#include "editor/sheets/TextUnderGuardBarsGroup.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopWindow.h"

using SheetControls::Place;

// Static, so the key and its words can be had without building a sheet; the constructor declares
// the box from the same entry.
SheetKeys::Declared TextUnderGuardBarsGroup::Declared()
{
    return {QStringLiteral("TextUnderGuardBarsBox"),
            {QStringLiteral("Text Under Guard Bars")},
            SheetKeys::BoxWords(QStringLiteral("Advanced"), QStringLiteral("Human Readable Text Under Guard Bars"))};
}

TextUnderGuardBarsGroup::TextUnderGuardBarsGroup(Platform::DesktopWindow* sheet, Design design) : QObject(sheet)
{
    const Place& h = design.header;
    mHeader = SheetControls::SectionHeader("HumanReadableTextHeader", QStringLiteral("Human Readable Text"),
                                           QStringLiteral("Symbology_SettingsHuman_Readable_Text"), false, h.left,
                                           h.top, h.width, h.height, h.tab);
    sheet->AddControl(mHeader);

    const Place& b = design.box;
    mBox = SheetControls::CheckBox("TextUnderGuardBarsBox", QStringLiteral("Human Readable Text Under Guard Bars"),
                                   b.left, b.top, b.width, b.height, b.tab);
    SheetKeys::Declare(mBox, Declared());
    sheet->AddControl(mBox);
    connect(mBox, &Platform::DesktopCheckBox::ValueChanged, this, &TextUnderGuardBarsGroup::Changed);

    // The text comes from the design, so another sheet can word the note differently without
    // touching this code.
    const Place& n = design.note;
    mNote = SheetControls::Note("StaticText4", design.noteText, n.left, n.top, n.width, n.height, n.tab);
    sheet->AddControl(mNote);
}
