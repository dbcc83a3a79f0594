#include "batch/BarcodeVantrelWindow.h"

#include "batch/BarcodeVantrelRangeWindow.h"
#include "batch/CheckDigits.h"
#include "batch/FormControls.h"
#include "batch/Naming.h"
#include "batch/RowJudging.h"
#include "batch/ValueFiles.h"
#include "batch/ValueList.h"
#include "batch/Vantrel.h"
#include "batch/Writers.h"
#include "controls/ProgressWindow.h"
#include "controls/WindowExtensions.h"
#include "editors/RegisterEditors.h"
#include "output/BarcodeOutput.h"
#include "output/OutputSupport.h"
#include "output/PostScriptToPDF.h"
#include "platform/Errors.h"
#include "platform/MicrosecondClock.h"
#include "platform/Picture.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Keyboard.h"
#include "platform/forms/SystemSymbols.h"
#include "platform/forms/WindowFrame.h"
#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>

#include <QTreeWidgetItem>
#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

using namespace Platform;
using BarcodeVantrel::OutputFormats;
using BatchForms::Named;

namespace {

// The form, in creation order.
enum class Kind { Button, List, Label, Menu, Header, Separator };
struct ControlForm {
    const char* name;
    Kind kind;
    const char* text;
    int left, top, width, height;
    bool lockLeft, lockTop, lockRight, lockBottom;
    int tab;
};
constexpr ControlForm kForm[] = {
    {"NewButton", Kind::Button, "New Entry", 20, 218, 92, 22, true, true, false, false, 4},
    {"ModifyButton", Kind::Button, "Modify", 124, 218, 92, 22, true, true, false, false, 5},
    {"DeleteButton", Kind::Button, "Delete", 228, 218, 92, 22, true, true, false, false, 6},
    {"List", Kind::List, "", 20, 252, 300, 314, true, true, true, true, 8},
    {"AddNumericRangeButton", Kind::Button, "Add Numeric Range\u2026", 332, 218, 170, 22, false, true, true, false, 7},
    {"ImportButton", Kind::Button, "Import Text File\u2026", 332, 252, 170, 22, false, true, true, false, 9},
    {"ExportButton", Kind::Button, "Export Text File\u2026", 332, 286, 170, 22, false, true, true, false, 10},
    {"FormatLabel", Kind::Label, "Output File Format", 332, 362, 170, 16, false, true, true, false, 12},
    {"FormatMenu", Kind::Menu, "", 332, 380, 170, 20, false, true, true, false, 13},
    {"NamingSchemeLabel", Kind::Label, "File Naming Scheme", 332, 412, 170, 16, false, true, true, false, 14},
    {"NamingSchemeMenu", Kind::Menu,
     "[barcode]-[add on]\n[barcode]#[add on]\n[barcode] [add on]\n[barcode][add on]\n[barcode]", 332, 430, 170, 20,
     false, true, true, false, 15},
    {"GenerateButton", Kind::Button, "Generate", 416, 546, 86, 20, false, false, true, true, 18},
    {"CancelButton", Kind::Button, "Cancel", 332, 546, 72, 20, false, false, true, true, 17},
    {"DescriptionLabel", Kind::Label, "", 20, 60, 482, 130, true, true, true, false, 2},
    {"SettingsLabel", Kind::Label, "Previously configured settings, such as DPI, factor, and bar height, will be used.",
     332, 462, 170, 50, false, true, true, false, 16},
    {"AddCheckDigitButton", Kind::Button, "Add GS1 Check Digits\u2026", 332, 320, 170, 22, false, true, true, false,
     11},
    {"BarcodeVantrelHeader", Kind::Header, "Barcode Vantrel", 20, 20, 482, 28, true, true, true, false, 20},
    {"Separator1", Kind::Separator, "", 20, 202, 482, 4, true, true, true, false, 21},
};

const QString kDescription = QStringLiteral(
    "Vantrel automatically generates batches of barcodes with values specified by entering a numeric range, "
    "importing a text file, or manually entering values.\n\nAdditional columns (after the barcode and add-on "
    "value) in an imported text file will be available as merge fields. Reference the columns by name in custom "
    "text objects using double brackets like this: [[ColumnName]]");

// The value files' own endings first, the other text files, then every file
// (a list a spreadsheet saved under another ending).
const QStringList kValueFileFilters = {
    QStringLiteral("Value lists (*.txt *.tsv *.tab)"),
    QStringLiteral("Text files (*.asc *.ascii *.bas *.c *.class *.cp *.cpp *.h *.hp *.hpp *.i3 *.java *.m2 *.m3 "
                   "*.mak *.text *.txt *.tsv *.tab)"),
    QStringLiteral("All Files (*)"),
};

std::function<QImage()>& HeaderPictureSource()
{
    static std::function<QImage()> source;
    return source;
}

std::shared_ptr<Picture> HeaderPicture()
{
    QImage image = HeaderPictureSource() ? HeaderPictureSource()() : QImage();
    if (image.isNull()) {
        const QIcon icon = SystemSymbolIcon(QStringLiteral("barcode.stack"));
        if (!icon.isNull()) image = icon.pixmap(QSize(24, 24)).toImage();
    }
    if (image.isNull()) return nullptr;
    auto picture = std::make_shared<Picture>(image.width(), image.height());
    QPainter painter(&picture->Image());
    painter.drawImage(0, 0, image);
    return picture;
}

// Held over the window while Generate checks its rows: the user's input to
// any of its controls but Cancel is dropped, so that nothing edits the list
// under the check, and Escape presses Cancel; closing the window and the
// input of other windows (a dialog the check shows) go through.
class CheckInputHold : public QObject {
public:
    CheckInputHold(QWidget& window, DesktopButton& cancel) : mWindow(window), mCancel(cancel)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~CheckInputHold() override { QCoreApplication::instance()->removeEventFilter(this); }
    CheckInputHold(const CheckInputHold&) = delete;
    CheckInputHold& operator=(const CheckInputHold&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!IsInput(event->type())) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != &mWindow) return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            mCancel.Press();
            return true;
        }
        const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
                           event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove;
        return !(mouse && (widget == &mCancel || mCancel.isAncestorOf(widget)));
    }

private:
    static bool IsInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease: return true;
        default: return false;
        }
    }

    QWidget& mWindow;
    DesktopButton& mCancel;
};

