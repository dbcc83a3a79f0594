/*
 * Keeps a barcode value's elements as rows of a two-column list, with the element itself stored as
 * each row's tag and the cells showing only its two texts. Callers hand in and get back clones;
 * inside, StoredElement gives out the stored object, which is what the Edit path works on. New and
 * Edit run a modal sheet, then write the row and raise ValueChanged. A dragged row is reported
 * through a zero-period timer, because the list has not moved it yet when it asks. That timer
 * exists between Event_Opening and Event_Closing.
 */
#include "gs1/forms/GS1ElementStringListControl.h"

#include "engine/StringParsing.h"
#include "gs1/GS1ElementString.h"
#include "gs1/forms/ApplicationIdentifierValueWindow.h"
#include "gs1/forms/ReorderingListBox.h"
#include "platform/Errors.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/SystemSymbols.h"

#include <QHeaderView>

// Lets the shared pointer travel in a QVariant, which is how SetUpRow stores it as a row tag and
// StoredElement reads it back.
Q_DECLARE_METATYPE(std::shared_ptr<GS1ElementString>)

using Platform::DesktopButton;

namespace {

// The buttons share one column: left 262 plus width 50 ends at 312, the control's initial width.
// Only the top differs, so callers must space their tops by more than the height of 20.
DesktopButton* SideButton(const QString& name, const QString& caption, int top, bool enabled)
{
    auto* button = new DesktopButton;
    button->SetName(name);
    button->SetBounds(262, top, 50, 20);
    button->SetLocks(false, true, true, false);
    button->SetCaption(caption);
    button->SetFontName(QStringLiteral("SmallSystem"));
    button->SetBold(true);
    button->SetEnabled(enabled);
    return button;
}

// Returns its argument, so a caller can check and dereference in one expression. It serves
// elements handed in from outside as well as those read back from row tags.
std::shared_ptr<GS1ElementString> Checked(const std::shared_ptr<GS1ElementString>& element)
{
    if (!element) {
        throw Platform::NilObjectException(QStringLiteral("No element string."));
    }
    return element;
}

} // namespace

GS1ElementStringListControl::GS1ElementStringListControl(QWidget* parent) : DesktopContainer(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    SetAllowFocus(false);
    SetBounds(0, 0, 312, 90);
    CreateControls();
}

// The signals are connected last, once the list and all three buttons exist, because
// ValueList_SelectionChanged uses the buttons without a null check. The lambdas call the virtual
// handlers by name, so a subclass's override is reached.
void GS1ElementStringListControl::CreateControls()
{
    mValueList = new GS1Forms::ReorderingListBox;
    mValueList->SetName(QStringLiteral("ValueList"));
    mValueList->SetBounds(0, 0, 250, 90);
    mValueList->SetLocks(true, true, true, true);
    mValueList->SetTabIndex(0);
    mValueList->SetColumnCount(2);
    mValueList->SetHasHeader(true);
    mValueList->SetHeaderAt(0, QStringLiteral("Identifier"));
    mValueList->SetHeaderAt(1, QStringLiteral("Data Field"));
    // The identifier column stays 80 wide and the data column takes up the rest, so the columns
    // fit the list, whose horizontal scroll bar is off.
    mValueList->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    mValueList->header()->resizeSection(0, 80);
    mValueList->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    mValueList->header()->setSectionsMovable(false);
    mValueList->header()->setSectionsClickable(false);
    mValueList->SetRowSelectionType(Platform::DesktopListBox::RowSelectionTypes::Single);
    mValueList->SetDefaultRowHeight(18);
    mValueList->SetHasBorder(true);
    mValueList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mValueList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AddControl(mValueList);

    mNewButton = SideButton(QStringLiteral("NewButton"), QStringLiteral("New"), 0, true);
    mNewButton->SetTabIndex(1);
    AddControl(mNewButton);
    mEditButton = SideButton(QStringLiteral("EditButton"), QStringLiteral("Edit"), 32, false);
    mEditButton->SetTabIndex(2);
    AddControl(mEditButton);
    mDeleteButton = SideButton(QStringLiteral("DeleteButton"), QStringLiteral("Delete"), 64, false);
    mDeleteButton->SetTabIndex(3);
    AddControl(mDeleteButton);
    setFocusProxy(mValueList);

    connect(mValueList, &Platform::DesktopListBox::DoublePressed, this, [this] { ValueList_DoublePressed(); });
    connect(mValueList, &Platform::DesktopListBox::SelectionChanged, this, [this] { ValueList_SelectionChanged(); });
    // A function member and not a signal, because the list wants a bool back from it.
    mValueList->DragReorderRows = [this](std::int64_t row, std::int64_t before) {
        return ValueList_DragReorderRows(row, before);
    };
    connect(mNewButton, &DesktopButton::Pressed, this, [this] { NewButton_Pressed(); });
    connect(mEditButton, &DesktopButton::Pressed, this, [this] { EditButton_Pressed(); });
    connect(mDeleteButton, &DesktopButton::Pressed, this, [this] { DeleteButton_Pressed(); });
}

// ---- Character set and pictures ----

