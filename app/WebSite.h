#pragma once
// The web site's addresses: help and reference pages, the update feed and
// the newsletter all hang off one base address, a setting of its own. Its
// default and the test of a reserved host are the web links' own
// (MainMenu::DefaultWebSiteAddress, MainMenu::IsReservedHost).

#include <QString>

namespace WebSite {

// Key of the base address in the user-defaults store.
inline const QString BaseAddressKey = QStringLiteral("Web Site Address");

// The override, else the stored address, else MainMenu::DefaultWebSiteAddress;
// without a trailing "/".
QString BaseAddress();
// An address of one's own for this process (tests); empty text drops it.
void SetBaseAddress(const QString& address);

// The base of the page links: "<base>/app/links/desktop/".
QString LinkBase();
// The base address as printed for people: without its scheme ("tessaly.invalid").
QString DisplayAddress();
// "<base>/app/sparkle/tessaly-26-linux.xml".
QString FeedAddress();

// Whether a real site is configured: the base address is an https address
// whose host is not a reserved one.
bool IsConfigured();

} // namespace WebSite