void Tell(const QString& text, QWidget* parent)
{
    MessageDialogRequest request;
    request.Message = text;
    Dialogs::Current().ShowMessage(request, parent);
}

} // namespace

BarcodeVantrelWindow::BarcodeVantrelWindow(const QString& symbologyName, bool supportsAddOn,
                                           bool supportsElementStrings)
    : mSymbologyName(symbologyName), mSupportsAddOn(supportsAddOn), mSupportsElementStrings(supportsElementStrings)
{
    // Its results are read after it has closed.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

BarcodeVantrelWindow::~BarcodeVantrelWindow() = default;

void BarcodeVantrelWindow::SetHeaderPictureSource(std::function<QImage()> source)
{
    HeaderPictureSource() = std::move(source);
}

DesktopButton* BarcodeVantrelWindow::NewButton() const
{
    return Named<DesktopButton>(*this, "NewButton");
}
DesktopButton* BarcodeVantrelWindow::ModifyButton() const
{
    return Named<DesktopButton>(*this, "ModifyButton");
}
DesktopButton* BarcodeVantrelWindow::DeleteButton() const
{
    return Named<DesktopButton>(*this, "DeleteButton");
}
DesktopListBox* BarcodeVantrelWindow::List() const
{
    return Named<DesktopListBox>(*this, "List");
}
DesktopButton* BarcodeVantrelWindow::AddNumericRangeButton() const
{
    return Named<DesktopButton>(*this, "AddNumericRangeButton");
}
DesktopButton* BarcodeVantrelWindow::ImportButton() const
{
    return Named<DesktopButton>(*this, "ImportButton");
}
DesktopButton* BarcodeVantrelWindow::ExportButton() const
{
    return Named<DesktopButton>(*this, "ExportButton");
}
DesktopLabel* BarcodeVantrelWindow::FormatLabel() const
{
    return Named<DesktopLabel>(*this, "FormatLabel");
}
DesktopPopupMenu* BarcodeVantrelWindow::FormatMenu() const
{
    return Named<DesktopPopupMenu>(*this, "FormatMenu");
}
DesktopLabel* BarcodeVantrelWindow::NamingSchemeLabel() const
{
    return Named<DesktopLabel>(*this, "NamingSchemeLabel");
}
DesktopPopupMenu* BarcodeVantrelWindow::NamingSchemeMenu() const
{
    return Named<DesktopPopupMenu>(*this, "NamingSchemeMenu");
}
DesktopButton* BarcodeVantrelWindow::GenerateButton() const
{
    return Named<DesktopButton>(*this, "GenerateButton");
}
DesktopButton* BarcodeVantrelWindow::CancelButton() const
{
    return Named<DesktopButton>(*this, "CancelButton");
}
DesktopLabel* BarcodeVantrelWindow::DescriptionLabel() const
{
    return Named<DesktopLabel>(*this, "DescriptionLabel");
}
DesktopLabel* BarcodeVantrelWindow::SettingsLabel() const
{
    return Named<DesktopLabel>(*this, "SettingsLabel");
}
DesktopButton* BarcodeVantrelWindow::AddCheckDigitButton() const
{
    return Named<DesktopButton>(*this, "AddCheckDigitButton");
}
DesktopSeparator* BarcodeVantrelWindow::Separator1() const
{
    return Named<DesktopSeparator>(*this, "Separator1");
}
DesktopIconLabel::DesktopIconLabel* BarcodeVantrelWindow::BarcodeVantrelHeader() const
{
    return Named<::DesktopIconLabel::DesktopIconLabel>(*this, "BarcodeVantrelHeader");
}

QStringList BarcodeVantrelWindow::ColumnHeaders() const
{
    QStringList headers;
    const DesktopListBox* list = List();
    for (int c = 0; c < list->columnCount(); ++c) headers << list->headerItem()->text(c);
    return headers;
}

// ---- The form ----

void BarcodeVantrelWindow::CreateControls()
{
    Platform::WindowFrame(Types::MovableModal, QStringLiteral("Barcode Vantrel"))
        .Resizeable()
        .Limits(QSize(522, 586), Platform::kAnyMaximumSize)
        .Content(QSize(522, 586))
        .OnMainScreen()
        .ApplyTo(*this);

    for (const ControlForm& form : kForm) {
        const QString text = QString::fromUtf8(form.text);
        DesktopControl* control = nullptr;
        switch (form.kind) {
        case Kind::Button: {
            auto* button = new DesktopButton;
            button->SetCaption(text);
            control = button;
            break;
        }
        case Kind::List: {
            auto* list = new DesktopListBox;
            list->SetColumnCount(2);
            list->SetHasHeader(true);
            list->SetHeaderAt(0, QStringLiteral("Barcode Value"));
            list->SetHeaderAt(1, QStringLiteral("Add-On Value"));
            list->SetColumnWidths(QStringLiteral("3*,2*"));
            list->SetDefaultRowHeight(17);
            list->SetRowSelectionType(DesktopListBox::RowSelectionTypes::Multiple);
            list->SetHasBorder(true);
            list->SetHasHorizontalScrollbar(false);
            list->SetColumnsResizable(false);
            list->SetFontName(QStringLiteral("SmallSystem"));
            control = list;
            break;
        }
        case Kind::Label: {
            auto* label = new DesktopLabel;
            label->SetTextColor(ColorGroup::LightOr(QColor(0, 0, 0), QPalette::WindowText));
            label->SetText(text);
            label->SetFontName(QStringLiteral("SmallSystem"));
            const bool caption = QByteArray(form.name) == "FormatLabel" || QByteArray(form.name) == "NamingSchemeLabel";
            label->SetBold(caption);
            label->SetMultiline(!caption);
            label->SetSelectable(false);
            control = label;
            break;
        }
        case Kind::Menu: {
            auto* menu = new DesktopPopupMenu;
            if (!text.isEmpty()) {
                menu->AddRows(text.split(u'\n'));
                menu->SetSelectedRowIndex(0);
            }
            control = menu;
            break;
        }
        case Kind::Header: {
            auto* header = new BarcodeVantrelHeader_;
            header->SetIcon(HeaderPicture());
            header->SetText(text);
            header->SetHasCheckbox(false);
            header->SetValue(false);
            header->SetVisualState(DesktopCheckBox::VisualStates::Unchecked);
            control = header;
            break;
        }
        case Kind::Separator: control = new DesktopSeparator; break;
        }
        control->SetName(QString::fromLatin1(form.name));
        AddControl(control);
        control->SetBounds(form.left, form.top, form.width, form.height);
        control->SetLocks(form.lockLeft, form.lockTop, form.lockRight, form.lockBottom);
        control->SetTabIndex(form.tab);
    }
    // Each format's row is tagged with its format, which is what the
    // window goes by; the row's caption only names it.
    DesktopPopupMenu* formats = FormatMenu();
    for (const OutputFormats format : {OutputFormats::EPS, OutputFormats::PNG, OutputFormats::TIFF}) {
        formats->AddRow(BarcodeVantrel::FormatName(format), int(format));
    }
    formats->SetSelectedRowIndex(0);
    ModifyButton()->SetEnabled(false);
    DeleteButton()->SetEnabled(false);
    GenerateButton()->SetDefault(true);
    CancelButton()->SetCancel(true);
    BarcodeVantrelHeader()->SetAllowFocus(false);

    const auto pressed = [this](DesktopButton* button, void (BarcodeVantrelWindow::*handler)()) {
        connect(
            button, &DesktopButton::Pressed, this, [this, handler] { (this->*handler)(); }, Qt::DirectConnection);
    };
    pressed(NewButton(), &BarcodeVantrelWindow::NewButton_Pressed);
    pressed(ModifyButton(), &BarcodeVantrelWindow::ModifyButton_Pressed);
    pressed(DeleteButton(), &BarcodeVantrelWindow::DeleteButton_Pressed);
    DesktopListBox* list = List();
    // Every change of the list reaches its model, whichever code makes it.
    // Counted through a member of the window's, which lets go of the model
    // before the window's own widgets go.
    const auto edited = [this] { ++mListRevision; };
    const QObject* const counter = &mListEdits;
    const QAbstractItemModel* model = list->model();
    connect(model, &QAbstractItemModel::dataChanged, counter, edited, Qt::DirectConnection);
    connect(model, &QAbstractItemModel::headerDataChanged, counter, edited, Qt::DirectConnection);
    connect(model, &QAbstractItemModel::rowsInserted, counter, edited, Qt::DirectConnection);
    connect(model, &QAbstractItemModel::rowsRemoved, counter, edited, Qt::DirectConnection);
    connect(model, &QAbstractItemModel::rowsMoved, counter, edited, Qt::DirectConnection);
    connect(model, &QAbstractItemModel::columnsInserted, counter, edited, Qt::DirectConnection);
    connect(model, &QAbstractItemModel::columnsRemoved, counter, edited, Qt::DirectConnection);
    connect(model, &QAbstractItemModel::layoutChanged, counter, edited, Qt::DirectConnection);
    connect(model, &QAbstractItemModel::modelReset, counter, edited, Qt::DirectConnection);
    connect(list, &DesktopListBox::SelectionChanged, this, &BarcodeVantrelWindow::List_SelectionChanged,
            Qt::DirectConnection);
    connect(list, &DesktopListBox::Opening, this, &BarcodeVantrelWindow::List_Opening, Qt::DirectConnection);
    list->KeyDown = [this](const QString& key) { return List_KeyDown(key); };
    list->CellKeyDown = [this](std::int64_t row, std::int64_t column, const QString& key) {
        return List_CellKeyDown(row, column, key);
    };
    pressed(AddNumericRangeButton(), &BarcodeVantrelWindow::AddNumericRangeButton_Pressed);
    pressed(ImportButton(), &BarcodeVantrelWindow::ImportButton_Pressed);
    pressed(ExportButton(), &BarcodeVantrelWindow::ExportButton_Pressed);
    connect(FormatMenu(), &DesktopPopupMenu::Opening, this, &BarcodeVantrelWindow::FormatMenu_Opening,
            Qt::DirectConnection);
    pressed(GenerateButton(), &BarcodeVantrelWindow::GenerateButton_Pressed);
    pressed(CancelButton(), &BarcodeVantrelWindow::CancelButton_Pressed);
    pressed(AddCheckDigitButton(), &BarcodeVantrelWindow::AddCheckDigitButton_Pressed);
    connect(this, &DesktopWindow::Opening, this, &BarcodeVantrelWindow::Event_Opening, Qt::DirectConnection);
}

// ---- Opening, prompt, generate ----

void BarcodeVantrelWindow::FormatMenu_Opening()
{
    FormatMenu()->AddRow(BarcodeVantrel::FormatName(OutputFormats::PDF), int(OutputFormats::PDF));
}

namespace {

// The format a row of the format menu is tagged with.
OutputFormats FormatAt(const DesktopPopupMenu& menu, std::int64_t row)
{
    bool tagged = false;
    const int format = menu.RowTagAt(row).toInt(&tagged);
    return tagged ? OutputFormats(format) : OutputFormats::None;
}

} // namespace

OutputFormats BarcodeVantrelWindow::SelectedFormat() const
{
    const std::int64_t row = FormatMenu()->SelectedRowIndex();
    return row < 0 ? OutputFormats::None : FormatAt(*FormatMenu(), row);
}

void BarcodeVantrelWindow::SelectRemembered(DesktopPopupMenu* menu, const QString& text)
{
    // Exact: a row is never taken for a stored text that differs in letter case.
    for (std::int64_t row = 0; row < menu->RowCount(); ++row) {
        if (menu->RowTextAt(row) == text) {
            menu->SetSelectedRowIndex(row);
            return;
        }
    }
}

void BarcodeVantrelWindow::Event_Opening()
{
    SetDescription();
    if (!mSymbologyName.isEmpty()) {
        BarcodeVantrelHeader()->SetText(BarcodeVantrelHeader()->Text() + QStringLiteral(" \u2014 ") + mSymbologyName);
    }
    DesktopListBox* list = List();
    if (mSupportsAddOn) {
        list->SetColumnCount(2);
    } else {
        list->SetColumnCount(1);
        NamingSchemeLabel()->SetVisible(false);
        NamingSchemeMenu()->SetVisible(false);
        SettingsLabel()->SetTop(NamingSchemeLabel()->Top());
    }
    // The stored format's name, in its letter case.
    const QString format = Preferences::BarcodeVantrelFormat();
    DesktopPopupMenu* formats = FormatMenu();
    for (std::int64_t row = 0; row < formats->RowCount(); ++row) {
        if (BarcodeVantrel::FormatName(FormatAt(*formats, row)) == format && !format.isEmpty()) {
            formats->SetSelectedRowIndex(row);
            break;
        }
    }
    SelectRemembered(NamingSchemeMenu(), Preferences::BarcodeVantrelNamingScheme());
}

void BarcodeVantrelWindow::SetDescription()
{
    DesktopLabel* label = DescriptionLabel();
    QString text = kDescription;
    // The editor's own word on its add-on column.
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (mSupportsAddOn && record.description.catalogueName == mSymbologyName &&
            !record.description.batchAddOnNote.isEmpty()) {
            text += QStringLiteral("\n\n") + record.description.batchAddOnNote;
        }
    }
    label->SetText(text);
    try {
        const QFontMetricsF metrics(label->font());
        const double h =
            metrics.boundingRect(QRectF(0, 0, double(label->Width()), 1e6), Qt::TextWordWrap, text).height();
        const double line = metrics.height();
        const QRect area(0, int(label->Top() + 1), int(Width()), int(Height() - label->Top() - 1));
        const auto height = std::int64_t(h + line * 0.5);
        const std::int64_t d = height - label->Height();
        label->SetHeight(height);
        WindowExtensions::RepositionControls(this, area, 0, d);
    } catch (const std::exception&) {
        // The text stays; the layout keeps its design.
    }
}

