/*
 * Builds the application's menu bar from tables of rows and keeps one shared instance of it. The
 * constructor calls one method per menu; each hands a title and its rows to BuildMenu, which adds
 * the title to the bar and then appends the rows below it. Items are found by a path of names, so
 * a parent must be added before its children, and the order of calls is the order on screen.
 * Instance creates the bar on first use and ReleaseInstance destroys it, after which a further
 * call to Instance would build a new one.
 */
#include "editor/menus/MainMenuBar.h"

#include "editor/menus/MenuBuilding.h"
#include "editor/menus/WindowMenuItems.h"

#include <memory>

namespace MainMenu {

namespace {

using Platform::MenuItem;
using TextCommands = Platform::MenuItem::TextCommands;

// Decides which class MakeItem creates. Plain and Separator give the same class; separator rows
// differ by their caption "-".
enum class Kind { Plain, Separator, Application, Preferences, Quit, Minimize, Zoom };

// One menu item as data. The name identifies the item in paths and is read as Latin-1, so it
// should stay plain ASCII. The caption is read as UTF-8, which characters such as the ellipsis in
// "Print…" need.
struct Row {
    Kind kind;
    const char* name;
    const char* caption;  // UTF-8
    // An empty string is not the same as null: it is passed on as a shortcut that is set but
    // empty.
    const char* shortcut; // null: none given, left unset
    bool autoEnabled;
    // Rows that leave this out, which is most of them, are not tied to a text editing command.
    TextCommands textCommand = TextCommands::None;
};

// The shared bar lives until it is released (the application object releases
// it as it goes): its menus are widgets and must go before the widgets'
// application object does.
MainMenuBar*& Slot()
{
    // A plain pointer, so nothing is destroyed automatically at program exit; ReleaseInstance has
    // to do it.
    static MainMenuBar* slot = nullptr;
    return slot;
}

// Returns a new item that the caller owns until it has been appended to a menu.
MenuItem* MakeItem(Kind kind)
{
    switch (kind) {
    case Kind::Application: return new Platform::DesktopApplicationMenuItem;
    case Kind::Preferences: return new Platform::DesktopPreferencesMenuItem;
    case Kind::Quit: return new Platform::DesktopQuitMenuItem;
    case Kind::Minimize: return new DesktopMinimizeMenuItem;
    case Kind::Zoom: return new DesktopZoomMenuItem;
    // These two are listed instead of using a default label, so a compiler can warn when a new
    // kind is added without a case.
    case Kind::Plain:
    case Kind::Separator: break;
    }
    return new MenuItem;
}

// Appends the rows in order, each to the item reached afresh from the bar by the path.
void AppendRows(MainMenuBar& bar, const QStringList& parent, std::initializer_list<Row> rows)
{
    // Ownership changes hands in each round. While the item is being set up it belongs to this
    // loop, and the handler deletes it if something throws. Append stands outside the try block,
    // so an item already handed to the menu is not deleted here.
    for (const Row& row : rows) {
        MenuItem* item = MakeItem(row.kind);
        try {
            // Keeps the difference between null and empty: null leaves the optional without a
            // value, while "" gives it an empty string.
            std::optional<QString> shortcut;
            if (row.shortcut) {
                shortcut = QString::fromUtf8(row.shortcut);
            }
            SetUp(item, QString::fromLatin1(row.name), row.autoEnabled, QString::fromUtf8(row.caption), shortcut);
            item->SetTextCommand(row.textCommand);
        } catch (...) {
            delete item;
            throw;
        }
        Append(bar, parent, item);
    }
}

// A menu: its title on the bar, then its rows.
void BuildMenu(MainMenuBar& bar, const Row& title, std::initializer_list<Row> rows)
{
    // The empty path puts the title on the bar itself. Just the name, caption and auto-enable
    // setting of the title row are used; its kind, shortcut and text command have no effect.
    AddItem(bar, {}, QString::fromLatin1(title.name), title.autoEnabled, QString::fromUtf8(title.caption), QString());
    // The title's name is now a valid path, so the rows can be appended under it.
    AppendRows(bar, {QString::fromLatin1(title.name)}, rows);
}

// Short forms for the two most common kinds in the tables below; the special kinds are written out
// in full.
constexpr Kind P = Kind::Plain;
constexpr Kind S = Kind::Separator;

} // namespace

MainMenuBar::MainMenuBar()
{
    // The order of these calls is the order of the menus on the bar, from File to Help.
    FileMenu();
    EditMenu();
    SymbologiesMenu();
    AdvancedMenu();
    WindowMenu();
    HelpMenu();
}

MainMenuBar* MainMenuBar::Instance()
{
    // The slot is filled after the constructor has finished. If building throws, the slot stays
    // null and the next call tries again. For the same reason the menu methods must work on this
    // object and not call Instance, which would start building a second bar.
    if (!Slot()) {
        auto bar = std::make_unique<MainMenuBar>();
        Slot() = bar.release();
    }
    return Slot();
}

void MainMenuBar::ReleaseInstance()
{
    // Detaches the bar from the application before deleting it, so that no pointer to a destroyed
    // bar stays behind. A different bar installed in the meantime is left in place.
    if (Platform::DesktopMenuBar::ApplicationMenuBar() == Slot()) {
        Platform::DesktopMenuBar::SetApplicationMenuBar(nullptr);
    }
    // Deleting null does nothing, so this may be called without a bar or twice in a row. Clearing
    // the slot afterwards is what makes the second call harmless.
    delete Slot();
    Slot() = nullptr;
}

// Takes three steps because a table describes one level only: the rows down to Send To, then the
// rows of that submenu, then the rest of the File menu.
void MainMenuBar::FileMenu()
{
    // "Save As BMP…" shares its key with "Save As PDF…" and leaves the menu at
    // start-up; every other key names one command.
    BuildMenu(*this, {P, "FileMenu", "File", "", false},
              {
                  {P, "FileNewBarcode", "New Barcode…", "Cmd+N", true},
                  {P, "FileOpenEPSBarcode", "Open EPS Barcode…", "Cmd+O", true},
                  {S, "FileOpenSaveSeparator", "-", nullptr, false},
                  {P, "FileSaveAsEPS", "Save As EPS…", "Cmd+S", true},
                  {P, "FileSaveAsPNG", "Save As PNG…", "Cmd+Shift+S", true},
                  {P, "FileSaveAsTIFF", "Save As TIFF…", "Cmd+Option+S", true},
                  {P, "FileSaveAsPDF", "Save As PDF…", "Cmd+Shift+Option+S", true},
                  {P, "FileSaveAsBMP", "Save As BMP…", "Cmd+Shift+Option+S", true},
                  {S, "FileSaveSendSeparator", "-", nullptr, false},
                  {P, "FileSendTo", "Send To", nullptr, true},
              });
    // The path has two names, and FileSendTo exists by now because it is the last row of the table
    // above. Running this step earlier would leave the submenu's rows without a parent.
    AppendRows(*this, {QStringLiteral("FileMenu"), QStringLiteral("FileSendTo")},
               {
                   {P, "FileSendToIllustrator", "Illustrator", "Cmd+Shift+I", true},
                   {P, "FileSendToPhotoshop", "Photoshop", "", true},
                   {P, "FileSendToInDesign", "InDesign", "Cmd+Shift+N", true},
                   {P, "FileSendToPreviewPaint", "Preview", "Cmd+Shift+V", true},
                   {P, "FileSendToAcrobat", "Acrobat", "Cmd+Shift+A", true},
                   {P, "FileSendToDistiller", "Distiller", "Cmd+Shift+D", true},
               });
    // Back to the one-name path: these rows follow Send To in the File menu. Quit is given its own
    // kind so that MakeItem creates the platform's quit item.
    AppendRows(*this, {QStringLiteral("FileMenu")},
               {
                   {S, "FileSendPrintSeparator", "-", nullptr, false},
                   {P, "FilePageSetup", "Page Setup…", "Cmd+Shift+P", true},
                   {P, "FilePrint", "Print…", "Cmd+P", true},
                   {P, "FilePrintBarcodeReport", "Print Barcode Report…", "Cmd+Option+P", true},
                   {S, "FilePrintCloseSeparator", "-", nullptr, false},
                   {P, "FileClose", "Close", "Cmd+W", true},
                   {S, "UntitledMenu13", "-", nullptr, false},
                   {Kind::Quit, "FileQuit", "&Quit", "Cmd+Q", true},
               });
}

void MainMenuBar::EditMenu()
{
    // Six rows carry a text command: Undo, Cut, Copy, Paste, Delete and Select All. The first four
    // have auto-enabling off and the last two have it on. Copy Picture and Copy Vector Graphics
    // carry none, although they sit among the clipboard rows. Settings uses the preferences kind
    // and so gets the platform's own item class.
    BuildMenu(*this, {P, "EditMenu", "Edit", "", false},
              {
                  {P, "EditUndo", "Undo", "Cmd+Z", false, TextCommands::Undo},
                  {S, "UntitledMenu11", "-", nullptr, false},
                  {P, "EditCut", "Cut", "Cmd+X", false, TextCommands::Cut},
                  {P, "EditCopy", "Copy", "Cmd+C", false, TextCommands::Copy},
                  {P, "EditCopyPicture", "Copy Picture", "Cmd+Option+C", true},
                  {P, "EditCopyVectorGraphics", "Copy Vector Graphics", "Cmd+Shift+C", true},
                  {P, "EditPaste", "Paste", "Cmd+V", false, TextCommands::Paste},
                  {P, "EditClear", "&Delete", "", true, TextCommands::Delete},
                  {S, "UntitledSeparator0", "-", nullptr, true},
                  {P, "EditSelectAll", "Select &All", "Cmd+A", true, TextCommands::SelectAll},
                  {S, "UntitledSeparator1", "-", nullptr, true},
                  {P, "EditFind", "Find…", "Cmd+F", true},
                  {S, "EditResetSettingsSeparator", "-", nullptr, true},
                  {P, "EditResetSettings", "Reset Settings", "", true},
                  {P, "EditDropRefusedEntry", "Drop Refused Entry", "", true},
                  {S, "UntitledMenu10", "-", nullptr, false},
                  {Kind::Preferences, "EditSettings", "Settings…", "Cmd+,", true},
              });
}

void MainMenuBar::SymbologiesMenu()
{
    // The ten digits with Cmd+Shift are all taken, running from 1 at EAN-8 to 9 at Code 39 and 0
    // at Code 128. A new symbology therefore needs another key or, like ISMN and QR Code, an empty
    // shortcut. The Symbology Guide in the Window menu uses Cmd+0 without Shift and does not
    // collide.
    BuildMenu(*this, {P, "SymbologiesMenu", "Symbologies", "", false},
              {
                  {P, "SymbologiesEAN8", "EAN-8", "Cmd+Shift+1", true},
                  {P, "SymbologiesEAN13", "EAN-13", "Cmd+Shift+2", true},
                  {S, "SymbologiesSeparator1", "-", nullptr, false},
                  {P, "SymbologiesISBN", "ISBN (Bookland EAN)", "Cmd+Shift+3", true},
                  {P, "SymbologiesISMN", "ISMN", "", true},
                  {P, "SymbologiesISSN", "ISSN", "Cmd+Shift+4", true},
                  {S, "SymbologiesSeparator2", "-", nullptr, false},
                  {P, "SymbologiesUPCA", "UPC-A", "Cmd+Shift+5", true},
                  {P, "SymbologiesUPCANDC", "UPC-A National Drug Code", "", true},
                  {P, "SymbologiesUPCE", "UPC-E", "Cmd+Shift+6", true},
                  {P, "SymbologiesBIPAD", "BIPAD", "", true},
                  {S, "SymbologiesSeparator3", "-", nullptr, false},
                  {P, "SymbologiesI2of5", "I2of5 / ITF Variable", "Cmd+Shift+7", true},
                  {P, "SymbologiesITF14", "ITF-14 / SCC-14", "Cmd+Shift+8", true},
                  {S, "SymbologiesSeparator4", "-", nullptr, false},
                  {P, "SymbologiesCode39", "Code 39", "Cmd+Shift+9", true},
                  {P, "SymbologiesCode93", "Code 93", "", true},
                  {P, "SymbologiesCode128", "Code 128", "Cmd+Shift+0", true},
                  {P, "SymbologiesGS1128", "GS1-128", "", true},
                  {P, "SymbologiesSSCC18", "SSCC-18", "", true},
                  {P, "SymbologiesCodabar", "Codabar", "", true},
                  {S, "SymbologiesSeparator5", "-", nullptr, true},
                  {P, "SymbologiesDataBarOmnidirectional", "DataBar Omnidirectional", "", true},
                  {P, "SymbologiesDataBarTruncated", "DataBar Truncated", "", true},
                  {P, "SymbologiesDataBarStacked", "DataBar Stacked", "", true},
                  {P, "SymbologiesDataBarStackedOmnidirectional", "DataBar Stacked Omnidirectional", "", true},
                  {P, "SymbologiesDataBarLimited", "DataBar Limited", "", true},
                  {P, "SymbologiesDataBarExpanded", "DataBar Expanded", "", true},
                  {P, "SymbologiesDataBarExpandedStacked", "DataBar Expanded Stacked", "", true},
                  {S, "SymbologiesSeparator6", "-", nullptr, true},
                  {P, "SymbologiesQRCode", "QR Code", "", true},
              });
}

void MainMenuBar::AdvancedMenu()
{
    // None of these commands has a key: the separators pass null and the other rows an empty
    // shortcut.
    BuildMenu(*this, {P, "AdvancedMenu", "Advanced", "", false},
              {
                  {P, "AdvancedBarcodeCamera", "Barcode Camera", "", true},
                  {S, "UntitledSeparator2", "-", nullptr, true},
                  {P, "AdvancedEANPrefixes", "EAN Country Prefixes", "", true},
                  {P, "AdvancedGTINImplementationGuide", "GTIN Implementation Guide", "", true},
                  {P, "AdvancedPostScriptNameList", "PostScript Name List", "", true},
                  {S, "UntitledSeparator4", "-", nullptr, true},
                  {P, "AdvancedDigitISBNInformation", "13-Digit ISBN Information", "", true},
                  {P, "AdvancedDigitISBNConverter", "13-Digit ISBN Converter", "", true},
                  {P, "AdvancedISBNCheckDigitCalculator", "ISBN Check Digit Calculator", "", true},
              });
}

void MainMenuBar::WindowMenu()
{
    // Minimize and Zoom have kinds of their own, so MakeItem creates the window item classes for
    // them in place of a plain item.
    BuildMenu(*this, {P, "WindowMenu", "Window", "", true},
              {
                  {Kind::Minimize, "WindowMinimize", "Minimize", "Cmd+M", false},
                  {Kind::Zoom, "WindowZoom", "Zoom", "", false},
                  {S, "WindowMenuSeparator1", "-", nullptr, true},
                  {P, "WindowBringAllToFront", "Bring All to Front", "", false},
                  {S, "WindowMenuSeparator2", "-", nullptr, true},
                  {P, "WindowSymbologyGuide", "Symbology Guide", "Cmd+0", true},
              });
    // The open document windows are listed below the menu's own rows. No
    // command serves "Bring All to Front": it is shown disabled.
    MenuItem* menu = Child(QStringLiteral("WindowMenu"));
    // Comes after BuildMenu, which has just added the menu under this name, so the lookup has
    // something to find.
    SetWindowListMenu(menu);
    // The row is looked up by the name used in the table. If the two names ever differ, the item
    // is skipped without an error and is not disabled here.
    if (MenuItem* bringAll = menu->Child(QStringLiteral("WindowBringAllToFront"))) {
        bringAll->SetEnabled(false);
    }
}

void MainMenuBar::HelpMenu()
{
    // About and Check for Updates use the application kind, so they differ in class from the other
    // rows although they are listed in the same table. What’s New is the one row here with
    // auto-enabling off. Its caption has a typographic apostrophe, which reads correctly because
    // captions are decoded as UTF-8.
    BuildMenu(*this, {P, "HelpMenu", "Help", "", true},
              {
                  {Kind::Application, "AppleAbout", "About Tessaly", "", true},
                  {Kind::Application, "HelpCheckForUpdates", "Check for Updates…", "", true},
                  {P, "HelpVideoTutorial", "Video Tutorial", "", true},
                  {P, "HelpSubscribeToEmailNewsletter", "Subscribe to Email Newsletter", "", true},
                  {S, "UntitledSeparator3", "-", nullptr, true},
                  {P, "HelpWhatsNew", "What’s New in Tessaly", "", false},
                  {S, "UntitledSeparator", "-", nullptr, true},
                  {P, "HelpHelp", "Tessaly Help", "", true},
              });
}

} // namespace MainMenu
