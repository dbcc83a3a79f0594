#include "platform/forms/SystemSymbols.h"

#include "platform/Errors.h"
#include "platform/forms/DesktopMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QStyle>

namespace Platform {

namespace {

struct SymbolImage {
    QStringList themeNames;
    QStyle::StandardPixmap fallback;
};

const QHash<QString, SymbolImage>& Symbols()
{
    constexpr auto none = QStyle::SP_CustomBase;
    static const QHash<QString, SymbolImage> symbols = {
        {"arrow.uturn.backward", {{"edit-undo"}, QStyle::SP_ArrowBack}},
        {"scissors", {{"edit-cut"}, none}},
        {"document.on.document", {{"edit-copy"}, QStyle::SP_FileIcon}},
        {"photo.on.rectangle", {{"image-x-generic"}, none}},
        {"beziercurve", {{"draw-bezier-curves", "draw-path"}, none}},
        {"document.on.clipboard", {{"edit-paste"}, none}},
        {"trash", {{"edit-delete", "user-trash"}, QStyle::SP_TrashIcon}},
        {"character.textbox", {{"edit-select-all"}, none}},
        {"text.page.badge.magnifyingglass", {{"edit-find"}, QStyle::SP_FileDialogContentsView}},
        {"arrow.counterclockwise", {{"edit-undo", "view-refresh"}, QStyle::SP_BrowserReload}},
        {"gear", {{"preferences-system", "configure"}, QStyle::SP_FileDialogDetailedView}},
        {"barcode.viewfinder", {{"camera-photo", "camera-web"}, none}},
        {"list.bullet", {{"view-list-details", "format-list-unordered"}, QStyle::SP_FileDialogListView}},
        {"safari", {{"internet-web-browser", "applications-internet"}, QStyle::SP_DriveNetIcon}},
        {"numbers.rectangle", {{"accessories-calculator"}, none}},
        {"square.grid.3x2", {{"view-grid", "window"}, QStyle::SP_FileDialogDetailedView}},
        {"minus.rectangle", {{"window-minimize"}, QStyle::SP_TitleBarMinButton}},
        {"square.arrowtriangle.4.outward", {{"window-maximize", "zoom-fit-best"}, QStyle::SP_TitleBarMaxButton}},
        {"info.circle", {{"help-about", "dialog-information"}, QStyle::SP_MessageBoxInformation}},
        {"arrow.trianglehead.2.clockwise.rotate.90", {{"system-software-update"}, none}},
        {"arrow.triangle.2.circlepath", {{"view-refresh"}, QStyle::SP_BrowserReload}},
        {"arrow.2.circlepath", {{"view-refresh"}, QStyle::SP_BrowserReload}},
        {"play.rectangle.fill", {{"media-playback-start"}, QStyle::SP_MediaPlay}},
        {"envelope.badge", {{"mail-message-new", "mail-unread"}, none}},
        {"sparkles", {{"starred", "emblem-favorite"}, none}},
        {"book.pages", {{"help-contents", "help-browser"}, QStyle::SP_DialogHelpButton}},
        {"questionmark.circle", {{"help-faq", "help-browser"}, QStyle::SP_MessageBoxQuestion}},
    };
    return symbols;
}

} // namespace

QIcon SystemSymbolIcon(const QString& symbolName)
{
    const auto it = Symbols().find(symbolName);
    if (it == Symbols().end()) {
        return {};
    }
    for (const QString& name : it->themeNames) {
        const QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull()) {
            return icon;
        }
    }
    if (it->fallback != QStyle::SP_CustomBase && qApp && QApplication::style()) {
        return QApplication::style()->standardIcon(it->fallback);
    }
    return {};
}

bool SetSystemSymbol(MenuItem* item, const QString& symbolName, const QString& description)
{
    if (!item) {
        throw NilObjectException(QStringLiteral("No menu item for the symbol."));
    }
    const QIcon icon = SystemSymbolIcon(symbolName);
    if (icon.isNull()) {
        return false;
    }
    item->SetIcon(icon);
    item->Action()->setToolTip(description);
    return true;
}

bool SetSystemSymbol(MenuItem* item, const QStringList& symbolNames, const QString& description)
{
    for (const QString& name : symbolNames) {
        if (SetSystemSymbol(item, name, description)) {
            return true;
        }
    }
    return false;
}

} // namespace Platform