const QString& GS1ElementStringListControl::DefaultCharset()
{
    // Built once, on the first call. The control characters and code 127 are part of it, so the
    // default set leaves out only what lies beyond ASCII.
    static const QString charset = [] {
        QString text;
        for (char16_t code = 0; code < 128; ++code) {
            text += QChar(code);
        }
        return text;
    }();
    return charset;
}

QString GS1ElementStringListControl::Charset() const
{
    return mCharset.isEmpty() ? DefaultCharset() : mCharset;
}

QImage GS1ElementStringListControl::DragArrows()
{
    // The first call makes the picture and later calls share it, a null image included when the
    // symbol gave no icon.
    static const QImage picture = [] {
        const QIcon icon = Platform::SystemSymbolIcon(QStringLiteral("arrow.up.and.down"));
        return icon.isNull() ? QImage() : icon.pixmap(QSize(16, 16)).toImage();
    }();
    return picture;
}

// ---- Rows ----

std::int64_t GS1ElementStringListControl::ElementCount() const
{
    return mValueList->RowCount();
}

// Hands out the stored object itself, so a change to it changes the list's element. A tag that
// holds no element pointer reads as null and raises NilObjectException through Checked.
std::shared_ptr<GS1ElementString> GS1ElementStringListControl::StoredElement(std::int64_t row) const
{
    return Checked(mValueList->RowTagAt(row).value<std::shared_ptr<GS1ElementString>>());
}

// Works in place, so the callers pass their own clone and not the caller's element. When filtering
// changes either text, the display text is emptied too, so that it cannot go on showing characters
// the element has lost.
void GS1ElementStringListControl::FilterElementCharset(GS1ElementString& element) const
{
    const QString charset = Charset();
    const QString ai = StringParsing::FilterCharset(element.ApplicationIdentifier(), charset);
    const QString data = StringParsing::FilterCharset(element.DataField(), charset);
    if (ai != element.ApplicationIdentifier() || data != element.DataField()) {
        element.SetApplicationIdentifier(ai);
        element.SetDataField(data);
        element.SetDisplayText(QString());
    }
}

// Must follow AddRow or AddRowAt directly: it finds its row through LastAddedRowIndex, and another
// row added in between would get the element. The pointer is stored as given, so the caller must
// not share it with outside code.
void GS1ElementStringListControl::SetUpRow(const std::shared_ptr<GS1ElementString>& element)
{
    const std::int64_t row = mValueList->LastAddedRowIndex();
    mValueList->SetRowTagAt(row, QVariant::fromValue(element));
    mValueList->SetRowImageAt(row, DragArrows());
    UpdateRowCells(row);
}

// Copies the texts from the row's tag to its cells, so the tag has to be set first. An exception
// on the way ends the update quietly, and the cells not yet written keep their text.
void GS1ElementStringListControl::UpdateRowCells(std::int64_t row)
{
    try {
        const std::shared_ptr<GS1ElementString> element = StoredElement(row);
        mValueList->SetCellTextAt(row, 0, element->ApplicationIdentifier());
        mValueList->SetCellTextAt(row, 1, element->DataField());
    } catch (const std::exception&) {
    }
}

// ---- Public operations ----

void GS1ElementStringListControl::AddAllElements(const ElementList& elements)
{
    // Each element is checked, cloned and filtered before its row is added, so a nil element does
    // not leave a blank row. ValueChanged is raised once after the loop, for an empty list too.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const std::shared_ptr<GS1ElementString> copy = Checked(elements[i])->Clone(false);
        FilterElementCharset(*copy);
        mValueList->AddRow(QString());
        SetUpRow(copy);
    }
    emit ValueChanged();
}

// Goes through the virtual AddAllElements, so a subclass that overrides that one sees these
// additions as well.
void GS1ElementStringListControl::AddElement(std::initializer_list<std::shared_ptr<GS1ElementString>> elements)
{
    AddAllElements(ElementList(elements));
}

void GS1ElementStringListControl::AddElementAt(std::int64_t position, const std::shared_ptr<GS1ElementString>& element)
{
    const std::shared_ptr<GS1ElementString> copy = Checked(element)->Clone(false);
    FilterElementCharset(*copy);
    mValueList->AddRowAt(position, QString());
    SetUpRow(copy);
    emit ValueChanged();
}

// Changes to the returned element do not reach the list; SetElementAt puts them back.
std::shared_ptr<GS1ElementString> GS1ElementStringListControl::ElementAt(std::int64_t index) const
{
    return StoredElement(index)->Clone(false);
}

// The tag is replaced before the cells are refreshed, since UpdateRowCells reads the tag. The drag
// picture stays as it was.
void GS1ElementStringListControl::SetElementAt(std::int64_t index, const std::shared_ptr<GS1ElementString>& element)
{
    const std::shared_ptr<GS1ElementString> copy = Checked(element)->Clone(false);
    mValueList->SetRowTagAt(index, QVariant::fromValue(copy));
    UpdateRowCells(index);
    emit ValueChanged();
}

