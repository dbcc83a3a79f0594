#include "app/AboutWindow.h"

#include "app/AppVersion.h"
#include "app/StandInWindows.h"

namespace {
QString sAppName;
QString sCopyright;
QImage sIcon;
QString sLicenseAgreementURL;
} // namespace

namespace AboutWindow {

QString AppName() { return sAppName; }
void SetAppName(const QString& name) { sAppName = name; }
QString Copyright() { return sCopyright; }
void SetCopyright(const QString& notice)
{
    sCopyright = QString(notice).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}
QImage Icon() { return sIcon; }
void SetIcon(const QImage& icon) { sIcon = icon; }
QString LicenseAgreementURL() { return sLicenseAgreementURL; }
void SetLicenseAgreementURL(const QString& address) { sLicenseAgreementURL = address; }

QString DisplayVersion()
{
    QString text = AppVersion::Version;
    if (text.isEmpty()) {
        text = QString::number(AppVersion::MajorVersion) + QLatin1Char('.') + QString::number(AppVersion::MinorVersion);
        if (AppVersion::BugVersion > 0) {
            text += QLatin1Char('.') + QString::number(AppVersion::BugVersion);
        }
    }
    if (AppVersion::NonReleaseVersion > 0) {
        text += QStringLiteral(" (") + QString::number(AppVersion::NonReleaseVersion) + QLatin1Char(')');
    }
    return text;
}

void Show(Platform::DesktopWindow*)
{
    StandInWindow::Shared(QStringLiteral("About"), QStringLiteral("About ") + sAppName,
                          sAppName + QStringLiteral(" ") + DisplayVersion() + QStringLiteral("\n") + sCopyright)
        ->Show();
}

} // namespace AboutWindow