bool BarcodeVantrelWindow::Prompt(DesktopWindow* parent)
{
    mNamingScheme.clear();
    mOutputFormat.clear();
    Values.clear();
    ShowModal(parent);
    return !Values.empty();
}

bool BarcodeVantrelWindow::PromptForValues(const QString& symbologyName, bool supportsAddOn,
                                           bool supportsElementStrings, DesktopWindow* parent,
                                           const BarcodeVantrel::ListAccepted& accept,
                                           const EditorBatch::Worker::RowCheck& check,
                                           const EditorBatch::CheckDigitRule& checkDigit,
                                           const EditorBatch::Worker::DocumentCheck& document)
{
    auto* window = DesktopWindow::Create<BarcodeVantrelWindow>(symbologyName, supportsAddOn, supportsElementStrings);
    const std::unique_ptr<BarcodeVantrelWindow, void (*)(BarcodeVantrelWindow*)> owned(
        window, [](BarcodeVantrelWindow* w) { w->deleteLater(); });
    window->CheckDigit = checkDigit;
    // Its own copy: the window can outlive this call (a quit ends its loop at once).
    window->Accept = [window, accept] {
        return !accept ||
               accept(BarcodeVantrel::ValueList{window->Values, window->NamingScheme(), window->OutputFormat()});
    };
    window->CheckRow = check;
    window->CheckDocument = document;
    return window->Prompt(parent);
}

