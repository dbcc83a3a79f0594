/*
 * Builds one set of menu actions for the application and shows it in the menu bar of each window
 * given to InstallInto. An action carries a name, and triggering it sends that name through
 * Dispatch to a table of handlers kept by owner and lower-case name. The front window's handler is
 * tried first, then the application's, stored under a null owner. Opening a top-level menu
 * refreshes which auto-enabled items have a handler. Names link items, handlers and lookups, so
 * renaming an item on one side only cuts it off from its handler.
 */
#include "app/MainMenuBar.h"

#include "platform/Errors.h"
#include "platform/forms/DesktopWindow.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

// Properties that MakeItem sets on its actions: this one marks the items UpdateEnabled may switch,
// the next keeps the shortcut as written, before KeySequenceText changes it.
const char* const kAutoEnabled = "tessalyAutoEnabled";
const char* const kShortcutText = "tessalyShortcut";

MainMenuBar* sBar = nullptr;
std::function<void()> sMenuBarSelected;

struct HandlerTable {
    // Owner (null: the application) to handlers by lower-case item name.
    QHash<QObject*, QHash<QString, MenuHandlers::Handler>> handlers;
};

HandlerTable& Table()
{
    static HandlerTable table;
    return table;
}

} // namespace

namespace MenuHandlers {

void Register(QObject* owner, const QString& name, Handler handler)
{
    // Read before the next line, whose operator[] creates the owner's entry and would make a new
    // owner look known.
    const bool known = Table().handlers.contains(owner);
    Table().handlers[owner][name.toLower()] = std::move(handler);
    // Drops the handlers when the owner dies; otherwise a later object at the same address would
    // inherit them. The null owner has no signal to connect.
    if (owner && !known) {
        QObject::connect(owner, &QObject::destroyed, [owner] { Table().handlers.remove(owner); });
    }
}

void Unregister(QObject* owner, const QString& name)
{
    auto it = Table().handlers.find(owner);
    // The owner's entry stays even when its last handler goes, so a later Register does not
    // connect a second time.
    if (it != Table().handlers.end()) {
        it->remove(name.toLower());
    }
}

void UnregisterAll(QObject* owner)
{
    Table().handlers.remove(owner);
}

bool Has(QObject* owner, const QString& name)
{
    auto it = Table().handlers.constFind(owner);
    return it != Table().handlers.constEnd() && it->contains(name.toLower());
}

bool Run(QObject* owner, const QString& name)
{
    auto it = Table().handlers.constFind(owner);
    if (it == Table().handlers.constEnd()) {
        return false;
    }
    // This is a copy, so the handler may change the table while it runs; the iterator is not used
    // again. An unknown name gives an empty function and counts as not handled.
    auto handler = it->value(name.toLower());
    return handler ? handler() : false;
}

} // namespace MenuHandlers

MainMenuBar& MainMenuBar::Instance()
{
    if (!sBar) {
        sBar = new MainMenuBar;
    }
    return *sBar;
}

bool MainMenuBar::Exists()
{
    return sBar != nullptr;
}

void MainMenuBar::SetMenuBarSelectedHandler(std::function<void()> handler)
{
    sMenuBarSelected = std::move(handler);
}

MainMenuBar::MainMenuBar()
{
    // Set before the menus are built, so a call to Instance meanwhile returns this object instead
    // of making another.
    sBar = this;
    // The order of these calls is the order on the bar, since each appends its title.
    FileMenu();
    EditMenu();
    SymbologiesMenu();
    AdvancedMenu();
    WindowMenu();
    HelpMenu();
}

// Turns Mac modifier names into ones QKeySequence reads: "Cmd+Shift+Option+S" becomes
// "Ctrl+Shift+Alt+S". Other parts pass unchanged.
QString MainMenuBar::KeySequenceText(const QString& shortcut)
{
    QStringList parts;
    for (const QString& part : shortcut.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        if (part.compare(QLatin1String("Cmd"), Qt::CaseInsensitive) == 0) {
            parts << QStringLiteral("Ctrl");
        } else if (part.compare(QLatin1String("Option"), Qt::CaseInsensitive) == 0) {
            parts << QStringLiteral("Alt");
        } else {
            parts << part;
        }
    }
    return parts.join(QLatin1Char('+'));
}

