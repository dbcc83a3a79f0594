/*
 * Builds a window around a two-column list and fills it by taking apart the text form of the
 * prefix table. CreateControls registers the list under a name and ListBox1 finds it again by that
 * name, so the two spellings must agree.
 */
#include "app/reference/EANPrefixes.h"

#include "app/reference/EANPrefixTable.h"
#include "app/reference/ReferenceWindowFrame.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/SingleWindow.h"

#include <QHeaderView>

using Platform::DesktopListBox;
using Platform::DesktopWindow;

EANPrefixes* EANPrefixes::Instance()
{
    return Platform::SingleWindow<EANPrefixes>();
}

// Throws instead of returning null, so callers may use the result directly; until CreateControls
// has added the list, the call fails.
DesktopListBox* EANPrefixes::ListBox1() const
{
    auto* list = Control<DesktopListBox>(QStringLiteral("ListBox1"));
    if (!list) {
        throw Platform::NilObjectException(QStringLiteral("No list."));
    }
    return list;
}

void EANPrefixes::CreateControls()
{
    ReferenceWindows::Frame(QStringLiteral("EAN Country Prefixes"), true)
        .Limits(QSize(300, 200), Platform::kAnyMaximumSize)
        .Content(QSize(470, 400))
        .ApplyTo(*this);

    auto* list = new DesktopListBox;
    list->SetName(QStringLiteral("ListBox1"));
    AddControl(list);
    list->SetFontName(QStringLiteral("SmallSystem"));
    list->SetColumnCount(2);
    list->SetHasHeader(true);
    list->SetHasBorder(true);
    list->SetDefaultRowHeight(16);
    list->SetRowSelectionType(DesktopListBox::RowSelectionTypes::Single);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setDragEnabled(false);
    list->header()->setSectionsMovable(false);
    list->header()->setSectionResizeMode(QHeaderView::Fixed);
    // The sections can be neither moved nor resized by the user; the last one takes the width that
    // the 80 pixels of the first leave.
    list->header()->setStretchLastSection(true);
    list->setColumnWidth(0, 80);
    list->SetSortingColumn(0);
    // The content: the first line gives the headings, each further line a row.
    const QStringList lines = EANPrefixTable::HeldForm().split(QLatin1Char('\r'));
    // A split gives at least one entry even for empty text, so first() is valid here.
    const QStringList headings = lines.first().split(QLatin1Char('\t'));
    for (qsizetype column = 0; column < headings.size(); ++column) {
        list->SetHeaderAt(column, headings.at(column));
    }
    for (qsizetype line = 1; line < lines.size(); ++line) {
        list->AddRow(lines.at(line).split(QLatin1Char('\t')));
    }
    // Starts one pixel outside the 470 by 400 content: the right edge falls at 470 and the bottom
    // at 401.
    list->SetBounds(-1, -1, 471, 402);
    list->SetLocks(true, true, true, true);

    AddMenuHandler(QStringLiteral("FileClose"), [this] { return FileClose(); });
}

bool EANPrefixes::FileClose()
{
    Close();
    return true;
}