bool BarcodeVantrelWindow::DocumentTaken()
{
    std::optional<QString> refusal;
    try {
        if (CheckDocument) refusal = CheckDocument();
    } catch (const std::exception&) {
        // Judged without words: the run would fail alike.
        refusal = QString();
    }
    if (!refusal) return true;
    TellDocumentRefused(*refusal);
    return false;
}

void BarcodeVantrelWindow::TellDocumentRefused(const QString& reason)
{
    CloseCheckProgress();
    QString text = QStringLiteral("No barcode can be generated from this document.");
    if (!reason.isEmpty()) text += QStringLiteral("\n\n") + reason;
    text += QStringLiteral("\n\nNo barcode has been generated. Correct the document in its editor, then try again.");
    MessageDialogRequest request;
    request.Message = text;
    request.Icon = MessageDialogRequest::IconTypes::Caution;
    Dialogs::Current().ShowMessage(request, this);
}

bool BarcodeVantrelWindow::CheckState()
{
    // The document first: no row can stand in for an entry it refuses.
    if (!DocumentTaken()) return false;
    const DesktopListBox* list = List();
    if (list->RowCount() == 0) {
        Tell(QStringLiteral("No values to generate.\n\nPlease enter barcode values to generate."), this);
        return false;
    }
    // A row the batch would refuse is found before the run is confirmed;
    // past the first rows, while the folder is asked for.
    if (!ReadValues() || !RowsJudged(JudgedBeforeFolder)) return false;
    // Each question stands alone: the check's window is taken down, and
    // comes back as the check goes on after it.
    const auto tell = [this](const QString& text) {
        CloseCheckProgress();
        Tell(text, this);
    };
    if (list->RowCount() > 500) {
        CloseCheckProgress();
        MessageDialogRequest request;
        request.Title = QStringLiteral("Barcode Vantrel Generation");
        request.Message = QStringLiteral("You are about to generate %1 values.").arg(list->RowCount());
        request.Explanation = QStringLiteral("Are you sure you want to continue?");
        request.ActionCaption = QStringLiteral("Yes");
        request.CancelVisible = true;
        request.CancelCaption = QStringLiteral("Cancel");
        if (Dialogs::Current().ShowMessage(request, nullptr) != MessageDialogButton::Action) return false;
    }
    if (FormatMenu()->SelectedRowIndex() < 0) {
        tell(QStringLiteral("Output file format not specified.\n\nPlease select an output file format from the menu."));
        return false;
    }
    if (NamingSchemeMenu()->SelectedRowIndex() < 0) {
        tell(QStringLiteral("File naming scheme not specified.\n\nPlease select a file naming scheme from the menu."));
        return false;
    }
    if (SelectedFormat() == OutputFormats::PDF && !BarcodeOutput::PostScriptToPDF::Available()) {
        CloseCheckProgress();
        return BarcodeOutput::CheckPostScriptToolAvailability(QStringLiteral("Saving to PDF format"));
    }
    return true;
}