QAction* MainMenuBar::MakeItem(const QString& name, const QString& caption, const QString& shortcut,
                               bool autoEnabled, QMenu* owner)
{
    // The parent decides the action's lifetime and whether Item can find it, as Item searches the
    // children of the menus.
    auto* action = new QAction(owner ? static_cast<QObject*>(owner) : static_cast<QObject*>(this));
    action->setObjectName(name);
    action->setProperty(kAutoEnabled, autoEnabled);
    // A separator still gets a name, so Item and Close can reach it.
    if (caption == QLatin1String("-")) {
        action->setSeparator(true);
    } else {
        action->setText(caption);
    }
    action->setVisible(true);
    action->setProperty(kShortcutText, shortcut);
    if (!shortcut.isEmpty()) {
        action->setShortcut(QKeySequence(KeySequenceText(shortcut)));
    }
    // The name is copied and its handler looked up at each trigger, so a handler can be registered
    // or replaced after the item is made.
    connect(action, &QAction::triggered, this, [this, name] { Dispatch(name); });
    return action;
}

QAction* MainMenuBar::Item(const QString& name) const
{
    for (QAction* title : mTopLevel) {
        if (title->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            return title;
        }
        // The search is recursive and submenus are children of the menu above them, so nested
        // items such as FileSendToAcrobat are found too. With duplicate names the first match
        // wins.
        for (QAction* action : title->menu()->findChildren<QAction*>()) {
            if (action->objectName().compare(name, Qt::CaseInsensitive) == 0) {
                return action;
            }
        }
    }
    return nullptr;
}

QMenu* MainMenuBar::Menu(const QString& name) const
{
    QAction* item = Item(name);
    // Null both for an unknown name and for an item without a submenu.
    return item ? item->menu() : nullptr;
}

std::vector<QAction*> MainMenuBar::TopLevelItems() const
{
    return mTopLevel;
}

QAction* MainMenuBar::AddTopLevel(const QString& name, const QString& caption)
{
    return InsertTopLevelAfter(QString(), name, caption);
}

QAction* MainMenuBar::InsertTopLevelAfter(const QString& after, const QString& name, const QString& caption)
{
    auto* menu = new QMenu(caption);
    menu->setObjectName(name);
    QAction* title = menu->menuAction();
    title->setObjectName(name);
    // Keeps UpdateEnabled from switching off the title, which has no handler of its own.
    title->setProperty(kAutoEnabled, false);
    connect(menu, &QMenu::aboutToShow, this, &MainMenuBar::MenuAboutToShow);
    // The end is the default, so an empty or unknown name in "after" appends the title.
    auto position = mTopLevel.end();
    if (!after.isEmpty()) {
        for (auto it = mTopLevel.begin(); it != mTopLevel.end(); ++it) {
            if ((*it)->objectName().compare(after, Qt::CaseInsensitive) == 0) {
                position = it + 1;
                break;
            }
        }
    }
    mTopLevel.insert(position, title);
    // Bars already installed show the new title in its place only after being refilled.
    Rebuild();
    return title;
}

QAction* MainMenuBar::AddItem(const QString& parentName, const QString& name, const QString& caption,
                              const QString& shortcut, bool autoEnabled)
{
    QAction* parent = Item(parentName);
    // A parent has to be added before its items.
    if (!parent) {
        throw Platform::NilObjectException(QStringLiteral("No menu item ") + parentName);
    }
    QMenu* menu = parent->menu();
    if (!menu) {
        // An item becomes a submenu when it first receives an item.
        QMenu* owner = qobject_cast<QMenu*>(parent->parent());
        // Parenting the submenu to the menu that holds the item keeps it within reach of the
        // searches in Item and UpdateEnabled, and deletes it along with that menu.
        menu = new QMenu(parent->text(), owner);
        menu->setObjectName(parentName);
        parent->setMenu(menu);
    }
    QAction* item = MakeItem(name, caption, shortcut, autoEnabled, menu);
    menu->addAction(item);
    return item;
}

void MainMenuBar::Close(const QString& name)
{
    QAction* item = Item(name);
    if (!item) {
        throw Platform::NilObjectException(QStringLiteral("No menu item ") + name);
    }
    // Only titles are in this list. A title has to leave it before Rebuild, which would otherwise
    // put it back on the bars.
    auto top = std::find(mTopLevel.begin(), mTopLevel.end(), item);
    if (top != mTopLevel.end()) {
        mTopLevel.erase(top);
        Rebuild();
    }
    // One action can sit in several widgets, as titles do with a bar in each window, so it is
    // taken out of each.
    for (QObject* object : item->associatedObjects()) {
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            widget->removeAction(item);
        }
    }
    // Deletion waits for the event loop, so an item's own handler may close it. Until then the
    // cleared shortcut cannot fire and, without a parent, the item is no longer found by Item.
    item->setShortcut(QKeySequence());
    item->setParent(nullptr);
    item->deleteLater();
}

