#pragma once
// The About box: what it shows (the application's name, notice and icon),
// the two documents it can offer (acknowledgments and licence agreement, each
// a web address and/or a local file), the version text, and the choice
// between the basic window and the extended one with a button per document.

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>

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

enum class Document { Acknowledgments, LicenseAgreement };
// A document counts as set when its address is not empty or its file path is
// set (whether or not the file exists).
QString DocumentURL(Document document);
void SetDocumentURL(Document document, const QString& address);
QString DocumentFile(Document document);
void SetDocumentFile(Document document, const QString& path);
bool HasDocument(Document document);

// Opens the document's address in the browser (only a well-formed https
// address), then its file, when it exists, with its default application; a
// file that cannot be opened is passed over without a message.
void ShowDocument(Document document);
// Opens a local document as ShowDocument opens a document's file: only when
// it exists, with its default application (or the opener set below).
void OpenLocalDocument(const QString& file);
// Where files are opened; the desktop's default application unless set (tests).
void SetFileOpener(std::function<bool(const QString& path)> opener);

struct VersionValues {
    QString Version;
    std::int64_t Major = 0;
    std::int64_t Minor = 0;
    std::int64_t Bug = 0;
    std::int64_t NonRelease = 0;
};
// The version text when there is one, else major.minor (and .bug above 0),
// then " (non-release)" when that is above 0: "26.2 (527)".
QString DisplayVersion(const VersionValues& values);
// The running application's.
QString DisplayVersion();

enum class Windows { Basic, Extended };
// The extended window when either document is set, else the basic one.
Windows WindowFor(bool hasAcknowledgments, bool hasLicenseAgreement);

// Shows the chosen About window, not modal; an open one comes to the front.
void Show(Platform::DesktopWindow* parent);
void ShowBasic(Platform::DesktopWindow* parent);
void ShowExtended(Platform::DesktopWindow* parent);

} // namespace AboutWindow
