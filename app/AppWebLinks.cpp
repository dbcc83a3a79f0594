// Links to the Tessaly web site.

#include "app/App.h"

#include "app/AboutWindow.h"
#include "app/WebSite.h"

#include "editor/menus/MenuCommands.h"

#include <QUrl>

QString App::GetTessalyURL(const QString& path) const
{
    return MainMenu::GetTessalyURL(path);
}

void App::GotoTessalyURL(const QString& path)
{
    // The address comes from a setting: only a well-formed https address is opened.
    if (MainMenu::IsOpenableAddress(GetTessalyURL(path))) {
        MainMenu::GotoTessalyURL(path);
    }
}

void App::ShowLicenseAgreement(const QString& path)
{
    if (WebSite::IsConfigured()) {
        GotoTessalyURL(path);
    } else {
        AboutWindow::OpenLocalDocument(LocalLicenseFile());
    }
}

void App::SetURLOpener(std::function<void(const QString&)> opener)
{
    if (opener) {
        MainMenu::SetUrlOpener([opener](const QUrl& url) { opener(url.toString()); });
    } else {
        MainMenu::SetUrlOpener({});
    }
}
