#include "platform/forms/SystemSymbols.h"

#include "platform/Errors.h"
#include "platform/forms/DesktopMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace Platform {

namespace {

// Our own chevron, for a theme without one.
QIcon Chevron(bool left)
{
    QIcon icon;
    for (const int side : {16, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), side / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const double s = side / 16.0;
        const double tip = left ? 5.5 * s : 10.5 * s;
        const double back = left ? 10.5 * s : 5.5 * s;
        p.drawPolyline(QPolygonF({QPointF(back, 3 * s), QPointF(tip, 8 * s), QPointF(back, 13 * s)}));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon LeftChevron()
{
    return Chevron(true);
}

QIcon RightChevron()
{
    return Chevron(false);
}

struct SymbolImage {
    QStringList themeNames;
    QStyle::StandardPixmap fallback;
    QIcon (*drawn)() = nullptr;
};

const QHash<QString, SymbolImage>& Symbols()
{
    constexpr auto none = QStyle::SP_CustomBase;
    static const QHash<QString, SymbolImage> symbols = {
        {"chevron.left", {{"go-previous"}, none, &LeftChevron}},
        {"chevron.right", {{"go-next"}, none, &RightChevron}},
        {"info.circle", {{"help-about", "dialog-information"}, QStyle::SP_MessageBoxInformation}},
        {"arrow.trianglehead.2.clockwise.rotate.90", {{"system-software-update"}, none}},
        {"arrow.triangle.2.circlepath", {{"view-refresh"}, QStyle::SP_BrowserReload}},
        {"arrow.2.circlepath", {{"view-refresh"}, QStyle::SP_BrowserReload}},
        {"gear", {{"preferences-system", "configure"}, QStyle::SP_FileDialogDetailedView}},
        {"plus", {{"list-add", "document-new"}, none}},
        {"arrow.up.right", {{"document-open", "go-jump"}, QStyle::SP_DialogOpenButton}},
        {"square.and.arrow.down", {{"document-save", "document-save-as"}, QStyle::SP_DialogSaveButton}},
        {"square.and.arrow.up", {{"document-send", "emblem-shared"}, none}},
        {"doc", {{"document-new", "text-x-generic"}, QStyle::SP_FileIcon}},
        {"text.page", {{"document-page-setup", "text-x-generic"}, QStyle::SP_FileIcon}},
        {"folder", {{"folder"}, QStyle::SP_DirIcon}},
        {"printer", {{"document-print", "printer"}, none}},
        {"checkmark.seal.text.page", {{"document-print-preview", "x-office-document"}, none}},
        {"xmark", {{"window-close", "process-stop"}, QStyle::SP_DialogCloseButton}},
        {"arrow.uturn.backward", {{"edit-undo"}, QStyle::SP_ArrowBack}},
        {"scissors", {{"edit-cut"}, none}},
        {"document.on.document", {{"edit-copy"}, QStyle::SP_FileIcon}},
        {"photo.on.rectangle", {{"image-x-generic"}, none}},
        {"beziercurve", {{"draw-bezier-curves", "draw-path"}, none}},
        {"document.on.clipboard", {{"edit-paste"}, none}},
        {"trash", {{"edit-delete", "user-trash"}, QStyle::SP_TrashIcon}},
        {"character.textbox", {{"edit-select-all"}, none}},
        {"magnifyingglass", {{"edit-find", "system-search"}, QStyle::SP_FileDialogContentsView}},
        {"text.page.badge.magnifyingglass", {{"edit-find"}, QStyle::SP_FileDialogContentsView}},
        {"arrow.counterclockwise", {{"edit-undo", "view-refresh"}, QStyle::SP_BrowserReload}},
        {"barcode.viewfinder", {{"camera-photo", "camera-web"}, none}},
        {"list.bullet", {{"view-list-details", "format-list-unordered"}, QStyle::SP_FileDialogListView}},
        {"safari", {{"internet-web-browser", "applications-internet"}, QStyle::SP_DriveNetIcon}},
        {"numbers.rectangle", {{"accessories-calculator"}, none}},
        {"square.grid.3x2", {{"view-grid", "window"}, QStyle::SP_FileDialogDetailedView}},
        {"minus.rectangle", {{"window-minimize"}, QStyle::SP_TitleBarMinButton}},
        {"square.arrowtriangle.4.outward", {{"window-maximize", "zoom-fit-best"}, QStyle::SP_TitleBarMaxButton}},
        {"play.rectangle.fill", {{"media-playback-start"}, QStyle::SP_MediaPlay}},
        {"envelope.badge", {{"mail-message-new", "mail-unread"}, none}},
        {"sparkles", {{"starred", "emblem-favorite"}, none}},
        {"book.pages", {{"help-contents", "help-browser"}, QStyle::SP_DialogHelpButton}},
        {"questionmark.circle", {{"help-faq", "help-contents", "help-browser"}, QStyle::SP_MessageBoxQuestion}},
    };
    return symbols;
}

QIcon ThemeIcon(const QString& name)
{
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

} // namespace

QIcon SystemSymbolIcon(const QString& symbolName)
{
    if (symbolName.isEmpty()) {
        return {};
    }
    const auto it = Symbols().constFind(symbolName);
    if (it != Symbols().constEnd()) {
        for (const QString& name : it->themeNames) {
            const QIcon icon = ThemeIcon(name);
            if (!icon.isNull()) {
                return icon;
            }
        }
    }
    QString dashed = symbolName;
    dashed.replace(QLatin1Char('.'), QLatin1Char('-'));
    if (const QIcon icon = ThemeIcon(dashed); !icon.isNull()) {
        return icon;
    }
    if (it == Symbols().constEnd()) {
        return {};
    }
    if (it->drawn) {
        return it->drawn();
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
