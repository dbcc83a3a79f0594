// The application's menu bar: its installation, the View menu and the
// symbols and icons of the items.

#include "app/App.h"

#include "controls/MBSExtensions.h"
#include "editor/SymbologyEditorWindow.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/menus/MenuItems.h"
#include "output/LocalApplication.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/forms/SystemSymbols.h"

#include <QIcon>
#include <QPixmap>

void App::InstallMenuBar()
{
    // This is the same shared bar whose menus InitializeMenus walks at its end.
    Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
}

namespace {

// One line of a symbol table. The item is given as a function rather than a pointer, so it is
// looked up only when SetSymbols reaches the row, not when the table is written.
struct SymbolRow {
    Platform::MenuItem* (*item)();
    const char* symbol;
    const char* description;
};

void SetSymbols(std::initializer_list<SymbolRow> rows)
{
    for (const SymbolRow& row : rows) {
        // Both texts are read as Latin-1, so the tables must keep to characters of that set.
        MBSExtensions::SetSystemSymbol(row.item(), QString::fromLatin1(row.symbol),
                                       QString::fromLatin1(row.description));
    }
}

} // namespace

// Runs in Event_Opening before the preferences are loaded. An item missing from a fetched call
// throws NilObjectException, which leaves Event_Opening early: no preferences, engine or first
// windows follow.
void App::InitializeMenus()
{
    namespace M = MainMenu;
    using Types = BarcodeOutput::LocalApplication::ApplicationTypes;
    // Turns a null item into an exception that names it, for example "No menu item AppleAbout",
    // and otherwise hands the item straight through so that calls can be nested.
    auto fetched = [](Platform::MenuItem* item, const char* name) {
        if (!item) {
            throw Platform::NilObjectException(QStringLiteral("No menu item ") + QLatin1String(name));
        }
        return item;
    };
    // This item is closed before any symbols are given out and has no row in the tables below,
    // unlike the EPS, PNG, TIFF and PDF items.
    fetched(M::FileSaveAsBMP(), "FileSaveAsBMP")->Close();
    // The View menu the editor windows share stands right after Edit.
    CreateViewMenu();

    auto* about = fetched(M::AppleAbout(), "AppleAbout");
    MBSExtensions::SetSystemSymbol(about, QStringLiteral("info.circle"), QStringLiteral("Info"));
    MBSExtensions::SetSystemSymbol(fetched(M::HelpCheckForUpdates(), "HelpCheckForUpdates"),
                                   QStringList{QStringLiteral("arrow.trianglehead.2.clockwise.rotate.90"),
                                               QStringLiteral("arrow.triangle.2.circlepath"),
                                               QStringLiteral("arrow.2.circlepath")},
                                   QStringLiteral("Arrows"));
    MBSExtensions::SetSystemSymbol(fetched(M::EditSettings(), "EditSettings"), QStringLiteral("gear"),
                                   QStringLiteral("Gear"));
    // FileSendTo itself takes a symbol here; the items for the single applications take the icons
    // of those applications in the loop further down.
    SetSymbols({
        {M::FileNewBarcode, "plus", "Plus"},
        {M::FileOpenEPSBarcode, "arrow.up.right", "Up Arrow"},
        {M::FileSaveAsEPS, "square.and.arrow.down", "Down Arrow"},
        {M::FileSaveAsPNG, "square.and.arrow.down", "Down Arrow"},
        {M::FileSaveAsTIFF, "square.and.arrow.down", "Down Arrow"},
        {M::FileSaveAsPDF, "square.and.arrow.down", "Down Arrow"},
        {M::FileSendTo, "square.and.arrow.up", "Share Icon"},
    });

    // Every Send To item is fetched before any icon is set; an application
    // that cannot be found or read costs only its own item the icon.
    const std::pair<Platform::MenuItem*, Types> sendTo[] = {
        {fetched(M::FileSendToIllustrator(), "FileSendToIllustrator"), Types::Illustrator},
        {fetched(M::FileSendToPhotoshop(), "FileSendToPhotoshop"), Types::Photoshop},
        {fetched(M::FileSendToInDesign(), "FileSendToInDesign"), Types::InDesign},
        {fetched(M::FileSendToPreviewPaint(), "FileSendToPreviewPaint"), Types::Preview},
        {fetched(M::FileSendToAcrobat(), "FileSendToAcrobat"), Types::Acrobat},
        {fetched(M::FileSendToDistiller(), "FileSendToDistiller"), Types::Distiller},
    };
    for (const auto& [item, type] : sendTo) {
        // The try stands inside the loop, so a failure for Photoshop, say, still leaves InDesign
        // and those after it to be handled.
        try {
            const auto icon = BarcodeOutput::LocalApplication::Application(type)->IconSmall();
            // An application without a small icon gets an empty QIcon, which clears whatever the
            // item had, whereas an exception before this call leaves the item's icon unchanged.
            // QPixmap needs the GUI application object to exist, so this cannot run before it.
            item->SetIcon(icon ? QIcon(QPixmap::fromImage(icon->Image())) : QIcon());
        } catch (const std::exception&) {
            // This item goes without an icon.
        }
    }

    // Each row touches only its own item, so the order of rows has no effect on the order of the
    // menus. An item added to the menu bar needs a row here, or a call of its own, to get a symbol
    // from this method.
    SetSymbols({
        {M::FilePageSetup, "text.page", "Page"},
        {M::FilePrint, "printer", "Printer"},
        {M::FilePrintBarcodeReport, "checkmark.seal.text.page", "Report"},
        {M::FileClose, "xmark", "X"},
        {M::EditUndo, "arrow.uturn.backward", "Back Arrow"},
        {M::EditCut, "scissors", "Scissors"},
        {M::EditCopy, "document.on.document", "Documents"},
        {M::EditCopyPicture, "photo.on.rectangle", "Photo"},
        {M::EditCopyVectorGraphics, "beziercurve", "Bezier Curve"},
        {M::EditPaste, "document.on.clipboard", "Document On Clipboard"},
        {M::EditClear, "trash", "Trash"},
        {M::EditSelectAll, "character.textbox", "Text Box"},
        {M::EditFind, "text.page.badge.magnifyingglass", "Magnifying Glass"},
        {M::EditResetSettings, "arrow.counterclockwise", "Counterclockwise Arrow"},
        {M::AdvancedBarcodeCamera, "barcode.viewfinder", "Barcode Camera"},
        {M::AdvancedEANPrefixes, "list.bullet", "List"},
        {M::AdvancedGTINImplementationGuide, "safari", "Compass"},
        {M::AdvancedPostScriptNameList, "list.bullet", "List"},
        {M::AdvancedDigitISBNInformation, "safari", "Compass"},
        {M::AdvancedDigitISBNConverter, "safari", "Compass"},
        {M::AdvancedISBNCheckDigitCalculator, "numbers.rectangle", "Numbers"},
        {M::WindowSymbologyGuide, "square.grid.3x2", "Window"},
        {M::HelpVideoTutorial, "play.rectangle.fill", "Play"},
        {M::HelpSubscribeToEmailNewsletter, "envelope.badge", "Envelope"},
        {M::HelpWhatsNew, "sparkles", "Sparkles"},
    });
    // The result tells whether the symbol could be set. When "book.pages" is refused, the same
    // item gets "questionmark.circle" instead, so Help is not left bare for want of the first
    // name. The other calls in this method ignore their result.
    if (!MBSExtensions::SetSystemSymbol(fetched(M::HelpHelp(), "HelpHelp"), QStringLiteral("book.pages"),
                                        QStringLiteral("Book"))) {
        MBSExtensions::SetSystemSymbol(fetched(M::HelpHelp(), "HelpHelp"), QStringLiteral("questionmark.circle"),
                                       QStringLiteral("Question Mark"));
    }
    // The menus show our monochrome drawings alone, whatever icons the
    // desktop's theme has: one family of images in either appearance.
    Platform::DesktopMenuBar* bar = MainMenu::MainMenuBar::Instance();
    // Runs last and covers the menus on the bar at this moment, from 0 to Count() - 1. A menu put
    // on the bar after this loop is not switched to our own drawings, so new menus must be created
    // above it.
    for (std::int64_t i = 0; i < bar->Count(); ++i) {
        Platform::UseOwnSymbolDrawings(bar->MenuAt(i));
    }
}

// The menu is built by SymbologyEditorWindow, whose windows share it; InitializeMenus must call
// this before its closing loop over the bar.
void App::CreateViewMenu()
{
    SymbologyEditorWindow::CreateViewMenu();
}