bool BarcodeVantrelWindow::ReadValues()
{
    const DesktopListBox* list = List();
    const std::int64_t first = FixedColumns();
    const std::int64_t columns = list->ColumnCount();
    const QStringList headers = ColumnHeaders();
    Values.clear();
    // The rows read as they are, each found once: a list at its limit is read at once.
    const QTreeWidgetItem* rows = list->invisibleRootItem();
    Values.reserve(std::size_t(rows->childCount()));
    // Each row checked as it is read, with its merge fields: the cells its
    // text objects print are judged too. A long check lets the event loop
    // turn between rows, a frame's time apart, so that the window keeps
    // drawing and answering: Cancel, Escape or closing the window ends the
    // check with nothing generated, and what else the user types or clicks
    // in the window is dropped (CheckInputHold). Timers and queued calls
    // run then too: one that edits the list or closes the window ends the
    // check with nothing generated, and one that opens a message box
    // finds Generate and the list's commands refused until Generate is over
    // (mChecking).
    mCheckedRevision = mListRevision;
    mCheckedShown = isVisible();
    EditorBatch::Entry entry;
    entry.Format = BarcodeVantrel::FormatName(SelectedFormat());
    mCheckedFormat = entry.Format;
    mPrepared = 0;
    const int count = rows->childCount();
    mCheckRows = std::size_t(count);
    mRowsRead = 0;
    // The tool's judgements of the rows, apart from the editor's rules.
    EndJudging();
    const EditorBatch::JudgedRowCheck* judged = EditorBatch::JudgedCheckOf(CheckRow);
    if (judged) {
        if (judged->begin) judged->begin();
        mJudging = std::make_unique<BarcodeVantrel::RowJudging>();
    }
    double sliceStart = Platform::MicrosecondClock();
    for (int row = 0; row < count; ++row) {
        // The clock read after every row: a row's check takes microseconds
        // to milliseconds (a large 2-D symbol encoded), and a reading costs
        // less than the cheapest.
        if (CheckRow && row > 0 && Platform::MicrosecondClock() - sliceStart >= CheckSliceMs * 1000) {
            // The rows read so far go to the judging threads meanwhile.
            if (mJudging) mJudging->Flush();
            mRowsRead = std::size_t(row);
            if (!TurnDuringCheck()) {
                Values.clear();
                return false;
            }
            sliceStart = Platform::MicrosecondClock();
        }
        const QTreeWidgetItem* cells = rows->child(row);
        entry.Barcode = cells->text(0).trimmed();
        entry.AddOn = mSupportsAddOn && columns > 1 ? cells->text(1).trimmed() : QString();
        entry.Line = row + 1;
        if (entry.Barcode.isEmpty()) continue;
        entry.MergeFields.clear();
        if (columns > first) entry.MergeFields.reserve(std::size_t(columns - first));
        // Of two columns of one name the leftmost's cell, in the place of the
        // rightmost, as the entry's table sets them from the last column back.
        for (std::int64_t c = columns - 1; c >= first; --c) {
            const QString header = headers.value(int(c));
            const auto same = std::find_if(entry.MergeFields.begin(), entry.MergeFields.end(),
                                           [&](const auto& field) { return field.first == header; });
            if (same != entry.MergeFields.end())
                same->second = cells->text(int(c));
            else
                entry.MergeFields.emplace_back(header, cells->text(int(c)));
        }
        // Of a check that judges apart, the first rows prepared for their
        // judgement here, the others once the folder is asked for
        // (CheckRest), their rules asked here.
        bool checked = true;
        if (!judged) {
            checked = !CheckRow || RowTaken(entry);
        } else {
            const std::size_t place = Values.size();
            checked = place < JudgedBeforeFolder ? RowPrepared(*judged, entry, place) : RowRuled(*judged, entry, place);
            if (checked && place < JudgedBeforeFolder) mPrepared = place + 1;
        }
        if (!checked) {
            Values.clear();
            return false;
        }
        auto value = std::make_shared<BarcodeVantrel::VantrelValue>(std::move(entry.Barcode), std::move(entry.AddOn),
                                                                    std::move(entry.MergeFields));
        value->SetLine(entry.Line);
        Values.push_back(std::move(value));
    }
    if (mJudging) mJudging->Flush();
    mRowsRead = std::size_t(count);
    return true;
}

bool BarcodeVantrelWindow::CheckRest()
{
    return PrepareRows(Values.size());
}

bool BarcodeVantrelWindow::PrepareRows(std::size_t end)
{
    const EditorBatch::JudgedRowCheck* judged = EditorBatch::JudgedCheckOf(CheckRow);
    if (!judged || !mJudging) return true;
    double sliceStart = Platform::MicrosecondClock();
    for (std::size_t place = mPrepared; place < end && place < Values.size(); ++place) {
        if (Platform::MicrosecondClock() - sliceStart >= CheckSliceMs * 1000) {
            mJudging->Flush();
            if (!TurnDuringCheck()) return false;
            sliceStart = Platform::MicrosecondClock();
        }
        EditorBatch::Entry entry = Values[place]->ToEntry();
        entry.Format = mCheckedFormat;
        if (!RowPrepared(*judged, entry, place)) return false;
        mPrepared = place + 1;
    }
    mJudging->Flush();
    return true;
}

bool BarcodeVantrelWindow::RowRuled(const EditorBatch::JudgedRowCheck& judged, const EditorBatch::Entry& entry,
                                    std::size_t place)
{
    QString reason;
    bool document = false;
    try {
        if (judged.rules) judged.rules(entry);
        return true;
    } catch (const EditorBatch::DocumentRefused& refused) {
        reason = refused.Message();
        document = true;
    } catch (const InvalidArgumentException& refused) {
        reason = refused.Message();
    } catch (const std::exception&) {
        // Refused without words: the run would fail at this row too.
    }
    // A row before it that the tool refuses is the first refused.
    if (PrepareRows(place) && RowsJudged(place)) TellRowRefused(entry, reason, document);
    return false;
}

bool BarcodeVantrelWindow::TurnDuringCheck()
{
    // The user's input is taken: Cancel, Escape and closing the window end
    // the check; what would edit the list is held back (CheckInputHold).
    ShowCheckProgress();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if ((mCheckedShown && !isVisible()) || (mCheckProgress && mCheckProgress->Canceled())) {
        EndJudging();
        CloseCheckProgress();
        return false;
    }
    if (mListRevision != mCheckedRevision) {
        EndJudging();
        CloseCheckProgress();
        MessageDialogRequest request;
        request.Message = QStringLiteral(
            "The list changed while it was being checked.\n\nNo barcode has been generated. Press Generate "
            "again to generate the list as it is now.");
        request.Icon = MessageDialogRequest::IconTypes::Caution;
        Dialogs::Current().ShowMessage(request, this);
        return false;
    }
    return true;
}

void BarcodeVantrelWindow::ShowCheckProgress()
{
    if (!mCheckProgress) {
        auto* progress = DesktopWindow::Create<ProgressWindow::ProgressWindow>(
            std::int64_t(2 * mCheckRows), true, QStringLiteral("Checking barcodes\u2026"));
        // Over the list, which still takes Cancel, Escape and its closing.
        progress->setParent(this, progress->windowFlags());
        mCheckProgress = progress;
        progress->Show();
    }
    const std::size_t judged = mJudging ? std::min(mJudging->JudgedPrefix(), mCheckRows) : 0;
    mCheckProgress->SetValue(std::int64_t(mRowsRead + judged));
}

