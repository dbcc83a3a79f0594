#pragma once
// Commands of the main menu that the application object serves: the
// Symbologies items, which open a new editor window, and the items that open
// a page of the web site in the default browser.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace MainMenu {

// The editor window class that a Symbologies item opens; empty for other names.
QString EditorClassForItem(const QString& itemName);

// Registers an application handler for each Symbologies item: it opens a new
// editor window of the item's class, starting from the symbology's stored
// defaults, without recording an access, and returns true once the window is
// shown (false while no editor of that class is registered).
void AddSymbologyMenuHandlers();
// The names of the items those handlers serve.
QStringList SymbologyMenuItemNames();

// The web site until one is configured: a reserved name that resolves nowhere.
inline const QString DefaultWebSiteAddress = QStringLiteral("https://tessaly.invalid");
// The base of a site's page links: "<site>/app/links/desktop/".
QString WebLinkBaseOf(const QString& siteAddress);
// The base of the web site's page links, ending in "/app/links/desktop/".
QString WebLinkBase();
// Where the base comes from: the application installs its setting here.
// Without one the base is the default web site's.
void SetWebLinkBaseSource(std::function<QString()> source);
// Whether a host is a reserved name that resolves nowhere ("invalid" and the
// names under it): the address of an unconfigured site, never looked up.
bool IsReservedHost(const QString& host);
// Whether the link base names a web site at all: its host is no reserved name.
bool WebSiteIsConfigured();
// Whether an address may be handed to the browser: it parses strictly as an
// https address with a host.
bool IsOpenableAddress(const QString& address);

// The link base followed directly by the path, nothing inserted or escaped.
QString GetTessalyURL(const QString& path);
// Opens GetTessalyURL(path) with the opener (the default browser unless set).
void GotoTessalyURL(const QString& path);
// As GotoTessalyURL, but only an openable address (IsOpenableAddress) is
// opened, since the link base comes from a setting; false otherwise.
bool GotoCheckedTessalyURL(const QString& path);
// Opens an address with the opener (the default browser unless set; when
// no program takes it, a message over the active window says so). Without an
// opener set, a page of a reserved host (no web site configured) is not
// looked for: a message says that no web site is configured.
void OpenUrl(const QUrl& url);
void SetUrlOpener(std::function<void(const QUrl&)> opener);

// Registers the application handlers of the items that open web pages:
// "GTIN Implementation Guide", "13-Digit ISBN Information", "13-Digit ISBN
// Converter", "Video Tutorial" and "Tessaly Help".
void AddWebLinkMenuHandlers();
QStringList WebLinkMenuItemNames();

} // namespace MainMenu
