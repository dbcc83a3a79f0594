/*
 * Works out the site's base address afresh on each call and derives the other addresses from it,
 * so a changed override takes effect at the next call. Nothing is kept here except the override
 * itself.
 */
#include "app/WebSite.h"

#include "editor/menus/MenuCommands.h"
#include "settings/Preferences.h"

#include <QUrl>

namespace {
QString sOverride;
}

namespace WebSite {

QString BaseAddress()
{
    QString address = sOverride;
    if (address.isEmpty()) {
        try {
            if (auto store = Preferences::Prefs()) {
                address = store->StringValue(BaseAddressKey).trimmed();
            }
        } catch (const Platform::RuntimeException&) {
            address.clear();
        }
    }
    // A stored address of spaces alone trims to empty and an exception from the store clears the
    // text, so both end at the default.
    if (address.isEmpty()) {
        address = MainMenu::DefaultWebSiteAddress;
    }
    while (address.endsWith(QLatin1Char('/'))) {
        address.chop(1);
    }
    return address;
}

void SetBaseAddress(const QString& address)
{
    sOverride = address;
}

QString LinkBase()
{
    return MainMenu::WebLinkBaseOf(BaseAddress());
}

QString DisplayAddress()
{
    QString address = BaseAddress();
    const qsizetype scheme = address.indexOf(QStringLiteral("://"));
    if (scheme >= 0) {
        // With "https" the separator is found at 5, so 8 characters go.
        address.remove(0, scheme + 3);
    }
    return address;
}

QString FeedAddress()
{
    return BaseAddress() + QStringLiteral("/app/sparkle/tessaly-26-linux.xml");
}

bool IsConfigured()
{
    const QString base = BaseAddress();
    return MainMenu::IsOpenableAddress(base) && !MainMenu::IsReservedHost(QUrl(base, QUrl::StrictMode).host());
}

} // namespace WebSite
