/*
 * Builds the sidebar's two lists and turns their events into the container's own signals. The
 * lists are not kept in members but looked up by name when needed. The help row works like a
 * button: selecting it emits Help, and the selection is then taken away again. mAcceptFocus ties
 * the focus handling together: SetFocus raises it before focusing the section list and losing the
 * focus drops it. While it is down, focus reaching the section list, or a selection reported from
 * it, also emits FocusSection.
 */
#include "guide/SymbologySections.h"

#include "guide/GuidePictures.h"
#include "guide/SymbologySectionListBox.h"
#include "platform/Errors.h"

#include <QFocusEvent>

using Platform::ColorGroup;

SymbologySections::SymbologySections(QWidget* parent) : DesktopContainer(parent)
{
    SetBounds(0, 0, 250, 558);
    SetLocks(true, true, false, true);
    setAutoFillBackground(false);
    SetAllowFocus(false);
    CreateControls();
}

void SymbologySections::CreateControls()
{
    // The section list above scrolls and keeps a selection; the help list
    // under it is fixed and may be left without one.
    const auto addList = [this](const QString& name, std::int64_t top, std::int64_t height, bool sectionList) {
        auto* list = new SymbologySectionListBox;
        list->SetName(name);
        AddControl(list);
        list->SetBounds(0, top, 250, height);
        // The locks are left, top, right, bottom. The section list has all four and stretches with
        // the sidebar; the help list lacks the top one, so it keeps its height of 52 and moves
        // with the bottom edge (506 + 52 = 558, the sidebar's height).
        list->SetLocks(true, sectionList, true, true);
        list->setVerticalScrollBarPolicy(sectionList ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        list->SetRequiresSelection(sectionList);
        list->SetTabIndex(sectionList ? 0 : 1);
        list->SetDefaultRowHeight(42);
        return list;
    };

    // Created before the section list although it stands below it; the tab indexes, 0 for the
    // sections and 1 for help, give the order for the Tab key.
    auto* help = addList(QStringLiteral("HelpList"), 506, 52, false);
    connect(help, &SymbologySectionListBox::Opening, this, &SymbologySections::HelpList_Opening);
    connect(help, &SymbologySectionListBox::SelectionChangedEvent, this, &SymbologySections::HelpList_SelectionChanged);
    connect(help, &SymbologySectionListBox::FocusReceived, this, &SymbologySections::HelpList_FocusReceived);

    auto* sections = addList(QStringLiteral("SectionList"), 0, 506, true);
    connect(sections, &SymbologySectionListBox::Opening, this, &SymbologySections::SectionList_Opening);
    connect(sections, &SymbologySectionListBox::SelectionChangedEvent, this,
            &SymbologySections::SectionList_SelectionChanged);
    connect(sections, &SymbologySectionListBox::FocusLost, this, &SymbologySections::SectionList_FocusLost);
    connect(sections, &SymbologySectionListBox::FocusReceived, this, &SymbologySections::SectionList_FocusReceived);
}

SymbologySectionListBox* SymbologySections::HelpList() const
{
    return Control<SymbologySectionListBox>(QStringLiteral("HelpList"));
}

SymbologySectionListBox* SymbologySections::SectionList() const
{
    return Control<SymbologySectionListBox>(QStringLiteral("SectionList"));
}

void SymbologySections::AddRow(const std::shared_ptr<Controls::PictureGroup>& image, const QString& text)
{
    SectionList()->AddRow(image, text);
}

void SymbologySections::SelectRowWithText(const QString& text)
{
    SymbologySectionListBox* list = SectionList();
    for (std::int64_t row = 0; row <= list->LastRowIndex(); ++row) {
        if (list->CellTextAt(row).compare(text, Qt::CaseInsensitive) == 0) {
            list->SetSelectedRowIndex(row);
            return;
        }
    }
    throw Platform::InvalidArgumentException();
}

std::int64_t SymbologySections::SelectedRowIndex() const
{
    return SectionList()->SelectedRowIndex();
}

void SymbologySections::SetSelectedRowIndex(std::int64_t index)
{
    SymbologySectionListBox* list = SectionList();
    // -1 fails this test as well, so this setter cannot clear the selection.
    if (index >= 0 && index <= list->LastRowIndex()) {
        list->SetSelectedRowIndex(index);
    }
}

QString SymbologySections::SelectedRowText() const
{
    const std::int64_t row = SelectedRowIndex();
    return row < 0 ? QString() : SectionList()->CellTextAt(row);
}

void SymbologySections::SetFocus()
{
    // Raised before the focus moves, because SectionList_FocusReceived can run inside setFocus and
    // would emit FocusSection if the flag were still down.
    mAcceptFocus = true;
    SectionList()->setFocus(Qt::TabFocusReason);
}

bool SymbologySections::HelpSelected() const
{
    return HelpList()->SelectedRowIndex() == 0;
}

void SymbologySections::SetHelpSelected(bool selected)
{
    SymbologySectionListBox* help = HelpList();
    if (selected) {
        SectionList()->SetSelectedRowIndex(-1);
        help->SetSelectedRowIndex(help->RowCount() > 0 ? 0 : -1);
    } else {
        help->SetSelectedRowIndex(-1);
    }
}

void SymbologySections::HelpList_Opening()
{
    SymbologySectionListBox* help = HelpList();
    const auto picture = GuidePictures::Picture(QStringLiteral("Symbology_Guide_IconsHelp"));
    // A grey template like the sections' pictures above it, light on the dark sidebar.
    help->AddRow(Controls::PictureGroup::FromGrayTemplate(picture, 0), QStringLiteral("Help"));
    help->SetCustomSelectionColor(ColorGroup(QColor(252, 91, 61)));
    help->SetHasCustomSelectionColor(true);
    help->SetCustomSelectedTextColor(ColorGroup(QColor(255, 255, 255)));
    help->SetHasCustomSelectedTextColor(true);
    help->SetRequiresSelection(false);
    // With nothing selected at first, the first click on the row is a selection change and reaches
    // HelpList_SelectionChanged.
    help->SetSelectedRowIndex(-1);
}

void SymbologySections::HelpList_SelectionChanged()
{
    // Clearing the row raises SelectionChangedEvent again; that nested call finds HelpSelected
    // false and does nothing. Without the clearing, a second click on Help would change no
    // selection and emit nothing.
    if (HelpSelected()) {
        emit Help();
        SetHelpSelected(false);
    }
}

void SymbologySections::HelpList_FocusReceived()
{
    emit FocusSection();
}

void SymbologySections::SectionList_Opening()
{
    SectionList()->Siblings.emplace_back(HelpList());
}

void SymbologySections::SectionList_SelectionChanged()
{
    // Silent when the section list has no row while the help list has one: (-1, 0) reports
    // nothing, while (3, -1) and (-1, -1) do.
    if (SectionList()->SelectedRowIndex() != -1 || HelpList()->SelectedRowIndex() == -1) {
        emit SelectionChanged();
        if (!mAcceptFocus) {
            emit FocusSection();
        }
    }
}

void SymbologySections::SectionList_FocusLost()
{
    // Dropped before the signal, so a slot already reads AcceptFocus as false; the next stay needs
    // a new SetFocus.
    mAcceptFocus = false;
    emit FocusLost();
}

void SymbologySections::SectionList_FocusReceived()
{
    emit FocusReceived();
    if (!mAcceptFocus) {
        emit FocusSection();
    }
}

void SymbologySections::focusInEvent(QFocusEvent* event)
{
    DesktopContainer::focusInEvent(event);
    emit FocusReceived();
    SectionList()->setFocus(Qt::OtherFocusReason);
}

void SymbologySections::focusOutEvent(QFocusEvent* event)
{
    DesktopContainer::focusOutEvent(event);
    emit FocusLost();
}