void MainMenuBar::InstallInto(QMainWindow* window)
{
    auto* bar = new QMenuBar(window);
    // Keeps the menus inside the window even where the platform has a shared menu bar.
    bar->setNativeMenuBar(false);
    window->setMenuBar(bar);
    mBars.push_back(bar);
    // The bars share the same actions, so a change of caption or state shows in every window at
    // once.
    for (QAction* title : mTopLevel) {
        bar->addAction(title);
    }
}

void MainMenuBar::Rebuild()
{
    // A bar dies with its window and its QPointer turns null; dropping those first keeps the loop
    // below from calling through null.
    mBars.erase(std::remove_if(mBars.begin(), mBars.end(), [](const QPointer<QMenuBar>& b) { return !b; }),
                mBars.end());
    for (const QPointer<QMenuBar>& bar : mBars) {
        // Clearing takes the titles off the bar without deleting them, as they belong to their
        // menus.
        bar->clear();
        for (QAction* title : mTopLevel) {
            bar->addAction(title);
        }
    }
}

void MainMenuBar::MenuAboutToShow()
{
    // Runs before the update so that handlers it registers or removes are counted.
    if (sMenuBarSelected) {
        sMenuBarSelected();
    }
    UpdateEnabled();
}

void MainMenuBar::UpdateEnabled()
{
    Platform::DesktopWindow* front = Platform::DesktopWindow::FrontmostWindow();
    for (QAction* title : mTopLevel) {
        for (QAction* action : title->menu()->findChildren<QAction*>()) {
            // Items not marked auto-enabled keep the state they were given; separators and submenu
            // titles have no command to look up.
            if (!action->property(kAutoEnabled).toBool() || action->isSeparator() || action->menu()) {
                continue;
            }
            const QString name = action->objectName();
            // Asks only whether a handler exists, not whether it would succeed. With no front
            // window, the application's handlers alone count.
            action->setEnabled(MenuHandlers::Has(nullptr, name) || (front && MenuHandlers::Has(front, name)));
        }
    }
}

bool MainMenuBar::Dispatch(const QString& name)
{
    if (Platform::DesktopWindow* front = Platform::DesktopWindow::FrontmostWindow()) {
        // A window handler that returns false passes the command on to the application's handler
        // of the same name.
        if (MenuHandlers::Run(front, name)) {
            return true;
        }
    }
    return MenuHandlers::Run(nullptr, name);
}

