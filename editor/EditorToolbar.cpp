#include "editor/EditorToolbar.h"

#include "editor/EditorToolbarDragPipView.h"
#include "editor/SymbologyEditorWindow.h"
#include "output/BarcodeOutput.h"
#include "output/LocalApplication.h"
#include "output/SendTo.h"
#include "output/forms/Printing.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/forms/Dialogs.h"

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {

const QString kDragItem = QStringLiteral("MacDragButton");
const QString kExportItem = QStringLiteral("ExportButton");
const QString kPrintItem = QStringLiteral("PrintButton");
// The items' picture side; the drag view is an item's picture, so its
// caption stands on the line of the other items' captions.
constexpr int kIconSide = 24;

std::vector<EditorToolbar::Sheet>& InstalledSheets()
{
    static std::vector<EditorToolbar::Sheet> sheets;
    return sheets;
}

std::function<QImage(const QString&)>& PictureSource()
{
    static std::function<QImage(const QString&)> source;
    return source;
}

std::function<QImage(const QString&, const QSize&)>& SizedPictureSource()
{
    static std::function<QImage(const QString&, const QSize&)> source;
    return source;
}

// The picture drawn in the toolbar's text colour, keeping its shape: the
// look of a monochrome toolbar image in light and dark palettes.
QIcon TemplateIcon(const QImage& picture, const QColor& tint)
{
    QImage tinted = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), tint);
    painter.end();
    return QIcon(QPixmap::fromImage(tinted));
}

} // namespace

EditorToolbar::EditorToolbar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("EditorToolbar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    mSheets = InstalledSheets();
}

EditorToolbar::~EditorToolbar() = default;

void EditorToolbar::SetPictureSource(std::function<QImage(const QString& name)> source)
{
    PictureSource() = std::move(source);
}

void EditorToolbar::InstallSheets(std::vector<Sheet> sheets)
{
    InstalledSheets() = std::move(sheets);
}

void EditorToolbar::AddSheet(Sheet sheet)
{
    std::erase_if(mSheets, [&](const Sheet& s) { return s.item == sheet.item; });
    mSheets.push_back(std::move(sheet));
}

const EditorToolbar::Sheet* EditorToolbar::SheetOf(const QString& itemName) const
{
    if (!Item(itemName)) return nullptr;
    for (const Sheet& sheet : mSheets) {
        if (sheet.item.compare(itemName, Qt::CaseInsensitive) == 0) return &sheet;
    }
    return nullptr;
}

std::vector<const EditorToolbar::Sheet*> EditorToolbar::Sheets() const
{
    std::vector<const Sheet*> sheets;
    for (const QString& item : ItemNames()) {
        if (const Sheet* sheet = SheetOf(item)) sheets.push_back(sheet);
    }
    return sheets;
}

std::vector<SheetKeys::Declared> EditorToolbar::DeclaredOn(const Sheet& sheet,
                                                           const std::shared_ptr<ArtisticLayer>& layer)
{
    if (!layer || !sheet.declared) return {};
    return sheet.declared(*layer);
}

QImage EditorToolbar::ProjectPicture(const QString& name)
{
    // Each picture is fetched once per process and shared by every toolbar.
    static QHash<QString, QImage> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd()) {
        return *found;
    }
    const QImage picture = PictureSource() ? PictureSource()(name) : QImage();
    if (!picture.isNull()) {
        cache.insert(name, picture);
    }
    return picture;
}

void EditorToolbar::SetSizedPictureSource(std::function<QImage(const QString& name, const QSize& pixels)> source)
{
    SizedPictureSource() = std::move(source);
}

QImage EditorToolbar::ProjectPicture(const QString& name, const QSize& pixels)
{
    if (SizedPictureSource()) {
        const QImage picture = SizedPictureSource()(name, pixels);
        if (!picture.isNull()) {
            return picture;
        }
    }
    return ProjectPicture(name);
}

void EditorToolbar::AddItem(const QString& name, const QString& caption, ItemKinds kind, const QString& picture)
{
    QAction* action = nullptr;
    if (kind == ItemKinds::FlexibleSpace) {
        auto* space = new QWidget(this);
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        action = addWidget(space);
        action->setText(caption);
    } else {
        action = addAction(caption);
        const QImage image = ProjectPicture(picture);
        if (!image.isNull()) {
            action->setIcon(QIcon(QPixmap::fromImage(image)));
        }
        action->setProperty("picture", picture);
    }
    action->setObjectName(name);
    action->setEnabled(true);
    action->setToolTip(QString());
    connect(action, &QAction::triggered, this, [this, name] { ItemPressed(name); });
}

