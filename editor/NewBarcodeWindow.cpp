/*
 * Builds the chooser's controls, fills its list from the symbology catalogue and hands the chosen
 * symbology to OpenEditor. CreateControls makes and wires the controls, and the other methods find
 * them again by name. Each list row carries its symbology as a shared pointer in its tag, so a
 * display name and an alternate name lead to the same object. Load fills the list when the list
 * raises Opening, UpdateButtons follows the selection, and OK and a double-click meet in
 * OpenSelection.
 */
#include "editor/NewBarcodeWindow.h"

#include "catalogue/Symbology.h"
#include "catalogue/forms/OpenEditor.h"
#include "platform/Graphics.h"
#include "platform/Sparkle.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/WindowFrame.h"

#include <QHeaderView>
#include <algorithm>

using namespace Platform;

NewBarcodeWindow::NewBarcodeWindow() = default;

NewBarcodeWindow* NewBarcodeWindow::Instance()
{
    return Platform::SingleWindow<NewBarcodeWindow>();
}

void NewBarcodeWindow::CreateControls()
{
    // The lower size limit equals the content size, so the window opens at its smallest and can
    // only grow.
    Platform::WindowFrame(Types::MovableModal, QStringLiteral("New Barcode"))
        .Limits(QSize(360, 386), Platform::kAnyMaximumSize)
        .Content(QSize(360, 386))
        .OnMainScreen()
        .ApplyTo(*this);

    auto* ok = new DesktopButton;
    ok->SetName(QStringLiteral("OKButton"));
    ok->SetCaption(QStringLiteral("OK"));
    ok->SetDefault(true);
    // OK starts disabled because no row is selected yet; UpdateButtons enables it once exactly one
    // is.
    ok->SetEnabled(false);
    AddControl(ok);
    // 270 + 70 = 340 leaves a margin of 20 to the right edge at 360, and 346 + 20 = 366 leaves 20
    // to the bottom at 386. Cancel ends at 188 + 70 = 258, 12 before this button.
    ok->SetBounds(270, 346, 70, 20);
    ok->SetLocks(false, false, true, true);

    auto* cancel = new DesktopButton;
    cancel->SetName(QStringLiteral("CancelButton"));
    cancel->SetCaption(QStringLiteral("Cancel"));
    cancel->SetCancel(true);
    AddControl(cancel);
    cancel->SetBounds(188, 346, 70, 20);
    cancel->SetLocks(false, false, true, true);

    auto* list = new DesktopListBox;
    list->SetName(QStringLiteral("SymbologyList"));
    list->SetColumnCount(1);
    list->SetHasHeader(false);
    list->SetDefaultRowHeight(20);
    list->SetHasBorder(true);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->SetRowSelectionType(DesktopListBox::RowSelectionTypes::Single);
    list->setAttribute(Qt::WA_MacShowFocusRect, false);
    list->setDragEnabled(false);
    list->header()->setSectionsMovable(false);
    list->header()->setSectionResizeMode(QHeaderView::Stretch);
    AddControl(list);
    // From -1 with a width of 362 the list reaches 361, one unit past each side of the 360 wide
    // content, so its side borders fall outside the window.
    list->SetBounds(-1, 60, 362, 222);
    list->SetLocks(true, true, true, true);

    auto* footer = new DesktopLabel;
    footer->SetName(QStringLiteral("FooterLabel"));
    footer->SetFontName(QStringLiteral("SmallSystem"));
    footer->SetMultiline(true);
    footer->SetText(QStringLiteral("For help choosing the right type of barcode, refer to the main "
                                   "Symbology Guide window for assistance."));
    AddControl(footer);
    footer->SetBounds(20, 294, 320, 40);
    footer->SetLocks(true, false, true, true);

    auto* prompt = new DesktopLabel;
    prompt->SetName(QStringLiteral("PromptLabel"));
    prompt->SetFontName(QStringLiteral("System"));
    prompt->SetBold(true);
    prompt->SetText(QStringLiteral("Choose the barcode type you wish to create:"));
    AddControl(prompt);
    prompt->SetBounds(20, 20, 320, 20);
    prompt->SetLocks(true, true, true, false);

    ok->SetTabIndex(0);
    cancel->SetTabIndex(1);
    list->SetTabIndex(2);
    footer->SetTabIndex(3);
    prompt->SetTabIndex(4);

    // The handlers look controls up by name, so they are connected after every control has been
    // added.
    connect(ok, &DesktopButton::Pressed, this, &NewBarcodeWindow::OKButton_Pressed);
    connect(cancel, &DesktopButton::Pressed, this, &NewBarcodeWindow::CancelButton_Pressed);
    connect(list, &DesktopListBox::Opening, this, &NewBarcodeWindow::SymbologyList_Opening);
    connect(list, &DesktopListBox::DoublePressed, this, &NewBarcodeWindow::SymbologyList_DoublePressed);
    connect(list, &DesktopListBox::SelectionChanged, this, &NewBarcodeWindow::SymbologyList_SelectionChanged);
    // A callback rather than a signal, since its bool result goes back to the list.
    list->PaintCellText = [this](Graphics& g, std::int64_t row, std::int64_t column, double x, double y) {
        return SymbologyList_PaintCellText(g, row, column, x, y);
    };
    connect(this, &DesktopWindow::Closing, this, &NewBarcodeWindow::Event_Closing);
    connect(this, &DesktopWindow::Opening, this, &NewBarcodeWindow::Event_Opening);
}

