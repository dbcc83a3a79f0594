#pragma once
// The web site's addresses: help and reference pages, the update feed and
// the newsletter all hang off one base address, a setting of its own.

#include <QString>

namespace WebSite {

// A reserved name that resolves nowhere, until a real site is configured.
inline const QString DefaultBaseAddress = QStringLiteral("https://tessaly.invalid");
// Key of the base address in the user-defaults store.
inline const QString BaseAddressKey = QStringLiteral("Web Site Address");

// The override, else the stored address, else the default; without a trailing "/".
QString BaseAddress();
// An address of one's own for this process (tests); empty text drops it.
void SetBaseAddress(const QString& address);

// The base of the page links: "<base>/app/links/desktop/".
QString LinkBase();
// The base address as printed for people: without its scheme ("tessaly.invalid").
QString DisplayAddress();
// "<base>/app/sparkle/tessaly-26-linux.xml".
QString FeedAddress();

// Whether a host is a reserved name that resolves nowhere ("invalid" and the
// names under it): the address of an unconfigured site, never looked up.
bool IsReservedHost(const QString& host);

// Whether a real site is configured: the base address is an https address
// whose host is not a reserved one.
bool IsConfigured();

// Whether an address may be handed to the browser: it parses strictly as an
// https address with a host.
bool IsOpenableAddress(const QString& address);

} // namespace WebSite