QStringList EditorToolbar::ItemNames() const
{
    QStringList names;
    for (QAction* action : actions()) {
        if (!action->objectName().isEmpty()) {
            names << action->objectName();
        }
    }
    return names;
}

QAction* EditorToolbar::Item(const QString& name) const
{
    for (QAction* action : actions()) {
        if (action->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            return action;
        }
    }
    return nullptr;
}

QAction* EditorToolbar::ButtonByName(const QString& name) const
{
    const QList<QAction*> items = actions();
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        if ((*it)->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            return *it;
        }
    }
    return nullptr;
}

bool EditorToolbar::Press(const QString& name)
{
    QAction* action = Item(name);
    if (!action) {
        return false;
    }
    action->trigger();
    return true;
}

bool EditorToolbar::ChooseMenuItem(const QString& itemName, const QString& tag)
{
    QAction* item = Item(itemName);
    QMenu* menu = item ? item->menu() : nullptr;
    if (!menu) {
        return false;
    }
    for (QAction* entry : menu->actions()) {
        if (!entry->isSeparator() && entry->data().toString() == tag) {
            entry->trigger();
            return true;
        }
    }
    return false;
}

// ---- Opening ----

void EditorToolbar::Open()
{
    if (mOpened) {
        return;
    }
    mOpened = true;
    try {
        InstallDragView();
    } catch (const std::exception&) {
        // The toolbar opens without a drag-out view.
    }
    try {
        BuildDropDownMenus();
    } catch (const std::exception&) {
        // The items keep what was built.
    }
    try {
        ApplyStyle();
    } catch (const std::exception&) {
        // The items keep their plain look.
    }
    if (Opening) {
        Opening(*this);
    }
}

void EditorToolbar::InstallDragView()
{
    QAction* item = nullptr;
    for (QAction* action : actions()) {
        if (action->objectName() == kDragItem) {
            item = action;
            break;
        }
    }
    if (!item || item->text().isEmpty()) {
        return;
    }
    const QString caption = item->text();
    // The view takes the item's place; its caption stays under it as the
    // other items' captions do.
    auto* holder = new QWidget(this);
    auto* layout = new QVBoxLayout(holder);
    // Side margins as wide as a tool button's, so the last item keeps clear of the window's edge.
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(0);
    auto* view = new EditorToolbarDragPipView(kIconSide, kIconSide, EditorToolbarDragPipView::Formats::EPS, holder);
    view->SetIcon(ProjectPicture(QStringLiteral("ToolbarControlRegularDrag_and_Drop_Pip_Template")));
    auto* label = new QLabel(caption, holder);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(view, 0, Qt::AlignHCenter);
    layout->addWidget(label, 0, Qt::AlignHCenter);

    QAction* replacement = insertWidget(item, holder);
    replacement->setObjectName(kDragItem);
    replacement->setText(caption);
    replacement->setProperty("picture", item->property("picture"));
    const QString name = kDragItem;
    connect(replacement, &QAction::triggered, this, [this, name] { ItemPressed(name); });
    removeAction(item);
    item->deleteLater();
    mDragView = view;
}

