/*
 * Fills the typeface and style lists and keeps the PostScript label, the size field, the size list
 * and the stored size in step. Selecting a typeface reloads its styles, which normally selects one
 * of them, and either change refreshes the label. A size may come from typing, from a list row or
 * from a caller, but it is always stored through SetFontSize, which updates both size controls
 * while a flag silences the list's handler.
 */
#include "editor/fonts/FontSelectorWindow.h"

#include "engine/NimbiFont.h"
#include "platform/FlagScope.h"
#include "platform/Numbers.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopTextField.h"

#include <cmath>

using namespace Platform;

namespace {

// Also the label's whole text when no font is found, so it matches the text the form gives that
// label.
const QString kPostScriptPrefix = QStringLiteral("PostScript Name: ");

// The first row holding value, letter case ignored, or -1.
std::int64_t RowOf(const DesktopListBox* list, const QString& value)
{
    for (std::int64_t row = 0; row < list->RowCount(); ++row) {
        if (QString::compare(list->CellTextAt(row), value, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return -1;
}

} // namespace

void FontSelectorWindow::ReloadTypefaces()
{
    // Read before the rows go, since removing them loses the selection that is restored below.
    const QString previous = Typeface();
    DesktopListBox* list = TypefaceList();
    list->RemoveAllRows();
    for (const QString& family : NimbiFont::FamilyNames()) {
        list->AddRow(family);
    }
    if (!previous.isEmpty()) {
        if (const std::int64_t row = RowOf(list, previous); row >= 0) {
            list->SetSelectedRowIndex(row);
        }
    }
}

void FontSelectorWindow::ReloadStyles()
{
    // Carries the style over to another family: with Bold selected, a new family that has a Bold
    // row keeps Bold.
    const QString previous = Style();
    DesktopListBox* list = StyleList();
    list->RemoveAllRows();
    const QString typeface = Typeface();
    if (typeface.isEmpty()) {
        return;
    }
    // A style two faces share fills two rows.
    for (const QString& style : NimbiFont::StyleNames(typeface)) {
        list->AddRow(style);
    }
    if (!previous.isEmpty()) {
        if (const std::int64_t row = RowOf(list, previous); row >= 0) {
            list->SetSelectedRowIndex(row);
        }
    }
    // Falls back to the first style, so that a typeface with any styles yields a complete choice
    // for Font().
    if (list->SelectedRowIndex() < 0 && list->RowCount() > 0) {
        list->SetSelectedRowIndex(0);
    }
}

void FontSelectorWindow::UpdatePostScriptName()
{
    const ZephralFont::Ptr font = Font();
    PostScriptLabel()->SetText(font ? kPostScriptPrefix + font->PostScriptName() : kPostScriptPrefix);
}

void FontSelectorWindow::SetFontSize(double value)
{
    // Rounds to tenths: 10.25 becomes 102.5, then 103, then 10.3, while 10.04 becomes 10.
    const double r = std::round(10.0 * value) / 10.0;
    if (r == mSize) {
        return;
    }
    mSize = r;
    // The selection changes made below would otherwise come back through
    // SizeList_SelectionChanged.
    const Platform::FlagScope suppress(mSuppressSizeChangeEvents);
    const bool whole = r == std::floor(r);
    SizeField()->SetText(Format(r, whole ? QStringLiteral("#") : QStringLiteral("#.0")));
    DesktopListBox* list = SizeList();
    std::int64_t selected = -1;
    // A size such as 10.5 skips the search and clears the selection. Whole numbers of this range
    // are exact in a double, so comparing with == is reliable.
    if (whole) {
        for (std::int64_t row = 0; row < list->RowCount(); ++row) {
            if (Val(list->CellTextAt(row)) == r) {
                selected = row;
                break;
            }
        }
    }
    list->SetSelectedRowIndex(selected);
    if (selected < 0) {
        // No row keeps the look of the current one either.
        list->setCurrentItem(nullptr);
    }
}

void FontSelectorWindow::CommitTypedSize()
{
    const double typed = Val(SizeField()->Text());
    if (typed > 0) {
        SetFontSize(typed);
    }
}

void FontSelectorWindow::TypefaceList_Opening(DesktopListBox* list)
{
    list->SetColumnAlignmentOffsetAt(0, 4);
}

void FontSelectorWindow::TypefaceList_SelectionChanged(DesktopListBox*)
{
    // Reloading may already refresh the label by selecting a style. The call after it covers the
    // case where no style ends up selected.
    ReloadStyles();
    UpdatePostScriptName();
}

void FontSelectorWindow::StyleList_SelectionChanged(DesktopListBox*)
{
    UpdatePostScriptName();
}

void FontSelectorWindow::StyleList_Opening(DesktopListBox* list)
{
    list->SetColumnAlignmentOffsetAt(0, 4);
}

void FontSelectorWindow::SizeField_FocusLost(DesktopTextField*)
{
    CommitTypedSize();
}

bool FontSelectorWindow::SizeField_KeyDown(DesktopTextField*, const QString& key)
{
    // Return must commit the text before it reaches the default button, because OK checks the
    // stored size and not the field.
    if (!key.isEmpty() && (key.at(0).unicode() == 13 || key.at(0).unicode() == 3)) {
        CommitTypedSize();
    }
    // The key goes on to the field, and Return on to the window's default button.
    return false;
}

void FontSelectorWindow::SizeList_SelectionChanged(DesktopListBox* list)
{
    if (mSuppressSizeChangeEvents) {
        return;
    }
    // A cleared selection has no row to read, so the stored size stays.
    if (list->SelectedRowCount() == 1) {
        SetFontSize(Val(list->CellTextAt(list->SelectedRowIndex())));
    }
}

void FontSelectorWindow::SizeList_Opening(DesktopListBox* list)
{
    list->SetColumnAlignmentOffsetAt(0, 4);
}
