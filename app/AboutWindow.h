#pragma once
// What the About box shows: the application's name, notice, icon, licence
// agreement address and version text.

#include <QImage>
#include <QString>

namespace Platform {
class DesktopWindow;
}

namespace AboutWindow {

QString AppName();
void SetAppName(const QString& name);
QString Copyright();
// Line ends become the platform's.
void SetCopyright(const QString& notice);
QImage Icon();
void SetIcon(const QImage& icon);
QString LicenseAgreementURL();
void SetLicenseAgreementURL(const QString& address);

// "26.2 (527)": the version text, and the non-release number when above 0.
QString DisplayVersion();

// The About window, shown without a modal wait.
void Show(Platform::DesktopWindow* parent);

} // namespace AboutWindow