void BarcodeVantrelWindow::CloseCheckProgress()
{
    if (!mCheckProgress) return;
    ProgressWindow::ProgressWindow* progress = mCheckProgress;
    mCheckProgress = nullptr;
    progress->Close();
    progress->deleteLater();
}

bool BarcodeVantrelWindow::RowPrepared(const EditorBatch::JudgedRowCheck& judged, const EditorBatch::Entry& entry,
                                       std::size_t place)
{
    QString reason;
    bool document = false;
    try {
        EditorBatch::RowJudgement judgement = judged.prepare ? judged.prepare(entry) : nullptr;
        if (mJudging) mJudging->Add(place, std::move(judgement));
        return true;
    } catch (const EditorBatch::DocumentRefused& refused) {
        reason = refused.Message();
        document = true;
    } catch (const InvalidArgumentException& refused) {
        reason = refused.Message();
    } catch (const std::exception&) {
        // Refused without words: the run would fail at this row too.
    }
    // A row before it that the tool refuses is the first refused.
    if (RowsJudged(place)) TellRowRefused(entry, reason, document);
    return false;
}

bool BarcodeVantrelWindow::RowsJudged(std::size_t end)
{
    if (!mJudging) return true;
    while (!mJudging->WaitFor(end, int(CheckSliceMs))) {
        if (!TurnDuringCheck()) return false;
    }
    const auto refused = mJudging->FirstRefusal();
    if (!refused || refused->row >= end || refused->row >= Values.size()) return true;
    const EditorBatch::Entry entry = Values[refused->row]->ToEntry();
    EndJudging();
    TellRowRefused(entry, refused->reason, refused->document);
    return false;
}

void BarcodeVantrelWindow::EndJudging()
{
    if (!mJudging) return;
    mJudging.reset();
    // A row prepared and not judged is prepared again.
    if (const EditorBatch::JudgedRowCheck* judged = EditorBatch::JudgedCheckOf(CheckRow); judged && judged->begin) {
        judged->begin();
    }
}

bool BarcodeVantrelWindow::RowTaken(const EditorBatch::Entry& entry)
{
    QString reason;
    bool document = false;
    try {
        CheckRow(entry);
        return true;
    } catch (const EditorBatch::DocumentRefused& refused) {
        reason = refused.Message();
        document = true;
    } catch (const InvalidArgumentException& refused) {
        reason = refused.Message();
    } catch (const std::exception&) {
        // Refused without words: the run would fail at this row too.
    }
    TellRowRefused(entry, reason, document);
    return false;
}

void BarcodeVantrelWindow::TellRowRefused(const EditorBatch::Entry& entry, const QString& reason, bool document)
{
    // The check is over.
    CloseCheckProgress();
    // The document's refusal, which no row ends, is not the row's.
    if (document) {
        TellDocumentRefused(reason);
        return;
    }
    DesktopListBox* list = List();
    const std::int64_t row = entry.Line - 1;
    if (row >= 0 && row < list->RowCount()) {
        list->SetSelectedRowIndex(row);
        list->CenterRow(row);
        list->setFocus();
    }
    QString text = QStringLiteral("The ") + EditorBatch::EntryNamed(entry) + QStringLiteral(" cannot be generated.");
    if (!reason.isEmpty()) text += QStringLiteral("\n\n") + reason;
    text += QStringLiteral(
        "\n\nNo barcode has been generated. Correct or delete the selected row, then press Generate again.");
    MessageDialogRequest request;
    request.Message = text;
    request.Icon = MessageDialogRequest::IconTypes::Caution;
    Dialogs::Current().ShowMessage(request, this);
}

void BarcodeVantrelWindow::Generate()
{
    if (mChecking) return;
    // Held through the check and the dialogs after it, whose event loops run
    // timers and queued calls too.
    mChecking = true;
    const auto checked = qScopeGuard([this] {
        mChecking = false;
        CloseCheckProgress();
    });
    try {
        // The cell being typed in counts as the user sees it.
        List()->CloseCellEditor();
        const CheckInputHold held(*this, *CancelButton());
        const auto judged = qScopeGuard([this] { EndJudging(); });
        if (!CheckState()) {
            Values.clear();
            return;
        }
        Preferences::SetBarcodeVantrelFormat(BarcodeVantrel::FormatName(SelectedFormat()));
        Preferences::SetBarcodeVantrelNamingScheme(NamingSchemeMenu()->SelectedRowText());
        mOutputFormat = BarcodeVantrel::FormatName(SelectedFormat());
        mNamingScheme = NamingSchemeMenu()->SelectedRowText();
        // The folder's dialog stands alone; the check's window comes back
        // as the judging goes on after it.
        if (Values.size() > 0 && Accept) CloseCheckProgress();
        const bool taken = Values.empty() || !Accept || Accept();
        // Every row judged before the list is handed on: a refused row is
        // told, the list left open. Not taken (no folder chosen): the check
        // ends there, and the user goes on from the list as it is.
        if (!taken || !CheckRest() || !RowsJudged(Values.size())) {
            Values.clear();
            mOutputFormat.clear();
            mNamingScheme.clear();
            return;
        }
        Close();
    } catch (const std::exception&) {
        // The window stays open.
    }
}

// ---- Entries and keys ----

void BarcodeVantrelWindow::List_Opening()
{
    List()->SetColumnTypeAt(0, DesktopListBox::CellTypes::TextField);
    List()->SetColumnTypeAt(1, DesktopListBox::CellTypes::TextField);
}

void BarcodeVantrelWindow::NewButton_Pressed()
{
    if (mChecking) return;
    DesktopListBox* list = List();
    if (list->RowCount() >= BarcodeVantrel::MaximumListRows) {
        Tell(BarcodeVantrel::ListLimitText(), this);
        return;
    }
    list->AddRow(QString());
    list->EditCellAt(list->LastAddedRowIndex(), 0);
}

void BarcodeVantrelWindow::ModifyButton_Pressed()
{
    const std::int64_t row = List()->SelectedRowIndex();
    if (row >= 0) List()->EditCellAt(row, 0);
}

void BarcodeVantrelWindow::RemoveSelectedRows()
{
    if (mChecking) return;
    List()->RemoveSelectedRows();
}

void BarcodeVantrelWindow::DeleteButton_Pressed()
{
    RemoveSelectedRows();
}