DesktopButton* NewBarcodeWindow::OKButton() const
{
    // The name must match the one set in CreateControls; the same holds for the accessors below.
    return Control<DesktopButton>(QStringLiteral("OKButton"));
}

DesktopButton* NewBarcodeWindow::CancelButton() const
{
    return Control<DesktopButton>(QStringLiteral("CancelButton"));
}

DesktopListBox* NewBarcodeWindow::SymbologyList() const
{
    return Control<DesktopListBox>(QStringLiteral("SymbologyList"));
}

DesktopLabel* NewBarcodeWindow::FooterLabel() const
{
    return Control<DesktopLabel>(QStringLiteral("FooterLabel"));
}

DesktopLabel* NewBarcodeWindow::PromptLabel() const
{
    return Control<DesktopLabel>(QStringLiteral("PromptLabel"));
}

void NewBarcodeWindow::OKButton_Pressed()
{
    OpenSelection();
}

void NewBarcodeWindow::CancelButton_Pressed()
{
    Close();
}

void NewBarcodeWindow::SymbologyList_Opening()
{
    Load();
}

void NewBarcodeWindow::SymbologyList_DoublePressed()
{
    OpenSelection();
}

void NewBarcodeWindow::SymbologyList_SelectionChanged()
{
    UpdateButtons();
}

bool NewBarcodeWindow::SymbologyList_PaintCellText(Graphics& g, std::int64_t row, std::int64_t column, double x,
                                                   double y)
{
    // Text starts at 16 or further right: an x of 4 is drawn at 16, an x of 20 stays at 20.
    g.DrawText(SymbologyList()->CellTextAt(row, column), std::max(16.0, x), y);
    return true;
}

void NewBarcodeWindow::Event_Closing()
{
    // Pairs with the ModalOpened call in Event_Opening; keep the two in step.
    Sparkle::ModalClosed();
}

void NewBarcodeWindow::Event_Opening()
{
    Sparkle::ModalOpened();
    // Typing a name at once selects its row.
    SymbologyList()->SetFocus();
}

void NewBarcodeWindow::Load()
{
    DesktopListBox* list = SymbologyList();
    // Clearing first lets Load run again without doubling the rows.
    list->RemoveAllRows();
    for (const std::shared_ptr<Zephral::Symbology>& symbology : Zephral::Symbology::Symbologies()) {
        // One tag serves all rows of a symbology: with two alternate names it gets three rows that
        // share the same object. OpenSelection has to read the tag back as this exact pointer
        // type, or it gets an empty pointer.
        const QVariant tag = QVariant::fromValue(symbology);
        list->AddRow(symbology->DisplayName());
        // The index is read straight after AddRow, before another row can become the last one.
        list->SetRowTagAt(list->LastAddedRowIndex(), tag);
        for (const QString& name : symbology->AlternateNames()) {
            list->AddRow(name);
            list->SetRowTagAt(list->LastAddedRowIndex(), tag);
        }
    }
    // Sorting once at the end mixes alternate names in among the display names. OpenSelection
    // reads the tag by row index afterwards, so it relies on tags moving with their rows.
    list->SetSortingColumn(0);
    list->SetColumnSortDirectionAt(0, DesktopListBox::SortDirections::Ascending);
    list->Sort();
}

void NewBarcodeWindow::OpenSelection()
{
    DesktopListBox* list = SymbologyList();
    // A double-click does not go through the OK button and its enabled state, so the count is
    // checked here too. Without exactly one selected row the window stays open.
    if (list->SelectedRowCount() != 1) {
        return;
    }
    // This local shared pointer keeps the symbology alive by itself, whatever closing the window
    // does to the rows.
    const auto symbology = list->RowTagAt(list->SelectedRowIndex()).value<std::shared_ptr<Zephral::Symbology>>();
    Zephral::OpenEditor(symbology);
    Close();
}

void NewBarcodeWindow::UpdateButtons()
{
    OKButton()->SetEnabled(SymbologyList()->SelectedRowCount() == 1);
}