void EditorToolbar::BuildDropDownMenus()
{
    for (QAction* item : actions()) {
        const QString name = item->objectName();
        if (name != kExportItem && name != kPrintItem) {
            continue;
        }
        auto* menu = new QMenu(this);
        if (name == kExportItem) {
            const QIcon document(QPixmap::fromImage(ProjectPicture(QStringLiteral("DocumentPreviewSmall"))));
            const std::pair<const char*, const char*> saves[] = {{"Save EPS\u2026", "EPS"},
                                                                 {"Save PNG\u2026", "PNG"},
                                                                 {"Save TIFF\u2026", "TIFF"},
                                                                 {"Save PDF\u2026", "PDF"}};
            for (const auto& [caption, tag] : saves) {
                menu->addAction(document, QString::fromUtf8(caption))->setData(QString::fromLatin1(tag));
            }
            // Preview last, after Sketch.
            using Types = BarcodeOutput::LocalApplication::ApplicationTypes;
            bool separated = false;
            for (Types type : {Types::Illustrator, Types::InDesign, Types::Photoshop, Types::Affinity, Types::Designer,
                               Types::Figma, Types::Sketch, Types::Preview}) {
                const auto application = BarcodeOutput::LocalApplication::Application(type);
                if (!application->Exists()) {
                    continue;
                }
                if (!separated) {
                    menu->addSeparator();
                    separated = true;
                }
                const auto small = application->IconSmall();
                const QIcon icon =
                    small && !small->Image().isNull() ? QIcon(QPixmap::fromImage(small->Image())) : document;
                menu->addAction(icon, QStringLiteral("Send to ") + application->DisplayName() + QChar(0x2026))
                    ->setData(application->ToString());
            }
        } else {
            const QIcon printer(QPixmap::fromImage(ProjectPicture(QStringLiteral("printer_16pt_small"))));
            menu->addAction(printer, QStringLiteral("Print\u2026"))->setData(QStringLiteral("Print"));
            menu->addAction(printer, QStringLiteral("Print Barcode Report\u2026"))
                ->setData(QStringLiteral("Print Barcode Report"));
        }
        connect(menu, &QMenu::triggered, this, [this, name](QAction* entry) {
            if (!entry->isSeparator()) {
                MenuEntryChosen(name, entry->data().toString());
            }
        });
        item->setMenu(menu);
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(item))) {
            // Export is its menu alone; Print prints at a press and has its menu beside.
            button->setPopupMode(name == kExportItem ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
        }
    }
}

void EditorToolbar::ApplyStyle()
{
    setIconSize(QSize(kIconSide, kIconSide));
    const QColor tint = palette().color(QPalette::ButtonText);
    for (QAction* item : actions()) {
        const QString picture = item->property("picture").toString();
        if (picture.isEmpty() || item->icon().isNull()) {
            continue;
        }
        // The colour button keeps its colours; every other picture is drawn
        // in the toolbar's text colour.
        if (item->text() != QLatin1String("Color")) {
            item->setIcon(TemplateIcon(ProjectPicture(picture), tint));
        }
    }
    if (mDragView) {
        const QImage pip = ProjectPicture(QStringLiteral("ToolbarControlRegularDrag_and_Drop_Pip_Template"));
        if (!pip.isNull()) {
            QImage scaled = TemplateIcon(pip, tint).pixmap(iconSize()).toImage();
            scaled.setDevicePixelRatio(1.0);
            mDragView->SetIcon(scaled);
            mDragView->update();
        }
    }
}

// ---- Presses and menu entries ----

SymbologyEditorWindow* EditorToolbar::ParentSymbologyEditorWindow() const
{
    auto* editor = dynamic_cast<SymbologyEditorWindow*>(window());
    if (!editor) {
        throw Platform::TypeMismatchException(QString());
    }
    return editor;
}