void BarcodeVantrelWindow::List_SelectionChanged()
{
    const std::int64_t selected = List()->SelectedRowCount();
    ModifyButton()->SetEnabled(selected == 1);
    DeleteButton()->SetEnabled(selected > 0);
}

bool BarcodeVantrelWindow::List_KeyDown(const QString& key)
{
    // Backspace, and the forward Delete key of a PC keyboard, remove the selected rows.
    const bool deleting = key == u"\b" || key == QChar(127);
    if (deleting && List()->SelectedRowCount() > 0) RemoveSelectedRows();
    return false;
}

bool BarcodeVantrelWindow::List_CellKeyDown(std::int64_t row, std::int64_t column, const QString& key)
{
    if (key != u"\t") return false;
    DesktopListBox* list = List();
    const std::int64_t columns = list->ColumnCount();
    const std::int64_t last = list->LastRowIndex();
    const std::int64_t rows = list->RowCount();
    if (!Keyboard::AsyncShiftKey()) {
        if (column < columns - 1) {
            list->EditCellAt(row, column + 1);
        } else if (row < last) {
            list->EditCellAt(row + 1, 0);
        } else if (rows >= 1) {
            list->EditCellAt(0, 0);
        }
    } else {
        if (column >= 1) {
            list->EditCellAt(row, column - 1);
        } else if (row >= 1) {
            list->EditCellAt(row - 1, columns - 1);
        } else if (rows >= 1) {
            list->EditCellAt(last, columns - 1);
        }
    }
    return true;
}

// ---- Numeric ranges ----

void BarcodeVantrelWindow::AddNumericRangeButton_Pressed()
{
    if (mChecking || !DocumentTaken()) return;
    auto* range = DesktopWindow::Create<BarcodeVantrelRangeWindow>(mSupportsAddOn);
    range->setAttribute(Qt::WA_DeleteOnClose, false);
    const std::unique_ptr<BarcodeVantrelRangeWindow, void (*)(BarcodeVantrelRangeWindow*)> owned(
        range, [](BarcodeVantrelRangeWindow* w) { w->deleteLater(); });
    if (!range->Prompt(this)) return;
    DesktopListBox* list = List();
    const qsizetype room = std::max<qsizetype>(0, BarcodeVantrel::MaximumListRows - list->RowCount());
    const BarcodeVantrel::RangeCount count =
        BarcodeVantrel::CountRange(range->RangeFrom(), range->RangeTo(), range->RangeStep());
    const QStringList values =
        BarcodeVantrel::RangeValues(range->RangeFrom(), range->RangeTo(), range->RangeStep(), range->RangePadding(),
                                    range->RangePrefix(), range->RangeSuffix(), room);
    std::vector<QStringList> rows;
    rows.reserve(std::size_t(values.size()));
    const QString price = range->RangePrice();
    for (const QString& value : values) {
        QStringList cells{value};
        if (list->ColumnCount() > 1) cells << price;
        rows.push_back(cells);
    }
    list->AddRows(rows);
    if (count.Exceeds(std::uint64_t(values.size()))) {
        Tell(QStringLiteral("Only %1 values of the range were added.\n\n").arg(values.size()) +
                 BarcodeVantrel::ListLimitText(),
             this);
    }
}

// ---- Value files ----

namespace {

// Whether the line's fields, trimmed, are the headers, compared ignoring case.
bool NamesColumns(const QStringList& fields, const QStringList& headers)
{
    if (fields.size() != headers.size()) return false;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields[i].trimmed().compare(headers[i], Qt::CaseInsensitive) != 0) return false;
    }
    return true;
}

} // namespace

void BarcodeVantrelWindow::Import()
{
    if (mChecking) return;
    FileDialogRequest request;
    request.Kind = FileDialogRequest::Kinds::Open;
    request.Title = QStringLiteral("Barcode Vantrel Import");
    request.PromptText = QStringLiteral("Import tab-delimited barcode values from:");
    request.Filters = kValueFileFilters;
    const QString path = Dialogs::Current().ShowFileDialog(request, nullptr);
    if (path.isEmpty()) return;
    try {
        const BarcodeVantrel::ValueFiles::Contents contents = BarcodeVantrel::ValueFiles::Read(path);
        if (!contents.refusal.isEmpty()) {
            Tell(QStringLiteral("Could not open file.\n\n") + contents.refusal, this);
            return;
        }
        DesktopListBox* list = List();
        const std::int64_t fixed = FixedColumns();
        bool headerPending = list->RowCount() == 0;
        // Into a list with rows, a first line naming the list's own columns
        // (as Export writes them) is that header again, not a row.
        bool firstLine = true;
        const QStringList ownHeaders = ColumnHeaders();
        std::vector<QStringList> rows;
        for (const QStringList& fields : contents.lines) {
            if (fields.isEmpty() || fields[0].trimmed().isEmpty()) continue;
            const bool first = std::exchange(firstLine, false);
            if (headerPending) {
                headerPending = false;
                UpdateColumnHeaders(fields);
                if (fields.size() > fixed) continue;
            } else if (first && NamesColumns(fields, ownHeaders)) {
                continue;
            }
            QStringList cells;
            for (std::int64_t c = 0; c < list->ColumnCount(); ++c) {
                cells << (c < fields.size() ? fields[int(c)].trimmed() : QString());
            }
            rows.push_back(cells);
        }
        if (list->RowCount() + qsizetype(rows.size()) > BarcodeVantrel::MaximumListRows) {
            // The file was read: the list is what cannot take it.
            Tell(BarcodeVantrel::ListLimitText(), this);
            return;
        }
        list->AddRows(rows);
        UpdateColumnWidths();
    } catch (const std::exception&) {
        Tell(QStringLiteral("Could not open file."), this);
    }
}

