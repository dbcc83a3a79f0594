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
    if (address.isEmpty()) {
        address = DefaultBaseAddress;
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
    return BaseAddress() + QStringLiteral("/app/links/desktop/");
}

QString DisplayAddress()
{
    QString address = BaseAddress();
    const qsizetype scheme = address.indexOf(QStringLiteral("://"));
    if (scheme >= 0) {
        address.remove(0, scheme + 3);
    }
    return address;
}

bool IsOpenableAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QString FeedAddress()
{
    return BaseAddress() + QStringLiteral("/app/sparkle/tessaly-26-linux.xml");
}

bool IsConfigured()
{
    const QString base = BaseAddress();
    return IsOpenableAddress(base) && !IsReservedHost(QUrl(base, QUrl::StrictMode).host());
}

bool IsReservedHost(const QString& host)
{
    return MainMenu::IsReservedHost(host);
}

} // namespace WebSite