void MainMenuBar::FileMenu()
{
    // The title comes first, because AddItem throws when it cannot find the parent name.
    AddTopLevel(QStringLiteral("FileMenu"), QStringLiteral("File"));
    const QString file = QStringLiteral("FileMenu");
    const QString ellipsis = QString(QChar(0x2026));
    AddItem(file, QStringLiteral("FileNewBarcode"), QStringLiteral("New Barcode") + ellipsis, QStringLiteral("Cmd+N"));
    AddItem(file, QStringLiteral("FileOpenEPSBarcode"), QStringLiteral("Open EPS Barcode") + ellipsis,
            QStringLiteral("Cmd+O"));
    AddItem(file, QStringLiteral("FileOpenSaveSeparator"), QStringLiteral("-"));
    AddItem(file, QStringLiteral("FileSaveAsEPS"), QStringLiteral("Save As EPS") + ellipsis, QStringLiteral("Cmd+S"));
    AddItem(file, QStringLiteral("FileSaveAsPNG"), QStringLiteral("Save As PNG") + ellipsis,
            QStringLiteral("Cmd+Shift+S"));
    AddItem(file, QStringLiteral("FileSaveAsTIFF"), QStringLiteral("Save As TIFF") + ellipsis,
            QStringLiteral("Cmd+Option+S"));
    AddItem(file, QStringLiteral("FileSaveAsPDF"), QStringLiteral("Save As PDF") + ellipsis,
            QStringLiteral("Cmd+Shift+Option+S"));
    AddItem(file, QStringLiteral("FileSaveAsBMP"), QStringLiteral("Save As BMP") + ellipsis,
            QStringLiteral("Cmd+Shift+Option+S"));
    AddItem(file, QStringLiteral("FileSaveSendSeparator"), QStringLiteral("-"));
    AddItem(file, QStringLiteral("FileSendTo"), QStringLiteral("Send To"));
    const QString sendTo = QStringLiteral("FileSendTo");
    // The first item added here turns FileSendTo from a plain item into a submenu.
    AddItem(sendTo, QStringLiteral("FileSendToIllustrator"), QStringLiteral("Illustrator"),
            QStringLiteral("Cmd+Shift+I"));
    // Cmd+Shift+P belongs to Page Setup: two items may not share a key here.
    AddItem(sendTo, QStringLiteral("FileSendToPhotoshop"), QStringLiteral("Photoshop"));
    AddItem(sendTo, QStringLiteral("FileSendToInDesign"), QStringLiteral("InDesign"), QStringLiteral("Cmd+Shift+N"));
    AddItem(sendTo, QStringLiteral("FileSendToPreviewPaint"), QStringLiteral("Preview"),
            QStringLiteral("Cmd+Shift+V"));
    AddItem(sendTo, QStringLiteral("FileSendToAcrobat"), QStringLiteral("Acrobat"), QStringLiteral("Cmd+Shift+A"));
    AddItem(sendTo, QStringLiteral("FileSendToDistiller"), QStringLiteral("Distiller"),
            QStringLiteral("Cmd+Shift+D"));
    AddItem(file, QStringLiteral("FileSendPrintSeparator"), QStringLiteral("-"));
    AddItem(file, QStringLiteral("FilePageSetup"), QStringLiteral("Page Setup") + ellipsis,
            QStringLiteral("Cmd+Shift+P"));
    AddItem(file, QStringLiteral("FilePrint"), QStringLiteral("Print") + ellipsis, QStringLiteral("Cmd+P"));
    AddItem(file, QStringLiteral("FilePrintBarcodeReport"), QStringLiteral("Print Barcode Report") + ellipsis,
            QStringLiteral("Cmd+Option+P"));
    AddItem(file, QStringLiteral("FilePrintCloseSeparator"), QStringLiteral("-"));
    AddItem(file, QStringLiteral("FileClose"), QStringLiteral("Close"), QStringLiteral("Cmd+W"));
    AddItem(file, QStringLiteral("UntitledMenu13"), QStringLiteral("-"));
    QAction* quit = AddItem(file, QStringLiteral("FileQuit"), QStringLiteral("&Quit"), QStringLiteral("Cmd+Q"));
    // An explicit role replaces Qt's default of judging an item by its text.
    quit->setMenuRole(QAction::QuitRole);
}