void BarcodeVantrelWindow::Export()
{
    FileDialogRequest request;
    request.Kind = FileDialogRequest::Kinds::Save;
    request.Title = QStringLiteral("Barcode Vantrel Export");
    request.PromptText = QStringLiteral("Save tab-delimited barcode values as:");
    request.SuggestedFileName = QStringLiteral("Barcode Vantrel Export.txt");
    const QString path = Dialogs::Current().ShowFileDialog(request, nullptr);
    if (path.isEmpty()) return;
    // The cell being typed in counts as the user sees it.
    List()->CloseCellEditor();
    const DesktopListBox* list = List();
    std::vector<QStringList> rows;
    rows.reserve(std::size_t(list->RowCount()));
    for (std::int64_t r = 0; r < list->RowCount(); ++r) {
        QStringList cells;
        for (std::int64_t c = 0; c < list->ColumnCount(); ++c) cells << list->CellTextAt(r, c);
        rows.push_back(cells);
    }
    // With merge fields a header line names them, so the file imports again
    // into an empty list with its first row kept.
    const QStringList header = list->ColumnCount() > FixedColumns() ? ColumnHeaders() : QStringList();
    // What Import would refuse is not written: the earlier file stays.
    const BarcodeVantrel::ValueFiles::Written written = BarcodeVantrel::ValueFiles::Write(header, rows);
    if (!written.refusal.isEmpty()) {
        Tell(QStringLiteral("Could not create output file.\n\n") + written.refusal, this);
        return;
    }
    // Written whole or not at all, as every save is: an earlier file stays as
    // it was on failure, and a killed export leaves only what the next
    // writer's sweep removes.
    try {
        BarcodeOutput::Support::WriteReplacing(path, written.bytes);
    } catch (const Platform::IOException& error) {
        Tell(QStringLiteral("Could not create output file.\n\n") + error.Message(), this);
    }
}

// ---- Columns ----

void BarcodeVantrelWindow::UpdateColumnHeaders(const QStringList& names)
{
    const QStringList headers = BarcodeVantrel::ColumnHeaders(names, mSupportsAddOn);
    DesktopListBox* list = List();
    list->SetColumnCount(headers.size());
    for (int c = 0; c < headers.size(); ++c) {
        list->SetHeaderAt(c, headers[c]);
        // Merge fields are edited in place like the values.
        list->SetColumnTypeAt(c, DesktopListBox::CellTypes::TextField);
    }
}

void BarcodeVantrelWindow::UpdateColumnWidths()
{
    DesktopListBox* list = List();
    const std::int64_t merge = list->ColumnCount() - FixedColumns();
    list->SetHasHorizontalScrollbar(merge > 0);
    list->SetColumnsResizable(merge > 0);
    if (merge <= 0) {
        list->SetColumnWidths(QStringLiteral("3*,2*"));
        return;
    }
    const QFontMetricsF metrics(list->font());
    const QStringList headers = ColumnHeaders();
    const std::int64_t rowHeight = list->DefaultRowHeight();
    // Every cell is measured: a text of characters that need no shaping (below
    // the combining marks) by the sum of their advances, each measured once, so
    // that a list of a million cells is measured at once; any other text whole.
    std::array<double, 0x300> advances;
    advances.fill(-1);
    const auto cellWidth = [&](const QString& text) {
        double width = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u >= advances.size()) return metrics.horizontalAdvance(text);
            if (advances[u] < 0) advances[u] = metrics.horizontalAdvance(ch);
            width += advances[u];
        }
        return width;
    };
    for (std::int64_t c = 0; c < list->ColumnCount(); ++c) {
        const std::int64_t width = BarcodeVantrel::FittedColumnWidth(
            metrics.horizontalAdvance(headers.value(int(c))), list->RowCount(),
            [&](std::int64_t row) { return cellWidth(list->CellTextAt(row, c)); }, rowHeight);
        list->SetColumnWidthAt(c, width);
    }
}

// ---- GS1 check digits ----

bool BarcodeVantrelWindow::CheckDigitsConfirm(const QString& left)
{
    MessageDialogRequest request;
    request.Title = QStringLiteral("Add GS1 Check Digits");
    request.Message = QStringLiteral("Are you sure you want to add GS1 check digits?");
    request.Explanation = QStringLiteral(
        "This feature appends a GS1 check digit to every barcode value in the list that is its symbol's value "
        "without one, as Generate takes it. GS1 check digits are used in symbologies such as EAN-13, EAN-8, ISBN, "
        "ITF-14, and UPC-A. A value that has its check digit already, or that is not such a value, is left as it "
        "stands. Most users do not need this tool. Click the Cancel button if you are unsure if you should use this "
        "tool.");
    if (!left.isEmpty()) request.Explanation += QStringLiteral("\n\n") + left;
    request.ActionCaption = QStringLiteral("Add Check Digits");
    request.CancelVisible = true;
    return Dialogs::Current().ShowMessage(request, this) == MessageDialogButton::Action;
}

QString BarcodeVantrelWindow::CheckDigitLeftReason(const EditorBatch::Entry& entry) const
{
    if (CheckRow) {
        try {
            CheckRow(entry);
        } catch (const InvalidArgumentException& refused) {
            if (!refused.Message().isEmpty()) return refused.Message();
        } catch (const std::exception&) {
            // Refused without words: the reasons below still hold.
        }
    }
    const QString& value = entry.Barcode;
    if (value.size() > 1) {
        QStringList shorter{value.chopped(1)};
        std::int64_t failures = 0;
        BarcodeVantrel::CheckDigitsCompute(shorter, mSupportsElementStrings, failures, CheckDigit);
        if (failures == 0 && shorter.front() == value) return QStringLiteral("it ends in its check digit already.");
    }
    return QStringLiteral("it is not a value without its check digit that this symbol takes.");
}

void BarcodeVantrelWindow::AddCheckDigits()
{
    if (mChecking) return;
    try {
        DesktopListBox* list = List();
        // The cell being typed in counts as the user sees it.
        list->CloseCellEditor();
        QStringList values;
        for (std::int64_t row = 0; row < list->RowCount(); ++row) values << list->CellTextAt(row, 0);
        QStringList checked = values;
        std::int64_t left = 0;
        qsizetype first = -1;
        BarcodeVantrel::CheckDigitsCompute(checked, mSupportsElementStrings, left, CheckDigit, &first);
        QString note;
        if (left > 0 && first >= 0 && first < values.size()) {
            const EditorBatch::Entry entry{values[first], {}, {}, std::int64_t(first) + 1};
            note = BarcodeVantrel::CheckDigitsLeftText(left, values.size(), entry, CheckDigitLeftReason(entry));
        }
        // Values that cannot take one stay as they are; the others take theirs.
        if (left > 0 && left == values.size()) {
            Tell(QStringLiteral("No check digit can be added.\n\n") + note, this);
            return;
        }
        if (!CheckDigitsConfirm(note)) return;
        list->SetColumnTexts(0, checked);
    } catch (const std::exception&) {
        // Ends the command without a message.
    }
}
