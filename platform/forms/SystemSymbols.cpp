/*
 * Turns a symbol name into a picture by asking the desktop theme first and the application's own
 * drawings second, and hangs that picture on menu items. Setting a symbol goes through the same
 * lookup as asking for an icon, and then records the symbol name as a property of the item's
 * action. That record is the link to the later pass over a menu, which reads it back to replace
 * theme icons with drawings. The pass therefore only affects items that got their picture here,
 * and it has to run after they got it.
 */
#include "platform/forms/SystemSymbols.h"

#include "platform/Errors.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/SymbolDrawings.h"

#include <QAction>
#include <QHash>

namespace Platform {

namespace {

// The theme icons tried for each name, best first; every name also has a
// drawing of our own.
const QHash<QString, QStringList>& Symbols()
{
    // Built once, on the first call, and kept until the program ends, so iterators and references
    // into it stay valid. An empty list means that no theme icon is listed, not that the name is
    // unknown: the key alone is what allows the drawing in SystemSymbolIcon.
    static const QHash<QString, QStringList> symbols = {
        {"chevron.left", {"go-previous"}},
        {"chevron.right", {"go-next"}},
        {"chevron.left.square", {}},
        {"chevron.right.square", {}},
        {"info.circle", {"help-about", "dialog-information"}},
        {"arrow.trianglehead.2.clockwise.rotate.90", {"system-software-update"}},
        {"arrow.triangle.2.circlepath", {"view-refresh"}},
        {"arrow.2.circlepath", {"view-refresh"}},
        {"gear", {"preferences-system", "configure"}},
        {"plus", {"list-add", "document-new"}},
        {"arrow.up.right", {"document-open", "go-jump"}},
        {"square.and.arrow.down", {"document-save", "document-save-as"}},
        {"square.and.arrow.up", {"document-send", "emblem-shared"}},
        {"doc", {"document-new", "text-x-generic"}},
        {"text.page", {"document-page-setup", "text-x-generic"}},
        {"folder", {"folder"}},
        {"printer", {"document-print", "printer"}},
        {"checkmark.seal.text.page", {"document-print-preview", "x-office-document"}},
        {"xmark", {"window-close", "process-stop"}},
        {"arrow.uturn.backward", {"edit-undo"}},
        {"scissors", {"edit-cut"}},
        {"document.on.document", {"edit-copy"}},
        {"photo.on.rectangle", {"image-x-generic"}},
        {"beziercurve", {"draw-bezier-curves", "draw-path"}},
        {"document.on.clipboard", {"edit-paste"}},
        {"trash", {"edit-delete", "user-trash"}},
        {"character.textbox", {"edit-select-all"}},
        {"magnifyingglass", {"edit-find", "system-search"}},
        {"text.page.badge.magnifyingglass", {"edit-find"}},
        {"arrow.counterclockwise", {"edit-undo", "view-refresh"}},
        {"barcode.viewfinder", {"camera-photo", "camera-web"}},
        {"list.bullet", {"view-list-details", "format-list-unordered"}},
        {"safari", {"internet-web-browser", "applications-internet"}},
        {"numbers.rectangle", {"accessories-calculator"}},
        {"square.grid.3x2", {"view-grid", "window"}},
        {"minus.rectangle", {"window-minimize"}},
        {"square.arrowtriangle.4.outward", {"window-maximize", "zoom-fit-best"}},
        {"play.rectangle.fill", {"media-playback-start"}},
        {"envelope.badge", {"mail-message-new", "mail-unread"}},
        {"sparkles", {"starred", "emblem-favorite"}},
        {"book.pages", {"help-contents", "help-browser"}},
        {"questionmark.circle", {"help-faq", "help-contents", "help-browser"}},
        // Pictures of the application's own, drawn by us only.
        {"barcode", {}},
        {"barcode.margins", {}},
        {"barcode.border", {}},
        {"barcode.trim", {}},
        {"barcode.widths", {}},
        {"barcode.text", {}},
        {"barcode.text.above", {}},
        {"barcode.addon", {}},
        {"barcode.indicator", {}},
        {"barcode.stacked", {}},
        {"barcode.stack", {}},
        {"qrcode", {}},
        {"star", {"starred", "emblem-favorite"}},
        {"cart", {}},
        {"shippingbox", {"package-x-generic"}},
        {"cube", {}},
        {"ticket", {}},
        {"staroflife", {}},
        {"video", {"camera-video", "camera-web"}},
        {"web.camera", {"camera-web", "camera-video"}},
        {"rectangle", {}},
        {"checkerboard", {}},
        {"rectangle.pattern.checkered", {}},
        {"arrow.up.and.down", {}},
        {"paintpalette", {"applications-graphics"}},
        {"textformat", {}},
    };
    return symbols;
}

QIcon ThemeIcon(const QString& name)
{
    // An empty name gives a null icon without asking the theme.
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

// The theme's image for a symbol name: the icons listed for it, then the one
// named with dashes for dots; null when the theme has none.
QIcon ThemeSymbolIcon(const QString& symbolName)
{
    if (symbolName.isEmpty()) {
        return {};
    }
    const auto it = Symbols().constFind(symbolName);
    if (it != Symbols().constEnd()) {
        // The first icon the theme has wins, so the order of a list matters: "printer" takes
        // "document-print" and reaches "printer" only when the theme lacks the former.
        for (const QString& name : *it) {
            const QIcon icon = ThemeIcon(name);
            if (!icon.isNull()) {
                return icon;
            }
        }
    }
    // Reached by unlisted names too, and by listed ones whose icons are all absent:
    // "chevron.left.square" has an empty list and is looked up as "chevron-left-square".
    QString dashed = symbolName;
    dashed.replace(QLatin1Char('.'), QLatin1Char('-'));
    return ThemeIcon(dashed);
}

// The action property that keeps the symbol name an item's image was made for.
const char* const kSymbolProperty = "systemSymbol";

} // namespace

QIcon SystemSymbolIcon(const QString& symbolName)
{
    if (const QIcon icon = ThemeSymbolIcon(symbolName); !icon.isNull()) {
        return icon;
    }
    // The table decides whether a drawing is requested, so a new drawing needs a row in Symbols()
    // before this function returns it, even if the row's list is empty.
    return Symbols().contains(symbolName) ? DrawnSymbolIcon(symbolName) : QIcon();
}

void UseOwnSymbolDrawings(MenuItem* menu)
{
    if (!menu) {
        throw NilObjectException(QStringLiteral("No menu for the symbols."));
    }
    // Covers the menu's direct items; submenus are not entered and need a call of their own.
    for (std::int64_t i = 0; i < menu->Count(); ++i) {
        MenuItem* item = menu->MenuAt(i);
        // An action that never had the property yields an empty string here, and the item is then
        // left alone.
        const QString name = item->Action()->property(kSymbolProperty).toString();
        if (const QIcon drawn = DrawnSymbolIcon(name); !name.isEmpty() && !drawn.isNull()) {
            // The property stays as it was, so the pass can be repeated after further items have
            // been given symbols.
            item->SetIcon(drawn);
        }
    }
}

bool SetSystemSymbol(MenuItem* item, const QString& symbolName, const QString& description)
{
    if (!item) {
        throw NilObjectException(QStringLiteral("No menu item for the symbol."));
    }
    const QIcon icon = SystemSymbolIcon(symbolName);
    // Leaves before anything is changed: on false the item still has its former image, tooltip and
    // recorded name.
    if (icon.isNull()) {
        return false;
    }
    item->SetIcon(icon);
    // Keeps the symbol name rather than the theme icon's name, because UseOwnSymbolDrawings looks
    // up the drawing by it.
    item->Action()->setProperty(kSymbolProperty, symbolName);
    item->Action()->setToolTip(description);
    return true;
}

bool SetSystemSymbol(MenuItem* item, const QStringList& symbolNames, const QString& description)
{
    // The item records the name that succeeded, not the first one tried. With an empty list the
    // result is false, and a null item goes unnoticed because the check sits in the single-name
    // overload.
    for (const QString& name : symbolNames) {
        if (SetSystemSymbol(item, name, description)) {
            return true;
        }
    }
    return false;
}

} // namespace Platform
