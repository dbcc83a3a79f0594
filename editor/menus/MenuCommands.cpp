/*
 * Ties menu item names to actions through application handlers: symbology items open editor
 * windows, web items open a page address. A web path is joined to the link base, and the result
 * goes through OpenUrl to the installed opener, to a message for a reserved host, or to the
 * default browser. The base source and the opener are process-wide and read at the time of use, so
 * replacing either one also changes what handlers registered earlier do.
 */
#include "editor/menus/MenuCommands.h"

#include "catalogue/forms/OpenEditor.h"
#include "platform/MessageText.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/Dialogs.h"

#include <QApplication>

#include <array>

namespace MainMenu {

namespace {

struct WebLinkItem {
    const char* itemName;
    const char* path;
};

// Both the handlers and WebLinkMenuItemNames are made from this table, so a new row reaches the
// two together.
constexpr std::array<WebLinkItem, 5> kWebLinkItems = {{
    {"AdvancedGTINImplementationGuide", "menu/advanced/gtin/guide"},
    {"AdvancedDigitISBNInformation", "menu/advanced/isbn/information"},
    {"AdvancedDigitISBNConverter", "menu/advanced/isbn/converter"},
    {"HelpVideoTutorial", "menu/help/tutorial"},
    {"HelpHelp", "menu/help/7"},
}};

// An empty function here means that no source is installed.
std::function<QString()>& BaseSource()
{
    static std::function<QString()> source;
    return source;
}

std::function<void(const QUrl&)>& Opener()
{
    static std::function<void(const QUrl&)> opener;
    return opener;
}

} // namespace

QString EditorClassForItem(const QString& itemName)
{
    return Zephral::EditorClassForMenuItem(itemName);
}

void AddSymbologyMenuHandlers()
{
    for (const Zephral::EditorClass& editor : Zephral::EditorClasses()) {
        if (editor.MenuItem.isEmpty()) continue;
        // The handler runs long after this loop, so it captures its own copy of the class name.
        const QString windowClass = editor.WindowClass;
        // No preset: the QR Code editor keeps the content kind of its stored defaults.
        Platform::AddApplicationMenuHandler(
            editor.MenuItem, [windowClass] { return Zephral::OpenEditorWindowOfClass(windowClass, -1) != nullptr; });
    }
}

QStringList SymbologyMenuItemNames()
{
    QStringList names;
    for (const Zephral::EditorClass& editor : Zephral::EditorClasses()) {
        if (!editor.MenuItem.isEmpty()) names << editor.MenuItem;
    }
    return names;
}

QString WebLinkBaseOf(const QString& siteAddress)
{
    // The site address should come without a trailing slash, since one is added here.
    return siteAddress + QStringLiteral("/app/links/desktop/");
}

QString WebLinkBase()
{
    // This tests whether a source is installed, not what it returns: its result is used as it
    // stands, with no fallback to the default.
    if (BaseSource()) {
        return BaseSource()();
    }
    return WebLinkBaseOf(DefaultWebSiteAddress);
}

void SetWebLinkBaseSource(std::function<QString()> source)
{
    // Setting an empty function brings the default base back.
    BaseSource() = std::move(source);
}

bool IsReservedHost(const QString& host)
{
    const QString name = host.toLower();
    // The leading dot keeps the match to whole labels: "tessaly.invalid" is reserved, "notinvalid"
    // is not.
    return name == QLatin1String("invalid") || name.endsWith(QLatin1String(".invalid"));
}

bool WebSiteIsConfigured()
{
    return !IsReservedHost(QUrl(WebLinkBase(), QUrl::StrictMode).host());
}

bool IsOpenableAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QString GetTessalyURL(const QString& path)
{
    return WebLinkBase() + path;
}

void GotoTessalyURL(const QString& path)
{
    OpenUrl(QUrl(GetTessalyURL(path)));
}

bool GotoCheckedTessalyURL(const QString& path)
{
    const QString address = GetTessalyURL(path);
    if (!IsOpenableAddress(address)) {
        return false;
    }
    // Parsed in the same strict mode as the check, so the address opened is the one that passed.
    OpenUrl(QUrl(address, QUrl::StrictMode));
    // True means the address was handed to OpenUrl; a reserved https host also passes the check
    // and ends in the message there.
    return true;
}

void OpenUrl(const QUrl& url)
{
    // An installed opener comes first and so receives reserved hosts too.
    if (Opener()) {
        Opener()(url);
        return;
    }
    // A page of a site that is not configured (a reserved host) is not
    // looked for: the user is told that there is no site.
    if (IsReservedHost(url.host())) {
        Platform::MessageDialogRequest request;
        request.Message = QStringLiteral("No web site address is configured.");
        // The path, query and fragment are cut off, so the message quotes the site, not the page.
        request.Explanation =
            QStringLiteral("This page is on the Tessaly web site, and no web site is configured (the web site "
                           "setting is %1), so nothing was opened.")
                .arg(Platform::QuotedInMessage(
                    url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString()));
        request.Icon = Platform::MessageDialogRequest::IconTypes::Caution;
        Platform::Dialogs::Current().ShowMessage(request, QApplication::activeWindow());
        return;
    }
    Platform::OpenWithDefaultTelling(url);
}

void SetUrlOpener(std::function<void(const QUrl&)> opener)
{
    Opener() = std::move(opener);
}

void AddWebLinkMenuHandlers()
{
    for (const WebLinkItem& item : kWebLinkItems) {
        const QString path = QString::fromLatin1(item.path);
        // Only the path is captured; the link base is read when the item is chosen.
        Platform::AddApplicationMenuHandler(QString::fromLatin1(item.itemName), [path] {
            GotoTessalyURL(path);
            return true;
        });
    }
}

QStringList WebLinkMenuItemNames()
{
    QStringList names;
    for (const WebLinkItem& item : kWebLinkItems) {
        names << QString::fromLatin1(item.itemName);
    }
    return names;
}

} // namespace MainMenu