void MainMenuBar::EditMenu()
{
    const QString edit = QStringLiteral("EditMenu");
    const QString ellipsis = QString(QChar(0x2026));
    AddTopLevel(edit, QStringLiteral("Edit"));
    AddItem(edit, QStringLiteral("EditUndo"), QStringLiteral("Undo"));
    AddItem(edit, QStringLiteral("EditCut"), QStringLiteral("Cut"));
    AddItem(edit, QStringLiteral("EditCopy"), QStringLiteral("Copy"));
    AddItem(edit, QStringLiteral("EditCopyPicture"), QStringLiteral("Copy Picture"));
    AddItem(edit, QStringLiteral("EditCopyVectorGraphics"), QStringLiteral("Copy Vector Graphics"));
    AddItem(edit, QStringLiteral("EditPaste"), QStringLiteral("Paste"));
    // The "&" marks the keyboard mnemonic. Captions play no part in lookups, so they can change
    // without touching the handlers.
    AddItem(edit, QStringLiteral("EditClear"), QStringLiteral("&Delete"));
    AddItem(edit, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"));
    AddItem(edit, QStringLiteral("EditFind"), QStringLiteral("Find") + ellipsis);
    AddItem(edit, QStringLiteral("EditResetSettings"), QStringLiteral("Reset Settings"));
    QAction* settings = AddItem(edit, QStringLiteral("EditSettings"), QStringLiteral("Settings") + ellipsis);
    settings->setMenuRole(QAction::PreferencesRole);
}

void MainMenuBar::SymbologiesMenu()
{
    const QString menu = QStringLiteral("SymbologiesMenu");
    AddTopLevel(menu, QStringLiteral("Symbologies"));
    // Pairs of item name and caption, in menu order. A row only makes the item; its command does
    // something once a handler is registered under the same name.
    static const char* const items[][2] = {
        {"SymbologiesEAN8", "EAN-8"},
        {"SymbologiesEAN13", "EAN-13"},
        {"SymbologiesISBN", "ISBN"},
        {"SymbologiesISMN", "ISMN"},
        {"SymbologiesISSN", "ISSN"},
        {"SymbologiesBIPAD", "BIPAD"},
        {"SymbologiesUPCA", "UPC-A"},
        {"SymbologiesUPCANDC", "UPC-A National Drug Code"},
        {"SymbologiesUPCE", "UPC-E"},
        {"SymbologiesI2of5", "Interleaved 2 of 5"},
        {"SymbologiesITF14", "ITF-14"},
        {"SymbologiesCode39", "Code 39"},
        {"SymbologiesCode93", "Code 93"},
        {"SymbologiesCode128", "Code 128"},
        {"SymbologiesGS1128", "GS1-128"},
        {"SymbologiesSSCC18", "SSCC-18"},
        {"SymbologiesCodabar", "Codabar"},
        {"SymbologiesDataBarOmnidirectional", "DataBar Omnidirectional"},
        {"SymbologiesDataBarTruncated", "DataBar Truncated"},
        {"SymbologiesDataBarStacked", "DataBar Stacked"},
        {"SymbologiesDataBarStackedOmnidirectional", "DataBar Stacked Omnidirectional"},
        {"SymbologiesDataBarLimited", "DataBar Limited"},
        {"SymbologiesDataBarExpanded", "DataBar Expanded"},
        {"SymbologiesDataBarExpandedStacked", "DataBar Expanded Stacked"},
        {"SymbologiesQRCode", "QR Code"},
    };
    for (const auto& item : items) {
        AddItem(menu, QString::fromLatin1(item[0]), QString::fromLatin1(item[1]));
    }
}

void MainMenuBar::AdvancedMenu()
{
    const QString menu = QStringLiteral("AdvancedMenu");
    AddTopLevel(menu, QStringLiteral("Advanced"));
    // These items have no shortcut, so they are reached through the menu alone.
    AddItem(menu, QStringLiteral("AdvancedBarcodeCamera"), QStringLiteral("Barcode Camera"));
    AddItem(menu, QStringLiteral("AdvancedEANPrefixes"), QStringLiteral("EAN Country Prefixes"));
    AddItem(menu, QStringLiteral("AdvancedGTINImplementationGuide"), QStringLiteral("GTIN Implementation Guide"));
    AddItem(menu, QStringLiteral("AdvancedPostScriptNameList"), QStringLiteral("PostScript Name List"));
    AddItem(menu, QStringLiteral("AdvancedDigitISBNInformation"), QStringLiteral("13-Digit ISBN Information"));
    AddItem(menu, QStringLiteral("AdvancedDigitISBNConverter"), QStringLiteral("13-Digit ISBN Converter"));
    AddItem(menu, QStringLiteral("AdvancedISBNCheckDigitCalculator"), QStringLiteral("ISBN Check Digit Calculator"));
}

void MainMenuBar::WindowMenu()
{
    const QString menu = QStringLiteral("WindowMenu");
    AddTopLevel(menu, QStringLiteral("Window"));
    QAction* guide = AddItem(menu, QStringLiteral("WindowSymbologyGuide"), QStringLiteral("Symbology Guide"));
    // Qt flips the check mark before it signals the trigger, so a handler that reads it sees the
    // new state.
    guide->setCheckable(true);
}

void MainMenuBar::HelpMenu()
{
    const QString menu = QStringLiteral("HelpMenu");
    const QString ellipsis = QString(QChar(0x2026));
    AddTopLevel(menu, QStringLiteral("Help"));
    // The handler for this item is looked up as AppleAbout, although the item sits in the Help
    // menu.
    AddItem(menu, QStringLiteral("AppleAbout"), QStringLiteral("About Tessaly"))->setMenuRole(QAction::AboutRole);
    AddItem(menu, QStringLiteral("HelpCheckForUpdates"), QStringLiteral("Check for Updates") + ellipsis);
    AddItem(menu, QStringLiteral("HelpVideoTutorial"), QStringLiteral("Video Tutorial"));
    AddItem(menu, QStringLiteral("HelpSubscribeToEmailNewsletter"), QStringLiteral("Subscribe to Email Newsletter"));
    // U+2019 is the curly apostrophe in "What’s New in Tessaly".
    AddItem(menu, QStringLiteral("HelpWhatsNew"), QStringLiteral("What") + QChar(0x2019) + QStringLiteral("s New in Tessaly"));
    AddItem(menu, QStringLiteral("HelpHelp"), QStringLiteral("Tessaly Help"));
}
