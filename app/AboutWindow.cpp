/*
 * Keeps the About box's contents in file-level variables that the setters fill and the getters
 * read, and builds the window choice and the opening of documents on them. Show asks HasDocument
 * about both documents and passes the answers to WindowFor, so what was set before the call
 * decides which window appears. ShowDocument looks up a stored place and hands it to OpenDocument,
 * which OpenLocalDocument also uses with no address.
 */
#include "app/AboutWindow.h"

#include "app/AppVersion.h"
#include "app/windows/AboutBasicWindow.h"
#include "app/windows/AboutExtendedWindow.h"
#include "editor/menus/MenuCommands.h"
#include "platform/Errors.h"
#include "platform/forms/Dialogs.h"

#include <QFileInfo>
#include <QUrl>

namespace {
QString sAppName;
QString sCopyright;
QImage sIcon;
struct DocumentPlace {
    QString URL;
    QString File;
};
// One slot per Document value, which PlaceOf uses as the index: a new enumerator needs a larger
// array.
DocumentPlace sDocuments[2];
std::function<bool(const QString&)> sFileOpener;

DocumentPlace& PlaceOf(AboutWindow::Document document)
{
    return sDocuments[static_cast<int>(document)];
}

void OpenDocument(const QString& address, const QString& file)
{
    // Address and file are independent: with both usable both open, and a refused address does not
    // keep the file from opening.
    if (!address.isEmpty() && MainMenu::IsOpenableAddress(address)) {
        MainMenu::OpenUrl(QUrl(address, QUrl::StrictMode));
    }
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        return;
    }
    if (sFileOpener) {
        // The opener's result is ignored, so a failure it returns goes no further.
        sFileOpener(file);
    } else {
        Platform::OpenWithDefaultTelling(QUrl::fromLocalFile(file));
    }
}

void ShowWindow(Platform::DesktopWindow* window, Platform::DesktopWindow* parent)
{
    if (!window) {
        throw Platform::NilObjectException(QStringLiteral("No About window."));
    }
    // A document window of its own: the parent only places it.
    Q_UNUSED(parent);
    window->Show();
}
} // namespace

namespace AboutWindow {

QString AppName()
{
    return sAppName;
}
void SetAppName(const QString& name)
{
    sAppName = name;
}
QString Copyright()
{
    return sCopyright;
}
void SetCopyright(const QString& notice)
{
    // The pairs go first: "a\r\nb" becomes "a\nb", while replacing single returns first would
    // leave two line feeds.
    sCopyright = QString(notice)
                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                     .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}
QImage Icon()
{
    return sIcon;
}
void SetIcon(const QImage& icon)
{
    sIcon = icon;
}

QString DocumentURL(Document document)
{
    return PlaceOf(document).URL;
}
void SetDocumentURL(Document document, const QString& address)
{
    PlaceOf(document).URL = address;
}
QString DocumentFile(Document document)
{
    return PlaceOf(document).File;
}
void SetDocumentFile(Document document, const QString& path)
{
    PlaceOf(document).File = path;
}

bool HasDocument(Document document)
{
    const DocumentPlace& place = PlaceOf(document);
    return !place.File.isEmpty() || !place.URL.isEmpty();
}

void ShowDocument(Document document)
{
    const DocumentPlace& place = PlaceOf(document);
    OpenDocument(place.URL, place.File);
}

void OpenLocalDocument(const QString& file)
{
    OpenDocument(QString(), file);
}

void SetFileOpener(std::function<bool(const QString& path)> opener)
{
    // An empty function brings the default application back.
    sFileOpener = std::move(opener);
}

QString DisplayVersion(const VersionValues& values)
{
    // A given text is used as it is, and the numbers count only without one: 26, 2, 0 gives "26.2"
    // and 26, 2, 1 gives "26.2.1".
    QString text = values.Version;
    if (text.isEmpty()) {
        text = QString::number(values.Major) + QLatin1Char('.') + QString::number(values.Minor);
        if (values.Bug > 0) {
            text += QLatin1Char('.') + QString::number(values.Bug);
        }
    }
    if (values.NonRelease > 0) {
        text += QStringLiteral(" (") + QString::number(values.NonRelease) + QLatin1Char(')');
    }
    return text;
}

QString DisplayVersion()
{
    // The values fill VersionValues by position, so their order must follow its fields.
    return DisplayVersion({AppVersion::Version, AppVersion::MajorVersion, AppVersion::MinorVersion,
                           AppVersion::BugVersion, AppVersion::NonReleaseVersion});
}

Windows WindowFor(bool hasAcknowledgments, bool hasLicenseAgreement)
{
    return hasAcknowledgments || hasLicenseAgreement ? Windows::Extended : Windows::Basic;
}

void Show(Platform::DesktopWindow* parent)
{
    if (WindowFor(HasDocument(Document::Acknowledgments), HasDocument(Document::LicenseAgreement)) ==
        Windows::Extended) {
        ShowExtended(parent);
    } else {
        ShowBasic(parent);
    }
}

void ShowBasic(Platform::DesktopWindow* parent)
{
    ShowWindow(AboutBasicWindow::Instance(), parent);
}

void ShowExtended(Platform::DesktopWindow* parent)
{
    ShowWindow(AboutExtendedWindow::Instance(), parent);
}

} // namespace AboutWindow