// Reads the rows in their present order, so a finished drag shows in the result.
GS1ElementStringListControl::ElementList GS1ElementStringListControl::Elements() const
{
    ElementList elements;
    for (std::int64_t row = 0; row < mValueList->RowCount(); ++row) {
        elements.push_back(StoredElement(row)->Clone(false));
    }
    return elements;
}

void GS1ElementStringListControl::RemoveAllElements()
{
    mValueList->RemoveAllRows();
    emit ValueChanged();
}

void GS1ElementStringListControl::RemoveElementAt(std::int64_t index)
{
    mValueList->RemoveRowAt(index);
    emit ValueChanged();
}

// ---- Handlers ----

void GS1ElementStringListControl::NewButton_Pressed()
{
    // Both texts start empty, so the sheet opens blank. The element is made here and shared with
    // nobody, so it goes into the row without a clone.
    QString ai;
    QString data;
    if (!ApplicationIdentifierValueWindow::Prompt(Charset(), ai, data, mValueTitle)) {
        return;
    }
    // The window already kept both texts to the character set.
    auto element = std::make_shared<GS1ElementString>(ai, data, QString());
    mValueList->AddRow(QString());
    SetUpRow(element);
    emit ValueChanged();
}

// Serves the Edit button and the double press. The button is disabled unless one row is selected,
// but a double press is not held back that way, so the selection is tested here.
void GS1ElementStringListControl::EditSelectedRow()
{
    if (mValueList->SelectedRowCount() != 1) {
        return;
    }
    const std::int64_t row = mValueList->SelectedRowIndex();
    if (row < 0) {
        return;
    }
    // The window edits the stored element itself.
    if (!ApplicationIdentifierValueWindow::Prompt(Charset(), StoredElement(row), mValueTitle)) {
        return;
    }
    UpdateRowCells(mValueList->SelectedRowIndex());
    emit ValueChanged();
}

void GS1ElementStringListControl::EditButton_Pressed()
{
    EditSelectedRow();
}

void GS1ElementStringListControl::ValueList_DoublePressed()
{
    EditSelectedRow();
}

void GS1ElementStringListControl::DeleteButton_Pressed()
{
    // Runs from the bottom up because a removal shifts the rows below it. With rows 1 and 2
    // marked, removing 2 leaves 1 in place; going downwards, removing 1 would move 2 to index 1
    // and the loop would step over it.
    for (std::int64_t row = mValueList->LastRowIndex(); row >= 0; --row) {
        if (mValueList->RowSelectedAt(row)) {
            mValueList->RemoveRowAt(row);
        }
    }
    // Removing the selected row leaves the list without a selection.
    mValueList->SetSelectedRowIndex(-1);
    emit ValueChanged();
}

void GS1ElementStringListControl::ValueList_SelectionChanged()
{
    const std::int64_t selected = mValueList->SelectedRowCount();
    mEditButton->SetEnabled(selected == 1);
    mDeleteButton->SetEnabled(selected > 0);
    mNewButton->SetEnabled(true);
}

// Called before the row has moved: raising ValueChanged here would let a listener read the old
// order from Elements. So the timer is started, or reset if already running, and its action raises
// the signal.
bool GS1ElementStringListControl::ValueList_DragReorderRows(std::int64_t, std::int64_t)
{
    if (mValueChangedTimer) {
        if (mValueChangedTimer->RunMode() == Platform::Timer::RunModes::Off) {
            mValueChangedTimer->SetRunMode(Platform::Timer::RunModes::Single);
        } else {
            mValueChangedTimer->Reset();
        }
    }
    return false;
}

// ---- Opening and closing ----

void GS1ElementStringListControl::RaiseOpening()
{
    // Event_Opening itself calls the base RaiseOpening. Calling it here too would open the
    // children twice, and an override of Event_Opening that skips the inherited one would leave
    // them unopened.
    Event_Opening();
}

void GS1ElementStringListControl::Event_Opening()
{
    // The timer is ready but off before the children open; only a drag starts it. It is a child of
    // this control, so it goes with the control if no closing comes first.
    mValueChangedTimer = new Platform::Timer(this);
    mValueChangedTimer->SetRunMode(Platform::Timer::RunModes::Off);
    mValueChangedTimer->SetPeriod(0);
    connect(mValueChangedTimer, &Platform::Timer::Action, this, [this] { emit ValueChanged(); });
    mWindow = Window();
    if (mWindow) {
        connect(mWindow, &Platform::DesktopWindow::Closing, this, [this] { Event_Closing(); });
    }
    DesktopContainer::RaiseOpening();
}

// Stops and deletes the timer, so a drag report still waiting is dropped, and nulls the pointer
// that ValueList_DragReorderRows tests. The window's connections to this control are cut before
// Closing is raised, so a further closing of the window does not run this again.
void GS1ElementStringListControl::Event_Closing()
{
    if (mValueChangedTimer) {
        mValueChangedTimer->SetRunMode(Platform::Timer::RunModes::Off);
        mValueChangedTimer->disconnect(this);
        delete mValueChangedTimer;
        mValueChangedTimer = nullptr;
    }
    if (mWindow) {
        mWindow->disconnect(this);
    }
    emit Closing();
}