std::shared_ptr<ArtisticLayer> EditorToolbar::MacGetFinishingForDrag() const
{
    try {
        SymbologyEditorWindow* editor = ParentSymbologyEditorWindow();
        editor->ApplyPendingValue();
        // No file leaves the window that Save As would refuse: refused in its words.
        if (editor->RefuseOutput()) return nullptr;
        return editor->GetFinishing();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void EditorToolbar::ItemPressed(const QString& name)
{
    if (Pressed && Pressed(*this, name)) {
        return;
    }
    try {
        SymbologyEditorWindow* editor = ParentSymbologyEditorWindow();
        if (!editor->GetFinishing()) {
            return;
        }
        if (name == QLatin1String("VantrelButton")) {
            editor->VantrelStart();
        } else if (name == kPrintItem) {
            editor->FilePrintAction();
        } else if (const Sheet* sheet = SheetOf(name); sheet && sheet->open && !sheet->ofEditor) {
            // A copy: the sheet's event loop may see the list change.
            const SheetOpener open = sheet->open;
            editor->ApplyPendingValue();
            open(editor->GetFinishing(), *editor);
            editor->SheetClosed();
            editor->UpdatePreview(false);
        }
    } catch (const std::exception&) {
        // A press that fails does nothing.
    }
}

void EditorToolbar::MenuEntryChosen(const QString& itemName, const QString& tag)
{
    if (MenuItemSelected && MenuItemSelected(*this, itemName, tag)) {
        return;
    }
    try {
        SymbologyEditorWindow* editor = ParentSymbologyEditorWindow();
        editor->ApplyPendingValue();
        const auto layer = editor->GetFinishing();
        if (!layer || editor->RefuseOutput()) {
            return;
        }
        if (itemName == kExportItem) {
            const QString name = editor->GetSuggestedFileName();
            if (tag == QLatin1String("EPS")) {
                BarcodeOutput::SaveEPS(layer, name, QString());
            } else if (tag == QLatin1String("PNG")) {
                BarcodeOutput::SavePNG(layer, name, QString());
            } else if (tag == QLatin1String("TIFF")) {
                BarcodeOutput::SaveTIFF(layer, name, QString());
            } else if (tag == QLatin1String("PDF")) {
                BarcodeOutput::SavePDF(layer, name, QString());
            } else {
                std::shared_ptr<BarcodeOutput::LocalApplication> application;
                try {
                    application = BarcodeOutput::LocalApplication::Application(tag);
                } catch (const Platform::InvalidArgumentException&) {
                    return;
                }
                BarcodeOutput::SendTo(layer, application);
            }
        } else if (itemName == kPrintItem) {
            if (tag == QLatin1String("Print")) {
                BarcodeOutput::Print(layer, editor->GetPageSetup());
            } else if (tag == QLatin1String("Print Barcode Report")) {
                BarcodeOutput::PrintBarcodeReport(layer, editor->GetPageSetup());
            }
        }
    } catch (const Platform::IOException& error) {
        // A file that cannot be written (a settings block past its limit, a
        // full disk) is said, as Save As says it.
        Platform::MessageDialogRequest request;
        request.Message = QStringLiteral("Cannot save file\n\n") + error.Message();
        Platform::Dialogs::Current().ShowMessage(request, window());
    } catch (const std::exception&) {
        // The writers show their own messages; anything else is dropped.
    }
}

// ---- The four variants ----

EditorToolbarMac::EditorToolbarMac()
{
    AddCommonItems(false, false);
}

void EditorToolbarMac::AddCommonItems(bool advanced, bool batch)
{
    using K = ItemKinds;
    struct ItemRow {
        const char* name;
        const char* caption;
        K kind;
        const char* picture;
        bool present;
    };
    const ItemRow rows[] = {
        {"AdvancedButton", "Advanced", K::PushButton, "ToolbarControlRegularAdvanced_1D", advanced},
        {"ColorButton", "Color", K::PushButton, "ToolbarControlRegularColor", true},
        {"TextButton", "Text", K::PushButton, "ToolbarControlRegularText", true},
        {"FinishingButton", "Finishing", K::PushButton, "ToolbarControlRegularFinishing", true},
        {"VantrelButton", "Vantrel", K::PushButton, "ToolbarControlRegularVantrel", batch},
        {"FlexibleSpace1", "Untitled", K::FlexibleSpace, "", true},
        {"FlexibleSpace2", "Untitled", K::FlexibleSpace, "", true},
        {"ExportButton", "Export", K::DropDownMenu, "ToolbarControlRegularExport", true},
        {"PrintButton", "Print", K::DropDownMenu, "ToolbarControlRegularPrint", true},
        {"MacDragButton", "EPS", K::PushButton, "ToolbarControlRegularDrag_and_Drop_Pip_Template", true},
    };
    for (const ItemRow& row : rows) {
        if (row.present) {
            AddItem(QString::fromLatin1(row.name), QString::fromLatin1(row.caption), row.kind,
                    QString::fromLatin1(row.picture));
        }
    }
}

EditorToolbarMacAdvanced::EditorToolbarMacAdvanced() : EditorToolbarMac(NoItems{})
{
    AddCommonItems(true, false);
}

EditorToolbarMacVantrel::EditorToolbarMacVantrel() : EditorToolbarMac(NoItems{})
{
    AddCommonItems(false, true);
}

EditorToolbarMacAdvancedVantrel::EditorToolbarMacAdvancedVantrel() : EditorToolbarMac(NoItems{})
{
    AddCommonItems(true, true);
}
